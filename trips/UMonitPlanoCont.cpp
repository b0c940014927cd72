/*
 * Shows the contingency plan of a customer in an embedded browser, the customer being that of the
 * monitoring or that of the trip. Inicializa expects the customer codes to be set and picks the
 * starting choice; setEscolha checks a radio button, whose toggled signal runs CarregaPlano. That
 * method finds the document's path and the customer's name, and EnderecoDocumentoPlano turns the
 * path into the address the browser loads.
 */
#include "trips/UMonitPlanoCont.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "platform/browser/DocumentBrowser.h"
#include "platform/data/DataSet.h"

namespace kdv::trips {

// A path with a drive letter is moved under the folder configured for that letter: with Unidade_C
// set to /srv/planos, "c:\docs\a.htm" becomes /srv/planos/docs/a.htm. A letter with no folder
// gives an empty address. Paths without a letter just have their slashes turned and are used as
// they are.
QUrl EnderecoDocumentoPlano(const QString& caminho) {
    static const QRegularExpression unidade(QStringLiteral("^([A-Za-z]):[\\\\/]?(.*)$"));
    const QRegularExpressionMatch m = unidade.match(caminho.trimmed());
    if (!m.hasMatch())
        return QUrl::fromLocalFile(
            QDir::cleanPath(QString(caminho.trimmed()).replace(u'\\', u'/')));
    const QString pasta =
        Parametros().value(QStringLiteral("Unidade_") + m.captured(1).toUpper()).trimmed();
    if (pasta.isEmpty())
        return {};
    const QString raiz = QDir::cleanPath(pasta);
    // cleanPath resolves the ".." parts before the comparison: "..\a.htm" under /srv/planos
    // becomes /srv/a.htm and is refused. The slash added to raiz in the test also keeps out a
    // sibling such as /srv/planos2.
    const QString arquivo = QDir::cleanPath(raiz + u'/' + m.captured(2).replace(u'\\', u'/'));
    // "..\" in a stored path must not leave the drive's folder
    if (arquivo != raiz && !arquivo.startsWith(raiz + u'/'))
        return {};
    return QUrl::fromLocalFile(arquivo);
}

}  // namespace kdv::trips

TfrmMonitPlanoCont::TfrmMonitPlanoCont(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitPlanoCont"));
    setWindowTitle(QStringLiteral("Mostra o Plano de Contigência do Cliente"));
    auto* cabecalho = new QLabel(QStringLiteral("Plano de Contingência do Cliente"), client());
    cabecalho->setObjectName(QStringLiteral("lbCabecalho"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    cabecalho->setFont(fonte);
    lbCliente = new QLabel(QStringLiteral("Cliente"), client());
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    dfNomeCli = new QLineEdit(client());
    dfNomeCli->setObjectName(QStringLiteral("dfNomeCli"));
    dfNomeCli->setReadOnly(true);
    rgCliente = new QGroupBox(
        QStringLiteral("Selecionar o PGR considerando o cliente constante na "), client());
    rgCliente->setObjectName(QStringLiteral("rgCliente"));
    rbMonitoracao = new QRadioButton(QStringLiteral("Monitoração"), rgCliente);
    rbMonitoracao->setObjectName(QStringLiteral("rbMonitoracao"));
    rbAutEmb = new QRadioButton(QStringLiteral("Autorização de Embarque"), rgCliente);
    rbAutEmb->setObjectName(QStringLiteral("rbAutEmb"));
    auto* itens = new QHBoxLayout(rgCliente);
    itens->addWidget(rbMonitoracao);
    itens->addWidget(rbAutEmb);
    rgCliente->setEnabled(false);

    // a local document: no scripts, nothing from the network; its links may lead to the
    // operation's other documents
    kdv::browser::BrowserPolicy politica;
    politica.allowNavigation = true;
    politica.allowLocalFiles = true;
    politica.allowScripts = false;
    politica.restrictNetwork = true;
    browser_ = kdv::browser::DocumentBrowser::create(client(), politica);
    browser_->widget()->setObjectName(QStringLiteral("wbPC"));

    bbtAnterior = kdv::forms::newButton(client(), "bbtAnterior", QStringLiteral("Anterior"),
                                        "Anterior|Volta ao documento anterior");
    bbtProximo = kdv::forms::newButton(client(), "bbtProximo", QStringLiteral("Próximo"),
                                       "Próximo|Avança ao próximo documento");
    bbtRetornar = kdv::forms::newButton(client(), "bbtRetornar", QStringLiteral("&Retornar"),
                                        "Retornar|Retorna para a tela anterior");
    setCancelButton(bbtRetornar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(lbCliente);
    topo->addWidget(dfNomeCli, 1);
    topo->addWidget(rgCliente);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bbtAnterior);
    botoes->addWidget(bbtProximo);
    botoes->addStretch();
    botoes->addWidget(bbtRetornar);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(cabecalho);
    vertical->addLayout(topo);
    vertical->addWidget(browser_->widget(), 1);
    vertical->addLayout(botoes);
    resize(900, 600);

    for (QRadioButton* item : {rbMonitoracao, rbAutEmb})
        connect(item, &QRadioButton::toggled, this, [this](bool marcado) {
            // Changing the choice makes both buttons emit toggled, one going off and one going on;
            // reacting to the second alone gives a single load.
            if (marcado)
                kdv::forms::guarded([this] { CarregaPlano(); });
        });
    // history moves of a document that has none are of no consequence
    connect(bbtAnterior, &QPushButton::clicked, this, [this] {
        try {
            browser_->back();
        } catch (...) {
        }
    });
    connect(bbtProximo, &QPushButton::clicked, this, [this] {
        try {
            browser_->forward();
        } catch (...) {
        }
    });
    kdv::forms::connectGuarded(bbtRetornar, this, [this] { closeForm(); });
}

TfrmMonitPlanoCont::~TfrmMonitPlanoCont() = default;

void TfrmMonitPlanoCont::Inicializa() {
    setWindowState(windowState() | Qt::WindowMaximized);
    rgCliente->setEnabled(EscolhaHabilitada);
    // A trip customer takes precedence; with a code of zero or less the monitoring's customer is
    // shown.
    setEscolha(CdCliViag > 0 ? AutorizacaoEmbarque : Monitoracao);
}

void TfrmMonitPlanoCont::FormActivate() {
    maximize();
}

// Checking a button that is already checked emits no signal, so that case loads directly. This
// lets a repeated Inicializa with the same choice still refresh the document.
void TfrmMonitPlanoCont::setEscolha(Escolha e) {
    QRadioButton* alvo = e == AutorizacaoEmbarque ? rbAutEmb : rbMonitoracao;
    if (alvo->isChecked())
        CarregaPlano();
    else
        alvo->setChecked(true);  // the change loads it
}

// Monitoracao is also the answer while neither button is checked, as after construction.
TfrmMonitPlanoCont::Escolha TfrmMonitPlanoCont::escolha() const {
    return rbAutEmb->isChecked() ? AutorizacaoEmbarque : Monitoracao;
}

// The path comes from the customer's own dsArqPCont, else from the PlanoContingenciaPadrao
// parameter, else from kPlanoPadrao. A customer not found therefore still gets the general plan,
// with the name field emptied.
void TfrmMonitPlanoCont::CarregaPlano() {
    QString caminho = kdv::Parametros().value(QStringLiteral("PlanoContingenciaPadrao")).trimmed();
    if (caminho.isEmpty())
        caminho = kdv::trips::kPlanoPadrao;
    // A negative monitoring customer stops the load under either choice, leaving the name and the
    // page as they were; 0 goes on.
    if (CdCliMonit < 0)
        return;
    int cdCli = CdCliMonit;
    if (escolha() == Monitoracao) {
        lbCliente->setText(QStringLiteral("Cliente da Monitoração"));
    } else {
        cdCli = CdCliViag;
        lbCliente->setText(QStringLiteral("Cliente da AE"));
    }
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    QString nome;
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT c.dsArqPCont, p.dsNome FROM CLIENTE c, cadastropfj "
                                      "p WHERE p.cdpfj = c.cdcli AND c.cdcli = :CDCLI"),
                       {{QStringLiteral("CDCLI"), cdCli}}) &&
        !q.isEmpty()) {
        if (const QString arquivo = q.field(0)->asString().trimmed(); !arquivo.isEmpty())
            caminho = arquivo;
        nome = q.field(1)->asString();
    }
    dfNomeCli->setText(nome);
    carregado_ = kdv::trips::EnderecoDocumentoPlano(caminho);
    // The browser is created at the first load, not in the constructor, and kept for later ones.
    if (!browser_->initialized())
        browser_->createBrowser();
    // An empty address loads a blank page, so the previous customer's plan does not stay on screen
    // under the new name.
    browser_->load(carregado_.isEmpty() ? QUrl(QStringLiteral("about:blank")) : carregado_);
}
