// The recipient update: what the operator may change, the coordinate edits checked on each key,
// the save through the database with the trip's document and targets, failures, leaving with the
// question, and the bar of a register opened from the positions window; offscreen, rights
// loaded, boxes scripted.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/forms/AbertaPelasPosicoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UAtualizaDadosDest.h"
#include "trips/UConsViag.h"

using namespace kdv;
using test::ViagensFixture;

namespace {

const QString kPergunta = QStringLiteral("Deseja salvar as modificações efetuadas?");
// 23:59:50(S), 046:30:00(O)
const double kLat = -(23 + 59 / 60.0 + 50 / 3600.0);
const double kLong = -46.5;

// Recipient 2 (MARIA SOUZA) of customer 101 with coordinates; her document 21 on trip 5 with
// target 1 on board made from it, and document 22 on trip 6. Recipient 3 has no coordinates.
struct Fixture : ViagensFixture {
    Fixture() {
        db.exec(
            "UPDATE CADASTROPFJ SET dsRua = 'RUA VELHA', nrRua = '10', CdCid = 1, vlLat = :la, "
            "vlLong = :lo, nrFone1 = '1911', nrFone2 = '1922', dsBairro = 'CENTRO', nrCEP = "
            "'13010000' WHERE CdPFJ = 2",
            {{"la", kLat}, {"lo", kLong}});
        db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 2), (101, 3)");
        viagem(5, {{"flSituacao", 1}});
        viagem(6, {{"flSituacao", 1}});
        // document 23, a second one of the recipient on trip 5, is not the one copied into
        db.exec(
            "INSERT INTO DocsCliente (cdDoc, cdCli, cdpfj, dsRua) VALUES (21, 101, 2, 'DOC'), "
            "(22, 101, 2, 'DOC'), (23, 101, 2, 'DOC')");
        db.exec(
            "INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (21, 5, 4), (22, 6, "
            "4), (23, 5, 4)");
        db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdDoc, flSituacao) VALUES (1, 5, 21, "
            "0), (2, 6, 22, 0)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        ListaDireitosAcesso() = QStringList{"200073001"};
    }
    ~Fixture() { delete w.data(); }

    TfrmAtualizaDadosDest* abre(int cdPfj = 2, int cdViag = 5, int modulo = 20) {
        w = forms::Forms::create<TfrmAtualizaDadosDest>(nullptr);
        w->CdPfj = cdPfj;
        w->CdCli = 101;
        w->CdViag = cdViag;
        w->CdMonit = 9;
        w->CodModulo = modulo;
        w->CarregaDestinatario();
        return w;
    }
    // The operator types into an edit, as keys.
    static void digita(QWidget* edit, const QString& texto, int posicao = -1) {
        auto* e = qobject_cast<QLineEdit*>(edit);
        if (posicao >= 0)
            e->setCursorPosition(posicao);
        QTest::keyClicks(edit, texto);
    }
    QPointer<TfrmAtualizaDadosDest> w;
};

}  // namespace

class TestAtualizaDadosDest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ListaDireitosAcesso().clear(); }

    // "Salvar" is shown with the right and coordinate changes allowed, or under module 30; a
    // customer that keeps the coordinates disables their edits.
    void whatMayBeChanged_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("travado");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<bool>("salvar");
        QTest::newRow("right") << QStringList{"200073001"} << false << 20 << true;
        QTest::newRow("no right") << QStringList{} << false << 20 << false;
        QTest::newRow("locked customer") << QStringList{"200073001"} << true << 20 << false;
        QTest::newRow("module 30, locked, no right") << QStringList{} << true << 30 << true;
    }
    void whatMayBeChanged() {
        QFETCH(QStringList, direitos);
        QFETCH(bool, travado);
        QFETCH(int, modulo);
        Fixture f;
        if (travado)
            f.db.exec(
                "UPDATE CliDestinatario SET flNaoPermiteAlteracaoCoord = 1 WHERE cdCliDest "
                "= 2");
        ListaDireitosAcesso() = direitos;
        TfrmAtualizaDadosDest* w = f.abre(2, 5, modulo);
        w->show();
        QTEST(w->pbSalva->isVisible(), "salvar");
        QVERIFY(!w->pbSalva->isEnabled());
        QCOMPARE(w->EdtLat->isEnabled(), !travado);
        QCOMPARE(w->EdtLong->isEnabled(), !travado);
        QCOMPARE(w->FlNaoPermiteAlteracaoCoord, travado);
        for (QPushButton* b : {w->pbPrimeiro, w->pbAnterior, w->pbProximo, w->pbUltimo, w->pbNovo,
                               w->pbExclui, w->pbPesquisa, w->pbImprime})
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(w->pbRetorna->isVisible());
        QCOMPARE(w->lTitulo->text(), QStringLiteral("Alterando Dados Destinatário"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Atualizar Dados Destinatário"));
        QCOMPARE(w->nrCGCCPF->text(), QStringLiteral("23456789173"));
        QCOMPARE(w->dsNome->text(), QStringLiteral("MARIA SOUZA"));
        QVERIFY(w->dsNome->isReadOnly());
        // the address and contact are typed only where they can be saved
        QFETCH(bool, salvar);
        for (controls::DBEdit* e : {w->dsRua, w->nrRua, w->dsComplRua, w->dsBairro, w->nrCEP,
                                    w->nrFone1, w->nrFone2, w->nrFax, w->dsEmail})
            QVERIFY2(e->isReadOnly() == !salvar, qPrintable(e->objectName()));
        QCOMPARE(w->cbCidade->isEnabled(), salvar);
        // the observation holds 2000 characters
        w->mmObs->setPlainText(QString(2001, u'o'));
        QCOMPARE(w->mmObs->toPlainText(), QString(2000, u'o'));
        QCOMPARE(w->EdtLat->text(), QStringLiteral("23:59:50(S)"));
        QCOMPARE(w->EdtLong->text(), QStringLiteral("046:30:00(O)"));
        QCOMPARE(w->cbCidade->currentText(), QStringLiteral("CAMPINAS/SP"));
        QVERIFY(f.caixas.shown().isEmpty());
    }

    // A key that makes a bad text is refused by the validation and the text before it comes
    // back; a good one becomes the decimal coordinate and enables "Salvar". Only digits and the
    // hemisphere letters are taken; Backspace and Delete are not; Ctrl+V pastes the whole text.
    void coordinateKeys() {
        Fixture f;
        f.caixas.answerAllWithDefault(true);
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        w->EdtLat->setFocus();
        f.digita(w->EdtLat, "6", 6);  // 23:59:60(S)
        QCOMPARE(w->EdtLat->text(), QStringLiteral("23:59:50(S)"));
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
        QVERIFY(f.caixas.shown().first().text.contains(QStringLiteral("Segundos")));
        QVERIFY(!w->pbSalva->isEnabled());
        QCOMPARE(w->QueryPri->fieldByName("VLLAT").asFloat(), kLat);

        f.digita(w->EdtLat, "4", 6);  // 23:59:40(S)
        QCOMPARE(w->EdtLat->text(), QStringLiteral("23:59:40(S)"));
        QCOMPARE(w->QueryPri->fieldByName("VLLAT").asFloat(), -(23 + 59 / 60.0 + 40 / 3600.0));
        QVERIFY(w->pbSalva->isEnabled());
        QCOMPARE(f.caixas.shown().size(), 1);

        // letters other than the hemisphere's, Backspace and Delete change nothing
        w->EdtLat->setCursorPosition(9);
        QTest::keyClick(w->EdtLat, Qt::Key_L);
        QTest::keyClick(w->EdtLat, Qt::Key_Backspace);
        QTest::keyClick(w->EdtLat, Qt::Key_Delete);
        QCOMPARE(w->EdtLat->text(), QStringLiteral("23:59:40(S)"));
        QTest::keyClick(w->EdtLat, Qt::Key_N);  // typed in lower case too: upper-cased
        QCOMPARE(w->EdtLat->text(), QStringLiteral("23:59:40(N)"));
        QCOMPARE(w->QueryPri->fieldByName("VLLAT").asFloat(), 23 + 59 / 60.0 + 40 / 3600.0);
        w->EdtLong->setCursorPosition(10);
        QTest::keyClicks(w->EdtLong, "s");
        QCOMPARE(w->EdtLong->text(), QStringLiteral("046:30:00(O)"));

        // paste and copy of the whole text
        QGuiApplication::clipboard()->setText(QStringLiteral("047:15:00(l)"));
        QTest::keyClick(w->EdtLong, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->EdtLong->text(), QStringLiteral("047:15:00(L)"));
        QCOMPARE(w->QueryPri->fieldByName("VLLONG").asFloat(), 47.25);
        QGuiApplication::clipboard()->setText(QStringLiteral("181:00:00(L)"));
        QTest::keyClick(w->EdtLong, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->EdtLong->text(), QStringLiteral("047:15:00(L)"));
        QCOMPARE(f.caixas.shown().size(), 2);
        QTest::keyClick(w->EdtLat, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("23:59:40(N)"));
        w->resize(760, 460);
        w->grab().save(QDir::temp().filePath("kdv_atualizadadosdest.png"));  // for a look
    }

    // Each hemisphere letter alone in each coordinate: the latitude takes N and S, the
    // longitude L and O, typed in either case; the other field's letters change nothing.
    void hemisphereLetters_data() {
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("depois");
        QTest::newRow("latitude s") << true << "23:59:50(N)"
                                    << "s"
                                    << "23:59:50(S)";
        QTest::newRow("latitude n") << true << "23:59:50(S)"
                                    << "n"
                                    << "23:59:50(N)";
        QTest::newRow("latitude l") << true << "23:59:50(S)"
                                    << "l"
                                    << "23:59:50(S)";
        QTest::newRow("latitude o") << true << "23:59:50(N)"
                                    << "o"
                                    << "23:59:50(N)";
        QTest::newRow("longitude o") << false << "046:30:00(L)"
                                     << "o"
                                     << "046:30:00(O)";
        QTest::newRow("longitude l") << false << "046:30:00(O)"
                                     << "l"
                                     << "046:30:00(L)";
        QTest::newRow("longitude n") << false << "046:30:00(O)"
                                     << "n"
                                     << "046:30:00(O)";
        QTest::newRow("longitude s") << false << "046:30:00(L)"
                                     << "s"
                                     << "046:30:00(L)";
    }
    void hemisphereLetters() {
        QFETCH(bool, latitude);
        QFETCH(QString, antes);
        QFETCH(QString, tecla);
        QFETCH(QString, depois);
        Fixture f;
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        QLineEdit* edit = latitude ? w->EdtLat : w->EdtLong;
        edit->setFocus();
        QGuiApplication::clipboard()->setText(antes);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), antes);
        f.digita(edit, tecla, antes.size() - 2);
        QCOMPARE(edit->text(), depois);
        // the southern and western hemispheres are the negative ones
        const double valor = w->QueryPri->fieldByName(latitude ? "VLLAT" : "VLLONG").asFloat();
        QCOMPARE(valor < 0, depois.endsWith(u"(S)") || depois.endsWith(u"(O)"));
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // A save with a document of the recipient on the trip: the database's update with the
    // operator and the observation, the document and its target copied, nothing of the other
    // trip, no audit row, "Salvar" off. Without a document the update alone.
    void save_data() {
        QTest::addColumn<int>("viagem");
        QTest::addColumn<QStringList>("documentos");
        QTest::addColumn<QStringList>("alvos");
        QTest::newRow("document on the trip")
            << 5 << QStringList{"21|Rua Nova|10|-23.5|-46.5|2|7", "22|DOC|||||", "23|DOC|||||"}
            << QStringList{"1|Rua Nova|-23.5|2|7", "2||||"};
        QTest::newRow("no document on the trip")
            << 7 << QStringList{"21|DOC|||||", "22|DOC|||||", "23|DOC|||||"}
            << QStringList{"1||||", "2||||"};
    }
    void save() {
        QFETCH(int, viagem);
        Fixture f;
        f.viagem(7, {{"flSituacao", 1}});
        TfrmAtualizaDadosDest* w = f.abre(2, viagem);
        w->show();
        w->dsRua->setFocus();
        w->dsRua->selectAll();
        QTest::keyClicks(w->dsRua, "Rua Nova");
        QTest::keyClick(w->dsRua, Qt::Key_Tab);
        w->cbCidade->setCurrentIndex(w->cbCidade->findText("SANTOS/SP"));
        w->cbCidade->activated(w->cbCidade->currentIndex());
        w->EdtLat->setFocus();
        w->EdtLat->setCursorPosition(0);
        QGuiApplication::clipboard()->setText(QStringLiteral("23:30:00(S)"));
        QTest::keyClick(w->EdtLat, Qt::Key_V, Qt::ControlModifier);
        w->mmObs->setPlainText("endereço conferido\ncom o cliente");
        QVERIFY(w->pbSalva->isEnabled());
        w->pbSalva->click();

        QCOMPARE(f.linhas("SELECT dsRua, nrRua, CdCid, vlLat, vlLong, nrFone1, CdOp FROM "
                          "CADASTROPFJ WHERE CdPFJ = 2"),
                 QStringList{"Rua Nova|10|2|-23.5|-46.5|1911|7"});
        QCOMPARE(f.linhas("SELECT cdPfj, cdCli, cdOp, dsObsAlteracao FROM "
                          "HistAlteracaoDestinatario"),
                 QStringList{"2|101|7| endereço conferido com o cliente"});
        QCOMPARE(w->DsObsAlteracao, QStringLiteral(" endereço conferido com o cliente"));
        QTEST(f.linhas("SELECT cdDoc, dsRua, nrRua, vlLat, vlLong, CdCid, CdOp FROM DocsCliente "
                       "ORDER BY cdDoc"),
              "documentos");
        QTEST(f.linhas("SELECT cdAlvoEmb, dsRua, vlLat, CdCid, cdOp FROM AlvoEmbarcado ORDER BY "
                       "cdAlvoEmb"),
              "alvos");
        // every copied column, each with its own value
        const QString copia =
            "vlLat, vlLong, dsRua, nrRua, dsBairro, nrCEP, nrFone1, nrFone2, CdOp, CdCid";
        const QStringList copiados =
            viagem == 5 ? QStringList{"-23.5|-46.5|Rua Nova|10|CENTRO|13010000|1911|1922|7|2"}
                        : QStringList();
        QCOMPARE(f.linhas("SELECT " + copia +
                          " FROM DocsCliente WHERE cdDoc = 21 AND dsRua <> "
                          "'DOC'"),
                 copiados);
        QCOMPARE(f.linhas("SELECT " + copia +
                          " FROM AlvoEmbarcado WHERE cdAlvoEmb = 1 AND dsRua "
                          "IS NOT NULL"),
                 copiados);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM log_tarv").toInt(), 0);
        QVERIFY(!w->pbSalva->isEnabled());
        QCOMPARE(w->QueryPri->state(), data::DataSetState::Browse);
        QVERIFY(f.caixas.shown().isEmpty());
    }

    // A failing update keeps the change pending with "Salvar" on; a failing document copy is
    // shown plainly and the save goes on to the target.
    void failures() {
        Fixture f;
        f.caixas.answerAllWithDefault(true);
        QCOMPARE(f.db.execNative("CREATE TRIGGER falha BEFORE UPDATE ON CADASTROPFJ BEGIN SELECT "
                                 "RAISE(ABORT, 'cadastro bloqueado'); END"),
                 QString());
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        f.digita(w->EdtLat, "4", 6);
        w->pbSalva->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação do Banco de Dados"));
        QVERIFY(f.caixas.shown().first().text.contains("cadastro bloqueado"));
        QVERIFY(w->pbSalva->isEnabled());
        QCOMPARE(w->QueryPri->state(), data::DataSetState::Edit);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM HistAlteracaoDestinatario").toInt(), 0);

        f.db.execNative("DROP TRIGGER falha");
        QCOMPARE(f.db.execNative("CREATE TRIGGER falhadoc BEFORE UPDATE ON DocsCliente BEGIN "
                                 "SELECT RAISE(ABORT, 'documento bloqueado'); END"),
                 QString());
        f.caixas.clear();
        w->pbSalva->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QString());
        QVERIFY(f.caixas.shown().first().text.contains("documento bloqueado"));
        QCOMPARE(f.db.value("SELECT vlLat FROM AlvoEmbarcado WHERE cdAlvoEmb = 1").toDouble(),
                 -(23 + 59 / 60.0 + 40 / 3600.0));
        QVERIFY(!w->pbSalva->isEnabled());
    }

    // Two saves in one window each send the memo's text of that moment.
    void twoSaves() {
        Fixture f;
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        w->mmObs->setPlainText("primeira");
        f.digita(w->EdtLat, "4", 6);
        w->pbSalva->click();
        w->mmObs->setPlainText("segunda\nlinha");
        f.digita(w->EdtLat, "3", 6);
        w->pbSalva->click();
        QCOMPARE(f.linhas("SELECT dsObsAlteracao FROM HistAlteracaoDestinatario ORDER BY "
                          "cdHistAlteracaoDestinatario"),
                 (QStringList{" primeira", " segunda linha"}));
        QCOMPARE(f.db.value("SELECT vlLat FROM CADASTROPFJ WHERE CdPFJ = 2").toDouble(),
                 -(23 + 59 / 60.0 + 30 / 3600.0));
    }

    // Leaving with a change asks; Yes saves, No leaves it unsaved; the window closes either way.
    void leaving_data() {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("rua");
        QTest::newRow("yes") << int(ui::MsgButton::Yes) << "RUA OUTRA";
        QTest::newRow("no") << int(ui::MsgButton::No) << "RUA VELHA";
    }
    void leaving() {
        QFETCH(int, resposta);
        Fixture f;
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        w->dsRua->setFocus();
        w->dsRua->selectAll();
        QTest::keyClicks(w->dsRua, "RUA OUTRA");
        f.caixas.answer(ui::MsgButton(resposta), kPergunta);
        QPointer<TfrmAtualizaDadosDest> janela(w);
        w->pbRetorna->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        QVERIFY(f.caixas.unexpected().isEmpty());
        QTEST(f.db.value("SELECT dsRua FROM CADASTROPFJ WHERE CdPFJ = 2").toString(), "rua");
        QTRY_VERIFY(!janela || !janela->isVisible());
    }

    // A decimal coordinate the recipient lacks stops the save before anything is written.
    void noDecimalCoordinate() {
        Fixture f;
        f.caixas.answerAllWithDefault(true);
        TfrmAtualizaDadosDest* w = f.abre(3);
        w->show();
        QVERIFY(w->EdtLat->vazio());
        w->dsRua->setFocus();
        QTest::keyClicks(w->dsRua, "RUA");
        w->pbSalva->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"O valor \"\" do campo \"Latitude\" não é um número válido."});
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM HistAlteracaoDestinatario").toInt(), 0);
        QVERIFY(w->pbSalva->isEnabled());
    }

    // Opened from the positions window (module 301): on top, the bar disabled with its message;
    // a shown "Salvar" comes back as soon as the record is edited.
    void openedFromThePositions() {
        Fixture f;
        f.caixas.answerAllWithDefault(true);
        TfrmAtualizaDadosDest* w = f.abre(2, 5, forms::kModuloPosicoes);
        forms::BloqueiaBarraPelasPosicoes(*w, QStringLiteral("Cadastro de Destinatário"));
        QCOMPARE(
            f.caixas.texts(),
            QStringList{"Na tela de Cadastro de Destinatário, quando aberta através da tela "
                        "do VisualRotas/Posições, a barra de botões do alto da tela não estará "
                        "disponível."});
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        for (QPushButton* b : {w->pbPrimeiro, w->pbAnterior, w->pbProximo, w->pbUltimo,
                               w->pbImprime, w->pbPesquisa, w->pbNovo, w->pbSalva, w->pbExclui})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        w->QueryPri->first();  // a move does not bring the bar back
        for (QPushButton* b : {w->pbProximo, w->pbUltimo, w->pbSalva, w->pbExclui})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        w->show();
        f.digita(w->EdtLat, "4", 6);
        QVERIFY(w->pbSalva->isEnabled());
    }
    // Each address and contact field takes as many characters as its column holds, typed as keys:
    // its length exactly, and not one more. The labels before them read as the operator sees.
    void fieldLengths_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("street") << "dsRua" << 50 << "Rua";
        QTest::newRow("number") << "nrRua" << 6 << "Número";
        QTest::newRow("complement") << "dsComplRua" << 40 << "Complemento";
        QTest::newRow("district") << "dsBairro" << 50 << "Bairro";
        QTest::newRow("postal code") << "nrCEP" << 8 << "CEP";
        QTest::newRow("phone 1") << "nrFone1" << 12 << "Telefone 1";
        QTest::newRow("phone 2") << "nrFone2" << 12 << "Telefone 2";
        QTest::newRow("fax") << "nrFax" << 12 << "Fax";
        QTest::newRow("e-mail") << "dsEmail" << 255 << "Email";
    }
    void fieldLengths() {
        QFETCH(QString, campo);
        QFETCH(int, tamanho);
        QFETCH(QString, rotulo);
        Fixture f;
        TfrmAtualizaDadosDest* w = f.abre();
        w->show();
        auto* e = w->findChild<QLineEdit*>(campo);
        QVERIFY(e);
        KDV_COMPARE_TEXTS(w, "rotulo:" + campo, QStringList{rotulo});
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString(tamanho - 1, u'7'));
        QCOMPARE(e->text().size(), tamanho - 1);
        QTest::keyClicks(e, QStringLiteral("7"));
        QCOMPARE(e->text(), QString(tamanho, u'7'));
        QTest::keyClicks(e, QStringLiteral("8"));
        QCOMPARE(e->text(), QString(tamanho, u'7'));
    }
    // The recipient's other labels and the three group titles.
    void windowTexts_data() {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("groups") << "grupos" << QStringList{"Destinatário", "Endereço:", "Contato"};
        QTest::newRow("document") << "rotulo:nrCGCCPF" << QStringList{"CNPJ"};
        QTest::newRow("name") << "rotulo:dsNome" << QStringList{"Razão Social"};
        QTest::newRow("observation") << "rotulo:mmObs" << QStringList{"Observação"};
        QTest::newRow("city") << "rotulo:cbCidade" << QStringList{"Cidade"};
        QTest::newRow("latitude") << "rotulo:EdtLat" << QStringList{"Latitude(min:seg)"};
        QTest::newRow("longitude") << "rotulo:EdtLong" << QStringList{"Longitude(min:seg)"};
    }
    void windowTexts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        Fixture f;
        KDV_COMPARE_TEXTS(f.abre(), onde, textos);
    }
};

QTEST_MAIN(TestAtualizaDadosDest)
#include "tst_atualizadest.moc"
