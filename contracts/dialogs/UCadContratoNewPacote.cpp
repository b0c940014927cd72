/*
 * Describes to the shared list base how to read, show and delete the services of one package item:
 * the columns, the stored procedures, the rights and the texts. The opening fields are set after
 * construction, so the description reaches them through lambdas that read them when called. Adding
 * a service or double-clicking a row passes the customer, billing company and payer on to the
 * service editor. A panel with the main values of the current row is built and refreshed through
 * two further callbacks.
 */
#include "contracts/dialogs/UCadContratoNewPacote.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "contracts/dialogs/UCadContratoNewServicoPacote.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using namespace kdv::contracts;

TfrmCadContratoNewPacote::TfrmCadContratoNewPacote(QWidget* owner) : ListaContrato(owner) {
    DescricaoLista d;
    d.nome = QStringLiteral("frmCadContratoNewPacote");
    d.titulo = [] { return QStringLiteral("Itens do pacote"); };
    // The placeholder must keep the same name as the key that the parameters lambda returns.
    d.leitura = QStringLiteral("EXEC FATSPCONTRATOSERVICOSPACOTELISTA :CDITEMCONTRATO");
    // Captures the form and not the value: while the constructor runs, CdItemContrato is still 0.
    d.parametros = [this] {
        return kdv::db::Params{{QStringLiteral("CDITEMCONTRATO"), CdItemContrato}};
    };
    d.colunas = {
        colunaData(QStringLiteral("DTVIGENCIA"), QStringLiteral("Dt. vigência")),
        colunaData(QStringLiteral("DTTERMINO"), QStringLiteral("Dt. término")),
        colunaZeros(QStringLiteral("VLSEQNF"), QStringLiteral("Seq Pedido"), 3),
        GridColumn{QStringLiteral("DSPRODUTOFATURAMENTO"), QStringLiteral("Serviço")},
        GridColumn{QStringLiteral("DSUNIDADEFATURAMENTO"), QStringLiteral("Unidade")},
        GridColumn{QStringLiteral("VLFRANQUIA"), QStringLiteral("Franquia")},
        GridColumn{QStringLiteral("DSUNIDADEFATURAMENTOFRANQUIA"),
                   QStringLiteral("Unidade franquia")},
        GridColumn{QStringLiteral("VLPRODUTOFATURAMENTO"), QStringLiteral("Valor")},
        GridColumn{QStringLiteral("DSTIPONCONF"), QStringLiteral("Não conformidade/Alerta")},
        GridColumn{QStringLiteral("DSCLASSENCONF"), QStringLiteral("Classe da não conformidade")},
        colunaDataHora(QStringLiteral("DTINCL"), QStringLiteral("Incluído")),
        GridColumn{QStringLiteral("DSOPINCL"), QStringLiteral("Usuário que incluiu")},
        colunaDataHora(QStringLiteral("DTALTER"), QStringLiteral("Alterado")),
        GridColumn{QStringLiteral("DSOPALTER"), QStringLiteral("Usuário que alterou")},
        GridColumn{QStringLiteral("CDITEMCONTRATOPACOTE"), QStringLiteral("Nº Item de Pacote")},
        GridColumn{QStringLiteral("CDITEMCONTRATOPACOTEADESAO"),
                   QStringLiteral("Nº Item de Pacote do Embarcador")},
    };
    d.rodape = QStringLiteral("Total de serviços no pacote: ");
    d.direitoIncluir = QStringLiteral("090008017");
    d.direitoExcluir = QStringLiteral("090008018");
    d.dicaIncluir = QStringLiteral("Inclusão de novo serviço");
    // The same column gives abreServico the key of the service to open.
    d.campoChave = QStringLiteral("CDITEMCONTRATOPACOTE");
    d.campoDescricao = QStringLiteral("DSPRODUTOFATURAMENTO");
    d.perguntaInicio = QStringLiteral("Deseja realmente excluir o serviço ");
    d.perguntaFim = QStringLiteral(" do pacote?");
    d.exclusao =
        QStringLiteral(" EXEC FATspItemContratoPacoteExcluir :cdItemContratoPacote, :cdOPAlter ");
    // These two names must match the placeholders in the delete statement above.
    d.parametroChave = QStringLiteral("cdItemContratoPacote");
    d.parametroOperador = QStringLiteral("cdOPAlter");
    d.campoFaturado = QStringLiteral("FLFATURADO");
    // abreServico tests the same column: a value above 0 there opens the service read-only.
    d.campoCopia = QStringLiteral("CDITEMCONTRATOPACOTEADESAO");
    d.contratoAdesao = [this] { return ContratoAdesao; };
    d.inclui = [this] { incluiServico(); };
    d.duploClique = [this] { abreServico(); };
    d.detalhe = [this](QWidget* pai) { return montaDetalhe(pai); };
    d.atualizaDetalhe = [this] { mostraDetalhe(); };
    // Comes last because the description is moved away here; nothing set on it afterwards would
    // reach the base.
    monta(std::move(d));
}

// Builds the panel with plain line edits that are not bound to the dataset, which is why
// mostraDetalhe has to refill them. The panel parents its labels and edits, so they are deleted
// with it.
QWidget* TfrmCadContratoNewPacote::montaDetalhe(QWidget* pai) {
    auto* painel = new QWidget(pai);
    painel->setObjectName(QStringLiteral("pnlDetalhe"));
    auto* linha = new QHBoxLayout(painel);
    // Appends a label and its edit to the row, so the order of the calls below is the order from
    // left to right.
    const auto campo = [&](const QString& rotulo, const char* nome) {
        auto* e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        linha->addWidget(new QLabel(rotulo, painel));
        linha->addWidget(e);
        return e;
    };
    edtDetalheVigencia = campo(QStringLiteral("Vigência:"), "edtDetalheVigencia");
    edtDetalheTermino = campo(QStringLiteral("Término:"), "edtDetalheTermino");
    edtDetalheValor = campo(QStringLiteral("Valor:"), "edtDetalheValor");
    edtDetalheFranquia = campo(QStringLiteral("Quantidade franquia:"), "edtDetalheFranquia");
    return painel;
}

// Copies the current row into the four edits, and blanks them when the list is closed or has no
// rows, so that no values of an earlier row stay on screen.
void TfrmCadContratoNewPacote::mostraDetalhe() {
    // montaDetalhe sets all four edits together, so testing the first covers the others; before
    // that there is nothing to fill.
    if (!edtDetalheVigencia)
        return;
    // The order matters: the dataset is asked for its rows only once it is known to be open.
    const bool vazia = !qryLista->isActive() || qryLista->isEmpty();
    const auto texto = [&](const char* nome) {
        return vazia ? QString()
                     : kdv::data::displayText(
                           qryLista->fieldByName(QString::fromLatin1(nome)).value());
    };
    // A null date gives an empty text; 5 March 2024 at 14:30 gives 05/03/2024, as the time is left
    // out.
    const auto data = [&](const char* nome) {
        const QVariant v = valor(QString::fromLatin1(nome));
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    };
    edtDetalheVigencia->setText(data("DTVIGENCIA"));
    edtDetalheTermino->setText(data("DTTERMINO"));
    edtDetalheValor->setText(texto("VLPRODUTOFATURAMENTO"));
    edtDetalheFranquia->setText(texto("VLFRANQUIA"));
}

// Opens the editor with the period of the package item as the starting period of the new service,
// then reloads the list whatever the editor returned.
void TfrmCadContratoNewPacote::incluiServico() {
    std::unique_ptr<TfrmCadContratoNewPacoteServico> editor(
        kdv::forms::Forms::create<TfrmCadContratoNewPacoteServico>(this));
    editor->CdItemContrato = CdItemContrato;
    editor->CdItemContratoPacote = 0;
    editor->DtVigencia = DtVigencia;
    editor->DtTermino = DtTermino;
    editor->CdCliente = CdCliente;
    editor->CdEmpresaFaturamento = CdEmpresaFaturamento;
    editor->NrCGCCPFPagador = NrCGCCPFCliente;
    editor->Executa();
    // Destroys the editor before the list is read again.
    editor.reset();
    Carrega();
}

// Takes the item, the period and the service key from the current row, since a service can have a
// period of its own; customer, company and payer still come from the opening context of the list.
void TfrmCadContratoNewPacote::abreServico() {
    std::unique_ptr<TfrmCadContratoNewPacoteServico> editor(
        kdv::forms::Forms::create<TfrmCadContratoNewPacoteServico>(this));
    editor->CdItemContrato = valor(QStringLiteral("CDITEMCONTRATO")).toInt();
    editor->DtVigencia = valor(QStringLiteral("DTVIGENCIA")).toDateTime();
    editor->DtTermino = valor(QStringLiteral("DTTERMINO")).toDateTime();
    editor->CdItemContratoPacote = valor(QStringLiteral("CDITEMCONTRATOPACOTE")).toInt();
    editor->CdCliente = CdCliente;
    editor->CdEmpresaFaturamento = CdEmpresaFaturamento;
    editor->NrCGCCPFPagador = NrCGCCPFCliente;
    // A null column converts to 0 and leaves the service editable; a value such as 812 makes it
    // read-only.
    editor->SomenteLeitura = valor(QStringLiteral("CDITEMCONTRATOPACOTEADESAO")).toInt() > 0;
    editor->Executa();
    // the reload button shows what changed
}
