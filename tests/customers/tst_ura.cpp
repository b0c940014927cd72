// Group "URA" of the customer window driven through its controls, offscreen on the embedded
// engine: what counts as a change, the reason dialog with its marks and hints, the log row
// written with the save (or not at all), and the change-log window.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"

using kdv::ui::MsgButton;

namespace {

// A macro and not a function, so that a failing QCOMPARE returns from the test that uses it and
// reports that test's line. It checks both ways: no box came up without a scripted answer, and no
// scripted answer was left unasked. The do/while wrapper makes it one statement after an if.
#define CONFERE_CAIXAS()                                                   \
    do {                                                                   \
        QCOMPARE(caixas_->unexpected().join(QLatin1Char('/')), QString()); \
        QCOMPARE(caixas_->pending(), 0);                                   \
    } while (false)

void settle() {
    kdv::test::assenta();
}

const QString kAltera = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kSemMotivo = QStringLiteral("É necessário informar o motivo da alteração!");
// The order is part of the contract: six old values, then the same six settings as new values.
// logs() splits a row after the sixth value, and the INSERTs of the log-window tests list their
// values in this order, so a column moved here must move there too.
const QString kColunasLog = QStringLiteral(
    "old_nrGrupoTelefoniaUra2, old_nrGrupoTelefoniaUra, old_nrGrupoTelefoniaUra3, "
    "old_UtilizaUraAutomatizada, old_UtilizaUraAutomatizadaCli, old_SenhaPadraoURA, "
    "new_nrGrupoTelefoniaUra2, new_nrGrupoTelefoniaUra, new_nrGrupoTelefoniaUra3, "
    "new_UtilizaUraAutomatizada, new_UtilizaUraAutomatizadaCli, new_SenhaPadraoURA");

// Finds a descendant by object name and type together. A name found with another type counts as
// missing, and qFatal then ends the whole test program, so callers use the result without a null
// check. The type matters: cmbSenhaPadraoUra is a combo box in the customer window and a line edit
// in the dialogs.
template <class T>
T* achado(QWidget* w, const QString& nome) {
    T* c = w->findChild<T*>(nome);
    if (!c)
        qFatal("no control %s", qPrintable(nome));
    return c;
}

void clica(QWidget* w) {
    kdv::controls::ShowPagesOf(w);
    // Four pixels from the left edge at mid height hits a check box on its indicator. The centre
    // of a box much wider than its text could fall outside the area that reacts to a click.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    settle();
}

// Types as the operator does instead of calling setText, which does not emit textEdited, so code
// listening for edits by hand runs as it would in use.
void digita(QLineEdit* e, const QString& texto) {
    kdv::controls::ShowPagesOf(e);
    e->setFocus();
    e->selectAll();
    // With the whole text selected one Backspace empties the field. An empty texto then types
    // nothing, which is how a test clears a number.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
    settle();
}

// The operator picks an item of the list (-1: none is offered by the list itself).
void escolhe(QComboBox* c, int i) {
    // Brings the page holding the control to the front first, as clica and digita do, since a
    // control on a hidden tab is not one the operator could use.
    kdv::controls::ShowPagesOf(c);
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal Qt keeps for a choice made by the user,
    // so it is sent by hand. It goes out even when the index is the one already shown, which the
    // row choosing the stored kind again needs.
    emit c->activated(i);
    settle();
}

// Looks at the widget's own style sheet, so a red colour inherited from a parent would not count
// as a mark.
bool vermelho(QWidget* w) {
    return w->styleSheet().contains(QStringLiteral("#ff0000"));
}

}  // namespace

// Each test, and each row of a data-driven one, gets a new database, message script and dialog
// script from init and drops them in cleanup. Answers and dialog callbacks have to be queued
// before the click that needs them, because the boxes and dialogs run inside that click.
class TestUra : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> modais_;
    // db_ and caixas_ are borrowed from amb_, which owns both objects. They are valid from init
    // until cleanup resets amb_.
    kdv::test::FreshDatabase* db_ = nullptr;
    kdv::test::ScriptedMessages* caixas_ = nullptr;

    void exec(const QString& sql) const { db_->exec(sql); }
    QList<QVariantList> linhas(const QString& sql) const { return db_->rows(sql); }
    // Counts the rows of every customer, so a zero shows that nothing was logged under a wrong
    // customer code either.
    int quantosLogs() const {
        return db_->value(QStringLiteral("SELECT COUNT(*) FROM LogUra")).toInt();
    }

    // The old and new values of the customer's log rows, "N" for null, oldest first.
    QStringList logs(int cdCli) const {
        // Builds one string per log row, such as "N,4410,N,1,0,0|2210,4410,N,1,0,0": the six old
        // values, a bar, the six new ones. Null is kept apart from 0, since an unset group number
        // is logged as null while an unset flag or password kind is logged as 0.
        QStringList out;
        for (const QVariantList& r :
             db_->rows(QStringLiteral("SELECT ") + kColunasLog +
                       QStringLiteral(" FROM LogUra WHERE cdCli = %1 ORDER BY cdReg").arg(cdCli))) {
            QStringList v;
            for (const QVariant& x : r)
                v << (x.isNull() ? QStringLiteral("N") : QString::number(x.toInt()));
            out << v.mid(0, 6).join(QLatin1Char(',')) + QLatin1Char('|') +
                       v.mid(6).join(QLatin1Char(','));
        }
        return out;
    }

    // A new customer with what its save requires.
    TfrmCadCliente* novoCliente() {
        // Opens the window with code 0 and starts a new record with its button. The required
        // values go straight into the data sets, not through the keyboard, as they are not what
        // these tests are about. The caller still has to tick a tracking type before saving; both
        // callers tick the first item.
        auto* w = amb_->abre(0);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(QStringLiteral("ANA LIMA"));
        w->QueryPri->fieldByName(QStringLiteral("nrcgccpf"))
            .setValue(QStringLiteral("12345678909"));
        w->QueryPri->fieldByName(QStringLiteral("CdCid")).setValue(1);
        w->dfNome->setText(QStringLiteral("ANA LIMA"));
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(15);
        w->QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).setValue(1);
        return w;
    }

    // A click on a disabled button is silently ignored, so the button's state is checked first.
    // Otherwise a test expecting nothing to be written could pass without a save having been
    // tried. Answers and dialog callbacks must already be queued, as the whole save runs inside
    // the click.
    static void salvar(TfrmCadCliente* w) {
        QVERIFY(w->pbSalva->isEnabled());
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        settle();
    }

    // The reason dialog answered with a reason and "Salvar e Sair"; its hints are collected.
    void respondeMotivo(const QString& motivo, QStringList* dicas = nullptr) {
        // Only queues the callback; it runs later, when the save opens the dialog. That is why
        // motivo is captured by copy, and why the list dicas points to must still exist when the
        // save is made.
        modais_->expect([motivo, dicas](QDialog& d) {
            if (dicas)
                for (const char* nome : {"edtGrupoDacPabx", "edtGrupoTelefoniaUra",
                                         "edtUraNovaCentral", "dbChkUtilizaURAAutomatizada",
                                         "dbChkUtilizaURAAutomatizadaCli", "cmbSenhaPadraoUra"}) {
                    // Adds one entry per control in a fixed order, six in all. A hint is taken
                    // only from a control that is marked red, so a hint without its mark ends up
                    // as an empty entry and fails the comparison in deteccao.
                    QWidget* c = achado<QWidget>(&d, QLatin1String(nome));
                    *dicas << (vermelho(c) ? c->toolTip() : QString());
                }
            achado<QLineEdit>(&d, QStringLiteral("edMotivo"))->setText(motivo);
            achado<QPushButton>(&d, QStringLiteral("btSalva"))->click();
            return d.result();
        });
    }

private slots:
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        modais_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        db_ = amb_->db.get();
        caixas_ = amb_->caixas.get();
        // Operator 7 is the one the saves of these tests run under: the reason dialog shows this
        // name, and the log rows are expected to carry cdOp 7.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA.O', 'ANA OPERADORA', 1)"));
    }

    void cleanup() {
        // Runs after every test and every data row, so a reason dialog nobody scripted fails the
        // test even when that test makes no check on dialogs itself.
        QCOMPARE(modais_->unexpected(), QStringList());
        modais_.reset();
        amb_.reset();
    }

    // --- what counts as a change -----------------------------------------------------------

    void deteccao_data() {
        QTest::addColumn<QString>("carga");  // the stored settings of BOA MESA
        QTest::addColumn<QString>("acao");   // control:value
        QTest::addColumn<QString>("dica");   // the hint of the changed item; empty: no dialog
        QTest::addColumn<QString>("linha");  // the log row; empty: none
        // The common start: only the group 4410 and the first automated-URA flag are set and
        // everything else is null, so each row below can change one item and know the other five
        // values of its log row.
        const QString semNada = QStringLiteral(
            "nrGrupoTelefoniaUra2 = NULL, nrGrupoTelefoniaUra = 4410, nrGrupoTelefoniaUra3 = NULL, "
            "UtilizaUraAutomatizada = 1, UtilizaUraAutomatizadaCli = NULL, SenhaPadraoURA = NULL");
        // The untouched null flag and null password kind appear as 0 on both sides of the log row,
        // whereas the untouched third group stays N.
        QTest::newRow("a number where null was") << semNada << "edtGrupoDacPabx:2210"
                                                 << "Valor anterior: Nenhum"
                                                 << "N,4410,N,1,0,0|2210,4410,N,1,0,0";
        QTest::newRow("a number cleared") << semNada << "edtGrupoTelefoniaUra:"
                                          << "Valor anterior: 4410"
                                          << "N,4410,N,1,0,0|N,N,N,1,0,0";
        // Two steps: the field goes to 44 and then back to 4410. What counts is the value at the
        // time of the save against the stored one, not that the field was edited, so neither a
        // dialog nor a log row is expected.
        QTest::newRow("a group typed back to its value")
            << semNada << "edtGrupoTelefoniaUra:44,edtGrupoTelefoniaUra:4410"
            << ""
            << "";
        // No colon and no value: section gives an empty text, and as the control is neither a line
        // edit nor a combo box the step becomes a click that toggles it.
        QTest::newRow("a flag alone") << semNada << "dbChkUtilizaURAAutomatizadaCli"
                                      << "Valor Anterior: Não Checado"
                                      << "N,4410,N,1,0,0|N,4410,N,1,1,0";
        // Item 1 of the list is stored as kind 2, hence the 2 at the end of the new values; the
        // missing previous kind is logged as 0.
        QTest::newRow("a password kind where none was") << semNada << "cmbSenhaPadraoUra:1"
                                                        << "Nenhuma seleção anterior"
                                                        << "N,4410,N,1,0,0|N,4410,N,1,0,2";
        // The UPDATE built from this row assigns SenhaPadraoURA twice, NULL and then 3, and the
        // row relies on the later assignment winning. Item 2 is kind 3, so the choice repeats the
        // stored value.
        QTest::newRow("the stored kind chosen again")
            << semNada + QStringLiteral(", SenhaPadraoURA = 3") << "cmbSenhaPadraoUra:2"
            << ""
            << "";
    }
    void deteccao() {
        QFETCH(QString, carga);
        QFETCH(QString, acao);
        QFETCH(QString, dica);
        QFETCH(QString, linha);
        // The settings are stored before the window opens, because they are the old values the
        // window loads and later compares with.
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(carga));
        auto* w = amb_->abre(101);
        // Steps are parted by commas and done in order. Within a step the control's name ends at
        // the first colon and the rest is the value: "cmbSenhaPadraoUra:1" picks item 1, and
        // "edtGrupoTelefoniaUra:" clears the field.
        for (const QString& passo : acao.split(QLatin1Char(','))) {
            const QString nome = passo.section(QLatin1Char(':'), 0, 0);
            const QString valor = passo.section(QLatin1Char(':'), 1);
            QWidget* c = achado<QWidget>(w, nome);
            if (auto* e = qobject_cast<QLineEdit*>(c))
                digita(e, valor);
            else if (auto* l = qobject_cast<QComboBox*>(c))
                escolhe(l, valor.toInt());
            else
                clica(c);
        }
        // Holds for the rows without a dialog too: the record is being edited and the save really
        // runs, so a missing dialog comes from comparing the values and not from a save with
        // nothing to do.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);
        QStringList dicas;
        // The callback is queued only when a change is expected. In the other rows a dialog that
        // opened anyway would be caught by the count of dialogs run and again in cleanup.
        if (!dica.isEmpty())
            respondeMotivo(QStringLiteral("ajuste"), &dicas);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), dica.isEmpty() ? 0 : 1);
        if (!dica.isEmpty()) {
            // Of the six collected entries the unmarked ones are empty. What remains must be
            // exactly the one expected hint, so a second control marked by mistake fails here as
            // well.
            dicas.removeAll(QString());
            QCOMPARE(dicas, QStringList{dica});
        }
        QCOMPARE(logs(101), linha.isEmpty() ? QStringList() : QStringList{linha});
        QVERIFY(!w->Modificado);
    }

    // The stored password kind 1 to 4 is the list's item 0 to 3; none is no item.
    void senhaPadraoCarregada_data() {
        QTest::addColumn<QVariant>("gravada");
        QTest::addColumn<int>("item");
        // Kinds are counted from 1 and list items from 0, so kind 3 is expected at item 2. The
        // null row expects -1, Qt's index for no selection.
        for (int k = 1; k <= 4; ++k)
            QTest::addRow("kind %d", k) << QVariant(k) << k - 1;
        QTest::newRow("none") << QVariant() << -1;
    }
    void senhaPadraoCarregada() {
        QFETCH(QVariant, gravada);
        QFETCH(int, item);
        exec(QStringLiteral("UPDATE CLIENTE SET SenhaPadraoURA = %1 WHERE cdcli = 101")
                 .arg(gravada.isNull() ? QStringLiteral("NULL") : gravada.toString()));
        auto* w = amb_->abre(101);
        QCOMPARE(w->cmbSenhaPadraoUra->currentIndex(), item);
    }

    // Every item changed but the new central: each marked red with its previous value, the
    // dialog showing the window's values, its clock running, its boxes fixed.
    void dialogoMarcasEDicas() {
        // Made before the window and alive to the end of the test. The time the dialog shows and
        // the time in the log row both come from it, so they can be compared exactly.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 0)));
        exec(QStringLiteral(
            "UPDATE CLIENTE SET nrGrupoTelefoniaUra2 = NULL, nrGrupoTelefoniaUra = 4410, "
            "nrGrupoTelefoniaUra3 = 77, UtilizaUraAutomatizada = 1, UtilizaUraAutomatizadaCli = 0, "
            "SenhaPadraoURA = 3 WHERE cdcli = 101"));
        auto* w = amb_->abre(101);
        // The stored kind 3 must be on item 2 before the test picks item 0. That choice then makes
        // the logged change 3 to 1.
        QCOMPARE(w->cmbSenhaPadraoUra->currentIndex(), 2);
        digita(achado<QLineEdit>(w, QStringLiteral("edtGrupoDacPabx")), QStringLiteral("15"));
        digita(achado<QLineEdit>(w, QStringLiteral("edtGrupoTelefoniaUra")),
               QStringLiteral("4411"));
        clica(achado<QCheckBox>(w, QStringLiteral("dbChkUtilizaURAAutomatizada")));
        clica(achado<QCheckBox>(w, QStringLiteral("dbChkUtilizaURAAutomatizadaCli")));
        escolhe(w->cmbSenhaPadraoUra, 0);
        kdv::test::foto(*w, QStringLiteral("ura_grupo"));
        modais_->expect([&](QDialog& d) {
            // QCOMPARE and QVERIFY leave with a plain return, which does not compile in a lambda
            // that returns a value. The inner void lambda gives them something to return from, and
            // after a failed check the outer one still goes on to click the save button and end
            // the dialog.
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("Motivo da alteração (Dados da URA)"));
                const auto texto = [&d](const char* n) {
                    return achado<QLineEdit>(&d, QLatin1String(n))->text();
                };
                QCOMPARE(texto("edtGrupoDacPabx"), QStringLiteral("15"));
                QCOMPARE(texto("edtGrupoTelefoniaUra"), QStringLiteral("4411"));
                QCOMPARE(texto("edtUraNovaCentral"), QStringLiteral("77"));
                // The trailing space belongs to the text expected in this dialog. The log window
                // shows the same kind without it, so the two texts cannot share one constant.
                QCOMPARE(texto("cmbSenhaPadraoUra"), QStringLiteral("4 Últimos dígitos da AE "));
                QCOMPARE(texto("edOp"), QStringLiteral("ANA OPERADORA"));
                QCOMPARE(texto("edCli"), QStringLiteral("BOA MESA"));
                QCOMPARE(texto("edData"), QStringLiteral("09/03/2026 14:05:00"));
                // The hint for check boxes is written "Valor Anterior" with a capital, the one for
                // fields "Valor anterior". Both are compared letter for letter. An empty text
                // stands for the one item left unchanged, which must have neither mark nor hint.
                const QList<std::pair<const char*, QString>> marcas = {
                    {"edtGrupoDacPabx", QStringLiteral("Valor anterior: Nenhum")},
                    {"edtGrupoTelefoniaUra", QStringLiteral("Valor anterior: 4410")},
                    {"edtUraNovaCentral", QString()},
                    {"dbChkUtilizaURAAutomatizada", QStringLiteral("Valor Anterior: Checado")},
                    {"dbChkUtilizaURAAutomatizadaCli",
                     QStringLiteral("Valor Anterior: Não Checado")},
                    {"cmbSenhaPadraoUra",
                     QStringLiteral("Valor anterior: 4 Últimos dígitos do CPF")}};
                for (const auto& [nome, dica] : marcas) {
                    QWidget* c = achado<QWidget>(&d, QLatin1String(nome));
                    QCOMPARE(vermelho(c), !dica.isEmpty());
                    QCOMPARE(c->toolTip(), dica);
                }
                auto* motorista =
                    achado<QCheckBox>(&d, QStringLiteral("dbChkUtilizaURAAutomatizada"));
                auto* cliente =
                    achado<QCheckBox>(&d, QStringLiteral("dbChkUtilizaURAAutomatizadaCli"));
                QVERIFY(!motorista->isChecked());
                QVERIFY(cliente->isChecked());
                d.show();
                settle();
                // The box is clicked while the dialog is visible and must stay ticked: the dialog
                // only displays the settings, and they are changed in the customer window.
                clica(cliente);
                QVERIFY(cliente->isChecked());
                // The clock: every second the time shown moves.
                relogio.advance(1000);
                // The manual clock was moved on by one second, so no real time is spent waiting.
                // The next step adds two more, and the last time, 14:05:03, is the one expected in
                // the log row.
                QCOMPARE(texto("edData"), QStringLiteral("09/03/2026 14:05:01"));
                relogio.advance(2000);
                QCOMPARE(texto("edData"), QStringLiteral("09/03/2026 14:05:03"));
                // An empty reason keeps the dialog open; the 101st character is refused.
                auto* motivo = achado<QLineEdit>(&d, QStringLiteral("edMotivo"));
                QCOMPARE(motivo->text(), QString());
                // Saving without a reason brings up the message box answered by the script. The
                // result must still be 0, which shows that the dialog was neither accepted nor
                // rejected.
                achado<QPushButton>(&d, QStringLiteral("btSalva"))->click();
                QCOMPARE(d.result(), 0);
                QCOMPARE(caixas_->shown().last().text, kSemMotivo);
                kdv::test::foto(d, QStringLiteral("ura_motivo"));
                motivo->setFocus();
                // "troca d'agua " has 13 characters and 90 more follow, 103 in all. The limit of
                // 100 refuses the last three, leaving 87 of the letter x, the number the stored
                // reason is checked with further down.
                QTest::keyClicks(motivo, QStringLiteral("troca d'agua ") + QString(90, 'x'));
                QCOMPARE(motivo->text().size(), 100);
            }();
            achado<QPushButton>(&d, QStringLiteral("btSalva"))->click();
            d.hide();
            return d.result();
        });
        // Queued in the order the boxes appear: first the complaint about the empty reason, raised
        // inside the dialog, then the confirmation of the save once the dialog has been accepted.
        caixas_->answer(MsgButton::Ok, kSemMotivo);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), 1);
        // The row carries all six settings and not just the changed ones: the third group is 77 on
        // both sides.
        QCOMPARE(logs(101), QStringList{QStringLiteral("N,4410,77,1,0,3|15,4411,77,0,1,1")});
        // The reason whole, apostrophe included, in capitals; who, which customer, when.
        const QList<QVariantList> r =
            linhas(QStringLiteral("SELECT dsMotivo, cdOp, cdCli, DtAlter FROM LogUra"));
        QCOMPARE(r[0][0].toString(), QStringLiteral("TROCA D'AGUA ") + QString(87, 'X'));
        QCOMPARE(r[0][1].toInt(), 7);
        QCOMPARE(r[0][2].toInt(), 101);
        // 14:05:00 plus the one and two seconds advanced inside the dialog: the log holds the time
        // of the save, not the time the dialog was opened.
        QCOMPARE(r[0][3].toDateTime(), QDateTime(QDate(2026, 3, 9), QTime(14, 5, 3)));
        QCOMPARE(linhas(QStringLiteral("SELECT nrGrupoTelefoniaUra2, UtilizaUraAutomatizada, "
                                       "UtilizaUraAutomatizadaCli, SenhaPadraoURA FROM CLIENTE "
                                       "WHERE cdcli = 101")),
                 (QList<QVariantList>{{15, 0, 1, 1}}));
    }

    // Cancel writes nothing and the next "Salvar" asks again; so does a save that a later check
    // stops after the reason was given.
    void semGravacaoPerguntaDeNovo() {
        auto* w = amb_->abre(101);
        digita(achado<QLineEdit>(w, QStringLiteral("edtUraNovaCentral")), QStringLiteral("9"));
        // A reason is typed before cancelling, to show that cancelling discards the change request
        // even with the field filled in.
        modais_->expect([](QDialog& d) {
            achado<QLineEdit>(&d, QStringLiteral("edMotivo"))->setText(QStringLiteral("x"));
            achado<QPushButton>(&d, QStringLiteral("btCancela"))->click();
            return d.result();
        });
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().size(), 0);  // stopped silently, before the confirmation
        QCOMPARE(quantosLogs(), 0);
        QVERIFY(db_->value(QStringLiteral("SELECT nrGrupoTelefoniaUra3 FROM CLIENTE WHERE cdcli = "
                                          "101"))
                    .isNull());
        // The record stays in editing with the typed 9 in it, so the second save below starts from
        // the same pending change without typing it again.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);

        // A later check of the customer's data stops the save: no log row.
        kdv::data::Field& email = w->QueryCli->fieldByName(QStringLiteral("dsEmailDashboard"));
        // An address without an at sign is refused after the reason and the confirmation were
        // already given. That makes the save fail at the point where a log row written too early
        // would be left behind.
        email.setValue(QStringLiteral("sem-arroba"));
        respondeMotivo(QStringLiteral("primeira"));
        caixas_->answer(MsgButton::Yes, kAltera);
        caixas_->answer(
            MsgButton::Ok,
            QStringLiteral("O e-mail informado não é válido. \r\nPor favor, verifique!"));
        salvar(w);
        CONFERE_CAIXAS();
        // The second dialog came up although the first had been dealt with: a reason is not
        // remembered from one attempt to the next.
        QCOMPARE(modais_->ran().size(), 2);
        QCOMPARE(quantosLogs(), 0);

        email.clear();
        respondeMotivo(QStringLiteral("segunda"));
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), 3);
        // One row for three attempts, and it holds the reason of the attempt that was written, not
        // "primeira".
        QCOMPARE(linhas(QStringLiteral("SELECT dsMotivo, new_nrGrupoTelefoniaUra3 FROM LogUra")),
                 (QList<QVariantList>{{QStringLiteral("SEGUNDA"), 9}}));
    }

    // Saving from the closing question is the save of "Salvar": the changed URA setting asks
    // for its reason and leaves its log row.
    void fechandoComSalvar() {
        auto* w = amb_->abre(101);
        // Closing may destroy the window. QPointer becomes null when that happens, so the last
        // check can ask about the window without touching a deleted object.
        QPointer<TfrmCadCliente> janela(w);
        digita(achado<QLineEdit>(w, QStringLiteral("edtUraNovaCentral")), QStringLiteral("77"));
        // The script follows the order on the screen: the closing question, the reason dialog,
        // then the same confirmation the save button asks for.
        caixas_->answer(MsgButton::Yes, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        respondeMotivo(QStringLiteral("ao fechar"));
        caixas_->answer(MsgButton::Yes, kAltera);
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), 1);
        QCOMPARE(linhas(QStringLiteral("SELECT dsMotivo, new_nrGrupoTelefoniaUra3 FROM LogUra")),
                 (QList<QVariantList>{{QStringLiteral("AO FECHAR"), 77}}));
        QCOMPARE(db_->value(QStringLiteral("SELECT nrGrupoTelefoniaUra3 FROM CLIENTE WHERE cdcli "
                                           "= 101"))
                     .toInt(),
                 77);
        QVERIFY(janela.isNull() || janela->isClosed());
    }

    // A failing log insert leaves the whole save unwritten.
    void logQueFalhaDesfazOSalvamento() {
        // execNative hands the statement to the engine in its own dialect and returns the error
        // text, empty when it worked. The trigger makes each insert into LogUra fail, which stands
        // for a failure in the middle of the save.
        QCOMPARE(db_->execNative(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON LogUra "
                                                "BEGIN SELECT RAISE(ABORT, 'log recusado'); END")),
                 QString());
        auto* w = amb_->abre(101);
        digita(achado<QLineEdit>(w, QStringLiteral("edtGrupoDacPabx")), QStringLiteral("31"));
        respondeMotivo(QStringLiteral("motivo"));
        caixas_->answer(MsgButton::Yes, kAltera);
        // The database's error box is answered without scripting its text, so this test counts the
        // boxes shown instead of using the macro that expects none left unannounced.
        caixas_->answerAllWithDefault(true);
        salvar(w);
        QCOMPARE(caixas_->shown().size(), 2);  // the confirmation and the database's error
        QCOMPARE(quantosLogs(), 0);
        QVERIFY(db_->value(QStringLiteral("SELECT nrGrupoTelefoniaUra2 FROM CLIENTE WHERE cdcli = "
                                          "101"))
                    .isNull());
        // The change still counts as unsaved, so the operator can try again and closing would ask
        // about it.
        QVERIFY(w->Modificado);
    }

    // A new customer's URA settings leave no log row.
    void novoClienteSemLog() {
        // Fixes the key the new customer will get, so the query at the end can look for 70001.
        kdv::test::ScriptedKeys chave(70001);
        auto* w = novoCliente();
        // The tracking types are a checkable list. Ticking the model's first item supplies the
        // choice that novoCliente leaves to its callers.
        qobject_cast<QStandardItemModel*>(kdv::customers::listaTiposRastreamento(*w)->model())
            ->item(0)
            ->setCheckState(Qt::Checked);
        digita(achado<QLineEdit>(w, QStringLiteral("edtGrupoTelefoniaUra")), QStringLiteral("55"));
        escolhe(w->cmbSenhaPadraoUra, 3);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), 0);
        // Item 3 of the list is stored as kind 4. The settings reach the customer's row although
        // neither a reason was asked for nor a log row written.
        QCOMPARE(linhas(QStringLiteral("SELECT nrGrupoTelefoniaUra, SenhaPadraoURA FROM CLIENTE "
                                       "WHERE cdcli = 70001")),
                 (QList<QVariantList>{{55, 4}}));
        QCOMPARE(quantosLogs(), 0);
    }

    // A new customer keeps both automated-URA boxes as ticked: each flag in its own column.
    void novoClienteUraAutomatizada_data() {
        QTest::addColumn<bool>("motorista");
        QTest::addColumn<bool>("cliente");
        QTest::newRow("motorista") << true << false;
        QTest::newRow("cliente") << false << true;
        QTest::newRow("ambos") << true << true;
    }
    void novoClienteUraAutomatizada() {
        QFETCH(bool, motorista);
        QFETCH(bool, cliente);
        kdv::test::ScriptedKeys chave(70002);
        auto* w = novoCliente();
        // The boxes are clicked and not set in the data, so the path from each control to its
        // column is tested. With one box ticked at a time, two swapped columns would show up as 0
        // and 1 exchanged.
        if (motorista)
            clica(achado<QWidget>(w, QStringLiteral("dbChkUtilizaURAAutomatizada")));
        if (cliente)
            clica(achado<QWidget>(w, QStringLiteral("dbChkUtilizaURAAutomatizadaCli")));
        qobject_cast<QStandardItemModel*>(kdv::customers::listaTiposRastreamento(*w)->model())
            ->item(0)
            ->setCheckState(Qt::Checked);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(linhas(QStringLiteral("SELECT UtilizaUraAutomatizada, UtilizaUraAutomatizadaCli "
                                       "FROM CLIENTE WHERE cdcli = 70002")),
                 (QList<QVariantList>{{motorista ? 1 : 0, cliente ? 1 : 0}}));
        QCOMPARE(quantosLogs(), 0);
    }

    // --- the change-log window --------------------------------------------------------------

    void janelaDeLog() {
        // The first row changes items 1 and 6 (nothing to 15, kind 0 to 2). The second changes
        // items 2, 4 and 6 (4410 to 4411, flag 1 to 0, kind 2 to 0). The third was made by
        // operator 999, who has no row in OP.
        exec(QStringLiteral("INSERT INTO LogUra (cdCli, DtAlter, cdOp, dsMotivo, ") + kColunasLog +
             QStringLiteral(
                 ") VALUES "
                 "(101, '2026-01-10 09:00:00', 7, 'PRIMEIRA', NULL, 4410, 5, 0, 0, 0, "
                 "15, 4410, 5, 0, 0, 2), "
                 "(101, '2026-02-20 10:30:00', 7, 'SEGUNDA', 15, 4410, 5, 1, 0, 2, "
                 "15, 4411, 5, 0, 0, 0), "
                 "(101, '2026-03-01 08:00:00', 999, 'DE QUEM SAIU', 15, 4411, 5, 0, 0, 0, "
                 "16, 4411, 5, 0, 0, 0)"));
        auto* w = amb_->abre(101);
        modais_->expect([&](QDialog& d) {
            [&] {
                QCOMPARE(d.windowTitle(),
                         QStringLiteral("Log de Alterações URA (Cliente: BOA MESA )"));
                auto* grade = achado<kdv::controls::DBGrid>(&d, QStringLiteral("grLog"));
                auto* m = grade->model();
                QStringList titulos, linhasGrade;
                for (int c = 0; c < m->columnCount(); ++c)
                    titulos << m->headerData(c, Qt::Horizontal).toString();
                QCOMPARE(titulos,
                         (QStringList{"Dt.Alteração", "Operador", "1", "2", "3", "4", "5", "6"}));
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList v;
                    // Starts at column 1 to leave out the date. Each line is then the operator
                    // followed by six cells, X where that item changed.
                    for (int c = 1; c < m->columnCount(); ++c)
                        v << m->index(r, c).data().toString();
                    linhasGrade << v.join(QLatin1Char('|'));
                }
                // Newest first; the row of the operator who left is not listed.
                QCOMPARE(linhasGrade,
                         (QStringList{"ANA OPERADORA||X||X||X", "ANA OPERADORA|X|||||X"}));
                const auto edit = [&d](const char* n) {
                    return achado<QLineEdit>(&d, QLatin1String(n));
                };
                auto* motorista =
                    achado<QCheckBox>(&d, QStringLiteral("dbChkUtilizaURAAutomatizada"));
                auto* motivo = achado<QLabel>(&d, QStringLiteral("lbMotivo"));
                // The newest listed row is already the current one when the window opens, so its
                // detail shows before anything is clicked.
                QCOMPARE(motivo->text(), QStringLiteral("Motivo da Alteração: SEGUNDA"));
                QCOMPARE(edit("edtGrupoTelefoniaUra")->text(), QStringLiteral("4411"));
                QCOMPARE(edit("edtGrupoTelefoniaUra")->toolTip(),
                         QStringLiteral("Valor anterior: 4410"));
                QVERIFY(vermelho(edit("edtGrupoTelefoniaUra")));
                QVERIFY(!vermelho(edit("edtGrupoDacPabx")));
                QVERIFY(!motorista->isChecked());
                QCOMPARE(motorista->toolTip(), QStringLiteral("Valor Anterior: Checado"));
                // Kind 0 is shown as an empty text, while the hint still names the kind it
                // replaced, 2.
                QCOMPARE(edit("cmbSenhaPadraoUra")->text(), QString());
                QCOMPARE(edit("cmbSenhaPadraoUra")->toolTip(),
                         QStringLiteral("Valor anterior: 4 Primeiros dígitos da AE"));
                d.show();
                settle();
                clica(motorista);
                QVERIFY(!motorista->isChecked());
                kdv::test::foto(d, QStringLiteral("ura_log"));

                // The older row: the detail is rebuilt.
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(m->index(1, 1)).center());
                settle();
                QCOMPARE(motivo->text(), QStringLiteral("Motivo da Alteração: PRIMEIRA"));
                QCOMPARE(edit("edtGrupoDacPabx")->text(), QStringLiteral("15"));
                QCOMPARE(edit("edtGrupoDacPabx")->toolTip(),
                         QStringLiteral("Valor anterior: Nenhum"));
                QVERIFY(!vermelho(edit("edtGrupoTelefoniaUra")));
                // Moving to a row where this item did not change has to take away the mark and the
                // hint left by the row before, not just set new ones.
                QCOMPARE(edit("edtGrupoTelefoniaUra")->toolTip(), QString());
                QCOMPARE(edit("cmbSenhaPadraoUra")->text(),
                         QStringLiteral("4 Primeiros dígitos da AE"));
                QCOMPARE(edit("cmbSenhaPadraoUra")->toolTip(),
                         QStringLiteral("Nenhuma seleção anterior"));
                QVERIFY(!vermelho(motorista));
                QCOMPARE(achado<QPushButton>(&d, QStringLiteral("btSair"))->text(),
                         QStringLiteral("[ESC] - Sair"));
                // Escape is sent to the dialog itself, and the dialog must be hidden before the
                // callback hands back its result.
                QTest::keyClick(&d, Qt::Key_Escape);
                settle();
                QVERIFY(!d.isVisible());
            }();
            return d.result();
        });
        clica(w->btConsultaLogURA);
        QCOMPARE(modais_->ran().size(), 1);
        CONFERE_CAIXAS();

        // Only rows of operators who left: the window opens on an empty list.
        exec(QStringLiteral("UPDATE LogUra SET cdOp = 999"));
        // Starts at -1 so that a callback that never ran cannot be mistaken for an empty list.
        int listadas = -1;
        modais_->expect([&listadas](QDialog& d) {
            listadas =
                achado<kdv::controls::DBGrid>(&d, QStringLiteral("grLog"))->model()->rowCount();
            return 0;
        });
        clica(w->btConsultaLogURA);
        QCOMPARE(modais_->ran().size(), 2);
        QCOMPARE(listadas, 0);

        // No row at all: the message, no window.
        exec(QStringLiteral("DELETE FROM LogUra"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("[INFORMAÇÃO] Não existe registro de "
                                                      "alteração URA."));
        clica(w->btConsultaLogURA);
        CONFERE_CAIXAS();
        QCOMPARE(modais_->ran().size(), 2);
    }

    // Item 6 of the log window for every password kind: the new kind's text, and the previous
    // kind as the hint when it changed.
    void senhaNaJanelaDeLog_data() {
        QTest::addColumn<int>("antigo");
        QTest::addColumn<int>("novo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dica");  // empty: not marked, no hint
        // Kinds in this table are the stored numbers, 0 for none. The hint names the old kind
        // behind this prefix; with no old kind a sentence of its own takes its place.
        const QString ant = QStringLiteral("Valor anterior: ");
        QTest::newRow("none to 1") << 0 << 1 << "4 Últimos dígitos da AE"
                                   << "Nenhuma seleção anterior";
        QTest::newRow("1 to 2") << 1 << 2 << "4 Primeiros dígitos da AE"
                                << ant + "4 Últimos dígitos da AE";
        QTest::newRow("4 to 3") << 4 << 3 << "4 Últimos dígitos do CPF"
                                << ant + "4 Primeiros dígitos do CPF";
        QTest::newRow("3 to 4") << 3 << 4 << "4 Primeiros dígitos do CPF"
                                << ant + "4 Últimos dígitos do CPF";
        QTest::newRow("4 to none") << 4 << 0 << "" << ant + "4 Primeiros dígitos do CPF";
        // The same kind on both sides. The inserted row also changes the first group from 15 to
        // 16, so it is still a genuine change whose sixth item alone must stay unmarked.
        QTest::newRow("4 kept") << 4 << 4 << "4 Primeiros dígitos do CPF"
                                << "";
    }
    void senhaNaJanelaDeLog() {
        QFETCH(int, antigo);
        QFETCH(int, novo);
        QFETCH(QString, texto);
        QFETCH(QString, dica);
        exec(QStringLiteral("INSERT INTO LogUra (cdCli, DtAlter, cdOp, dsMotivo, ") + kColunasLog +
             QStringLiteral(") VALUES (101, '2026-01-10 09:00:00', 7, 'TROCA', 15, 4410, 5, 0, "
                            "0, %1, 16, 4410, 5, 0, 0, %2)")
                 .arg(antigo)
                 .arg(novo));
        auto* w = amb_->abre(101);
        modais_->expect([&](QDialog& d) {
            [&] {
                auto* senha = achado<QLineEdit>(&d, QStringLiteral("cmbSenhaPadraoUra"));
                QCOMPARE(senha->text(), texto);
                QCOMPARE(vermelho(senha), !dica.isEmpty());
                QCOMPARE(senha->toolTip(), dica);
            }();
            // The dialog is only read and then given up with result 0; nothing has to be clicked
            // to leave it.
            return 0;
        });
        clica(w->btConsultaLogURA);
        QCOMPARE(modais_->ran().size(), 1);
        CONFERE_CAIXAS();
    }
};

// Defines main with a QApplication and runs the private slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestUra)
#include "tst_ura.moc"
