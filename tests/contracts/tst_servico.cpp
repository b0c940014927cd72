// The service item editor and its value bands, offscreen on the embedded engine with scripted
// boxes, rights loaded and the server's time on a manual clock.

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/uCadContratoNewGrade.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/contracts/ServicoFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"

using namespace servico_teste;
using kdv::ui::MsgButton;

namespace {

// Shared by the two refusals in secondSaveIsRefused, one after a save in another editor and one
// after a change from another connection, so both are held to the very same text.
const QString kAlterado = QStringLiteral(
    "O registro foi alterado por outro usuário. Feche a janela e abra novamente para ver a "
    "alteração.");

// A new item of contract 10, by default of the whole 2024.
std::unique_ptr<TfrmCadContratoNewServico> novoItem(
    const QDateTime& inicioContrato = dt(1, 1, 2024),
    const QDateTime& fimContrato = dt(31, 12, 2024, 23, 59, 59), const QString& fluxo = {}) {
    // The caller owns the window. The tests declare their Fixture before calling this, so by C++
    // rules the window is destroyed first, while the fixture's database and scripted boxes are
    // still there.
    std::unique_ptr<TfrmCadContratoNewServico> w(
        kdv::forms::Forms::create<TfrmCadContratoNewServico>(nullptr));
    // Zero is what makes this a new item: Inicializa then leaves the dataset in Insert instead of
    // Browse, and a successful save replaces the zero with the new key, 701 with the fixture's
    // data.
    w->CdItemContrato = 0;
    w->CdContrato = 10;
    w->CdCliente = 101;
    w->CdEmpresaFaturamento = 1;
    w->DtIniContrato = inicioContrato;
    w->DtFimContrato = fimContrato;
    // This number becomes the preset payer of the item. Without it, source 1, which is also
    // preset, would fail the save's check for a paying customer.
    w->NrCGCCPFPagador = QStringLiteral("22333444000181");
    w->DsFluxo = fluxo;
    // Inicializa comes last because it turns the context set above into field values: the
    // contract's start becomes DTVIGENCIA, and the payer's number becomes NRCGCCPFPAGADOR.
    w->Inicializa();
    return w;
}

// Opens an item already in the database, so a test that needs its own row must insert it before
// calling this. The contract period is the whole of 2024 here too, whatever the dates of the item.
std::unique_ptr<TfrmCadContratoNewServico> itemExistente(int cd, bool somenteLeitura = false) {
    std::unique_ptr<TfrmCadContratoNewServico> w(
        kdv::forms::Forms::create<TfrmCadContratoNewServico>(nullptr));
    // Unlike novoItem, no contract, customer or payer is handed over. Only the key, the billing
    // company, the contract's period and the read-only flag are set.
    w->CdItemContrato = cd;
    w->CdEmpresaFaturamento = 1;
    w->DtIniContrato = dt(1, 1, 2024);
    w->DtFimContrato = dt(31, 12, 2024, 23, 59, 59);
    // True stands for an item copied from a shipper. The locks test shows that it then leaves just
    // the payer, the workflow number and the reduced reason open.
    w->SomenteLeitura = somenteLeitura;
    w->Inicializa();
    return w;
}

// The reference points into the editor's dataset, so it must not outlive the window. Names are
// converted as Latin-1, which suits the plain ASCII column names used here.
kdv::data::Field& campo(EditorServico& w, const char* nome) {
    return w.qryServico->fieldByName(QString::fromLatin1(nome));
}

// A change the operator makes to a record at rest puts it in edit first.
void altera(EditorServico& w, const char* nome, const QVariant& valor) {
    // Only a record in Browse needs edit(). A new item is already in Insert, and after the first
    // change a stored one is in Edit, so a loop such as the one in changedItemWholeRow calls
    // edit() once at most.
    if (w.qryServico->state() == kdv::data::DataSetState::Browse)
        w.qryServico->edit();
    campo(w, nome).setValue(valor);
}

// The controls the checks paint.
QList<QWidget*> controlesVerificados(EditorServico& w) {
    // The checks test paints these red before saving and then looks at the colour of each. A
    // control that the save starts to paint must be added here, or its colour goes untested.
    return {w.edtDtVigencia,
            w.edDtTermino,
            w.dblServico,
            w.dblCdProdutoFaturamento,
            w.edQtProdutoServico,
            w.cmbNaoConformidade,
            w.cmbClasseNaoConformidade,
            w.cmbUnidade,
            w.edValor,
            w.edtWorkFlow,
            w.cbMotivoReduzido,
            w.edQtFranquia,
            w.dblUnidadeFranquia,
            w.cmbServicoTransbordo,
            w.cmbUnidadeTransbordo,
            w.edValorTransbordo,
            w.cmbFontePagadora,
            w.cmbClientePagador,
            w.edtFrota,
            w.edtAgregado,
            w.edtTerceiro};
}

using Valores = QList<std::pair<QString, QVariant>>;

// Further services billed by the month (unit 1), with no flag but, where given, the discount.
void cadastraServicos(Fixture& f, const QList<std::pair<int, const char*>>& servicos,
                      int desconto = 0) {
    // Each service gets two rows in one call, the service itself and its link to unit 1, both
    // using :c. The names go through fromUtf8 because some have accents, as in "ISENÇÃO DE
    // MENSALIDADE", which Latin-1 would garble.
    for (const auto& [codigo, nome] : servicos)
        f.base.exec(
            QStringLiteral(
                "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
                "FLPACOTE, FLPERMITENCONF, FLPESQUISAPF, FLPESQUISAVEIC, FLCONSULTAPF, "
                "FLCONSULTAVEIC, FLACEITANEGATIVO, FLDESCONTO) VALUES (:c, :n, 0, 0, 0, 0, 0, 0, "
                "0, :d);"
                "INSERT INTO FATPRODUTOFATURAMENTOUNIDADE (CDPRODUTOFATURAMENTO, "
                "CDUNIDADEFATURAMENTO) VALUES (:c, 1)"),
            {{QStringLiteral("c"), codigo},
             {QStringLiteral("n"), QString::fromUtf8(nome)},
             {QStringLiteral("d"), desconto}});
}

}  // namespace

// QTest carries the columns of a data table as QVariant, so the list type of checks_data has to be
// known to the metatype system. The macro specialises a Qt template and must therefore stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Valores)

class TestServico : public QObject {
    Q_OBJECT
private slots:
    // Looks at what opening alone presets, before anything is typed. Many later tests build on
    // these values, mainly the contract's start date, payer source 1 and a payer already chosen.
    void newItemStartsFromItsContext() {
        Fixture f;
        auto w = novoItem();
        QCOMPARE(w->windowTitle(), QStringLiteral("Adicionar/Editar Serviço"));
        QCOMPARE(w->qryServico->state(), kdv::data::DataSetState::Insert);
        QCOMPARE(campo(*w, "DTVIGENCIA").asDateTime(), dt(1, 1, 2024));
        QCOMPARE(campo(*w, "CDFONTEPAGADORA").asInteger(), 1);
        QCOMPARE(campo(*w, "VLSEQNF").asInteger(), 1);
        QCOMPARE(campo(*w, "NRCGCCPFPAGADOR").asString(), QStringLiteral("22333444000181"));
        QCOMPARE(w->lbCNPJ->text(), QStringLiteral("22333444000181"));
        // The service can be chosen only while the item is new. The same control is disabled for
        // stored item 20 in changedItemIsUpdated.
        QVERIFY(w->dblServico->isEnabled());
        // without a flow number and without a base sale the flow stays locked
        QVERIFY(!w->dbeFluxoVenda->isEnabled());
        // Page 1 holds the value bands. It appears once a unit priced by bands is chosen, as
        // bandsNeedASavedItem does with unit 8, and here there is no unit yet.
        QVERIFY(!w->pgcServico->isTabVisible(1));
        // the classes offered start at 100
        QCOMPARE(w->cmbClasseNaoConformidade->count(), 2);
        // a session without a number in FLBASECLIENTE lists the local customers
        QCOMPARE(w->rotulo(w->cmbClientePagador)->text(), QStringLiteral("Cliente pagador"));
        // Set before the second editor opens, as the customer list is already filled when novoItem
        // returns. "S" is not a number, so the local list and its caption are expected again.
        Parametros().setValue(QStringLiteral("FLBASECLIENTE"), QStringLiteral("S"));
        auto semNumero = novoItem();
        QCOMPARE(semNumero->rotulo(semNumero->cmbClientePagador)->text(),
                 QStringLiteral("Cliente pagador"));
        // The payer handed over by novoItem is found in the local list and shown as name and
        // number together, which proves that the list was filled and not just captioned.
        QCOMPARE(semNumero->cmbClientePagador->currentText(),
                 QStringLiteral("ALIMENTOS BOA MESA S.A. - 22333444000181"));
    }

    // The order sequence shows three digits at least, in a new item as in a read one, and
    // what is typed is stored as the number.
    void orderSequenceShowsThreeDigits_data() {
        // Item 0 asks for a new item and another number for a stored one. An invalid QVariant
        // means "leave the value as opened", so the first two rows check the padding of 1 and 3
        // with no change made.
        QTest::addColumn<int>("item");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("novo") << 0 << QVariant() << QStringLiteral("001");
        QTest::newRow("lido") << 23 << QVariant() << QStringLiteral("003");
        // Three is a minimum width and not a limit: 45 is padded to 045, 100 already fits, and
        // 1234 keeps its four digits.
        QTest::newRow("dois dígitos") << 20 << QVariant(45) << QStringLiteral("045");
        QTest::newRow("três dígitos") << 20 << QVariant(100) << QStringLiteral("100");
        QTest::newRow("quatro dígitos") << 20 << QVariant(1234) << QStringLiteral("1234");
        // A QVariant built from a metatype alone is valid but null. It therefore passes the
        // isValid() test below and clears the field, and the control must show nothing rather than
        // 000.
        QTest::newRow("vazio") << 20 << QVariant(QMetaType::fromType<int>()) << QString();
    }
    void orderSequenceShowsThreeDigits() {
        QFETCH(int, item);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        Fixture f;
        auto w = item == 0 ? novoItem() : itemExistente(item);
        if (valor.isValid())
            altera(*w, "VLSEQNF", valor);
        QCOMPARE(w->edSeqPedido->displayText(), texto);

        // The control still shows the padded text checked above. Without clear() the typed keys
        // would join it, and 007 could end up as part of a longer number.
        w->edSeqPedido->clear();
        w->edSeqPedido->setFocus();
        QTest::keyClicks(w->edSeqPedido, QStringLiteral("007"));
        QTest::keyClick(w->edSeqPedido, Qt::Key_Return);
        // The padding exists on screen only: "007" is stored as the number 7. The field is read
        // after Return has committed the typed text.
        QCOMPARE(campo(*w, "VLSEQNF").value().toInt(), 7);
    }

    // Every check of the save: the message holds exactly its lines, their controls turn red and
    // every other checked control white again.
    void checks_data() {
        // Each row lists the changes made to an otherwise complete item, the whole expected
        // message, and the object names of the controls left red. The numbers in the row names are
        // those of the checks that fire.
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");
        // Messages go through fromUtf8 for their accents. Every message line ends in \r, the last
        // one too, so a row with several lines is a plain concatenation. The row name matters as
        // well: checks() takes a picture for the tag beginning with 16-18.
        const auto r = [](const char* nome, Valores v, const char* msg, QStringList vermelhos) {
            QTest::newRow(nome) << v << QString::fromUtf8(msg) << vermelhos;
        };
        // An empty pair of braces is an invalid QVariant, and setting it clears the column. The
        // other rows that test a missing entry do it the same way.
        r("1 no start date", {{"DTVIGENCIA", {}}},
          "- É necessário informar a data inicial da vigência!\r", {"edtDtVigencia"});
        r("2 no end date", {{"DTTERMINO", {}}},
          "- É necessário informar a data final da vigência!\r", {"edDtTermino"});
        // Both dates lie inside the contract's year, so neither contract check fires. Only the
        // order is wrong, 02/06 to 01/06, and since either date could be the culprit both controls
        // turn red.
        r("3 start after end", {{"DTVIGENCIA", dt(2, 6, 2024)}, {"DTTERMINO", dt(1, 6, 2024)}},
          "- Período de vigência inválido!\r", {"edtDtVigencia", "edDtTermino"});
        r("4 a day before the contract", {{"DTVIGENCIA", dt(31, 12, 2023, 12)}},
          "- Data de vigência do serviço deve estar entre o período de vigência do contrato "
          "(01/01/2024 até 31/12/2024)!\r",
          {"edtDtVigencia"});
        // Midnight of 01/01/2025 is one second past the contract's last moment, 31/12/2024
        // 23:59:59, and already belongs to a day outside it.
        r("5 ends after the contract", {{"DTTERMINO", dt(1, 1, 2025)}},
          "- Data de término do serviço deve estar entre o período de vigência do contrato "
          "(01/01/2024 até 31/12/2024)!\r",
          {"edDtTermino"});
        // The service can be picked in either of two look-ups, by name or by code, and both are
        // painted because they stand for the same missing column.
        r("6 no service", {{"CDPRODUTOFATURAMENTO", {}}}, "- É necessário selecionar o serviço!\r",
          {"dblServico", "dblCdProdutoFaturamento"});
        // Unit 9 is billed by quantity and none is given. The base item uses unit 1, which is why
        // the other rows do not have to supply a quantity.
        r("7 a unit by quantity without one", {{"CDUNIDADEFATURAMENTO", 9}},
          "- É necessário informar a quantidade!\r", {"edQtProdutoServico"});
        // The next row adds only a class under service 5 and already has both chosen, so the item
        // holds a non-conformity by then. This row must clear it, and does so after setting the
        // service, as the pairs are applied in order.
        r("8 neither non-conformity nor class",
          {{"CDPRODUTOFATURAMENTO", 5}, {"CDUNIDADEFATURAMENTO", 1}, {"CDTPNCONF", {}}},
          "- É necessário selecionar a não conformidade ou a classe da não conformidade!\r",
          {"cmbNaoConformidade", "cmbClasseNaoConformidade"});
        r("9 both non-conformity and class",
          {{"CDPRODUTOFATURAMENTO", 5}, {"CDUNIDADEFATURAMENTO", 1}, {"CDCLASSENCONF", 100}},
          "- Não é permitido que seja selecionado ao mesmo tempo a não conformidade e a classe "
          "da não conformidade!\r",
          {"cmbNaoConformidade", "cmbClasseNaoConformidade"});
        r("10 no unit", {{"CDUNIDADEFATURAMENTO", {}}},
          "- É necessário selecionar a unidade do serviço!\r", {"cmbUnidade"});
        // Zero counts as no value for an ordinary service. The exceptions, a package and a unit
        // priced by bands, are rows of amounts_data.
        r("11 no value", {{"VLPRODUTOFATURAMENTO", QVariant::fromValue(valor("0"))}},
          "- É necessário informar o valor do serviço!\r", {"edValor"});
        // Service 300 is a discount and needs both a workflow number and a reduced reason. This
        // row gives the reason only and the next gives the number only, so each check is seen
        // alone.
        r("12 a discount without workflow",
          {{"CDPRODUTOFATURAMENTO", 300}, {"CDUNIDADEFATURAMENTO", 1}, {"CDMOTIVOREDUZIDO", 1}},
          "- É necessário informar o Número WorkFlow.\r", {"edtWorkFlow"});
        r("13 a discount without reason",
          {{"CDPRODUTOFATURAMENTO", 300}, {"CDUNIDADEFATURAMENTO", 1}, {"NRWORKFLOW", 4411}},
          "- É necessário informar o Motivo Reduzido.\r", {"cbMotivoReduzido"});
        // The franchise is rounded to a whole number before it is tested: 0,4 becomes 0 and counts
        // as missing, although the field is not empty. The opposite side, 0,5, is accepted in
        // amounts_data.
        r("14 franchise unit, 0,4 rounds to none",
          {{"CDUNIDADEFATFRANQUIA", 1}, {"VLFRANQUIA", QVariant::fromValue(valor("0,4"))}},
          "- É necessário informar a quantidade da franquia!\r", {"edQtFranquia"});
        r("15 franchise without unit", {{"VLFRANQUIA", QVariant::fromValue(valor("2"))}},
          "- É necessário informar a unidade da franquia!\r", {"dblUnidadeFranquia"});
        // Ticking the transshipment makes three entries compulsory at once. The message must list
        // all three in this order, in a single box.
        r("16-18 transshipment without anything", {{"FLTRANSBORDOFRANQUIA", 1}},
          "- É necessário selecionar o serviço do transbordo!\r- É necessário selecionar a "
          "unidade do transbordo!\r- É necessário informar o valor do transbordo!\r",
          {"cmbServicoTransbordo", "cmbUnidadeTransbordo", "edValorTransbordo"});
        // Service and unit are supplied, so only the value is left to fail. It is rounded like the
        // franchise: 0,4 becomes 0.
        r("18 transshipment worth 0,4",
          {{"FLTRANSBORDOFRANQUIA", 1},
           {"CDPRODUTOFATURAMENTOTRANSBORDO", 100},
           {"CDUNIDADEFATTRANSBORDO", 1},
           {"VLPRODUTOFATTRANSBORDO", QVariant::fromValue(valor("0,4"))}},
          "- É necessário informar o valor do transbordo!\r", {"edValorTransbordo"});
        r("19 no payer source", {{"CDFONTEPAGADORA", {}}},
          "- É necessário informar a fonte pagadora!\r", {"cmbFontePagadora"});
        // The payer is compulsory under source 1, the preset one. payerSources saves under source
        // 2 with this column null.
        r("20 source 1 without payer", {{"NRCGCCPFPAGADOR", {}}},
          "- É necessário informar o cliente pagador!\r", {"cmbClientePagador"});
        // A new item of service 13 starts with the terms 1, 1, 1, so the second one has to be set
        // to 0 to fail. Two checks then report the same control, and its name stands once in the
        // list of red ones.
        r("21 and 32 trailer research",
          {{"CDPRODUTOFATURAMENTO", 13}, {"CDUNIDADEFATURAMENTO", 1}, {"VLTEMPOEXP2", 0}},
          "- É necessário informar o prazo de validade da pesquisa de carreta!\r- É necessário "
          "informar o prazo de validade para o Agregado!\r",
          {"edtAgregado"});
        r("22 and 31 vehicle research",
          {{"CDPRODUTOFATURAMENTO", 12}, {"CDUNIDADEFATURAMENTO", 1}, {"VLTEMPOEXP1", 0}},
          "- É necessário informar o prazo de validade da pesquisa de veículo!\r- É necessário "
          "informar o prazo de validade para a Frota!\r",
          {"edtFrota"});
        r("23 and 33 owner research",
          {{"CDPRODUTOFATURAMENTO", 14}, {"CDUNIDADEFATURAMENTO", 1}, {"VLTEMPOEXP3", 0}},
          "- É necessário informar o prazo de validade da pesquisa do perfil de proprietário!\r- "
          "É necessário informar o prazo de validade para o Terceiro!\r",
          {"edtTerceiro"});
        // No term is set here, unlike the rows for 12, 13 and 14: service 11 is outside the list
        // that presets 1, 1, 1, so its terms are still null and both the fleet and the associated
        // driver's checks fire.
        r("24 and 25 driver research", {{"CDPRODUTOFATURAMENTO", 11}, {"CDUNIDADEFATURAMENTO", 1}},
          "- É necessário informar o prazo de validade da pesquisa do perfil do motorista "
          "frota!\r- É necessário informar o prazo de validade da pesquisa do perfil do "
          "motorista agregado!\r",
          {"edtFrota", "edtAgregado"});
        r("26 and 32 trailer consultation",
          {{"CDPRODUTOFATURAMENTO", 22}, {"CDUNIDADEFATURAMENTO", 1}, {"VLTEMPOEXP2", 0}},
          "- É necessário informar o prazo de validade da consulta de carreta!\r- É necessário "
          "informar o prazo de validade para o Agregado!\r",
          {"edtAgregado"});
        // The value is exactly 100 and still refused, because the unit is 1. With unit 7 the same
        // value is saved in amounts_data, so the rule covers the unit as well as the amount.
        r("27 the 100% discount in another unit",
          {{"CDPRODUTOFATURAMENTO", 999},
           {"CDUNIDADEFATURAMENTO", 1},
           {"VLPRODUTOFATURAMENTO", QVariant::fromValue(valor("100"))}},
          "- Este tipo de desconto somente pode ser utilizado para 100%!\r", {"edValor"});
        r("28 and 31 vehicle consultation",
          {{"CDPRODUTOFATURAMENTO", 21}, {"CDUNIDADEFATURAMENTO", 1}, {"VLTEMPOEXP1", 0}},
          "- É necessário informar o prazo de validade da consulta de veículo!\r- É necessário "
          "informar o prazo de validade para a Frota!\r",
          {"edtFrota"});
        // Service 2 is a consultation but, like 11, is not in the preset list. Its empty terms are
        // enough to raise both lines.
        r("29 and 30 driver consultation",
          {{"CDPRODUTOFATURAMENTO", 2}, {"CDUNIDADEFATURAMENTO", 1}},
          "- É necessário informar o prazo de validade da consulta do perfil do motorista "
          "frota!\r- É necessário informar o prazo de validade da consulta do perfil do "
          "motorista agregado!\r",
          {"edtFrota", "edtAgregado"});
    }
    // Builds an item that would be saved, breaks it as the row says and saves once. Whatever the
    // message holds beyond the row's own lines is then a check that fired wrongly.
    void checks() {
        QFETCH(Valores, valores);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        Fixture f;
        auto w = novoItem();
        // a complete item of service 100 (another period than item 20's)
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("150,00"));
        // An additional item is saved without the question about a repeated service. The fixture's
        // item 20 has service 100 too, so this keeps a second kind of box out of the test.
        campo(*w, "FLITEMADICIONAL").setValue(1);
        // Applied after the complete values and in the order listed. Rows that change the service
        // give the unit again after it, so they do not depend on what a change of service does to
        // the unit.
        for (const auto& [coluna, v] : valores)
            campo(*w, coluna.toLatin1().constData()).setValue(v);
        // Everything starts red, so a control that is white after the save was repainted by it.
        // Starting from white, a check that forgot to reset its control would go unnoticed.
        for (QWidget* c : controlesVerificados(*w))
            kdv::contracts::pintaControle(c, kdv::contracts::kCorFalha);
        // The answer is queued before the click, because the box opens and is answered while
        // click() is still running.
        f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        // Looked at before the counts, so that a message differing from the expected one appears
        // with its text in the failure.
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().size(), 1);
        // Six items come with the fixture. The same count after the save shows that a failed check
        // wrote nothing.
        QCOMPARE(f.conta("FATITEMCONTRATO"), 6);
        QVERIFY(!w->isClosed());
        if (QByteArray(QTest::currentDataTag()).startsWith("16-18"))
            test::foto(*w, QStringLiteral("item_verificacao"));
        // a passing check paints white, the service look-ups in the info-tip colour
        for (QWidget* c : controlesVerificados(*w)) {
            // Both service look-ups return to the tooltip's background colour rather than to
            // white, so they need their own expected colour when their check passes.
            const bool servico = c == w->dblServico || c == w->dblCdProdutoFaturamento;
            QVERIFY2(kdv::contracts::VerificacaoCampos::corDe(c) ==
                         (vermelhos.contains(c->objectName())
                              ? QColor(255, 117, 117)
                              : (servico ? w->palette().color(QPalette::ToolTipBase)
                                         : QColor(Qt::white))),
                     qPrintable(c->objectName()));
        }
    }

    // The item's period against the contract's, compared by day: a contract from 01/01/2024
    // 10:00 to 31/12/2024 00:00 takes items from the first day's midnight to the last day's
    // end, and nothing a second outside those days.
    void contractPeriodBounds_data() {
        // An empty message means that the item must be saved. Times are given on purpose on either
        // side of the contract's own, 10:00 on its first day and 00:00 on its last.
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<QString>("mensagem");
        const QString vigencia = QStringLiteral(
            "- Data de vigência do serviço deve estar entre o período de vigência do contrato "
            "(01/01/2024 até 31/12/2024)!\r");
        const QString termino = QStringLiteral(
            "- Data de término do serviço deve estar entre o período de vigência do contrato "
            "(01/01/2024 até 31/12/2024)!\r");
        const QString invalido = QStringLiteral("- Período de vigência inválido!\r");
        // The start at 00:00 is ten hours before the contract's own time, and the end at 23:59:59
        // is almost a day after its end. Comparing full times would refuse both.
        QTest::newRow("the contract's first and last day, outside its times")
            << dt(1, 1, 2024) << dt(31, 12, 2024, 23, 59, 59) << QString();
        // One second before midnight is already the previous day, so the start fails although it
        // is only ten hours and a second from the contract's time. The end, in June, raises
        // nothing.
        QTest::newRow("starting the last second before the contract")
            << dt(31, 12, 2023, 23, 59, 59) << dt(30, 6, 2024) << vigencia;
        QTest::newRow("starting on the contract's last day")
            << dt(31, 12, 2024, 12) << dt(31, 12, 2024, 23) << QString();
        // Both dates lie after the contract, so each raises its own line, start first. Their order
        // between themselves is right, which keeps the line on an invalid period out.
        QTest::newRow("starting the day after the contract")
            << dt(1, 1, 2025) << dt(2, 1, 2025) << vigencia + termino;
        QTest::newRow("ending the first second after the contract")
            << dt(1, 1, 2024) << dt(1, 1, 2025) << termino;
        // The end is held to both limits of the contract, not just the last: 31/12/2023 is before
        // its first day, and the line on the end date appears beside the one on the start.
        QTest::newRow("ending the day before the contract")
            << dt(31, 12, 2023) << dt(31, 12, 2023) << vigencia + termino;
        // Equal start and end are a valid period of no length. Only an end before the start is
        // refused, as the next row shows with 10/06 and 09/06.
        QTest::newRow("starting as it ends") << dt(10, 6, 2024) << dt(10, 6, 2024) << QString();
        QTest::newRow("ending the day before it starts")
            << dt(10, 6, 2024) << dt(9, 6, 2024) << invalido;
    }
    void contractPeriodBounds() {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fim);
        QFETCH(QString, mensagem);
        Fixture f;
        auto w = novoItem(dt(1, 1, 2024, 10), dt(31, 12, 2024));
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("150,00"));
        campo(*w, "FLITEMADICIONAL").setValue(1);
        campo(*w, "DTVIGENCIA").setValue(inicio);
        campo(*w, "DTTERMINO").setValue(fim);
        // For a row that must save, nothing is queued, and any box that appears is reported as
        // unexpected just below.
        if (!mensagem.isEmpty())
            f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        // Guards the other direction: an answer still waiting means that the expected message
        // never came.
        QCOMPARE(f.caixas.pending(), 0);
        // Seven is the fixture's six items plus the new one. The window closes in exactly the same
        // cases.
        QCOMPARE(f.conta("FATITEMCONTRATO"), mensagem.isEmpty() ? 7 : 6);
        QCOMPARE(w->isClosed(), mensagem.isEmpty());
    }

    // Amounts as typed: whole-number rounding half away from zero, values a package, a unit by
    // bands or a negative-accepting service allow.
    void amounts_data() {
        QTest::addColumn<int>("servico");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("franquia");
        QTest::addColumn<QString>("mensagem");  // empty: saved
        // The rows for 999 round the value to a whole number and compare it with 100: 99,5 and
        // 100,4 give 100 and pass, while 99,4 gives 99 and 100,5 gives 101 and are refused.
        const QString desconto =
            QStringLiteral("- Este tipo de desconto somente pode ser utilizado para 100%!\r");
        // Unit 7 is the one in which the 100% discount is accepted. With unit 1 the same amount
        // fails in row 27 of checks_data.
        QTest::newRow("999 at 100") << 999 << 7 << "100"
                                    << ""
                                    << "";
        QTest::newRow("999 at 100,4") << 999 << 7 << "100,4"
                                      << ""
                                      << "";
        QTest::newRow("999 at 99,5") << 999 << 7 << "99,5"
                                     << ""
                                     << "";
        QTest::newRow("999 at 99,4") << 999 << 7 << "99,4"
                                     << "" << desconto;
        QTest::newRow("999 at 50") << 999 << 7 << "50"
                                   << "" << desconto;
        QTest::newRow("999 at 100,5") << 999 << 7 << "100,5"
                                      << "" << desconto;
        // The discount itself is right at 100, so the franchise alone decides: 0,4 rounds to 0 and
        // is refused here, and 0,5 rounds to 1 and is saved in the next row.
        QTest::newRow("franchise 0,4") << 999 << 7 << "100"
                                       << "0,4"
                                       << "- É necessário informar a quantidade da franquia!\r";
        QTest::newRow("franchise 0,5") << 999 << 7 << "100"
                                       << "0,5"
                                       << "";
        // Zero passes for two reasons, each with its row: service 1 is a package, and unit 8 takes
        // its prices from the bands rather than from the item's value.
        QTest::newRow("a package at 0") << 1 << 1 << "0"
                                        << ""
                                        << "";
        QTest::newRow("a unit by bands at 0") << 100 << 8 << "0"
                                              << ""
                                              << "";
        // The same amount is tried with two services. 400 accepts negatives and stores it, while
        // 500 does not and gets the message for a missing value, not one of its own.
        QTest::newRow("negative accepted") << 400 << 1 << "-50,25"
                                           << ""
                                           << "";
        QTest::newRow("negative refused") << 500 << 1 << "-50,25"
                                          << ""
                                          << "- É necessário informar o valor do serviço!\r";
    }
    void amounts() {
        QFETCH(int, servico);
        QFETCH(int, unidade);
        QFETCH(QString, digitado);
        QFETCH(QString, franquia);
        QFETCH(QString, mensagem);
        Fixture f;
        auto w = novoItem();
        // The code is typed into the look-up and committed with Return, as an operator would do
        // it, and the field is checked before the test goes on. The unit is set only after the
        // service.
        QTest::keyClicks(w->dblCdProdutoFaturamento, QString::number(servico));
        QTest::keyClick(w->dblCdProdutoFaturamento, Qt::Key_Return);
        QCOMPARE(campo(*w, "CDPRODUTOFATURAMENTO").asInteger(), servico);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(unidade);
        campo(*w, "FLITEMADICIONAL").setValue(1);
        w->edValor->setFocus();
        QTest::keyClicks(w->edValor, digitado);
        QTest::keyClick(w->edValor, Qt::Key_Return);
        // Unit and quantity are set together, as either one without the other raises a check of
        // its own.
        if (!franquia.isEmpty()) {
            campo(*w, "CDUNIDADEFATFRANQUIA").setValue(1);
            campo(*w, "VLFRANQUIA").setValue(franquia);
        }
        if (!mensagem.isEmpty())
            f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.conta("FATITEMCONTRATO"), mensagem.isEmpty() ? 7 : 6);
        // The value is compared with the text as typed, in full. The rounding belongs to the check
        // alone: 99,5 passes as 100 but is stored as 99,5.
        if (mensagem.isEmpty())
            QCOMPARE(f.item(701, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(),
                     kdv::base::Decimal::parse(digitado));
    }

    // Follows a new item from the preset values through the save to its database row, covering
    // typed values, values taken from the contract, and the stamps of who created it and when.
    void newItemIsWrittenByItsProcedure() {
        Fixture f;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(13);
        // a new item of a terms service starts with the terms 1, 1, 1
        QCOMPARE(w->edtAgregado->text(), QStringLiteral("1"));
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        // Portuguese notation: the dot groups thousands and the comma starts the decimals. All
        // four decimals must survive the way to the database.
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("1.234,5678"));
        w->mmObservacao->setPlainText(QStringLiteral("pesquisa de carretas"));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        QVERIFY(w->isClosed());
        // The editor opened with key 0 and now knows its row. Bands added after a first save
        // depend on this key, as bandOfANewItemTakesItsKey shows.
        QCOMPARE(w->CdItemContrato, 701);
        QCOMPARE(f.item(701, "CDCONTRATO").toInt(), 10);
        QCOMPARE(f.item(701, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(),
                 valor("1.234,5678"));
        // Neither date was entered. Both come from the contract, the end with its 23:59:59.
        QCOMPARE(f.item(701, "DTVIGENCIA").toDateTime(), dt(1, 1, 2024));
        QCOMPARE(f.item(701, "DTTERMINO").toDateTime(), dt(31, 12, 2024, 23, 59, 59));
        QCOMPARE(f.item(701, "VLTEMPOEXP2").toInt(), 1);
        // The stored number is trimmed before it is compared, so padding by the column does not
        // matter.
        QCOMPARE(f.item(701, "NRCGCCPFPAGADOR").toString().trimmed(),
                 QStringLiteral("22333444000181"));
        QCOMPARE(f.item(701, "DSOBSERVACAO").toString(), QStringLiteral("pesquisa de carretas"));
        QCOMPARE(f.item(701, "CDOPINCL").toInt(), kOperador);
        // The creation time is compared exactly, which is possible because the server's clock is
        // held by the fixture and does not run during the test.
        QCOMPARE(f.item(701, "DTINCL").toDateTime(), kAgora);
        QCOMPARE(f.item(701, "FLFATURADO").toInt(), 0);
    }

    void changedItemIsUpdated() {
        Fixture f;
        auto w = itemExistente(20);
        QCOMPARE(w->qryServico->state(), kdv::data::DataSetState::Browse);
        QVERIFY(!w->dblServico->isEnabled());
        // The end date goes through its control and not through altera, so this also covers a
        // control's own change to a record in Browse. The value is changed by the field
        // afterwards.
        w->edDtTermino->setDate(QDate(2024, 6, 30));
        altera(*w, "VLPRODUTOFATURAMENTO", QStringLiteral("175,10"));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        QVERIFY(w->isClosed());
        QCOMPARE(f.item(20, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("175,10"));
        QCOMPARE(f.item(20, "DTTERMINO").toDate(), QDate(2024, 6, 30));
        // Columns that were not touched must come back as they were. The update sends the whole
        // record, so one argument left out or swapped would show here.
        QCOMPARE(f.item(20, "DTVIGENCIA").toDateTime(), dt(1, 1, 2024));
        QCOMPARE(f.item(20, "DSOBSERVACAO").toString(), QStringLiteral("original"));
        // An update fills the operator and time of the change. changedItemWholeRow checks in
        // addition that the creation stamps are left alone.
        QCOMPARE(f.item(20, "CDOPALTER").toInt(), kOperador);
        QCOMPARE(f.item(20, "DTALTER").toDateTime(), kAgora);
    }

    // Every argument of the insert procedure lands in its own column: a new item whose every
    // column the editor sends holds a value of its own; the columns it has no control for
    // go as null.
    void newItemWholeRow() {
        // The columns get values that differ where they can, so two swapped arguments show up as
        // two wrong places in the row. Flags and small codes repeat and tell less.
        Fixture f;
        auto w = novoItem(dt(1, 1, 2024), dt(31, 12, 2024, 23, 59, 59), QStringLiteral("FLX-9"));
        // The order counts: the service comes first and the columns that hang on it or on its unit
        // come later, so nothing the editor does on a change of service can undo them.
        const Valores valores{{"CDPRODUTOFATURAMENTO", 100},
                              {"CDUNIDADEFATURAMENTO", 9},
                              {"QTPRODUTOFATURAMENTO", 3},
                              {"VLPRODUTOFATURAMENTO", QVariant::fromValue(valor("12,34"))},
                              {"CDUNIDADEFATFRANQUIA", 1},
                              {"VLFRANQUIA", QVariant::fromValue(valor("2"))},
                              {"FLTRANSBORDOFRANQUIA", 1},
                              {"CDPRODUTOFATURAMENTOTRANSBORDO", 400},
                              {"CDUNIDADEFATTRANSBORDO", 1},
                              {"VLPRODUTOFATTRANSBORDO", QVariant::fromValue(valor("5,5"))},
                              {"CDFONTEPAGADORA", 3},
                              {"NRCGCCPFPAGADOR", QStringLiteral("11222333000144")},
                              {"DSOBSERVACAO", QStringLiteral("novo item")},
                              {"FLPRORATA", 1},
                              {"DTVIGENCIA", dt(1, 2, 2024)},
                              {"DTTERMINO", dt(30, 11, 2024)},
                              {"CDTPNCONF", 3},
                              {"CDCLASSENCONF", 105},
                              {"VLTEMPOEXP1", 4},
                              {"VLTEMPOEXP2", 5},
                              {"VLTEMPOEXP3", 6},
                              {"VLSEQNF", 8},
                              {"FLINIBECOBRANCACONSREGRAGR", 1},
                              {"CDMOTIVOREDUZIDO", 1},
                              {"NRWORKFLOW", 4411}};
        for (const auto& [coluna, v] : valores)
            campo(*w, coluna.toLatin1().constData()).setValue(v);
        // item 20 runs the whole year with the same service
        f.caixas.answer(MsgButton::Yes,
                        QStringLiteral("Já existe este serviço cadastrado no contrato dentro do "
                                       "mesmo período. Deseja realmente cadastrá-lo novamente?"));
        w->btnSalvar->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.pending(), 0);
        // In the expected text ~ is a null and agora the fixture's current time, followed by
        // operator 7. The condition on the key leaves out the fixture's own items, and decimals
        // appear with a dot.
        KDV_COMPARE_ROWS(
            kdv::test::rows::FatItemContrato,
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContrato, "CDITEMCONTRATO > 600"),
            QStringList{"701|10|100|9|12.34|1|2|1|400|1|5.5|3|novo item|~|1|~|~|~|"
                        "2024-02-01 00:00:00.000|~|~|~|~|~|~|3|105|2024-11-30 00:00:00.000|~|0|3|"
                        "4|5|6|11222333000144|8|1|1|4411|FLX-9|agora|7|~|~|0|0|~|~"});
    }

    // The update's arguments (its centre of revenue before the start date) land in their own
    // columns; the columns the editor has no control for are carried as stored.
    void changedItemWholeRow() {
        Fixture f;
        // Columns without a control in the editor hold numbers of their own, such as 27 for the
        // centre of revenue and 42 for the export flag, so a lost or misplaced one can be
        // recognised. The item is not invoiced, as that would lock it.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, CDUNIDADEFATFRANQUIA, VLFRANQUIA, "
            "FLTRANSBORDOFRANQUIA, CDPRODUTOFATURAMENTOTRANSBORDO, CDUNIDADEFATTRANSBORDO, "
            "VLPRODUTOFATTRANSBORDO, CDFONTEPAGADORA, DSOBSERVACAO, VLCARENCIAFATURAMENTO, "
            "FLPRORATA, VLDESCONTO, QTPARCELADESCONTO, CDCENTROCUSTOCLIENTE, DTVIGENCIA, "
            "CDCENTRORECEITA, CDEMPRESAFATURAMENTO, CDUNIDADEFATDESCONTO, CDUNIDADEFATCARENCIA, "
            "CDTIPORASTREAMENTO, FLTIPOOPERACAO, CDTPNCONF, CDCLASSENCONF, DTTERMINO, "
            "CDFONTEPAGADORACLIENTE, FLITEMADICIONAL, QTPRODUTOFATURAMENTO, VLTEMPOEXP1, "
            "VLTEMPOEXP2, VLTEMPOEXP3, NRCGCCPFPAGADOR, VLSEQNF, FLINIBECOBRANCACONSREGRAGR, "
            "CDMOTIVOREDUZIDO, NRWORKFLOW, DSFLUXO, DTINCL, CDOPINCL, FLFATURADO, FLEXPORTADO) "
            "VALUES (40, 10, 100, 9, CAST('20' AS MONEY), 8, CAST('21' AS MONEY), 0, 1, 7, "
            "CAST('22' AS MONEY), 1, 'antes', CAST('23' AS MONEY), 0, CAST('24' AS MONEY), 25, "
            "26, '2024-03-01 00:00:00.000', 27, 28, 29, 30, 31, 32, 2, 100, "
            "'2024-09-30 00:00:00.000', 33, 1, 34, 35, 36, 37, '22333444000181', 38, 0, NULL, "
            "39, 'FLX-1', '2024-01-05 08:00:00.000', 41, 0, 42)"));
        auto w = itemExistente(40);
        // The new values avoid the stored ones: quantity 50, value 51, terms 54 to 56. An argument
        // still carrying the old value would therefore show. The service is left out, as it is
        // locked in a stored item.
        const Valores valores{{"CDUNIDADEFATURAMENTO", 1},
                              {"QTPRODUTOFATURAMENTO", 50},
                              {"VLPRODUTOFATURAMENTO", QVariant::fromValue(valor("51"))},
                              {"CDUNIDADEFATFRANQUIA", 9},
                              {"VLFRANQUIA", QVariant::fromValue(valor("52"))},
                              {"FLTRANSBORDOFRANQUIA", 1},
                              {"CDPRODUTOFATURAMENTOTRANSBORDO", 400},
                              {"CDUNIDADEFATTRANSBORDO", 1},
                              {"VLPRODUTOFATTRANSBORDO", QVariant::fromValue(valor("53"))},
                              {"CDFONTEPAGADORA", 3},
                              {"NRCGCCPFPAGADOR", QStringLiteral("11222333000144")},
                              {"DSOBSERVACAO", QStringLiteral("depois")},
                              {"FLPRORATA", 1},
                              {"DTVIGENCIA", dt(2, 3, 2024)},
                              {"DTTERMINO", dt(29, 9, 2024)},
                              {"CDTPNCONF", 3},
                              {"CDCLASSENCONF", 105},
                              {"FLITEMADICIONAL", 0},
                              {"VLTEMPOEXP1", 54},
                              {"VLTEMPOEXP2", 55},
                              {"VLTEMPOEXP3", 56},
                              {"VLSEQNF", 57},
                              {"FLINIBECOBRANCACONSREGRAGR", 1},
                              {"CDMOTIVOREDUZIDO", 1},
                              {"NRWORKFLOW", 58}};
        for (const auto& [coluna, v] : valores)
            altera(*w, coluna.toLatin1().constData(), v);
        w->btnSalvar->click();
        // Item 20 has the same service over the same months, and this item is no longer an
        // additional one, yet no question appears. A box here would be reported as unexpected.
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QVERIFY(w->isClosed());
        // Reads as a mix of three kinds: the new values, the carried columns such as 23 to 33, and
        // the stamps. Creation stays at 05/01/2024 by 41, while the change is agora by 7.
        KDV_COMPARE_ROWS(
            kdv::test::rows::FatItemContrato,
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContrato, "CDITEMCONTRATO = 40"),
            QStringList{"40|10|100|1|51|9|52|1|400|1|53|3|depois|23|1|24|25|26|2024-03-02 "
                        "00:00:00.000|27|28|29|30|31|32|3|105|"
                        "2024-09-29 00:00:00.000|33|0|50|54|55|56|11222333000144|57|1|1|58|FLX-1|"
                        "2024-01-05 08:00:00.000|41|agora|7|0|42|~|~"});
    }

    // Source 2 needs no payer, so the editor empties and hides it. Source 3 brings the list back
    // with an insurer's caption. Source 1, with the customer's caption, is covered by the new-item
    // test.
    void payerSources() {
        Fixture f;
        auto w = itemExistente(20);
        altera(*w, "CDFONTEPAGADORA", 2);
        QVERIFY(campo(*w, "NRCGCCPFPAGADOR").isNull());
        // isHidden() tells whether the control itself was hidden. isVisible() would also be false
        // just because the window has not been shown.
        QVERIFY(w->cmbClientePagador->isHidden());
        w->btnSalvar->click();
        QVERIFY(f.caixas.shown().isEmpty());
        // The number the item was stored with must be gone from the database as well, not only
        // from the screen.
        QVERIFY(f.item(20, "NRCGCCPFPAGADOR").isNull());
        QCOMPARE(f.item(20, "CDFONTEPAGADORA").toInt(), 2);
        // an insurer pays: the local list under its own caption
        auto s = itemExistente(20);
        altera(*s, "CDFONTEPAGADORA", 3);
        QVERIFY(!s->cmbClientePagador->isHidden());
        QCOMPARE(s->rotulo(s->cmbClientePagador)->text(), QStringLiteral("Seguradora pagadora"));
    }

    void duplicateQuestion() {
        Fixture f;
        const QString pergunta = QStringLiteral(
            "Já existe este serviço cadastrado no contrato dentro do mesmo período. Deseja "
            "realmente cadastrá-lo novamente?");
        auto w = novoItem();
        // December lies inside item 20's period, which is the whole year, so the overlap comes
        // from the dates alone. The end is left at the contract's, 31/12.
        campo(*w, "DTVIGENCIA").setValue(dt(1, 12, 2024));
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("10"));
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        // No is the default, so pressing Enter by reflex does not store a repeated service.
        QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        QCOMPARE(f.conta("FATITEMCONTRATO"), 6);
        QVERIFY(!w->isClosed());
        // "Item adicional" saves without asking
        w->ckItemAdicional->click();
        // The tick turns the caption red. It is also what lets the second click on save go through
        // in the same window.
        QCOMPARE(w->ckItemAdicional->palette().color(QPalette::WindowText), QColor(Qt::red));
        w->btnSalvar->click();
        // Still one box in all, the one answered with No. The second save asked nothing and wrote
        // the seventh item.
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.conta("FATITEMCONTRATO"), 7);
        QCOMPARE(f.item(701, "FLITEMADICIONAL").toInt(), 1);
    }

    // The period rule of the question, at both ends: an item of the service (not additional)
    // from 10/06 23:59:59 to 20/06 00:00 meets a new item ending on the 10th (at its 23:59:59) or
    // starting on the 20th (at its 00:00), not one ending on the 9th or starting on the 21st. The
    // additional item 22 of the same service, whose period covers them all, never asks.
    void duplicateQuestionPeriod_data() {
        // The dates are whole days. The third column says whether the question must appear, and
        // the rows step one day at a time over each end of the stored period.
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("ends the day before") << QDate(2024, 6, 1) << QDate(2024, 6, 9) << false;
        QTest::newRow("ends the day it starts") << QDate(2024, 6, 1) << QDate(2024, 6, 10) << true;
        QTest::newRow("starts the day it ends") << QDate(2024, 6, 20) << QDate(2024, 6, 30) << true;
        QTest::newRow("starts the day after") << QDate(2024, 6, 21) << QDate(2024, 6, 30) << false;
        QTest::newRow("inside") << QDate(2024, 6, 12) << QDate(2024, 6, 14) << true;
    }
    void duplicateQuestionPeriod() {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(bool, pergunta);
        Fixture f;
        // Item 20 is moved to the narrowest times of its first and last day, the last second of
        // 10/06 and the first moment of 20/06. A comparison that ignores times at one end would
        // pass with kinder values.
        f.base.exec(
            QStringLiteral("UPDATE FATITEMCONTRATO SET DTVIGENCIA = '2024-06-10 "
                           "23:59:59.000', DTTERMINO = '2024-06-20 00:00:00.000' WHERE "
                           "CDITEMCONTRATO = 20"));
        auto w = novoItem();
        campo(*w, "DTVIGENCIA").setValue(QDateTime(inicio, QTime(0, 0)));
        // The end is set at midnight, yet a new item ending on 10/06 must meet one that starts
        // that day at 23:59:59. The end is therefore taken up to the day's last second.
        campo(*w, "DTTERMINO").setValue(QDateTime(fim, QTime(0, 0)));
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("10"));
        // The whole box is expected here, with caption, buttons and default, where
        // duplicateQuestion gives the text alone. Rows without an overlap queue nothing, so a
        // question there fails as unexpected.
        if (pergunta)
            f.caixas.answer(MsgButton::No,
                            {.text = QStringLiteral("Já existe este serviço cadastrado no "
                                                    "contrato dentro do mesmo período. Deseja "
                                                    "realmente cadastrá-lo novamente?"),
                             .icon = {},
                             .caption = QStringLiteral("Atenção"),
                             .buttons = MsgButton::Yes | MsgButton::No,
                             .defaultButton = MsgButton::No});
        w->btnSalvar->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.pending(), 0);
        // Where the question appears the answer is No and the six items stay. Where it does not,
        // the save goes straight through and adds the seventh.
        QCOMPARE(f.conta("FATITEMCONTRATO"), pergunta ? 6 : 7);
    }

    // What an invoiced item, or one copied from a shipper, lets the operator change.
    void locks_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QStringList>("abertos");
        // Both invoiced items keep the end date open. The notes differ by service: item 22 is
        // outside the terms list and keeps them, item 21 has service 12, which is in the list, and
        // loses them.
        QTest::newRow("invoiced, outside the terms list")
            << 22 << false << QStringList{"edDtTermino", "mmObservacao"};
        QTest::newRow("invoiced, service 12") << 21 << false << QStringList{"edDtTermino"};
        // The item itself is the ordinary one used elsewhere. The read-only flag alone changes
        // which controls are open, and the end date, open for invoiced items, is closed here.
        QTest::newRow("copied from a shipper")
            << 20 << true << QStringList{"cmbClientePagador", "edtWorkFlow", "cbMotivoReduzido"};
    }
    void locks() {
        QFETCH(int, item);
        QFETCH(bool, somenteLeitura);
        QFETCH(QStringList, abertos);
        Fixture f;
        auto w = itemExistente(item, somenteLeitura);
        // rules run again on changes the program makes: none opens a locked control
        altera(*w, "CDFONTEPAGADORA", 1);
        // Source and unit are chosen because other controls follow them. Their rules could enable
        // a control again if they ignored the lock, so the state is read after both.
        altera(*w, "CDUNIDADEFATURAMENTO", 1);
        // Holds the closed controls as well as the open ones. Each is compared with the row's list
        // in both directions, so a control wrongly locked fails just like one wrongly open.
        const QList<QWidget*> entradas{w->edtDtVigencia,
                                       w->edDtTermino,
                                       w->edtUtilizaProRata,
                                       w->dblServico,
                                       w->dblCdProdutoFaturamento,
                                       w->cmbNaoConformidade,
                                       w->cmbClasseNaoConformidade,
                                       w->cmbUnidade,
                                       w->edQtProdutoServico,
                                       w->edValor,
                                       w->dblUnidadeFranquia,
                                       w->edQtFranquia,
                                       w->ckTransbordo,
                                       w->cmbServicoTransbordo,
                                       w->cmbUnidadeTransbordo,
                                       w->edValorTransbordo,
                                       w->edtFrota,
                                       w->edtAgregado,
                                       w->edtTerceiro,
                                       w->cmbFontePagadora,
                                       w->cmbClientePagador,
                                       w->ckItemAdicional,
                                       w->edSeqPedido,
                                       w->ckNaoCobrarConsulta,
                                       w->edtWorkFlow,
                                       w->cbMotivoReduzido,
                                       w->mmObservacao,
                                       w->dbeFluxoVenda};
        for (QWidget* c : entradas)
            QVERIFY2(c->isEnabled() == abertos.contains(c->objectName()),
                     qPrintable(c->objectName()));
        // Adding bands is closed by the read-only flag and not by invoicing: it stays open for
        // items 21 and 22.
        QCOMPARE(w->btnIncluirGrade->isEnabled(), !somenteLeitura);
    }

    void termsKeepThreeDigits() {
        Fixture f;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(12);
        QVERIFY(w->edtFrota->isEnabled());
        QCOMPARE(w->rotulo(w->edtFrota)->text(), QStringLiteral("Frota"));
        // Service 12 presets the term to 1. Left in place, it would take up one of the three
        // digits.
        w->edtFrota->clear();
        w->edtFrota->setFocus();
        QTest::keyClicks(w->edtFrota, QStringLiteral("1234"));
        // The fourth digit is refused while typing, before Return, so what the operator sees is
        // what is stored.
        QCOMPARE(w->edtFrota->text(), QStringLiteral("123"));
        QTest::keyClick(w->edtFrota, Qt::Key_Return);
        QCOMPARE(campo(*w, "VLTEMPOEXP1").asInteger(), 123);
        // another service keeps what is typed
        auto outro = novoItem();
        campo(*outro, "CDPRODUTOFATURAMENTO").setValue(11);
        // No clear() is needed, as service 11 presets no term. The same four keys now all stay,
        // which ties the limit to the service and not to the control.
        outro->edtFrota->setFocus();
        QTest::keyClicks(outro->edtFrota, QStringLiteral("1234"));
        QCOMPARE(outro->edtFrota->text(), QStringLiteral("1234"));
    }

    void discountServiceShowsItsGroup() {
        Fixture f;
        auto w = novoItem();
        // no service yet: the terms group alone holds the place the two groups share
        QVERIFY(w->gbDesconto->isHidden());
        QVERIFY(!w->gbPrazos->isHidden());
        QVERIFY(!w->ItemDesconto);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(300);
        QVERIFY(!w->gbDesconto->isHidden());
        QVERIFY(w->gbPrazos->isHidden());
        QVERIFY(w->ItemDesconto);
        // the discount group takes the terms group's place in the editor's grid
        const auto lugar = [](QWidget* grupo) {
            // A group whose parent has no grid layout yields -1 for row and column.
            auto* grade = qobject_cast<QGridLayout*>(grupo->parentWidget()->layout());
            int linha = -1, coluna = -1, linhas = 0, colunas = 0;
            if (grade)
                grade->getItemPosition(grade->indexOf(grupo), &linha, &coluna, &linhas, &colunas);
            return QList<int>{linha, coluna, linhas, colunas};
        };
        // Needed before the comparison: two groups outside a grid would both give -1, -1, 0, 0 and
        // count as equal.
        QVERIFY(lugar(w->gbPrazos).first() >= 0);
        QCOMPARE(lugar(w->gbDesconto), lugar(w->gbPrazos));
        // the 100% discount is not asked for a workflow
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(999);
        // The change is made in the same window, from 300 to 999, so the group must also close
        // again and the flag go back. A test that starts with 999 would not see that.
        QVERIFY(w->gbDesconto->isHidden());
        QVERIFY(!w->ItemDesconto);
        QVERIFY(!w->gbPrazos->isHidden());
    }

    // The services whose terms the item carries (12, 13, 14, 21, 22, 1036, 1037): a new item
    // starts with the terms 1, 1, 1 under "Frota", "Agregado", "Terceiro", and an invoiced item
    // keeps its notes locked; only 12 to 22 cut a term to three digits. Outside the list a new
    // item presets nothing: 11 opens its terms by its research flag, 1035 has none to open.
    void termsServices_data() {
        QTest::addColumn<int>("servico");
        QTest::addColumn<bool>("listado");
        QTest::addColumn<QString>("digitado");  // what "1234" typed into each term leaves
        // These five cut the fourth digit. 1036 and 1037 below are in the same list and get the
        // same presets but keep all four digits, so the list and the limit are two separate rules.
        for (int s : {12, 13, 14, 21, 22})
            QTest::addRow("%d", s) << s << true << "123";
        QTest::newRow("1036") << 1036 << true << "1234";
        QTest::newRow("1037") << 1037 << true << "1234";
        QTest::newRow("11") << 11 << false << "1234";
        // An empty text means that the term controls stay disabled and nothing is typed into them.
        QTest::newRow("1035") << 1035 << false << QString();
    }
    void termsServices() {
        QFETCH(int, servico);
        QFETCH(bool, listado);
        QFETCH(QString, digitado);
        Fixture f;
        // Registered before the editor opens, and with all their flags at zero. Whatever opens the
        // terms of 1036 and 1037 is therefore their number and not a flag.
        cadastraServicos(f, {{1035, "RELATÓRIO DE VIAGENS"},
                             {1036, "CONSULTA AGREGADO"},
                             {1037, "CONSULTA TERCEIRO"}});
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        QStringList prazos;
        // Null is written as ~ so that a term that was never preset is told apart from one preset
        // to 0.
        for (const char* c : {"VLTEMPOEXP1", "VLTEMPOEXP2", "VLTEMPOEXP3"})
            prazos << (campo(*w, c).isNull() ? QStringLiteral("~")
                                             : QString::number(campo(*w, c).asInteger()));
        QCOMPARE(prazos.join(QLatin1Char('|')),
                 listado ? QStringLiteral("1|1|1") : QStringLiteral("~|~|~"));
        const QList<kdv::controls::DBEdit*> edits{w->edtFrota, w->edtAgregado, w->edtTerceiro};
        if (listado) {
            QStringList rotulos;
            for (QWidget* e : edits)
                rotulos << w->rotulo(e)->text();
            QCOMPARE(rotulos, (QStringList{"Frota", "Agregado", "Terceiro"}));
        }
        for (kdv::controls::DBEdit* e : edits) {
            // A locked term is checked and then skipped, because typing into it would test
            // nothing.
            QCOMPARE(e->isEnabled(), !digitado.isEmpty());
            if (digitado.isEmpty())
                continue;
            // Removes the preset 1 of the listed services, so the result is what "1234" alone
            // leaves.
            e->clear();
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("1234"));
            QCOMPARE(e->text(), digitado);
        }

        // A stored and invoiced item of the same service is made directly in the database, as the
        // editor only creates items that are not invoiced. It takes key 40, which the fixture's
        // own items leave free.
        f.base.exec(
            QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, CDFONTEPAGADORA, NRCGCCPFPAGADOR, "
                "DTVIGENCIA, DTTERMINO, FLFATURADO, FLITEMADICIONAL, VLSEQNF, DTALTER) VALUES "
                "(40, 10, :s, 1, CAST('10' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, 0, 1, :alterado)"),
            {{QStringLiteral("s"), servico}, {QStringLiteral("alterado"), kAlteradoEm}});
        auto faturado = itemExistente(40);
        QVERIFY(faturado->edDtTermino->isEnabled());
        // The list works the other way round here: its services lock the notes of an invoiced
        // item, and the others leave them open. The end date is open for both.
        QCOMPARE(faturado->mmObservacao->isEnabled(), !listado);
    }

    // The discount group, and the workflow number and reduced reason the save then asks for,
    // come with a discount service other than the 100% discounts 999 and 1175.
    void discountGroupByService_data() {
        QTest::addColumn<int>("servico");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<bool>("grupo");
        // The pairs separate two conditions. 1176 is a discount with a high number and has the
        // group, 1175 is one of the two exceptions, and 400 has no discount flag at all.
        QTest::newRow("300") << 300 << 1 << true;
        QTest::newRow("1176") << 1176 << 1 << true;
        // Unit 7 because the value below is 100 and the 100% discount 999 is refused in another
        // unit. The row must reach the database for the last check to mean anything.
        QTest::newRow("999") << 999 << 7 << false;
        QTest::newRow("1175") << 1175 << 1 << false;
        QTest::newRow("400, not a discount") << 400 << 1 << false;
    }
    void discountGroupByService() {
        QFETCH(int, servico);
        QFETCH(int, unidade);
        QFETCH(bool, grupo);
        Fixture f;
        // The last argument sets the discount flag for both services, so only the number can
        // explain why 1175 behaves unlike 1176.
        cadastraServicos(f, {{1175, "ISENÇÃO DE MENSALIDADE"}, {1176, "DESCONTO PROMOCIONAL"}}, 1);
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        QCOMPARE(w->gbDesconto->isHidden(), !grupo);
        // The terms group is the opposite of the discount group, and ItemDesconto follows the
        // latter. The save relies on the same distinction when it asks for the number and the
        // reason.
        QCOMPARE(w->gbPrazos->isHidden(), grupo);
        QCOMPARE(w->ItemDesconto, grupo);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(unidade);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(QStringLiteral("100"));
        // With the group showing, nothing has been entered in it, so both lines come in one
        // message. Without the group the item is complete and must be saved in silence.
        if (grupo)
            f.caixas.answer(MsgButton::Ok,
                            QStringLiteral("- É necessário informar o Número WorkFlow.\r- É "
                                           "necessário informar o Motivo Reduzido.\r"));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().size(), grupo ? 1 : 0);
        QCOMPARE(w->isClosed(), !grupo);
        QCOMPARE(f.conta("FATITEMCONTRATO"), grupo ? 6 : 7);
    }

    // "Item adicional" ticked opens the quantity and closes the franchise (title, unit,
    // quantity) and the transshipment box, its caption red; unticked, the other way round.
    void additionalItemControls() {
        Fixture f;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        // Collects the names of the enabled controls in a fixed order, so one comparison covers
        // the open and the closed ones. The casts give the braced list a single element type, as
        // the labels and edits differ.
        const auto estado = [&w] {
            QStringList abertos;
            for (QWidget* c : {static_cast<QWidget*>(w->edQtProdutoServico),
                               static_cast<QWidget*>(w->lblFranquia),
                               static_cast<QWidget*>(w->dblUnidadeFranquia),
                               static_cast<QWidget*>(w->rotulo(w->dblUnidadeFranquia)),
                               static_cast<QWidget*>(w->edQtFranquia),
                               static_cast<QWidget*>(w->rotulo(w->edQtFranquia)),
                               static_cast<QWidget*>(w->ckTransbordo)})
                if (c->isEnabled())
                    abertos << c->objectName();
            return abertos;
        };
        // The state of an ordinary item with unit 1: all of these open and the quantity closed.
        // The same list is expected again after the second click.
        const QStringList franquia{"lblFranquia",  "dblUnidadeFranquia", "lbldblUnidadeFranquia",
                                   "edQtFranquia", "lbledQtFranquia",    "ckTransbordo"};
        QCOMPARE(estado(), franquia);
        w->ckItemAdicional->click();
        QCOMPARE(campo(*w, "FLITEMADICIONAL").asInteger(), 1);
        QCOMPARE(estado(), QStringList{"edQtProdutoServico"});
        QCOMPARE(w->ckItemAdicional->palette().color(QPalette::WindowText), QColor(Qt::red));
        w->ckItemAdicional->click();
        QCOMPARE(campo(*w, "FLITEMADICIONAL").asInteger(), 0);
        QCOMPARE(estado(), franquia);
        // Compared with the window's own text colour and not with black, so the check holds under
        // another palette.
        QCOMPARE(w->ckItemAdicional->palette().color(QPalette::WindowText),
                 w->palette().color(QPalette::WindowText));
    }

    // "Não cobrar consulta para regras sem exigência" is open for a consultation service, of
    // persons or of vehicles, and closed for a research or any other service.
    void noChargeBoxByService_data() {
        QTest::addColumn<int>("servico");
        QTest::addColumn<bool>("aberta");
        QTest::newRow("2, drivers' consultation") << 2 << true;
        QTest::newRow("21, vehicle consultation") << 21 << true;
        QTest::newRow("11, drivers' research") << 11 << false;
        QTest::newRow("12, vehicle research") << 12 << false;
        QTest::newRow("100") << 100 << false;
    }
    void noChargeBoxByService() {
        QFETCH(int, servico);
        QFETCH(bool, aberta);
        Fixture f;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        QCOMPARE(w->ckNaoCobrarConsulta->isEnabled(), aberta);
        // Choosing the service opens the box at most. The flag itself must still read 0 until the
        // operator ticks it.
        QCOMPARE(campo(*w, "FLINIBECOBRANCACONSREGRAGR").asInteger(), 0);
    }

    // --- value bands -------------------------------------------------------------------------

    void bandsNeedASavedItem() {
        Fixture f;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(8);
        // The tab comes with the unit at once, without a save, while the value of the item closes:
        // from here on the price is in the bands.
        QVERIFY(w->pgcServico->isTabVisible(1));
        QVERIFY(!w->edValor->isEnabled());
        f.caixas.answer(MsgButton::Ok,
                        QStringLiteral("Você precisa salvar o item antes de incluir a grade!"));
        // Bands need the key of their item, and an unsaved one has none. The click on the tab is
        // therefore answered with a message, and the editor goes back to the first page.
        w->pgcServico->setCurrentIndex(1);
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(w->pgcServico->currentIndex(), 0);
    }

    void bandClosedAddsNone() {
        Fixture f;
        // Stands in for running the band dialog modally. Each expect() queues one function that
        // works the dialog and returns its result, so it must be queued before the button that
        // opens it.
        test::ScriptedModalRunner modal;
        auto w = itemExistente(23);
        w->pgcServico->setCurrentIndex(1);
        QCOMPARE(w->QryGrade->recordCount(), 2);
        modal.expect([](QDialog& d) {
            auto& g = static_cast<TfrmCadContratoNewGrade&>(d);
            // Something is typed first, so the test shows that closing throws an entry away and
            // not just that an untouched dialog adds nothing.
            QTest::keyClicks(g.edtDe, QStringLiteral("501"));
            g.btnFechar->click();
            return 0;
        });
        w->btnIncluirGrade->click();
        QCOMPARE(modal.ran(), QStringList{QStringLiteral("frmCadContratoNewGrade")});
        QCOMPARE(w->QryGrade->recordCount(), 2);
        // The count alone could hide a row that was added and left unfinished. No pending update
        // means that the next save of the item has no band to write.
        QVERIFY(!w->QryGrade->updatesPending());
    }

    // A band added right after a new item was saved belongs to the new item.
    void bandOfANewItemTakesItsKey() {
        Fixture f;
        test::ScriptedModalRunner modal;
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(8);
        // Item 20 covers the year with the same service, so without this the save would ask its
        // question and the check for no boxes would fail. No value is set, which a unit priced by
        // bands allows.
        campo(*w, "FLITEMADICIONAL").setValue(1);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        QVERIFY(!w->isClosed());  // stays for its bands
        QCOMPARE(f.item(701, "CDUNIDADEFATURAMENTO").toInt(), 8);
        // The same step that was refused in bandsNeedASavedItem now passes without a message,
        // because the item has been saved.
        w->pgcServico->setCurrentIndex(1);
        QVERIFY(f.caixas.shown().isEmpty());
        modal.expect([](QDialog& d) {
            auto& g = static_cast<TfrmCadContratoNewGrade&>(d);
            QTest::keyClicks(g.edtDe, QStringLiteral("10"));
            // The dot groups thousands: the band ends at 1000 and not at 1, as the check on VLATE
            // confirms.
            QTest::keyClicks(g.edtAte, QStringLiteral("1.000"));
            QTest::keyClicks(g.edtValor, QStringLiteral("3,75"));
            QTest::keyClick(g.edtValor, Qt::Key_Return);
            g.btnSalvar->click();
            return 1;
        });
        w->btnIncluirGrade->click();
        QCOMPARE(w->QryGrade->recordCount(), 1);
        test::foto(*w, QStringLiteral("item_grade"));
        QCOMPARE(f.conta("FATITEMCONTRATOGRADE"), 2);  // pending until the item's save
        // A second save of the same window. The item is already stored, and this one brings its
        // pending band into the database.
        w->btnSalvar->click();
        QVERIFY(f.caixas.shown().isEmpty());
        // The fixture's two bands belong to item 23, so leaving that item out leaves just the new
        // one.
        const auto linhas = f.base.rows(QStringLiteral(
            "SELECT CDITEMCONTRATO, CDCONTRATO, VLATE, VLPRODUTOFATURAMENTO, CDOPINCL, DTINCL, "
            "VLDE, CDOPALTER, DTALTER, FLFATURADO FROM FATITEMCONTRATOGRADE WHERE CDITEMCONTRATO "
            "<> 23"));
        QCOMPARE(linhas.size(), 1);
        // The key given by the first save, and not the 0 with which the editor was opened.
        QCOMPARE(linhas[0][0].toInt(), 701);
        QCOMPARE(linhas[0][1].toInt(), 10);
        QCOMPARE(linhas[0][2].value<kdv::base::Decimal>(), valor("1000"));
        QCOMPARE(linhas[0][3].value<kdv::base::Decimal>(), valor("3,75"));
        QCOMPARE(linhas[0][4].toInt(), kOperador);
        QCOMPARE(linhas[0][5].toDateTime(), kAgora);
        QCOMPARE(linhas[0][6].value<kdv::base::Decimal>(), valor("10"));
        // a new band carries no change and is not invoiced
        QVERIFY(linhas[0][7].isNull() && linhas[0][8].isNull());
        QVERIFY(linhas[0][9].isNull() || linhas[0][9].toInt() == 0);
    }

    void bandDelete() {
        Fixture f;
        auto w = itemExistente(23);
        w->pgcServico->setCurrentIndex(1);
        // the first band (from 0) is invoiced
        w->QryGrade->first();
        // An invoiced band is refused with a plain notice and no question. Giving the buttons as
        // well makes sure that a Yes or No box would not be taken for it.
        f.caixas.answer(
            MsgButton::Ok,
            {.text = QStringLiteral("O serviço já foi faturado e não pode ser excluido"),
             .icon = {},
             .caption = QStringLiteral("Atenção"),
             .buttons = MsgButton::Ok});
        w->btnExcluirGrade->click();
        QCOMPARE(f.conta("FATITEMCONTRATOGRADE"), 2);
        // Moves to the second band, which is not invoiced, and so gets past the notice to the
        // question.
        w->QryGrade->last();
        // Used for both answers. With No the band stays in the database, with Yes it goes.
        const kdv::test::ExpectedBox pergunta{
            .text = QStringLiteral("Deseja realmente excluir a faixa de valor do contrato?"),
            .icon = {},
            .caption = QStringLiteral("Atenção"),
            .buttons = MsgButton::Yes | MsgButton::No,
            .defaultButton = MsgButton::No};
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnExcluirGrade->click();
        QCOMPARE(f.conta("FATITEMCONTRATOGRADE"), 2);
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->btnExcluirGrade->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        // The band is gone although the item was not saved. A deletion takes effect at once, while
        // an added band waits for the save.
        QCOMPARE(f.conta("FATITEMCONTRATOGRADE"), 1);
        QCOMPARE(w->QryGrade->recordCount(), 1);
        // the rights of the band buttons
        ListaDireitosAcesso() = {QStringLiteral("090008008")};
        // The rights are replaced before this editor opens, as its buttons are already set when it
        // is returned. With only this right the item can be saved, but its bands can be neither
        // added nor deleted.
        auto semDireito = itemExistente(23);
        QVERIFY(!semDireito->btnIncluirGrade->isEnabled());
        QVERIFY(!semDireito->btnExcluirGrade->isEnabled());
        QVERIFY(semDireito->btnSalvar->isEnabled());
    }

    // A band added to a stored item reaches the database whole with the item's save; a stored
    // band whose every column differs stays as it was.
    void bandWholeRows() {
        Fixture f;
        test::ScriptedModalRunner modal;
        // The key column is an identity, so a fixed key needs the insert setting switched on, and
        // off again so that the editor's own band gets a generated key. Starting from 50, that one
        // is 51.
        f.base.exec(QStringLiteral(
            "DELETE FROM FATITEMCONTRATOGRADE;"
            "SET IDENTITY_INSERT FATITEMCONTRATOGRADE ON;"
            "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATOGRADE, CDITEMCONTRATO, CDCONTRATO, "
            "VLDE, VLATE, VLPRODUTOFATURAMENTO, DTINCL, CDOPINCL, DTALTER, CDOPALTER, FLFATURADO) "
            "VALUES (50, 23, 10, CAST('1' AS MONEY), CAST('2' AS MONEY), CAST('3' AS MONEY), "
            "'2024-01-05 08:00:00.000', 41, '2024-01-06 09:00:00.000', 42, 0);"
            "SET IDENTITY_INSERT FATITEMCONTRATOGRADE OFF"));
        auto w = itemExistente(23);
        w->pgcServico->setCurrentIndex(1);
        QCOMPARE(w->QryGrade->recordCount(), 1);
        modal.expect([](QDialog& d) {
            auto& g = static_cast<TfrmCadContratoNewGrade&>(d);
            // The upper limit below has a decimal, 900,5, so the stored row also shows that band
            // limits are not cut to whole numbers.
            QTest::keyClicks(g.edtDe, QStringLiteral("600"));
            QTest::keyClicks(g.edtAte, QStringLiteral("900,5"));
            QTest::keyClicks(g.edtValor, QStringLiteral("1,75"));
            g.btnSalvar->click();
            return 1;
        });
        w->btnIncluirGrade->click();
        w->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        // Reads the whole table, not just the new row. Band 50 must keep its own operators and
        // times, 41 and 42, which would change if the save rewrote bands that nobody touched.
        KDV_COMPARE_ROWS(test::rows::FatItemContratoGrade,
                         test::readRows(f.base, test::rows::FatItemContratoGrade),
                         (QStringList{QStringLiteral("50|23|10|1|2|3|2024-01-05 08:00:00.000|41|"
                                                     "2024-01-06 09:00:00.000|42|0"),
                                      QStringLiteral("51|23|10|600|900.5|1.75|agora|7|~|~|~")}));
    }

    // The item's procedure fails: the error is shown, the window stays with the record as typed
    // and the pending band is not written.
    void failingApplyWritesNothing() {
        Fixture f;
        test::ScriptedModalRunner modal;
        // Takes the parameter list of the registered procedure, so the editor's call is bound as
        // usual and the failure comes from running it and not from a mismatch of arguments.
        test::ScriptedProcedure falha(
            QStringLiteral("FATspItemContratoAlterar"),
            kdv::db::ProcedureRegistry::instance().parameters(
                QStringLiteral("FATspItemContratoAlterar")),
            [](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) -> kdv::db::ProcResult {
                // The text of the error is what the operator must read: the box expected below
                // holds it unchanged.
                throw kdv::db::EngineError(QStringLiteral("Faturamento em processamento."), 50000);
            });
        auto w = itemExistente(23);
        w->pgcServico->setCurrentIndex(1);
        modal.expect([](QDialog& d) {
            auto& g = static_cast<TfrmCadContratoNewGrade&>(d);
            QTest::keyClicks(g.edtDe, QStringLiteral("501"));
            g.btnSalvar->click();
            return 1;
        });
        // Leaves a band waiting before the save, so that the failure has something it could
        // wrongly write.
        w->btnIncluirGrade->click();
        w->mmObservacao->setPlainText(QStringLiteral("nova observação"));
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Faturamento em processamento."));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QVERIFY(!w->isClosed());
        // The record is still being edited and keeps the typed notes, so the operator can save
        // again without entering anything twice.
        QCOMPARE(w->qryServico->state(), kdv::data::DataSetState::Edit);
        QCOMPARE(campo(*w, "DSOBSERVACAO").asString(), QStringLiteral("nova observação"));
        QVERIFY(w->QryGrade->updatesPending());
        // The item goes first and its bands after it, so an error in the item must leave the
        // fixture's two bands alone. The new one is still pending in the window.
        QCOMPARE(f.conta("FATITEMCONTRATOGRADE"), 2);
        QVERIFY(f.item(23, "DSOBSERVACAO").isNull());
    }

    // Two workstations save the same item: the first wins, the second is refused.
    void secondSaveIsRefused() {
        Fixture f;
        // Both editors read the item before either one saves. Opened after the first save, the
        // second would start from the new state and have nothing to be refused for.
        auto primeira = itemExistente(20);
        auto segunda = itemExistente(20);
        altera(*primeira, "VLPRODUTOFATURAMENTO", QStringLiteral("200"));
        primeira->btnSalvar->click();
        QVERIFY(primeira->isClosed());
        altera(*segunda, "VLPRODUTOFATURAMENTO", QStringLiteral("300"));
        f.caixas.answer(MsgButton::Ok, kAlterado);
        segunda->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.shown().size(), 1);
        // The first save stands: 200, and not the 300 of the refused one.
        QCOMPARE(f.item(20, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("200"));
        // a change made from another program is refused alike
        auto terceira = itemExistente(20);
        {
            // A separate connection in its own block, so it is gone before the editor saves. Its
            // update sets a new change time along with the notes, just as a save in the editor
            // would.
            test::SecondWorkstation outra(f.base);
            outra.exec(QStringLiteral("UPDATE FATITEMCONTRATO SET DSOBSERVACAO = 'outra', "
                                      "DTALTER = :d WHERE CDITEMCONTRATO = 20"),
                       {{QStringLiteral("d"), dt(1, 3, 2024, 10, 5)}});
        }
        altera(*terceira, "VLPRODUTOFATURAMENTO", QStringLiteral("400"));
        f.caixas.answer(MsgButton::Ok, kAlterado);
        terceira->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.item(20, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("200"));
        // The outside change survives, and the editor's 400 was not written. The refusal protects
        // the whole record, not only the column both had changed.
        QCOMPARE(f.item(20, "DSOBSERVACAO").toString(), QStringLiteral("outra"));
    }

    void closingQuestion() {
        Fixture f;
        const QString pergunta = QStringLiteral(
            "Existem alterações pendentes, se você fechar o formulário, as alterações serão "
            "perdidas. Deseja realmente sair?");
        auto w = novoItem();
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        // The window is asked twice about the same change. After No it must stay open with the
        // change still pending, or the second click would not ask again.
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnFechar->click();
        QVERIFY(!w->isClosed());
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->btnFechar->click();
        QVERIFY(w->isClosed());
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.conta("FATITEMCONTRATO"), 6);
        // an item only looked at closes without a question
        auto visto = itemExistente(20);
        visto->btnFechar->click();
        QVERIFY(visto->isClosed());
        // Two boxes in all, both from the new item. Item 20 was opened and closed without adding
        // one.
        QCOMPARE(f.caixas.shown().size(), 2);
    }

    void saveNeedsItsRight() {
        Fixture f;
        // Set before the editor opens and without the right to save, so the button must come up
        // disabled. bandDelete has the opposite case, a list with which saving is open.
        ListaDireitosAcesso() = {QStringLiteral("090008019")};
        QVERIFY(!novoItem()->btnSalvar->isEnabled());
    }
};

// Creates the application object that widgets need and runs the test slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestServico)
#include "tst_servico.moc"
