/*
 * Edits one service row in a dialog whose table, statements, checks, locks and optional controls
 * come from a SaborEditorServico. Executa reads the context, opens the lookup lists, loads or
 * inserts the row and then runs the window modally. Changes to the row's fields arrive in
 * campoAlterado, which sends them to the methods that reopen unit lists, change captions and
 * enable controls; habilita applies those decisions unless trava has locked the control. Saving
 * runs the checks and the duplicate question first, then writes the row through a stored procedure
 * and the pending value bands in one transaction.
 */
#include "contracts/dialogs/EditorServico.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "contracts/EditorContrato.h"
#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/uCadContratoNewGrade.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"
#include "core/lib/UTabelaERP.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

using kdv::base::Decimal;
using kdv::contracts::SaborEditorServico;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::data::Field;

namespace {

const QString kSemItem = QStringLiteral("Você precisa salvar o item antes de incluir a grade!");

// The outer joins keep a band in the list even when one of its operators is not found in OP. G.*
// also brings CDITEMCONTRATOGRADE and FLFATURADO, which the grid does not show but
// btnExcluirGradeClick needs to identify the band and to refuse an invoiced one.
const char* const kSqlGrade =
    "SELECT G.*, OI.DSNOMEOP AS DSNOMEOPINCL, OA.DSNOMEOP AS DSNOMEOPALTER "
    "FROM FATITEMCONTRATOGRADE G (NOLOCK) "
    "LEFT OUTER JOIN OP OI (NOLOCK) ON OI.CDOP = G.CDOPINCL "
    "LEFT OUTER JOIN OP OA (NOLOCK) ON OA.CDOP = G.CDOPALTER "
    "WHERE G.CDITEMCONTRATO = :CDITEMCONTRATO ORDER BY G.VLDE";

// Bands are never changed in place; a delete is written at once by the window itself.
const char* const kSqlInsereGrade =
    "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, VLDE, VLATE, "
    "VLPRODUTOFATURAMENTO, DTINCL, CDOPINCL) VALUES (:CDITEMCONTRATO, :CDCONTRATO, :VLDE, :VLATE, "
    ":VLPRODUTOFATURAMENTO, GETDATE(), :CDOPINCL)";

// Tells which customer table feeds the payer list. Only a value that parses to zero, such as "0",
// gives false and leads to the ERP table; "1", an empty value and "abc" all give true, because
// toInt clears numero when it cannot parse the text.
bool baseLocal() {
    // the login sets the key from the chosen domain; without a number it is the local list
    bool numero = false;
    const int valor =
        kdv::Parametros().value(QStringLiteral("FLBASECLIENTE")).trimmed().toInt(&numero);
    return !numero || valor != 0;
}

// The checked and unchecked values are what the box exchanges with its bound column, and the rules
// test those columns with asInteger() == 1. Changing "1" here would break those tests.
kdv::controls::DBCheckBox* caixa(QWidget* pai, const char* nome, const QString& titulo) {
    auto* c = new kdv::controls::DBCheckBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setText(titulo);
    c->setValueChecked(QStringLiteral("1"));
    c->setValueUnchecked(QStringLiteral("0"));
    return c;
}

// The object name is more than a label for debugging: trava and verificaCampos find controls by it
// from the names listed in the flavour, and novoRotulo builds the caption's name from it. Renaming
// a control means changing those lists as well.
template <typename T>
T* controle(QWidget* pai, const char* nome) {
    auto* c = new T(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// An order sequence, shown with three digits at least ("001").
class EdicaoSequencia : public kdv::controls::DBEdit {
public:
    using DBEdit::DBEdit;

protected:
    // Three is a minimum width, not a limit: 7 shows as "007" and 1234 stays "1234". A null
    // sequence shows as empty text, so it is not mistaken for "000".
    QString textFromValue(const kdv::data::Field& campo) const override {
        return campo.isNull()
                   ? QString()
                   : QStringLiteral("%1").arg(campo.asInteger(), 3, 10, QLatin1Char('0'));
    }
};

// Keeps the digits in their order and drops the rest, so "12a-3" becomes "123". Signs and decimal
// separators disappear too, which limits the fields filtered by it to non-negative whole numbers.
QString digitos(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

}  // namespace

// The record as the checks read it.
class EditorServico::Verificacao : public kdv::contracts::RegistroServico {
public:
    // Holds a reference to the editor and reads its current row at each call, so it must not
    // outlive the editor. verificaCampos creates it on the stack for a single pass.
    explicit Verificacao(const EditorServico& e) : e_(e) {}
    const Field& campo(const char* c) const {
        return e_.qryServico->fieldByName(QString::fromLatin1(c));
    }
    qint64 inteiro(const char* c) const override { return campo(c).asInteger(); }
    // A null column becomes a default Decimal, so the checks can compare amounts without handling
    // null themselves. They cannot tell a null amount from that default.
    Decimal valor(const char* c) const override {
        const QVariant v = campo(c).value();
        return v.isNull() ? Decimal() : v.value<Decimal>();
    }
    QString texto(const char* c) const override { return campo(c).asString().trimmed(); }
    QDate data(const char* c) const override {
        return campo(c).isNull() ? QDate() : campo(c).asDateTime().date();
    }
    // Without a chosen service, or with one that is not in the list, linhaServico returns an
    // invalid QVariant whose toInt is 0, so the flag reads as off. The unit flags below work the
    // same way.
    bool servico(const char* flag) const override { return e_.linhaServico(flag).toInt() == 1; }
    bool unidade(const char* flag) const override { return e_.linhaUnidade(flag).toInt() == 1; }
    bool itemDesconto() const override { return e_.ItemDesconto; }
    QString motivoReduzido() const override { return e_.cbMotivoReduzido->currentText().trimmed(); }
    QDate inicioPermitido() const override { return e_.inicioPermitido_; }
    QDate fimPermitido() const override { return e_.fimPermitido_; }

private:
    const EditorServico& e_;
};

// Creates and binds the controls of all flavours and hides the ones this flavour lacks at the end.
// The other methods can therefore use any control without a null test, and a hidden one still
// follows its field.
EditorServico::EditorServico(const SaborEditorServico& sabor, QWidget* owner)
    : TfrmBase(owner), sabor_(sabor) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(sabor.nomeJanela);
    setWindowTitle(sabor.titulo);
    setPosition(Position::OwnerFormCenter);

    const auto consulta = [this](const char* nome) {
        auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        q->setObjectName(QString::fromLatin1(nome));
        return q;
    };
    qryServico = consulta("qryServico");
    // Edits to this row stay in memory: grava passes the field values to the flavour's stored
    // procedure and then cancels the row here. The bands differ, since their pending inserts go
    // out through the insert statement set below.
    qryServico->setCachedUpdates(true);
    QryGrade = consulta("QryGrade");
    QryGrade->setCachedUpdates(true);
    QryGrade->updateStatements().setInsertSql(QString::fromLatin1(kSqlInsereGrade));
    qryFontes = consulta("qryFontes");
    qryServicos = consulta("qryServicos");
    qryServicosTransbordo = consulta("qryServicosTransbordo");
    qryUnidades = consulta("qryUnidades");
    qryUnidadesFranquia = consulta("qryUnidadesFranquia");
    qryUnidadesTransbordo = consulta("qryUnidadesTransbordo");
    qryNaoConformidades = consulta("qryNaoConformidades");
    qryClassesNConf = consulta("qryClassesNConf");
    qryMotivos = consulta("qryMotivos");
    qryPagadores = consulta("qryPagadores");

    pgcServico = new QTabWidget(client());
    pgcServico->setObjectName(QStringLiteral("pgcServico"));
    auto* aba = new QWidget(pgcServico);
    aba->setObjectName(QStringLiteral("tsServico"));
    auto* abaGrade = new QWidget(pgcServico);
    abaGrade->setObjectName(QStringLiteral("tsGrade"));
    pgcServico->addTab(aba, QStringLiteral("Serviço"));
    pgcServico->addTab(abaGrade, QStringLiteral("Grade de valores"));

    using namespace kdv::controls;
    edtDtVigencia = controle<DBDateEdit>(aba, "edtDtVigencia");
    edDtTermino = controle<DBDateEdit>(aba, "edDtTermino");
    dblServico = controle<DBLookupComboBox>(aba, "dblServico");
    dblServico->setToolTip(QStringLiteral("Selecione o serviço contratado"));
    dblCdProdutoFaturamento = controle<QLineEdit>(aba, "dblCdProdutoFaturamento");
    // Nine digits at most keep the code under 1,000,000,000, which fits a 32-bit integer. Zero
    // digits are accepted as well, so emptying the field still ends the editing normally and
    // codigoDigitado can clear the service.
    dblCdProdutoFaturamento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), dblCdProdutoFaturamento));
    cmbUnidade = controle<DBLookupComboBox>(aba, "cmbUnidade");
    edValor = controle<DBEdit>(aba, "edValor");
    edQtProdutoServico = controle<DBEdit>(aba, "edQtProdutoServico");
    edQtProdutoServico->setInputFilter(digitos);
    cmbNaoConformidade = controle<DBLookupComboBox>(aba, "cmbNaoConformidade");
    cmbClasseNaoConformidade = controle<DBLookupComboBox>(aba, "cmbClasseNaoConformidade");
    lblFranquia = new QLabel(QStringLiteral("Franquia"), aba);
    lblFranquia->setObjectName(QStringLiteral("lblFranquia"));
    dblUnidadeFranquia = controle<DBLookupComboBox>(aba, "dblUnidadeFranquia");
    edQtFranquia = controle<DBEdit>(aba, "edQtFranquia");
    ckTransbordo = caixa(aba, "ckTransbordo", QStringLiteral("Utilizar transbordo"));
    cmbServicoTransbordo = controle<DBLookupComboBox>(aba, "cmbServicoTransbordo");
    edCdServicoTransbordo = controle<DBEdit>(aba, "edCdServicoTransbordo");
    edCdServicoTransbordo->setReadOnly(true);
    cmbUnidadeTransbordo = controle<DBLookupComboBox>(aba, "cmbUnidadeTransbordo");
    edValorTransbordo = controle<DBEdit>(aba, "edValorTransbordo");
    cmbFontePagadora = controle<DBLookupComboBox>(aba, "cmbFontePagadora");
    cmbClientePagador = controle<DBLookupComboBox>(aba, "cmbClientePagador");
    lbCNPJ = new QLabel(aba);
    lbCNPJ->setObjectName(QStringLiteral("lbCNPJ"));
    edSeqPedido = controle<EdicaoSequencia>(aba, "edSeqPedido");
    edSeqPedido->setInputFilter(digitos);
    gbPrazos = new QWidget(aba);
    gbPrazos->setObjectName(QStringLiteral("gbPrazos"));
    lblTituloPrazos = new QLabel(sabor.tituloPrazos, gbPrazos);
    lblTituloPrazos->setObjectName(QStringLiteral("lblTituloPrazos"));
    edtFrota = controle<DBEdit>(gbPrazos, "edtFrota");
    edtAgregado = controle<DBEdit>(gbPrazos, "edtAgregado");
    edtTerceiro = controle<DBEdit>(gbPrazos, "edtTerceiro");
    // The filter looks up the current service each time it runs, so the length limit follows a
    // change of service without the filter being installed again.
    for (DBEdit* prazo : {edtFrota, edtAgregado, edtTerceiro})
        prazo->setInputFilter([this](const QString& t) { return filtraPrazo(t); });
    edtUtilizaProRata = caixa(aba, "edtUtilizaProRata", QStringLiteral("Utilizar Pro Rata"));
    ckItemAdicional = caixa(aba, "ckItemAdicional", QStringLiteral("Item adicional"));
    ckNaoCobrarConsulta = caixa(aba, "ckNaoCobrarConsulta",
                                QStringLiteral("Não cobrar consulta para regras sem exigência"));
    gbDesconto = new QWidget(aba);
    gbDesconto->setObjectName(QStringLiteral("gbDesconto"));
    edtWorkFlow = controle<DBEdit>(gbDesconto, "edtWorkFlow");
    edtWorkFlow->setInputFilter(digitos);
    cbMotivoReduzido = controle<DBLookupComboBox>(gbDesconto, "cbMotivoReduzido");
    mmObservacao = controle<DBMemo>(aba, "mmObservacao");
    dbeFluxoVenda = controle<DBEdit>(aba, "dbeFluxoVenda");
    dbeFluxoVenda->setCharCase(CharCase::Upper);
    dbeFluxoVenda->setMaxLength(20);

    grdGrade = controle<DBGrid>(abaGrade, "grdGrade");
    lblTotalGrade = new QLabel(abaGrade);
    lblTotalGrade->setObjectName(QStringLiteral("lblTotalGrade"));
    btnIncluirGrade = kdv::forms::newButton(abaGrade, "btnIncluirGrade", QStringLiteral("Incluir"),
                                            "Incluir|Inclui uma faixa de valor");
    btnExcluirGrade = kdv::forms::newButton(abaGrade, "btnExcluirGrade", QStringLiteral("Excluir"),
                                            "Excluir|Exclui a faixa de valor selecionada");
    btnSalvar = kdv::forms::newButton(client(), "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Grava o serviço");
    btnFechar = kdv::forms::newButton(client(), "btnFechar", QStringLiteral("Fechar"),
                                      "Fechar|Fecha a janela");
    setCancelButton(btnFechar);

    // bindings
    const auto liga = [this](auto* c, const char* campo) {
        c->setDataSource(qryServico, QString::fromLatin1(campo));
    };
    liga(edtDtVigencia, "DTVIGENCIA");
    liga(edDtTermino, "DTTERMINO");
    liga(dblServico, "CDPRODUTOFATURAMENTO");
    dblServico->setListSource(qryServicos, QStringLiteral("CDPRODUTOFATURAMENTO"),
                              QStringLiteral("DSPRODUTOFATURAMENTO"));
    liga(cmbUnidade, "CDUNIDADEFATURAMENTO");
    cmbUnidade->setListSource(qryUnidades, QStringLiteral("CDUNIDADEFATURAMENTO"),
                              QStringLiteral("DSUNIDADEFATURAMENTO"));
    liga(edValor, "VLPRODUTOFATURAMENTO");
    liga(edQtProdutoServico, "QTPRODUTOFATURAMENTO");
    liga(cmbNaoConformidade, "CDTPNCONF");
    cmbNaoConformidade->setListSource(qryNaoConformidades, QStringLiteral("CDTPNCONF"),
                                      QStringLiteral("DSTIPONCONF"));
    liga(cmbClasseNaoConformidade, "CDCLASSENCONF");
    cmbClasseNaoConformidade->setListSource(qryClassesNConf, QStringLiteral("CDCODIGO"),
                                            QStringLiteral("DSDESC"));
    liga(dblUnidadeFranquia, "CDUNIDADEFATFRANQUIA");
    dblUnidadeFranquia->setListSource(qryUnidadesFranquia, QStringLiteral("CDUNIDADEFATURAMENTO"),
                                      QStringLiteral("DSUNIDADEFATURAMENTO"));
    liga(edQtFranquia, "VLFRANQUIA");
    liga(ckTransbordo, "FLTRANSBORDOFRANQUIA");
    liga(cmbServicoTransbordo, "CDPRODUTOFATURAMENTOTRANSBORDO");
    cmbServicoTransbordo->setListSource(qryServicosTransbordo,
                                        QStringLiteral("CDPRODUTOFATURAMENTO"),
                                        QStringLiteral("DSPRODUTOFATURAMENTO"));
    // Bound to the same column as the drop-down above, this read-only field shows the code of the
    // service picked there without any code of its own to keep the two in step.
    liga(edCdServicoTransbordo, "CDPRODUTOFATURAMENTOTRANSBORDO");
    liga(cmbUnidadeTransbordo, "CDUNIDADEFATTRANSBORDO");
    cmbUnidadeTransbordo->setListSource(qryUnidadesTransbordo,
                                        QStringLiteral("CDUNIDADEFATURAMENTO"),
                                        QStringLiteral("DSUNIDADEFATURAMENTO"));
    liga(edValorTransbordo, "VLPRODUTOFATTRANSBORDO");
    liga(cmbFontePagadora, "CDFONTEPAGADORA");
    cmbFontePagadora->setListSource(qryFontes, QStringLiteral("CDFONTEPAGADORA"),
                                    QStringLiteral("DSFONTEPAGADORA"));
    liga(cmbClientePagador, "NRCGCCPFPAGADOR");
    cmbClientePagador->setListSource(qryPagadores, QStringLiteral("A1_CGC"),
                                     QStringLiteral("A1_NOME"));
    // The tax number follows the name in the drop-down, as in "NAME - 123", so payers with equal
    // names can be told apart. Both payer queries must deliver the columns A1_NOME and A1_CGC for
    // this to work.
    cmbClientePagador->setListText([](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("A1_NOME")).toString() + QStringLiteral(" - ") +
               r.value(QStringLiteral("A1_CGC")).toString();
    });
    liga(edSeqPedido, "VLSEQNF");
    liga(edtFrota, "VLTEMPOEXP1");
    liga(edtAgregado, "VLTEMPOEXP2");
    liga(edtTerceiro, "VLTEMPOEXP3");
    liga(edtUtilizaProRata, "FLPRORATA");
    liga(ckItemAdicional, "FLITEMADICIONAL");
    liga(ckNaoCobrarConsulta, "FLINIBECOBRANCACONSREGRAGR");
    liga(edtWorkFlow, "NRWORKFLOW");
    liga(cbMotivoReduzido, "CDMOTIVOREDUZIDO");
    cbMotivoReduzido->setListSource(qryMotivos, QStringLiteral("CDMOTIVOREDUZIDO"),
                                    QStringLiteral("DSMOTIVOREDUZIDO"));
    liga(mmObservacao, "DSOBSERVACAO");
    liga(dbeFluxoVenda, "DSFLUXO");

    grdGrade->setDataSet(QryGrade);
    grdGrade->dataModel()->setColumns(
        {{QStringLiteral("VLDE"), QStringLiteral("De")},
         {QStringLiteral("VLATE"), QStringLiteral("Até")},
         {QStringLiteral("VLPRODUTOFATURAMENTO"), QStringLiteral("Valor unitário")},
         {QStringLiteral("DTINCL"), QStringLiteral("Inclusão")},
         {QStringLiteral("DSNOMEOPINCL"), QStringLiteral("Usuário que incluiu")},
         {QStringLiteral("DTALTER"), QStringLiteral("Alterado")},
         {QStringLiteral("DSNOMEOPALTER"), QStringLiteral("Usuário que alterou")}});

    grdGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // layout of the service tab
    auto* grade = new QGridLayout(aba);
    int linha = 0;
    // Places a caption and its control side by side on the current row: coluna 0 fills columns 0
    // and 1, coluna 2 fills columns 2 and 3. linha is captured by reference, so the ++linha
    // between calls is what moves to the next row.
    const auto par = [&](QWidget* c, const QString& texto, int coluna = 0) {
        QLabel* r = novoRotulo(c, texto);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(c, linha, coluna + 1);
    };
    par(edtDtVigencia, QStringLiteral("Vigência:"));
    par(edDtTermino, QStringLiteral("Término:"), 2);
    ++linha;
    par(dblServico, QStringLiteral("Serviço"));
    par(dblCdProdutoFaturamento, QStringLiteral("Código serviço"), 2);
    ++linha;
    par(cmbUnidade, QStringLiteral("Unidade"));
    par(edValor, QStringLiteral("Valor"), 2);
    ++linha;
    par(edQtProdutoServico, QStringLiteral("Quantidade"));
    // The sequence field goes either here or into the payer frame further down. The two places
    // test opposite conditions on the same title, so the field is laid out exactly once.
    if (sabor.tituloPagador.isEmpty())
        par(edSeqPedido, QStringLiteral("Seq Pedido/NF"), 2);
    ++linha;
    par(cmbNaoConformidade, QStringLiteral("Não conformidade"));
    par(cmbClasseNaoConformidade, QStringLiteral("Classe de não conformidade"), 2);
    ++linha;
    grade->addWidget(lblFranquia, linha, 0);
    ++linha;
    par(dblUnidadeFranquia, QStringLiteral("Unidade"));
    par(edQtFranquia, QStringLiteral("Quantidade"), 2);
    ++linha;
    grade->addWidget(ckTransbordo, linha, 0, 1, 2);
    ++linha;
    par(cmbServicoTransbordo, QStringLiteral("Serviço"));
    par(edCdServicoTransbordo, QStringLiteral("Código serviço"), 2);
    ++linha;
    par(cmbUnidadeTransbordo, QStringLiteral("Unidade"));
    par(edValorTransbordo, QStringLiteral("Valor"), 2);
    ++linha;
    // The payer: framed under its title where the flavour gives one.
    QWidget* gbPagador =
        sabor.tituloPagador.isEmpty() ? new QWidget(aba) : new QGroupBox(sabor.tituloPagador, aba);
    gbPagador->setObjectName(QStringLiteral("gbPagador"));
    auto* pagador = new QGridLayout(gbPagador);
    // Without a title the container is a plain, frameless widget, and its margins are removed so
    // that its contents are not indented against the surrounding rows.
    if (sabor.tituloPagador.isEmpty())
        pagador->setContentsMargins(0, 0, 0, 0);
    pagador->addWidget(novoRotulo(cmbFontePagadora, QStringLiteral("Fonte pagadora")), 0, 0);
    pagador->addWidget(cmbFontePagadora, 0, 1);
    pagador->addWidget(novoRotulo(cmbClientePagador, QStringLiteral("Cliente pagador")), 1, 0);
    pagador->addWidget(cmbClientePagador, 1, 1);
    pagador->addWidget(lbCNPJ, 1, 2, 1, 2);
    if (!sabor.tituloPagador.isEmpty()) {
        // the order sequence is the excess billing's
        pagador->addWidget(novoRotulo(edSeqPedido, QStringLiteral("Seq Pedido/NF")), 2, 0);
        pagador->addWidget(edSeqPedido, 2, 1);
    }
    pagador->setColumnStretch(1, 1);
    grade->addWidget(gbPagador, linha, 0, 1, 4);
    ++linha;
    auto* prazos = new QGridLayout(gbPrazos);
    prazos->addWidget(lblTituloPrazos, 0, 0, 1, 6);
    prazos->addWidget(novoRotulo(edtFrota, QStringLiteral("Frota")), 1, 0);
    prazos->addWidget(edtFrota, 1, 1);
    prazos->addWidget(novoRotulo(edtAgregado, QStringLiteral("Agregado")), 1, 2);
    prazos->addWidget(edtAgregado, 1, 3);
    prazos->addWidget(novoRotulo(edtTerceiro, QStringLiteral("Terceiro")), 1, 4);
    prazos->addWidget(edtTerceiro, 1, 5);
    grade->addWidget(gbPrazos, linha, 0, 1, 4, Qt::AlignTop);
    // The discount group takes the terms group's place, which the terms group gets back.
    auto* desconto = new QGridLayout(gbDesconto);
    desconto->addWidget(new QLabel(QStringLiteral("Detalhamento do Desconto"), gbDesconto), 0, 0, 1,
                        4);
    desconto->addWidget(novoRotulo(edtWorkFlow, QStringLiteral("Número WorkFlow")), 1, 0);
    desconto->addWidget(edtWorkFlow, 1, 1);
    desconto->addWidget(novoRotulo(cbMotivoReduzido, QStringLiteral("Motivo Reduzido")), 1, 2);
    desconto->addWidget(cbMotivoReduzido, 1, 3);
    // Same cell as gbPrazos. servicoEscolhido shows one of the two and hides the other, and both
    // being visible would draw them over each other.
    grade->addWidget(gbDesconto, linha, 0, 1, 4, Qt::AlignTop);
    ++linha;
    grade->addWidget(edtUtilizaProRata, linha, 0, 1, 2);
    grade->addWidget(ckItemAdicional, linha, 2, 1, 2);
    ++linha;
    grade->addWidget(ckNaoCobrarConsulta, linha, 0, 1, 4);
    ++linha;
    grade->addWidget(novoRotulo(mmObservacao, QStringLiteral("Observações do  Cliente")), linha, 0);
    grade->addWidget(mmObservacao, linha, 1, 1, 3);
    ++linha;
    par(dbeFluxoVenda, QStringLiteral("Fluxo de início de operação:"));
    // rows of controls the flavour lacks take no room
    grade->setRowStretch(linha + 1, 1);

    auto* vGrade = new QVBoxLayout(abaGrade);
    vGrade->addWidget(grdGrade);
    auto* botoesGrade = new QHBoxLayout;
    botoesGrade->addWidget(lblTotalGrade);
    botoesGrade->addStretch();
    botoesGrade->addWidget(btnIncluirGrade);
    botoesGrade->addWidget(btnExcluirGrade);
    vGrade->addLayout(botoesGrade);

    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(pgcServico);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    vertical->addLayout(botoes);
    resize(720, 640);

    // The discount group shows only once a discount service is chosen; until then the terms
    // group has the place the two share to itself.
    gbDesconto->hide();
    // what the other flavour has and this one lacks
    QList<QWidget*> ausentes;
    if (!sabor.temTransbordo)
        ausentes << ckTransbordo << cmbServicoTransbordo << edCdServicoTransbordo
                 << cmbUnidadeTransbordo << edValorTransbordo;
    if (!sabor.temObservacao)
        ausentes << mmObservacao;
    if (!sabor.temFluxo)
        ausentes << dbeFluxoVenda;
    if (!sabor.temItemAdicional)
        ausentes << ckItemAdicional;
    // The caption is a separate widget, so it has to be hidden along with its control. Check boxes
    // carry their own text and have no entry in rotulos_, hence the null test.
    for (QWidget* w : ausentes) {
        w->hide();
        if (QLabel* r = rotulos_.value(w))
            r->hide();
    }
    if (!sabor.temGrade)
        pgcServico->setTabVisible(1, false);

    // Connected after the bindings and the layout, so the handler finds the controls it works on
    // already built. It covers changes made in a control as well as those made by code, such as
    // codigoDigitado setting the service.
    connect(qryServico, &DataSet::dataChanged, this, [this](Field* f) { campoAlterado(f); });
    connect(dblCdProdutoFaturamento, &QLineEdit::editingFinished, this,
            [this] { codigoDigitado(); });
    // clicked fires for the user's action and not when the box is set by code. That is why
    // carregaRegistro calls transbordoClicado itself after loading a row.
    connect(ckTransbordo, &QCheckBox::clicked, this, [this] { transbordoClicado(); });
    connect(ckItemAdicional, &QCheckBox::clicked, this, [this] { itemAdicionalClicado(); });
    if (sabor.temItemAdicional)
        connect(ckNaoCobrarConsulta, &QCheckBox::clicked, this, [this] { itemAdicionalClicado(); });
    connect(pgcServico, &QTabWidget::currentChanged, this, [this](int i) { abaAlterada(i); });
    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { btnFecharClick(); });
    kdv::forms::connectGuarded(btnIncluirGrade, this, [this] { btnIncluirGradeClick(); });
    kdv::forms::connectGuarded(btnExcluirGrade, this, [this] { btnExcluirGradeClick(); });
}

// Returns the caption already made for a control, or creates it next to the control, under the
// same parent. The entry in rotulos_ is what lets habilita grey the caption and the constructor
// hide it, so a caption made outside this method would not follow its control.
QLabel* EditorServico::novoRotulo(QWidget* controle, const QString& texto) {
    if (QLabel* r = rotulos_.value(controle))
        return r;
    auto* r = new QLabel(texto, controle->parentWidget());
    r->setObjectName(QStringLiteral("lbl") + controle->objectName());
    r->setBuddy(controle);
    rotulos_.insert(controle, r);
    return r;
}

// Final gate for enabling: a locked control stays disabled whatever a rule asks. For example,
// dblServico is locked on a saved row, so habilita(dblServico, true) leaves it greyed, along with
// its caption. Rules should go through here, because a direct setEnabled(true) bypasses the lock.
void EditorServico::habilita(QWidget* controle, bool habilitado) {
    const bool efetivo = habilitado && !travados_.contains(controle);
    controle->setEnabled(efetivo);
    if (QLabel* r = rotulos_.value(controle))
        r->setEnabled(efetivo);
}

// Locks last until carregaRegistro loads a row again. The control enters the set before habilita
// runs, and a name that matches no child widget is skipped without notice, so a misspelt name in a
// flavour locks nothing.
void EditorServico::trava(const QStringList& nomes) {
    for (const QString& nome : nomes)
        if (auto* w = findChild<QWidget*>(nome)) {
            travados_.insert(w);
            habilita(w, false);
        }
}

int EditorServico::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

// The lists must be open before the row is loaded, because the rules run by carregaRegistro look
// up the service's flags in qryServicos. grava calls this again after saving an item billed by
// bands, and contexto() is then asked anew.
void EditorServico::Inicializa() {
    ctx_ = contexto();
    abreListas();
    carregaRegistro();
}

void EditorServico::abreListas() {
    qryFontes->open(
        QStringLiteral("SELECT CDFONTEPAGADORA, UPPER(DSFONTEPAGADORA) AS DSFONTEPAGADORA FROM "
                       "FATFONTEPAGADORA (NOLOCK) ORDER BY 2"));
    const QString servicos = QStringLiteral(
        "SELECT * FROM FATPRODUTOFATURAMENTO (NOLOCK) ORDER BY DSPRODUTOFATURAMENTO");
    // Two datasets run the same statement because each has its own current row: linhaServico moves
    // qryServicos to the item's service, which must not disturb the list of the excess service.
    qryServicos->open(servicos);
    qryServicosTransbordo->open(servicos);
    qryNaoConformidades->open(QStringLiteral(
        "SELECT CDTPNCONF, UPPER(DSTIPONCONF) AS DSTIPONCONF FROM TIPONCONF (NOLOCK) ORDER BY 2"));
    qryClassesNConf->open(sabor_.sqlClassesNConf);
    qryMotivos->open(
        QStringLiteral("SELECT CDMOTIVOREDUZIDO, UPPER(DSMOTIVOREDUZIDO) AS DSMOTIVOREDUZIDO FROM "
                       "FATMOTIVOREDUZIDO (NOLOCK) WHERE FLSITUACAO = 1 ORDER BY 2"));
    // The unit lists are only prepared here and stay closed. servicoEscolhido opens the first two
    // with the chosen service, and campoAlterado opens the third when the excess service changes.
    for (DataSet* u : {qryUnidades, qryUnidadesFranquia, qryUnidadesTransbordo}) {
        u->close();
        u->setSql(sabor_.sqlUnidades);
        u->params() = {{QStringLiteral("CDPRODUTOFATURAMENTO"), 0}};
    }
    // Forgetting the table name makes abrePagadores read the list again on a reload, even for the
    // same table; otherwise its early return would keep the old rows.
    tabelaPagadores_.clear();
    if (baseLocal()) {
        // The aliases give the local customers the column names of the ERP table, so the
        // drop-down's key, text and caption function work unchanged on either source.
        qryPagadores->open(QStringLiteral(
            "SELECT P.NRCGCCPF AS A1_CGC, P.DSNOME AS A1_NOME, C.CDCLI AS A1_COD FROM CLIENTE C "
            "(NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI ORDER BY P.DSNOME"));
    } else {
        abrePagadores(QStringLiteral("SA1010"));
    }
}

// Switches the payer list to another ERP table and does nothing when that table is already listed.
// If the configuration cannot supply the real name, the user is warned and the previous list stays
// open.
void EditorServico::abrePagadores(const QString& tabela) {
    if (tabela == tabelaPagadores_)
        return;
    QString nome;
    try {
        nome = kdv::NomeTabelaERP(tabela);
    } catch (const kdv::ConfiguracaoERPError& e) {
        MsgAviso(QString::fromUtf8(e.what()), QStringLiteral("Atenção"));
        return;
    }
    // Recorded only once the name has been resolved, so a table that failed is tried again at the
    // next call instead of being taken as already loaded.
    tabelaPagadores_ = tabela;
    qryPagadores->close();
    // deleted ERP customers are never offered
    qryPagadores->open(
        QStringLiteral("SELECT RTRIM(A1_CGC) AS A1_CGC, A1_NOME, A1_COD FROM %1 (NOLOCK) WHERE "
                       "ISNULL(D_E_L_E_T_, '') <> '*' ORDER BY A1_NOME")
            .arg(nome));
}

// Loads the row in a fixed order: the data, then the locks, then the access rights, then the rules
// that depend on service, unit and payer. A key below 1 means a new row; the query then runs with
// key -1, which gives the dataset its fields before insert() adds the row.
void EditorServico::carregaRegistro() {
    const bool novo = ctx_.chave < 1;
    qryServico->close();
    qryServico->setSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :CHAVE").arg(sabor_.tabela, sabor_.chave));
    qryServico->params() = {{QStringLiteral("CHAVE"), novo ? -1 : ctx_.chave}};
    qryServico->open();
    // locks are worked out afresh
    for (QWidget* w : std::as_const(travados_))
        w->setEnabled(true);
    // The set must be empty before the rules below run, since habilita refuses whatever is still
    // in it. A lock left from the previous load would otherwise carry over to this row.
    travados_.clear();
    faturado_ = false;
    if (novo) {
        qryServico->insert();
        const auto poe = [this](const QString& c, const QVariant& v) {
            qryServico->fieldByName(c).setValue(v);
        };
        // A context without a valid start date leaves the column null instead of storing an
        // invalid date. The end date, the payer and the flow text follow the same pattern, with
        // blank text stored as null.
        poe(QStringLiteral("DTVIGENCIA"),
            ctx_.inicio.isValid() ? QVariant(ctx_.inicio) : QVariant());
        poe(QStringLiteral("DTTERMINO"), ctx_.fim.isValid() ? QVariant(ctx_.fim) : QVariant());
        poe(QStringLiteral("FLPRORATA"), 0);
        poe(QStringLiteral("CDFONTEPAGADORA"), 1);
        poe(sabor_.chavePai, ctx_.chavePai);
        poe(QStringLiteral("NRCGCCPFPAGADOR"),
            ctx_.pagador.trimmed().isEmpty() ? QVariant() : QVariant(ctx_.pagador.trimmed()));
        poe(QStringLiteral("VLSEQNF"), 1);
        // Applied after the common defaults, so a flavour can replace them: one that lists VLSEQNF
        // overrides the 1 set just above.
        for (const auto& [coluna, valor] : sabor_.valoresNovos)
            poe(coluna, valor);
        if (sabor_.temFluxo)
            poe(QStringLiteral("DSFLUXO"),
                ctx_.fluxo.trimmed().isEmpty() ? QVariant() : QVariant(ctx_.fluxo.trimmed()));
    } else {
        // The service of a saved row is fixed, both in the drop-down and in the code field.
        // codigoDigitado also checks that the code field is enabled, so leaving the locked field
        // changes nothing.
        trava({QStringLiteral("dblServico"), QStringLiteral("dblCdProdutoFaturamento")});
        faturado_ = qryServico->fieldByName(QStringLiteral("FLFATURADO")).asInteger() == 1;
        // An invoiced row gets the flavour's further locks on top of those for a saved one. The
        // note is locked too, but only where the flavour asks for it and the service is one that
        // ehServicoPrazos accepts.
        if (faturado_) {
            trava(sabor_.travadosFaturado);
            if (sabor_.observacaoTravadaPrazos &&
                kdv::contracts::ehServicoPrazos(
                    qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger()))
                trava({QStringLiteral("mmObservacao")});
        }
    }
    // the period an item's dates must stay in: the contract's
    inicioPermitido_ = ctx_.inicio.date();
    fimPermitido_ = ctx_.fim.date();
    // Falls back to the contract's own dates when the context lacks either of them, and then
    // replaces both, even if one was valid. This is possible only when the parent key is the
    // contract. When no contract row is found, the dates stay as the context gave them.
    if (sabor_.chavePai == QLatin1String("CDCONTRATO") &&
        (!inicioPermitido_.isValid() || !fimPermitido_.isValid())) {
        DataSet c(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        c.setSql(
            QStringLiteral("SELECT DTINICONTRATO, DTFIMCONTRATO FROM FATCONTRATO (NOLOCK) "
                           "WHERE CDCONTRATO = :C"));
        c.params() = {
            {QStringLiteral("C"), qryServico->fieldByName(QStringLiteral("CDCONTRATO")).value()}};
        c.open();
        if (!c.isEmpty()) {
            inicioPermitido_ = c.field(0)->asDateTime().date();
            fimPermitido_ = c.field(1)->asDateTime().date();
        }
    }
    if (ctx_.somenteLeitura)
        trava(sabor_.travadosSomenteLeitura);

    // The rights are applied through habilita after the locks, so a button that a flavour locks
    // for read-only use stays disabled even for an operator who holds the right.
    habilita(btnSalvar, kdv::PossuiDireitoAcesso(sabor_.direitoSalvar));
    habilita(btnIncluirGrade, kdv::PossuiDireitoAcesso(QStringLiteral("090008006")));
    habilita(btnExcluirGrade, kdv::PossuiDireitoAcesso(QStringLiteral("090008007")));

    // the bands tab shows for a unit billed by bands only
    pgcServico->setTabVisible(1, false);
    // campoAlterado reacts to a change of one named field, so what depends on the loaded row as a
    // whole is worked out by hand here. The unit flags need the unit list, which servicoEscolhido
    // opens for the row's service.
    mostraCodigo();
    servicoEscolhido();
    fontePagadoraEscolhida();
    if (sabor_.temTransbordo)
        transbordoClicado();
    lbCNPJ->setText(
        qryServico->fieldByName(QStringLiteral("NRCGCCPFPAGADOR")).asString().trimmed());
    // Edit mode starts after the rules have run. While they run, a saved row is in Browse state,
    // so the steps that test editando() do not write defaults into it or clear its payer merely
    // because the window was opened.
    if (!novo && sabor_.editaAoAbrir && !ctx_.somenteLeitura)
        qryServico->edit();

    if (sabor_.temFluxo) {
        // The flow field is open when the context brings a flow text or marks vendaBase, and
        // locked otherwise. Focus goes to the service code only if that is enabled, since it is
        // locked on a saved row.
        if (!ctx_.fluxo.trimmed().isEmpty() || ctx_.vendaBase) {
            habilita(dbeFluxoVenda, true);
            if (ctx_.vendaBase)
                dbeFluxoVenda->setFocus();
        } else {
            trava({QStringLiteral("dbeFluxoVenda")});
            if (dblCdProdutoFaturamento->isEnabled())
                dblCdProdutoFaturamento->setFocus();
        }
    } else if (novo) {
        dblCdProdutoFaturamento->setFocus();
    }
    // Matters when grava reloads the window: the user returns to the service tab, whichever tab
    // was in front when the item was saved.
    pgcServico->setCurrentIndex(0);
}

bool EditorServico::editando() const {
    return qryServico->state() == DataSetState::Insert || qryServico->state() == DataSetState::Edit;
}

// Reads a column of the chosen service's row, moving qryServicos to that row as a side effect. No
// service, a closed list or an unlisted code gives an invalid QVariant; callers read it as 0 or
// empty text, so the flag counts as off.
QVariant EditorServico::linhaServico(const char* coluna) const {
    const QVariant cd = qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).value();
    if (cd.isNull() || !qryServicos->isActive() ||
        !qryServicos->locate({QStringLiteral("CDPRODUTOFATURAMENTO")}, {cd}))
        return {};
    return qryServicos->fieldByName(QString::fromLatin1(coluna)).value();
}

// Works like linhaServico, with one more test: the unit statement comes from the flavour and may
// not deliver the flag column. Since qryUnidades holds the units read for the chosen service, a
// unit missing from that list also gives an invalid value.
QVariant EditorServico::linhaUnidade(const char* coluna) const {
    const QVariant cd = qryServico->fieldByName(QStringLiteral("CDUNIDADEFATURAMENTO")).value();
    if (cd.isNull() || !qryUnidades->isActive() ||
        !qryUnidades->hasField(QString::fromLatin1(coluna)) ||
        !qryUnidades->locate({QStringLiteral("CDUNIDADEFATURAMENTO")}, {cd}))
        return {};
    return qryUnidades->fieldByName(QString::fromLatin1(coluna)).value();
}

// Sends a changed field to the method that handles what depends on it. Those methods may set
// fields themselves, which can bring control back here: clearing the payer for source 2, for
// instance, also empties the tax number label.
void EditorServico::campoAlterado(Field* campo) {
    if (!campo || aplicandoRegras_)
        return;
    const QString nome = campo->fieldName().toUpper();
    if (nome == QLatin1String("CDPRODUTOFATURAMENTO")) {
        mostraCodigo();
        servicoEscolhido();
    } else if (nome == QLatin1String("CDUNIDADEFATURAMENTO")) {
        unidadeEscolhida();
    } else if (nome == QLatin1String("CDFONTEPAGADORA")) {
        fontePagadoraEscolhida();
    } else if (nome == QLatin1String("FLTRANSBORDOFRANQUIA") && sabor_.temTransbordo) {
        transbordoClicado();
    } else if (nome == QLatin1String("NRCGCCPFPAGADOR")) {
        lbCNPJ->setText(campo->asString().trimmed());
    } else if (nome == QLatin1String("CDPRODUTOFATURAMENTOTRANSBORDO")) {
        // The units depend on the excess service, so the list is read again for the new one. Code
        // 0 stands in for a null service.
        qryUnidadesTransbordo->close();
        qryUnidadesTransbordo->params() = {
            {QStringLiteral("CDPRODUTOFATURAMENTO"), campo->isNull() ? 0 : campo->asInteger()}};
        qryUnidadesTransbordo->open();
    }
}

void EditorServico::mostraCodigo() {
    const Field& f = qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO"));
    dblCdProdutoFaturamento->setText(f.isNull() ? QString() : QString::number(f.asInteger()));
}

// Turns a typed code into a service choice when editing of the field ends, which also happens when
// focus merely leaves it. Equal codes return early, so passing through the field does not put the
// row in edit; "0012" counts as equal to 12, and empty text as equal to a null service.
void EditorServico::codigoDigitado() {
    if (!dblCdProdutoFaturamento->isEnabled() || !qryServico->isActive())
        return;
    const QString texto = dblCdProdutoFaturamento->text().trimmed();
    const Field& f = qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO"));
    const QVariant codigo = texto.isEmpty() ? QVariant() : QVariant(texto.toLongLong());
    if (codigo == (f.isNull() ? QVariant() : QVariant(f.asInteger())))
        return;
    // a code the service list does not hold chooses nothing
    if (!codigo.isNull() &&
        !qryServicos->locate({QStringLiteral("CDPRODUTOFATURAMENTO")}, {codigo})) {
        // Puts the row's present code back into the field, so the text never keeps a code that the
        // row does not have.
        mostraCodigo();
        return;
    }
    if (qryServico->state() == DataSetState::Browse)
        qryServico->edit();
    // Setting the field is enough: the dataset's change signal reaches campoAlterado, which runs
    // servicoEscolhido. An empty text sets null here and so removes the service.
    qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).setValue(codigo);
}

// Works out what the chosen service allows, both on loading a row and on each change of service.
// Later steps deliberately override earlier ones: general enabling first, then the term rules, the
// excess rule and the discount group, and finally the unit rules.
void EditorServico::servicoEscolhido() {
    const qint64 servico =
        qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger();
    const bool novo = qryServico->state() == DataSetState::Insert;
    const auto poe = [this](const char* c, const QVariant& v) {
        qryServico->fieldByName(QString::fromLatin1(c)).setValue(v);
    };
    const bool item = sabor_.regrasPrazosItem;
    if (item && novo)
        poe("FLPRORATA", 0);
    QList<QWidget*> dependentes{cmbUnidade,   edValor,          dblUnidadeFranquia,
                                edQtFranquia, cmbFontePagadora, cmbClientePagador,
                                edSeqPedido};
    // Without a service there are no units to read and no flags to follow, so the rest is skipped.
    // A contract item keeps its controls as they are; a package service has its dependent controls
    // disabled until a service is chosen.
    if (servico <= 0) {
        // a package service waits for its service
        if (!item) {
            for (QWidget* w : dependentes + QList<QWidget*>{edQtProdutoServico, cmbNaoConformidade,
                                                            cmbClasseNaoConformidade})
                habilita(w, false);
            lblFranquia->setEnabled(false);
        }
        return;
    }
    // Units are offered per service, so both lists are read again here. This must precede
    // unidadeEscolhida at the end of the method, which looks up the flags of the row's unit in
    // qryUnidades.
    for (DataSet* u : {qryUnidades, qryUnidadesFranquia}) {
        u->close();
        u->params() = {{QStringLiteral("CDPRODUTOFATURAMENTO"), servico}};
        u->open();
    }
    const bool nconf = linhaServico("FLPERMITENCONF").toInt() == 1;
    habilita(cmbNaoConformidade, nconf);
    habilita(cmbClasseNaoConformidade, nconf);
    if (!item)
        for (QWidget* w : dependentes)
            habilita(w, true);
    // editando() keeps this from touching a saved row while it is being loaded, as the row is then
    // still in Browse state.
    if (item && servico == 5 && editando())
        poe("CDTPNCONF", 2);
    regraPrazos(servico);
    if (sabor_.regraInstrucao) {
        // A non-blank INSTRUCAO marks a service billed by excess: it takes an allowance and an
        // excess value but no quantity. With a blank one the quantity opens and the allowance
        // closes, overriding the general enabling done above.
        const bool excedente = !linhaServico("INSTRUCAO").toString().trimmed().isEmpty();
        habilita(edQtProdutoServico, !excedente);
        rotulo(edValor)->setText(excedente ? QStringLiteral("Valor excedente")
                                           : QStringLiteral("Valor"));
        lblFranquia->setEnabled(excedente);
        habilita(dblUnidadeFranquia, excedente);
        habilita(edQtFranquia, excedente);
    }
    if (sabor_.temDesconto) {
        // Services 999 and 1175 are treated as ordinary ones even if their discount flag is set.
        // They keep the terms group on screen, because the two visibility calls below use opposite
        // values.
        ItemDesconto = linhaServico("FLDESCONTO").toInt() == 1 && servico != 999 && servico != 1175;
        gbDesconto->setVisible(ItemDesconto);
        gbPrazos->setVisible(!ItemDesconto);
    }
    habilitaNaoCobrarConsulta();
    unidadeEscolhida();
}

// Sets the title, captions and availability of the three term fields from the service's flags. It
// starts with everything disabled and then applies each matching block in turn. Title and captions
// come from the last block that matches, while a field enabled by one block stays enabled: a
// service with both FLPESQUISAPF and FLCONSULTAPF ends with the consultation title and three open
// fields.
void EditorServico::regraPrazos(qint64 servico) {
    QList<QWidget*> edits{edtFrota, edtAgregado, edtTerceiro};
    lblTituloPrazos->setEnabled(false);
    for (QWidget* e : edits)
        habilita(e, false);
    const auto rotulos = [&](const char* a, const char* b, const char* c) {
        rotulo(edtFrota)->setText(QString::fromUtf8(a));
        rotulo(edtAgregado)->setText(QString::fromUtf8(b));
        rotulo(edtTerceiro)->setText(QString::fromUtf8(c));
    };
    const QString pesquisa = QStringLiteral("Prazos de expiração da pesquisa (em meses)");
    const QString consulta = QStringLiteral("Prazos de expiração da consulta (em meses)");
    const bool item = sabor_.regrasPrazosItem;
    const auto flag = [this](const char* f) { return linhaServico(f).toInt() == 1; };
    if (flag("FLPESQUISAPF")) {
        lblTituloPrazos->setText(pesquisa);
        rotulos("Frota", "Agregado", "Terceiro");
        lblTituloPrazos->setEnabled(true);
        for (QWidget* e : edits)
            habilita(e, true);
    }
    if (flag("FLPESQUISAVEIC")) {
        lblTituloPrazos->setText(pesquisa);
        rotulos("Veículo", "Carreta", "Proprietário");
        lblTituloPrazos->setEnabled(!(item && faturado_));
        // A vehicle research service uses a single term, chosen by its code: 12 opens the first
        // field, captioned "Veículo", 13 the second, "Carreta", and 14 the third, "Proprietário".
        // For another code this block opens none of them.
        if (servico == 13)
            habilita(edtAgregado, true);
        if (servico == 12)
            habilita(edtFrota, true);
        if (servico == 14)
            habilita(edtTerceiro, true);
    }
    if (flag("FLCONSULTAPF")) {
        lblTituloPrazos->setText(consulta);
        rotulos("Frota", "Agregado", "Terceiro");
        lblTituloPrazos->setEnabled(true);
        for (QWidget* e : edits)
            habilita(e, true);
    }
    // Package services stop here; the two blocks below belong to contract items.
    if (!item)
        return;
    if (flag("FLCONSULTAVEIC")) {
        lblTituloPrazos->setText(consulta);
        rotulos("Veículo", "Carreta", "Proprietário");
        lblTituloPrazos->setEnabled(false);
        for (QWidget* e : edits)
            habilita(e, true);
    }
    if (kdv::contracts::ehServicoPrazos(servico)) {
        lblTituloPrazos->setEnabled(true);
        rotulos("Frota", "Agregado", "Terceiro");
        for (QWidget* e : edits)
            habilita(e, true);
        for (QWidget* w :
             {static_cast<QWidget*>(cmbUnidade), static_cast<QWidget*>(edQtProdutoServico),
              static_cast<QWidget*>(edValor), static_cast<QWidget*>(mmObservacao)})
            habilita(w, true);
        // Terms of 1 are starting values for a new row, and choosing such a service again resets
        // them. A saved row keeps its own terms because its state is Browse or Edit, not Insert.
        if (qryServico->state() == DataSetState::Insert)
            for (const char* c : {"VLTEMPOEXP1", "VLTEMPOEXP2", "VLTEMPOEXP3"})
                qryServico->fieldByName(QString::fromLatin1(c)).setValue(1);
    }
}

// Switches a contract item between a single value and value bands, following its unit. With a band
// unit the tab of bands appears, and the single value, the allowance and the excess box are
// disabled. Without a unit both flags read as 0, so there is no quantity and no bands tab.
void EditorServico::unidadeEscolhida() {
    if (!sabor_.regrasUnidadeItem)
        return;
    habilita(edQtProdutoServico, linhaUnidade("FLPERMITEQUANTIDADE").toInt() == 1);
    const bool grade = linhaUnidade("FLPERMITEGRADEVALORES").toInt() == 1;
    pgcServico->setTabVisible(1, grade);
    lblFranquia->setEnabled(!grade);
    for (QWidget* w :
         {static_cast<QWidget*>(dblUnidadeFranquia), static_cast<QWidget*>(edQtFranquia),
          static_cast<QWidget*>(ckTransbordo), static_cast<QWidget*>(edValor)})
        habilita(w, !grade);
    if (QLabel* r = rotulo(edCdServicoTransbordo))
        r->setEnabled(!grade);
    const qint64 servico =
        qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger();
    // Overrides what was set above for the term services up to code 22: a unit that does not
    // permit a quantity disables edQtProdutoServico first, and this opens it again. Locked
    // controls remain disabled, as habilita has the last word.
    if (!grade && kdv::contracts::ehServicoPrazos(servico) && servico <= 22)
        for (QWidget* w :
             {static_cast<QWidget*>(cmbUnidade), static_cast<QWidget*>(dblUnidadeFranquia),
              static_cast<QWidget*>(edQtFranquia), static_cast<QWidget*>(edQtProdutoServico),
              static_cast<QWidget*>(edValor), static_cast<QWidget*>(ckTransbordo),
              static_cast<QWidget*>(mmObservacao)})
            habilita(w, true);
}

// Adapts the payer fields to the paying source. Source 1 asks for a customer and source 3 for an
// insurer, both through the same drop-down; source 2 needs no payer, so the fields disappear and
// the number is cleared. Another value, including null read as 0, leaves the fields as they were.
void EditorServico::fontePagadoraEscolhida() {
    const qint64 fonte = qryServico->fieldByName(QStringLiteral("CDFONTEPAGADORA")).asInteger();
    QLabel* r = rotulo(cmbClientePagador);
    if (fonte == 1 || fonte == 3) {
        const bool local = baseLocal();
        if (!local) {
            // The ERP customer table depends on the billing company in the context. An empty name
            // means there is no table to switch to, and the current list stays.
            const QString tabela = sabor_.tabelaERP(ctx_.empresa);
            if (!tabela.isEmpty())
                abrePagadores(tabela);
        }
        if (fonte == 1)
            r->setText(local ? QStringLiteral("Cliente pagador")
                             : QStringLiteral("Cliente pagador (Protheus)"));
        else
            r->setText(local ? QStringLiteral("Seguradora pagadora") : sabor_.rotuloSeguradoraERP);
        for (QWidget* w : {static_cast<QWidget*>(cmbClientePagador), static_cast<QWidget*>(r),
                           static_cast<QWidget*>(lbCNPJ)})
            w->setVisible(true);
        habilita(cmbClientePagador, true);
        // Copies the state the drop-down really ended up with, which may be disabled by a lock
        // despite the call above.
        lbCNPJ->setEnabled(cmbClientePagador->isEnabled());
    } else if (fonte == 2) {
        for (QWidget* w : {static_cast<QWidget*>(cmbClientePagador), static_cast<QWidget*>(r),
                           static_cast<QWidget*>(lbCNPJ)})
            w->setVisible(false);
        habilita(cmbClientePagador, false);
        lbCNPJ->setEnabled(false);
        // Guarded so that opening a saved row does not modify it. verificaCampos clears the number
        // again before a save, as long as the row is being edited.
        if (editando())
            qryServico->fieldByName(QStringLiteral("NRCGCCPFPAGADOR")).clear();
    }
}

// Reads the field rather than the check box, so the same method serves loading, a change of the
// field and a click.
void EditorServico::transbordoClicado() {
    const bool ligado =
        qryServico->fieldByName(QStringLiteral("FLTRANSBORDOFRANQUIA")).asInteger() == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(cmbServicoTransbordo), static_cast<QWidget*>(cmbUnidadeTransbordo),
          static_cast<QWidget*>(edValorTransbordo)})
        habilita(w, ligado);
}

// An additional item is billed by quantity, so the quantity opens while the allowance and the
// excess box close; an ordinary item gets the reverse. The state is read from the field, where
// null counts as not additional.
void EditorServico::itemAdicionalClicado() {
    const bool adicional =
        qryServico->fieldByName(QStringLiteral("FLITEMADICIONAL")).asInteger() == 1;
    habilita(edQtProdutoServico, adicional);
    lblFranquia->setEnabled(!adicional);
    for (QWidget* w : {static_cast<QWidget*>(dblUnidadeFranquia),
                       static_cast<QWidget*>(edQtFranquia), static_cast<QWidget*>(ckTransbordo)})
        habilita(w, !adicional);
    QPalette p = ckItemAdicional->palette();
    // The normal colour is taken from the window's palette, because the box's own palette may
    // still hold the red from an earlier click.
    p.setColor(QPalette::WindowText,
               adicional ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    ckItemAdicional->setPalette(p);
}

void EditorServico::habilitaNaoCobrarConsulta() {
    habilita(ckNaoCobrarConsulta, linhaServico("FLCONSULTAPF").toInt() == 1 ||
                                      linhaServico("FLCONSULTAVEIC").toInt() == 1);
}

// Leaves the digits of what was typed and, for term services up to code 22, cuts them to three:
// "1234" becomes "123", while another service keeps "1234". The test for an open query lets the
// filter run before a row is loaded.
QString EditorServico::filtraPrazo(const QString& texto) const {
    QString d = digitos(texto);
    // the research terms of these services hold at most 999 months
    const qint64 servico =
        qryServico->isActive()
            ? qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger()
            : 0;
    if (kdv::contracts::ehServicoPrazos(servico) && servico <= 22 && d.size() > 3)
        d = d.left(3);
    return d;
}

// Bands are stored under the item's key, which a new item does not have yet, so the user is sent
// back to the first tab. That setCurrentIndex calls this method again with index 0, which returns
// at once.
void EditorServico::abaAlterada(int indice) {
    if (indice != 1)
        return;
    if (qryServico->state() == DataSetState::Insert) {
        MsgAviso(kSemItem, QStringLiteral("Atenção"));
        pgcServico->setCurrentIndex(0);
        return;
    }
    // Reading the list again would throw away bands added but not yet saved, so it is skipped
    // while any are pending.
    if (!QryGrade->updatesPending())
        carregaGrade();
}

void EditorServico::carregaGrade() {
    QryGrade->close();
    QryGrade->setSql(QString::fromLatin1(kSqlGrade));
    QryGrade->params() = {{QStringLiteral("CDITEMCONTRATO"), ctx_.chave}};
    QryGrade->open();
    lblTotalGrade->setText(QString::number(QryGrade->recordCount()));
}

void EditorServico::btnIncluirGradeClick() {
    // The list must be open before append() can add a row to it.
    if (!QryGrade->isActive())
        carregaGrade();
    std::unique_ptr<TfrmCadContratoNewGrade> dlg(
        kdv::forms::Forms::create<TfrmCadContratoNewGrade>(this));
    dlg->CdItemContrato = ctx_.chave;
    dlg->CdContrato = qryServico->fieldByName(QStringLiteral("CDCONTRATO")).asInteger();
    dlg->setRegistro(QryGrade);
    // The row is appended before the dialog runs, because the dialog works directly on QryGrade. A
    // band posted there stays in memory until the item is saved by grava.
    QryGrade->append();
    dlg->Executa();
    // "Fechar" leaves the new row behind
    if (QryGrade->state() == DataSetState::Insert)
        QryGrade->cancel();
    lblTotalGrade->setText(QString::number(QryGrade->recordCount()));
}

// Deletes the selected band in the database at once, without waiting for the save. It refuses an
// invoiced band, an empty list and a row without a key before asking for confirmation.
void EditorServico::btnExcluirGradeClick() {
    if (!QryGrade->isActive() || QryGrade->isEmpty() ||
        QryGrade->fieldByName(QStringLiteral("FLFATURADO")).asInteger() == 1) {
        if (QryGrade->isActive() && !QryGrade->isEmpty()) {
            MsgAviso(QStringLiteral("O serviço já foi faturado e não pode ser excluido"),
                     QStringLiteral("Atenção"));
            return;
        }
    }
    // A row with no CDITEMCONTRATOGRADE value cannot be addressed by the DELETE, so it is treated
    // like an empty selection.
    const QVariant chave =
        QryGrade->isActive() && !QryGrade->isEmpty()
            ? QryGrade->fieldByName(QStringLiteral("CDITEMCONTRATOGRADE")).value()
            : QVariant();
    if (chave.isNull()) {
        MsgAviso(QStringLiteral("Nenhum serviço foi selecionado para exclusão."),
                 QStringLiteral("Atenção"));
        return;
    }
    if (Confirma(QStringLiteral("Deseja realmente excluir a faixa de valor do contrato?"),
                 QStringLiteral("Atenção"), 1) != kdv::ui::MsgButton::Yes)
        return;
    // an invoiced band is never deleted, even one invoiced since the list was read
    const kdv::db::ExecResult r = kdv::lib::conexaoDb().execute(
        QStringLiteral("DELETE FROM FATITEMCONTRATOGRADE WHERE CDITEMCONTRATOGRADE = :K AND "
                       "ISNULL(FLFATURADO, 0) <> 1"),
        {{QStringLiteral("K"), chave}});
    // No row affected means the band was invoiced, or was already gone, by the time the statement
    // ran. The list is left unchanged in that case.
    if (r.rowsAffected < 1) {
        MsgAviso(QStringLiteral("O serviço já foi faturado e não pode ser excluido"),
                 QStringLiteral("Atenção"));
        return;
    }
    // the list forgets the row; bands added and not yet saved stay pending
    QryGrade->deleteRecord();
    lblTotalGrade->setText(QString::number(QryGrade->recordCount()));
}

// Matches a new service to the value of its package. A package with value 0 refuses a service that
// has an INSTRUCAO text, and one with value 150 refuses a service without it; the other two
// pairings pass. A null value fails the comparison in the query and so counts as zero.
bool EditorServico::regraValorPacote() {
    const qint64 servico =
        qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger();
    if (servico <= 0)
        return true;  // the checks ask for the service
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(
        QStringLiteral("SELECT CDITEMCONTRATO FROM FATITEMCONTRATO (NOLOCK) WHERE "
                       "CDITEMCONTRATO = :C AND VLPRODUTOFATURAMENTO > 0"));
    q.params() = {{QStringLiteral("C"), ctx_.chavePai}};
    q.open();
    const bool excedente = !linhaServico("INSTRUCAO").toString().trimmed().isEmpty();
    if (q.isEmpty() && excedente) {
        MsgAviso(QStringLiteral("Este serviço não pode ser adicionado a um Pacote com valor zero."),
                 QStringLiteral("Atenção"));
        return false;
    }
    if (!q.isEmpty() && !excedente) {
        MsgAviso(QStringLiteral("Este serviço não pode ser adicionado a um Pacote com valor."),
                 QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

// Runs the flavour's table of checks against the row and returns true when none fails. It does not
// stop at the first failure, so the user sees the complete message and the marked controls at
// once.
bool EditorServico::verificaCampos() {
    // Source 2 has no payer, so a leftover number is removed before the checks read the row and
    // before grava takes its values from it.
    if (editando() && qryServico->fieldByName(QStringLiteral("CDFONTEPAGADORA")).asInteger() == 2)
        qryServico->fieldByName(QStringLiteral("NRCGCCPFPAGADOR")).clear();
    const Verificacao registro(*this);
    const QString inicio = inicioPermitido_.toString(QStringLiteral("dd/MM/yyyy"));
    const QString fim = fimPermitido_.toString(QStringLiteral("dd/MM/yyyy"));
    kdv::contracts::VerificacaoCampos v;
    // In these flavours the two service controls normally have the tooltip colour as background.
    // Registering it here stops a passed check from turning them white.
    if (sabor_.servicoNaCorDaDica)
        for (QWidget* servico :
             {static_cast<QWidget*>(dblServico), static_cast<QWidget*>(dblCdProdutoFaturamento)})
            v.corAoPassar(servico, palette().color(QPalette::ToolTipBase));
    for (const kdv::contracts::LinhaVerificacao& linha : sabor_.verificacoes) {
        QList<QWidget*> controles;
        // A name that matches no control is left out of the painting, but the check itself still
        // counts and its line still appears in the message.
        for (const QString& nome : linha.controles)
            if (auto* w = findChild<QWidget*>(nome))
                controles << w;
        QString mensagem = linha.mensagem;
        // Messages about the permitted period carry %1 and %2 for its first and last day. Others
        // skip the substitution, because arg() expects a marker to replace.
        if (mensagem.contains(QLatin1String("%1")))
            mensagem = mensagem.arg(inicio, fim);
        v.verifica(linha.falha(registro), controles, mensagem);
    }
    if (!v.falhou())
        return true;
    kdv::ui::showMessage(kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(), v.mensagem());
    return false;
}

// Returns true when the save may go on: the item is exempt as an additional one, no similar row
// was found, or the user accepts the duplicate.
bool EditorServico::confirmaDuplicado() {
    if (sabor_.adicionalDispensaPergunta &&
        qryServico->fieldByName(QStringLiteral("FLITEMADICIONAL")).asInteger() == 1)
        return true;
    const Field& inicio = qryServico->fieldByName(QStringLiteral("DTVIGENCIA"));
    const Field& fim = qryServico->fieldByName(QStringLiteral("DTTERMINO"));
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(sabor_.sqlDuplicado);
    kdv::db::Params p{{QStringLiteral("PAI"), ctx_.chavePai},
                      {QStringLiteral("SERVICO"),
                       qryServico->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).value()}};
    // Only a statement that compares periods gets these two parameters. They cover whole days,
    // from 00:00:00 on the first to 23:59:59 on the last, whatever time of day the fields hold.
    if (sabor_.sqlDuplicado.contains(QLatin1String(":INICIO"))) {
        p.set(QStringLiteral("INICIO"), QDateTime(inicio.asDateTime().date(), QTime(0, 0)));
        p.set(QStringLiteral("FIM"), QDateTime(fim.asDateTime().date(), QTime(23, 59, 59)));
    }
    q.params() = p;
    q.open();
    if (q.isEmpty())
        return true;
    return Confirma(sabor_.perguntaDuplicado, QStringLiteral("Atenção"), 1) ==
           kdv::ui::MsgButton::Yes;
}

// Passes the DTALTER value as it was read with the row, not a value set since, so the check can
// notice that someone else has saved the row in the meantime. grava gives up the write when this
// returns false.
bool EditorServico::inalteradoNoBanco() {
    return kdv::contracts::RegistroInalterado(
        sabor_.tabela, sabor_.chave, ctx_.chave,
        qryServico->fieldByName(QStringLiteral("DTALTER")).oldValue());
}

// Stamps the operator as creator of a new row or as modifier of a saved one. It has to run before
// grava collects the procedure's arguments, because they are read from these same fields.
void EditorServico::antesDeGravar() {
    const int operador = kdv::CodigoUsuario().toInt();
    qryServico
        ->fieldByName(qryServico->state() == DataSetState::Insert ? QStringLiteral("CDOPINCL")
                                                                  : QStringLiteral("CDOPALTER"))
        .setValue(operador);
}

// Writes the row and the pending bands in one transaction, so either both are stored or neither
// is. On an error or a concurrent change it returns with the window still open and the typed data
// intact.
void EditorServico::grava() {
    // Both states are taken now because cancel() further down ends the insert or edit. A saved row
    // that was not put in edit skips the procedure, and only its pending bands are written.
    const bool novo = qryServico->state() == DataSetState::Insert;
    const bool itemAlterado = editando();
    if (itemAlterado)
        antesDeGravar();
    int chave = ctx_.chave;
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    conexao.beginTransaction();
    try {
        if (itemAlterado) {
            if (!novo && !inalteradoNoBanco()) {
                conexao.rollback();
                MsgAviso(kdv::contracts::kMsgRegistroAlterado, QStringLiteral("Atenção"));
                return;
            }
            const QStringList& args = novo ? sabor_.argsIncluir : sabor_.argsAlterar;
            QStringList marcas;
            kdv::db::Params p;
            // Builds the argument list by position, so the order in the flavour must match the
            // procedure's parameters. With names A, B, C an edit sends ":A, :B, :C" and a new row
            // "NULL, :B, :C", as the key in first place does not exist yet.
            for (int i = 0; i < args.size(); ++i) {
                if (i == 0 && novo) {
                    marcas << QStringLiteral("NULL");
                    continue;
                }
                marcas << QLatin1Char(':') + args[i];
                p.set(args[i], qryServico->fieldByName(args[i]).value());
            }
            const kdv::db::ExecResult r =
                conexao.execute(QStringLiteral("EXEC %1 %2")
                                    .arg(novo ? sabor_.procIncluir : sabor_.procAlterar,
                                         marcas.join(QStringLiteral(", "))),
                                p);
            if (novo)
                chave = r.resultSets.value(0).rows.value(0).value(0).toInt();
        }
        if (QryGrade->updatesPending()) {
            // bands added to this item, written under its key
            QryGrade->applyUpdatesKept();
        }
        conexao.commit();
    } catch (const std::exception& e) {
        // A failed statement or commit may already have ended the transaction, and rolling back
        // then would raise a second error over the first.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return;
    }
    // The pending marks are dropped only after the database commit. Had the transaction failed,
    // the bands would still be pending for another attempt.
    QryGrade->commitUpdates();
    // Must be read before cancel(), which discards a new row and with it the unit that
    // linhaUnidade looks up.
    const bool comGrade =
        sabor_.regrasUnidadeItem && linhaUnidade("FLPERMITEGRADEVALORES").toInt() == 1;
    // The procedure has already stored the values, so the local copy is dropped rather than
    // posted. The row also leaves edit state before the window is closed or reloaded.
    qryServico->cancel();
    if (novo)
        chaveGravada(chave);
    if (!comGrade) {
        closeForm();
        return;
    }
    // an item billed by bands stays open for them, now as a saved item
    Inicializa();
}

// Runs the steps from refusal to writing, and the first one that fails ends the save with nothing
// written. The duplicate question comes after the checks, so the user is not asked about a row
// that would be refused anyway; it and the package rule apply to new rows only.
void EditorServico::btnSalvarClick() {
    const bool novo = qryServico->state() == DataSetState::Insert;
    if (sabor_.regraValorPacote && novo && !regraValorPacote())
        return;
    if (!verificaCampos())
        return;
    if (novo && !confirmaDuplicado())
        return;
    grava();
}

void EditorServico::btnFecharClick() {
    closeForm();
}

bool EditorServico::FormCloseQuery() {
    // a read-only row is never put in edit: it closes without the question
    return kdv::contracts::ConfirmaFechamentoEditor(*qryServico, sabor_.perguntaFechamento);
}
