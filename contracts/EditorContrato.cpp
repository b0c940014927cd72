/*
 * Asks before an editor drops pending changes, turns a month into a period, offers a month and
 * year picker, and checks whether a row still carries the DTALTER a dialog read. The free
 * functions keep no state; the picker holds its month and year in its two controls and passes a
 * change in either on as referenciaAlterada.
 */
#include "contracts/EditorContrato.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

namespace kdv::contracts {

bool ConfirmaFechamentoEditor(data::DataSet& registro, const QString& pergunta) {
    if (registro.state() != data::DataSetState::Insert &&
        registro.state() != data::DataSetState::Edit)
        return true;
    const ui::MsgButton resposta =
        ui::showMessage(ui::MsgIcon::Question, QStringLiteral("Atenção"), pergunta,
                        ui::MsgButton::Yes | ui::MsgButton::No, ui::MsgButton::No);
    // Any reply other than Yes leaves the record and its pending changes as they are.
    if (resposta != ui::MsgButton::Yes)
        return false;
    registro.cancel();
    return true;
}

// The last day comes from the calendar, so leap years need no special case: month 2 of 2024 ends
// on 29/02/2024 at 23:59:59.
PeriodoReferencia periodoDoMes(int mes, int ano) {
    const QDate primeiro(ano, mes, 1);
    return {QDateTime(primeiro, QTime(0, 0)),
            QDateTime(QDate(ano, mes, primeiro.daysInMonth()), QTime(23, 59, 59))};
}

ReferenciaMes::ReferenciaMes(QWidget* parent) : QWidget(parent) {
    cbMes = new QComboBox(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    const char* const meses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                 "Maio",     "Junho",     "Julho",    "Agosto",
                                 "Setembro", "Outubro",   "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i)
        cbMes->addItem(QString::fromUtf8(meses[i]), i + 1);
    edAno = new QSpinBox(this);
    edAno->setObjectName(QStringLiteral("edAno"));
    edAno->setRange(1900, 9999);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(cbMes);
    linha->addWidget(edAno);
    connect(cbMes, &QComboBox::currentIndexChanged, this, &ReferenciaMes::referenciaAlterada);
    connect(edAno, &QSpinBox::valueChanged, this, &ReferenciaMes::referenciaAlterada);
}

int ReferenciaMes::mes() const {
    return cbMes->currentData().toInt();
}

int ReferenciaMes::ano() const {
    return edAno->value();
}

void ReferenciaMes::defineMes(int mes, int ano) {
    // Each control signals its own change, so a listener can see a mixed date: going from 12/2023
    // to 1/2024, the first signal finds 1/2023. Block the picker's signals to set it silently.
    cbMes->setCurrentIndex(mes - 1);
    edAno->setValue(ano);
}

}  // namespace kdv::contracts

namespace kdv::contracts {

bool RegistroInalterado(const QString& tabela, const QString& campoChave, const QVariant& chave,
                        const QVariant& dtAlterLido) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // Identifiers cannot be bound as parameters, so both names must be plain table and column
    // names.
    q.setSql(QStringLiteral("SELECT DTALTER FROM %1 WHERE %2 = :K").arg(tabela, campoChave));
    q.params() = {{QStringLiteral("K"), chave}};
    q.open();
    if (q.isEmpty())
        return false;
    const QVariant agora = q.field(0)->value();
    if (dtAlterLido.isNull() || agora.isNull())
        return dtAlterLido.isNull() && agora.isNull();
    return dtAlterLido.toDateTime() == agora.toDateTime();
}

}  // namespace kdv::contracts
