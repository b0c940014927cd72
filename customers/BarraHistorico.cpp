/*
 * Offers two ways of choosing history, the last N changes or a span of dates, and turns the choice
 * into a count or an SQL condition. The first radio button drives modo(), which enables the edits
 * of the chosen mode and disables the others. Leaving the count or the start date checks that edit
 * at once, while Valida() checks the whole choice and should pass before condicao() binds the
 * dates. quantidade() and condicao() answer for one mode each and give 0 or an empty string in the
 * other.
 */
#include "customers/BarraHistorico.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/forms/RegisterCommon.h"
#include "platform/base/MessageService.h"

namespace kdv::customers {

namespace {
constexpr int kMinimo = 50;
const QString kAtencao = QStringLiteral("Atenção");
}  // namespace

BarraHistorico::BarraHistorico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BarraHistorico"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    rbUltimas = new QRadioButton(QStringLiteral("Listar as últimas"), this);
    rbUltimas->setObjectName(QStringLiteral("rbUltimas"));
    rbUltimas->setChecked(true);
    dfQtde = new QLineEdit(QStringLiteral("50"), this);
    dfQtde->setObjectName(QStringLiteral("dfQtde"));
    dfQtde->setMaxLength(6);
    dfQtde->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), dfQtde));
    rbPeriodo = new QRadioButton(QStringLiteral("Listar alterações de"), this);
    rbPeriodo->setObjectName(QStringLiteral("rbPeriodo"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    dfDataIni = new QLineEdit(hoje, this);
    dfDataIni->setObjectName(QStringLiteral("dfDataIni"));
    dfDataIni->setInputMask(QStringLiteral("99/99/9999;_"));
    dfDataFim = new QLineEdit(hoje, this);
    dfDataFim->setObjectName(QStringLiteral("dfDataFim"));
    dfDataFim->setInputMask(QStringLiteral("99/99/9999;_"));
    l->addWidget(rbUltimas);
    l->addWidget(dfQtde);
    l->addWidget(new QLabel(QStringLiteral("alterações"), this));
    l->addSpacing(12);
    l->addWidget(rbPeriodo);
    l->addWidget(dfDataIni);
    l->addWidget(new QLabel(QStringLiteral("  até  "), this));
    l->addWidget(dfDataFim);
    l->addStretch(1);
    // The two radio buttons share this parent, so Qt unchecks one when the other is checked;
    // listening to rbUltimas alone therefore catches both directions.
    connect(rbUltimas, &QRadioButton::toggled, this, [this] { modo(); });
    dfQtde->installEventFilter(this);
    dfDataIni->installEventFilter(this);
    modo();
}

void BarraHistorico::modo() {
    const bool ultimas = rbUltimas->isChecked();
    dfQtde->setEnabled(ultimas);
    dfDataIni->setEnabled(!ultimas);
    dfDataFim->setEnabled(!ultimas);
}

bool BarraHistorico::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == dfQtde)
            forms::guarded([this] { ValidaQtde(); });
        else if (watched == dfDataIni)
            forms::guarded([this] { ValidaDataIni(); });
    }
    // The event still goes on to the base class, so the edit gets its focus-out after the check.
    return QWidget::eventFilter(watched, event);
}

void BarraHistorico::ValidaQtde() {
    const QString texto = dfQtde->text().trimmed();
    if (texto.isEmpty()) {
        dfQtde->setText(QString::number(kMinimo));
        return;
    }
    // The edit takes at most six digits, so toInt() cannot overflow: "12" is replaced by "50"
    // after the message, "999999" stays.
    if (texto.toInt() < kMinimo) {
        ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                        QStringLiteral("A quantidade mínima de histórico de alterações para "
                                       "visualização é 50 (cinquenta)!"));
        dfQtde->setText(QString::number(kMinimo));
    }
}

QDate BarraHistorico::data(const QLineEdit* edit) {
    return QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
}

bool BarraHistorico::ValidaDataIni() {
    // A blank masked edit still reads as its two slashes. They are taken out first, so that a date
    // left blank passes here and only a partly typed or impossible one is refused.
    const QString digitos = dfDataIni->text().remove(QLatin1Char('/')).trimmed();
    if (digitos.isEmpty() || data(dfDataIni).isValid())
        return true;
    ui::showMessage(ui::MsgIcon::Warning, kAtencao, QStringLiteral("Data inválida!"));
    dfDataIni->clear();
    return false;
}

bool BarraHistorico::Valida() {
    if (rbUltimas->isChecked()) {
        ValidaQtde();
        return true;
    }
    const QDate ini = data(dfDataIni);
    const QDate fim = data(dfDataFim);
    // Equal dates pass and mean a single day.
    if (ini.isValid() && fim.isValid() && ini <= fim)
        return true;
    ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                    QStringLiteral("Período inválido, favor verificar!"));
    dfDataIni->setFocus();
    return false;
}

int BarraHistorico::quantidade() const {
    // The minimum is applied again here because the count can be asked for without ValidaQtde()
    // having run: "12" gives 50, "200" gives 200.
    return rbUltimas->isChecked() ? std::max(kMinimo, dfQtde->text().toInt()) : 0;
}

QString BarraHistorico::condicao(const QString& coluna, db::Params& valores) const {
    if (rbUltimas->isChecked())
        return {};
    valores.set(QStringLiteral("DTINI"), QDateTime(data(dfDataIni), QTime(0, 0)));
    // The end is taken late in its day so that changes made during the last day count: 01/03 to
    // 01/03 covers 00:00:00 to 23:59:59.
    valores.set(QStringLiteral("DTFIM"), QDateTime(data(dfDataFim), QTime(23, 59, 59)));
    return QStringLiteral("%1 BETWEEN :DTINI AND :DTFIM").arg(coluna);
}

}  // namespace kdv::customers
