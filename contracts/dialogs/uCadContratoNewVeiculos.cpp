/*
 * Keeps a customer's contract vehicles in lista_ and writes them to FATCONTRATOVEICULO in one
 * transaction. Rows come from IncluiAlteracao (flTipo 'A', stored rows to change), called before
 * Executa, or from btnAdicionarClick ('I', new rows); in Inicializa the first row's type decides
 * which controls show. The buttons change lista_ and then call recarregaLista, which reopens
 * qryVeiculos so that DataSetLista copies the rows into the grid. Saving needs a chosen contract,
 * and Alterado tells FormCloseQuery whether to ask before closing.
 */
#include "contracts/dialogs/uCadContratoNewVeiculos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "contracts/EditorContrato.h"
#include "contracts/dialogs/ListaContrato.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UPlaca.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/widgetslib/UPlacaEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kSelecioneContrato = QStringLiteral("Selecione um contrato");
const QString kInformePlaca = QStringLiteral("Favor informar uma placa!");
const QString kPlacaInvalida = QStringLiteral("A placa informada não é válida, favor verificar!");
const QString kVigenciaFatura =
    QStringLiteral("A data de vigência não pode ser menor que a data final da última fatura.");
const QString kTerminoMenor =
    QStringLiteral("A data de término não pode ser menor que a data de início.");
const QString kPlacaNaoCadastrada = QStringLiteral("Placa não cadastrada!");
const QString kJaNaLista = QStringLiteral("A placa digitada já está na lista de inclusão!");
const QString kJaNoPeriodo =
    QStringLiteral("A placa digitada já está incluída no contrato neste período!");
const QString kTerminoContrato =
    QStringLiteral("A data de término não pode ser maior que a data de termino do contrato.");
const QString kFaturadosMantidos =
    QStringLiteral("Atenção, não é possível alterar a data de vigência de veículos faturados.");
const QString kDireitoSalvar = QStringLiteral("090008012");

void aviso(const QString& texto) {
    kdv::ui::showMessage(MsgIcon::Information, kAtencao, texto);
}

// Midnight of the day. Start and end are both built this way from the date boxes, so comparing
// them compares whole days, and a period that starts and ends on the same day passes the
// start-after-end check.
QDateTime soData(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The working list as a data set the grid shows; it reads the dialog's rows on every open.
class DataSetLista : public DataSet {
public:
    // The rows come through a callback and not as a list, so each fetch sees the dialog's rows as
    // they are at that moment.
    DataSetLista(std::function<QList<TfrmCadContratoNewVeiculos::Veiculo>()> linhas,
                 QObject* parent)
        : DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), parent),
          linhas_(std::move(linhas)) {}

private:
    kdv::db::ResultSet fetch() override {
        kdv::db::ResultSet r;
        // The order of these columns must match the order of the values appended below, since each
        // row is a plain list matched by position. A new column needs its value at the same place
        // in both.
        r.columns = {{QStringLiteral("DTINICIO"), QStringLiteral("datetime"), QMetaType::QDateTime},
                     {QStringLiteral("DTFIM"), QStringLiteral("datetime"), QMetaType::QDateTime},
                     {QStringLiteral("NRPLACA"), QStringLiteral("varchar(8)"), QMetaType::QString},
                     {QStringLiteral("FLFATURADO"), QStringLiteral("smallint"), QMetaType::Int},
                     {QStringLiteral("CDVEIC"), QStringLiteral("int"), QMetaType::Int},
                     {QStringLiteral("FLTIPO"), QStringLiteral("char(1)"), QMetaType::QString},
                     {QStringLiteral("CDCONTRATOVEIC"), QStringLiteral("int"), QMetaType::Int}};
        for (const auto& v : linhas_())
            r.rows.append({v.dtInicio, v.dtFim, v.nrPlaca, v.flFaturado, v.cdVeic,
                           QString(v.flTipo), v.cdContratoVeic});
        return r;
    }

    std::function<QList<TfrmCadContratoNewVeiculos::Veiculo>()> linhas_;
};

}  // namespace

TfrmCadContratoNewVeiculos::TfrmCadContratoNewVeiculos(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewVeiculos"));
    setWindowTitle(QStringLiteral("Gerenciar veículos do contrtato"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();
    auto* vertical = new QVBoxLayout(c);

    auto* linhaContrato = new QHBoxLayout;
    cmbContratos = new QComboBox(c);
    cmbContratos->setObjectName(QStringLiteral("cmbContratos"));
    cmbContratos->setMinimumWidth(320);
    linhaContrato->addWidget(new QLabel(QStringLiteral("Contrato/Tipo:"), c));
    linhaContrato->addWidget(cmbContratos, 1);
    vertical->addLayout(linhaContrato);

    pnlDados = new QWidget(c);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    auto* dados = new QHBoxLayout(pnlDados);
    dados->setContentsMargins(0, 0, 0, 0);
    const auto data = [&](const char* nome) {
        auto* d = new QDateEdit(pnlDados);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtVigencia = data("dtVigencia");
    dtTermino = data("dtTermino");
    edtPlaca = new QLineEdit(pnlDados);
    edtPlaca->setObjectName(QStringLiteral("edtPlaca"));
    edtPlaca->setMaxLength(8);  // seven characters, or eight with a "-"
    kdv::PlateKeyFilter::install(edtPlaca);
    btnAdicionar = newButton(pnlDados, "btnAdicionar", QStringLiteral("Adicionar"),
                             "Adicionar|Adiciona a placa à lista");
    btnRemover = newButton(pnlDados, "btnRemover", QStringLiteral("Remover"),
                           "Remover|Remove a placa da lista");
    dados->addWidget(new QLabel(QStringLiteral("Vigência:"), pnlDados));
    dados->addWidget(dtVigencia);
    dados->addWidget(new QLabel(QStringLiteral("Término:"), pnlDados));
    dados->addWidget(dtTermino);
    dados->addWidget(new QLabel(QStringLiteral("Placa"), pnlDados));
    dados->addWidget(edtPlaca);
    dados->addWidget(btnAdicionar);
    dados->addWidget(btnRemover);
    dados->addStretch();
    vertical->addWidget(pnlDados);

    auto* linhaAlterar = new QHBoxLayout;
    ckAlterarVigencia = new QCheckBox(QStringLiteral("Alterar vigência"), c);
    ckAlterarVigencia->setObjectName(QStringLiteral("ckAlterarVigencia"));
    ckAlterarTermino = new QCheckBox(QStringLiteral("Alterar término"), c);
    ckAlterarTermino->setObjectName(QStringLiteral("ckAlterarTermino"));
    btnOK = newButton(c, "btnOK", QStringLiteral("OK"), "OK|Aplica as datas aos veículos da lista");
    // Both boxes start unticked, so there is nothing to apply yet; their toggled handler below
    // enables the button.
    btnOK->setEnabled(false);
    linhaAlterar->addWidget(ckAlterarVigencia);
    linhaAlterar->addWidget(ckAlterarTermino);
    linhaAlterar->addWidget(btnOK);
    linhaAlterar->addStretch();
    vertical->addLayout(linhaAlterar);

    // The callback returns the sorted copy from ListaTrabalho, so the grid shows the same order
    // that Inicializa and gravaLista work with.
    qryVeiculos = new DataSetLista([this] { return ListaTrabalho(); }, this);
    qryVeiculos->setObjectName(QStringLiteral("qryVeiculos"));
    grdVeiculos = new kdv::controls::DBGrid(c);
    grdVeiculos->setObjectName(QStringLiteral("grdVeiculos"));
    grdVeiculos->setDataSet(qryVeiculos);
    kdv::controls::GridColumn faturado{QStringLiteral("FLFATURADO"), QStringLiteral("Faturado")};
    faturado.checkBox = true;
    grdVeiculos->dataModel()->setColumns({
        kdv::contracts::colunaData(QStringLiteral("DTINICIO"), QStringLiteral("Data de vigência")),
        kdv::contracts::colunaData(QStringLiteral("DTFIM"), QStringLiteral("Data de término")),
        {QStringLiteral("NRPLACA"), QStringLiteral("Placa")},
        faturado,
        {QStringLiteral("FLTIPO"), QStringLiteral("#")},
    });
    grdVeiculos->horizontalHeader()->setStretchLastSection(true);
    vertical->addWidget(grdVeiculos, 1);
    lblTotal = new QLabel(c);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    vertical->addWidget(lblTotal);

    auto* rodape = new QHBoxLayout;
    btnSalvar = newButton(c, "btnSalvar", QStringLiteral("Salvar"), "Salvar|Grava os veículos");
    btnFechar = newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha a janela");
    rodape->addStretch();
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnFechar);
    vertical->addLayout(rodape);
    setCancelButton(btnFechar);
    resize(720, 480);

    connect(cmbContratos, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { cmbContratosChange(); }); });
    // plates in upper case as they are typed or pasted
    connect(edtPlaca, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end, so its place is kept and put back; otherwise typing
        // in the middle of a plate would jump. setText does not emit textEdited, so this handler
        // does not call itself.
        const int cursor = edtPlaca->cursorPosition();
        edtPlaca->setText(texto.toUpper());
        edtPlaca->setCursorPosition(cursor);
    });
    // Brings the plate box's focus and key events to eventFilter, which checks the plate on
    // leaving and adds it on Enter.
    edtPlaca->installEventFilter(this);
    for (QCheckBox* caixa : {ckAlterarVigencia, ckAlterarTermino})
        connect(caixa, &QCheckBox::toggled, this, [this] {
            btnOK->setEnabled(ckAlterarVigencia->isChecked() || ckAlterarTermino->isChecked());
        });
    connectGuarded(btnAdicionar, this, [this] { btnAdicionarClick(); });
    connectGuarded(btnRemover, this, [this] { btnRemoverClick(); });
    connectGuarded(btnOK, this, [this] { btnOKClick(); });
    connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    connectGuarded(btnFechar, this, [this] { closeForm(); });
}

TfrmCadContratoNewVeiculos::~TfrmCadContratoNewVeiculos() = default;

// --- working list ------------------------------------------------------------------------------

void TfrmCadContratoNewVeiculos::IncluiAlteracao(const QString& placa, int cdVeic,
                                                 const QDateTime& dtInicio, const QDateTime& dtFim,
                                                 int cdContratoVeic, int flFaturado) {
    // Puts a stored row in the list for altering. cdContratoVeic is the key that gravaLista
    // updates by, and flFaturado 1 makes btnOKClick keep the row's start. Call it before Executa:
    // Inicializa looks at the list to choose between altering and including. Alterado is not
    // touched, so closing without a change asks nothing.
    lista_.append({placa.trimmed(), cdVeic, dtInicio, dtFim, agoraServidor(), QLatin1Char('A'),
                   cdContratoVeic, flFaturado, ++proximaOrdem_});
}

QList<TfrmCadContratoNewVeiculos::Veiculo> TfrmCadContratoNewVeiculos::ListaTrabalho() const {
    QList<Veiculo> r = lista_;
    // Newest first. The server time can be equal for rows added in quick succession, so ordem
    // breaks the tie: of two rows with the same dtIncl and ordem 1 and 2, the one with 2 comes
    // first. lista_ itself keeps its insertion order, as only the copy is sorted.
    std::stable_sort(r.begin(), r.end(), [](const Veiculo& a, const Veiculo& b) {
        return a.dtIncl != b.dtIncl ? a.dtIncl > b.dtIncl : a.ordem > b.ordem;
    });
    return r;
}

void TfrmCadContratoNewVeiculos::recarregaLista() {
    // The data set holds the rows of its last fetch, so it has to be closed and opened again
    // before a change in lista_ shows in the grid and in the total.
    qryVeiculos->close();
    qryVeiculos->open();
    grdVeiculos->resizeColumnsToContents();
    const int n = qryVeiculos->recordCount();
    lblTotal->setText(QStringLiteral("Total de veículos: ") +
                      (n > 0 ? QString::number(n) : QString()));
}

// The dialog's single source of the current time: the first start date, the order of the list and
// the inclusion and change stamps all come from it.
QDateTime TfrmCadContratoNewVeiculos::agoraServidor() const {
    return kdv::DataHoraServidor();
}

// --- showing -----------------------------------------------------------------------------------

int TfrmCadContratoNewVeiculos::Executa() {
    // Runs before the window is shown, because it chooses the visible controls and loads the
    // contracts. The opening context and the rows to alter must be in place by now.
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmCadContratoNewVeiculos::Inicializa() {
    btnSalvar->setEnabled(kdv::PossuiDireitoAcesso(kDireitoSalvar));
    Alterado = false;
    dtVigencia->setDate(agoraServidor().date());
    dtTermino->setDate(DtFimContrato.date());

    recarregaLista();
    const QList<Veiculo> linhas = ListaTrabalho();
    // An empty list means including: plates can be typed, added and removed. A first row of type
    // 'A' means altering: the plate box and the remove button are disabled, the add button is
    // hidden, and the two date ticks with btnOK appear in their place.
    const bool alteracao = !linhas.isEmpty() && linhas.first().flTipo == QLatin1Char('A');
    edtPlaca->setEnabled(!alteracao);
    btnRemover->setEnabled(!alteracao);
    btnAdicionar->setVisible(!alteracao);
    btnOK->setVisible(alteracao);
    ckAlterarVigencia->setVisible(alteracao);
    ckAlterarTermino->setVisible(alteracao);
    if (alteracao)
        setWindowTitle(QStringLiteral("Veículos do contrato - Alterar"));

    carregaContratos();
}

void TfrmCadContratoNewVeiculos::carregaContratos() {
    // the customer's active contracts with an active service of a managed-vehicle type
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT C.CDCONTRATO, T.DSDESC, C.DTINICONTRATO, C.DTFIMCONTRATO "
        "FROM FATCONTRATO C (NOLOCK) "
        "LEFT JOIN COMBOFIXA T (NOLOCK) ON T.DSCHAVE = 'CDTPCONTRATO' AND T.CDCODIGO = "
        "C.CDTPCONTRATO "
        "WHERE C.CDCLI = :CDCLI AND C.FLSITUACAO = 1 AND EXISTS (SELECT 1 FROM FATITEMCONTRATO "
        "I (NOLOCK) INNER JOIN FATPRODUTOFATURAMENTO S (NOLOCK) ON S.CDPRODUTOFATURAMENTO = "
        "I.CDPRODUTOFATURAMENTO WHERE I.CDCONTRATO = C.CDCONTRATO AND S.FLATIVO = 1 AND "
        "S.FLPERMITECONTRATOVEICULO = 1 AND S.FLTIPOSERVICO IN (1, 2, 3)) "
        "ORDER BY C.CDCONTRATO"));
    q.params() = {{QStringLiteral("CDCLI"), CdCliente}};
    q.open();
    contratos_.clear();
    // contratos_ is filled in the order of the query and the combo box in the order of contratos_,
    // so a combo index is also an index into the list; contratoEscolhido depends on that.
    for (q.first(); !q.eof(); q.next())
        contratos_.append(
            {int(q.field(0)->asInteger()),
             q.field(0)->asString().left(12) + QStringLiteral(" - ") + q.field(1)->asString(),
             q.field(2)->value().toDateTime(), q.field(3)->value().toDateTime()});
    // Without the blocker, the first addItem into the empty combo would select it and run
    // cmbContratosChange, replacing the end date that Inicializa took from DtFimContrato before
    // the user had chosen anything.
    const QSignalBlocker bloqueio(cmbContratos);
    cmbContratos->clear();
    for (const Contrato& k : std::as_const(contratos_))
        cmbContratos->addItem(k.descricao, k.cdContrato);
    // No contract is preselected. The user has to pick one, and semContrato stops OK and Salvar
    // until then.
    cmbContratos->setCurrentIndex(-1);
}

// Returns null while nothing is chosen. The pointer leads into contratos_, so it is good only
// until carregaContratos fills that list again.
const TfrmCadContratoNewVeiculos::Contrato* TfrmCadContratoNewVeiculos::contratoEscolhido() const {
    const int i = cmbContratos->currentIndex();
    return i >= 0 && i < contratos_.size() ? &contratos_.at(i) : nullptr;
}

void TfrmCadContratoNewVeiculos::cmbContratosChange() {
    // A customer without a suitable contract leaves the date and plate fields disabled, because
    // the return below comes before they are enabled again.
    pnlDados->setEnabled(false);
    if (contratos_.isEmpty())
        return;
    // Choosing a contract proposes its last day as the end date, and btnOKClick later measures the
    // new end against the same day.
    if (const Contrato* k = contratoEscolhido())
        dtTermino->setDate(k->fim.date());
    pnlDados->setEnabled(true);
    // When altering, the plate box is disabled and cannot take the focus.
    if (edtPlaca->isEnabled())
        edtPlaca->setFocus();
}

// Returns true when the caller must stop. The user has then been told and the contract list is
// already dropped down for choosing.
bool TfrmCadContratoNewVeiculos::semContrato() {
    if (contratoEscolhido())
        return false;
    Mensagem(kSelecioneContrato, 0);
    cmbContratos->showPopup();
    return true;
}

// --- plate ---------------------------------------------------------------------------------------

QString TfrmCadContratoNewVeiculos::placaDigitada() const {
    // The form in which plates are checked, searched and stored in the list: "abc-1234" becomes
    // "ABC1234". The text in the box itself is not changed.
    return edtPlaca->text().remove(QLatin1Char('-')).trimmed().toUpper();
}

// Returns true when the plate may stand. A refused plate is replaced by the text kept at the last
// focus-in and the focus goes back to the box. While the warning is up the flag makes a nested
// call return true at once, so one bad plate gives one message.
bool TfrmCadContratoNewVeiculos::edtPlacaExit() {
    if (verificandoPlaca_ || kdv::PlacaValida(placaDigitada()))
        return true;
    // the box takes the focus away: its own focus-out is not checked again
    verificandoPlaca_ = true;
    aviso(kPlacaInvalida);
    edtPlaca->setText(placaAnterior_);
    edtPlaca->setFocus();
    verificandoPlaca_ = false;
    return false;
}

bool TfrmCadContratoNewVeiculos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPlaca) {
        if (event->type() == QEvent::FocusIn) {
            // Kept as the text to go back to if the plate typed from here on is refused.
            placaAnterior_ = edtPlaca->text();
        } else if (event->type() == QEvent::FocusOut) {
            guarded([this] { edtPlacaExit(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Enter adds the plate directly, but only after the same check as on leaving the
                // box. An empty box that passes the check adds nothing and gives no request for a
                // plate.
                guarded([this] {
                    if (edtPlacaExit() && !placaDigitada().isEmpty())
                        btnAdicionarClick();
                });
                // Consumes the key, so neither the box nor the form handles the same Enter again.
                return true;
            }
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

// --- adding and removing -------------------------------------------------------------------------

QDateTime TfrmCadContratoNewVeiculos::DataUltimaFatura() const {
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(
        QStringLiteral("SELECT MAX(DTREFFIM) FROM FATFATURACLI (NOLOCK) WHERE CDCLI = :CDCLI"));
    q.params() = {{QStringLiteral("CDCLI"), CdCliente}};
    q.open();
    // MAX without GROUP BY gives one row even for a customer with no invoices, and its value is
    // then NULL. The invalid date returned for that makes the callers skip their invoice check.
    return q.field(0)->isNull() ? QDateTime() : q.field(0)->value().toDateTime();
}

// True when no contract of the customer has FLFATURADO above 0, which includes a customer with no
// contracts, since ISNULL turns the missing maximum into 0.
bool TfrmCadContratoNewVeiculos::ClienteSemFaturamento() const {
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT ISNULL(MAX(FLFATURADO), 0) FROM FATCONTRATO (NOLOCK) WHERE CDCLI = :CDCLI"));
    q.params() = {{QStringLiteral("CDCLI"), CdCliente}};
    q.open();
    return q.field(0)->asInteger() == 0;
}

// Checks a plate and its period and puts it in the list as an inclusion. The checks run from the
// cheap ones on the screen to the queries, and the first that fails gives its message and leaves
// the list and the typed plate alone. Nothing is written to the database until gravaLista.
void TfrmCadContratoNewVeiculos::btnAdicionarClick() {
    const QString placa = placaDigitada();
    if (placa.isEmpty()) {
        aviso(kInformePlaca);
        return;
    }
    if (!edtPlacaExit())
        return;
    const QDateTime inicio = soData(dtVigencia->date());
    const QDateTime fim = soData(dtTermino->date());
    const QDateTime ultimaFatura = DataUltimaFatura();
    // Only a start before the last invoiced moment is refused: with a last invoice ending on 31/01
    // at midnight, 30/01 is refused and 31/01 passes. A customer without invoices has no limit
    // here.
    if (ultimaFatura.isValid() && inicio < ultimaFatura) {
        aviso(kVigenciaFatura);
        return;
    }
    if (inicio > fim) {
        aviso(kTerminoMenor);
        return;
    }
    DataSet veiculo(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    veiculo.setSql(QStringLiteral("SELECT CDVEIC FROM VEICULO (NOLOCK) WHERE NRPLACA = :NRPLACA"));
    veiculo.params() = {{QStringLiteral("NRPLACA"), placa}};
    veiculo.open();
    if (veiculo.isEmpty()) {
        aviso(kPlacaNaoCadastrada);
        return;
    }
    const int cdVeic = int(veiculo.field(0)->asInteger());
    // One plate may stand in the list only once, whatever its period. Case is ignored because
    // IncluiAlteracao trims its plates but does not put them in upper case.
    if (std::any_of(lista_.cbegin(), lista_.cend(), [&](const Veiculo& v) {
            return v.nrPlaca.compare(placa, Qt::CaseInsensitive) == 0;
        })) {
        aviso(kJaNaLista);
        return;
    }
    DataSet guardado(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // Two periods overlap when each starts no later than the other ends, shared days included.
    // With 01/01 to 31/01 stored, a new period from 31/01 to 28/02 is refused, while one from
    // 01/02 passes. Only rows of the same customer and FlTipoServico count.
    guardado.setSql(QStringLiteral(
        "SELECT COUNT(*) FROM FATCONTRATOVEICULO (NOLOCK) WHERE CDVEIC = :CDVEIC AND CDCLI = "
        ":CDCLI AND FLTIPOSERVICO = :TIPO AND DTINI <= :DTFIM AND DTFIM >= :DTINI"));
    guardado.params() = {{QStringLiteral("CDVEIC"), cdVeic},
                         {QStringLiteral("CDCLI"), CdCliente},
                         {QStringLiteral("TIPO"), FlTipoServico},
                         {QStringLiteral("DTFIM"), fim},
                         {QStringLiteral("DTINI"), inicio}};
    guardado.open();
    if (guardado.field(0)->asInteger() > 0) {
        aviso(kJaNoPeriodo);
        return;
    }
    // The zeros stand for no stored row yet and not invoiced; gravaLista inserts rows of type 'I'
    // and leaves the key to the table.
    lista_.append(
        {placa, cdVeic, inicio, fim, agoraServidor(), QLatin1Char('I'), 0, 0, ++proximaOrdem_});
    Alterado = true;
    recarregaLista();
    edtPlaca->clear();
    // If the box kept the focus, no new focus-in follows, and a later refused plate would
    // otherwise bring back text from before this addition.
    placaAnterior_.clear();
}

void TfrmCadContratoNewVeiculos::btnRemoverClick() {
    if (!qryVeiculos->isActive() || qryVeiculos->isEmpty())
        return;
    const QString placa = qryVeiculos->fieldByName(QStringLiteral("NRPLACA")).asString();
    if (Confirma(QStringLiteral("Deseja realmente excluir o veículo \"%1\" da lista?").arg(placa),
                 kAtencao, 1) != MsgButton::Yes)
        return;
    // Takes the row out of the working list only; no stored row is deleted. The plate was read
    // from the grid's current row before the question, so the answer applies to the row named in
    // it.
    lista_.removeIf([&](const Veiculo& v) { return v.nrPlaca == placa; });
    recarregaLista();
}

// --- altering ------------------------------------------------------------------------------------

void TfrmCadContratoNewVeiculos::btnOKClick() {
    if (semContrato())
        return;
    // Applies only when plates can be typed. When altering, the box is disabled and the dates go
    // to the rows already listed.
    if (edtPlaca->isEnabled() && placaDigitada().isEmpty()) {
        aviso(kInformePlaca);
        return;
    }
    bool faturadoMantido = false;
    if (ckAlterarVigencia->isChecked()) {
        const QDateTime inicio = soData(dtVigencia->date());
        const QDateTime ultimaFatura = DataUltimaFatura();
        // The last condition is queried only when the start falls before the last invoice: a
        // customer with no invoiced contract may still move the start back. A refusal returns
        // here, so the end date is not applied either.
        if (ultimaFatura.isValid() && inicio < ultimaFatura && !ClienteSemFaturamento()) {
            aviso(kVigenciaFatura);
            return;
        }
        for (Veiculo& v : lista_) {
            // An invoiced row keeps its start while the others change, and the user is told once
            // after the loop, however many rows were kept.
            if (v.flFaturado == 1)
                faturadoMantido = true;
            else
                v.dtInicio = inicio;
        }
        Alterado = true;
    }
    if (ckAlterarTermino->isChecked()) {
        // The day of the contract's end is still allowed. contratoEscolhido cannot be null here,
        // as semContrato has already returned for that case. A refused end leaves the rows' ends
        // as they were but keeps a start already applied above.
        if (dtTermino->date() > contratoEscolhido()->fim.date()) {
            aviso(kTerminoContrato);
        } else {
            // Invoiced rows take the new end too; only their start is held.
            for (Veiculo& v : lista_)
                v.dtFim = soData(dtTermino->date());
            Alterado = true;
        }
    }
    if (faturadoMantido)
        aviso(kFaturadosMantidos);
    recarregaLista();
}

// --- saving and closing --------------------------------------------------------------------------

void TfrmCadContratoNewVeiculos::btnSalvarClick() {
    // gravaLista uses the chosen contract without testing it, so this check must come first.
    if (semContrato())
        return;
    gravaLista();
}

void TfrmCadContratoNewVeiculos::gravaLista() {
    const int contrato = contratoEscolhido()->cdContrato;
    const QDate vigencia = dtVigencia->date();
    const QVariant operador = kdv::CodigoUsuario().toInt();
    // All or nothing, under the write lock taken before the first check: a conflict or an error
    // leaves nothing written and the working list as it is, and two workstations saving the same
    // vehicle at once store it once.
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    conexao.beginTransaction();
    try {
        // True when the query returns at least one row. value(0) gives an empty result instead of
        // failing when there is no result set at all.
        const auto existe = [&](const QString& sql, const kdv::db::Params& p) {
            return !conexao.execute(sql, p).resultSets.value(0).rows.isEmpty();
        };
        for (const Veiculo& v : ListaTrabalho()) {
            // Decides the whole path of the row: an inclusion has no key of its own to leave out
            // of the conflict search, gets the second check and is inserted, while an alteration
            // is updated by cdContratoVeic.
            const bool inclusao = v.flTipo == QLatin1Char('I');
            // one billing period per vehicle and month: another stored row ending in the month
            // of the start
            bool conflito = existe(
                QStringLiteral("SELECT 1 FROM FATCONTRATOVEICULO WHERE CDVEIC = :CDVEIC AND "
                               "FLTIPOSERVICO = :TIPO AND CDCONTRATOVEIC <> :CDCONTRATOVEIC AND "
                               "YEAR(DTFIM) = :ANO AND MONTH(DTFIM) = :MES"),
                {{QStringLiteral("CDVEIC"), v.cdVeic},
                 {QStringLiteral("TIPO"), FlTipoServico},
                 {QStringLiteral("CDCONTRATOVEIC"), inclusao ? 0 : v.cdContratoVeic},
                 {QStringLiteral("ANO"), vigencia.year()},
                 {QStringLiteral("MES"), vigencia.month()}});
            // an inclusion checked when it was added is checked again under the lock: another
            // workstation may have stored the vehicle for the period since
            if (!conflito && inclusao)
                conflito = existe(
                    QStringLiteral("SELECT 1 FROM FATCONTRATOVEICULO WHERE CDVEIC = :CDVEIC AND "
                                   "CDCLI = :CDCLI AND FLTIPOSERVICO = :TIPO AND DTINI <= :DTFIM "
                                   "AND DTFIM >= :DTINI"),
                    {{QStringLiteral("CDVEIC"), v.cdVeic},
                     {QStringLiteral("CDCLI"), CdCliente},
                     {QStringLiteral("TIPO"), FlTipoServico},
                     {QStringLiteral("DTFIM"), v.dtFim},
                     {QStringLiteral("DTINI"), v.dtInicio}});
            if (conflito) {
                // Undoes the rows already written in this loop, and does so before the message, so
                // the transaction is not held open while the user reads it. The window stays open
                // with its list for correction.
                conexao.rollback();
                Mensagem(kJaNoPeriodo, 0);
                return;
            }
            const QDateTime agora = agoraServidor();
            if (inclusao)
                conexao.execute(
                    QStringLiteral(
                        "INSERT INTO FATCONTRATOVEICULO (flTipoServico, cdVeic, dtIncl, dtIni, "
                        "dtFim, cdOpIncl, cdCli, cdcontrato, FLFATURADO) VALUES (:TIPO, :CDVEIC, "
                        ":DTINCL, :DTINI, :DTFIM, :CDOP, :CDCLI, :CDCONTRATO, 0)"),
                    {{QStringLiteral("TIPO"), FlTipoServico},
                     {QStringLiteral("CDVEIC"), v.cdVeic},
                     {QStringLiteral("DTINCL"), agora},
                     {QStringLiteral("DTINI"), v.dtInicio},
                     {QStringLiteral("DTFIM"), v.dtFim},
                     {QStringLiteral("CDOP"), operador},
                     {QStringLiteral("CDCLI"), CdCliente},
                     {QStringLiteral("CDCONTRATO"), contrato}});
            else
                // an invoiced row keeps its start
                conexao.execute(
                    QStringLiteral(
                        "UPDATE FATCONTRATOVEICULO SET DTINI = CASE WHEN ISNULL(FLFATURADO, 0) = 1 "
                        "THEN DTINI ELSE :DTINI END, DTFIM = :DTFIM, CDOPALTER = :CDOP, "
                        "DTALTER = :DTALTER, CDCONTRATO = :CDCONTRATO "
                        "WHERE CDCONTRATOVEIC = :CDCONTRATOVEIC"),
                    {{QStringLiteral("DTINI"), v.dtInicio},
                     {QStringLiteral("DTFIM"), v.dtFim},
                     {QStringLiteral("CDOP"), operador},
                     {QStringLiteral("DTALTER"), agora},
                     {QStringLiteral("CDCONTRATO"), contrato},
                     {QStringLiteral("CDCONTRATOVEIC"), v.cdContratoVeic}});
        }
        conexao.commit();
    } catch (...) {
        // The error may have ended the transaction already, so it is rolled back only if still
        // open. The error is then passed on, which skips the clearing and closing below.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    // Done only after the commit. The empty list and the cleared flag let FormCloseQuery pass
    // without a question when closeForm runs.
    lista_.clear();
    Alterado = false;
    recarregaLista();
    closeForm();
}

// Asks only when there are rows and a change is unsaved. No is the preselected answer, so a hasty
// Enter keeps the window and its list.
bool TfrmCadContratoNewVeiculos::FormCloseQuery() {
    if (lista_.isEmpty() || !Alterado)
        return true;
    return kdv::ui::showMessage(MsgIcon::Question, kAtencao, kdv::contracts::kPerguntaFechamento,
                                MsgButton::Yes | MsgButton::No, MsgButton::No) == MsgButton::Yes;
}
