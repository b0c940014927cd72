/*
 * Runs the person window through its life: construction, opening, lookup, search, new record,
 * discard and close. Its constructor builds data, pages, field rules and lists in that order, and
 * FormCreate then starts it on no person. A person arrives by code, through CdPFJConsulta and
 * FlModo 'C', or by the text in dfCPF, and Inicializa joins both ways. Modificado, the pending
 * group and cpfCarregado_ decide between them whether a reload may replace what is on screen. The
 * last methods answer the research and attachment pages from the current person row.
 */
#include "registers/UCadPFis.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "registers/UPesqCPFPlaca.h"

using kdv::data::DataSet;
using kdv::registers::PendingGroup;
using kdv::ui::MsgButton;

namespace {
const QString kNaoLocalizado = QStringLiteral("CPF não localizado em nosso banco de dados.");
const QString kDesejaCancelar = QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?");
}  // namespace

// The dot at index 3 marks a formatted CPF; the digit groups are then cut at 0, 4, 8 and 12, so
// "123.456.789-09" gives "12345678909". The other separators are not checked, and a shorter text
// such as "123.4" simply gives "1234", since mid past the end is empty.
QString DesformataCPF(const QString& cpf) {
    if (cpf.size() < 4 || cpf[3] != QLatin1Char('.'))
        return cpf;
    return cpf.mid(0, 3) + cpf.mid(4, 3) + cpf.mid(8, 3) + cpf.mid(12, 2);
}

TfrmCadPFis::TfrmCadPFis(QWidget* owner, bool flModal) : TfrmCadBaseM1(owner), FlModal(flModal) {
    setObjectName(QStringLiteral("frmCadPFis"));
    setWindowTitle(QStringLiteral("Cadastro de perfil profissional"));
    if (FlModal)
        setMdiChild(false);
    // The handlers montaDados connects use cbPais and tbAnexos, which it does not create, so no
    // dataset may be opened before the pages are built.
    montaDados();
    montaPaginas();
    montaRegras();
    montaListas();
    ligaAtalhos();

    // New and Cancel are the window's own (their states follow the pending changes); the rest
    // keep the base's wiring.
    ExcluiCancela = true;
    // Disconnecting with null receivers drops whatever is connected to clicked, so it has to come
    // before the connects below or it would remove them too.
    for (QPushButton* b : {pbNovo, pbExclui})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    connect(pbNovo, &QPushButton::clicked, this, [this] { protege([this] { pbNovoClick(); }); });
    connect(pbExclui, &QPushButton::clicked, this,
            [this] { protege([this] { pbExcluiClick(); }); });
    connect(pbFoto, &QPushButton::clicked, this, [this] { protege([this] { pbFotoClick(); }); });
}

TfrmCadPFis::~TfrmCadPFis() = default;

void TfrmCadPFis::FormCreate() {
    mostraPagina(tbDocs);
    TfrmCadBaseM1::FormCreate();
    // The base step can close the window; reading the lists and the right would then be pointless.
    if (isClosed())
        return;
    InclusaoContinua = false;
    abreListas();
    abreEscolhasDasListas();
    CarregaDadosPessoa(-1);
    // The right is known only from here on, so the validated names' state is placed again right
    // after it.
    TemDireitoNomesValidados = kdv::PossuiDireitoAcesso(QStringLiteral("200092001"));
    HabilitaNomesValidados();
    tbAnexos->AtualizaBotoes();
}

void TfrmCadPFis::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    if (!QueryPri->isActive())
        return;  // the creation step runs before the person query is read
    const bool consulta = FlModo == QLatin1Char('C');
    // Refusing the confirmation leaves the present person on screen. Otherwise the row is replaced
    // and cpfCarregado_ emptied, so that the test below cannot match the CPF of the person just
    // left.
    if (consulta && CdPFJConsulta != codigoPessoa()) {
        // Another person is asked for: what is pending here is saved or dropped first.
        if (Modificado && !ConfirmaAlteracoes())
            return;
        reabrePessoa(CdPFJConsulta);
        cpfCarregado_.clear();
    }
    // With a CPF the whole lookup runs, research list included; without one, the details are read
    // straight by the code, and only in mode 'C'.
    const QString cpf = dfCPF->text().trimmed();
    if (!cpf.isEmpty()) {
        // The person shown with changes pending stays as it is.
        if (!(Pendencias->pendente() && cpf == cpfCarregado_))
            LocalizaPorCPF(cpf);
    } else if (consulta) {
        CarregaDadosPessoa(CdPFJConsulta);
    }
}

bool TfrmCadPFis::dfCPFExit() {
    // A country other than code 1 skips both the check and the lookup; no country chosen counts as
    // code 1.
    if (cbPais->currentIndex() >= 0 && cbPais->currentData().toInt() != 1)
        return true;
    const QString cpf = dfCPF->text().trimmed();
    if (cpf.isEmpty())
        return true;
    if (!kdv::ValidaCPF(cpf)) {
        kdv::controls::ShowPagesOf(dfCPF);
        kdv::controls::FocaControle(dfCPF);
        return false;
    }
    // Leaving the CPF of the person shown while changes are pending reloads nothing: a reload
    // would drop them.
    if (Pendencias->pendente() && cpf == cpfCarregado_)
        return true;
    LocalizaPorCPF(cpf);
    dfCPF->setEditMask(QStringLiteral("99999999999;0;"));
    return true;
}

void TfrmCadPFis::FormActivate() {
    if (FlModal)
        return;
    const QMdiSubWindow* sub = mdiSubWindow();
    // Focus goes to the first field only on an activation that maximizes the window; coming back
    // to one already maximized leaves the focus where it was.
    if (sub ? sub->isMaximized() : isMaximized())
        return;
    maximize();
    FocaPrimeiroCampo();
}

void TfrmCadPFis::FormClose() {
    TfrmCadBaseM1::FormClose();
    for (DataSet* ds : {qPF, qMotorista, qFoto, qConsulta, qOrgaoEmissor, qEstadoCivil, qCidade,
                        qProfissao, qUF, qEntidadeMOPP, qPaisNac, qLocalizaCPF}) {
        // Cached changes are dropped before the close, for the lookup lists as for the written
        // datasets.
        ds->cancelUpdates();
        ds->close();
    }
}

bool TfrmCadPFis::pbPesquisaClick() {
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    TFrmPesqCPFPlaca dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Pesquisa perfil profissional"));
    dialogo.rbCPF->setEnabled(true);
    dialogo.rbCPF->setChecked(true);
    if (dialogo.Executa() != 1)
        return false;
    DataSet busca(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(busca,
                        QStringLiteral("SELECT CDPFJ FROM CADASTROPFJ (NOLOCK) "
                                       "WHERE NRCGCCPF = :cpf"),
                        {{QStringLiteral("cpf"), DesformataCPF(dialogo.Texto())}}))
        return false;
    // No row gives 0, and codes of 0 or below count as not found, as registroSalvo also holds.
    const int codigo = busca.isEmpty() ? 0 : int(busca.field(0)->asInteger());
    if (codigo <= 0) {
        Mensagem(kNaoLocalizado, 1);
        return false;
    }
    // The code found takes the same way in as one set by an opener, including the question about
    // pending changes.
    CdPFJConsulta = codigo;
    FlModo = QLatin1Char('C');
    Inicializa();
    return true;
}

void TfrmCadPFis::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    mostraPagina(tbDocs);
    TfrmCadBaseM1::pbNovoClick();
    // Otherwise the previous person's CPF, typed into the new record while changes are pending,
    // would pass for the one already loaded and skip the lookup.
    cpfCarregado_.clear();
    CarregaDadosPessoa(-666);
    tbPesq->CarregaListaPesquisa(-666, false);
    HabilitaNomesValidados();
    qConsulta->close();
    kdv::controls::FocaControle(dfCPF);
}

void TfrmCadPFis::pbExcluiClick() {
    if (ConfirmaSimNao(kDesejaCancelar, kdv::forms::kConfirmacao) == MsgButton::Yes) {
        try {
            CancelaPendencias();
            // Cleared before pbNovoClick, which would otherwise ask about the changes just
            // discarded.
            Modificado = false;
            pbNovoClick();
        } catch (const std::exception&) {
            // a discard that failed half-way leaves the window as it stands
        }
    }
    HabilitaNomesValidados();
}

void TfrmCadPFis::CancelaPendencias() {
    Pendencias->cancela();
    // The audit row kept for the discarded edit must not go out with a later save.
    auditoria_.reset();
}

// --- what the research and attachment pages ask

int TfrmCadPFis::codigoPesquisa() const {
    return codigoPessoa();
}

QVariant TfrmCadPFis::proprietario() const {
    return {};
}

// An invalid date stands for no licence row as well as for a licence without an expiry date.
QDate TfrmCadPFis::vencimentoCNH() const {
    const kdv::data::Field* f = qMotorista->findField(QStringLiteral("dtVctoCNH"));
    return f && !qMotorista->isEmpty() && !f->isNull() ? f->value().toDate() : QDate();
}

QString TfrmCadPFis::chaveAnexo() const {
    return QString::number(codigoPessoa());
}

QString TfrmCadPFis::nomeAnexo() const {
    const kdv::data::Field* f = QueryPri->findField(QStringLiteral("dsNome"));
    return f && QueryPri->rowCount() > 0 ? f->asString() : QString();
}

bool TfrmCadPFis::registroExibido() const {
    return QueryPri->isActive() && QueryPri->rowCount() > 0;
}

// A row inserted for an unknown CPF is already shown, but counts as saved only once it has a code
// above zero and is no longer new.
bool TfrmCadPFis::registroSalvo() const {
    return registroExibido() && codigoPessoa() > 0 && !kdv::registers::registroNovo(*QueryPri);
}
