/*
 * Lets the operator choose a domain, connects the program to that domain's database and checks
 * name and password against its OP table. A choice runs through cmbDominiosChange, aplicaDominio
 * and ConectaBases, which pass the connection values along in the shared Parametros store;
 * actCarregarExecute then reads OP over the new connection and leaves the operator's data in the
 * same store. DominioPronto says that a domain has been applied, and AtualizaCampos opens the name
 * and password fields accordingly. LoginEfetuado carries the outcome to Executa, which answers
 * false when a shutdown was asked for.
 */
#include "core/login/ULoginM1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStringListModel>

#include "core/data/EncerraAplicacao.h"
#include "core/data/UDM.h"
#include "core/data/UDataModuleUnidac.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/login/ArquivosLogin.h"
#include "core/login/ModulosLogin.h"
#include "core/login/USenha.h"
#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"

using kdv::NameValueList;
using kdv::Parametros;
using kdv::controls::CharCase;
using kdv::controls::DBEdit;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::db::Connection;
using kdv::login::Dominio;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kCaptionAtencao = QStringLiteral("Atenção!");
const QString kCaptionLogin = QStringLiteral("Login");
const QString kInformeUsuarioSenha =
    QStringLiteral("Informe seu nome de usuário e senha de acesso.");
const QString kUsuarioNaoLocalizado = QStringLiteral("Usuário não localizado!");
const QString kSenhaInvalida = QStringLiteral("Senha inválida!");
const QString kUsuarioInativo = QStringLiteral("Usuário Inativo! Contate seu Supervisor.");
const QString kSenhaExpirada = QStringLiteral("Senha expirada. Cadastre uma nova senha de acesso!");
const QString kMonitorados =
    QStringLiteral("A partir deste momento todos os seus acessos estarão sendo monitorados.");
const QString kCaptionSeguranca = QStringLiteral("Aviso de Segurança");
const QString kHistorico =
    QStringLiteral("Os dados contidos no histórico vão até o dia 26/06/2015");
const QString kInformeParaTroca =
    QStringLiteral("Informe seu Nome de Usuário e Senha atual para efetuar a troca de senha.");
const QString kNaoLocalizadoParaTroca = QStringLiteral(
    "Usuário não localizado! Informe seu Nome de Usuário e Senha atual para efetuar a troca de "
    "senha");
const QString kEncerrar = QStringLiteral("Deseja encerrar este aplicativo?");
const QString kSemConexao = QStringLiteral(
    "Não foi possível estabelecer a conexão com o sistema. Certifique-se que tenha selecionado o "
    "Domínio de Trabalho correto e que suas configurações de acesso ao Domínio selecionado estão "
    "presentes em seu computador. Se esta situação persistir, entre em contato com seu setor de "
    "Suporte.");
const QString kRamalObrigatorio = QStringLiteral("'Ramal' campo Obrigatório!");
const QString kRamalInvalido = QStringLiteral("Ramal Inválido!");

QString semAlias(const QString& alias) {
    return QStringLiteral("O acesso ao banco de dados via BDE (alias ") + alias +
           QStringLiteral(") não está presente em seu ") +
           QStringLiteral("computador. Verifique com seu setor de Suporte.");
}

// A column the query did not return reads as empty text, so callers cannot tell it from an empty
// value.
QString campo(const DataSet& q, const char* nome) {
    const kdv::data::Field* f = q.findField(QLatin1String(nome));
    return f ? f->asString() : QString();
}

// Null and missing columns count as 0: an operator whose FLATIVO is null is treated as inactive,
// and a null FLRAMALLOGIN asks for no extension.
int inteiro(const DataSet& q, const char* nome) {
    const kdv::data::Field* f = q.findField(QLatin1String(nome));
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

// The field itself turns what is typed into capitals; pbMudaSenhaClick relies on this and
// upper-cases only the stored password.
DBEdit* maiusculas(QWidget* parent, const char* name) {
    auto* edit = new DBEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCharCase(CharCase::Upper);
    return edit;
}

// The OK button stays disabled under the database-wait cursor while the login runs.
class Aguarde {
public:
    explicit Aguarde(QPushButton* botao) : botao_(botao) {
        botao_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on every way out of the login, early returns and exceptions included, so the cursor and
    // the button come back without each path having to restore them.
    ~Aguarde() {
        QApplication::restoreOverrideCursor();
        botao_->setEnabled(true);
    }

private:
    QPushButton* botao_;
};

void mostraErro(const std::exception& e) {
    kdv::ui::showMessage(MsgIcon::None, QString(), kdv::MensagemDoErro(e));
}

}  // namespace

// Creates the controls first and connects their signals last, so filling the server list here does
// not set off cbServidorChange.
TfrmLogin::TfrmLogin(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login do Aplicativo"));
    sbar->hide();

    auto* grid = new QGridLayout(client());
    lbModulo1 = new QLabel(client());
    lbModulo1->setObjectName(QStringLiteral("lbModulo1"));
    lbModulo2 = new QLabel(client());
    lbModulo2->setObjectName(QStringLiteral("lbModulo2"));
    grid->addWidget(lbModulo1, 0, 0, 1, 2);
    grid->addWidget(lbModulo2, 1, 0, 1, 2);

    cmbDominios = new QComboBox(client());
    cmbDominios->setObjectName(QStringLiteral("cmbDominios"));
    dfNomeAcesso = maiusculas(client(), "dfNomeAcesso");
    dfNomeAcesso->setEnabled(false);
    dfSenha = maiusculas(client(), "dfSenha");
    dfSenha->setEchoMode(QLineEdit::Password);
    dfSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));  // "#"
    cbServidor = new QComboBox(client());
    cbServidor->setObjectName(QStringLiteral("cbServidor"));
    cbServidor->addItems({QStringLiteral("PRODUÇÃO"), QStringLiteral("HISTÓRICO")});
    // Adding items to an empty combo selects the first one; -1 takes that back, so the text is
    // empty until a server is chosen, which AtualizaCampos checks.
    cbServidor->setCurrentIndex(-1);
    edtRamal = maiusculas(client(), "edtRamal");
    edtRamal->setMaxLength(4);
    edtRamal->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtRamal));

    auto* lbDominio = new QLabel(QStringLiteral("Selecione o domínio de trabalho"), client());
    lbServidor = new QLabel(QStringLiteral("Servidor"), client());
    lbRamal = new QLabel(QStringLiteral("Ramal"), client());
    const std::pair<QLabel*, QWidget*> rows[] = {
        {lbDominio, cmbDominios},
        {new QLabel(QStringLiteral("Nome de Acesso"), client()), dfNomeAcesso},
        {new QLabel(QStringLiteral("Senha"), client()), dfSenha},
        {lbServidor, cbServidor},
        {lbRamal, edtRamal},
    };
    // Rows 0 and 1 hold the two module labels.
    int row = 2;
    for (const auto& [label, control] : rows) {
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    }
    // These two pairs appear on demand: the server for domain 1 in the module with code 40, from
    // aplicaDominio, and the extension from CarregaRamal.
    for (QWidget* w : {static_cast<QWidget*>(lbServidor), static_cast<QWidget*>(cbServidor),
                       static_cast<QWidget*>(lbRamal), static_cast<QWidget*>(edtRamal)})
        w->hide();

    actCarregar = new QAction(this);
    actCarregar->setObjectName(QStringLiteral("actCarregar"));
    pbOK = kdv::forms::newButton(client(), "pbOK", QStringLiteral("&OK"), "");
    pbMudaSenha =
        kdv::forms::newButton(client(), "pbMudaSenha", QStringLiteral("Troca &Senha"), "");
    pbMudaSenha->setEnabled(false);
    pbRetorna = kdv::forms::newButton(client(), "pbRetorna", QStringLiteral("&Encerra"), "");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pbOK);
    buttons->addWidget(pbMudaSenha);
    buttons->addWidget(pbRetorna);
    grid->addLayout(buttons, row, 0, 1, 2);
    setDefaultButton(pbOK);
    setCancelButton(pbRetorna);

    ADOqryDominios = new DataSet(ConnectionFamily::Ado, kdv::data::kConexaoDominio, this);
    ADOqryDominios->setObjectName(QStringLiteral("ADOqryDominios"));
    listaLogins = new QCompleter(new QStringListModel(this), this);
    listaLogins->setCaseSensitivity(Qt::CaseInsensitive);
    // Completed in the field itself: a drop-down list would cover "Senha" and take the click
    // meant for it, leaving the password to be typed into the visible name field.
    listaLogins->setCompletionMode(QCompleter::InlineCompletion);
    dfNomeAcesso->setCompleter(listaLogins);

    connect(actCarregar, &QAction::triggered, this, &TfrmLogin::actCarregarExecute);
    connect(pbOK, &QPushButton::clicked, actCarregar, &QAction::trigger);
    connect(pbMudaSenha, &QPushButton::clicked, this, &TfrmLogin::pbMudaSenhaClick);
    connect(pbRetorna, &QPushButton::clicked, this, &TfrmLogin::pbRetornaClick);
    connect(cmbDominios, &QComboBox::currentIndexChanged, this, &TfrmLogin::cmbDominiosChange);
    connect(cbServidor, &QComboBox::currentIndexChanged, this, &TfrmLogin::cbServidorChange);
    // The password field opens and closes with the name, so it follows each change of the text,
    // including clear().
    connect(dfNomeAcesso, &QLineEdit::textChanged, this, &TfrmLogin::AtualizaCampos);
    for (QWidget* w : {static_cast<QWidget*>(dfNomeAcesso), static_cast<QWidget*>(dfSenha),
                       static_cast<QWidget*>(edtRamal)})
        w->installEventFilter(this);
    // The open list is a window of its own, and its Show and Hide events are what eventFilter
    // needs, not those of the combo.
    cmbDominios->view()->window()->installEventFilter(this);
}

TfrmLogin::~TfrmLogin() = default;

bool TfrmLogin::Executa(QWidget* owner) {
    TfrmLogin* janela = kdv::forms::Forms::create<TfrmLogin>(owner);
    if (!janela)
        return false;
    // Applying the last session's domain while the window is being made may already have failed
    // and asked for the shutdown; the window is then not run.
    if (!kdv::data::EncerramentoPedido())
        kdv::ui::ModalRunner::current().run(*janela);
    // Read before the delete, as the flag lives in the window.
    const bool efetuado = janela->LoginEfetuado && !kdv::data::EncerramentoPedido();
    delete janela;
    return efetuado;
}

// The module comes before the domains because applying a domain tests CodModuloLogin, and the
// preselected one is applied while carregaDominios is still running.
void TfrmLogin::FormCreate() {
    TfrmBase::FormCreate();
    ExigeRamal = false;
    AplicandoDominioInicial = false;
    dfNomeAcesso->clear();

    const kdv::login::ModuloLogin modulo =
        kdv::login::ModuloDoExecutavel(kdv::AppIdentity::instance().exePath());
    CodModuloLogin = modulo.codModulo;
    ExigeRamal = modulo.exigeRamal;
    lbModulo1->setText(QStringLiteral("KDV - ") + modulo.texto);
    lbModulo2->setText(lbModulo1->text());

    carregaDominios();
    carregaLogins();
    // A preselected domain has been applied by now through the combo's signal, which also cleared
    // AplicandoDominioInicial; this call does not apply it a second time.
    cmbDominiosChange();
    AtualizaCampos();
    // With the domain already chosen the operator starts with the name.
    if (DominioPronto && dfNomeAcesso->isEnabled())
        dfNomeAcesso->setFocus();
}

// The domain connection serves the domain list and the server lookup of ConectaBases, which opens
// it again when it finds it closed.
void TfrmLogin::FormClose() {
    Connection::named(kdv::data::kConexaoDominio).close();
}

// Fills the combo and dominios_ side by side. When the connection or the query fails, both keep
// what they had; an exception is shown and goes no further, so the window still opens.
void TfrmLogin::carregaDominios() {
    try {
        Connection& conexao = Connection::named(kdv::data::kConexaoDominio);
        conexao.close();
        conexao.setConnectionString(kdv::login::StringConexaoDominio());
        conexao.open();
        if (conexao.isOpen() &&
            kdv::AdoSelectSQL(*ADOqryDominios, QStringLiteral("EXEC SPRETORNADOMINIOS 1 "))) {
            // The first addItem selects an entry, and without the block that would run
            // cmbDominiosChange on a half-built list.
            const QSignalBlocker block(cmbDominios);
            cmbDominios->clear();
            dominios_.clear();
            for (ADOqryDominios->first(); !ADOqryDominios->eof(); ADOqryDominios->next()) {
                Dominio d;
                d.cdDominio = inteiro(*ADOqryDominios, "cdDominio");
                d.dsNomeDominio = campo(*ADOqryDominios, "DSNOMEDOMINIO");
                d.dsDataBaseName = campo(*ADOqryDominios, "dsDataBaseName");
                d.dsNumeroIP = campo(*ADOqryDominios, "dsNumeroIP");
                d.dsNomeAliasBDE = campo(*ADOqryDominios, "dsNomeAliasBDE");
                d.dsLoginBanco = campo(*ADOqryDominios, "dsLoginBanco");
                d.dsSenhaBanco = campo(*ADOqryDominios, "dsSenhaBanco");
                d.flBaseCliente = campo(*ADOqryDominios, "FLBASECLIENTE");
                // Row and combo item are added together, in the same order: dominioEscolhido uses
                // the combo's index to find the row, so neither list may be sorted or filtered
                // alone.
                dominios_.append(d);
                cmbDominios->addItem(d.dsNomeDominio.toUpper());
            }
            // Takes back the automatic selection; preselecionaDominio does nothing when an entry
            // is already current.
            cmbDominios->setCurrentIndex(-1);
        }
        preselecionaDominio();
    } catch (const std::exception& e) {
        mostraErro(e);
    }
}

// Chooses the domain stored in the file by registraLogin. A missing file, a blank first line or a
// name no longer in the list leaves the choice to the operator.
void TfrmLogin::preselecionaDominio() {
    const QString arquivo = kdv::AppIdentity::instance().programFile(kdv::login::kArquivoDominio);
    if (cmbDominios->currentIndex() >= 0 || !QFile::exists(arquivo))
        return;
    const QString nome = kdv::login::LeLinhas(arquivo).value(0);
    if (nome.trimmed().isEmpty())
        return;
    // Domain names are matched without regard to case, as the list shows them in capitals.
    const int indice = cmbDominios->findText(nome, Qt::MatchFixedString);
    if (indice < 0)
        return;
    // Must be set before the index: the signal runs cmbDominiosChange at once, and since the combo
    // has no focus at start-up, the domain would otherwise be displayed without being applied.
    AplicandoDominioInicial = true;
    cmbDominios->setCurrentIndex(indice);
}

// The cast holds because the constructor gives the completer a QStringListModel; without the file
// the list stays empty and registraLogin starts it.
void TfrmLogin::carregaLogins() {
    const QString arquivo = kdv::AppIdentity::instance().programFile(kdv::login::kArquivoLogins);
    if (QFile::exists(arquivo))
        static_cast<QStringListModel*>(listaLogins->model())
            ->setStringList(kdv::login::LeLinhas(arquivo));
}

// Points into dominios_, so the result must not be kept across a reload of the list. Null when
// nothing is selected.
const Dominio* TfrmLogin::dominioEscolhido() const {
    const int indice = cmbDominios->currentIndex();
    return indice >= 0 && indice < dominios_.size() ? &dominios_[indice] : nullptr;
}

void TfrmLogin::cmbDominiosChange() {
    // Only the operator's choice, or the domain of the last session, applies a domain.
    const bool escolhaDoOperador =
        cmbDominios->isEnabled() && (cmbDominios->hasFocus() || cmbDominios->view()->isVisible());
    if (escolhaDoOperador || AplicandoDominioInicial) {
        if (const Dominio* d = dominioEscolhido())
            aplicaDominio(*d);
        // The flag serves one change; later ones count only as the operator's own choice.
        AplicandoDominioInicial = false;
    }
    AtualizaCampos();
}

// Order matters: the old connections are closed, the store gets the new values, the database is
// checked, and only then is the domain marked ready and connected. Until that mark the name field
// stays disabled, so nobody can log in against a half-applied domain.
void TfrmLogin::aplicaDominio(const Dominio& dominio) {
    NameValueList& p = Parametros();
    try {
        DominioPronto = false;
        CodDominio = dominio.cdDominio;
        cbServidor->hide();
        lbServidor->hide();
        dfNomeAcesso->setEnabled(false);

        // Both are closed before the store changes, so nothing goes on using the previous domain's
        // database under the new domain's values.
        Connection::named(kdv::data::kConexaoAdoDbGeral).close();
        Connection::named(kdv::data::kConexaoDb).close();

        p.setValue(QStringLiteral("DATABASENAME"), dominio.dsDataBaseName);
        p.setValue(QStringLiteral("SERVERNAME"), dominio.dsNumeroIP);
        p.setValue(QStringLiteral("ALIASNAME"), dominio.dsNomeAliasBDE);
        p.setValue(QStringLiteral("USER"), dominio.dsLoginBanco);

        try {
            Connection& unidac = Connection::named(kdv::data::kConexaoUnidac);
            // Starts from the connection's present data, so keys that are not set below keep their
            // values.
            kdv::db::ConnectionData dados = unidac.data();
            dados.setValue(QStringLiteral("Provider"), kdv::login::ProvedorInstalacao());
            dados.setValue(QStringLiteral("Data Source"), dominio.dsNumeroIP);
            dados.setValue(QStringLiteral("Initial Catalog"), dominio.dsDataBaseName);
            dados.setValue(QStringLiteral("User ID"), dominio.dsLoginBanco);
            if (!dominio.dsSenhaBanco.isEmpty())
                dados.setValue(QStringLiteral("Password"),
                               kdv::login::Desembaralha(dominio.dsSenhaBanco));
            unidac.setConnectionString(dados.toString());
        } catch (const std::exception&) {
            // the key generator reports its own failures when it first connects
        }

        p.setValue(QStringLiteral("ACESSOPORDOMINIO"), cmbDominios->currentText());

        // Stand-in for the BDE alias: the domain's database must be one this installation opens.
        if (!kdv::login::BancoAcessivel(dominio.dsNumeroIP, dominio.dsDataBaseName)) {
            kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao,
                                 semAlias(p.value(QStringLiteral("ALIASNAME"))));
            // Leaves with DominioPronto false: AtualizaCampos then does not touch the name field,
            // which stays disabled until another domain is applied.
            AplicandoDominioInicial = false;
            return;
        }

        if (CodDominio == 1 && CodModuloLogin == 40) {
            const QSignalBlocker block(cbServidor);
            cbServidor->setCurrentIndex(-1);
            cbServidor->show();
            lbServidor->show();
        }
        // Set before ConectaBases runs; a failure there does not take it back but asks for the
        // shutdown.
        DominioPronto = true;
        pbMudaSenha->setEnabled(true);

        if (!dominio.dsSenhaBanco.isEmpty())
            p.setValue(QStringLiteral("PASSWORD"), kdv::login::Desembaralha(dominio.dsSenhaBanco));
        p.setValue(QStringLiteral("BlobsToCache"), QStringLiteral("4096"));
        p.setValue(QStringLiteral("BlobSize"), QStringLiteral("256"));
        // The alias, server and database follow in ConectaBases, which runs below.
        NameValueList& db1 = kdv::data::Tdm::ParametrosDb1();
        // These two are written here because ConectaBases sets only alias, server and database in
        // this list.
        db1.setValue(QStringLiteral("USER NAME"), p.value(QStringLiteral("USER")));
        db1.setValue(QStringLiteral("PASSWORD"), p.value(QStringLiteral("PASSWORD")));

        // The same case as code 40 above: Palvorin is the last row of the module table that gives
        // a code, so a path containing it ends with 40.
        if (CodDominio == 1 &&
            kdv::AppIdentity::instance().exePath().toUpper().contains(QLatin1String("PALVORIN"))) {
            // PRODUÇÃO is preselected silently: cbServidorChange would clear the fields and
            // connect once more, besides the call below.
            const QSignalBlocker block(cbServidor);
            cbServidor->setEnabled(true);
            cbServidor->setCurrentIndex(0);
            cbServidor->setFocus();
        }
        AplicandoDominioInicial = false;
        // Comes after the server choice because the lookup inside reads the current index of
        // cbServidor.
        ConectaBases();
    } catch (const std::exception& e) {
        AplicandoDominioInicial = false;
        mostraErro(e);
    }
    AtualizaCampos();
}

// Opens the two general connections on the same server, database and user, taken from the store.
// It runs for a newly applied domain and again for each change of server, so it closes both first
// and works out SERVERNAME anew.
void TfrmLogin::ConectaBases() {
    NameValueList& p = Parametros();
    if (p.value(QStringLiteral("user")) == QLatin1String("sa"))
        p.setValue(QStringLiteral("user"), QStringLiteral("Sistema"));
    try {
        Connection& ado = Connection::named(kdv::data::kConexaoAdoDbGeral);
        Connection& db = Connection::named(kdv::data::kConexaoDb);
        ado.close();
        db.close();

        if (CodDominio == 1 && CodModuloLogin == 40) {
            try {
                Connection& dominio = Connection::named(kdv::data::kConexaoDominio);
                // FormClose or a failed start may have left it closed, so it is opened on demand.
                if (!dominio.isOpen()) {
                    dominio.setConnectionString(kdv::login::StringConexaoDominio());
                    dominio.open();
                }
                DataSet q(ConnectionFamily::Ado, kdv::data::kConexaoDominio);
                // The combo's index is the code looked up: 0 for PRODUÇÃO, 1 for HISTÓRICO. DSDESC
                // of that row replaces the server; with no such row SERVERNAME stays as it was.
                q.open(QStringLiteral("SELECT DSDESC FROM COMBOFIXA (NOLOCK) WHERE DSCHAVE = "
                                      "'CONFIGSERV' AND CDCODIGO = ") +
                       QString::number(cbServidor->currentIndex()));
                if (!q.isEmpty())
                    p.setValue(QStringLiteral("SERVERNAME"), campo(q, "DSDESC"));
            } catch (const std::exception&) {
                // the domain's own server stays
            }
        } else if (const Dominio* d = dominioEscolhido()) {
            p.setValue(QStringLiteral("SERVERNAME"), d->dsNumeroIP);
        }

        const QString servidor = p.value(QStringLiteral("SERVERNAME"));
        const QString banco = p.value(QStringLiteral("DATABASENAME"));
        const QString usuario = p.value(QStringLiteral("USER"));
        const QString senha = p.value(QStringLiteral("PASSWORD"));
        NameValueList& db1 = kdv::data::Tdm::ParametrosDb1();
        db1.setValue(QStringLiteral("ALIASNAME"), p.value(QStringLiteral("ALIASNAME")));
        db1.setValue(QStringLiteral("SERVER NAME"), servidor);
        db1.setValue(QStringLiteral("DATABASE NAME"), banco);
        db.setConnectionString(kdv::login::StringConexao(servidor, banco, usuario, senha));
        db.open();

        // Only this connection carries an application name, in capitals: "Quintar.exe" with
        // nrVersao "2.1" becomes "QUINTAR 2.1".
        const QString aplicacao = kdv::login::NomeAplicacao(
            kdv::AppIdentity::instance().exeFileName(), p.value(QStringLiteral("nrVersao")));
        ado.setConnectionString(
            kdv::login::StringConexao(servidor, banco, usuario, senha, aplicacao.toUpper()));
        ado.open();
    } catch (const std::exception& e) {
        MsgAviso(kSemConexao + QLatin1Char('\n') + QStringLiteral("Erro ocorrido: ") +
                     kdv::MensagemDoErro(e),
                 kdv::data::kCaptionInicializacao);
        // No login is possible without these connections, so the program is asked to end. During
        // creation the window is not visible yet and is not closed here; Executa sees the request
        // and does not run it.
        kdv::data::EncerraAplicacao();
        if (isVisible())
            closeForm();
    }
}

// Opens the name field once a domain is ready and a server is chosen where one is asked for. With
// the server combo shown at index -1 its text is empty and the name stays closed. It never closes
// the name field for want of a domain; aplicaDominio does that.
void TfrmLogin::AtualizaCampos() {
    if (cmbDominios->currentIndex() >= 0 && DominioPronto)
        dfNomeAcesso->setEnabled(!cbServidor->currentText().isEmpty() || cbServidor->isHidden());
    // A name of blanks alone counts as empty.
    dfSenha->setEnabled(!dfNomeAcesso->text().trimmed().isEmpty());
}

// Shows the message and unlocks the domain list that actCarregarExecute locked, so the operator
// can also try another domain. A null foco leaves the focus where it is; seleciona matters for
// line edits alone, so that typing replaces the refused text.
void TfrmLogin::erroLogin(const QString& mensagem, QWidget* foco, bool seleciona) {
    kdv::ui::showMessage(MsgIcon::Error, kCaptionLogin, mensagem);
    cmbDominios->setEnabled(true);
    if (!foco)
        return;
    foco->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(foco); edit && seleciona)
        edit->selectAll();
}

// Checks in a fixed order: fields filled, extension, operator found, password, active, password
// not expired. The first that fails ends the attempt, and the store receives the operator's data
// only after the last one.
void TfrmLogin::actCarregarExecute() {
    if (dfNomeAcesso->text().trimmed().isEmpty() || dfSenha->text().trimmed().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao, kInformeUsuarioSenha);
        return;
    }
    // Locked so that the domain cannot change under the queries below.
    cmbDominios->setEnabled(false);
    // CarregaRamal set both flags when the name field was left; either one at 1, the operator's or
    // the group's, makes the extension obligatory.
    if (ExigeRamal && (FlRamalOp == 1 || FlRamalGrupo == 1) && !ValidaRamal())
        return;

    // Declared outside the try, so it still holds while the handler shows its message.
    const Aguarde aguarde(pbOK);
    try {
        DataSet op(ConnectionFamily::Bde, kdv::data::kConexaoDb);
        if (!kdv::SelectSQL(op,
                            QStringLiteral("SELECT CDOP, DSNOMEACESSO, DSNOMEOP, DSSENHA, FLATIVO, "
                                           "FLADMINISTRADOR FROM OP (NOLOCK) "
                                           "WHERE DSNOMEACESSO = :DSNOMEACESSO"),
                            {{QStringLiteral("DSNOMEACESSO"), dfNomeAcesso->text()}})) {
            cmbDominios->setEnabled(true);
            return;
        }
        if (!op.isEmpty())
            op.first();
        // No row and a row without a code end alike, as a user not found.
        const QString cdOp = op.isEmpty() ? QString() : campo(op, "CDOP");
        if (cdOp.isEmpty()) {
            erroLogin(kUsuarioNaoLocalizado, dfNomeAcesso, true);
            return;
        }
        // Passwords are kept as the suite's shared operator table has them, compared in capitals.
        if (dfSenha->text().toUpper() != campo(op, "DSSENHA").toUpper()) {
            erroLogin(kSenhaInvalida, dfSenha, true);
            return;
        }
        // Comes after the password, so the inactive notice is given only to someone who typed the
        // right one.
        if (inteiro(op, "FLATIVO") == 0) {
            erroLogin(kUsuarioInativo, pbRetorna, false);
            return;
        }
        // The login does not go on after the change: pbMudaSenhaClick uses the name and password
        // still in the fields, then clears them, and the operator logs in again with the new one.
        if (kdv::SenhaExpirada(cdOp.toInt())) {
            erroLogin(kSenhaExpirada, nullptr, false);
            pbMudaSenhaClick();
            return;
        }

        // Writes only when the typed extension differs from the one CarregaRamal read: "2041" over
        // "2041" runs no UPDATE.
        if (ExigeRamal && edtRamal->text().trimmed() != RamalCadastrado) {
            DataSet ramal(ConnectionFamily::Bde, kdv::data::kConexaoDb);
            kdv::ExecuteSQL(ramal,
                            QStringLiteral("UPDATE OP SET NRRAMAL = :NRRAMAL WHERE DSNOMEACESSO = "
                                           ":DSNOMEACESSO AND FLATIVO = 1"),
                            {{QStringLiteral("NRRAMAL"), edtRamal->text().trimmed()},
                             {QStringLiteral("DSNOMEACESSO"), dfNomeAcesso->text()}});
        }
        // May be null when no entry is current; FLBASECLIENTE is then stored empty.
        const Dominio* dominio = dominioEscolhido();
        // Set before closeForm, as Executa reads it once the modal run ends.
        LoginEfetuado = true;
        NameValueList& p = Parametros();
        p.setValue(QStringLiteral("CODUSR"), cdOp);
        p.setValue(QStringLiteral("NOMEUSR"), campo(op, "DSNOMEACESSO"));
        p.setValue(QStringLiteral("NOMEOP"), campo(op, "DSNOMEOP"));
        p.setValue(QStringLiteral("FLADMINISTRADOR"), campo(op, "FLADMINISTRADOR"));
        p.setValue(QStringLiteral("FLBASECLIENTE"), dominio ? dominio->flBaseCliente : QString());
        kdv::ui::showMessage(MsgIcon::Warning, kCaptionSeguranca, kMonitorados);
        closeForm();
        // Index 1 is HISTÓRICO. The window object still exists after closeForm, since Executa
        // deletes it, so its fields can be read here and in registraLogin.
        if (cbServidor->currentIndex() == 1)
            kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao, kHistorico);
        registraLogin();
    } catch (const std::exception& e) {
        kdv::ui::showMessage(MsgIcon::Error, kCaptionLogin, kdv::MensagemDoErro(e));
        cmbDominios->setEnabled(true);
    }
}

// Remembers the name for completion and the domain for the next start. Names are compared without
// regard to case, so "MARIA" is not added beside "maria"; a new one goes to the end.
void TfrmLogin::registraLogin() {
    auto* modelo = static_cast<QStringListModel*>(listaLogins->model());
    QStringList logins = modelo->stringList();
    if (!logins.contains(dfNomeAcesso->text(), Qt::CaseInsensitive)) {
        logins.append(dfNomeAcesso->text());
        modelo->setStringList(logins);
    }
    // Convenience files only: a folder that cannot be written loses nothing of the login.
    const kdv::AppIdentity& id = kdv::AppIdentity::instance();
    kdv::login::GravaLinhas(id.programFile(kdv::login::kArquivoLogins), logins);
    const QString dominio = id.programFile(kdv::login::kArquivoDominio);
    // Removed first, so that if the write fails no earlier domain is left to be preselected at the
    // next start.
    QFile::remove(dominio);
    kdv::login::GravaLinhas(dominio, {cmbDominios->currentText()});
}

// Opens the password window only for an active operator whose present password is in the field. It
// is reached from its button and from the login itself when the password has expired.
void TfrmLogin::pbMudaSenhaClick() {
    if (dfNomeAcesso->text().trimmed().isEmpty() || dfSenha->text().trimmed().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao, kInformeParaTroca);
        return;
    }
    // Disabled against a second click while the query and the password window are running; the end
    // of the method enables it again, after an error too.
    pbMudaSenha->setEnabled(false);
    try {
        DataSet op(ConnectionFamily::Bde, kdv::data::kConexaoDb);
        const bool lido = kdv::SelectSQL(
            op,
            QStringLiteral("SELECT CDOP, DSSENHA FROM OP (NOLOCK) WHERE FLATIVO = 1 AND "
                           "DSNOMEACESSO = :DSNOMEACESSO"),
            {{QStringLiteral("DSNOMEACESSO"), dfNomeAcesso->text()}});
        if (lido && !op.isEmpty())
            op.first();
        // lido separates a query that failed from one without rows: only the latter, or a wrong
        // password, brings the message below.
        if (lido && !op.isEmpty() && dfSenha->text() == campo(op, "DSSENHA").toUpper()) {
            // Creation answers nothing when the window closed itself while being made.
            if (auto* senha = kdv::forms::Forms::create<TfrmSenha>(this)) {
                // Both are set before the window runs, so that it knows whose password it changes.
                senha->CodOperador = inteiro(op, "CDOP");
                senha->NomeAcesso = dfNomeAcesso->text();
                kdv::ui::ModalRunner::current().run(*senha);
                delete senha;
            }
            // Done whether or not the password was changed, and also when the window could not be
            // made. Clearing the name disables the password field through AtualizaCampos.
            dfNomeAcesso->clear();
            dfSenha->clear();
            dfNomeAcesso->setFocus();
            // CarregaRamal shows the pair again when the next name calls for it.
            if (ExigeRamal) {
                lbRamal->hide();
                edtRamal->hide();
            }
        } else if (lido) {
            kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao, kNaoLocalizadoParaTroca);
        }
    } catch (const std::exception& e) {
        mostraErro(e);
    }
    pbMudaSenha->setEnabled(true);
    AtualizaCampos();
}

// The flag is reset before the question, so whichever answer is given this path cannot count as a
// login.
void TfrmLogin::pbRetornaClick() {
    LoginEfetuado = false;
    if (ConfirmaSimNao(kEncerrar, QStringLiteral("Confirmação")) == MsgButton::Yes) {
        kdv::data::EncerraAplicacao();
        closeForm();
    } else {
        dfNomeAcesso->setFocus();
    }
}

// Only domain 1 offers a choice of server. The other server has its own operator table, so name
// and password are emptied before the connections move there.
void TfrmLogin::cbServidorChange() {
    if (CodDominio != 1)
        return;
    dfNomeAcesso->clear();
    dfSenha->clear();
    ConectaBases();
}

// Reads what the typed name requires about the extension and keeps the stored password and
// extension for dfSenhaExit and the login.
void TfrmLogin::CarregaRamal() {
    // Reset first: if the query fails or finds nobody, the previous name's demand does not remain.
    FlRamalOp = 0;
    FlRamalGrupo = 0;
    DataSet op(ConnectionFamily::Bde, kdv::data::kConexaoDb);
    // The inner join returns no row for an operator without a group, who is then treated like an
    // unknown name and asked for no extension.
    if (!kdv::SelectSQL(op,
                        QStringLiteral("SELECT O.FLRAMALLOGIN, O.NRRAMAL, G.FLRAMALLOGIN AS "
                                       "FLRAMALGRUPO, O.DSSENHA FROM OP O (NOLOCK) "
                                       "INNER JOIN dbo.grupousuario G (NOLOCK) "
                                       "ON G.cdgrupo = O.cdgrupo "
                                       "WHERE O.FLATIVO = 1 AND O.DSNOMEACESSO = :DSNOMEACESSO"),
                        {{QStringLiteral("DSNOMEACESSO"), dfNomeAcesso->text()}}) ||
        op.isEmpty())
        return;
    op.first();
    FlRamalOp = inteiro(op, "FLRAMALLOGIN");
    FlRamalGrupo = inteiro(op, "FLRAMALGRUPO");
    SenhaCadastrada = campo(op, "DSSENHA");
    if (FlRamalOp == 1 || FlRamalGrupo == 1) {
        lbRamal->show();
        edtRamal->show();
        RamalCadastrado = campo(op, "NRRAMAL");
        // The registered extension is offered as it stands; left unchanged, it causes no UPDATE at
        // login.
        edtRamal->setText(RamalCadastrado);
    }
}

// Accepts four characters, the field's maximum: an empty field is reported as obligatory and "123"
// as invalid. On refusal the focus returns with the text selected, so callers need not move it.
bool TfrmLogin::ValidaRamal() {
    if (edtRamal->text().trimmed().isEmpty())
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso"), kRamalObrigatorio);
    else if (edtRamal->text().size() < 4)
        kdv::ui::showMessage(MsgIcon::Error, kCaptionLogin, kRamalInvalido);
    else
        return true;
    edtRamal->setFocus();
    edtRamal->selectAll();
    return false;
}

// Moves on to the password before the query runs. Reached only through eventFilter, in a module
// that may require an extension.
void TfrmLogin::dfNomeAcessoExit() {
    if (kdv::forms::canTakeFocus(dfSenha))
        dfSenha->setFocus();
    CarregaRamal();
}

// The extension can be edited only while the typed password equals the stored one read by
// CarregaRamal; the focus goes there only if the field is shown.
void TfrmLogin::dfSenhaExit() {
    const bool confere = dfSenha->text() == SenhaCadastrada;
    lbRamal->setEnabled(confere);
    edtRamal->setEnabled(confere);
    if (confere && edtRamal->isVisible())
        edtRamal->setFocus();
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbDominios->view()->window()) {
        // A domain picked from the open list: the operator goes on with the name. The list
        // closes before it changes the domain, so the check waits for the change. The arrow keys
        // on the closed list keep the cursor there, to step through the domains.
        if (event->type() == QEvent::Show)
            indiceAoAbrirLista_ = cmbDominios->currentIndex();
        else if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (cmbDominios->currentIndex() != indiceAoAbrirLista_ && DominioPronto &&
                        dfNomeAcesso->isEnabled())
                        dfNomeAcesso->setFocus();
                },
                Qt::QueuedConnection);
    }
    if (ExigeRamal && event->type() == QEvent::FocusOut) {
        // Leaving a field for another of this window; a popup or another window is no leave.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == dfNomeAcesso) {
                dfNomeAcessoExit();
            } else if (watched == dfSenha) {
                dfSenhaExit();
            } else if (watched == edtRamal && !validandoRamal_) {
                // ValidaRamal shows a message and moves the focus, which can bring another
                // FocusOut of the same field; the flag keeps that from starting a second check.
                validandoRamal_ = true;
                ValidaRamal();
                validandoRamal_ = false;
            }
        }
    }
    // The filter only observes: each event still goes to the base class, which decides whether it
    // is consumed.
    return TfrmBase::eventFilter(watched, event);
}
