// The customer window's sub-register buttons, offscreen on the embedded engine: which buttons
// show under which rights, what each hands over to the window it creates (recorded by a test
// window registered under each class name), and the pending-changes guard before them.

#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include "customers/BotoesCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"

using kdv::ui::MsgButton;

namespace {

// The scripted answers are queued under this exact text, so a change of wording in the customer
// window has to be made here as well, or the guard tests report an unexpected box.
const QString kGuarda =
    QStringLiteral("Dados do cliente modificados, deseja salvar as informações?");

// The classes the panel creates, as the customer window's table names them.
const QStringList kClasses = {"TfrmCadContato",
                              "TfrmCadContingencia",
                              "TfrmCadContratoNew",
                              "TfrmCadTranspCli",
                              "TfrmCadPFCli",
                              "TfrmCadCooperCli",
                              "TfrmCadVeicCli",
                              "TfrmCadGerFrota",
                              "TfrmCadEmbarcaCli",
                              "TfrmCadTpNConfCli",
                              "TfrmCadCorretora",
                              "TfrmCadSeguradora",
                              "TfrmCadRotaCli",
                              "TfrmPApoioCliente",
                              "TfrmCadEmails",
                              "TfrmCadCliNConfAlerta",
                              "TfrmCadCliNConfAnulaAlerta",
                              "TfrmCadCliNConfAlertaJust",
                              "TfrmCadPerfilConducaoCli",
                              "TFrmAreaRiscoCliente",
                              "TfrmListaVeicCli",
                              "TfrmCadCheckList"};

}  // namespace

// A window that records the fields it was handed and the methods called on it.
class JanelaGravadora : public kdv::forms::Form {
    Q_OBJECT
    Q_PROPERTY(QVariant CdCliente MEMBER CdCliente)
    Q_PROPERTY(QVariant CodModulo MEMBER CodModulo)
    Q_PROPERTY(QVariant CodOperador MEMBER CodOperador)
    Q_PROPERTY(QVariant CnpjCliente MEMBER CnpjCliente)
    Q_PROPERTY(QVariant NomeCliente MEMBER NomeCliente)
    Q_PROPERTY(QVariant CdCorretora MEMBER CdCorretora)
    Q_PROPERTY(QVariant CdSeguradora MEMBER CdSeguradora)
    Q_PROPERTY(QVariant Modo MEMBER Modo)
    Q_PROPERTY(QVariant CdClienteInicial MEMBER CdClienteInicial)
public:
    // Static because the windows are made by a factory the tests don't hold, and the modal ones
    // are already freed when the log is read. Lines stand in the order things happened: "criada
    // TfrmCadContato", then "Inicializa TfrmCadContato [...]". Whatever one test leaves here would
    // be seen by the next, hence the clear in init().
    static inline QStringList registro;

    // One C++ class plays all the registered window classes. The object name carries the class
    // name it was created under, and chamado() reads it back from there.
    JanelaGravadora(QWidget* owner, const QString& classe) : Form(owner) {
        setObjectName(classe);
        registro << QStringLiteral("criada ") + classe;
    }
    // QVariant keeps two things a typed member would lose: whether the field was set at all, and
    // whether it was handed over as a number or as text. campos() shows both.
    QVariant CdCliente, CodModulo, CodOperador, CnpjCliente, NomeCliente, CdCorretora, CdSeguradora,
        Modo, CdClienteInicial;

    // The fields set, "name=value" in declaration order, text values in quotes.
    QString campos() const {
        QStringList out;
        // Starting at propertyOffset() skips what QObject, QWidget and the form base declare. The
        // order of the Q_PROPERTY lines above is therefore the order in the text, and the expected
        // strings in the data tables depend on it: CodModulo has to come before CodOperador.
        for (int i = metaObject()->propertyOffset(); i < metaObject()->propertyCount(); ++i) {
            const QVariant v = metaObject()->property(i).read(this);
            if (!v.isValid())
                continue;
            // The quotes make the type part of the comparison: the number 101 gives CdCliente=101,
            // the text gives CdCliente="101".
            const bool texto = v.typeId() == QMetaType::QString;
            out << QString::fromLatin1(metaObject()->property(i).name()) + QLatin1Char('=') +
                       (texto ? QLatin1Char('"') + v.toString() + QLatin1Char('"') : v.toString());
        }
        return out.join(QLatin1Char(' '));
    }
    // Logs the fields as they stand at the moment of the call. A field the customer window set
    // only after calling the method would be missing from the line, so the comparison also checks
    // that the fields come first.
    void chamado(const char* metodo) {
        // The three values go in through one arg() call, so a percent sign inside a field's text
        // is not taken for a placeholder.
        registro << QStringLiteral("%1 %2 [%3]").arg(QLatin1String(metodo), objectName(), campos());
    }
    // Q_INVOKABLE puts these methods into the meta-object, where a caller that knows only a window
    // class name and a method name can find them.
    Q_INVOKABLE void Inicializa() { chamado("Inicializa"); }
    Q_INVOKABLE void CarregaTransportadoras() { chamado("CarregaTransportadoras"); }
    Q_INVOKABLE void InicializaCadastro() { chamado("InicializaCadastro"); }
    Q_INVOKABLE void CarregaCliente() { chamado("CarregaCliente"); }
    Q_INVOKABLE void IniciaTela() { chamado("IniciaTela"); }
};

// The click tests share one path: gravadoras() registers the recording windows, the environment
// opens customer 101, a button is clicked, and the log, the boxes and the database are compared.
// The window registry, the list of rights and the log are process-wide, so init() and cleanup()
// have to leave them ready for the next data row.
class TestBotoes : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // Answers modal windows, while message boxes are answered by the environment's own script. A
    // test that meets both has to prepare both before it clicks.
    std::unique_ptr<kdv::test::ScriptedModalRunner> modais_;

    // Every class of the table, or those given, made as recording windows.
    static void gravadoras(const QStringList& classes = kClasses) {
        // The lambda copies the name because the factory runs long after this loop has ended. It
        // is also how a single C++ type can tell which of the registered classes it stands for.
        for (const QString& c : classes)
            kdv::forms::WindowRegistry::registerClass(
                c, kdv::forms::WindowRegistry::PlainFactory([c](QWidget* owner) {
                    return kdv::forms::Forms::create<JanelaGravadora>(owner, c);
                }));
    }

    // Captions come out in the order of the window's button table, not of the layout, and the
    // expected lists follow that order. isHidden() is asked instead of isVisible(), which would
    // also be false whenever a parent is not on screen.
    static QStringList visiveis(TfrmCadCliente* w) {
        QStringList out;
        for (const auto& b : kdv::customers::tabelaBotoesCliente()) {
            auto* pb = w->findChild<QPushButton*>(QLatin1String(b.nome));
            if (pb && !pb->isHidden())
                out << pb->text();
        }
        return out;
    }

    static int alturaPainel(TfrmCadCliente* w) {
        return w->findChild<QSplitter*>(QStringLiteral("splBotoes"))->sizes().value(0);
    }

    // A change of the customer the guard sees: the fantasy name typed.
    static void altera(TfrmCadCliente* w) {
        // A widget on a page that is not showing cannot take the focus, so its pages are brought
        // up first. Selecting everything makes the typing replace the old name instead of adding
        // to it.
        kdv::controls::ShowPagesOf(w->dfNomeFantasia);
        w->dfNomeFantasia->setFocus();
        w->dfNomeFantasia->selectAll();
        QTest::keyClicks(w->dfNomeFantasia, QStringLiteral("MESA NOVA"));
        kdv::test::assenta();
    }

    // Reads the stored row, not the window's copy, so it tells whether a save really reached the
    // database. A null name comes back as an empty string.
    QString fantasia() const {
        return amb_->db->value(QStringLiteral("SELECT dsnomefantasia FROM PJ WHERE cdpfj = 101"))
            .toString();
    }

    // Checks both directions: no box or modal window came up without a script, and no scripted box
    // is left unshown. A failing QCOMPARE returns from this helper only; the calling test goes on,
    // already marked as failed.
    void confereCaixas() {
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
        QCOMPARE(amb_->caixas->pending(), 0);
        QCOMPARE(modais_->unexpected(), QStringList());
    }

private slots:
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        modais_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        // The operator whose code, 7, the hand-over tests put into CodOperador.
        amb_->db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES (7, "
                           "'ANA.O', 'ANA', 1)"));
        JanelaGravadora::registro.clear();
    }

    void cleanup() {
        // Goes through the full list whichever classes the test registered, so that no recording
        // window is still found under a real class name when the next test starts.
        for (const QString& c : kClasses)
            kdv::forms::WindowRegistry::unregisterClass(c);
        // Torn down in the reverse order of init(): the modal runner goes while the environment
        // still stands.
        modais_.reset();
        amb_.reset();
    }

    // --- visibility --------------------------------------------------------------------------

    void visibilidade_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QStringList>("botoes");
        // Right 200001031 is granted here too, and the next row proves that it shows two buttons.
        // Only the customer code 0 makes the difference.
        QTest::newRow("no customer")
            << 0 << 20 << QStringList{"200001008", "200001031"} << QStringList{};
        QTest::newRow("031 shows both") << 101 << 20 << QStringList{"200001031"}
                                        << QStringList{"Perfil Condução", "Areas de Risco"};
        // Four rights but three buttons: the code starting with 200001 adds nothing in a window
        // opened for module 30. The module 20 row makes the same check with a 300007 code.
        QTest::newRow("module 30 items")
            << 101 << 30 << QStringList{"300007008", "300007022", "300280002", "200001013"}
            << QStringList{"Contato", "Pto Apoio", "Checklist"};
        QTest::newRow("module 20 items")
            << 101 << 20
            << QStringList{"200001005", "200001027", "200001038", "200280004", "300007011"}
            << QStringList{"Contrato", "Email NConf", "Vinculados", "Checklist"};
        QTest::newRow("no right") << 101 << 20 << QStringList{"200001001"} << QStringList{};
    }
    void visibilidade() {
        QFETCH(int, cliente);
        QFETCH(int, modulo);
        QFETCH(QStringList, direitos);
        QFETCH(QStringList, botoes);
        gravadoras();
        // Assigns the whole list instead of adding to it, so that rights granted while the
        // environment was set up cannot show further buttons.
        kdv::ListaDireitosAcesso() = direitos;
        // The window is built by hand here because the rows vary the customer and the module. Both
        // fields have to be set before callInicializa(), which is the step that reads them.
        auto* w = qobject_cast<TfrmCadCliente*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr));
        kdv::forms::setWindowField(w, "FlModo", QStringLiteral("C"));
        kdv::forms::setWindowField(w, "CdCliConsulta", cliente);
        kdv::forms::setWindowField(w, "CodModulo", modulo);
        kdv::forms::callInicializa(w);
        kdv::test::assenta();
        kdv::test::foto(
            *w, QStringLiteral("botoes_") + QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('_')));
        QCOMPARE(visiveis(w), botoes);
        // With no button to show, the panel collapses to height 0 instead of leaving an empty
        // strip.
        if (botoes.isEmpty())
            QCOMPARE(alturaPainel(w), 0);
        else
            QVERIFY(alturaPainel(w) > 0);
    }

    // A button shows once its window class is registered.
    void classeRegistrada() {
        // Makes sure that the class is unknown when the window opens. Afterwards only this one
        // class is registered, and applying the rights again in the window already open is enough
        // to bring its button up.
        kdv::forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPerfilConducaoCli"));
        auto* w = amb_->abre(101);
        QVERIFY(!visiveis(w).contains(QStringLiteral("Perfil Condução")));
        gravadoras({QStringLiteral("TfrmCadPerfilConducaoCli")});
        w->AplicaDireitosAcesso();
        QVERIFY(visiveis(w).contains(QStringLiteral("Perfil Condução")));
    }

    // --- what each button hands over ------------------------------------------------------------

    void entrega_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("registro");
        // Builds the expected log: one line for the creation and, where a method is named, one for
        // the call with the fields set by then. A null method means that the window is only
        // created and shown; what such windows receive is checked in modaisRecebem().
        const auto linha = [](const char* b, const char* classe, const char* metodo,
                              const char* campos) {
            QStringList r{QStringLiteral("criada ") + QLatin1String(classe)};
            if (metodo)
                r << QStringLiteral("%1 %2 [%3]")
                         .arg(QLatin1String(metodo), QLatin1String(classe),
                              QString::fromUtf8(campos));
            QTest::newRow(b) << QString::fromLatin1(b) << r;
        };
        linha("pbContato", "TfrmCadContato", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbContingencia", "TfrmCadContingencia", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbContrato", "TfrmCadContratoNew", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbTransp", "TfrmCadTranspCli", "CarregaTransportadoras",
              "CdCliente=101 CodOperador=7 CnpjCliente=\"11222333000181\" "
              "NomeCliente=\"BOA MESA\"");
        linha("pbPF", "TfrmCadPFCli", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbCooper", "TfrmCadCooperCli", "Inicializa", "CdCliente=101");
        linha("pbVeiculo", "TfrmCadVeicCli", "Inicializa", "CdCliente=101");
        linha("pbGerFrota", "TfrmCadGerFrota", "Inicializa", "CdCliente=101");
        linha("pbEmbarca", "TfrmCadEmbarcaCli", nullptr, "");
        // The code is expected in quotes because this window is handed the customer as text,
        // unlike its neighbours.
        linha("pbEmailsNConf", "TfrmCadTpNConfCli", "Inicializa",
              "CdCliente=\"101\" CodOperador=7");
        // The broker and insurer registers take the module, so that its rights apply.
        linha("pbCorretora", "TfrmCadCorretora", "InicializaCadastro",
              "CodModulo=20 CdCorretora=140 Modo=\"C\"");
        // The test gives the customer a broker but no insurer, so this line has no code and no
        // Modo, while the broker's line carries 140 and "C".
        linha("pbSeguradora", "TfrmCadSeguradora", "InicializaCadastro", "CodModulo=20");
        linha("pbRota", "TfrmCadRotaCli", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbPontoApoio", "TfrmPApoioCliente", "Inicializa",
              "CdCliente=101 CodModulo=20 CodOperador=7");
        linha("pbEmailCliente", "TfrmCadEmails", "Inicializa", "CdCliente=101 CodOperador=7");
        linha("pbAlertasCli", "TfrmCadCliNConfAlerta", "Inicializa", "CdCliente=101 CodModulo=20");
        linha("pbNConfAnulaAlerta", "TfrmCadCliNConfAnulaAlerta", "Inicializa", "CdCliente=101");
        linha("pbNConfAlertaJust", "TfrmCadCliNConfAlertaJust", "Inicializa", "CdCliente=101");
        linha("pbPerfilConducao", "TfrmCadPerfilConducaoCli", "Inicializa",
              "CdCliente=101 CodModulo=20");
        linha("BtnAreaDeRisco", "TFrmAreaRiscoCliente", "CarregaCliente",
              "CdCliente=101 NomeCliente=\"BOA MESA\"");
        linha("btnVeiculosCliente", "TfrmListaVeicCli", nullptr, "");
        linha("btnCadChecklist", "TfrmCadCheckList", "IniciaTela",
              "CodModulo=20 CdClienteInicial=101");
    }
    void entrega() {
        QFETCH(QString, botao);
        QFETCH(QStringList, registro);
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (140, 'J', "
            "'33444555000199', 'CORRETORA UM')"));
        amb_->db->exec(QStringLiteral("UPDATE CLIENTE SET cdCorret = 140 WHERE cdcli = 101"));
        gravadoras();
        // The checklist button needs this right besides those the environment grants. It has to be
        // in the list before the window opens, or the button stays hidden and the click below has
        // nothing to hit.
        kdv::ListaDireitosAcesso() << QStringLiteral("200280004");
        auto* w = amb_->abre(101);
        w->CodOperador = 7;
        const bool modal = botao == QLatin1String("pbEmbarca") ||
                           botao == QLatin1String("BtnAreaDeRisco") ||
                           botao == QLatin1String("btnVeiculosCliente");
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // modal window was freed and not just hidden.
        QPointer<QDialog> mostrada;
        // The handler runs while the modal window is open, inside the click below. It has to be
        // queued beforehand, and it is the last chance to read the fields. The extra "modal [...]"
        // line is dropped again before the log is compared.
        if (modal)
            modais_->expect([&](QDialog& d) {
                mostrada = &d;
                JanelaGravadora::registro
                    << QStringLiteral("modal [%1]").arg(static_cast<JanelaGravadora&>(d).campos());
                return 0;
            });
        auto* pb = w->findChild<QPushButton*>(botao);
        QVERIFY(pb && !pb->isHidden());
        pb->click();
        kdv::test::assenta();
        if (modal) {
            // The modal windows are freed once closed.
            QVERIFY(mostrada.isNull());
            QVERIFY(JanelaGravadora::registro.last().startsWith(QStringLiteral("modal [")));
            JanelaGravadora::registro.removeLast();
        }
        QCOMPARE(JanelaGravadora::registro, registro);
        confereCaixas();
    }

    void modaisRecebem_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("campos");
        QTest::newRow("Embarcador") << "pbEmbarca"
                                    << "CdCliente=\"101\" CodModulo=20 CodOperador=7";
        QTest::newRow("Vinculados") << "btnVeiculosCliente"
                                    << "CdCliente=101";
    }
    void modaisRecebem() {
        QFETCH(QString, botao);
        QFETCH(QString, campos);
        gravadoras();
        auto* w = amb_->abre(101);
        // The operator is set on the open window, and the shipper row expects it among the fields
        // handed over.
        w->CodOperador = 7;
        QString recebidos;
        modais_->expect([&](QDialog& d) {
            // Taken as text while the window lives, since it is freed before the comparison after
            // the click.
            recebidos = static_cast<JanelaGravadora&>(d).campos();
            return 0;
        });
        w->findChild<QPushButton*>(botao)->click();
        kdv::test::assenta();
        QCOMPARE(recebidos, campos);
    }

    // --- the guard ------------------------------------------------------------------------------

    void guarda_data() {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("abriu");
        QTest::addColumn<QString>("fantasia");
        QTest::newRow("Yes saves, then opens") << int(MsgButton::Yes) << true << "MESA NOVA";
        QTest::newRow("No opens unsaved") << int(MsgButton::No) << true << "BOA MESA";
        QTest::newRow("Cancel stops") << int(MsgButton::Cancel) << false << "BOA MESA";
    }
    void guarda() {
        QFETCH(int, resposta);
        QFETCH(bool, abriu);
        QFETCH(QString, fantasia);
        // Gives the name a known stored value, so that "not saved" reads as BOA MESA and differs
        // from both the typed name and an empty one.
        amb_->db->exec(
            QStringLiteral("UPDATE PJ SET dsnomefantasia = 'BOA MESA' WHERE cdpfj = 101"));
        gravadoras();
        auto* w = amb_->abre(101);
        altera(w);
        // Scripted before the click because the question is asked and answered inside it.
        amb_->caixas->answer(MsgButton(resposta), kGuarda);
        w->findChild<QPushButton*>(QStringLiteral("pbGerFrota"))->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().first().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(amb_->caixas->shown().first().defaultButton, MsgButton::Cancel);
        // Two lines mean that the window was created and its Inicializa called. None means that
        // the guard stopped the command before anything was created.
        QCOMPARE(JanelaGravadora::registro.size(), abriu ? 2 : 0);
        QCOMPARE(this->fantasia(), fantasia);
    }

    // Nothing pending: no question.
    void semAlteracaoNaoPergunta() {
        gravadoras();
        auto* w = amb_->abre(101);
        w->findChild<QPushButton*>(QStringLiteral("pbCooper"))->click();
        kdv::test::assenta();
        // This is the real check of the test: no answer was scripted, so a question from the guard
        // would be listed as unexpected.
        confereCaixas();
        QCOMPARE(JanelaGravadora::registro.size(), 2);
    }

    // Yes runs the checks of "Salvar": a URA change asks its reason; cancelled, nothing opens.
    void simComMotivoUra_data() {
        QTest::addColumn<bool>("motivo");
        QTest::newRow("reason given") << true;
        QTest::newRow("reason cancelled") << false;
    }
    void simComMotivoUra() {
        QFETCH(bool, motivo);
        gravadoras();
        auto* w = amb_->abre(101);
        auto* ura = w->findChild<QLineEdit*>(QStringLiteral("edtGrupoTelefoniaUra"));
        kdv::controls::ShowPagesOf(ura);
        ura->setFocus();
        ura->selectAll();
        QTest::keyClicks(ura, QStringLiteral("4411"));
        kdv::test::assenta();
        // Queued before the click, since the reason is asked during the save that "Yes" starts.
        // Returning 0 plays a cancelled window; otherwise the reason is typed, the window's own
        // save button pressed and its result passed on.
        modais_->expect([motivo](QDialog& d) {
            if (!motivo)
                return 0;
            d.findChild<QLineEdit*>(QStringLiteral("edMotivo"))->setText(QStringLiteral("troca"));
            d.findChild<QPushButton*>(QStringLiteral("btSalva"))->click();
            return d.result();
        });
        amb_->caixas->answer(MsgButton::Yes, kGuarda);
        w->findChild<QPushButton*>(QStringLiteral("pbVeiculo"))->click();
        kdv::test::assenta();
        confereCaixas();
        // The reason is asked once in both rows. What differs is the outcome: when cancelled, no
        // register opens, no LogUra row is written and the column does not become 4411.
        QCOMPARE(modais_->ran().size(), 1);
        QCOMPARE(JanelaGravadora::registro.size(), motivo ? 2 : 0);
        QCOMPARE(amb_->db->value(QStringLiteral("SELECT COUNT(*) FROM LogUra WHERE cdCli = 101"))
                     .toInt(),
                 motivo ? 1 : 0);
        QCOMPARE(amb_->db->value(QStringLiteral("SELECT nrGrupoTelefoniaUra FROM CLIENTE WHERE "
                                                "cdcli = 101"))
                         .toInt() == 4411,
                 motivo);
    }

    // A check of the save stops the command; a write that fails does not.
    void checagemContraFalha_data() {
        QTest::addColumn<bool>("checagem");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("abriu");
        QTest::newRow("check stops") << true << "Informe a operação padrão." << false;
        QTest::newRow("failed write goes on") << false << "" << true;
    }
    void checagemContraFalha() {
        QFETCH(bool, checagem);
        QFETCH(QString, mensagem);
        QFETCH(bool, abriu);
        gravadoras();
        auto* w = amb_->abre(101);
        altera(w);
        // Writes -1 straight into the row, which the save's check refuses as a missing standard
        // operation. The other row leaves the data valid and makes the database itself refuse the
        // update through a trigger.
        if (checagem) {
            w->QueryCli->edit();
            w->QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).setValue(-1);
        } else {
            QCOMPARE(amb_->db->execNative(QStringLiteral(
                         "CREATE TRIGGER falha BEFORE UPDATE ON PJ BEGIN SELECT RAISE(ABORT, "
                         "'registro travado'); END")),
                     QString());
        }
        amb_->caixas->answer(MsgButton::Yes, kGuarda);
        amb_->caixas->answer(MsgButton::Ok, mensagem);
        w->findChild<QPushButton*>(QStringLiteral("pbContato"))->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(JanelaGravadora::registro.size(), abriu ? 2 : 0);
        // The name is not stored in either row, although the register opens in one of them.
        // Opening therefore does not prove that the save succeeded.
        QCOMPARE(fantasia(), QString());
    }

    // Right after opening the broker (insurer) register, the customer window's own list is read
    // again: a firm that became a broker meanwhile can be chosen.
    void listaDoPapelRelida_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("papel");
        QTest::newRow("Corretora") << "pbCorretora"
                                   << "INSERT INTO CORRETORA (CdCorret) VALUES (141)";
        QTest::newRow("Seguradora") << "pbSeguradora"
                                    << "INSERT INTO SEGURADORA (CdSeg) VALUES (141)";
    }
    void listaDoPapelRelida() {
        QFETCH(QString, botao);
        QFETCH(QString, papel);
        gravadoras();
        auto* w = amb_->abre(101);
        // Inserted after the window has opened and read its lists. The first locate() proves that
        // the firm is not there yet, so finding it after the click can only come from a new read.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (141, 'J', "
            "'33444555000199', 'PROTEGE')"));
        amb_->db->exec(papel);
        kdv::data::DataSet* lista =
            botao == QLatin1String("pbCorretora") ? w->QueryCorret : w->QuerySeg;
        QVERIFY(!lista->locate({QStringLiteral("cdpfj")}, {141}));
        w->findChild<QPushButton*>(botao)->click();
        kdv::test::assenta();
        QVERIFY(lista->locate({QStringLiteral("cdpfj")}, {141}));
        confereCaixas();
    }

    // F9 shows the support points without the question; F10 the routes after it.
    void teclas() {
        gravadoras();
        auto* w = amb_->abre(101);
        altera(w);
        // No answer is scripted for this key although a change is pending, so a question here
        // would be caught by confereCaixas() further down.
        w->findChild<QAction*>(QStringLiteral("acPontoApoio"))->trigger();
        kdv::test::assenta();
        QCOMPARE(JanelaGravadora::registro.value(0), QStringLiteral("criada TfrmPApoioCliente"));
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("acPontoApoio"))->shortcut(),
                 QKeySequence(Qt::Key_F9));
        amb_->caixas->answer(MsgButton::Cancel, kGuarda);
        auto* f10 = w->findChild<QAction*>(QStringLiteral("acRotaCliente"));
        QCOMPARE(f10->shortcut(), QKeySequence(Qt::Key_F10));
        f10->trigger();
        kdv::test::assenta();
        confereCaixas();
        // Both lines come from F9. The cancelled F10 added none.
        QCOMPARE(JanelaGravadora::registro.size(), 2);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the classes with Q_OBJECT are declared in this source and not in a header.
QTEST_MAIN(TestBotoes)
#include "tst_botoes.moc"
