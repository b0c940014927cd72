// The vehicle consultation opened as the trip route viewer opens it (by class name, modal, not an
// MDI child, 825 by 510) on the demo installation, and driven through its controls and buttons.

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/data/DataSet.h"
#include "platform/forms/WindowRegistry.h"
#include "registers/RegistraJanelas.h"
#include "registers/UConVeic.h"
#include "registers/UPesqCPFPlaca.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// The base's save question, the same for every change of this window.
const test::ExpectedBox kAlteracao{QStringLiteral("Confirma ALTERAÇÃO?"), MsgIcon::Question,
                                   QStringLiteral("Confirmação"), MsgButton::Yes | MsgButton::No};
// The access right that abre() puts in the rights list by default. trackerPage opens the window
// without it and expects the tracker edits read-only and the combo boxes disabled.
const QString kDireito = QStringLiteral("300013030");

// Which key abre() hands to the window: plate, tracker number or vehicle code. The data rows of
// opening() store it as an int and cast it back, so the enum needs no meta type registration.
enum class Por { Placa, Rastreador, Codigo };

// Reads one number from a statement, a count or a code. A null value becomes 0 through toInt(), so
// a code looked up by a description that does not exist may come back as 0 instead of failing
// here.
int contagem(const QString& sql, const QVariantMap& p = {}) {
    return test::PessoaFixture::valor(sql, p).toInt();
}

// Reads the columns of one vehicle that the tests compare by position: 0 company, 1 tracker, 2
// company 2, 3 tracker 2, 4 fleet number, 5 level, 6 firmware, 7 account, 8 password, 9 tracker
// type, 10 operator. Add new columns at the end, or the at(n) calls in the tests read the wrong
// one. An unknown code gives an empty list, on which at(n) is out of range.
QVariantList veiculo(int cdVeic) {
    return test::PessoaFixture::linhas(
               QStringLiteral("SELECT cdEmpRastrea, cdEnderRastr, cdEmpRastrea2, cdEnderRastr2, "
                              "nrFrota, nrNivelSeg, nrVersaoFirmware, nrContaEmpRastr, dsSenha, "
                              "flTpRastGPRS, CdOp FROM VEICULO WHERE cdVeic = :v"),
               {{"v", cdVeic}})
        .value(0);
}

// Gives each note of a monitoring as "text @HH:mm:ss", by time and then by text, so two notes of
// the same instant come in a fixed order ("Colocado" before "Retirado"). The milliseconds are
// dropped: 10:00:01.450 reads as 10:00:01.
QStringList notas(int cdMonit) {
    QStringList r;
    for (const QVariantList& l : test::PessoaFixture::linhas(
             QStringLiteral("SELECT dsDesc, dtCheckPoint FROM MONITCHECKPOINT WHERE cdMonit = :m "
                            "ORDER BY dtCheckPoint, dsDesc"),
             {{"m", cdMonit}}))
        r << l.at(0).toString() + QStringLiteral(" @") + l.at(1).toDateTime().toString("HH:mm:ss");
    return r;
}

// The accessory codes stored for a vehicle, sorted by the database before they become text. The
// expected lists therefore follow the order of the column: "6" stands before "19", which a sort of
// the strings would turn round.
QStringList acessorios(int cdVeic) {
    QStringList r;
    for (const QVariantList& l : test::PessoaFixture::linhas(
             QStringLiteral("SELECT cdtpacess FROM acessveic WHERE cdveic = :v ORDER BY 1"),
             {{"v", cdVeic}}))
        r << l.at(0).toString();
    return r;
}

// Picks a combo box entry by the beginning of its text, so "JABUR" is enough for a longer name.
// When nothing matches, QVERIFY2 records the failure and leaves this helper, but the calling test
// runs on.
void escolhe(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(texto));
    lista->setCurrentIndex(i);
    // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so it is
    // emitted by hand; handlers bound to that signal would otherwise not run.
    emit lista->activated(i);
}

}  // namespace

// Each test opens a fresh window with abre(), works it through its real widgets, scripts the
// answers to the message boxes before the click that raises them, and then compares the database
// rows with those read before. Row comparisons take the old row and replace just the columns
// expected to change, so an unwanted write to another column shows up too.
class TestConVeic : public test::PessoaFixture {
    Q_OBJECT

    // The window as the route viewer makes it: by class name in its modal form, hidden, 825 by
    // 510, the first picture shown and the second hidden, mode 'C', then Inicializa.
    TFrmConVeic* abre(Por por, const QVariant& chave, int cdMonit = 0, bool direito = true) {
        // The rights list is filled before the window is made and initialised, so the window finds
        // it complete whenever it looks. Passing direito = false empties the list instead of
        // leaving what an earlier call put there.
        ListaDireitosAcesso() = direito ? QStringList{kDireito} : QStringList{};
        // The class name must be registered before WindowRegistry can create the window from it.
        registers::registraJanelas();
        forms::Form* f =
            forms::WindowRegistry::create(QStringLiteral("TFrmConVeic"), nullptr, {.modal = true});
        // A missing or wrongly typed window gives nullptr. opening() checks for that; the other
        // tests use the result directly.
        auto* w = qobject_cast<TFrmConVeic*>(f);
        if (!w)
            return nullptr;
        // Remembered at once, so cleanup() can delete the window even when the test stops at a
        // failed check further on.
        janela_ = w;
        w->hide();
        w->resize(825, 510);
        w->findChild<QWidget*>(QStringLiteral("Image1"))->show();
        w->findChild<QWidget*>(QStringLiteral("Image2"))->hide();
        w->setProperty("FlModo", QStringLiteral("C"));
        // The code is -1 when the search goes by plate or tracker. For those, the chosen key's own
        // property is set below and the other one keeps the value it was created with.
        w->setProperty("CdVeicConsulta", por == Por::Codigo ? chave.toInt() : -1);
        if (por == Por::Placa)
            w->setProperty("NrPlacaConsulta", chave);
        if (por == Por::Rastreador)
            w->setProperty("CdEnderRastrConsulta", chave);
        w->setProperty("CdMonitConsulta", cdMonit);
        // Runs last, once the mode, the key and the monitoring have been set as properties. It is
        // called by name, so it has to stay known to the meta-object system; the result of
        // invokeMethod is not checked.
        QMetaObject::invokeMethod(w, "Inicializa");
        assenta();
        return w;
    }
    // Saves and confirms. The answer is queued before the click because the question is raised
    // while the click is being handled. Callers follow with confereCaixas(), which this helper
    // leaves to them.
    void salva(TFrmConVeic* w) {
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        assenta();
    }
    // Delivers a focus-in event straight to the field. The window is hidden in these tests and
    // cannot take the real keyboard focus, so the field's reaction to being entered has to be set
    // off this way.
    static void entra(QWidget* campo) {
        QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &foco);
    }
    // Replaces the text by key events as an operator would: select all, Delete, then type.
    // setText() would not emit textEdited, so a window that notes changes through it would miss
    // the edit. An empty text leaves the field emptied.
    static void troca(QLineEdit* edit, const QString& texto) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        tecla(edit, texto);
    }
    // The accessory page: one accessory removed and one added.
    void trocaAcessorio(TFrmConVeic* w, const QString& sai, const QString& entra_) {
        // The order matters: the page is shown, the dataset is moved to the accessory to remove,
        // the removal acts on that current row, and only then is a new row added and filled from
        // the combo box.
        w->pgConsulta->setCurrentWidget(w->tbAcess);
        // The dataset is searched by accessory code, so the description is first turned into its
        // code. If the row is not found the helper ends here with nothing removed or added, and
        // the failure is recorded for the test.
        QVERIFY(w->CdsAcessVeic->locate(
            {"cdtpacess"},
            {contagem("SELECT cdTpAcess FROM TipoAcessorio WHERE dsTpAcess = :d", {{"d", sai}})}));
        w->pbMenosAcessVeic->click();
        w->pbMaisAcess->click();
        escolhe(w->cmbAcessorio, entra_);
    }

    // The vehicle's whole row, read after these columns were set.
    static QStringList linhaVeiculo(int cdVeic, const QString& colunas) {
        // The column list is pasted into the statement as SQL, so texts need their quotes, as in
        // "nrContaEmpRastr = '7100'", and NULL or a subselect may be given. It must hold no marker
        // such as %1, because the second arg() call would fill that in place of the vehicle code.
        executa(QStringLiteral("UPDATE VEICULO SET %1 WHERE cdVeic = %2").arg(colunas).arg(cdVeic));
        // Returns one string for each row found. Callers check that there is exactly one before
        // they take first() as the base of the expected row.
        return test::readRows(test::rows::Veiculo, QStringLiteral("cdVeic = %1").arg(cdVeic));
    }

    // A QPointer, so it turns null by itself when the window is deleted, by the test (as in wheel)
    // or otherwise. Deleting it in cleanup() is then harmless, and tests can ask whether the
    // window still exists.
    QPointer<TFrmConVeic> janela_;

private slots:
    void init() { inicia(); }
    void cleanup() {
        // The window goes first, while the fixture it was opened on is still up; termina() then
        // ends what inicia() began.
        delete janela_.data();
        termina();
        // The rights list is shared by the whole program, so it is emptied to keep the right
        // granted in one test from reaching the next.
        ListaDireitosAcesso().clear();
    }

    // Three ways to the same vehicle, number 1. The key is a QVariant because plate and tracker
    // are texts while the code is an integer.
    void opening_data() {
        QTest::addColumn<int>("por");
        QTest::addColumn<QVariant>("chave");
        QTest::newRow("placa") << int(Por::Placa) << QVariant("ABC1D23");
        QTest::newRow("rastreador") << int(Por::Rastreador) << QVariant("123456");
        QTest::newRow("codigo") << int(Por::Codigo) << QVariant(1);
    }
    // By plate, tracker or code the same vehicle is shown in a dialog of its own, with its
    // situation, maintenance colour and text, owner, accessories and own immobilizer.
    void opening() {
        QFETCH(int, por);
        QFETCH(QVariant, chave);
        test::ScriptedModalRunner modal;
        TFrmConVeic* w = abre(Por(por), chave);
        QVERIFY(w);
        QVERIFY(!w->isMdiChild());
        QVERIFY(!w->mdiSubWindow());
        QCOMPARE(w->size(), QSize(825, 510));
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta de Veículos"));
        // isVisibleTo() tells whether the picture would be seen if the window were shown.
        // isVisible() would be false for both pictures, since abre() leaves the window hidden.
        QVERIFY(w->Image1->isVisibleTo(w));
        QVERIFY(!w->Image2->isVisibleTo(w));
        // The buttons for a new and a deleted vehicle are expected both hidden and disabled, so a
        // shortcut or a click from code does not reach them either.
        QVERIFY(w->pbNovo->isHidden() && !w->pbNovo->isEnabled());
        QVERIFY(w->pbExclui->isHidden() && !w->pbExclui->isEnabled());
        QCOMPARE(w->dfPlaca->text(), QStringLiteral("ABC1D23"));
        QCOMPARE(w->lblSituacao->text(), QStringLiteral("INDICADO"));
        QCOMPARE(w->lblSitManut->text(), QStringLiteral("EM DIA"));
        // The shape is filled with its palette's Window colour, so that is where the colour is
        // read; green goes with the text "EM DIA".
        QCOMPARE(w->shManutencao->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(w->cbPais->currentData().toInt(), 1);
        QCOMPARE(w->cmbEmpresa->currentText(),
                 QStringLiteral("OMNILINK SOLUÇÕES EM LOGÍSTICA LTDA"));
        QCOMPARE(w->dfSenha->echoMode(), QLineEdit::Password);
        // text() returns the real content whatever the echo mode, so this also shows that the
        // stored mixed case arrives unchanged in a field that displays dots.
        QCOMPARE(w->dfSenha->text(), QStringLiteral("Demo-Senha1"));

        // Dates read dd/mm/yyyy, without the time of day.
        const auto dia = [](const QString& sql) {
            return valor(sql).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        };
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("dfDtEmis"))->text(),
                 dia(QStringLiteral("SELECT dtEmis FROM VEICULO WHERE cdVeic = 1")));
        // The birth date comes from the row of person 3, the owner of this vehicle.
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("dfDtNasc"))->text(),
                 dia(QStringLiteral("SELECT DtNasc FROM PF WHERE CdPFJ = 3")));
        w->pgConsulta->setCurrentWidget(w->tbProprietario);
        QCOMPARE(w->lblCGCCPF->text(), QStringLiteral("345.678.912-28"));
        QVERIFY(w->gbPessoaFisica->isEnabled());
        QVERIFY(w->dfCidadeProp->text().endsWith(QStringLiteral("/PR")));
        w->pgConsulta->setCurrentWidget(w->tbAcess);
        QCOMPARE(w->CdsAcessVeic->recordCount(), 2);
        // Takes a picture of each page. The name joins the data row and the page index, from
        // conveic_placa_0 to conveic_codigo_3, so the three runs do not overwrite each other.
        for (int i = 0; i < w->pgConsulta->count(); ++i) {
            w->pgConsulta->setCurrentIndex(i);
            test::foto(*w, QStringLiteral("conveic_%1_%2").arg(QTest::currentDataTag()).arg(i));
        }

        // Starts as true so that the last check fails if the scripted dialog step never ran.
        bool maximizada = true;
        // Stands in for the operator while the window is modal: it runs the activation handler
        // directly, notes whether that maximised the window, and ends the dialog with result 0.
        modal.expect([&](QDialog& d) {
            static_cast<TFrmConVeic&>(d).FormActivate();
            maximizada = d.isMaximized();
            return 0;
        });
        ui::ModalRunner::current().run(*w);
        QCOMPARE(modal.ran(), QStringList{"FrmConVeic"});
        QVERIFY(!maximizada);
    }

    // The header, the pages in order (the first shown) and the group titles.
    void titles() {
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        // The header label is written without the accent ("Veiculos"), while the window title
        // checked in opening() has it ("Veículos"). They are two separate texts and are compared
        // as such.
        QCOMPARE(w->lTitulo->text(), QStringLiteral("Consulta de Veiculos"));
        QStringList paginas;
        for (int i = 0; i < w->pgConsulta->count(); ++i)
            paginas << w->pgConsulta->tabText(i);
        // The order is part of the check, since the operator sees the pages in this sequence and
        // the window opens on index 0.
        QCOMPARE(paginas, QStringList({"Veículo", "Proprietário", "Acessórios", "Rastreador"}));
        QCOMPARE(w->pgConsulta->currentIndex(), 0);
        QCOMPARE(w->gbPessoaFisica->title(), QStringLiteral("Pessoa Física"));
        QCOMPARE(w->gbRastreador->title(), QStringLiteral("Rastreador"));
        QCOMPARE(w->gbImobilizador->title(), QStringLiteral("Imobilizador"));
    }

    // The situation is text because it is pasted into the UPDATE: "NULL" then becomes a real NULL.
    // Code 9 stands for one outside 0 to 2, and gets the same white as no situation.
    void maintenanceColours_data() {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QColor>("cor");
        QTest::newRow("0") << "0" << QColor(255, 0, 0);
        QTest::newRow("1") << "1" << QColor(0, 255, 0);
        QTest::newRow("2") << "2" << QColor(255, 255, 0);
        QTest::newRow("9") << "9" << QColor(255, 255, 255);
        QTest::newRow("sem situação") << "NULL" << QColor(255, 255, 255);
    }
    // The maintenance shape: red, lime, yellow or white by the vehicle's situation, white also
    // when it has none.
    void maintenanceColours() {
        QFETCH(QString, situacao);
        QFETCH(QColor, cor);
        // Stored before the window opens, because the colour is taken from the vehicle as it is
        // loaded.
        executa(
            QStringLiteral("UPDATE VEICULO SET flSitManut = %1 WHERE cdVeic = 1").arg(situacao));
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        QCOMPARE(w->shManutencao->palette().color(QPalette::Window), cor);
    }

    // A plate the query does not find leaves the pages empty; every page can still be shown.
    void unknownVehicle() {
        TFrmConVeic* w = abre(Por::Placa, "ZZZ9Z99");
        QVERIFY(w->dfPlaca->text().isEmpty());
        QVERIFY(w->lblSituacao->text().isEmpty());
        // Going through the pages runs whatever they do when shown, here with no vehicle behind
        // them.
        for (QWidget* p : {w->tbProprietario, w->tbAcess, w->tbRastreador})
            w->pgConsulta->setCurrentWidget(p);
        // Adding an accessory without a vehicle must leave no row behind, so the count stays at 0.
        w->pbMaisAcess->click();
        QCOMPARE(w->CdsAcessVeic->recordCount(), 0);
        confereCaixas();
    }

    // Two empty values steer the test: an empty empresa2 leaves the second tracker untouched, and
    // an empty mensagem means that the save must succeed. The caption and icon are columns because
    // the format refusal uses other ones than the rest.
    void trackerChecks_data() {
        QTest::addColumn<QString>("empresa1");
        QTest::addColumn<QString>("numero1");
        QTest::addColumn<QString>("empresa2");
        QTest::addColumn<QString>("numero2");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("icone");
        const QString jabur = QStringLiteral("JABUR");
        const QString autotrac = QStringLiteral("AUTOTRAC");
        const QString aviso = QStringLiteral("Aviso");
        // 123456 is vehicle 1's own number, so the pair is refused for being the same twice and
        // not for belonging to another vehicle.
        QTest::newRow("mesmo rastreador e empresa")
            << jabur << "123456" << jabur << "123456"
            << "Não é permitido informar o mesmo número de Rastreador como Principal e "
               "Secundário tendo ambos a mesma Empresa de Rastreamento."
            << aviso << int(MsgIcon::Warning);
        // The letter in "12A45" breaks the company's number format. This box has an empty caption
        // and no icon.
        QTest::newRow("formato") << jabur << "12A45" << QString() << QString()
                                 << "O número do Rastreador Principal não está de acordo com o "
                                    "formato especificado pela Empresa de Rastreamento informada."
                                 << QString() << int(MsgIcon::None);
        QTest::newRow("principal de outro veículo")
            << autotrac << "1234567" << QString() << QString()
            << "Este Número de Rastreador Principal está vinculado ao veículo de placas "
               "\"DEF4567. Verifique!"
            << aviso << int(MsgIcon::Warning);
        // 7654321 is stored as the second tracker of JKL2345, so the main number must also be
        // compared with the second numbers of other vehicles.
        QTest::newRow("principal como secundário de outro")
            << autotrac << "7654321" << QString() << QString()
            << "Este Número de Rastreador Principal está vinculado ao veículo de placas "
               "\"JKL2345. Verifique!"
            << aviso << int(MsgIcon::Warning);
        QTest::newRow("secundário de outro veículo")
            << jabur << "123456" << autotrac << "3456789"
            << "Este Número de Rastreador 2 está vinculado ao veículo de placas \"MNO6P78. "
               "Verifique!"
            << aviso << int(MsgIcon::Warning);
        // Typing the vehicle's own number again must not count as a clash with itself. The empty
        // message sends this row down the path that saves.
        QTest::newRow("próprio rastreador e um novo 2")
            << jabur << "123456" << autotrac << "999000" << QString() << QString() << 0;
    }
    // "Salvar" runs the tracker checks first: a refused one shows its box and writes nothing,
    // not even the accessories; the vehicle's own tracker passes.
    void trackerChecks() {
        QFETCH(QString, empresa1);
        QFETCH(QString, numero1);
        QFETCH(QString, empresa2);
        QFETCH(QString, numero2);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        QFETCH(int, icone);
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        // Read before any change, as the row that a refused save must leave untouched.
        const QVariantList antes = veiculo(1);
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        escolhe(w->cmbEmpRast, empresa1);
        troca(w->dfRastreador, numero1);
        if (!empresa2.isEmpty()) {
            escolhe(w->cmbEmpRast2, empresa2);
            troca(w->dfRastreador2, numero2);
        }
        // The removal acts on the dataset's current row, whichever that is, so the checks below
        // compare just the number of accessories: 1 after a save, 2 after a refusal.
        w->pbMenosAcessVeic->click();  // an accessory removed as well
        if (mensagem.isEmpty()) {
            salva(w);
            confereCaixas();
            // Index 3 is the second tracker number, the one value this row changes to something
            // new.
            QCOMPARE(veiculo(1).at(3).toString(), numero2);
            QCOMPARE(acessorios(1).size(), 1);
            return;
        }
        // Just the refusal is scripted and no save question, because the checks run before the
        // operator is asked to confirm.
        caixas_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, titulo);
        QCOMPARE(int(caixas_->shown().last().icon), icone);
        QCOMPARE(veiculo(1), antes);
        QCOMPARE(acessorios(1).size(), 2);
        // The changes are still pending after a refusal, so the operator can correct the number
        // and save again.
        QVERIFY(w->Modificado);
    }

    // "Retornar" with changes saves as "Salvar" does: refused by a check it stays open with its
    // changes; confirmed it writes and closes.
    void returnButton() {
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        // The company and number of the vehicle's own main tracker are entered as the second one,
        // which makes the first check refuse the save.
        escolhe(w->cmbEmpRast2, QStringLiteral("JABUR"));
        troca(w->dfRastreador2, QStringLiteral("123456"));
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Não é permitido informar o mesmo número de Rastreador "
                                       "como Principal e Secundário tendo ambos a mesma Empresa "
                                       "de Rastreamento."));
        w->pbRetorna->click();
        assenta();
        confereCaixas();
        // The pointer is tested before the window is used: had the window closed and been deleted,
        // w would dangle.
        QVERIFY(janela_);
        QVERIFY(!w->isClosed());
        // The second tracker was NULL before and must still be, although the field goes on showing
        // the refused number.
        QVERIFY(veiculo(1).at(3).isNull());
        QCOMPARE(w->dfRastreador2->text(), QStringLiteral("123456"));

        // A number that passes the checks. The same button now reaches the save question, writes
        // and closes.
        troca(w->dfRastreador2, QStringLiteral("555777"));
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbRetorna->click();
        assenta();
        confereCaixas();
        QVERIFY(w->isClosed());
        QCOMPARE(veiculo(1).at(3).toString(), QStringLiteral("555777"));
    }

    // A tracker number holding a quote is looked up as a value: it finds its vehicle, and a
    // text made to change the statement finds nothing and breaks nothing.
    void searchByTracker() {
        // The doubled quote is SQL's way of writing one, so the stored tracker number is AB'12.
        executa(QStringLiteral(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, cdTpVeic) VALUES "
            "(90, 'QTE1A11', 38315, 'AB''12', 1)"));
        test::ScriptedModalRunner modal;
        TFrmConVeic* w = abre(Por::Codigo, 1);
        // Counted after the insert, so the later comparison tells whether a search changed the
        // table.
        const int veiculos = contagem("SELECT COUNT(*) FROM VEICULO");
        // Scripts the search dialog and then opens it. The step is registered before the click
        // because the dialog runs inside it.
        const auto pesquisa = [&](const QString& rastreador) {
            modal.expect([rastreador](QDialog& d) {
                auto& p = static_cast<TFrmPesqCPFPlaca&>(d);
                // Opened from this window, the dialog must offer plate and tracker but not CPF,
                // with no type chosen yet (-1). Otherwise the step returns 0 as if cancelled, the
                // search does not take place, and the comparison after it fails.
                if (!p.rbPlaca->isEnabled() || !p.rbRastreador->isEnabled() ||
                    p.rbCPF->isEnabled() || p.TipoPesquisa() != -1)
                    return 0;
                p.rbRastreador->click();
                p.EdtPlaca->setText(rastreador);
                return 1;
            });
            w->pbPesquisa->click();
            assenta();
        };
        pesquisa(QStringLiteral("AB'12"));
        QCOMPARE(w->dfPlaca->text(), QStringLiteral("QTE1A11"));
        // Taken as a value, this text equals no tracker number and the window goes blank. Joined
        // into the statement, its condition would hold for each row and some vehicle would appear.
        pesquisa(QStringLiteral("x' OR '1'='1"));
        QVERIFY(w->dfPlaca->text().isEmpty());
        QCOMPARE(contagem("SELECT COUNT(*) FROM VEICULO"), veiculos);
        // Both searches must have gone through the dialog; without this, a click that opened
        // nothing could pass unnoticed in the second one.
        QCOMPARE(modal.ran().size(), 2);
        confereCaixas();

        // by plate, the dash taken out
        modal.expect([](QDialog& d) {
            auto& p = static_cast<TFrmPesqCPFPlaca&>(d);
            p.rbPlaca->click();
            p.EdtPlaca->setText(QStringLiteral("DEF4567"));
            return 1;
        });
        w->pbPesquisa->click();
        QCOMPARE(w->dfPlaca->text(), QStringLiteral("DEF4567"));
        modal.expect([](QDialog&) { return 0; });  // cancelled: nothing changes
        w->pbPesquisa->click();
        QCOMPARE(w->dfPlaca->text(), QStringLiteral("DEF4567"));
    }

    // Just a dash in the fourth position is taken out: "ABC-1234" becomes "ABC1234", while
    // "AB-12345", with its dash in the third, is returned as it came. The short and the empty text
    // have no fourth character and must come back unchanged.
    void plateWithoutDash_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("traço na quarta posição") << "ABC-1234"
                                                 << "ABC1234";
        QTest::newRow("sem traço") << "ABC1D23"
                                   << "ABC1D23";
        QTest::newRow("traço em outro lugar") << "AB-12345"
                                              << "AB-12345";
        QTest::newRow("curta") << "AB-"
                               << "AB-";
        QTest::newRow("vazia") << ""
                               << "";
    }
    void plateWithoutDash() {
        QFETCH(QString, placa);
        QFETCH(QString, esperada);
        // Called on the class, so no window is opened for this test.
        QCOMPARE(TFrmConVeic::DesformataPlaca(placa), esperada);
    }

    // ocupado tells whether a note already stands one second after the clock's time. esperadas
    // lists the notes of monitoring 77 in the form that notas() gives.
    void accessoryNotes_data() {
        QTest::addColumn<int>("monitoracao");
        QTest::addColumn<bool>("ocupado");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("livre") << 77 << false
                               << QStringList{"Colocado - BLOQUEADOR DE COMBUSTÍVEL @10:00:01",
                                              "Retirado - BOTÃO DE PÂNICO @10:00:01"};
        // The earlier note is at 10:00:01.300 and the new ones would fall at 10:00:01.450. They
        // differ in milliseconds but share the second, so both new notes move on to 10:00:02.
        QTest::newRow("segundo ocupado")
            << 77 << true
            << QStringList{"JÁ ANOTADO @10:00:01", "Colocado - BLOQUEADOR DE COMBUSTÍVEL @10:00:02",
                           "Retirado - BOTÃO DE PÂNICO @10:00:02"};
        // Monitoring 0 means that the window was opened without one. The accessories are still
        // saved, but no note may appear, neither on 77 nor on a monitoring numbered 0.
        QTest::newRow("sem monitoração") << 0 << false << QStringList();
    }
    // One accessory removed and one placed: one note each on the monitoring, one second after
    // the workstation's time (two when that second is taken), written with the accessories; a
    // later save without accessory changes writes none.
    void accessoryNotes() {
        QFETCH(int, monitoracao);
        QFETCH(bool, ocupado);
        QFETCH(QStringList, esperadas);
        // A clock set by hand fixes the workstation's time at 10:00:00.450, so the seconds in the
        // expected notes are exact.
        base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0, 450)));
        if (ocupado)
            executa(QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, dsDesc, dtCheckPoint) "
                                   "VALUES (77, 'JÁ ANOTADO', :t)"),
                    {{"t", QDateTime(QDate(2024, 5, 10), QTime(10, 0, 1, 300))}});
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23", monitoracao);
        trocaAcessorio(w, QStringLiteral("BOTÃO DE PÂNICO"),
                       QStringLiteral("BLOQUEADOR DE COMBUSTÍVEL"));
        salva(w);
        confereCaixas();
        // Code 6 is the accessory placed and 19 the one the vehicle keeps; the removed one is
        // gone.
        QCOMPARE(acessorios(1), QStringList({"6", "19"}));
        QCOMPARE(notas(77), esperadas);
        QCOMPARE(contagem("SELECT COUNT(*) FROM MONITCHECKPOINT WHERE cdMonit = 0"), 0);
        // The note the test inserted itself sets none of these columns, so the count is 2 in the
        // occupied case as well.
        if (monitoracao > 0)
            QCOMPARE(contagem("SELECT COUNT(*) FROM MONITCHECKPOINT WHERE cdMonit = 77 AND "
                              "CdOp = 1 AND flOrigem = 0 AND cdDescCheckPoint = 0 AND cdPonto IS "
                              "NULL AND dtIncl IS NOT NULL"),
                     2);

        // Five seconds on, a note written again by the next save would carry another time and
        // lengthen the list.
        relogio.advance(5000);
        // digita() adds to what is there, unlike troca(): the 9 goes after the stored 101 and
        // gives 1019.
        digita(w->dfFrota, QStringLiteral("9"));
        salva(w);
        confereCaixas();
        QCOMPARE(notas(77), esperadas);
        QCOMPARE(veiculo(1).at(4).toString(), QStringLiteral("1019"));
    }

    // "Salvar" with nothing changed only says so, and writes nothing; the tracker checks are not
    // run, also when the stored trackers would fail them.
    void nothingToSave_data() {
        QTest::addColumn<QString>("guardado");  // a statement run before opening
        QTest::newRow("como está") << QString();
        // Copies the main tracker over the second one, a pair the checks refuse as soon as they
        // run. The box expected below therefore shows that they were not reached.
        QTest::newRow("rastreador 2 igual ao principal")
            << "UPDATE VEICULO SET cdEmpRastrea2 = cdEmpRastrea, cdEnderRastr2 = cdEnderRastr "
               "WHERE cdVeic = 1";
    }
    void nothingToSave() {
        QFETCH(QString, guardado);
        if (!guardado.isEmpty())
            executa(guardado);
        // Read after the preparing statement, so the comparison at the end covers just what the
        // window did.
        const QStringList lido = test::readRows(test::rows::Veiculo, QStringLiteral("cdVeic = 1"));
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        // Opening and filling the window must not count as a change, or "Salvar" would ask for
        // confirmation here.
        QVERIFY(!w->Modificado);
        caixas_->answer(
            MsgButton::Ok,
            test::ExpectedBox{QStringLiteral("Não há operações a consolidar!!!"), MsgIcon::Warning,
                              QStringLiteral("Aviso"), MsgButton::Ok});
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QVERIFY(!w->isClosed());
        // The whole row is compared, including the operator's code, which a save without changes
        // must not touch.
        KDV_COMPARE_ROWS(test::rows::Veiculo,
                         test::readRows(test::rows::Veiculo, QStringLiteral("cdVeic = 1")), lido);
    }

    // Picking an accessory the vehicle already has is refused and the new row goes.
    void duplicateAccessory() {
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        w->pgConsulta->setCurrentWidget(w->tbAcess);
        w->pbMaisAcess->click();
        // Queued before the choice, because the refusal appears while the combo box handler runs.
        caixas_->answer(MsgButton::Ok,
                        test::ExpectedBox{QStringLiteral("Já existe este acessório cadastrado !"),
                                          MsgIcon::Warning});
        escolhe(w->cmbAcessorio, QStringLiteral("TERMINAL DE CONSOLE"));
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
        // Back to the two stored accessories, and in Browse state: the refused row was dropped and
        // not left half inserted.
        QCOMPARE(w->CdsAcessVeic->recordCount(), 2);
        QCOMPARE(w->CdsAcessVeic->state(), data::DataSetState::Browse);
    }

    // A failure while the accessories are written is shown; neither the accessories nor their
    // notes are kept, the window stays modified and "Retornar" keeps it open.
    void accessoryFailure() {
        // Fixed like the clock in accessoryNotes, so the notes this save would write do not depend
        // on the real time.
        base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23", 77);
        trocaAcessorio(w, QStringLiteral("BOTÃO DE PÂNICO"),
                       QStringLiteral("BLOQUEADOR DE COMBUSTÍVEL"));
        // meanwhile another workstation gives the vehicle the same accessory
        executa(QStringLiteral("INSERT INTO acessveic (cdveic, cdtpacess) VALUES (1, 6)"));
        // Two boxes come in this order: the save question and then the database error. The second
        // is answered without an expected text, and just its caption is compared below.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok);
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        // Code 3, the accessory removed in the window, is still stored: the removal was undone
        // together with the failed insert. Code 6 is the other workstation's row.
        QCOMPARE(acessorios(1), QStringList({"3", "6", "19"}));
        QCOMPARE(notas(77), QStringList());
        QVERIFY(w->Modificado);

        // The clash is still in the database, so leaving through "Retornar" meets the same
        // question and the same error.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok);
        w->pbRetorna->click();
        confereCaixas();
        QVERIFY(!w->isClosed());
    }

    // The stored level decides as much as the company. For the same vehicle, levels 06 and 08 turn
    // the account labels into the two directions and enable account 2, while 07 keeps the usual
    // labels and leaves account 2 disabled.
    void trackerPage_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<bool>("direito");
        QTest::addColumn<QStringList>("contas");  // the two account labels
        QTest::addColumn<bool>("conta2");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("nivelProprio");  // the stored level in a plain box
        const QStringList centrais{"Central-Veículo", "Veículo-Central"};
        const QStringList normais{"Nº Conta Emp. Rastr.", "Nº Conta Emp. Rastr.2"};
        QTest::newRow("jabur 0") << "JKL2345"
                                 << "0" << true << centrais << true << false << false;
        QTest::newRow("jabur 06") << "ABC1D23"
                                  << "06" << true << centrais << true << false << false;
        QTest::newRow("jabur 08") << "ABC1D23"
                                  << "08" << true << centrais << true << false << false;
        QTest::newRow("jabur 07") << "ABC1D23"
                                  << "07" << true << normais << false << false << false;
        QTest::newRow("autotrac") << "DEF4567"
                                  << "1" << true << normais << false << true << false;
        QTest::newRow("omnilink") << "GHI8J90"
                                  << "A" << true << normais << false << false << true;
        QTest::newRow("jabur 06 sem direito")
            << "ABC1D23"
            << "06" << false << centrais << true << false << false;
        QTest::newRow("autotrac sem direito") << "DEF4567"
                                              << "1" << false << normais << false << true << false;
    }
    // The accounts' labels and account 2, the server box, the level box, and what may be changed
    // with and without the right.
    void trackerPage() {
        QFETCH(QString, placa);
        QFETCH(QString, nivel);
        QFETCH(bool, direito);
        QFETCH(QStringList, contas);
        QFETCH(bool, conta2);
        QFETCH(bool, servidor);
        QFETCH(bool, nivelProprio);
        // Stored before opening, so the window builds the page from this level as it would for any
        // loaded vehicle.
        executa(QStringLiteral("UPDATE VEICULO SET nrNivelSeg = :n WHERE nrPlaca = :p"),
                {{"n", nivel}, {"p", placa}});
        TFrmConVeic* w = abre(Por::Placa, placa, 0, direito);
        // The page must be the current one: a tab widget hides the others, and isVisibleTo() would
        // then be false for each control on it.
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        QCOMPARE(QStringList({w->lblConta->text(), w->lblConta2->text()}), contas);
        QCOMPARE(w->dfConta2->isEnabled(), conta2);
        QCOMPARE(w->lblConta2->isEnabled(), conta2);
        QCOMPARE(w->dfServidor->isVisibleTo(w), servidor);
        QCOMPARE(w->lblServidor->isVisibleTo(w), servidor);
        QCOMPARE(w->dfNivelSeg->isVisibleTo(w), nivelProprio);
        QCOMPARE(w->cmbNivelSeg->isVisibleTo(w), !nivelProprio);
        // One of two controls shows the level. The plain box holds the stored text itself; the
        // list shows entries that end in " - " and the level, such as " - 06". For level 07 the
        // text shown in the list is not checked.
        if (nivelProprio)
            QCOMPARE(w->dfNivelSeg->text(), nivel);
        else
            QVERIFY(w->cmbNivelSeg->currentText().endsWith(QStringLiteral(" - ") + nivel) ||
                    nivel == QStringLiteral("07"));
        // Without the right the edits become read-only, so their text can still be selected and
        // copied, whereas the combo boxes are disabled altogether.
        QCOMPARE(w->dfRastreador->isReadOnly(), !direito);
        QCOMPARE(w->dfVersaoFirmware->isReadOnly(), !direito);
        QCOMPARE(w->dfRastreador2->isReadOnly(), !direito);
        QCOMPARE(w->cmbEmpRast->isEnabled(), direito);
        QCOMPARE(w->cmbEmpRast2->isEnabled(), direito);
        QCOMPARE(w->cmbNivelSeg->isEnabled(), direito);
        QCOMPARE(w->cmbEmpresa->isEnabled(), direito);
    }

    // Emptying the company box of a changed vehicle clears its tracker data and sets level 0.
    void clearedCompany() {
        TFrmConVeic* w = abre(Por::Placa, "JKL2345");
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        // Delete empties the combo box and marks the vehicle as changed. The dependent fields are
        // checked after the box has been left through sai().
        QTest::keyClick(w->cmbEmpRast, Qt::Key_Delete);
        QVERIFY(w->Modificado);
        sai(w->cmbEmpRast);
        QVERIFY(w->dfRastreador->text().isEmpty());
        QVERIFY(w->dfVersaoFirmware->text().isEmpty());
        QVERIFY(w->dfConta->text().isEmpty());
        QVERIFY(w->dfConta2->text().isEmpty());
        // The label of the first account falls back to its usual text, since the special one
        // depended on the company that is now gone.
        QCOMPARE(w->lblConta->text(), QStringLiteral("Nº Conta Emp. Rastr."));
        salva(w);
        confereCaixas();
        // Vehicle 5 is JKL2345. Positions 0, 1, 6 and 7 are company, tracker, firmware and
        // account.
        const QVariantList v = veiculo(5);
        QVERIFY(v.at(0).isNull() && v.at(1).isNull() && v.at(6).isNull() && v.at(7).isNull());
        QCOMPARE(v.at(5).toString(), QStringLiteral("0"));
        QCOMPARE(v.at(3).toString(), QStringLiteral("7654321"));  // tracker 2 stays
    }

    // A phone changed alone: the owner's own row gets the contacts, also when another row has the
    // same document or none; the vehicle keeps its tracker type and the immobilizer password its
    // letter case.
    void phoneOnly() {
        // 9101 carries the owner's document number and 9102 has none. A write that found the owner
        // by document instead of by code would also change one of them.
        executa(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, nrFone1) VALUES "
            "(9101, 'F', '34567891228', 'HOMÔNIMO', '11110000'), "
            "(9102, 'F', NULL, 'SEM DOCUMENTO', '22220000')"));
        // A value set beforehand, so that a save which reset the tracker type would be noticed.
        executa(QStringLiteral("UPDATE VEICULO SET flTpRastGPRS = 1 WHERE cdVeic = 1"));
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        w->pgConsulta->setCurrentWidget(w->tbProprietario);
        entra(w->dfFone1);
        // The blank at the end must be trimmed before the phone is stored.
        troca(w->dfFone1, QStringLiteral("44445555 "));
        entra(w->dfEmail);
        troca(w->dfEmail, QStringLiteral("dono@frota.com"));
        QVERIFY(w->Modificado);
        salva(w);
        confereCaixas();
        QStringList contatos;
        for (const QVariantList& l : linhas("SELECT CdPFJ, nrFone1, dsemail FROM CADASTROPFJ "
                                            "WHERE CdPFJ IN (3, 9101, 9102) ORDER BY CdPFJ"))
            contatos << l.at(0).toString() + ' ' + l.at(1).toString() + ' ' + l.at(2).toString();
        // Just person 3 has new contacts, with the e-mail in capitals. The other two keep their
        // phones and end in a blank because their e-mail is empty.
        QCOMPARE(contatos,
                 QStringList({"3 44445555 DONO@FROTA.COM", "9101 11110000 ", "9102 22220000 "}));
        const QVariantList v = veiculo(1);
        QCOMPARE(v.at(8).toString(), QStringLiteral("Demo-Senha1"));
        QCOMPARE(v.at(9).toInt(), 1);
        QCOMPARE(v.at(10).toInt(), 1);  // the operator
        QVERIFY(!w->Modificado);
    }

    // Two lists in different orders: seven typed values following the fields on the page, and four
    // stored ones following the columns. "~" is how a row text writes NULL, so a field of blanks
    // is expected as NULL and not as an empty text.
    void ownerContactsInTheirColumns_data() {
        QTest::addColumn<QStringList>(
            "digitados");  // DDD 1, Tel 1, DDD 2, Tel 2, fax DDD, fax, e-mail
        QTest::addColumn<QStringList>("gravados");  // nrFone1, nrFone2, nrFax, dsemail
        QTest::newRow("cada contato o seu")
            << QStringList{"11", "40001111", "21", "92223333", "31", "35554444", "dono@frota.com"}
            << QStringList{"40001111", "92223333", "35554444", "DONO@FROTA.COM"};
        QTest::newRow("contatos apagados")
            << QStringList{"", "", "", "", "", "", "   "} << QStringList{"~", "~", "~", "~"};
    }
    // The owner's row gets its phone, second phone, fax and e-mail each in its own column, blank
    // ones as NULL; the area codes and every other column stay as they were read.
    void ownerContactsInTheirColumns() {
        QFETCH(QStringList, digitados);
        QFETCH(QStringList, gravados);
        // Gives the columns old values that differ from the expected ones; a contact that was not
        // written, or went to its neighbour's column, then shows up in the row.
        executa(
            QStringLiteral("UPDATE CADASTROPFJ SET nrFone2 = '33330000', nrFax = '33339999', "
                           "dsemail = 'ANTIGO@DONO.COM', nrddd2 = '42', nrdddfax = '43' "
                           "WHERE CdPFJ = 3"));
        const QString onde = QStringLiteral("CdPFJ = 3");
        const QStringList lido = test::readRows(test::rows::CadastroPFJ, onde);
        QCOMPARE(lido.size(), 1);
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");  // owner 3
        w->pgConsulta->setCurrentWidget(w->tbProprietario);
        // Same order as the typed values in the data rows; the two are matched by index.
        const QList<QLineEdit*> campos{w->dfDDD1,   w->dfFone1, w->dfDDD2, w->dfFone2,
                                       w->dfDDDFax, w->dfFax,   w->dfEmail};
        for (int i = 0; i < campos.size(); ++i) {
            entra(campos[i]);
            troca(campos[i], digitados[i]);
        }
        QVERIFY(w->Modificado);
        salva(w);
        confereCaixas();
        const QStringList colunas{"nrFone1", "nrFone2", "nrFax", "dsemail"};
        QStringList novas;
        // Builds the replacements as name=value, for example "nrFone1=40001111", which
        // comColunas() puts into the row read before the change.
        for (int i = 0; i < colunas.size(); ++i)
            novas << colunas[i] + QLatin1Char('=') + gravados[i];
        KDV_COMPARE_ROWS(test::rows::CadastroPFJ, test::readRows(test::rows::CadastroPFJ, onde),
                         QStringList{comColunas(test::rows::CadastroPFJ, lido.first(), novas)});
    }

    // The fields the window lets the operator change take at most their column's width: the
    // width typed stays whole, one character more is not typed.
    void largurasDaConsulta_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QChar>("letra");
        QTest::newRow("Nº da Frota") << "dfFrota" << 7 << QChar(u'7');
        QTest::newRow("Nº Rastreador") << "dfRastreador" << 50 << QChar(u'R');
        QTest::newRow("Versão Firmware") << "dfVersaoFirmware" << 10 << QChar(u'V');
        QTest::newRow("Rastreador 2") << "dfRastreador2" << 50 << QChar(u'S');
        QTest::newRow("DDD 1") << "dfDDD1" << 5 << QChar(u'1');
        QTest::newRow("Tel 1") << "dfFone1" << 12 << QChar(u'2');
        QTest::newRow("DDD 2") << "dfDDD2" << 5 << QChar(u'3');
        QTest::newRow("Tel 2/Cel") << "dfFone2" << 12 << QChar(u'4');
        QTest::newRow("DDD fax") << "dfDDDFax" << 5 << QChar(u'5');
        QTest::newRow("Fax") << "dfFax" << 12 << QChar(u'6');
        QTest::newRow("Email") << "dfEmail" << 50 << QChar(u'E');
    }
    void largurasDaConsulta() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        TFrmConVeic* w = abre(Por::Placa, "JKL2345");  // company 17803
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // Brings forward the page that holds the field. The fleet number lies on neither of these
        // two, so for it the window stays on its first page.
        for (QWidget* pagina : {w->tbRastreador, w->tbProprietario})
            if (pagina->isAncestorOf(edit))
                w->pgConsulta->setCurrentWidget(pagina);
        // A read-only field would refuse the typing for another reason and make the width check
        // meaningless.
        QVERIFY(!edit->isReadOnly());
        entra(edit);
        confereLargura(edit, largura, letra);
    }

    // Each tracker field in its own column, a fleet number of blanks as NULL, the saving
    // operator; the rest of the vehicle row as it was read.
    void trackerFieldsInTheirColumns() {
        const QString onde = QStringLiteral("cdVeic = 5");
        // Another operator's code is stored first, so the change to 1 shows that the save wrote
        // the current operator.
        const QStringList lido = linhaVeiculo(5, QStringLiteral("CdOp = 7"));
        QCOMPARE(lido.size(), 1);
        TFrmConVeic* w = abre(Por::Placa, "JKL2345");  // company 17803, level "0"
        troca(w->dfFrota, QStringLiteral("   "));
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        // Account 2 can be typed in just because this company and level enable it, so that is
        // checked before relying on it.
        QVERIFY(w->dfConta2->isEnabled());
        troca(w->dfConta, QStringLiteral("7100"));
        troca(w->dfConta2, QStringLiteral("7200"));
        troca(w->dfVersaoFirmware, QStringLiteral("3.0"));
        salva(w);
        confereCaixas();
        KDV_COMPARE_ROWS(
            test::rows::Veiculo, test::readRows(test::rows::Veiculo, onde),
            QStringList{comColunas(test::rows::Veiculo, lido.first(),
                                   {"nrFrota=~", "nrContaEmpRastr=7100", "nrContaEmpRastr2=7200",
                                    "nrVersaoFirmware=3.0", "CdOp=1"})});
    }

    // "Retornar" on a changed vehicle asks to save and closes on either answer. Confirmed, the
    // fleet and tracker fields are written trimmed and in capitals with the saving operator, the
    // immobilizer's site, user and password as typed, and the tracker type and immobilizer
    // company stay; declined, the row stays as it was read.
    void returnWritesTheVehicleRow_data() {
        // The expected columns come in two lists because the vehicle's row and its immobilizer
        // part are read and compared separately. When the answer is No both lists are empty, so
        // the rows must equal those read before.
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QStringList>("novas");
        QTest::addColumn<QStringList>("imobilizador");
        QTest::addColumn<bool>("comEmpresa");  // an immobilizer company stored, or none
        const QStringList veiculo{
            "nrFrota=77",           "cdEnderRastr2=7654000", "nrVersaoFirmware=V3.1",
            "nrContaEmpRastr=7100", "nrContaEmpRastr2=7200", "CdOp=1"};
        // The identifier is typed as "imb-5a" and stored in capitals, while site, user and
        // password keep their case.
        const QStringList imobilizador{"dsIdImobilizador=IMB-5A",
                                       "dsSite=https://imob.exemplo/Cinco", "dsUsuario=Frota.Cinco",
                                       "dsSenha=Senha#5x"};
        QTest::newRow("confirmed") << true << veiculo << imobilizador << true;
        QTest::newRow("confirmed, no immobilizer company")
            << true << veiculo << imobilizador << false;
        QTest::newRow("declined") << false << QStringList{} << QStringList{} << true;
    }
    void returnWritesTheVehicleRow() {
        QFETCH(bool, confirma);
        QFETCH(QStringList, novas);
        QFETCH(QStringList, imobilizador);
        QFETCH(bool, comEmpresa);
        const QString onde = QStringLiteral("cdVeic = 5");
        // The immobilizer company of customer 101's technology, shown as the vehicle's own.
        const QStringList lido = linhaVeiculo(
            5, QStringLiteral("CdOp = 7, flTpRastGPRS = 1, cdEmpImobilizador = %1")
                   .arg(comEmpresa ? QStringLiteral("(SELECT cdCliEmpImobilizador FROM "
                                                    "cliempimobilizador WHERE cdCli = 101 AND "
                                                    "cdEmpRastrea = 37206)")
                                   : QStringLiteral("NULL")));
        QCOMPARE(lido.size(), 1);
        // Read after linhaVeiculo() has updated the row, so both starting rows describe the same
        // state.
        const QStringList lidoImob = test::readRows(test::rows::VeiculoImobilizador, onde);
        TFrmConVeic* w = abre(Por::Placa, "JKL2345");  // company 17803, level "0"
        // The blanks around this and some later values, and the small "v" of the firmware, show
        // the trimming and the capitals: " v3.1 " must be stored as "V3.1".
        troca(w->dfFrota, QStringLiteral(" 77 "));
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        troca(w->dfRastreador2, QStringLiteral(" 7654000 "));
        troca(w->dfVersaoFirmware, QStringLiteral(" v3.1 "));
        troca(w->dfConta, QStringLiteral(" 7100 "));
        troca(w->dfConta2, QStringLiteral("7200"));
        troca(w->dfIndicador, QStringLiteral("imb-5a"));
        troca(w->dfSite, QStringLiteral("https://imob.exemplo/Cinco"));
        troca(w->dfUsuario, QStringLiteral("Frota.Cinco"));
        troca(w->dfSenha, QStringLiteral("Senha#5x"));
        QVERIFY(w->Modificado);
        caixas_->answer(confirma ? MsgButton::Yes : MsgButton::No, kAlteracao);
        w->pbRetorna->click();
        assenta();
        confereCaixas();
        // When the window has already been deleted the first part is true, and w, which would then
        // dangle, is not touched.
        QVERIFY(!janela_ || w->isClosed());
        KDV_COMPARE_ROWS(test::rows::Veiculo, test::readRows(test::rows::Veiculo, onde),
                         QStringList{comColunas(test::rows::Veiculo, lido.first(), novas)});
        KDV_COMPARE_ROWS(test::rows::VeiculoImobilizador,
                         test::readRows(test::rows::VeiculoImobilizador, onde),
                         QStringList{comColunas(test::rows::VeiculoImobilizador, lidoImob.first(),
                                                imobilizador)});
    }

    // The immobilizer's password, user and site are stored as typed.
    void immobilizerKeepsCase() {
        TFrmConVeic* w = abre(Por::Rastreador, "123456");
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        troca(w->dfSenha, QStringLiteral("NovaSenha#9x"));
        troca(w->dfUsuario, QStringLiteral("Frota.Nova"));
        troca(w->dfIndicador, QStringLiteral("imb-9"));
        salva(w);
        confereCaixas();
        // The site was not edited and must come back with its stored case. The company column
        // holds the code of the customer's link to the technology, not the tracking company's own
        // code.
        QCOMPARE(linhas("SELECT dsSenha, dsUsuario, dsSite, dsIdImobilizador, cdEmpImobilizador "
                        "FROM VEICULO WHERE cdVeic = 1"),
                 (QList<QVariantList>{{"NovaSenha#9x", "Frota.Nova",
                                       "https://imobilizador.exemplo/Acesso", "IMB-9",
                                       valor("SELECT cdCliEmpImobilizador FROM cliempimobilizador "
                                             "WHERE cdCli = 101 AND cdEmpRastrea = 37206")}}));
    }

    // The technologies of the consulted monitoring's customer are offered; the one chosen is
    // written as the vehicle's immobilizer.
    void immobilizerTechnology() {
        // Builds the chain the window follows: monitoring 88 belongs to trip 880, which belongs to
        // customer 102.
        executa(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdCli) VALUES (880, 102)"));
        executa(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (88, 880)"));
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23", 88);
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        // Customer 102 has a single technology, so one entry shows that those of other customers
        // are left out.
        QCOMPARE(w->cmbEmpresa->count(), 1);
        escolhe(w->cmbEmpresa, QStringLiteral("AUTOTRAC"));
        salva(w);
        confereCaixas();
        QCOMPARE(valor("SELECT cdEmpImobilizador FROM VEICULO WHERE cdVeic = 1"),
                 valor("SELECT cdCliEmpImobilizador FROM cliempimobilizador WHERE cdCli = 102"));
    }

    // The wheel moves the focused control one line while the window lives, and not afterwards.
    void wheel() {
        TFrmConVeic* w = abre(Por::Placa, "ABC1D23");
        // A list of its own, outside the consultation window, so a move of its row shows that the
        // wheel follows the keyboard focus and not the window's own children.
        QListWidget lista;
        lista.addItems({"a", "b", "c", "d"});
        lista.setCurrentRow(0);
        lista.show();
        lista.activateWindow();
        lista.setFocus();
        // Focus arrives through the window system and may take a moment, so the test waits for it
        // before turning the wheel.
        QTRY_COMPARE(QApplication::focusWidget(), &lista);
        ulong instante = 1000;
        // Sends one wheel step to the list's viewport; 120 is one notch, negative towards the
        // user. The time stamp grows by 40 with each event, so no two carry the same one.
        const auto roda = [&lista, &instante](int giro) {
            QWheelEvent e(QPointF(5, 5), lista.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, giro), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            e.setTimestamp(instante += 40);
            QCoreApplication::sendEvent(lista.viewport(), &e);
        };
        roda(-120);
        QCOMPARE(lista.currentRow(), 1);
        roda(-120);
        QCOMPARE(lista.currentRow(), 2);
        roda(120);
        QCOMPARE(lista.currentRow(), 1);
        // Deleting the window also clears janela_, so cleanup() does not delete it a second time.
        delete w;
        // Without the window a wheel step scrolls a list but does not change its current row, so
        // it stays at 1.
        roda(-120);
        QCOMPARE(lista.currentRow(), 1);
    }

    // The whole vehicle row after the company was emptied: tracker number, company, firmware and
    // both accounts NULL, level "0", the operator's code; company 2, tracker 2 and the rest as
    // stored.
    void clearedCompanyWholeRow() {
        // The accounts and the firmware are filled beforehand, so the NULLs expected at the end
        // are the result of emptying the company.
        const QStringList lido =
            linhaVeiculo(5, QStringLiteral("nrContaEmpRastr = '7100', nrContaEmpRastr2 = '7200', "
                                           "nrVersaoFirmware = 'V3.1', CdOp = 7"));
        QCOMPARE(lido.size(), 1);
        TFrmConVeic* w = abre(Por::Placa, "JKL2345");
        w->pgConsulta->setCurrentWidget(w->tbRastreador);
        QTest::keyClick(w->cmbEmpRast, Qt::Key_Delete);
        sai(w->cmbEmpRast);
        salva(w);
        confereCaixas();
        KDV_COMPARE_ROWS(test::rows::Veiculo,
                         test::readRows(test::rows::Veiculo, QStringLiteral("cdVeic = 5")),
                         QStringList{comColunas(test::rows::Veiculo, lido.first(),
                                                {"cdEmpRastrea=~", "cdEnderRastr=~",
                                                 "nrVersaoFirmware=~", "nrContaEmpRastr=~",
                                                 "nrContaEmpRastr2=~", "nrNivelSeg=0", "CdOp=1"})});
    }

    // The search of a changed vehicle asks about the change first.
    void searchAsksAboutTheChange() {
        // Kept outside the callbacks and captured by reference: the window may be opened anew, and
        // the field and the changed flag must then be read from the latest one.
        TFrmConVeic* w = nullptr;
        // The fixture drives the pending-change question through these callbacks. The one that
        // opens the window first removes the old one and restarts the installation, so each
        // opening begins with the stored fleet number 12 and a typed, unsaved 77.
        perguntaPendente(
            QStringLiteral("pbPesquisa"),
            {.abre = [&]() -> QWidget* {
                 delete janela_.data();
                 termina();
                 inicia();
                 w = abre(Por::Placa, "JKL2345");
                 troca(w->dfFrota, QStringLiteral("77"));
                 return w;
             },
             .campo = [&]() -> QLineEdit* { return w->dfFrota; },
             .modificado = [&] { return w->Modificado; },
             .consulta = QStringLiteral("SELECT nrFrota FROM VEICULO WHERE cdVeic = 5"),
             .antes = QStringLiteral("12"),
             .depois = QStringLiteral("77")});
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the test class, with its Q_OBJECT, is declared in a source file and not in a
// header.
QTEST_MAIN(TestConVeic)
#include "tst_conveic.moc"
