// The web route viewer: its browser's creation retried on the clock, the toolbar's guards, the
// windows it opens and what it writes back into the trip context, and its opening from the
// consult; offscreen, with a fake browser and stand-ins for other subsystems' windows.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UCript.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/trips/EscolhaTecnologia.h"
#include "tests/trips/FakeBrowser.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/PainelAguarde.h"
#include "trips/UConsViag.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using forms::WindowRegistry;
using test::ViagensFixture;
using ui::MsgIcon;

namespace {

// What the last window opened by class name received, and what was called on it.
struct Recebido {
    QString classe;
    // Kept for comparison alone; the record neither owns nor dereferences the owner.
    QWidget* dono = nullptr;
    // Last value per field. A second write replaces the first, even when the write comes from a
    // test's dialog handler and not from the viewer.
    QVariantHash campos;
    // Field writes and method calls share this one list in the order they happened, so last()
    // tells whether the loading method ran after the fields were filled.
    QStringList chamadas;
    // Size at the latest invoked method, not at construction, so it shows whether the viewer had
    // already resized the window by then.
    QSize tamanho;
    bool modal = false;  // made in its modal form
};
// Lives outside the window, because the viewer frees its dialogs before the click returns and the
// tests read the record after that.
Recebido recebido;

// A stand-in for the windows of other subsystems: every field the viewer may set, recorded.
class JanelaRegistrada : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QVariant CdMonit READ nada WRITE setCdMonit)
    Q_PROPERTY(QVariant CdViag READ cdViag WRITE setCdViag)
    Q_PROPERTY(QVariant CodOperador READ nada WRITE setCodOperador)
    Q_PROPERTY(QVariant NrPlaca READ nada WRITE setNrPlaca)
    Q_PROPERTY(QVariant CdEndRastr READ nada WRITE setCdEndRastr)
    Q_PROPERTY(QVariant FlMonitAndamento READ nada WRITE setFlMonitAndamento)
    Q_PROPERTY(QVariant CdCli READ nada WRITE setCdCli)
    Q_PROPERTY(QVariant CdMot READ nada WRITE setCdMot)
    Q_PROPERTY(QVariant StrCdMotoristas READ nada WRITE setStrCdMotoristas)
    Q_PROPERTY(QVariant CdRota READ nada WRITE setCdRota)
    Q_PROPERTY(QVariant VlUltPosLat READ nada WRITE setVlUltPosLat)
    Q_PROPERTY(QVariant VlUltPosLong READ nada WRITE setVlUltPosLong)
    Q_PROPERTY(QVariant VlLatRef READ nada WRITE setVlLatRef)
    Q_PROPERTY(QVariant VlLongRef READ nada WRITE setVlLongRef)
    Q_PROPERTY(QVariant FlAbertaDaRota READ nada WRITE setFlAbertaDaRota)
    Q_PROPERTY(QVariant CodModulo READ nada WRITE setCodModulo)
    Q_PROPERTY(QVariant FlModo READ nada WRITE setFlModo)
    Q_PROPERTY(QVariant CdVeicConsulta READ nada WRITE setCdVeicConsulta)
    Q_PROPERTY(QVariant NrPlacaConsulta READ nada WRITE setNrPlacaConsulta)
    Q_PROPERTY(QVariant CdPFJConsulta READ nada WRITE setCdPFJConsulta)
    Q_PROPERTY(QVariant FlMotivoSuper MEMBER FlMotivoSuper)
    Q_PROPERTY(QVariant DsMotivo MEMBER DsMotivo)
    Q_PROPERTY(QVariant FlSupervisor MEMBER FlSupervisor)
    Q_PROPERTY(int FlAlterou MEMBER FlAlterou)
public:
    // Besides the record it builds the child widgets that the viewer is expected to find by object
    // name: the search page tbPesq and the labels Image1 and Image2.
    JanelaRegistrada(QWidget* owner, const QString& classe) : Form(owner) {
        setObjectName(classe);
        // Replaces the whole record, so nothing from an earlier window leaks into this one. The
        // list stops before modal, which falls back to false; the factory sets it once
        // construction is over.
        recebido = {classe, owner, {}, {}, {}};
        auto* paginas = new QTabWidget(this);
        auto* pesquisa = new QWidget(paginas);
        pesquisa->setObjectName("tbPesq");
        paginas->addTab(pesquisa, "Pesquisa");
        for (const char* nome : {"Image1", "Image2"}) {
            auto* imagem = new QLabel(this);
            imagem->setObjectName(nome);
            // Image1 starts hidden and Image2 shown. vehicleConsultation wants the reverse, so its
            // check cannot pass unless the viewer changed both labels.
            imagem->setVisible(qstrcmp(nome, "Image2") == 0);  // the opposite of what is asked
        }
    }
    // The first three back MEMBER properties: writing them leaves no trace in the record. Test
    // handlers set them with setProperty to play the user's input, and the viewer reads them from
    // there.
    QVariant FlMotivoSuper, DsMotivo, FlSupervisor, viagem;
    int FlAlterou = 0;
    // A property without MEMBER needs a READ function, so the recorded fields share this one.
    // Reading any of them gives an invalid QVariant; the values are to be looked up in
    // recebido.campos.
    QVariant nada() const { return {}; }
    // CdViag is the one recorded field that can be read back, because the route change takes its
    // resulting trip from the window.
    QVariant cdViag() const { return viagem; }

// Makes the setter that a WRITE clause names: CAMPO(CdMonit) becomes setCdMonit(v), which calls
// anota("CdMonit", v). A new recorded field needs both its Q_PROPERTY line and its CAMPO line,
// spelled alike.
#define CAMPO(nome)                     \
    void set##nome(const QVariant& v) { \
        anota(#nome, v);                \
    }
    CAMPO(CdMonit)
    CAMPO(CodOperador)
    CAMPO(NrPlaca)
    CAMPO(CdEndRastr)
    CAMPO(FlMonitAndamento)
    CAMPO(CdCli)
    CAMPO(CdMot)
    CAMPO(StrCdMotoristas)
    CAMPO(CdRota)
    CAMPO(VlUltPosLat)
    CAMPO(VlUltPosLong)
    CAMPO(VlLatRef)
    CAMPO(VlLongRef)
    CAMPO(FlAbertaDaRota)
    CAMPO(CodModulo)
    CAMPO(FlModo)
    CAMPO(CdVeicConsulta)
    CAMPO(NrPlacaConsulta)
    CAMPO(CdPFJConsulta)
#undef CAMPO
    void setCdViag(const QVariant& v) {
        // Written out by hand because the value must be kept for cdViag as well as recorded; CAMPO
        // would only record it.
        viagem = v;
        anota("CdViag", v);
    }

    // Q_INVOKABLE makes the method callable by name through the meta-object, without the caller
    // knowing this class. It reports success, so a window that fails to initialise is not covered
    // here.
    Q_INVOKABLE bool Inicializa() {
        return chama("Inicializa");
    }
    Q_INVOKABLE bool CarregaViagem() {
        return chama("CarregaViagem");
    }
    Q_INVOKABLE void CarregaPosicoes() {
        chama("CarregaPosicoes");
    }
    Q_INVOKABLE void dfCPFExit() {
        chama("dfCPFExit");
    }

private:
    // Logs the call and takes the size again, so after several calls the record holds the size at
    // the last one. The constant true is what Inicializa and CarregaViagem return.
    bool chama(const char* nome) {
        recebido.chamadas << QLatin1String(nome);
        recebido.tamanho = size();
        return true;
    }
    // Stores the value and also appends the field's name to the call list. That is why a field set
    // after the loading method would show up as the last entry and fail the order checks.
    void anota(const char* campo, const QVariant& v) {
        recebido.campos.insert(QLatin1String(campo), v);
        recebido.chamadas << QLatin1String(campo);
    }
};

const QStringList kOutras = {"TfrmViagConsulta",   "TfrmNConfViag",      "TfrmMudaRota",
                             "TfrmAlerta",         "TfrmMonitAnotSuper", "TfrmMonitLand",
                             "TfrmBaixaDocumento", "TFrmConVeic",        "TfrmCadPFis"};

// Registers one factory per name. The lambda captures the name by value, since it runs long after
// the loop and has to know which class it was asked for.
void registraOutras() {
    for (const QString& c : kOutras)
        WindowRegistry::registerClass(
            c, WindowRegistry::Factory(
                   [c](QWidget* owner, const forms::WindowOptions& o) -> forms::Form* {
                       // Forms::create runs the constructor, which resets the record; modal has to
                       // be written after it or it would be lost.
                       auto* w = forms::Forms::create<JanelaRegistrada>(owner, c);
                       recebido.modal = o.modal;
                       return w;
                   }));
}

// A trip of monitoring 9 of customer 101 on route 2, tracked by company 211.
void preenche(TViagem& v) {
    // The numbers differ from one another where a mix-up is likely, so a field filled from the
    // wrong source shows up in a comparison.
    v.Monitoracao = 9;
    v.CodigoViagem = 5;
    v.CodigoRota = 2;
    v.CodigoCli = 101;
    // Same customer as CodigoCli by default. Tests that must tell the trip's customer from the
    // monitoring's set this one to 102 and then look for 101 or 102 in the window.
    v.CdCliViag = 101;
    v.NrPlacveic = "AAA1111";
    v.CalcPlacCarreta = "BBB2222";
    v.CalcPlacCarreta2 = "CCC3333";
    v.CdEndRast = "2100";
    v.CdEmpresaRastrea = 211;
    // With 1 the alert window gets FlMonitAndamento true; rows that set 2 expect false.
    v.FlSituacao = 1;
    v.VlUltPosLat = -23.5;
    v.VlUltPosLong = -46.6;
    v.CdMot = "1";
    v.StrCdMotoristas = "1,2";
    v.url = "http://rotas/rota?cdViag=5";
}

// Holds a viewer and the context it works on. Since the viewer gets the address of viagem, a test
// may change the context after construction and the next click sees it, and what the viewer writes
// back can be read from the same member.
struct Visualizador {
    explicit Visualizador(ViagensFixture& f) : f(f) {
        preenche(viagem);
        w = forms::Forms::create<TFrmVisualRotasNew>(nullptr);
        w->CarregaViagem(&viagem);
    }
    // The viewer goes in the destructor body, before the members are destroyed, so it never
    // outlives the context it points to. The fixture is a reference and must outlive this object.
    ~Visualizador() { delete w; }
    QToolButton* botao(const char* nome) const { return w->botao(nome); }
    // Clears the message boxes first, so the texts checked afterwards belong to this click alone.
    // The list of dialogs that ran is not cleared and grows from click to click. Clicking a
    // disabled button does nothing in Qt, so a wrongly disabled one shows up as a missing window
    // or message.
    void clica(const char* nome) {
        f.caixas.clear();
        botao(nome)->click();
    }
    ViagensFixture& f;
    TViagem viagem;
    TFrmVisualRotasNew* w;
};

}  // namespace

// Qt Test calls the private slots one by one, with init and cleanup around each function, or
// around each row where a _data function exists. Rows therefore do not share registrations or a
// record.
class TestVisualRotas : public QObject {
    Q_OBJECT

private slots:
    void init() {
        trips::registraJanelas();
        registraOutras();  // the stand-ins over this subsystem's own windows
        // Forgets the window of the previous test; without this, guards would find an old class
        // name and take it for a window opened now.
        recebido = {};
    }
    void cleanup() {
        for (const QString& c : kOutras)
            WindowRegistry::unregisterClass(c);
    }

    // The browser is created a second after the viewer shows, again each second while that
    // fails; once created it loads the kept address and the panel goes.
    void browserCreationRetried() {
        ViagensFixture f;
        // The argument is the number of creations that fail before one succeeds: here attempts one
        // and two fail and the third works.
        test::FakeBrowsers browsers(2);
        // Has to exist before the viewer, whose timer is then moved by advance and not by real
        // time.
        base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
        Visualizador v(f);
        // Blanks around the address check that it is trimmed; the loaded URL below has none. The
        // constructor has already passed the plain address, so the padded one is handed over by a
        // second CarregaViagem.
        v.viagem.url = "  http://rotas/rota?cdViag=5 ";
        v.w->CarregaViagem(&v.viagem);
        v.w->show();
        QVERIFY(v.w->pnlCarregando->isVisible());
        // Showing the viewer alone tries nothing; the first attempt waits for the clock.
        QCOMPARE(browsers.ultimo->criacoes, 0);
        // At 1000 ms the count is 1 and at 2000 ms it is 2, both failures: the loading panel stays
        // and no address has been loaded.
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            relogio.advance(1000);
            QCOMPARE(browsers.ultimo->criacoes, tentativa);
            QVERIFY(v.w->pnlCarregando->isVisible());
            QVERIFY(browsers.ultimo->carregados.isEmpty());
        }
        // At 3000 ms the third attempt succeeds, and in that same step the address is loaded and
        // the panel hidden.
        relogio.advance(1000);
        QVERIFY(browsers.ultimo->criado);
        QCOMPARE(browsers.ultimo->carregados, QList<QUrl>{QUrl("http://rotas/rota?cdViag=5")});
        QVERIFY(!v.w->pnlCarregando->isVisible());
        // Five more intervals pass. A timer still running would raise the count above 3.
        relogio.advance(5000);
        QCOMPARE(browsers.ultimo->criacoes, 3);  // the timer stopped
        // Failed attempts are silent: the user sees the panel, not a message per try.
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // Each guard shows its message and opens nothing.
    void guards_data() {
        QTest::addColumn<QString>("botao");
        // Context changes for the row, keyed by the property names of TViagem. What is not listed
        // keeps the value given by preenche, so a row can break one condition at a time.
        QTest::addColumn<QVariantHash>("contexto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icone");
        const QString nenhum = "Não foi selecionado nenhum registro de monitoração.";
        const int info = int(MsgIcon::Information);
        const QVariantHash semMonit{{"Monitoracao", 0}};
        // These buttons answer a missing monitoring with the same text, caption and icon, so they
        // share one loop and the button's name serves as row name.
        for (const char* b :
             {"bbtNConfViag", "bbtPPM", "bbtVisPlanoConting", "bbtAlerta", "bbtCmdVeic", "bbtSup"})
            QTest::newRow(b) << b << semMonit << nenhum << "AVISO" << info;
        // The note button has its own wording, and its row uses -1 where the others use 0.
        QTest::newRow("note") << "bbtAnotacao" << QVariantHash{{"Monitoracao", -1}}
                              << "Nenhuma monitoração foi selecionada."
                              << "AVISO" << info;
        // The same text as the shared guard, but with no caption and no icon.
        QTest::newRow("positions") << "bbtRefPos" << semMonit << nenhum << "" << int(MsgIcon::None);
        // Only the longitude becomes 0 while the latitude stays at -23.5, so one zero coordinate
        // is enough for the position to count as blank.
        QTest::newRow("positions at 0") << "bbtRefPos" << QVariantHash{{"VlUltPosLong", 0.0}}
                                        << "As coordenadas estão em branco."
                                        << "AVISO" << info;
        QTest::newRow("route of trip 0")
            << "bbtAltRota" << QVariantHash{{"CodigoViagem", 0}}
            << "Não existe Autorização de Embarque em aberto para esta monitoração."
            << "AVISO" << info;
        // Trip and route are both 0, and the message is the one about the trip: the trip is
        // checked before the route.
        QTest::newRow("route of trip 0 without a route")
            << "bbtAltRota" << QVariantHash{{"CodigoViagem", 0}, {"CodigoRota", 0}}
            << "Não existe Autorização de Embarque em aberto para esta monitoração."
            << "AVISO" << info;
        QTest::newRow("no route") << "bbtAltRota" << QVariantHash{{"CodigoRota", 0}}
                                  << "Não existe Rota para esta monitoração."
                                  << "AVISO" << info;
        // The plate is a single blank, not an empty text, so the guard has to treat blanks as no
        // plate.
        QTest::newRow("vehicle") << "bbtConsVeiculo" << QVariantHash{{"NrPlacveic", " "}}
                                 << "Placa do veículo não localizada."
                                 << "Aviso" << info;
        QTest::newRow("trailer") << "bbtConsCarreta" << QVariantHash{{"CalcPlacCarreta", ""}}
                                 << "Não existe a placa da carreta."
                                 << "Aviso" << info;
        QTest::newRow("trailer 2") << "bbtConsCarreta2" << QVariantHash{{"CalcPlacCarreta2", ""}}
                                   << "Não existe a placa da 2a carreta."
                                   << "Aviso" << info;
        // Nothing is changed in the context: monitoring 9 passes the first guard, and the missing
        // piece is a VEICULO row for plate AAA1111. commandsHandTheContext inserts such a row to
        // get past this point.
        QTest::newRow("commands, vehicle not registered")
            << "bbtCmdVeic" << QVariantHash{}
            << "Veículo sem cadastro, para envio de comando é obrigatório o cadastro mínimo do "
               "veículo."
            << "Atenção" << int(MsgIcon::Error);
    }
    void guards() {
        QFETCH(QString, botao);
        QFETCH(QVariantHash, contexto);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        QFETCH(int, icone);
        ViagensFixture f;
        Visualizador v(f);
        for (auto it = contexto.cbegin(); it != contexto.cend(); ++it)
            v.viagem.setProperty(qPrintable(it.key()), it.value());
        // Checked first because a click on a disabled button is ignored; the failure would
        // otherwise look like a guard that forgot its message.
        QVERIFY(v.botao(qPrintable(botao))->isEnabled());
        v.clica(qPrintable(botao));
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, caption);
        QCOMPARE(int(f.caixas.shown().first().icon), icone);
        QCOMPARE(f.modal.ran(), QStringList());
        QCOMPARE(recebido.classe, QString());
    }

    // A button whose window class is not registered stays disabled until it is.
    void buttonsFollowTheRegistry() {
        ViagensFixture f;
        // The classes must be gone before the viewer is built, so that its buttons start out
        // disabled. TfrmMonitPPM is not in kOutras and needs its own call.
        cleanup();
        WindowRegistry::unregisterClass("TfrmMonitPPM");
        Visualizador v(f);
        for (const char* b : {"bbtDetalhesViag", "bbtNConfViag", "bbtAltRota", "bbtPPM",
                              "bbtAlerta", "bbtSup", "bbtRefPos", "bbtBaixaDoc", "bbtConsVeiculo",
                              "bbtConsCarreta", "bbtConsCarreta2", "bbtConsMotorista"})
            QVERIFY2(!v.botao(b)->isEnabled(), b);
        // These four do not hang on any of the classes just removed and stay usable.
        for (const char* b : {"bbtAnotacao", "bbtVisPlanoConting", "bbtCmdVeic", "bbtRetornar"})
            QVERIFY2(v.botao(b)->isEnabled(), b);
        trips::registraJanelas();
        registraOutras();
        // Evaluates the buttons against the registry again. The test calls it explicitly and does
        // not count on the viewer noticing a late registration.
        v.w->ajustaBotoes();
        QVERIFY(v.botao("bbtAlerta")->isEnabled());
        QVERIFY(v.botao("bbtPPM")->isEnabled());
    }

    // The window's title and least size; the toolbar from left to right, with its separators
    // ("|"), each button's short and long hint and its height; Esc returns.
    void toolbarInOrder() {
        ViagensFixture f;
        Visualizador v(f);
        const auto* barra = v.w->findChild<QToolBar*>("ToolBar1");
        QVERIFY(barra);
        QStringList ordem;
        // Builds one list of object names with "|" for separators, so a button that is moved,
        // missing or added shows up in a single comparison.
        for (QAction* a : barra->actions())
            ordem << (a->isSeparator() ? QStringLiteral("|")
                                       : barra->widgetForAction(a)->objectName());
        QCOMPARE(ordem, (QStringList{"bbtDetalhesViag",
                                     "|",
                                     "bbtNConfViag",
                                     "bbtAltRota",
                                     "bbtPPM",
                                     "bbtAnotacao",
                                     "bbtVisPlanoConting",
                                     "bbtAlerta",
                                     "bbtCmdVeic",
                                     "bbtSup",
                                     "bbtRefPos",
                                     "bbtBaixaDoc",
                                     "|",
                                     "bbtConsVeiculo",
                                     "bbtConsCarreta",
                                     "bbtConsCarreta2",
                                     "|",
                                     "bbtConsMotorista",
                                     "|",
                                     "bbtRetornar"}));
        // Hints are written as "short|long". A text without the bar serves as both.
        const QList<std::pair<const char*, QString>> dicas = {
            {"bbtDetalhesViag", "Detalhes da viagem"},
            {"bbtNConfViag", "Não Conformidades"},
            {"bbtAltRota", "Muda Rota|Altera a rota escolhida"},
            {"bbtPPM", "Posições por Minuto|Solicita Posições dos Veículos"},
            {"bbtAnotacao", "Anotação da monitoração"},
            {"bbtVisPlanoConting",
             "Plano de Contingência|Consulta o Plano de Contingência do Cliente"},
            {"bbtAlerta", "Alertas|Fornece informações sobre alertas"},
            {"bbtCmdVeic", "Comandos|Envia Comandos para o Veiculo"},
            {"bbtSup", "Encaminha para Supervisor"},
            {"bbtRefPos",
             "Histórico de Posições/Referências|Mostra as Últimas Posições e os "
             "pontos mais próximos"},
            {"bbtBaixaDoc", "Baixa/Consulta documentos da viagem."},
            {"bbtConsVeiculo", "Dados do Veículo|Mostra informações do Veículo"},
            {"bbtConsCarreta", "Carreta 1|Mostra informações da Carreta 1"},
            {"bbtConsCarreta2", "Carreta 2|Mostra informações da Carreta 2"},
            {"bbtConsMotorista", "Dados do Motorista|Mostra mais informações sobre o motorista"},
            {"bbtRetornar", "Retornar para a tela anterior"}};
        for (const auto& [nome, dica] : dicas) {
            const QToolButton* b = v.botao(nome);
            // For "Muda Rota|Altera a rota escolhida" section 0 gives the tool tip "Muda Rota" and
            // section -1 the status tip "Altera a rota escolhida". Without a bar the first and the
            // last section are the same whole text.
            QCOMPARE(b->toolTip(), dica.section(u'|', 0, 0));
            QCOMPARE(b->statusTip(), dica.section(u'|', -1));
            QCOMPARE(b->minimumHeight(), 35);
        }
        QCOMPARE(v.botao("bbtCmdVeic")->text(), QStringLiteral("&CMD"));
        QCOMPARE(v.w->windowTitle(), QStringLiteral("Mapa Web"));
        QCOMPARE(v.w->minimumSize(), QSize(1170, 597));

        v.w->show();
        // The key is sent once the window is exposed, so that it reaches a window that is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(v.w));
        QVERIFY(v.w->isMaximized());
        QTest::keyClick(v.w, Qt::Key_Escape);
        // Polls for a while because the closing may need a turn of the event loop after the key.
        QTRY_VERIFY(!v.w->isVisible());
    }

    // The commands button hands the technology's chooser (kind 1, no owner) the whole context:
    // the trip's customer, not the monitoring's, and the vehicle's level and account.
    void commandsHandTheContext() {
        ViagensFixture f;
        // The row is tied to the context by plate AAA1111. Its NrNivelSeg 3 and nrContaEmpRastr
        // 8800 exist nowhere in the context, so finding them in the chooser proves that the
        // vehicle was read from the database.
        f.db.exec(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, NrNivelSeg, "
            "nrContaEmpRastr) VALUES (41, 'AAA1111', 164048, '2100', 3, '8800')");
        // Stands in for the technology's window and must stay alive until the click and the checks
        // are done, since it holds what was received.
        const test::EscolhaTecnologia escolha(QStringLiteral("TfrmMonitSascar"));
        Visualizador v(f);
        v.viagem.CdEmpresaRastrea = 164048;
        // Differs from CodigoCli, which stays 101, so CdCli 102 below can only come from the
        // trip's customer.
        v.viagem.CdCliViag = 102;
        v.viagem.DsLembrete = QStringLiteral("LIGAR ANTES");
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        v.clica("bbtCmdVeic");
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.modal.ran(), QStringList{"TfrmMonitSascar"});
        QVERIFY(escolha.aberta);
        QCOMPARE(escolha.dono, nullptr);
        const QVariantHash esperado{{"CdMonit", 9},
                                    {"EndRastr", "2100"},
                                    {"NrPlaca", "AAA1111"},
                                    {"CdEmpRastrea", 164048},
                                    {"CdViag", 5},
                                    {"CdCli", 102},
                                    {"CdOp", 7},
                                    {"NivelOBC", "3"},
                                    {"ContaEmpRastr", "8800"},
                                    {"Lembrete", "LIGAR ANTES"}};
        // An empty text means that the fields match; otherwise it is printed as the failure
        // message.
        const QString diferencas = escolha.diferencas(esperado);
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas));
    }

    // The route change gets the trip's customer, route, trip and monitoring; the trip it hands
    // back and that trip's route as stored come back into the context.
    void routeChangeWritesBack() {
        ViagensFixture f;
        // Trip 5 is stored on route 2 and trip 6 on route 1, so moving from one to the other
        // changes both numbers in the context.
        f.viagem(5, {{"cdRota", 2}});
        f.viagem(6, {{"cdRota", 1}});
        Visualizador v(f);
        v.viagem.CdCliViag = 102;
        QVariantHash campos;
        f.modal.expect([&campos](QDialog& d) {
            // Copied before the handler answers: the next line goes through setCdViag and would
            // replace the 5 that the viewer sent with 6 in the shared record.
            campos = recebido.campos;
            d.setProperty("CdViag", 6);
            return int(QDialog::Accepted);
        });
        v.clica("bbtAltRota");
        QCOMPARE(f.modal.ran(), QStringList{"TfrmMudaRota"});
        QCOMPARE(recebido.dono, v.w);
        QCOMPARE(campos.value("CdCli").toInt(), 102);
        QCOMPARE(campos.value("CdRota").toInt(), 2);
        QCOMPARE(campos.value("CdViag").toInt(), 5);
        QCOMPARE(recebido.campos.value("CdMonit").toInt(), 9);
        // The window answered trip 6 and said nothing of a route; route 1 comes from that trip's
        // stored row.
        QCOMPARE(v.viagem.CodigoViagem, 6);
        QCOMPARE(v.viagem.CodigoRota, 1);

        // the same trip given another route by the window
        f.modal.expect([&f](QDialog&) {
            // Trip 6 is already in the context, and now its stored route turns from 1 to 2 while
            // the dialog is open. The viewer has to read the route again even though the trip
            // number did not change.
            f.db.exec("UPDATE VIAGEM SET cdRota = 2 WHERE cdViag = 6");
            return int(QDialog::Accepted);
        });
        v.clica("bbtAltRota");
        QCOMPARE(v.viagem.CodigoViagem, 6);
        QCOMPARE(v.viagem.CodigoRota, 2);
    }

    // The other dialogs by class name, with what each receives.
    void dialogsReceiveTheContext_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QVariantHash>("contexto");
        QTest::addColumn<QString>("classe");
        // Fields expected in the window. They need not be complete: fields not listed are not
        // checked.
        QTest::addColumn<QVariantHash>("campos");
        QTest::addColumn<QString>("carga");
        // Trip 0 means no trip, and the details window is given -2 in its place; the next row
        // shows that trip 1 goes through unchanged.
        QTest::newRow("details") << "bbtDetalhesViag" << QVariantHash{{"CodigoViagem", 0}}
                                 << "TfrmViagConsulta"
                                 << QVariantHash{{"CdMonit", 9}, {"CdViag", -2}, {"CodOperador", 7}}
                                 << "CarregaViagem";
        QTest::newRow("details of trip 1")
            << "bbtDetalhesViag" << QVariantHash{{"CodigoViagem", 1}} << "TfrmViagConsulta"
            << QVariantHash{{"CdMonit", 9}, {"CdViag", 1}, {"CodOperador", 7}} << "CarregaViagem";
        // Sets the trip's customer to 102 and the situation to 2: this window gets the trip's
        // customer and FlMonitAndamento false.
        QTest::newRow("non-conformities")
            << "bbtNConfViag" << QVariantHash{{"CdCliViag", 102}, {"FlSituacao", 2}}
            << "TfrmNConfViag" << QVariantHash{{"CdMonit", 9},         {"NrPlaca", "AAA1111"},
                                               {"CdEndRastr", "2100"}, {"FlMonitAndamento", false},
                                               {"CdCli", "102"},       {"CdViag", "5"},
                                               {"CdMot", "1"},         {"StrCdMotoristas", "1,2"}}
            << "Inicializa";
        // The same customer 102 is set, yet 101 is expected: unlike the window above, the alert
        // window goes by the monitoring's customer.
        QTest::newRow("alerts") << "bbtAlerta" << QVariantHash{{"CdCliViag", 102}} << "TfrmAlerta"
                                << QVariantHash{{"CdMonit", 9},         {"NrPlaca", "AAA1111"},
                                                {"CdEndRastr", "2100"}, {"FlMonitAndamento", true},
                                                {"CdCli", "101"},       {"CdViag", "5"},
                                                {"CdMot", "1"},         {"StrCdMotoristas", "1,2"}}
                                << "Inicializa";
        // a finished trip: no manual alert in the alert window
        QTest::newRow("alerts of a finished trip")
            << "bbtAlerta" << QVariantHash{{"FlSituacao", 2}} << "TfrmAlerta"
            << QVariantHash{{"CdMonit", 9}, {"FlMonitAndamento", false}, {"CdCli", "101"}}
            << "Inicializa";
        // The position travels as VlUltPosLat and VlUltPosLong here, while the positions window
        // gets it as VlLatRef and VlLongRef.
        QTest::newRow("documents") << "bbtBaixaDoc" << QVariantHash{} << "TfrmBaixaDocumento"
                                   << QVariantHash{{"CdViag", 5},
                                                   {"CdMonit", 9},
                                                   {"CdCli", 101},
                                                   {"VlUltPosLat", -23.5},
                                                   {"VlUltPosLong", -46.6}}
                                   << "Inicializa";
    }
    void dialogsReceiveTheContext() {
        QFETCH(QString, botao);
        QFETCH(QVariantHash, contexto);
        QFETCH(QString, classe);
        QFETCH(QVariantHash, campos);
        QFETCH(QString, carga);
        ViagensFixture f;
        Visualizador v(f);
        for (auto it = contexto.cbegin(); it != contexto.cend(); ++it)
            v.viagem.setProperty(qPrintable(it.key()), it.value());
        bool botaoDesabilitado = false;
        f.modal.expect([&](QDialog&) {
            // Read inside the handler because the button is disabled only while the dialog is
            // open; after the click it must be enabled again.
            botaoDesabilitado = !v.botao(qPrintable(botao))->isEnabled();
            return int(QDialog::Accepted);
        });
        v.clica(qPrintable(botao));
        QCOMPARE(f.modal.ran(), QStringList{classe});
        QCOMPARE(recebido.dono, v.w);
        // Compared as text, so a number 101 and a text "101" count as equal, and a field never set
        // reads as empty text and fails.
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            QCOMPARE(recebido.campos.value(it.key()).toString(), it.value().toString());
        // The loading method has to be the last entry: a field set after it would come too late
        // for the window to load by.
        QCOMPARE(recebido.chamadas.last(), carga);
        QVERIFY(botaoDesabilitado);
        QVERIFY(v.botao(qPrintable(botao))->isEnabled());
        QVERIFY(v.w->findChildren<forms::Form*>().isEmpty());  // freed
    }

    // The driver button without drivers tells so and opens the person register on person 0;
    // with drivers, on the first. A dialog of 910 × 625 in mode 'C', its search page disabled,
    // then its CPF check.
    void driverButton() {
        ViagensFixture f;
        Visualizador v(f);
        // An empty driver list is no guard: the message appears and the register still opens, on
        // person 0.
        v.viagem.StrCdMotoristas = "";
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        v.clica("bbtConsMotorista");
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Não existe motorista para esta monitoração. A tela de Cadastro será "
                             "exibida sem informações."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação"));
        QCOMPARE(int(f.caixas.shown().first().icon), int(MsgIcon::Information));
        QCOMPARE(f.modal.ran(), QStringList{"TfrmCadPFis"});
        QCOMPARE(recebido.campos.value("CdPFJConsulta").toInt(), 0);
        QCOMPARE(recebido.campos.value("FlModo").toString(), QStringLiteral("C"));
        // Skips the fields set before Inicializa and compares the rest exactly, so the CPF check
        // has to follow it and no field may be set in between or later.
        QCOMPARE(recebido.chamadas.mid(recebido.chamadas.indexOf("Inicializa")),
                 QStringList({"Inicializa", "dfCPFExit"}));
        // Taken at the last recorded call, so the window already had this size when dfCPFExit ran.
        QCOMPARE(recebido.tamanho, QSize(910, 625));
        QVERIFY(recebido.modal);

        // Of "12,15" the first entry counts, so person 12 is expected.
        v.viagem.StrCdMotoristas = "12,15";
        bool pesquisaDesabilitada = false;
        f.modal.expect([&](QDialog& d) {
            // Has to be read while the dialog runs; once the click returns the window and its
            // pages are gone.
            pesquisaDesabilitada = !d.findChild<QWidget*>("tbPesq")->isEnabled();
            return int(QDialog::Accepted);
        });
        v.clica("bbtConsMotorista");
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(recebido.campos.value("CdPFJConsulta").toInt(), 12);
        QVERIFY(pesquisaDesabilitada);
    }

    // The vehicle and trailer buttons open the vehicle consultation, 825 × 510, on their plate.
    void vehicleConsultation() {
        ViagensFixture f;
        Visualizador v(f);
        // Three different plates, so a button wired to the wrong context field is caught.
        for (const auto& [b, placa] :
             {std::pair{"bbtConsVeiculo", "AAA1111"}, std::pair{"bbtConsCarreta", "BBB2222"},
              std::pair{"bbtConsCarreta2", "CCC3333"}}) {
            bool imagens = false;
            f.modal.expect([&](QDialog& d) {
                // isVisibleTo tells whether the label would show if the dialog did, so the result
                // does not depend on the dialog really being on screen.
                imagens = d.findChild<QWidget*>("Image1")->isVisibleTo(&d) &&
                          !d.findChild<QWidget*>("Image2")->isVisibleTo(&d);
                return int(QDialog::Accepted);
            });
            v.clica(b);
            QCOMPARE(recebido.classe, QStringLiteral("TFrmConVeic"));
            QCOMPARE(recebido.campos.value("NrPlacaConsulta").toString(), QString(placa));
            // The vehicle is given by plate alone; its code is set to -1.
            QCOMPARE(recebido.campos.value("CdVeicConsulta").toInt(), -1);
            QCOMPARE(recebido.campos.value("FlModo").toString(), QStringLiteral("C"));
            QCOMPARE(recebido.tamanho, QSize(825, 510));
            QVERIFY(recebido.modal);
            QVERIFY(imagens);
        }
        // The list of dialogs is not cleared by clica, so it adds up to one per button.
        QCOMPARE(f.modal.ran().size(), 3);
    }

    // The positions window is not modal: it gets the last position and module 301, stays on top
    // and goes with the viewer.
    void positionsWindow() {
        ViagensFixture f;
        // On the heap because the test destroys the viewer halfway through to see what happens to
        // its child window. The fixture stays alive beyond that.
        auto* v = new Visualizador(f);
        v->viagem.CdCliViag = 102;  // the monitoring's customer goes
        v->clica("bbtRefPos");
        // The modal runner saw nothing, which shows that the window was opened without blocking
        // the viewer.
        QCOMPARE(f.modal.ran(), QStringList());
        // QPointer becomes null when its object is destroyed, so the last check can ask about the
        // window after the viewer is gone.
        QPointer<QWidget> janela = v->w->janelaPosicoes();
        QVERIFY(janela);
        QVERIFY(janela->isVisible());
        QVERIFY(janela->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(recebido.campos.value("CdMonit").toInt(), 9);
        QCOMPARE(recebido.campos.value("NrPlaca").toString(), QStringLiteral("AAA1111"));
        QCOMPARE(recebido.campos.value("CdEndRastr").toString(), QStringLiteral("2100"));
        QCOMPARE(recebido.campos.value("CdViag").toInt(), 5);
        QCOMPARE(recebido.campos.value("CdCli").toInt(), 101);
        QCOMPARE(recebido.campos.value("VlLatRef").toDouble(), -23.5);
        QCOMPARE(recebido.campos.value("VlLongRef").toDouble(), -46.6);
        QCOMPARE(recebido.campos.value("CodModulo").toInt(), 301);
        QCOMPARE(recebido.campos.value("FlAbertaDaRota").toBool(), true);
        // The positions are loaded last, after the fields they depend on have been set.
        QCOMPARE(recebido.chamadas.last(), QStringLiteral("CarregaPosicoes"));
        // Deletes the viewer first through the destructor, and the positions window must go along
        // with it.
        delete v;
        QVERIFY(!janela);
    }

    // Confirmed, the supervisor reason is sent with the chosen reason; a notice the customer
    // refuses gives the error message.
    void supervisor() {
        ViagensFixture f;
        // Monitoring 9 and trip 5 point to each other here and in the next statement, and customer
        // 101 is the one whose refusal is tried later.
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli) VALUES (9, 5, 1, "
            "101)");
        f.viagem(5, {{"cdmonitviag", 9}});
        f.db.exec("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDMONITHISTSUPER', 40)");
        Visualizador v(f);
        // Plays the user filling in the reason. It is used twice, so the two runs differ only in
        // the customer's setting.
        const auto escolhe = [](QDialog& d) {
            d.setProperty("FlMotivoSuper", 3);
            d.setProperty("DsMotivo", "parada longa");
            d.setProperty("FlSupervisor", 1);
            return int(QDialog::Accepted);
        };
        f.modal.expect(escolhe);
        v.clica("bbtSup");
        QCOMPARE(f.caixas.texts(), QStringList());
        // Columns follow the SELECT: monitoring 9, reason 3, the description in capitals,
        // supervisor 1, then priority 99 and situation 0, which the dialog did not supply.
        QCOMPARE(f.linhas("SELECT cdMonit, flMotivoSuper, dsMotivoSupervisor, flSupervisor, "
                          "flPrioridade, flSituacao FROM MonitHistSuper"),
                 QStringList{"9|3|PARADA LONGA|1|99|0"});
        // The notice leaves its mark on the monitoring too, not just in the history table.
        QCOMPARE(f.db.value("SELECT flsupervisor FROM MONITORACAO WHERE cdMonit = 9").toInt(), 1);

        f.db.exec("DELETE FROM MonitHistSuper");
        // With this flag the customer refuses notices. The dialog is confirmed just as before, yet
        // the send fails and the user is told.
        f.db.exec("UPDATE Cliente SET FLNAOENVIASUPER = 1 WHERE cdCli = 101");
        f.modal.expect(escolhe);
        v.clica("bbtSup");
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Ocorreu um erro ao sinalizar a monitoração para o Supervisor. "
                             "Algumas operações podem não ter sido executadas."});
        // cancelled, nothing is sent and nothing said
        f.modal.expect([](QDialog&) { return int(QDialog::Rejected); });
        v.clica("bbtSup");
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // The note and the position rate write what they saved back into the context.
    void noteAndRateWriteBack() {
        ViagensFixture f;
        base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
        // The row must exist for the note to have somewhere to be saved; its old text matches the
        // one put into the context below.
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, dsAnotacao) VALUES (9, 1, "
            "'ANTIGA')");
        Visualizador v(f);
        v.viagem.DsAnotacao = "ANTIGA";
        f.modal.expect([](QDialog& d) {
            d.findChild<QLineEdit*>("dfAnotacao")->setText("ligar às 18h");
            d.findChild<QPushButton*>("bbtConfirma")->click();
            return d.result();
        });
        v.clica("bbtAnotacao");
        QCOMPARE(f.modal.ran(), QStringList{"frmMonitAnotacao"});
        // Capitals reach the plain letters only: "ligar às 18h" becomes "LIGAR àS 18H", with the
        // accented letter left as typed.
        QCOMPARE(v.viagem.DsAnotacao, QStringLiteral("LIGAR àS 18H"));

        // the position rate gets the trip's context (the trip's customer) and hands back its
        // three values, whatever the window did
        v.viagem.CdCliViag = 102;
        const QDateTime inicio(QDate(2024, 5, 10), QTime(7, 50));
        QStringList contexto;
        f.modal.expect([&](QDialog& d) {
            // Collects the values in the order of this list, and before the handler writes its
            // own, so they are what the viewer passed in.
            for (const char* campo :
                 {"CdOp", "CdMonit", "CdViag", "CdEmpRastrea", "CdEndRastr", "NrPlaca", "CdCli"})
                contexto << d.property(campo).toString();
            d.setProperty("VLIntervMonitOper", 15);
            d.setProperty("VlDuracaoPedPos", 120);
            d.setProperty("DtIniPedPos", inicio);
            // Rejected on purpose: the three values are expected in the context even though the
            // dialog was not confirmed.
            return int(QDialog::Rejected);
        });
        v.clica("bbtPPM");
        QCOMPARE(contexto, (QStringList{"7", "9", "5", "211", "2100", "AAA1111", "102"}));
        QCOMPARE(v.viagem.VLIntervMonitOper, 15);
        QCOMPARE(v.viagem.VlDuracaoPedPos, 120);
        QCOMPARE(v.viagem.DtIniPedPos, inicio);
    }

    // The plan opens on the trip's customer; the choice between the two customers is offered
    // only when they differ.
    void planChoiceOffered() {
        ViagensFixture f;
        test::FakeBrowsers browsers;
        Visualizador v(f);
        // The monitoring's customer is 101 throughout. Trip customer 101 is the same, so no choice
        // is offered; 102 differs, so it is; 0 means the trip has none, so nothing is offered and
        // rbAutEmb is not checked, although 0 differs from 101 as well.
        for (const auto& [cliViag, oferecida, escolhaAE] :
             {std::tuple{101, false, true}, std::tuple{102, true, true},
              std::tuple{0, false, false}}) {
            v.viagem.CdCliViag = cliViag;
            // Start values are the opposite of what the first case expects, so a dialog that never
            // ran fails there.
            bool habilitada = true, naAE = false;
            f.modal.expect([&](QDialog& d) {
                habilitada = d.findChild<QGroupBox*>("rgCliente")->isEnabled();
                naAE = d.findChild<QRadioButton*>("rbAutEmb")->isChecked();
                return int(QDialog::Rejected);
            });
            v.clica("bbtVisPlanoConting");
            QCOMPARE(f.modal.ran().last(), QStringLiteral("frmMonitPlanoCont"));
            QCOMPARE(habilitada, oferecida);
            QCOMPARE(naAE, escolhaAE);
        }
    }

    // The demo: a trip of route type 2 opens the viewer on the demo's placeholder page, under
    // the demo's key.
    void demoTrip() {
        // Declared first and so destroyed last: the demo's files stay until everything that uses
        // them has gone.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(test::ConectaDemo(pasta, &erro), qPrintable(erro));
        test::ScriptedMessages caixas;
        // No particular message is expected, so whatever comes up is answered with its default
        // button and listed in texts, which must stay empty.
        caixas.answerAllWithDefault(true);
        test::ScriptedModalRunner modal;
        test::FakeBrowsers browsers;
        QFile ini(pasta.filePath("Korvid.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Loads the parameters from the demo's own INI file, so the viewer runs under the demo's
        // settings and not those of the fixture, which this test does not use.
        Parametros().setLines(QString::fromUtf8(ini.readAll()).split("\r\n"));
        Parametros().setValue("CODUSR", "1");
        std::unique_ptr<TfrmConsAutEmb> w(forms::Forms::create<TfrmConsAutEmb>(nullptr));
        w->dfAutEmb->setText("602");
        w->pbPesquisa->click();
        QCOMPARE(caixas.texts(), QStringList());
        QVERIFY(w->bbVisualRotas->isEnabled());
        QString url;
        modal.expect([&](QDialog& d) {
            // The address is copied out while the viewer exists; it is freed once the click is
            // handled.
            url = static_cast<TFrmVisualRotasNew&>(d).viagem()->url;
            return int(QDialog::Accepted);
        });
        w->bbVisualRotas->click();
        // Builds a file URL in the same way for any platform's path, to be matched against the
        // start of the viewer's address.
        const QString pagina = QUrl::fromLocalFile(pasta.filePath("Dados/rota.html")).toString();
        QVERIFY2(url.startsWith(pagina + "?cdCli=101&cdMonit=2001&nrPlaca=ABC1D23&cdViag=602&"
                                         "cripto="),
                 qPrintable(url));
        QVERIFY(QFile::exists(pasta.filePath("Dados/rota.html")));
        QString claro;
        // Takes everything after "&cripto=" and decrypts it in mode "D". Only the start of the
        // plain text is compared.
        CriptoTexto("D", url.section("&cripto=", 1), "KdvDemoRota1", claro);
        QVERIFY2(claro.startsWith("{ \"Login\": \""), qPrintable(claro));
        // The window goes before the connections are removed, so that its data sets do not outlive
        // the connection they use.
        w.reset();
        db::Connection::removeAll();
    }

    // The consult offers the route only for web routes (type 2) under the program's name, and
    // hands the viewer the trip's context filled from its row and its monitoring.
    void openedFromTheConsult() {
        ViagensFixture f;
        test::FakeBrowsers browsers;
        Parametros().setValue(QStringLiteral("ChaveCriptoTexto"), QStringLiteral("Chave12Letra"));
        f.db.exec(
            "INSERT INTO PARAM (cdParam, dsUrlConstrutorRota) VALUES (1, "
            "'http://rotas/rota.aspx')");
        // Values that appear in no trip row, so that finding them in the context shows they came
        // from the monitoring: the note, the rate of 10, the duration of 90, the start time and
        // the last position.
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, dsAnotacao, vlIntervMonitOper, "
            "vlDuracaoPedPos, dtIniPedPos, vlUltPosLat, vlUltPosLong) VALUES (9, 1, 'NOTA', 10, "
            "90, '2024-05-10 07:30:00.000', -23.5, -46.6)");
        // The only trip with a monitoring, two drivers and a trailer; the checks on the received
        // context rest on this row.
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"},
                     {"cdmonitviag", 9},
                     {"cdRota", 2},
                     {"cdMot1", 1},
                     {"cdMot2", 2},
                     {"cdEmpRastrea", 211},
                     {"cdEndRastr", "2100"},
                     {"nrPlacaCarreta", "BBB2222"}});
        // Trip 6 has a route of another type and trip 7 has none; both share the plate so that one
        // search brings all three rows.
        f.viagem(6, {{"nrPlacaCavalo", "AAA1111"}, {"cdRota", 1}});
        f.viagem(7, {{"nrPlacaCavalo", "AAA1111"}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        f.caixas.clear();
        QVERIFY(w.bbVisualRotas->isEnabled());
        // Moving the record is enough to update the button. Row 2 has a route of the wrong type
        // and row 3 has no route, so both disable it.
        w.QueryCons->setRecNo(2);
        QVERIFY(!w.bbVisualRotas->isEnabled());
        w.QueryCons->setRecNo(3);
        QVERIFY(!w.bbVisualRotas->isEnabled());
        // under another program's name it is always offered; a route of another type goes to
        // the vector viewer, which without a map folder does not open
        AppIdentity::instance().setExeFileName("Outro.exe");
        w.QueryCons->setRecNo(2);
        QVERIFY(w.bbVisualRotas->isEnabled());
        w.bbVisualRotas->click();
        QCOMPARE(f.modal.ran(), QStringList());
        // The identity is shared by the whole program, so it is put back before the web viewer is
        // tried and before later tests run.
        AppIdentity::instance().setExeFileName("Korvid.exe");

        w.QueryCons->setRecNo(1);
        // Outlives the viewer. The checks come after the click, when the viewer and its own
        // context may no longer be read.
        TViagem recebida;
        QUrl carregada;
        bool maximizado = false;
        f.modal.expect([&](QDialog& d) {
            auto& viewer = static_cast<TFrmVisualRotasNew&>(d);
            maximizado = viewer.windowState().testFlag(Qt::WindowMaximized);
            // A QObject cannot be copied, so the context is taken over property by property; those
            // that cannot be written are skipped.
            for (int i = 0; i < viewer.viagem()->metaObject()->propertyCount(); ++i) {
                const QMetaProperty p = viewer.viagem()->metaObject()->property(i);
                if (p.isWritable())
                    p.write(&recebida, p.read(viewer.viagem()));
            }
            // value(0) gives an empty URL when the list has no entry, so a viewer that kept no
            // address fails the comparison below and does not stop the run.
            carregada = browsers.ultimo->antesDeCriar.value(0);
            return int(QDialog::Accepted);
        });
        w.bbVisualRotas->click();
        QCOMPARE(f.modal.ran(), QStringList{"FrmVisualRotasNew"});
        QVERIFY(maximizado);  // shown maximised, not at its smallest size
        QCOMPARE(recebida.Monitoracao, 9);
        QCOMPARE(recebida.CodigoViagem, 5);
        QCOMPARE(recebida.CodigoRota, 2);
        QCOMPARE(recebida.CodigoCli, 101);
        QCOMPARE(recebida.CdCliViag, 101);
        QCOMPARE(recebida.NrPlacveic, QStringLiteral("AAA1111"));
        QCOMPARE(recebida.CalcPlacCarreta, QStringLiteral("BBB2222"));
        QCOMPARE(recebida.CdEmpresaRastrea, 211);
        QCOMPARE(recebida.CdEndRast, QStringLiteral("2100"));
        QCOMPARE(recebida.CdMot, QStringLiteral("1"));
        QCOMPARE(recebida.CdMot2, QStringLiteral("2"));
        // Joined from the two drivers of the trip, 1 and 2, in that order.
        QCOMPARE(recebida.StrCdMotoristas, QStringLiteral("1,2"));
        QCOMPARE(recebida.NomeCliente, QStringLiteral("CLIENTE UM"));
        QCOMPARE(recebida.DsAnotacao, QStringLiteral("NOTA"));
        QCOMPARE(recebida.VLIntervMonitOper, 10);
        QCOMPARE(recebida.VlDuracaoPedPos, 90);
        // The stored text '2024-05-10 07:30:00.000' has to arrive as a real date and time.
        QCOMPARE(recebida.DtIniPedPos, QDateTime(QDate(2024, 5, 10), QTime(7, 30)));
        QCOMPARE(recebida.VlUltPosLat, -23.5);
        QCOMPARE(recebida.VlUltPosLong, -46.6);
        QVERIFY(recebida.CarregaRota);
        QVERIFY(!recebida.VerificaBotao);
        // The part after "cripto=" is left out of the comparison; the fields before it are checked
        // in their exact order.
        QVERIFY(recebida.url.startsWith(
            "http://rotas/rota.aspx?cdCli=101&cdMonit=9&nrPlaca=AAA1111&cdViag=5&cripto="));
        // The browser was given the very address held in the context, encrypted part included.
        QCOMPARE(carregada, QUrl(recebida.url));
        QVERIFY(w.findChildren<TFrmVisualRotasNew*>().isEmpty());  // freed
        // The wait panel must not stay behind once the viewer has closed.
        QVERIFY(!w.pnlAguarde->isVisible());
    }
};

// Supplies main with an application object for widgets. The .moc file is included below because
// the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestVisualRotas)
#include "tst_visualrotas.moc"
