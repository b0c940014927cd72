/*
 * Copies ticked contingency rules of a chosen customer to the current one, with a single call of a
 * stored procedure. Inicializa shows the current customer and loads the list of customers; each
 * move in that list makes QueryCliAfterScroll reload the rules on offer. The number of ticked
 * rules then decides which fields are open. pbOkClick checks the naming fields, asks for
 * confirmation and sends rules and carriers as lists of codes. The members describing the
 * customer, the current rule, the date, the operator and the flags must be set before they are
 * read, and Duplicou carries the outcome back.
 */
#include "contingency/uDuplicaConting.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::controls::TwoListPicker;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Column of the carrier's code in both grids of the picker. Column 0 holds the text that
// codigosTransportadoras tests to tell a filled row from a blank one.
constexpr int kColunaCodigo = 1;
// Qt input mask of fourteen digits; the part after ";" makes a space the sign for an empty
// position. The digits 11222333444455 show as 11.222.333/4444-55.
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99; ");

// The last argument lets a field start disabled, for those that only display or that open later
// through a handler.
QLineEdit* edit(QWidget* pai, const char* nome, bool habilitado = true) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setEnabled(habilitado);
    return e;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda, const QString& dica) {
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    return b;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& legenda) {
    auto* c = new QCheckBox(legenda, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

}  // namespace

// Builds the window and wires it, but reads no data: the customers arrive with Inicializa, and the
// buttons and naming fields that depend on ticked rules start disabled.
TfrmDuplicaConting::TfrmDuplicaConting(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmDuplicaConting"));
    setWindowTitle(QStringLiteral("Duplicar Regras de Contingência"));
    QueryCli = new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCli->setObjectName(QStringLiteral("QueryCli"));
    // A dataset of its own for the rules and the procedure call. The rules are read while QueryCli
    // is handling its own scroll, so reusing QueryCli there would replace the customer list under
    // the combo.
    consulta_ =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);

    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    int linha = 0;
    const auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };

    // These three describe the customer who receives the copies. They stay disabled and are filled
    // once, by Inicializa.
    edtClienteAtual = edit(this, "edtClienteAtual", false);
    edtCNPJAtual = edit(this, "edtCNPJAtual", false);
    edtCNPJAtual->setInputMask(kMascaraCNPJ);
    edtCodigoAtual = edit(this, "edtCodigoAtual", false);
    grade->addWidget(rotulo(QStringLiteral("Cliente atual")), linha, 0);
    grade->addWidget(edtClienteAtual, linha, 1);
    grade->addWidget(rotulo(QStringLiteral("CNPJ")), linha, 2);
    grade->addWidget(edtCNPJAtual, linha, 3);
    grade->addWidget(rotulo(QStringLiteral("Cód Sistema")), linha, 4);
    grade->addWidget(edtCodigoAtual, linha++, 5);

    cmbCli = new kdv::controls::DBLookupComboBox(this);
    cmbCli->setObjectName(QStringLiteral("cmbCli"));
    // The combo lists the rows of QueryCli itself, with CDCLI as key and DSNOME as text. The
    // fields beside it are not bound to the combo; QueryCliAfterScroll fills them from the
    // dataset's current row.
    cmbCli->setListSource(QueryCli, QStringLiteral("CDCLI"), QStringLiteral("DSNOME"));
    cmbCli->setMinimumWidth(360);
    dfCNPJ = edit(this, "dfCNPJ");
    dfCNPJ->setInputMask(kMascaraCNPJ);
    // Read-only and not disabled, so the text can still be selected and copied. It follows the
    // customer whose rules are on offer.
    dfCNPJ->setReadOnly(true);
    edtCdCli = edit(this, "edtCdCli");
    edtCdCli->setReadOnly(true);
    grade->addWidget(rotulo(QStringLiteral("Cliente para seleção de regras para duplicação")),
                     linha++, 0, 1, 6);
    grade->addWidget(cmbCli, linha, 0, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("CNPJ")), linha, 2);
    grade->addWidget(dfCNPJ, linha, 3);
    grade->addWidget(rotulo(QStringLiteral("Cód Sistema")), linha, 4);
    grade->addWidget(edtCdCli, linha++, 5);

    cmbRegrasCliente = new kdv::controls::CheckComboBox(this);
    cmbRegrasCliente->setObjectName(QStringLiteral("cmbRegrasCliente"));
    cmbRegrasCliente->setMaxVisibleItems(12);
    btnMarcarTodas = botao(this, "btnMarcarTodas", QStringLiteral("Marcar"),
                           QStringLiteral("Marcar regras selecionadas"));
    btnDesmarcarRegras = botao(this, "btnDesmarcarRegras", QStringLiteral("Desmarcar"),
                               QStringLiteral("Desmarcar regras selecionadas"));
    // Both wait for rules: the first opens when the customer has at least one, the second when at
    // least one is ticked.
    btnMarcarTodas->setEnabled(false);
    btnDesmarcarRegras->setEnabled(false);
    grade->addWidget(rotulo(QStringLiteral("Regras do cliente selecionado")), linha++, 0, 1, 6);
    grade->addWidget(cmbRegrasCliente, linha, 0, 1, 4);
    grade->addWidget(btnMarcarTodas, linha, 4);
    grade->addWidget(btnDesmarcarRegras, linha++, 5);

    // Opens only while exactly one rule is ticked, since a base name serves to make several new
    // rules out of a single one.
    edtNomeNovasRegras = edit(this, "edtNomeNovasRegras", false);
    edtNomeNovasRegras->setToolTip(QStringLiteral(
        "Informe um nome que será usado para as regras a serem duplicadas para o cliente. Essa "
        "opção só é possível se for selecionada SOMENTE 1 regra do cliente e se desejar "
        "duplicar, a partir dela, várias outras."));
    edtProxNumeroSeq = edit(this, "edtProxNumeroSeq", false);
    edtProxNumeroSeq->setToolTip(QStringLiteral(
        "Informe o PRÓXIMO número da sequência de nomes para as Regras para que na duplicação, o "
        "sistema gere a nomenclatura corretamente."));
    edtQtdeRegras = edit(this, "edtQtdeRegras", false);
    // "0" is also the text that pbOkClick treats as no quantity given, so a name cannot go through
    // with this starting value untouched.
    edtQtdeRegras->setText(QStringLiteral("0"));
    edtQtdeRegras->setToolTip(QStringLiteral(
        "Informe a quantidade de regras que devem ser criadas a partir da regra selecionada."));
    // The up-down beside "Quantidade": from 0 up, no wrap.
    udQtdeRegrasMais = new QToolButton(this);
    udQtdeRegrasMais->setObjectName(QStringLiteral("udQtdeRegrasMais"));
    udQtdeRegrasMais->setArrowType(Qt::UpArrow);
    udQtdeRegrasMenos = new QToolButton(this);
    udQtdeRegrasMenos->setObjectName(QStringLiteral("udQtdeRegrasMenos"));
    udQtdeRegrasMenos->setArrowType(Qt::DownArrow);
    // They open and close together with the sequence and quantity fields, in
    // edtNomeNovasRegrasChange.
    for (QToolButton* b : {udQtdeRegrasMais, udQtdeRegrasMenos})
        b->setEnabled(false);
    for (QLineEdit* e : {edtProxNumeroSeq, edtQtdeRegras})
        kdv::controls::KeyFilter::install(
            e, [](QChar c) { return kdv::controls::isDigitKey(c) || c == QLatin1Char('.'); });
    auto* nomes = new QHBoxLayout;
    nomes->addWidget(rotulo(QStringLiteral("Nome básico para a novas regras")));
    nomes->addWidget(edtNomeNovasRegras, 1);
    nomes->addWidget(rotulo(QStringLiteral("Próx Seq.")));
    nomes->addWidget(edtProxNumeroSeq);
    nomes->addWidget(rotulo(QStringLiteral("Quantidade")));
    nomes->addWidget(edtQtdeRegras);
    nomes->addWidget(udQtdeRegrasMais);
    nomes->addWidget(udQtdeRegrasMenos);
    grade->addLayout(nomes, linha++, 0, 1, 6);
    layout->addLayout(grade);

    auto* tambem = new QGroupBox(QStringLiteral("Duplicar também"), this);
    tambem->setObjectName(QStringLiteral("gbDuplicarTambem"));
    auto* marcas = new QHBoxLayout(tambem);
    cbxProdutos = caixa(tambem, "cbxProdutos", QStringLiteral("Produtos"));
    cbxOrigens = caixa(tambem, "cbxOrigens", QStringLiteral("Origens"));
    cbxOrigens->setToolTip(QStringLiteral("Opção ainda não liberada para uso"));
    cbxDestinos = caixa(tambem, "cbxDestinos", QStringLiteral("Destinos"));
    cbxServicos = caixa(tambem, "cbxServicos", QStringLiteral("Serviços"));
    for (QCheckBox* c : {cbxProdutos, cbxOrigens, cbxDestinos, cbxServicos})
        marcas->addWidget(c);
    layout->addWidget(tambem);

    // Describes the two lists of carriers: one source and one target, with buttons to move one row
    // or all rows in each direction.
    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("Código")};
    d.widths = {300, 70};
    d.source = {QStringLiteral("vsgTranspCliente"),
                QStringLiteral("Transportadoras do cliente"),
                QStringLiteral("Clique duas vezes sobre a Transportadora para adicioná-la à "
                               "regra."),
                {}};
    kdv::controls::PickerTarget alvo;
    alvo.list = {QStringLiteral("vsgTranspRegra"),
                 QStringLiteral("Transportadoras da nova regra"),
                 QStringLiteral("Clique duas vezes sobre a Transportadora para retirá-la da "
                                "regra."),
                 {}};
    // Rows are keyed by the code column in both directions.
    alvo.keyIn = alvo.keyOut = kColunaCodigo;
    alvo.oneIn = {QStringLiteral("pbODUmTransp"), {}};
    alvo.allIn = {QStringLiteral("pbODTudoTransp"), {}};
    alvo.oneOut = {QStringLiteral("pbDOUmTransp"), {}};
    alvo.allOut = {QStringLiteral("pbDOTudoTransp"), {}};
    // Copies the target into the descriptor, so it has to be complete by now; a later change to
    // alvo would not reach the picker.
    d.targets = {alvo};
    // The descriptor is moved into the picker and must not be used after this.
    picker = new TwoListPicker(std::move(d), this);
    picker->setObjectName(QStringLiteral("pkTranspDuplicacao"));
    // Both pointers refer to grids that the picker provides, so they can be set only once it
    // exists. Index 0 is the single target described above.
    vsgTranspCliente = picker->source();
    vsgTranspRegra = picker->target(0);
    layout->addWidget(picker, 1);

    auto* botoes = new QHBoxLayout;
    pbOk = botao(this, "pbOk", QStringLiteral("C&onfirma"), {});
    // cmbRegrasClientePropertiesChange opens it as soon as a rule is ticked, so pbOkClick starts
    // with at least one code to send.
    pbOk->setEnabled(false);
    pbCancela = botao(this, "pbCancela", QStringLiteral("&Cancela"), {});
    botoes->addStretch();
    botoes->addWidget(pbOk);
    botoes->addWidget(pbCancela);
    layout->addLayout(botoes);
    resize(900, 600);

    using kdv::forms::connectGuarded;
    using kdv::forms::guarded;
    connectGuarded(pbOk, this, [this] { pbOkClick(); });
    connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
    connectGuarded(btnMarcarTodas, this, [this] { btnMarcarTodasClick(); });
    connectGuarded(btnDesmarcarRegras, this, [this] { btnDesmarcarRegrasClick(); });
    // Connected before Inicializa opens QueryCli, so that the first customer shown also brings in
    // its rules.
    connect(QueryCli, &kdv::data::DataSet::afterScroll, this,
            [this] { guarded([this] { QueryCliAfterScroll(); }); });
    // Runs for ticks made by the operator. While the list is being loaded the combo's signals are
    // blocked and QueryCliAfterScroll calls the handler itself.
    connect(cmbRegrasCliente, &kdv::controls::CheckComboBox::checkedChanged, this,
            [this] { guarded([this] { cmbRegrasClientePropertiesChange(); }); });
    connect(edtNomeNovasRegras, &QLineEdit::textChanged, this, [this] {
        // The base name is typed in upper case.
        const int cursor = edtNomeNovasRegras->cursorPosition();
        const QString maiusculas = edtNomeNovasRegras->text().toUpper();
        if (maiusculas != edtNomeNovasRegras->text()) {
            // This setText fires textChanged again, and the nested call finds the text already in
            // upper case and runs the handler. The return below therefore keeps the handler from
            // running twice for one key: "Ab" is set to "AB", and only the call for "AB" goes on.
            edtNomeNovasRegras->setText(maiusculas);
            edtNomeNovasRegras->setCursorPosition(cursor);
            return;
        }
        guarded([this] { edtNomeNovasRegrasChange(); });
    });
    // Both arrows share one method and differ only in the sign of the step.
    connect(udQtdeRegrasMais, &QToolButton::clicked, this, [this] { passoQuantidade(1); });
    connect(udQtdeRegrasMenos, &QToolButton::clicked, this, [this] { passoQuantidade(-1); });
}

// Datasets and widgets are children of the dialog, so Qt deletes them with it.
TfrmDuplicaConting::~TfrmDuplicaConting() = default;

// Call it after the customer's members and CdRegraAtual are set and before the window is shown:
// the loading below already uses them.
void TfrmDuplicaConting::Inicializa() {
    edtClienteAtual->setText(NomeCliente);
    edtCNPJAtual->setText(CNPJCliente);
    edtCodigoAtual->setText(CodigoCliente);
    // Only customers with FLSITUACAO = 1 are offered as a source. Opening the query can already
    // move its cursor and so run QueryCliAfterScroll.
    kdv::SelectSQL(*QueryCli,
                   QStringLiteral("SELECT C.CDCLI, P.NRCGCCPF, P.DSNOME FROM CLIENTE C (NOLOCK) "
                                  "INNER JOIN CADASTROPFJ P (NOLOCK) ON C.CDCLI = P.CDPFJ WHERE "
                                  "C.FLSITUACAO = 1 ORDER BY P.DSNOME"));
    // The window starts on the current customer, so its own rules are the first on offer. With a
    // failed or empty query there is no row to go to and the combo is left alone.
    if (QueryCli->isActive() && !QueryCli->isEmpty())
        cmbCli->setKeyValue(CdCliente);
    // A window used again must not carry the outcome of its last run.
    Duplicou = false;
}

// Follows the source customer: shows its CNPJ and code, reloads its rules and brings the buttons
// in line. Ticks made for the previous customer are lost, as the list is built anew.
void TfrmDuplicaConting::QueryCliAfterScroll() {
    if (!QueryCli->isActive() || QueryCli->isEmpty())
        return;
    dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("NRCGCCPF")).asString().trimmed());
    // Taken once from the current row, to be both shown and bound as the parameter of the rules
    // query.
    const QVariant cliente = QueryCli->fieldByName(QStringLiteral("CDCLI")).value();
    edtCdCli->setText(cliente.toString());
    {
        // Without the blocker, ticking a rule during the load would run the change handler on a
        // half-filled list. The braces end the block before the buttons are set below.
        const QSignalBlocker bloqueio(cmbRegrasCliente);
        cmbRegrasCliente->clear();
        kdv::SelectSQL(*consulta_,
                       QStringLiteral("SELECT DSNOMEREGRA, CDGERRISCOCLI FROM GERRISCOCLI "
                                      "(NOLOCK) WHERE CDCLI = :CDCLI ORDER BY DSNOMEREGRA"),
                       Params{{QStringLiteral("CDCLI"), cliente}});
        // If the query did not open, the list stays empty, and the lines below then disable the
        // combo and its buttons.
        if (consulta_->isActive())
            for (consulta_->first(); !consulta_->eof(); consulta_->next()) {
                // Fields are read by position, 0 for the name and 1 for the code, so the order of
                // the columns in the SELECT must stay.
                const int cd = consulta_->field(1)->asInteger();
                cmbRegrasCliente->addCheckItem(consulta_->field(0)->asString(), cd);
                // The rule given in CdRegraAtual comes already ticked. It was just added, so its
                // index is count() - 1. In the list of a customer who does not have that rule,
                // nothing is ticked.
                if (cd == CdRegraAtual)
                    cmbRegrasCliente->setChecked(cmbRegrasCliente->count() - 1, true);
            }
    }
    cmbRegrasCliente->setEnabled(cmbRegrasCliente->count() > 0);
    btnMarcarTodas->setEnabled(cmbRegrasCliente->count() > 0);
    // Called by hand because the signals were blocked during the load. It runs for an empty list
    // too, which disables the confirmation.
    cmbRegrasClientePropertiesChange();
}

// Sets the fields by the number of ticked rules. None closes the confirmation, the name and the
// unticking; one opens all three; two or more leave the confirmation and the unticking open but
// close the name.
void TfrmDuplicaConting::cmbRegrasClientePropertiesChange() {
    const int marcadas = cmbRegrasCliente->checkedCount();
    pbOk->setEnabled(marcadas > 0);
    edtNomeNovasRegras->setEnabled(marcadas == 1);
    btnDesmarcarRegras->setEnabled(marcadas > 0);
    // Clearing the name fires its textChanged, which in turn disables the sequence, the quantity
    // and the arrows. The quantity returns to "0", so a number meant for one rule does not stay
    // behind for several.
    if (marcadas != 1) {
        edtNomeNovasRegras->clear();
        edtQtdeRegras->setText(QStringLiteral("0"));
    }
}

// Sequence and quantity have a meaning only with a base name. A name of spaces alone counts as
// none, the same test that pbOkClick makes.
void TfrmDuplicaConting::edtNomeNovasRegrasChange() {
    const bool nome = !edtNomeNovasRegras->text().trimmed().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{edtProxNumeroSeq, edtQtdeRegras,
                                                      udQtdeRegrasMais, udQtdeRegrasMenos})
        w->setEnabled(nome);
}

// Only the ticks are changed here; the buttons and the name field are set by the handler of the
// combo's checkedChanged signal.
void TfrmDuplicaConting::btnMarcarTodasClick() {
    cmbRegrasCliente->setAllChecked(true);
}

void TfrmDuplicaConting::btnDesmarcarRegrasClick() {
    cmbRegrasCliente->setAllChecked(false);
}

// Adds the step to the quantity and stops at 0: "3" with 1 gives 4, and "0" with -1 stays 0. A
// text that is not a whole number counts as 0, so a blank field goes to 1 on the first step up.
void TfrmDuplicaConting::passoQuantidade(int passo) {
    bool ok = false;
    const int atual = edtQtdeRegras->text().trimmed().toInt(&ok);
    edtQtdeRegras->setText(QString::number(std::max(0, (ok ? atual : 0) + passo)));
}

// Gives the ticked rules as one text, for example "12, 15". The codes are the integers stored with
// the items in QueryCliAfterScroll.
QString TfrmDuplicaConting::codigosRegras() const {
    QStringList codigos;
    for (const QVariant& cd : cmbRegrasCliente->checkedData())
        codigos << cd.toString();
    return codigos.join(QStringLiteral(", "));
}

// Gives the carriers of the right-hand list as one text, for example "7,9", in the order of the
// grid. The loop starts at 1 because row 0 is the header, and rows with a blank name are skipped.
// With no carrier chosen the text is empty.
QString TfrmDuplicaConting::codigosTransportadoras() const {
    QStringList codigos;
    for (int r = 1; r < vsgTranspRegra->rows(); ++r)
        if (!vsgTranspRegra->cell(0, r).trimmed().isEmpty())
            codigos << vsgTranspRegra->cell(kColunaCodigo, r).trimmed();
    return codigos.join(QLatin1Char(','));
}

void TfrmDuplicaConting::pbOkClick() {
    // Without "Serviços" the shippers, technologies and routes are not copied; the current rule's
    // flags stay for a confirmation stopped below and made again with the box ticked.
    const int servicos = cbxServicos->isChecked() ? 1 : 0;
    // The sequence and the quantity are required only when a base name is given. Without one the
    // copies are asked for with an empty name, and these checks do not apply.
    if (!edtNomeNovasRegras->text().trimmed().isEmpty()) {
        if (edtProxNumeroSeq->text().isEmpty()) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Aviso"),
                QStringLiteral("Havendo um nome para as novas regras, deve ser informado também o "
                               "PRÓXIMO número da sequência. Se for uma nova sequência, informar "
                               "\"01\"."));
            kdv::controls::FocaControle(edtProxNumeroSeq);
            return;
        }
        // Compares the text, as the field may be blank or still hold the "0" it starts with. The
        // focus then goes to the field to be filled, and the window stays open.
        if (edtQtdeRegras->text().isEmpty() || edtQtdeRegras->text() == QLatin1String("0")) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Aviso"),
                QStringLiteral("Havendo um nome para as novas regras, deve ser informada também a "
                               "QUANTIDADE de novas regras que deve ser gerada a partir da regra "
                               "selecionada."));
            kdv::controls::FocaControle(edtQtdeRegras);
            return;
        }
    }
    // The question comes after the checks, so the operator confirms only a request that can be
    // sent. Any answer but Yes returns to the window with all choices kept.
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Atenção"),
                             QStringLiteral("Este processo irá duplicar a(s) regra(s) "
                                            "selecionada(s) para o cliente acima. Confirma a "
                                            "duplicação?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // DataVigencia arrives as day/month/year and is sent as year-month-day with a time of
    // midnight: "31/12/2030" becomes "2030-12-31 00:00:00". This form does not depend on whether
    // the server reads the day or the month first.
    const QDate data = QDate::fromString(DataVigencia.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const auto marcado = [](const QCheckBox* c) { return c->isChecked() ? 1 : 0; };
    // All values go as named parameters, so each name in the text needs its entry in the list. The
    // sequence is sent as text, so a typed "01" keeps its zero. The last three flags are
    // multiplied by servicos: with the box unticked 0 * 1 gives 0, and with it ticked 1 * 1 passes
    // the rule's own flag on.
    kdv::SelectSQL(
        *consulta_,
        QStringLiteral(
            "EXEC SPDuplicaContingencia @pCdCli = :pCdCli, @pDtVigencia = :pDtVigencia, "
            "@pCdRegras = :pCdRegras, @pDelimitador = :pDelimitador, @pFlProdutos = "
            ":pFlProdutos, @pFlOrigens = :pFlOrigens, @pFlDestinos = :pFlDestinos, @pFlServicos "
            "= :pFlServicos, @pNomeNovasRegras = :pNomeNovasRegras, @pProximoNumeroSeq = "
            ":pProximoNumeroSeq, @pQtdeNovasRegras = :pQtdeNovasRegras, @pCdOp = :pCdOp, "
            "@pcdTransportadoras = :pcdTransportadoras, @pFlEmbarcador = :pFlEmbarcador, "
            "@pFlTipoRastreador = :pFlTipoRastreador, @pFlRota = :pFlRota"),
        Params{{QStringLiteral("pCdCli"), CdCliente},
               {QStringLiteral("pDtVigencia"),
                data.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")},
               {QStringLiteral("pCdRegras"), codigosRegras()},
               {QStringLiteral("pDelimitador"), QStringLiteral(",")},
               {QStringLiteral("pFlProdutos"), marcado(cbxProdutos)},
               {QStringLiteral("pFlOrigens"), marcado(cbxOrigens)},
               {QStringLiteral("pFlDestinos"), marcado(cbxDestinos)},
               {QStringLiteral("pFlServicos"), servicos},
               {QStringLiteral("pNomeNovasRegras"), edtNomeNovasRegras->text()},
               {QStringLiteral("pProximoNumeroSeq"), edtProxNumeroSeq->text()},
               {QStringLiteral("pQtdeNovasRegras"), edtQtdeRegras->text()},
               {QStringLiteral("pCdOp"), CodOperador},
               {QStringLiteral("pcdTransportadoras"), codigosTransportadoras()},
               {QStringLiteral("pFlEmbarcador"), servicos * FlEmbarcador},
               {QStringLiteral("pFlTipoRastreador"), servicos * FlTipoRastreador},
               {QStringLiteral("pFlRota"), servicos * FlRota}});
    // The rule window reloads its rules whatever the call's outcome; an error was shown.
    Duplicou = true;
    // Closes the window as accepted; the caller learns from Duplicou that it has to read the rules
    // again.
    accept();
}

// Nothing has been written by this point, since the procedure is called only from pbOkClick, so
// there is nothing to undo.
void TfrmDuplicaConting::pbCancelaClick() {
    Duplicou = false;
    reject();
}
