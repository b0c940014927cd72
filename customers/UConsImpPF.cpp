/*
 * Builds the option dialog for the person list and keeps the user's choice in the form's public
 * fields. Printing copies the check boxes into Exportar, Situacoes and Vinculos, sets Confirmou
 * and closes; cancelling just clears Confirmou and closes. No query or report runs here, so the
 * caller reads the fields once the form has closed. Confirmou has to be looked at first, because
 * after a cancel the other fields still hold whatever an earlier print left in them.
 */
#include "customers/UConsImpPF.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"

namespace {

// The box is added to the layout at once, so the order of the calls is the order on screen.
QCheckBox* caixa(QWidget* pai, QLayout* linha, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    linha->addWidget(c);
    return c;
}

// The codes of the checked boxes, each followed by ",", the last "," removed.
QString codigos(const QList<QPair<QCheckBox*, const char*>>& caixas) {
    QString texto;
    for (const auto& [c, codigo] : caixas)
        if (c->isChecked())
            texto += QLatin1String(codigo) + QLatin1Char(',');
    // With "0" and "2" checked the loop leaves "0,2," and the chop makes it "0,2". With no box
    // checked the text stays empty, which is how callers see that nothing was chosen.
    texto.chop(texto.isEmpty() ? 0 : 1);
    return texto;
}

}  // namespace

TfrmConsImpPF::TfrmConsImpPF(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmConsImpPF"));
    setWindowTitle(QStringLiteral("Impressão da Relação de Pessoa Física"));
    // With CustomizeWindowHint only the hints named here apply, so the window has a title but no
    // close button and is left through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::ScreenCenter);
    sbar->hide();
    auto* layout = new QVBoxLayout(client());
    auto* titulo = new QLabel(QStringLiteral("Relação de Pessoa Física"), client());
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo, 0, Qt::AlignHCenter);

    auto* grupos = new QHBoxLayout;
    auto* situacao = new QGroupBox(QStringLiteral("Situação "), client());
    situacao->setObjectName(QStringLiteral("gbSituacao"));
    auto* ls = new QVBoxLayout(situacao);
    cbAguardando = caixa(situacao, ls, "cbAguardando", QStringLiteral("Aguardando Pesquisa"));
    cbEmPesquisa = caixa(situacao, ls, "cbEmPesquisa", QStringLiteral("Em Pesquisa"));
    cbNaoIndicado = caixa(situacao, ls, "cbNaoIndicado", QStringLiteral("Não Indicado"));
    cbIndicado = caixa(situacao, ls, "cbIndicado", QStringLiteral("Indicado"));
    grupos->addWidget(situacao);
    auto* vinculo = new QGroupBox(QStringLiteral("Vínculo"), client());
    vinculo->setObjectName(QStringLiteral("gbVinculo"));
    auto* lv = new QVBoxLayout(vinculo);
    cbFuncionario = caixa(vinculo, lv, "cbFuncionario", QStringLiteral("Funcionário"));
    cbAgregado = caixa(vinculo, lv, "cbAgregado", QStringLiteral("Agregado"));
    cbTerceiro = caixa(vinculo, lv, "cbTerceiro", QStringLiteral("Terceiro"));
    // This group has three boxes beside the four of the other one; the stretch takes the spare
    // height so they stay at the top.
    lv->addStretch();
    grupos->addWidget(vinculo);
    layout->addLayout(grupos);
    cbExportar = new QCheckBox(QStringLiteral("Exportar relatório"), client());
    cbExportar->setObjectName(QStringLiteral("cbExportar"));
    layout->addWidget(cbExportar);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = kdv::forms::newButton(client(), "btnImprimir", QStringLiteral("Imprimir"), "");
    btnCancelar = kdv::forms::newButton(client(), "btnCancelar", QStringLiteral("&Cancelar"), "");
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setDefaultButton(btnImprimir);
    setCancelButton(btnCancelar);

    using kdv::forms::connectGuarded;
    connectGuarded(btnImprimir, this, [this] { btnImprimirClick(); });
    connectGuarded(btnCancelar, this, [this] { btnCancelarClick(); });
}

void TfrmConsImpPF::btnCancelarClick() {
    // Cleared explicitly because the form may have been confirmed in an earlier showing.
    Confirmou = false;
    closeForm();
}

// The fields are filled before closeForm so they are ready for whoever continues after the close.
// Leaving every box unchecked is accepted and gives empty texts.
void TfrmConsImpPF::btnImprimirClick() {
    Confirmou = true;
    Exportar = cbExportar->isChecked();
    // The codes do not follow the screen order: Indicado is "2" and Não Indicado is "3", though
    // Não Indicado is shown first. The order of this list sets the order in the text, so Em
    // Pesquisa and Não Indicado checked give "1,3".
    Situacoes = codigos(
        {{cbAguardando, "0"}, {cbEmPesquisa, "1"}, {cbIndicado, "2"}, {cbNaoIndicado, "3"}});
    Vinculos = codigos({{cbFuncionario, "F"}, {cbAgregado, "A"}, {cbTerceiro, "T"}});
    closeForm();
}
