/*
 * Drives the plate, tracker and CPF search dialog with simulated keys and clicks, and checks its
 * masks, key filter, messages and results. The tests build a dialog, choose a kind by its radio
 * button, type into EdtPlaca, then read Texto(), the result or the visibility. The data tables
 * give the kind as 0, 1 or 2, which must agree with what TipoPesquisa() answers. Where a message
 * box is expected, its answer is queued before the key or click that raises it. The last test goes
 * through Executa(), with a scripted runner playing the user.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "platform/controls/EditMask.h"
#include "platform/forms/ApplicationHint.h"
#include "registers/UPesqCPFPlaca.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::test::ScriptedMessages;

class TestPesqCPFPlaca : public QObject {
    Q_OBJECT

    // A dialog as an opener leaves it: every kind offered, shown (not modal) so keys reach it.
    static std::unique_ptr<TFrmPesqCPFPlaca> aberto() {
        auto d = std::make_unique<TFrmPesqCPFPlaca>();
        for (QRadioButton* b : {d->rbPlaca, d->rbRastreador, d->rbCPF})
            b->setEnabled(true);
        d->show();
        // A widget reports hasFocus() only inside the active window, so the focus checks below
        // depend on this call.
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // A tipo that is neither the plate nor the tracker falls through to the CPF button, so a
    // mistyped kind in a data row would run as a CPF.
    static QRadioButton* botao(TFrmPesqCPFPlaca& d, int tipo) {
        return tipo == TFrmPesqCPFPlaca::kPlaca        ? d.rbPlaca
               : tipo == TFrmPesqCPFPlaca::kRastreador ? d.rbRastreador
                                                       : d.rbCPF;
    }

private slots:
    void kinds_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<int>("largura");
        QTest::newRow("plate") << 0 << "Placa do Veículo"
                               << "aaaaaaa;0; " << 60;
        QTest::newRow("tracker") << 1 << "Nº do Rastreador"
                                 << "" << 117;
        QTest::newRow("CPF") << 2 << "CPF do Motorista"
                             << "999.999.999-99;1;_" << 90;
    }
    // Checking a kind sets the label, the mask and the width, and enables the edit and the button.
    void kinds() {
        QFETCH(int, tipo);
        QFETCH(QString, rotulo);
        QFETCH(QString, mascara);
        QFETCH(int, largura);
        auto d = aberto();
        botao(*d, tipo)->setChecked(true);
        QCOMPARE(d->TipoPesquisa(), tipo);
        QCOMPARE(d->lblplaca->text(), rotulo);
        QCOMPARE(d->MascaraAtual(), mascara);
        // The expected mask is set on a second QLineEdit and read back, because Qt hands a mask
        // back with its blank character appended. Both sides then have the same form. For the
        // tracker the mask is empty and the untouched edit answers an empty mask too.
        QLineEdit esperado;
        if (!mascara.isEmpty())
            esperado.setInputMask(kdv::controls::translateEditMask(mascara).inputMask);
        QCOMPARE(d->EdtPlaca->inputMask(), esperado.inputMask());
        QCOMPARE(d->EdtPlaca->width(), largura);
        QVERIFY(d->EdtPlaca->isEnabled());
        QVERIFY(d->pbPesquisa->isEnabled());
        // Checking the kind must also move the focus to the edit, so that the user can type at
        // once.
        QVERIFY(d->EdtPlaca->hasFocus());
        kdv::test::foto(*d, QStringLiteral("pesqcpfplaca_%1").arg(tipo));
    }

    // As created: nothing offered, nothing checked, edit and button disabled; the opener's
    // enabling alone does not enable them.
    void nothingCheckedKeepsEditAndButtonDisabled() {
        // Built directly, since aberto() would already have enabled the three radio buttons whose
        // initial state is checked here.
        TFrmPesqCPFPlaca d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa Veiculo"));
        QCOMPARE(d.size(), QSize(299, 144));
        QCOMPARE(d.GroupBox1->title(), QStringLiteral("Pesquisar por: "));
        QCOMPARE(d.pbPesquisa->text(), QStringLiteral("&Pesquisar"));
        QCOMPARE(kdv::forms::hintOf(d.pbPesquisa),
                 QStringLiteral("Preparar Pesquisa|Preparar para efetuar pesquisa no banco de "
                                "dados"));
        QCOMPARE(d.rbPlaca->text(), QStringLiteral("Placa Veículo"));
        QCOMPARE(d.rbRastreador->text(), QStringLiteral("Nº Rastreador"));
        QCOMPARE(d.rbCPF->text(), QStringLiteral("CPF Motorista"));
        QCOMPARE(d.lblplaca->text(), QStringLiteral("Placa do Veículo"));
        for (QRadioButton* b : {d.rbPlaca, d.rbRastreador, d.rbCPF})
            QVERIFY(!b->isEnabled());
        auto e = aberto();
        // With no radio button checked the kind is -1, which no data row uses as a kind.
        QCOMPARE(e->TipoPesquisa(), -1);
        QVERIFY(!e->EdtPlaca->isEnabled());
        QVERIFY(!e->pbPesquisa->isEnabled());
        // A real mouse click, unlike the setChecked() used elsewhere, shows that an enabled button
        // also reacts to the user.
        QTest::mouseClick(e->rbRastreador, Qt::LeftButton);
        QVERIFY(e->EdtPlaca->isEnabled());
        QVERIFY(e->pbPesquisa->isEnabled());
    }

    // Plate keys: at most four letters and four digits, in capitals.
    void plateKeys_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        // The "e" would be a fifth letter and is dropped, but the "1" after it is still taken,
        // giving ABCD1. A full letter count does not block the digits.
        QTest::newRow("fifth letter") << "abcde1"
                                      << "ABCD1";
        QTest::newRow("fifth digit") << "a12345"
                                     << "A1234";
        // Letters and digits are counted without regard to position: four letters and three digits
        // fill the seven places of the mask.
        QTest::newRow("Mercosul") << "abc1d23"
                                  << "ABC1D23";
        // The dash and the space are dropped without using up a place, so "ab-c 1" gives ABC1.
        QTest::newRow("signs") << "ab-c 1"
                               << "ABC1";
    }
    void plateKeys() {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        auto d = aberto();
        d->rbPlaca->setChecked(true);
        QTest::keyClicks(d->EdtPlaca, teclas);
        QCOMPARE(d->Texto(), texto);
    }

    // Emptying the plate removes the mask; the next key brings it back, and typing goes on.
    void emptiedPlateDropsItsMask() {
        auto d = aberto();
        d->rbPlaca->setChecked(true);
        QTest::keyClicks(d->EdtPlaca, "x");
        QTest::keyClick(d->EdtPlaca, Qt::Key_Backspace);
        QCOMPARE(d->EdtPlaca->text(), QString());
        QCOMPARE(d->MascaraAtual(), QString());
        QCOMPARE(d->EdtPlaca->inputMask(), QString());
        // The "b" both restores the mask and must survive as the first character. If the key were
        // spent on restoring the mask, the text would start with C.
        QTest::keyClicks(d->EdtPlaca, "bcd1e23");
        QCOMPARE(d->MascaraAtual(), QStringLiteral("aaaaaaa;0; "));
        QCOMPARE(d->Texto(), QStringLiteral("BCD1E23"));
    }

    // Only the plate's keys are filtered: a tracker number keeps letters past four.
    void trackerKeysAreNotFiltered() {
        auto d = aberto();
        d->rbRastreador->setChecked(true);
        // Six letters, five digits and a dash all stay, although the plate rules would drop three
        // of them. Only the change to capitals still applies.
        QTest::keyClicks(d->EdtPlaca, "abcde12345-x");
        QCOMPARE(d->Texto(), QStringLiteral("ABCDE12345-X"));
    }

    // Confirming: an invalid plate keeps the dialog open with its message; a valid plate, a
    // long tracker number and a CPF close it with the result 1.
    void confirming_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("texto");
        // The expected text is empty: a refused plate is cleared from the edit, not left there for
        // correction.
        QTest::newRow("short plate") << 0 << "abc12" << false << "";
        QTest::newRow("valid plate") << 0 << "abc1234" << true << "ABC1234";
        // Twelve digits confirm that the plate check and the seven places of its mask do not reach
        // the tracker.
        QTest::newRow("tracker over 7") << 1 << "123456789012" << true << "123456789012";
        // The CPF is typed as bare digits and read back with the dots and the dash of its mask.
        QTest::newRow("CPF") << 2 << "12345678909" << true << "123.456.789-09";
    }
    void confirming() {
        QFETCH(int, tipo);
        QFETCH(QString, teclas);
        QFETCH(bool, fecha);
        QFETCH(QString, texto);
        ScriptedMessages boxes;
        // The answer must be queued before the click, because the box is raised and answered
        // inside it. Only the refused row queues one, so a box in any other row counts as
        // unexpected.
        if (!fecha)
            boxes.answer(kdv::ui::MsgButton::Ok,
                         QStringLiteral("A placa informada não é válida, favor verificar!"));
        auto d = aberto();
        botao(*d, tipo)->setChecked(true);
        QTest::keyClicks(d->EdtPlaca, teclas);
        QTest::mouseClick(d->pbPesquisa, Qt::LeftButton);
        QCOMPARE(d->isVisible(), !fecha);
        QCOMPARE(d->result(), fecha ? 1 : 0);
        QCOMPARE(d->Texto(), texto);
        QCOMPARE(boxes.unexpected(), QStringList());
        QCOMPARE(boxes.pending(), 0);
    }

    // The dialog's keys in the edit, for every kind: Return acts as "&Pesquisar" (a plate the
    // check refuses keeps the dialog open), Esc closes it with the cancel result.
    void keysOfTheDialog_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");  // -1: stays open
        QTest::addColumn<QString>("texto");
        // Held as int because a QTest column takes only values of its exact type; the Qt::Key enum
        // streamed as it is would not match the "tecla" column.
        const int ret = Qt::Key_Return, esc = Qt::Key_Escape;
        QTest::newRow("plate, Return") << 0 << "abc1d23" << ret << 1 << "ABC1D23";
        QTest::newRow("plate, Enter") << 0 << "abc1d23" << int(Qt::Key_Enter) << 1 << "ABC1D23";
        QTest::newRow("bad plate, Return") << 0 << "abc12" << ret << -1 << "";
        QTest::newRow("plate, Esc") << 0 << "abc1d23" << esc << 0 << "ABC1D23";
        QTest::newRow("empty plate, Esc") << 0 << "" << esc << 0 << "";
        QTest::newRow("tracker, Return") << 1 << "12345678" << ret << 1 << "12345678";
        QTest::newRow("tracker, Esc") << 1 << "123" << esc << 0 << "123";
        QTest::newRow("CPF, Return") << 2 << "12345678909" << ret << 1 << "123.456.789-09";
        // Four digits leave the rest of the mask as underscores, the mask's blank character.
        QTest::newRow("CPF, Esc") << 2 << "1234" << esc << 0 << "123.4__.___-__";
    }
    void keysOfTheDialog() {
        QFETCH(int, tipo);
        QFETCH(QString, teclas);
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        QFETCH(QString, texto);
        ScriptedMessages boxes;
        if (resultado < 0)
            boxes.answer(kdv::ui::MsgButton::Ok,
                         QStringLiteral("A placa informada não é válida, favor verificar!"));
        auto d = aberto();
        botao(*d, tipo)->setChecked(true);
        QTest::keyClicks(d->EdtPlaca, teclas);
        QVERIFY(d->EdtPlaca->hasFocus());
        // finished is emitted while the closing key is handled, so the value can be read straight
        // after it. If the dialog stays open, the -1 remains and equals the -1 in the data row.
        int terminou = -1;
        connect(d.get(), &QDialog::finished, this, [&terminou](int r) { terminou = r; });
        QTest::keyClick(d->EdtPlaca, Qt::Key(tecla));
        QCOMPARE(terminou, resultado);
        QCOMPARE(d->isVisible(), resultado < 0);
        if (resultado >= 0)
            QCOMPARE(d->result(), resultado);
        // QLineEdit::text() leaves the mask's blanks out, so a half-filled CPF is compared through
        // displayText(), which shows them.
        if (texto.contains(u'_'))
            QCOMPARE(d->EdtPlaca->displayText(), texto);
        else
            QCOMPARE(d->Texto(), texto);
        QCOMPARE(boxes.unexpected(), QStringList());
        QCOMPARE(boxes.pending(), 0);
    }

    // Executa runs the dialog through the modal runner and answers its result.
    void runsThroughTheModalRunner() {
        // The runner must exist before Executa() is called. The function given to expect() acts as
        // the user while the dialog would be running, and its return value is the result of the
        // run.
        kdv::test::ScriptedModalRunner runner;
        runner.expect([](QDialog& dialog) {
            auto& d = static_cast<TFrmPesqCPFPlaca&>(dialog);
            d.rbCPF->setEnabled(true);
            d.rbCPF->setChecked(true);
            // Bare digits set from code are spread over the CPF mask as typed ones are, hence the
            // punctuation expected at the end.
            d.EdtPlaca->setText(QStringLiteral("98765432100"));
            d.pbPesquisa->click();
            return d.result();
        });
        TFrmPesqCPFPlaca d;
        QCOMPARE(d.Executa(), 1);
        QCOMPARE(runner.ran(), QStringList{"FrmPesqCPFPlaca"});
        QCOMPARE(d.Texto(), QStringLiteral("987.654.321-00"));
    }
};

QTEST_MAIN(TestPesqCPFPlaca)
#include "tst_pesqcpfplaca.moc"
