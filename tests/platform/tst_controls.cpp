#include <QAbstractItemView>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLabel.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/controls/LineEditText.h"
#include "platform/controls/PageEnabling.h"
#include "platform/controls/vrDBControl.h"
#include "tests/platform/DataSetFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv::controls;
using namespace kdv::data;

class TestControls : public QObject {
    Q_OBJECT
    std::unique_ptr<kdv::test::DataSetFixture> db_;
    std::unique_ptr<DataSet> ds_;
    std::unique_ptr<DataSet> list_;

    static std::unique_ptr<DataSet> open(const char* sql) {
        auto ds = std::make_unique<DataSet>(ConnectionFamily::Bde, "db");
        ds->setCachedUpdates(true);
        ds->open(QString::fromUtf8(sql));
        return ds;
    }

private slots:
    void init() {
        db_ = std::make_unique<kdv::test::DataSetFixture>();
        kdv::test::DataSetFixture::fill({"Ana", "Beto", "Carla"});
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET ATIVO = 1 WHERE ID = 2");
        ds_ = open("SELECT ID, NOME, VALOR, DTINCL, ATIVO, NOME AS FLAG FROM TESTE ORDER BY ID");
        list_ = open("SELECT ID, NOME FROM TESTE ORDER BY ID");
    }
    void cleanup() {
        ds_.reset();
        list_.reset();
        db_.reset();
    }

    // Typing into a browsing record starts the edit and sets the field at once.
    void editsWriteTheirFieldAndFollowTheCursor_data() {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain edit keeps the case") << false << "xY"
                                                   << "AnaxY";
        QTest::newRow("required edit types upper case") << true << "xY"
                                                        << "ANAXY";
    }
    void editsWriteTheirFieldAndFollowTheCursor() {
        QFETCH(bool, required);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        std::unique_ptr<DBEdit> edit(required ? new TvrDBEdit : new DBEdit);
        edit->setDataSource(ds_.get(), "nome");
        QCOMPARE(edit->text(), "Ana");
        edit->setCursorPosition(3);
        QTest::keyClicks(edit.get(), typed);
        QCOMPARE(ds_->state(), DataSetState::Edit);
        QCOMPARE(ds_->fieldByName("NOME").asString(), stored);
        QCOMPARE(edit->text(), stored);
        ds_->next();  // posts and shows the next record
        QCOMPARE(edit->text(), "Beto");
        QCOMPARE(ds_->changeCount(), 1);
        ds_->close();
        QCOMPARE(edit->text(), "");
    }

    // A bound control looks its field up again when the data set is read with another statement:
    // the column moved, or is gone.
    void boundControlsFollowANewStatement() {
        DBEdit edit;
        edit.setDataSource(ds_.get(), "nome");
        QCOMPARE(edit.text(), "Ana");
        ds_->close();
        ds_->open("SELECT 'x' AS OUTRO, NOME FROM TESTE ORDER BY ID DESC");
        QCOMPARE(edit.text(), "Carla");
        ds_->next();
        QCOMPARE(edit.text(), "Beto");
        ds_->close();
        ds_->open("SELECT ID FROM TESTE");
        QCOMPARE(edit.text(), "");
    }

    // A reopen with the same columns keeps the fields the controls hold: each control shows the
    // new record's value, and writes reach the new reading.
    void boundControlsFollowAReopenWithTheSameColumns() {
        DBEdit edit;
        edit.setDataSource(ds_.get(), "NOME");
        DBEdit flag;
        flag.setDataSource(ds_.get(), "FLAG");
        DBLabel label;
        label.setDataSource(ds_.get(), "VALOR");
        const QString sql = ds_->sql();
        ds_->close();
        QCOMPARE(edit.text(), "");
        QCOMPARE(label.text(), "");
        ds_->setSql(sql + " DESC");
        ds_->open();
        QCOMPARE(edit.text(), "Carla");
        QCOMPARE(flag.text(), "Carla");
        QCOMPARE(label.text(), "4,5");
        QCOMPARE(edit.dataLink().field(), ds_->findField("NOME"));
        ds_->next();
        QCOMPARE(edit.text(), "Beto");
        QCOMPARE(label.text(), "3");
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, "Bia");
        QCOMPARE(ds_->fieldByName("NOME").asString(), "Bia");
        QCOMPARE(flag.text(), "Beto");
    }

    // A masked edit shows its field again whenever the edit no longer holds what the field gave
    // it, also when the field's text is the one shown before (typing undone, another record
    // with the same value after the edit was cleared).
    void maskedEditShowsTheFieldAgain() {
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET NOME = '12345678901' WHERE ID < 3");
        ds_->close();
        ds_->open();
        DBMaskEdit edit;
        edit.setEditMask("000.000.000-00;0;_");
        edit.setDataSource(ds_.get(), "NOME");
        QCOMPARE(edit.displayText(), "123.456.789-01");
        edit.setFocus();
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, "9");
        QVERIFY(edit.displayText() != "123.456.789-01");
        QCOMPARE(ds_->state(), DataSetState::Edit);
        ds_->cancel();
        QCOMPARE(edit.displayText(), "123.456.789-01");
        edit.clear();
        ds_->next();
        QCOMPARE(edit.displayText(), "123.456.789-01");
        edit.setEditMask("00.000.000/0000-00;0;_");
        ds_->first();
        QCOMPARE(edit.displayText(), "12.345.678/901_-__");
    }

    // A record read again (under disabled controls, as the windows read) shows the stored value
    // in every bound edit: where it changed, where it stayed the same, and where it stayed the
    // same but the edit was written over meanwhile; an edit on a field that never changes keeps
    // its text.
    void reopenShowsTheStoredValues_data() {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<QString>("written");  // written over the edit before the reading ("")
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        const QVariant null;
        QTest::newRow("changed") << QVariant("Ana") << QVariant("Bia") << ""
                                 << ""
                                 << "Bia";
        QTest::newRow("the same") << QVariant("Ana") << QVariant("Ana") << ""
                                  << ""
                                  << "Ana";
        QTest::newRow("the same, written over") << QVariant("Ana") << QVariant("Ana") << "Eva"
                                                << ""
                                                << "Ana";
        QTest::newRow("null to empty") << null << QVariant("") << ""
                                       << ""
                                       << "";
        QTest::newRow("empty to null, written over") << QVariant("") << null << "Eva"
                                                     << ""
                                                     << "";
        QTest::newRow("null to a name, written over") << null << QVariant("Ana") << "Ana"
                                                      << ""
                                                      << "Ana";
        const QString cpf = QStringLiteral("000.000.000-00;0;_");
        QTest::newRow("masked, the same, written over")
            << QVariant("12345678901") << QVariant("12345678901") << "99999999999" << cpf
            << "123.456.789-01";
        QTest::newRow("masked, changed")
            << QVariant("12345678901") << QVariant("10987654321") << "" << cpf << "109.876.543-21";
        QTest::newRow("masked, to null, written over")
            << QVariant("12345678901") << null << "99999999999" << cpf << "___.___.___-__";
    }
    void reopenShowsTheStoredValues() {
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        QFETCH(QString, written);
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        const auto store = [](const QVariant& nome) {
            kdv::test::DataSetFixture::exec("UPDATE TESTE SET NOME = :NOME WHERE ID = 1",
                                            {{QStringLiteral("NOME"), nome}});
        };
        store(before);
        auto ds = open("SELECT ID, NOME, VALOR FROM TESTE WHERE ID = 1");
        DBMaskEdit edit;
        if (!mask.isEmpty())
            edit.setEditMask(mask);
        edit.setDataSource(ds.get(), "NOME");
        DBEdit valor;
        valor.setDataSource(ds.get(), "VALOR");
        QCOMPARE(valor.text(), "1,5");
        store(after);
        if (!written.isEmpty())
            edit.setText(written);
        // Read again as the windows do: the edits are told once, of the new record only.
        ds->disableControls();
        ds->close();
        ds->open();
        ds->enableControls();
        QCOMPARE(ds->fieldByName("NOME").isNull(), after.isNull());
        QCOMPARE(ds->fieldByName("NOME").asString(), after.toString());
        QCOMPARE(edit.displayText(), shown);
        QCOMPARE(valor.text(), "1,5");
    }

    // An edit that hides what it holds shows the same dots for every text of a length: once the
    // operator's typing is undone, or the window wrote over the edit, showing the record again
    // gives the edit the field's text back.
    void hiddenEditShowsTheFieldAgain_data() {
        QTest::addColumn<int>("echo");
        QTest::addColumn<bool>("typed");
        QTest::newRow("password, typing cancelled") << int(QLineEdit::Password) << true;
        QTest::newRow("password, written over") << int(QLineEdit::Password) << false;
        QTest::newRow("no echo, typing cancelled") << int(QLineEdit::NoEcho) << true;
        QTest::newRow("no echo, written over") << int(QLineEdit::NoEcho) << false;
    }
    void hiddenEditShowsTheFieldAgain() {
        QFETCH(int, echo);
        QFETCH(bool, typed);
        DBEdit edit;
        edit.setEchoMode(QLineEdit::EchoMode(echo));
        edit.setDataSource(ds_.get(), "NOME");
        QCOMPARE(edit.text(), "Ana");
        if (typed) {
            edit.setFocus();
            edit.selectAll();
            QTest::keyClicks(&edit, "Bia");
            QCOMPARE(ds_->fieldByName("NOME").asString(), "Bia");
            ds_->cancel();
        } else {
            edit.setText("Eva");
            ds_->first();
        }
        QCOMPARE(ds_->fieldByName("NOME").asString(), "Ana");
        QCOMPARE(edit.text(), "Ana");
        ds_->next();
        QCOMPARE(edit.text(), "Beto");
    }

    void refusedEditShowsTheErrorAndTheField() {
        kdv::test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        DBEdit edit;
        edit.setDataSource(ds_.get(), "VALOR");
        ds_->edit();
        QTest::keyClicks(&edit, "-");
        QTest::keyClicks(&edit, "x");  // nothing said while typing
        QVERIFY(boxes.shown().isEmpty());
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(boxes.texts(), QStringList{"'1,5-x' não é um valor válido para o campo 'VALOR'."});
        QCOMPARE(edit.text(), "1,5");
        connect(ds_.get(), &DataSet::beforeEdit, this, [] { throw Abort(); });
        ds_->cancel();
        QTest::keyClicks(&edit, "2");
        QCOMPARE(boxes.shown().size(), 1);  // Abort is silent
        QCOMPARE(ds_->state(), DataSetState::Browse);
    }

    void editMasksAreTranslated_data() {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qtMask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("date, literals saved") << "!99/99/9999;1;_"
                                              << "00/00/0000;_"
                                              << "01022024"
                                              << "01/02/2024";
        QTest::newRow("cpf, literals dropped") << "000.000.000-00;0;_"
                                               << "999.999.999-99;_"
                                               << "12345678901"
                                               << "12345678901";
        QTest::newRow("plate, upper letters") << ">LLL-0000;1; "
                                              << ">AAA-9999; "
                                              << "abc1234"
                                              << "ABC-1234";
        QTest::newRow("escaped literal") << "\\A-00;1;_"
                                         << "\\A-99;_"
                                         << "12"
                                         << "A-12";
        QTest::newRow("erased is null") << "99/99/9999;1;_"
                                        << "00/00/0000;_"
                                        << "1\b"
                                        << "";
    }
    void editMasksAreTranslated() {
        QFETCH(QString, classic);
        QFETCH(QString, qtMask);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QCOMPARE(translateEditMask(classic).inputMask, qtMask);
        DBMaskEdit edit;
        edit.setDataSource(ds_.get(), "FLAG");
        edit.setEditMask(classic);
        edit.setCursorPosition(0);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(ds_->fieldByName("FLAG").isNull(), value.isEmpty());
        QCOMPARE(ds_->fieldByName("FLAG").asString(), value);
    }

    void lookupComboShowsTheListText() {
        TvrDBLookupComboBox combo;
        combo.setDataSource(ds_.get(), "ID");
        combo.setListSource(list_.get(), "ID", "NOME");
        QCOMPARE(combo.displayText(), "Ana");
        ds_->last();
        QCOMPARE(combo.displayText(), "Carla");
        combo.setCurrentIndex(1);
        emit combo.activated(1);
        QCOMPARE(ds_->fieldByName("ID").asInteger(), 2);
        QCOMPARE(combo.displayText(), "Beto");
        ds_->fieldByName("ID").setValue(99);  // a key the list does not hold
        QCOMPARE(combo.keyValue().toInt(), 99);
        QCOMPARE(combo.displayText(), "");
    }

    // Unbound, the control keeps its own key and a choice moves the list to the chosen row;
    // typing searches by the start of the shown text, with its letter case, and drops the list
    // down; the clear key empties the choice without moving the list.
    void unboundLookupMovesTheListAndSearches() {
        kdv::test::DataSetFixture::exec("INSERT INTO TESTE (ID, NOME) VALUES (4, 'beto')");
        list_ = open("SELECT ID, NOME FROM TESTE ORDER BY ID");  // Ana, Beto, Carla, beto
        QWidget window;
        auto* combo = new DBLookupComboBox(&window);
        combo->setListSource(list_.get(), "ID", "NOME");
        combo->setDropDownOnTyping(true);
        combo->setClearKey(Qt::Key_Delete);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &DBLookupComboBox::keyValueChanged);
        QVERIFY(!combo->isBound());
        QVERIFY(combo->keyValue().isNull());
        QCOMPARE(combo->displayText(), "");

        QTest::keyClicks(combo, "b");  // the lower-case row, not "Beto"
        QCOMPARE(combo->keyValue().toInt(), 4);
        QCOMPARE(list_->fieldByName("NOME").asString(), "beto");
        QVERIFY(combo->view()->isVisible());
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(!combo->view()->isVisible());

        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(combo, "Ca");
        QCOMPARE(combo->displayText(), "Carla");
        QCOMPARE(list_->recNo(), 3);
        QTest::keyClick(combo, 'x');  // no row starts with "Cax": the choice stays
        QCOMPARE(combo->keyValue().toInt(), 3);
        QCOMPARE(changes.count(), 2);
        QTest::keyClick(combo, Qt::Key_Return);

        emit combo->activated(0);
        QCOMPARE(combo->keyValue().toInt(), 1);
        QCOMPARE(list_->fieldByName("NOME").asString(), "Ana");
        list_->last();  // the list moved elsewhere: the choice is the control's own
        QCOMPARE(combo->keyValue().toInt(), 1);
        QCOMPARE(combo->displayText(), "Ana");

        QTest::keyClick(combo, Qt::Key_Delete);
        QVERIFY(combo->keyValue().isNull());
        QCOMPARE(combo->displayText(), "");
        QCOMPARE(list_->recNo(), 4);
        QCOMPARE(changes.count(), 4);
    }

    // The program's own choice moves the list like the operator's, without announcing a change;
    // a key the list does not hold empties the choice. Closing the dropped-down list is
    // announced once, with or without a choice.
    void unboundLookupProgramChoiceAndCloseUp() {
        QWidget window;
        auto* combo = new DBLookupComboBox(&window);
        combo->setListSource(list_.get(), "ID", "NOME");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &DBLookupComboBox::keyValueChanged);
        QSignalSpy closed(combo, &DBLookupComboBox::closedUp);

        combo->setKeyValue(2);
        QCOMPARE(combo->keyValue().toInt(), 2);
        QCOMPARE(combo->displayText(), "Beto");
        QCOMPARE(list_->fieldByName("NOME").asString(), "Beto");
        combo->setKeyValue(99);
        QVERIFY(combo->keyValue().isNull());
        QCOMPARE(combo->displayText(), "");
        QCOMPARE(changes.count(), 0);

        combo->hidePopup();  // not dropped down: nothing closes
        QCOMPARE(closed.count(), 0);
        combo->showPopup();
        QVERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(closed.count(), 1);
        QVERIFY(combo->keyValue().isNull());
    }

    // Keys typed while the list is dropped down go to the search and the clear key, with one
    // column or with several; a list never dropped down is not made by the control's enabling
    // (a one-column list), and its closing is announced only when it was dropped down.
    void droppedDownListTakesTheKeys_data() {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<bool>("madeBeforeDrop");
        QTest::newRow("one column") << false << false;
        QTest::newRow("name and code") << true << true;
    }
    void droppedDownListTakesTheKeys() {
        QFETCH(bool, columns);
        QFETCH(bool, madeBeforeDrop);
        QWidget window;
        auto* combo = new DBLookupComboBox(&window);
        combo->setListSource(list_.get(), "ID", "NOME");
        if (columns)
            combo->setListColumns({{"NOME", "Nome"}, {"ID", "Código"}});
        combo->setClearKey(Qt::Key_Delete);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &DBLookupComboBox::keyValueChanged);
        QSignalSpy closed(combo, &DBLookupComboBox::closedUp);

        combo->setKeyValue(2);
        combo->setEnabled(false);
        combo->setEnabled(true);
        QCOMPARE(closed.count(), 0);
        QCOMPARE(!combo->findChildren<QAbstractItemView*>().isEmpty(), madeBeforeDrop);

        combo->showPopup();
        QVERIFY(combo->view()->isVisible());
        QTest::keyClicks(combo->view(), "Ca");
        QCOMPARE(combo->keyValue().toInt(), 3);
        QCOMPARE(combo->displayText(), "Carla");
        QCOMPARE(list_->recNo(), 3);
        QCOMPARE(combo->view()->currentIndex().row(), 2);
        QTest::keyClick(combo->view(), Qt::Key_Delete);
        QVERIFY(!combo->view()->isVisible());
        QVERIFY(combo->keyValue().isNull());
        QCOMPARE(combo->displayText(), "");
        QCOMPARE(changes.count(), 2);
        QCOMPARE(closed.count(), 1);

        // Disabled while dropped down: the list closes, announced once.
        combo->showPopup();
        QVERIFY(combo->view()->isVisible());
        combo->setEnabled(false);
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(closed.count(), 2);
        combo->setEnabled(true);
        combo->hidePopup();
        QCOMPARE(closed.count(), 2);
    }

    // A key is found in the list whatever its number type; a list row without a key is never
    // chosen; of two rows of one key the first is.
    void lookupKeysOfAnyNumberType_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QVariant>("chave");
        QTest::addColumn<QString>("texto");
        const QString inteiras = QStringLiteral(
            "SELECT NULL AS ID, 'NENHUM' AS NOME UNION ALL SELECT ID, NOME FROM TESTE UNION ALL "
            "SELECT 2, 'OUTRO BETO'");
        const QString fracionadas =
            QStringLiteral("SELECT ID + 0.5 AS ID, NOME FROM TESTE UNION ALL SELECT 2, 'DOIS'");
        QTest::newRow("int") << inteiras << QVariant(2) << "Beto";
        QTest::newRow("long long") << inteiras << QVariant(qlonglong(3)) << "Carla";
        QTest::newRow("double") << inteiras << QVariant(2.0) << "Beto";
        QTest::newRow("texto") << inteiras << QVariant(QStringLiteral("1")) << "Ana";
        QTest::newRow("fora da lista") << inteiras << QVariant(9) << "";
        QTest::newRow("nulo") << inteiras << QVariant(QMetaType(QMetaType::Int)) << "";
        QTest::newRow("fracionada") << fracionadas << QVariant(2.5) << "Beto";
        QTest::newRow("inteira entre fracionadas") << fracionadas << QVariant(2) << "DOIS";
    }
    void lookupKeysOfAnyNumberType() {
        QFETCH(QString, lista);
        QFETCH(QVariant, chave);
        QFETCH(QString, texto);
        list_ = open(qPrintable(lista));
        DBLookupComboBox unbound;
        unbound.setListSource(list_.get(), "ID", "NOME");
        unbound.setKeyValue(chave);
        QCOMPARE(unbound.displayText(), texto);

        // Bound, the field's value is the key.
        auto chaves = open(qPrintable(QStringLiteral("SELECT ID FROM (%1) L").arg(lista)));
        DBLookupComboBox bound;
        bound.setListSource(list_.get(), "ID", "NOME");
        bound.setDataSource(chaves.get(), "ID");
        chaves->edit();
        chaves->fieldByName("ID").setValue(chave);
        QCOMPARE(bound.displayText(), texto);
        chaves->cancel();
    }

    void choiceControlsWriteTheirValues() {
        DBCheckBox ativo;
        ativo.setDataSource(ds_.get(), "ATIVO");
        DBCheckBox flag;
        flag.setValueChecked("S;Sim");
        flag.setValueUnchecked("N");
        flag.setDataSource(ds_.get(), "FLAG");
        DBRadioGroup radio;
        radio.setItems({"Ana", "Beto", "Outro"}, {"Ana", "Beto", "X"});
        radio.setDataSource(ds_.get(), "NOME");
        QVERIFY(!ativo.isChecked());
        QCOMPARE(radio.itemIndex(), 0);
        ds_->next();
        QVERIFY(ativo.isChecked());
        QCOMPARE(radio.itemIndex(), 1);
        ativo.click();
        QCOMPARE(ds_->fieldByName("ATIVO").value(), QVariant(false));
        flag.click();
        QCOMPARE(ds_->fieldByName("FLAG").asString(), "S");
        ds_->fieldByName("FLAG").setValue("sim");
        QVERIFY(flag.isChecked());
        radio.findChildren<QRadioButton*>().at(2)->click();
        QCOMPARE(ds_->fieldByName("NOME").asString(), "X");
        ds_->fieldByName("NOME").setValue("Ninguém");
        QCOMPARE(radio.itemIndex(), -1);
    }

    // A null value shows the third, greyed state, as the classic control does, and counts as
    // not checked; a click (or the space bar) on it checks it and writes the checked value, and
    // from then on the box has two states. A value in neither list shows unchecked.
    void checkBoxShowsANullGreyed_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("marcado");  // written by a click on the greyed box
        QTest::addColumn<int>("segunda");       // state shown for the second row
        QTest::newRow("bit") << "ATIVO" << QVariant(true) << int(Qt::Checked);
        QTest::newRow("S/N text") << "FLAG" << QVariant("S") << int(Qt::Unchecked);
    }
    void checkBoxShowsANullGreyed() {
        QFETCH(QString, campo);
        QFETCH(QVariant, marcado);
        QFETCH(int, segunda);
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET ATIVO = 0, NOME = 'N' WHERE ID = 1");
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET ATIVO = NULL, NOME = NULL WHERE ID = 3");
        ds_ = open("SELECT ID, NOME, VALOR, DTINCL, ATIVO, NOME AS FLAG FROM TESTE ORDER BY ID");
        QWidget page;
        auto* box = new DBCheckBox(&page);
        box->setValueChecked(QStringLiteral("S"));
        box->setValueUnchecked(QStringLiteral("N"));
        box->setDataSource(ds_.get(), campo);
        QSignalSpy shown(box, &DBCheckBox::fieldShown);
        QCOMPARE(box->checkState(), Qt::Unchecked);
        for (int vez = 0; vez < 2; ++vez) {
            ds_->last();
            QCOMPARE(box->checkState(), Qt::PartiallyChecked);
            QVERIFY(!box->isChecked());
            QCOMPARE(shown.last().at(0).toBool(), false);
            ds_->prior();
            QCOMPARE(int(box->checkState()), segunda);
            QVERIFY(!box->isTristate());
            ds_->first();
            QCOMPARE(box->checkState(), Qt::Unchecked);
        }
        ds_->last();
        box->click();
        QCOMPARE(box->checkState(), Qt::Checked);
        QVERIFY(box->isChecked());
        QCOMPARE(ds_->fieldByName(campo).value(), marcado);
        box->click();
        QCOMPARE(box->checkState(), Qt::Unchecked);
        box->click();
        QCOMPARE(box->checkState(), Qt::Checked);
        ds_->cancel();
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        // the keyboard's way of clicking
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(box->checkState(), Qt::Checked);
        QCOMPARE(ds_->fieldByName(campo).value(), marcado);
        ds_->cancel();
    }

    // A box unchecked to show its field's value: out of any group afterwards (the arrow keys
    // still move to the next control), or still in the program's own group.
    void checkBoxUncheckedByItsField() {
        QWidget page;
        auto* ativo = new DBCheckBox(&page);
        auto* grouped = new DBCheckBox(&page);
        auto* next = new QLineEdit(&page);
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(ativo);
        layout->addWidget(grouped);
        layout->addWidget(next);
        QButtonGroup group;
        group.setExclusive(false);
        group.addButton(grouped);
        ativo->setDataSource(ds_.get(), "ATIVO");
        grouped->setDataSource(ds_.get(), "ATIVO");
        ds_->next();  // ATIVO = 1
        QVERIFY(ativo->isChecked());
        QVERIFY(grouped->isChecked());
        QSignalSpy shown(ativo, &DBCheckBox::fieldShown);
        QSignalSpy toggled(ativo, &QAbstractButton::toggled);
        ds_->next();  // ATIVO null
        QVERIFY(!ativo->isChecked());
        QVERIFY(!grouped->isChecked());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toBool(), false);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(ativo->group(), nullptr);
        QCOMPARE(grouped->group(), &group);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        ativo->setFocus();
        QTest::keyClick(ativo, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grouped);
        // Checked and unchecked again: the same.
        ds_->prior();
        QVERIFY(ativo->isChecked());
        ds_->next();
        QVERIFY(!ativo->isChecked());
        QCOMPARE(ativo->group(), nullptr);
        QCOMPARE(shown.size(), 3);
    }

    // A masked date edit shows each record's date as dd/MM/yyyy, the empty mask for none, the
    // same date again after another one, and the date of an edit made through the field.
    void dateTextFollowsEveryMove_data() {
        QTest::addColumn<QStringList>("stored");  // DTINCL of rows 1 to 6 ("" null)
        QTest::addColumn<QStringList>("shown");
        const QString none = QStringLiteral("  /  /    ");
        QTest::newRow("one date twice, then others")
            << QStringList{"2026-03-10 08:00:00", "2026-03-10 17:45:10", "2026-03-11 00:00:00", "",
                           "2026-03-10 00:00:00", "1999-12-31 23:59:59"}
            << QStringList{"10/03/2026", "10/03/2026", "11/03/2026",
                           none,         "10/03/2026", "31/12/1999"};
        QTest::newRow("none between the same dates")
            << QStringList{"", "2001-02-03 04:05:06", "", "2001-02-03 04:05:06", "", ""}
            << QStringList{none, "03/02/2001", none, "03/02/2001", none, none};
    }
    void dateTextFollowsEveryMove() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        for (int id = 4; id <= stored.size(); ++id)
            kdv::test::DataSetFixture::exec("INSERT INTO TESTE (ID, NOME) VALUES (:ID, 'X')",
                                            {{QStringLiteral("ID"), id}});
        for (int i = 0; i < stored.size(); ++i)
            kdv::test::DataSetFixture::exec(
                "UPDATE TESTE SET DTINCL = :D WHERE ID = :ID",
                {{QStringLiteral("D"), stored[i].isEmpty() ? QVariant() : QVariant(stored[i])},
                 {QStringLiteral("ID"), i + 1}});
        ds_ = open("SELECT ID, DTINCL FROM TESTE ORDER BY ID");
        DBDateText edit;
        edit.setDataSource(ds_.get(), "DTINCL");
        QStringList read;
        for (ds_->first(); !ds_->eof(); ds_->next())
            read << edit.displayText();
        QCOMPARE(read, shown);
        read.clear();
        for (ds_->last(); !ds_->bof(); ds_->prior())
            read.prepend(edit.displayText());
        QCOMPARE(read, shown);
        // The date set on the field shows at once; a cancel shows the record's date again.
        ds_->first();
        ds_->edit();
        ds_->fieldByName("DTINCL").setValue(QDateTime(QDate(2030, 1, 2), QTime(3, 4)));
        QCOMPARE(edit.displayText(), "02/01/2030");
        ds_->cancel();
        QCOMPARE(edit.displayText(), shown.first());
    }

    void dateMemoAndLabelFollowTheirField() {
        DBDateEdit date;
        date.setDataSource(ds_.get(), "DTINCL");
        DBMemo memo;
        memo.setDataSource(ds_.get(), "NOME");
        DBLabel label;
        label.setDataSource(ds_.get(), "VALOR");
        QVERIFY(date.isNull());
        QCOMPARE(memo.toPlainText(), "Ana");
        QCOMPARE(label.text(), "1,5");
        date.setDate(QDate(2024, 5, 6));
        QCOMPARE(ds_->fieldByName("DTINCL").asDateTime(), QDateTime(QDate(2024, 5, 6), QTime()));
        date.clearDate();
        QVERIFY(ds_->fieldByName("DTINCL").isNull());
        memo.setPlainText("linha 1\nlinha 2");
        QCOMPARE(ds_->fieldByName("NOME").asString(), "linha 1\nlinha 2");
        ds_->cancel();
        QCOMPARE(memo.toPlainText(), "Ana");
    }

    // The required colour follows the mark when the window is created; a control given another
    // colour keeps it.
    void requiredColour_data() {
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<QColor>("after");
        QTest::addColumn<bool>("colouredAfterMark");  // the colour given once the mark is set
        const QColor yellow(Qt::yellow);
        const QColor required(204, 255, 250);  // 16449484
        QTest::newRow("edit required") << false << true << yellow << required << false;
        QTest::newRow("edit no longer required")
            << false << false << required << QColor(Qt::white) << false;
        QTest::newRow("edit other colour kept") << false << false << yellow << yellow << false;
        QTest::newRow("lookup required") << true << true << yellow << required << false;
        QTest::newRow("lookup no longer required")
            << true << false << required << QColor(Qt::white) << false;
        QTest::newRow("lookup other colour kept") << true << false << yellow << yellow << false;
        // Only the window's creation applies the rule to a colour given after the mark.
        QTest::newRow("edit coloured after the mark, required")
            << false << true << yellow << required << true;
        QTest::newRow("lookup coloured after the mark, required")
            << true << true << yellow << required << true;
        QTest::newRow("lookup coloured after the mark, not required")
            << true << false << required << QColor(Qt::white) << true;
    }
    void requiredColour() {
        QFETCH(bool, lookup);
        QFETCH(bool, required);
        QFETCH(QColor, before);
        QFETCH(QColor, after);
        QFETCH(bool, colouredAfterMark);
        QWidget window;
        QWidget* control = lookup ? static_cast<QWidget*>(new TvrDBLookupComboBox(&window))
                                  : new TvrDBEdit(&window);
        auto* combo = qobject_cast<TvrDBLookupComboBox*>(control);
        auto setMark = [&] {
            if (combo)
                combo->setCampoObrigatorio(required);
            else
                static_cast<TvrDBEdit*>(control)->setCampoObrigatorio(required);
        };
        if (colouredAfterMark) {
            setMark();
            setCorDoControle(*control, before);
        } else {
            setCorDoControle(*control, before);
            setMark();
        }
        // The lookup applies the mark at once; the edit only stores it.
        QCOMPARE(corDoControle(*control), combo && !colouredAfterMark ? after : before);
        window.show();
        QCOMPARE(corDoControle(*control), after);
    }

    // The skipping setEnabled leaves a control as Qt's would: its own setting, and whether it is
    // enabled under its parent before and after the parent is switched on.
    void enabledIfChanged_data() {
        QTest::addColumn<bool>("proprio");      // the control's own setting before
        QTest::addColumn<bool>("pai");          // the parent enabled
        QTest::addColumn<bool>("pedido");       // what is asked
        QTest::addColumn<bool>("habilitado");   // enabled afterwards
        QTest::addColumn<bool>("depoisDoPai");  // enabled once the parent is enabled
        QTest::newRow("on, asked off") << true << true << false << false << false;
        QTest::newRow("off, asked on") << false << true << true << true << true;
        QTest::newRow("on, asked on") << true << true << true << true << true;
        QTest::newRow("off, asked off") << false << true << false << false << false;
        QTest::newRow("parent off, on, asked on") << true << false << true << false << true;
        QTest::newRow("parent off, off, asked on") << false << false << true << false << true;
        QTest::newRow("parent off, on, asked off") << true << false << false << false << false;
        QTest::newRow("parent off, off, asked off") << false << false << false << false << false;
    }
    void enabledIfChanged() {
        QFETCH(bool, proprio);
        QFETCH(bool, pai);
        QFETCH(bool, pedido);
        QFETCH(bool, habilitado);
        QFETCH(bool, depoisDoPai);
        QWidget painel;
        auto* campo = new QLineEdit(&painel);
        campo->setEnabled(proprio);
        painel.setEnabled(pai);
        setEnabledIfChanged(campo, pedido);
        QCOMPARE(campo->isEnabled(), habilitado);
        QCOMPARE(campo->isEnabledTo(&painel), pedido);
        painel.setEnabled(true);
        QCOMPARE(campo->isEnabled(), depoisDoPai);
    }

    // Setting a text only when it changes leaves the edit as setText would: text, cursor,
    // selection, undo and redo, modified.
    void textIfChanged_data() {
        QTest::addColumn<QString>("antes");   // the text set first
        QTest::addColumn<QString>("passo");   // what happens to the edit next
        QTest::addColumn<QString>("pedido");  // the text asked
        QTest::newRow("same text") << "ab"
                                   << ""
                                   << "ab";
        QTest::newRow("other text") << "ab"
                                    << ""
                                    << "abc";
        QTest::newRow("emptied") << "ab"
                                 << ""
                                 << "";
        QTest::newRow("cursor moved") << "ab"
                                      << "cursor"
                                      << "ab";
        QTest::newRow("text selected") << "ab"
                                       << "selection"
                                       << "ab";
        QTest::newRow("marked modified") << "ab"
                                         << "modified"
                                         << "ab";
        QTest::newRow("typed, then marked unmodified") << "ab"
                                                       << "undo"
                                                       << "abc";
        QTest::newRow("typed and undone") << "ab"
                                          << "redo"
                                          << "ab";
    }
    void textIfChanged() {
        QFETCH(QString, antes);
        QFETCH(QString, passo);
        QFETCH(QString, pedido);
        QLineEdit pulado, qt;
        for (QLineEdit* e : {&pulado, &qt}) {
            e->setText(antes);
            if (passo == QLatin1String("cursor")) {
                e->setCursorPosition(0);
            } else if (passo == QLatin1String("selection")) {
                e->selectAll();
            } else if (passo == QLatin1String("modified")) {
                e->setModified(true);
            } else if (passo == QLatin1String("undo")) {
                e->insert(QStringLiteral("c"));
                e->setModified(false);
            } else if (passo == QLatin1String("redo")) {
                e->insert(QStringLiteral("c"));
                e->undo();
            }
        }
        setTextIfChanged(&pulado, pedido);
        qt.setText(pedido);
        QCOMPARE(pulado.text(), qt.text());
        QCOMPARE(pulado.cursorPosition(), qt.cursorPosition());
        QCOMPARE(pulado.selectedText(), qt.selectedText());
        QCOMPARE(pulado.isModified(), qt.isModified());
        QCOMPARE(pulado.isUndoAvailable(), qt.isUndoAvailable());
        QCOMPARE(pulado.isRedoAvailable(), qt.isRedoAvailable());
    }

    // A change that may wait reaches a container on a page not shown when its page (and the
    // outer page holding it) is shown, or when it or a control inside is settled; a change made
    // at once wins over one kept, and a change back drops the kept one.
    void pageEnablingWaitsForThePage() {
        QTabWidget fora;
        fora.addTab(new QWidget, "1");
        auto* dentro = new QTabWidget;
        fora.addTab(dentro, "2");
        dentro->addTab(new QWidget, "2.1");
        auto* pagina = new QWidget;
        dentro->addTab(pagina, "2.2");
        auto* painel = new QWidget(pagina);
        auto* campo = new QLineEdit(painel);
        auto* primeira = new QWidget(fora.widget(0));
        PageEnabling habilitacao;
        using When = PageEnabling::When;

        habilitacao.setEnabled(primeira, false, When::PageShown);  // shown page: at once
        QVERIFY(!primeira->isEnabled());
        habilitacao.setEnabled(painel, false, When::PageShown);
        QVERIFY(campo->isEnabled());
        habilitacao.settle(campo);
        QVERIFY(!campo->isEnabled());
        QVERIFY(!painel->isEnabled());

        habilitacao.setEnabled(painel, true, When::PageShown);
        fora.setCurrentIndex(1);  // the inner page 2.2 is still not shown
        QVERIFY(!painel->isEnabled());
        dentro->setCurrentIndex(1);
        QVERIFY(painel->isEnabled());
        QVERIFY(!habilitacao.pending(painel));

        dentro->setCurrentIndex(0);
        habilitacao.setEnabled(painel, false, When::PageShown);
        habilitacao.setEnabled(painel, true, When::Now);
        QVERIFY(!habilitacao.pending(painel));
        dentro->setCurrentIndex(1);
        QVERIFY(painel->isEnabled());

        dentro->setCurrentIndex(0);
        habilitacao.setEnabled(painel, false, When::PageShown);
        habilitacao.setEnabled(painel, true, When::PageShown);
        QVERIFY(!habilitacao.pending(painel));
        habilitacao.setEnabled(painel, false, When::PageShown);
        habilitacao.settle(painel);
        QVERIFY(!painel->isEnabled());

        // The state a kept change will give is known without making it, for the container, a
        // control inside, and under a container turned off at once.
        habilitacao.setEnabled(painel, true, When::Now);
        habilitacao.setEnabled(painel, false, When::PageShown);
        QVERIFY(campo->isEnabled());
        QVERIFY(!habilitacao.enabledWhenSettled(painel));
        QVERIFY(!habilitacao.enabledWhenSettled(campo));
        QVERIFY(habilitacao.pending(painel));
        habilitacao.setEnabled(painel, true, When::PageShown);
        QVERIFY(habilitacao.enabledWhenSettled(campo));
        pagina->setEnabled(false);
        QVERIFY(!habilitacao.enabledWhenSettled(campo));
    }

    // An edit on a page not shown holds each record's text at once (for whoever reads it through
    // the plain edit too) and, once its page is shown, shows it exactly as an edit that was
    // always in view: the same text, echo, input hints and pixels; masks and dates too. A mask
    // gives the edit a text before its hints are set, the plain edit only when it is bound.
    void editsOnAPageNotShown_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");  // the three records as shown
        QTest::newRow("plain") << QString() << "NOME" << QStringList{"Ana", "Beto", "Carla"};
        QTest::newRow("masked") << "00.000;0;_"
                                << "ID" << QStringList{"1_.___", "2_.___", "3_.___"};
        QTest::newRow("date") << "date"
                              << "DTINCL" << QStringList{"02/01/2024", "03/01/2024", "04/01/2024"};
    }
    void editsOnAPageNotShown() {
        QFETCH(QString, mask);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        for (int id = 1; id <= 3; ++id)
            kdv::test::DataSetFixture::exec(
                QStringLiteral("UPDATE TESTE SET DTINCL = '2024-01-0%1 00:00:00.000' WHERE ID = %2")
                    .arg(id + 1)
                    .arg(id)
                    .toUtf8()
                    .constData());
        ds_->close();
        ds_->open();
        QTabWidget paginas;
        paginas.resize(400, 120);
        auto* vista = new QWidget;
        auto* outra = new QWidget;
        paginas.addTab(vista, "vista");
        paginas.addTab(outra, "outra");
        const auto faz = [&](QWidget* pagina) -> DBEdit* {
            DBEdit* e = nullptr;
            if (mask == "date") {
                e = new DBDateText(pagina);
            } else if (!mask.isEmpty()) {
                auto* m = new DBMaskEdit(pagina);
                m->setEditMask(mask);
                e = m;
            } else {
                e = new DBEdit(pagina);
            }
            e->setGeometry(4, 4, 200, 24);
            e->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhDigitsOnly);
            e->setDataSource(ds_.get(), field);
            return e;
        };
        DBEdit* aVista = faz(vista);
        DBEdit* escondido = faz(outra);
        QLineEdit* simples = escondido;
        QStringList lidos;
        connect(escondido, &QLineEdit::textChanged, this, [&](const QString& t) { lidos << t; });
        paginas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&paginas));

        for (int r = 0; r < 3; ++r) {
            ds_->setRecNo(r + 1);
            QCOMPARE(simples->text(), aVista->text());
            QCOMPARE(simples->isModified(), aVista->isModified());
            // Shown again, and again after the next record moved it unseen.
            paginas.setCurrentIndex(1);
            QCOMPARE(simples->displayText(), shown[r]);
            QCOMPARE(simples->echoMode(), QLineEdit::Normal);
            QCOMPARE(simples->inputMethodHints(), Qt::ImhNoAutoUppercase | Qt::ImhDigitsOnly);
            QCOMPARE(simples->testAttribute(Qt::WA_InputMethodEnabled),
                     aVista->testAttribute(Qt::WA_InputMethodEnabled));
            QCOMPARE(simples->cursorPosition(), aVista->cursorPosition());
            const QImage visto = escondido->grab().toImage();
            paginas.setCurrentIndex(0);
            QCOMPARE(aVista->displayText(), shown[r]);
            QCOMPARE(visto, aVista->grab().toImage());
        }
        // Read through the edit's own type it is the text shown, also before the page is shown.
        ds_->first();
        QCOMPARE(escondido->displayText(), shown[0]);
        QCOMPARE(escondido->echoMode(), QLineEdit::Normal);
        QVERIFY(lidos.isEmpty());
    }

    // Controls made, rebound and freed while the data set tells its controls of a move: one freed
    // is not told again, the others each once, one bound meanwhile from the next change on.
    void controlsChangedDuringARefresh() {
        QObject owner;
        QStringList seen;
        const auto link = [&](const QString& name) {
            auto* l = new FieldDataLink(&owner);
            l->onRefresh = [&seen, l, name] {
                seen << name + QLatin1Char('=') + l->value().toString();
            };
            return l;
        };
        FieldDataLink* first = link("first");
        QPointer<FieldDataLink> second = link("second");
        FieldDataLink* third = link("third");
        FieldDataLink* fourth = link("fourth");
        FieldDataLink* late = link("late");
        FieldDataLink* made = nullptr;
        for (FieldDataLink* l : {first, second.data(), third, fourth})
            l->setDataSource(ds_.get(), "NOME");
        // The first one's refresh frees the second, moves the third to another set, binds one
        // made before and one made now.
        first->onRefresh = [&] {
            seen << "first=" + first->value().toString();
            if (made)
                return;
            delete second;
            third->setDataSource(list_.get(), "NOME");
            late->setDataSource(ds_.get(), "ID");
            made = link("made");
            made->setDataSource(ds_.get(), "NOME");
        };
        seen.clear();
        ds_->next();
        // Those bound meanwhile show their field when bound, and are not told of this move.
        QCOMPARE(seen,
                 QStringList({"first=Beto", "third=Ana", "late=2", "made=Beto", "fourth=Beto"}));
        QVERIFY(!second);
        seen.clear();
        ds_->next();
        QCOMPARE(seen, QStringList({"first=Carla", "fourth=Carla", "late=3", "made=Carla"}));
        // Freed while nothing is told: the others are told as before.
        delete fourth;
        delete made;
        seen.clear();
        ds_->prior();
        QCOMPARE(seen, QStringList({"first=Beto", "late=2"}));
        list_->next();
        QCOMPARE(seen, QStringList({"first=Beto", "late=2", "third=Beto"}));
    }

    void gridFollowsTheCursor() {
        DBGrid grid;
        grid.setDataSet(ds_.get());
        QSignalSpy doubleClicks(&grid, &DBGrid::recordDoubleClicked);
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), "NOME");
        QCOMPARE(grid.currentIndex().row(), 0);
        ds_->last();
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QCOMPARE(ds_->recNo(), 2);
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        ds_->insert();
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(grid.currentIndex().row(), 1);
        ds_->fieldByName("NOME").setValue("Nova");
        QCOMPARE(grid.model()->index(1, 1).data().toString(), "Nova");
        ds_->cancel();
        QCOMPARE(grid.model()->rowCount(), 3);
        emit grid.doubleClicked(grid.model()->index(0, 0));
        QCOMPARE(doubleClicks.size(), 1);
        grid.dataModel()->setColumns({{"NOME", "Nome"}});
        QCOMPARE(grid.model()->columnCount(), 1);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), "Nome");
    }

    // A grid measures its row numbers and titles in the font it has: given another font and
    // read again, it is as wide and as high as a grid that had that font from the start.
    void gridMeasuresItsTitlesInItsFont() {
        QFont grande = QApplication::font();
        grande.setPointSize(grande.pointSize() * 3);
        const QList<GridColumn> colunas = {{"NOME", "Nome do cliente"}};
        DBGrid mudou;
        mudou.setDataSet(ds_.get());
        mudou.dataModel()->setColumns(colunas);
        const QSize antes = mudou.verticalHeader()->sizeHint();
        mudou.setFont(grande);
        ds_->close();
        ds_->open();
        DBGrid nova;
        nova.setFont(grande);
        nova.setDataSet(ds_.get());
        nova.dataModel()->setColumns(colunas);
        QVERIFY(mudou.verticalHeader()->sizeHint().height() > antes.height());
        QCOMPARE(mudou.verticalHeader()->sizeHint(), nova.verticalHeader()->sizeHint());
        QCOMPARE(mudou.horizontalHeader()->sizeHint(), nova.horizontalHeader()->sizeHint());
        QCOMPARE(mudou.columnWidth(0), nova.columnWidth(0));
    }

    // Columns that share the grid's width keep their whole titles (bold, as over the selected
    // row): a window too narrow for them scrolls the grid sideways; one wide enough for the
    // titles but not for an even share gives a long title what it needs and shares the rest
    // evenly; a wide one shares its width evenly.
    void stretchedColumnsKeepTheirTitles_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("modeAfterShowing");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("evenly");
        QTest::newRow("narrow window") << 300 << false << true << false;
        QTest::newRow("narrow window, columns stretched once shown")
            << 300 << true << true << false;
        QTest::newRow("room for the titles, not for an even share")
            << 640 << false << false << false;
        QTest::newRow("wide window") << 1400 << false << false << true;
    }
    void stretchedColumnsKeepTheirTitles() {
        QFETCH(int, width);
        QFETCH(bool, modeAfterShowing);
        QFETCH(bool, scrolls);
        QFETCH(bool, evenly);
        const QStringList titulos = {"Seq.", "Descrição do ponto de apoio", "Parada", "Cidade"};
        DBGrid grid;
        grid.setDataSet(ds_.get());
        grid.dataModel()->setColumns({{"ID", titulos[0]},
                                      {"NOME", titulos[1]},
                                      {"VALOR", titulos[2]},
                                      {"DTINCL", titulos[3]}});
        QHeaderView* cabecalho = grid.horizontalHeader();
        if (!modeAfterShowing)
            cabecalho->setSectionResizeMode(QHeaderView::Stretch);
        grid.resize(width, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (modeAfterShowing)
            cabecalho->setSectionResizeMode(QHeaderView::Stretch);
        QTest::qWait(20);
        QFont negrito = cabecalho->font();
        negrito.setBold(true);
        const int margens =
            2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
        for (int c = 0; c < titulos.size(); ++c)
            QVERIFY2(cabecalho->sectionSize(c) >=
                         QFontMetrics(negrito).horizontalAdvance(titulos[c]) + margens,
                     qPrintable(titulos[c]));
        QCOMPARE(grid.horizontalScrollBar()->maximum() > 0, scrolls);
        if (scrolls)
            return;
        QCOMPARE(cabecalho->length(), grid.viewport()->width());
        const int curta = cabecalho->sectionSize(0);
        QVERIFY(qAbs(cabecalho->sectionSize(2) - curta) <= 1);
        QVERIFY(qAbs(cabecalho->sectionSize(3) - curta) <= 1);
        QCOMPARE(qAbs(cabecalho->sectionSize(1) - curta) <= 1, evenly);
    }

    // A column the operator narrows below its title shows the title's first letters, as a
    // title aligned left would, not a middle part.
    void narrowTitleShowsItsBeginning() {
        const QString titulo = "Descrição do ponto de apoio";
        auto grade = [&](QWidget* janela) {
            auto* grid = new DBGrid(janela);
            grid->setDataSet(ds_.get());
            grid->dataModel()->setColumns({{"ID", "Seq."}, {"NOME", titulo}});
            grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
            grid->horizontalHeader()->resizeSection(0, 300);
            grid->resize(390, 200);
            return grid;
        };
        QWidget janela;
        janela.resize(900, 450);
        DBGrid* estreita = grade(&janela);
        DBGrid* inteira = grade(&janela);  // the whole title, aligned left
        inteira->move(0, 220);
        inteira->resize(900, 200);
        inteira->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QTest::qWait(20);
        QHeaderView* a = estreita->horizontalHeader();
        QHeaderView* b = inteira->horizontalHeader();
        a->resizeSection(1, 60);
        QTest::qWait(20);
        QVERIFY(a->sectionSize(1) < b->sectionSize(1) / 2);
        const int faixa = 24;  // about the first three letters
        QVERIFY(a->sectionSize(1) > faixa);
        auto inicio = [faixa](QHeaderView* h) {
            return h->grab(QRect(h->sectionViewportPosition(1), 0, faixa, h->height())).toImage();
        };
        QCOMPARE(inicio(a), inicio(b));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
