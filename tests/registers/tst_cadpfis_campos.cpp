// The person register's fields: the name filter typed and pasted, the paste checks, the date
// checks on leaving a field, the city's area code and the photo.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/forms/ApplicationHint.h"
#include "registers/UCadPFis.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// Demo person 10, whom most tests open. The queries that check a save look for CdPFJ = 10, so this
// CPF and that code must stay on the same person.
const QString kCpfPessoa10 = QStringLiteral("13579246828");

// Gives a date as the date fields show it. datasAoSair compares the edit's text with this string,
// slashes included, while substitui takes the slashes out again before typing into a masked edit.
QString dia(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Chooses an item as the operator would. setCurrentIndex alone does not emit activated, which Qt
// keeps for a choice made by the user, so the signal is emitted by hand for what listens to it.
// The text must match an item exactly, capitals included.
void escolhe(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto);
    // A QVERIFY2 that fails inside a helper returns from the helper only: the test is marked as
    // failed, but the calling function runs on with the former choice still in the list.
    QVERIFY2(i >= 0, qPrintable(texto));
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

// The operator selects the field's text and types over it; in a masked edit only the digits
// are typed, the mask puts the separators.
void substitui(QLineEdit* edit, const QString& texto) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // In a masked edit the separators survive the delete, so typing has to start from the first
    // position for the digits to fill the mask from the left.
    edit->setCursorPosition(0);
    QString teclas = texto;
    // With a mask, "31/02/2020" is typed as 31022020. Without one the text goes in as it stands,
    // so "12a-3" reaches the field whole and the field's own filter is what gets tested. An empty
    // text types nothing, which is how the tests clear a field.
    if (!edit->inputMask().isEmpty())
        teclas.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    test::PessoaFixture::tecla(edit, teclas);
}

// Pastes through the clipboard and Ctrl+V, not by setting the text, so the field's own handling of
// a paste takes part. The text is added at the end of what the field holds, so callers clear it
// first. The clipboard is left as the paste leaves it, which colagem then looks at.
void cola(QLineEdit* edit, const QString& texto) {
    QGuiApplication::clipboard()->setText(texto);
    edit->setCursorPosition(edit->text().size());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// A small picture of one colour as the bytes of a file of that format.
QByteArray imagem(const QColor& cor, const char* formato) {
    // RGB32 has no transparency, so the same picture can be written as JPG and as PNG.
    QImage imagem(40, 50, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it has to be named here. The buffer
    // must already be open for writing.
    imagem.save(&buffer, formato);
    return bytes;
}

// A colour with strong blue, the channel that fotoJpeg compares between two windows after the
// picture has gone through the database.
QByteArray jpeg() {
    return imagem(QColor(30, 120, 200), "JPG");
}

// A JPEG whose frame header claims 65535 by 65535 pixels: decoding it would take some 16 GB.
QByteArray jpegGigante() {
    QByteArray bytes = jpeg();
    // Searches for the marker that starts the frame header: FF followed by C0 to CF, leaving out
    // C4, C8 and CC, which are in that range but mark other things. The bound i + 8 keeps the last
    // byte to be overwritten inside the array.
    for (int i = 0; i + 8 < bytes.size(); ++i)
        if (quint8(bytes[i]) == 0xFF && (quint8(bytes[i + 1]) & 0xF0) == 0xC0 &&
            quint8(bytes[i + 1]) != 0xC4 && quint8(bytes[i + 1]) != 0xC8 &&
            quint8(bytes[i + 1]) != 0xCC) {
            // After the two marker bytes come two of length and one of precision, so height and
            // width are the four bytes from i + 5 to i + 8. Replacing four bytes by four leaves
            // the rest of the file where it was, so only the claimed size changes.
            bytes.replace(i + 5, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
            break;
        }
    return bytes;
}

// A complete picture in the wrong format. fotoRecusada stores it under a .jpg name, so a refusal
// can only come from the contents.
QByteArray png() {
    return imagem(Qt::red, "PNG");
}

// Writes the bytes to a file in dir and returns its full path, ready to be the answer of the
// scripted file dialog. The file is closed when f goes out of scope, so the bytes are on disk
// before the register opens it. The directory removes its files when destroyed, so dir must
// outlive the click that reads the photo.
QString grava(const QTemporaryDir& dir, const QString& nome, const QByteArray& bytes) {
    QFile f(dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

}  // namespace

// Drives the register through its own widgets and then looks at the edits, the datasets behind
// them and the stored rows. Where a message box or a file dialog is expected, its answer is queued
// before the action that opens it, and for boxes confereCaixas is called after it. A new test has
// to keep that order.
class TestCadPFisCampos : public test::PessoaFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each row of a data-driven test too, so rows do not
    // build on one another.
    void init() { inicia(); }
    void cleanup() { termina(); }

    // Accented letters become their plain capitals, and digits and signs are dropped, but spaces
    // stay. In "joão d'ávila 2º" the apostrophe, the 2 and the º go while the space before the 2
    // remains, so the expected name ends in a space.
    void filtroDeNomes_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("nome");
        QTest::newRow("acentos") << "joão d'ávila 2º"
                                 << "JOAO DAVILA ";
        // Ç has a plain letter and becomes C, while æ is dropped and not spelt out as AE. The
        // hyphen leaves no space behind.
        QTest::newRow("til e cedilha") << "Ñuñez-Çæ"
                                       << "NUNEZC";
        QTest::newRow("sinais") << "ana<>!@#$%&*()_+={}[]?;:,.|/\\~^\"`´¨ maria"
                                << "ANA MARIA";
        // Letters without an accepted plain form are dropped as the signs are: Ø does not become
        // O, ß does not become SS, and ý and Ý do not become Y. Only "zé" is left.
        QTest::newRow("símbolos") << "zé£Øƒª°§¢¹²³¿®½¼ßµþýÝ¬"
                                  << "ZE";
        QTest::newRow("trema e circunflexo") << "Müller Ângelo"
                                             << "MULLER ANGELO";
    }
    // Typed key by key or pasted at once, the name fields take the same folded capitals.
    void filtroDeNomes() {
        QFETCH(QString, entrada);
        QFETCH(QString, nome);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The casts give the braced list a single element type, which the loop needs to go over
        // both fields.
        for (QLineEdit* campo :
             {static_cast<QLineEdit*>(w->dfPai), static_cast<QLineEdit*>(w->dfNomeRF)}) {
            substitui(campo, entrada);
            QCOMPARE(campo->text(), nome);
            // The field is emptied between the two ways of entry. Otherwise the paste would be
            // added to the typed name and the comparison would see the name twice.
            substitui(campo, QString());
            cola(campo, entrada);
            QCOMPARE(campo->text(), nome);
        }
        // Nothing has been saved at this point: the folded name is already in the two datasets,
        // the father's in qPF and the other in qConsulta.
        QCOMPARE(w->qPF->fieldByName("dsPai").asString(), nome);
        QCOMPARE(w->qConsulta->fieldByName("NOMERF").asString(), nome);
    }

    // With country 1 the CNH accepts a paste up to 2147483647, the largest signed 32-bit number,
    // so 12345678901 is refused; with country 2 the same digits go in. Text that is not a number
    // is refused in the CNH and in the years alike.
    void colagem_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("pais");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("colado");
        QTest::newRow("CNH acima de 2147483647") << "dfNrCNH" << 1 << "12345678901" << false;
        QTest::newRow("CNH no limite") << "dfNrCNH" << 1 << "2147483647" << true;
        QTest::newRow("CNH com letra") << "dfNrCNH" << 1 << "123A" << false;
        QTest::newRow("CNH de outro país") << "dfNrCNH" << 2 << "12345678901" << true;
        QTest::newRow("anos") << "dfAnoResid" << 2 << "12" << true;
        QTest::newRow("anos com texto") << "dfAnoResid" << 2 << "dois" << false;
        // The months field holds two characters, so a paste that was merely cut would leave "99".
        // The row expects the field to stay empty, which tells a refusal from a cut.
        QTest::newRow("meses fora da faixa") << "dfMesResid" << 1 << "99999999999" << false;
    }
    // A refused paste leaves the field and empties the clipboard; its context menu is not
    // shown either.
    void colagem() {
        QFETCH(QString, campo);
        QFETCH(int, pais);
        QFETCH(QString, area);
        QFETCH(bool, colado);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The item is looked up by the country code it carries and not by position, because the
        // list is ordered by name.
        w->cbPais->setCurrentIndex(w->cbPais->findData(pais));
        auto* edit = w->findChild<QLineEdit*>(campo);
        substitui(edit, QString());
        cola(edit, area);
        // An accepted paste is still cut to the field's width. The accepted texts in the rows all
        // fit, for example eleven digits in the 18 of the CNH, so for them the whole text is
        // expected.
        QCOMPARE(edit->text(), colado ? area.left(edit->maxLength()) : QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), colado ? area : QString());
        if (!colado) {
            // The refused paste has emptied the clipboard, so the text is put back. Without it the
            // context menu would be asked for with nothing to refuse.
            QGuiApplication::clipboard()->setText(area);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                                   edit->mapToGlobal(QPoint(2, 2)));
            QVERIFY(QCoreApplication::sendEvent(edit, &menu));  // taken by the check
        }
    }

    // The same CNH number that cannot be pasted can be typed.
    void cnhGrandeDigitada() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        substitui(w->dfNrCNH, QStringLiteral("12345678901"));
        // Compared as text because 12345678901 does not fit a 32-bit integer.
        QCOMPARE(w->qMotorista->fieldByName("nrCNH").asString(), QStringLiteral("12345678901"));
        // Typing is filtered key by key, so the letter and the hyphen are lost and the digits
        // around them stay. A paste is judged as a whole: colagem expects "123A" to leave nothing
        // at all.
        substitui(w->dfNrCNH, QStringLiteral("12a-3"));
        QCOMPARE(w->dfNrCNH->text(), QStringLiteral("123"));
    }

    void datasAoSair_data() {
        // The rows are worked out from the current date, so those at a limit, such as tomorrow or
        // eighteen years ago today, stay exactly at it on whatever day the test runs.
        const QDate hoje = QDate::currentDate();
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("profissao");
        // Whether the field may be left, which is separate from whether a box appears. The driver
        // aged 17 has both: the exit is accepted and the warning is shown. An empty caixa means
        // that no box is expected.
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("foco");  // the field focused after a refusal

        const QString expedicao = QStringLiteral(
            "A Data de Expedição da CI não pode ser "
            "posterior à data atual. Por favor, corrija!");
        QTest::newRow("expedição amanhã") << "dfDtExped" << dia(hoje.addDays(1)) << "MOTORISTA"
                                          << false << expedicao << "dfDtExped";
        QTest::newRow("expedição hoje")
            << "dfDtExped" << dia(hoje) << "MOTORISTA" << true << QString() << QString();
        QTest::newRow("emissão da CNH amanhã")
            << "dfDtEmisCNH" << dia(hoje.addDays(1)) << "MOTORISTA" << false
            << "A Data de Emissão da CNH não pode ser posterior à data atual. Por favor, "
               "corrija!"
            << "dfDtEmisCNH";
        // The row types no issue date, so it relies on the one stored for person 10 being later
        // than four years before today. The refusal sends the focus to the issue date and not to
        // the expiry date that was being left.
        QTest::newRow("vencimento antes da emissão")
            << "dfDtVctoCNH" << dia(hoje.addYears(-4)) << "MOTORISTA" << false
            << "A Data de Vencimento da CNH não pode ser anterior à sua data de emissão. Por "
               "favor, corrija!"
            << "dfDtEmisCNH";
        QTest::newRow("nascimento amanhã")
            << "dfDtNasc" << dia(hoje.addDays(1)) << "AJUDANTE" << false
            << "A Data de Nascimento não pode ser posterior à data atual. Por favor, corrija!"
            << "dfDtNasc";
        // A date after now is refused before the age is looked at.
        QTest::newRow("motorista nascido amanhã")
            << "dfDtNasc" << dia(hoje.addDays(1)) << "MOTORISTA" << false
            << "A Data de Nascimento não pode ser posterior à data atual. Por favor, corrija!"
            << "dfDtNasc";
        const QString menor = QStringLiteral(
            "O motorista não pode ter menos de 18 anos de "
            "idade. Por favor, confira a Carteira de "
            "Identidade!");
        // The same birth date is used for a driver and for a helper. Only the driver gets the
        // warning, so the age check depends on the chosen profession.
        QTest::newRow("motorista de 17 anos")
            << "dfDtNasc" << dia(hoje.addYears(-17)) << "MOTORISTA" << true << menor << QString();
        QTest::newRow("ajudante de 17 anos") << "dfDtNasc" << dia(hoje.addYears(-17)) << "AJUDANTE"
                                             << true << QString() << QString();
        QTest::newRow("motorista de 18 anos e um dia")
            << "dfDtNasc" << dia(hoje.addYears(-18).addDays(-1)) << "MOTORISTA" << true << QString()
            << QString();
        // The limit: eighteen years old today, and one day short of it.
        QTest::newRow("motorista fazendo 18 anos hoje")
            << "dfDtNasc" << dia(hoje.addYears(-18)) << "MOTORISTA" << true << QString()
            << QString();
        // One day after the date of eighteen years ago: the birthday is tomorrow, the driver is
        // still 17 and the warning appears. The row before it, born one day earlier, is accepted
        // silently.
        QTest::newRow("motorista fazendo 18 anos amanhã")
            << "dfDtNasc" << dia(hoje.addYears(-18).addDays(1)) << "MOTORISTA" << true << menor
            << QString();
        // The digits fill the mask completely, but February 2020 has 29 days, so this reaches the
        // check for a date that does not exist. It is the one refusal here shown with its own
        // caption and icon.
        QTest::newRow("31 de fevereiro") << "dfDtVctoAso"
                                         << "31/02/2020"
                                         << "MOTORISTA" << false << "Data inválida."
                                         << "dfDtVctoAso";
        QTest::newRow("vazia") << "dfDtNasc" << QString() << "MOTORISTA" << true << QString()
                               << QString();
    }
    // The value stays as typed, also after a refusal.
    void datasAoSair() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, profissao);
        QFETCH(bool, aceito);
        QFETCH(QString, caixa);
        QFETCH(QString, foco);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The profession is set before the date is left, since the result of the birth date check
        // depends on it.
        escolhe(w->cbProfissao, profissao);
        auto* edit = w->findChild<controls::DBDateText*>(campo);
        // Another page is brought to the front first. A refusal then has to bring back the page of
        // the field it focuses, which the last check of the test looks for.
        w->pg->setCurrentWidget(w->tbFoto);
        // Queued only when a box is expected, and before the exit that raises it.
        if (!caixa.isEmpty())
            caixas_->answer(MsgButton::Ok, caixa);
        substitui(edit, texto);
        QCOMPARE(sai(edit), aceito);
        confereCaixas();
        if (!caixa.isEmpty()) {
            const test::ShownBox& b = caixas_->shown().first();
            // The box for a date that does not exist is a warning titled "Atenção!". The others
            // have the general caption and no icon, and that includes the age warning, although it
            // does not stop the exit.
            const bool atencao = caixa == QStringLiteral("Data inválida.");
            QCOMPARE(b.caption, atencao ? QStringLiteral("Atenção!") : QStringLiteral("Korvid"));
            QCOMPARE(b.icon, atencao ? MsgIcon::Warning : MsgIcon::None);
        }
        // An empty masked date still reads as its two separators, because the edit's text leaves
        // out the blanks but not the slashes.
        QCOMPARE(edit->text(), texto.isEmpty() ? QStringLiteral("//") : texto);
        if (!aceito) {
            // The field named has the focus again, on its page.
            QCOMPARE(w->focusWidget()->objectName(), foco);
            QVERIFY(w->pg->currentWidget()->isAncestorOf(w->focusWidget()));
        }
    }

    // The licence may expire on the day it was issued, not the day before.
    void vencimentoDaCNHNaEmissao_data() {
        QTest::addColumn<int>("dias");  // from the issue date
        QTest::addColumn<bool>("aceito");
        QTest::newRow("um dia antes") << -1 << false;
        QTest::newRow("no dia da emissão") << 0 << true;
        QTest::newRow("um dia depois") << 1 << true;
    }
    void vencimentoDaCNHNaEmissao() {
        QFETCH(int, dias);
        QFETCH(bool, aceito);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        w->pg->setCurrentWidget(w->tbFoto);
        // Two years back, so the issue date itself passes the check against today. All three
        // expiry dates are then in the past as well, and two of them are accepted: the expiry is
        // compared with the issue date and not with today.
        const QDate emissao = QDate::currentDate().addYears(-2);
        substitui(w->dfDtEmisCNH, dia(emissao));
        // The issue date has to be accepted before the expiry is typed, since the expiry is
        // measured against it.
        QVERIFY(sai(w->dfDtEmisCNH));
        if (!aceito)
            caixas_->answer(MsgButton::Ok,
                            QStringLiteral("A Data de Vencimento da CNH não pode ser anterior à "
                                           "sua data de emissão. Por favor, corrija!"));
        substitui(w->dfDtVctoCNH, dia(emissao.addDays(dias)));
        QCOMPARE(sai(w->dfDtVctoCNH), aceito);
        confereCaixas();
    }

    // Leaving the profession list on "MOTORISTA" runs the birth-date checks.
    void profissaoMotoristaConfereONascimento() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // Starting as a helper lets the birth date of a 17-year-old be left without a box. The
        // warning can then only come from leaving the profession list, after the change to driver.
        escolhe(w->cbProfissao, QStringLiteral("AJUDANTE"));
        substitui(w->dfDtNasc, dia(QDate::currentDate().addYears(-17)));
        QVERIFY(sai(w->dfDtNasc));
        escolhe(w->cbProfissao, QStringLiteral("MOTORISTA"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("O motorista não pode ter menos de 18 anos "
                                                      "de idade. Por favor, confira a Carteira de "
                                                      "Identidade!"));
        QVERIFY(sai(w->cbProfissao));
        confereCaixas();
        // Only a warning: the date is saved.
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // Read from the table and not from the window, so it shows that the date refused by no
        // check really was written.
        QCOMPARE(valor(QStringLiteral("SELECT DtNasc FROM PF WHERE CdPFJ = 10")).toDate(),
                 QDate::currentDate().addYears(-17));
    }

    // Twelve is the highest number accepted. A refused 13 is erased from the field, unlike a
    // refused date, which stays as typed.
    void mesesAcimaDeDoze() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        substitui(w->dfMesResid, QStringLiteral("13"));
        caixas_->answer(MsgButton::Ok,
                        test::ExpectedBox{QStringLiteral("O número de meses não pode ser superior "
                                                         "a 12."),
                                          MsgIcon::Warning, QStringLiteral("Atenção!")});
        QVERIFY(!sai(w->dfMesResid));
        confereCaixas();
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(w->dfMesResid->text(), QString());
        // The column goes back to null and not to 0, so a refused entry is not kept as "zero
        // months".
        QVERIFY(w->qPF->fieldByName("nrMesResid").isNull());
        substitui(w->dfMesResid, QStringLiteral("12"));
        QVERIFY(sai(w->dfMesResid));
    }

    // The exit check runs when the focus moves on, and keeps the focus on refusal.
    void saidaPeloFoco() {
        TfrmCadPFis* w = abre();
        // Qt gives the keyboard focus only to widgets of the active window. Without activating it,
        // setFocus would not produce the focus changes that run the exit check.
        QApplication::setActiveWindow(area_.get());
        w->activateWindow();
        w->dfCPF->setFocus();
        // The check digits that belong to 123456789 are 09, so the ending 00 makes this a CPF of
        // the right length that fails the check.
        QTest::keyClicks(w->dfCPF, QStringLiteral("12345678900"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("CPF informado está incorreto. Verifique."));
        w->dfRG->setFocus(Qt::TabFocusReason);
        assenta();
        confereCaixas();
        // The focus was sent to dfRG but is back in the CPF, so the operator can correct it at
        // once.
        QCOMPARE(w->focusWidget(), w->dfCPF);
        // A valid CPF loads the person when the focus goes on.
        substitui(w->dfCPF, kCpfPessoa10);
        w->dfRG->setFocus(Qt::TabFocusReason);
        assenta();
        QCOMPARE(w->codigoPessoa(), 10);
    }

    // Choosing the city fills the empty area codes: DDD 1 and 2 only without their phones.
    void dddDaCidade() {
        // This person starts with the area codes empty, which the expected values rely on. The
        // second phone is typed before the city is chosen, so DDD 2 must stay empty while DDD 1
        // and the fax's become 41.
        TfrmCadPFis* w = abrePorCPF(QStringLiteral("11144477735"));
        substitui(w->dfFone2, QStringLiteral("99998888"));
        escolhe(w->cbCidade, QStringLiteral("CURITIBA/PR"));
        QCOMPARE(w->dfDDD1->text(), QStringLiteral("41"));
        QCOMPARE(w->dfDDD2->text(), QString());
        QCOMPARE(w->dfDDDFax->text(), QStringLiteral("41"));
        // A second city does not replace an area code that is already there, even when the first
        // city supplied it and nobody typed it: DDD 1 stays 41.
        escolhe(w->cbCidade, QStringLiteral("SÃO PAULO/SP"));
        QCOMPARE(w->dfDDD1->text(), QStringLiteral("41"));
    }

    // Each area code by what the operator typed first: DDD 1 and 2 wait for their phones to be
    // empty, the fax's is filled whenever it is empty, and one already typed is kept.
    void dddDaCidadePorCampo_data() {
        // The four texts are matched by position with the list of fields in dddDaCidadePorCampo,
        // so a change of order has to be made in both places.
        QTest::addColumn<QStringList>("digitados");  // fone1, fone2, fax, DDD fax
        QTest::addColumn<QStringList>("ddds");       // DDD 1, DDD 2, DDD fax after the city
        QTest::newRow("nada digitado")
            << QStringList{"", "", "", ""} << QStringList{"41", "41", "41"};
        QTest::newRow("Tel 1") << QStringList{"33334444", "", "", ""}
                               << QStringList{"", "41", "41"};
        QTest::newRow("Tel 2") << QStringList{"", "99998888", "", ""}
                               << QStringList{"41", "", "41"};
        QTest::newRow("Fax") << QStringList{"", "", "55556666", ""}
                             << QStringList{"41", "41", "41"};
        QTest::newRow("os tres telefones")
            << QStringList{"33334444", "99998888", "55556666", ""} << QStringList{"", "", "41"};
        QTest::newRow("DDD do fax digitado")
            << QStringList{"", "", "55556666", "19"} << QStringList{"41", "41", "19"};
    }
    void dddDaCidadePorCampo() {
        QFETCH(QStringList, digitados);
        QFETCH(QStringList, ddds);
        TfrmCadPFis* w = abrePorCPF(QStringLiteral("11144477735"));
        const QList<QLineEdit*> campos{w->dfFone1, w->dfFone2, w->dfFax, w->dfDDDFax};
        for (int i = 0; i < campos.size(); ++i)
            if (!digitados[i].isEmpty())
                substitui(campos[i], digitados[i]);
        escolhe(w->cbCidade, QStringLiteral("CURITIBA/PR"));
        QCOMPARE(QStringList({w->dfDDD1->text(), w->dfDDD2->text(), w->dfDDDFax->text()}), ddds);
        // Choosing the city must leave the three phone numbers as typed. The fourth entry, the
        // fax's area code, may be filled by the city and was compared with the expected codes
        // above.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(campos[i]->text(), digitados[i]);
    }

    // A real JPEG is stored with the save and shown; loading the person shows it again.
    void fotoJpeg() {
        QTemporaryDir dir;
        const QByteArray bytes = jpeg();
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The capital extension and the filter "*.JPG" are used here; other photo tests use a
        // lower-case name.
        arquivos_->answer(grava(dir, QStringLiteral("foto.JPG"), bytes));
        w->pbFoto->click();
        QCOMPARE(arquivos_->requests().last().filters.size(), 1);
        QCOMPARE(arquivos_->requests().last().filters[0].description, QStringLiteral("jpg"));
        QCOMPARE(arquivos_->requests().last().filters[0].patterns, QStringList{"*.JPG"});
        QVERIFY(!w->imFoto->pixmap().isNull());
        // Choosing a photo is enough to enable the save, without any other field being changed.
        QVERIFY(w->pbSalva->isEnabled());
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // The stored picture must equal the file byte for byte. Compressing it again on the way
        // would change the bytes and fail here.
        QCOMPARE(valor(QStringLiteral("SELECT blFoto FROM FotoPF WHERE CdPFJ = 10")).toByteArray(),
                 bytes);
        QCOMPARE(valor(QStringLiteral("SELECT CdOp FROM FotoPF WHERE CdPFJ = 10")).toInt(), 1);
        TfrmCadPFis* outra = abrePorCPF(kCpfPessoa10);
        QVERIFY(!outra->imFoto->pixmap().isNull());
        // Both windows show the picture at their label's centre, so one channel of one pixel is
        // compared: first the picture read back from the database, then the one taken from the
        // file.
        QCOMPARE(outra->imFoto->pixmap()
                     .toImage()
                     .pixelColor(outra->imFoto->width() / 2, outra->imFoto->height() / 2)
                     .blue(),
                 w->imFoto->pixmap()
                     .toImage()
                     .pixelColor(w->imFoto->width() / 2, w->imFoto->height() / 2)
                     .blue());
    }

    // Each person read shows its own photo: none after one with a photo, and none when the
    // photo cannot be read.
    void fotoDeCadaPessoaLida() {
        executa(QStringLiteral("INSERT INTO FotoPF (CdPFJ, CdOp, blFoto) VALUES (10, 1, :foto)"),
                {{QStringLiteral("foto"), jpeg()}});
        // The second person gets no row in FotoPF. Going to them from person 10 shows whether the
        // earlier picture is cleared when there is nothing to load.
        executa(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (901, 'F', '90100000001', 'SEM FOTO')"));
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        QVERIFY(!w->imFoto->pixmap().isNull());
        w->LocalizaPorCPF(QStringLiteral("90100000001"));
        QCOMPARE(w->codigoPessoa(), 901);
        QVERIFY(w->imFoto->pixmap().isNull());
        w->LocalizaPorCPF(kCpfPessoa10);
        QVERIFY(!w->imFoto->pixmap().isNull());
        // Renaming the table makes only the photo query fail. The person must still be read, and
        // the picture shown by the previous load must disappear and not stay as if it had just
        // been read.
        executa(QStringLiteral("ALTER TABLE FotoPF RENAME TO FotoPFLonge"));
        w->LocalizaPorCPF(kCpfPessoa10);
        QCOMPARE(w->codigoPessoa(), 10);
        QVERIFY(w->imFoto->pixmap().isNull());
    }

    void fotoLinhaInteira_data() {
        QTest::addColumn<bool>("guardada");  // the person had a photo row already
        QTest::newRow("primeira foto") << false;
        QTest::newRow("foto trocada") << true;
    }
    // The photo row as the save writes it: the picture and the operator, the inclusion time on
    // a new row; on a stored row the change time, its inclusion time and the three document
    // pictures kept.
    void fotoLinhaInteira() {
        QFETCH(bool, guardada);
        // Describes a picture by its size and MD5 so that a whole row fits in one line of text.
        // The form must match the one readRows gives, because the two are compared as strings.
        const auto blob = [](const QByteArray& b) {
            return QStringLiteral("%1 bytes %2")
                .arg(b.size())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()));
        };
        // Three different contents, of 2, 7 and 8 bytes, so a save that emptied or swapped the
        // document pictures would show up in the row.
        const QByteArray rg("RG"), cpf("CPF-123"), cnh("CNH-4567");
        // The old row has operator 7 and other contents in blFoto. Both have to change with the
        // save, to 1 and to the new bytes, while the inclusion time has to remain.
        if (guardada)
            executa(QStringLiteral("INSERT INTO FotoPF (CdPFJ, CdOp, blFoto, blRG, blCPF, blCNH, "
                                   "dtIncl, dtAlter) VALUES (10, 7, :f, :rg, :cpf, :cnh, :i, :a)"),
                    {{"f", QByteArray("antiga")},
                     {"rg", rg},
                     {"cpf", cpf},
                     {"cnh", cnh},
                     {"i", QDateTime(QDate(2020, 1, 2), QTime(8, 0))},
                     {"a", QDateTime(QDate(2020, 1, 3), QTime(9, 0))}});
        QTemporaryDir dir;
        const QByteArray bytes = jpeg();
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        arquivos_->answer(grava(dir, QStringLiteral("foto.jpg"), bytes));
        w->pbFoto->click();
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // The values follow the order code, operator, photo, RG, CPF, CNH, inclusion time, change
        // time. A null is written as ~ and a time set by the save as "agora". A first photo
        // therefore ends in "agora|~", and a replaced one in its old inclusion time followed by
        // "agora".
        const QString esperada =
            guardada ? QStringLiteral("10|1|%1|%2|%3|%4|2020-01-02 08:00:00.000|agora")
                           .arg(blob(bytes), blob(rg), blob(cpf), blob(cnh))
                     : QStringLiteral("10|1|%1|~|~|~|agora|~").arg(blob(bytes));
        KDV_COMPARE_ROWS(test::rows::FotoPF,
                         test::readRows(test::rows::FotoPF, QStringLiteral("CdPFJ = 10")),
                         QStringList{esperada});
    }

    void fotoRecusada_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("PNG chamado .jpg") << png();
        // Half of the file keeps a readable beginning, so looking at the first bytes would not be
        // enough to refuse it: the picture data has to be found incomplete.
        QTest::newRow("JPEG cortado") << jpeg().left(jpeg().size() / 2);
        QTest::newRow("vazio") << QByteArray();
        QTest::newRow("JPEG de 65535 x 65535") << jpegGigante();
    }
    void fotoRecusada() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        arquivos_->answer(grava(dir, QStringLiteral("foto.jpg"), bytes));
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("O arquivo selecionado não é uma imagem JPEG válida."));
        w->pbFoto->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Atenção!"));
        // A refusal leaves the register as it was. There is no picture, the window does not count
        // as changed and the photo dataset has nothing that a later save would write.
        QVERIFY(w->imFoto->pixmap().isNull());
        QVERIFY(!w->Modificado);
        QVERIFY(!w->qFoto->updatesPending());
    }

    // The photo is written after the rest; its failure is shown and it stays pending.
    void fotoQueFalhaFicaPendente() {
        QTemporaryDir dir;
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        digita(w->dfApelido, QStringLiteral("Rafa"));
        // Kept so that the second half of the test can put the working statement back and save
        // again.
        const QString insert = w->qFoto->updateStatements().insertSql();
        // The statement names a column that the table does not have, so the database itself
        // refuses the insert. The other statements of the save are left as they were.
        w->qFoto->updateStatements().setInsertSql(
            QStringLiteral("INSERT INTO FotoPF (CdPFJ, semColuna) VALUES (:CdPFJ, 1)"));
        arquivos_->answer(grava(dir, QStringLiteral("foto.jpg"), jpeg()));
        w->pbFoto->click();
        // The answers are taken in order: first the confirmation of the save, then the error box
        // that the photo causes.
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        caixas_->answer(MsgButton::Ok);  // the database error
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        // The nickname, typed as "Rafa" and stored in capitals, is in the table although the photo
        // failed. The failure therefore does not undo what was written before it.
        QCOMPARE(valor(QStringLiteral("SELECT dsApelido FROM PF WHERE CdPFJ = 10")).toString(),
                 QStringLiteral("RAFA"));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FotoPF")).toInt(), 0);
        // The register still counts as changed and offers the save, so the operator can try again
        // without choosing the file a second time.
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());
        QVERIFY(!w->imFoto->pixmap().isNull());

        w->qFoto->updateStatements().setInsertSql(insert);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        // Nothing is typed or chosen between the two saves, so the row that now appears comes from
        // the pending photo.
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FotoPF WHERE CdPFJ = 10")).toInt(), 1);
        QVERIFY(!w->Modificado);
    }

    // The address and contact fields take at most their column's width: one character more is
    // not typed.
    void largurasDoEndereco_data() { largurasDoEnderecoData(); }
    void largurasDoEndereco() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // One character too many is typed, all of them the same letter, so the text left shows
        // only how many were accepted.
        substitui(edit, QString(largura + 1, letra));
        QCOMPARE(edit->text(), QString(largura, letra));
    }

    // The person's names and documents, the licence and the reference shown take at most their
    // widths: the width typed stays whole, one character more is not typed.
    void largurasDaPessoa_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largura");
        // Each row brings a character that its field accepts unchanged. Letters are capitals
        // because name fields fold what is typed, and number fields get digits because dfNrCNH,
        // for one, drops letters. A character that was filtered would look like a wrong width.
        QTest::addColumn<QChar>("letra");
        QTest::newRow("Nome") << "dfNome" << 50 << QChar(u'N');
        QTest::newRow("RG") << "dfRG" << 15 << QChar(u'4');
        QTest::newRow("Conjuge") << "dfConjuge" << 50 << QChar(u'C');
        QTest::newRow("Apelido") << "dfApelido" << 40 << QChar(u'A');
        QTest::newRow("Pai") << "dfPai" << 50 << QChar(u'P');
        QTest::newRow("Mãe") << "dfMae" << 50 << QChar(u'M');
        QTest::newRow("Nº Ano(s)") << "dfAnoResid" << 2 << QChar(u'1');
        // Filled with 1, the two characters make 11, which is still within the limit of 12 months
        // checked on leaving the field.
        QTest::newRow("Nº Mes(es)") << "dfMesResid" << 2 << QChar(u'1');
        QTest::newRow("CNH, Nº do Documento") << "dfNrCNH" << 18 << QChar(u'7');
        QTest::newRow("CNH, Categoria") << "dfCatCNH" << 5 << QChar(u'E');
        QTest::newRow("CNH, Nº do Registro") << "dfNrRegisCNH" << 11 << QChar(u'3');
        QTest::newRow("Número MOPP") << "dfNrMOPP" << 30 << QChar(u'9');
        QTest::newRow("referência, Rua") << "dfRefRua" << 50 << QChar(u'R');
        QTest::newRow("referência, Número") << "dfRefNrRua" << 6 << QChar(u'2');
        QTest::newRow("referência, Complemento") << "dfRefComplRua" << 50 << QChar(u'C');
        QTest::newRow("referência, Bairro") << "dfRefBairro" << 30 << QChar(u'B');
        QTest::newRow("referência, CEP") << "dfRefCEP" << 8 << QChar(u'0');
        QTest::newRow("referência, DDD 1") << "dfRefDDD1" << 5 << QChar(u'1');
        QTest::newRow("referência, Tel 1") << "dfRefFone1" << 12 << QChar(u'2');
        QTest::newRow("referência, DDD 2") << "dfRefDDD2" << 5 << QChar(u'3');
        QTest::newRow("referência, Tel 2") << "dfRefFone2" << 12 << QChar(u'4');
    }
    void largurasDaPessoa() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // A control on a page that is not in front is not visible, so the page containing the
        // field is found and selected before the checks. A field outside the pages leaves the
        // current page alone.
        for (int i = 0; i < w->pg->count(); ++i)
            if (w->pg->widget(i)->isAncestorOf(edit))
                w->pg->setCurrentIndex(i);
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        confereLargura(edit, largura, letra);
    }

    void listasDaPessoa_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("escolhido");
        // Selects the dataset in which the chosen code is looked for: qMotorista when true, qPF
        // when false.
        QTest::addColumn<bool>("cnh");  // a licence field, else one of the PF row
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("codigo");
        QTest::newRow("Orgão Expedidor")
            << "cbOrgaoEmissor" << QStringList{"DETRAN", "IFP", "PC", "SSP"} << "IFP" << false
            << "cdOrgaEmisRG" << 4;
        // The code is not the position in the list. "VIÚVO(A)" is the fifth name and stores 4, and
        // "MG" is the fifth of the states and stores 31, so a list that stored its index would
        // fail.
        QTest::newRow("Estado Civil")
            << "cbEstadoCivil"
            << QStringList{"CASADO(A)", "DIVORCIADO(A)", "SOLTEIRO(A)", "UNIÃO ESTÁVEL", "VIÚVO(A)"}
            << "VIÚVO(A)" << false << "cdEstCivil" << 4;
        QTest::newRow("Profissão")
            << "cbProfissao"
            << QStringList{"AGENTE DE ESCOLTA", "AJUDANTE", "EMPRESÁRIO", "MOTORISTA"} << "AJUDANTE"
            << false << "CdProfis" << 2;
        QTest::newRow("UF da CNH")
            << "cbUFCNH" << QStringList{"AP", "BA", "DF", "GO", "MG", "MI", "MS",
                                        "PE", "PR", "RJ", "RS", "SC", "SP"}
            << "MG" << true << "CdUFCNH" << 31;
        QTest::newRow("Entidade MOPP")
            << "cbEntidadeMOPP" << QStringList{"AUTOESCOLA CAMINHO CERTO", "SENAI", "SEST SENAT"}
            << "SENAI" << true << "cdEntidadeMOPP" << 2;
    }
    // The person's choice lists show their names in name order, the MOPP entities only those
    // with a name; the name chosen stores its own code.
    void listasDaPessoa() {
        QFETCH(QString, campo);
        QFETCH(QStringList, textos);
        QFETCH(QString, escolhido);
        QFETCH(bool, cnh);
        QFETCH(QString, coluna);
        QFETCH(int, codigo);
        // Two more entities, one with an empty name and one with a null name. They are added
        // before the register opens, and neither may appear among the three expected ones.
        executa(
            QStringLiteral("INSERT INTO VOVEntidadeMOPP (cdEntidadeMOPP, dsNome) VALUES "
                           "(4, ''), (5, NULL)"));
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        auto* lista = w->findChild<QComboBox*>(campo);
        QVERIFY(lista);
        QStringList mostrados;
        for (int i = 0; i < lista->count(); ++i)
            mostrados << lista->itemText(i);
        QCOMPARE(mostrados, textos);
        escolhe(lista, escolhido);
        QCOMPARE((cnh ? w->qMotorista : w->qPF)->fieldByName(coluna).asInteger(), codigo);
    }

    // The country list shows each country's name and CPF mask under its titles, by name.
    void listaDePaises() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The first line holds the column titles. A country without a mask still has its
        // separator, followed by an empty second column.
        QCOMPARE(test::linhasDaLista(w->cbPais),
                 QStringList({"País | Máscara de CPF", "ARGENTINA | 99.999.999", "BOLÍVIA | ",
                              "BRASIL | 999.999.999-99", "COLÔMBIA | ", "GUIANA | ",
                              "GUIANA FRANCESA | ", "PARAGUAI | 9.999.999", "PERU | ",
                              "SURINAME | ", "URUGUAI | 9.999.999-9", "VENEZUELA | "}));
        QCOMPARE(forms::hintOf(w->cbPais),
                 QStringLiteral("O campo País de Origem deve ser informado para que seja possível "
                                "determinar a formatação dos campos de CPF."));
    }

    // The residence's situation offers its three options in order; each stores its code.
    void situacaoDaResidencia() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        w->pg->setCurrentWidget(w->tbDadosPessoais);
        // The buttons come in the order in which they were added to the group, and the loop below
        // uses the code as the index, so the order of the texts has to agree with the codes 0, 1
        // and 2.
        const QList<QRadioButton*> botoes = w->rgSitResid->findChildren<QRadioButton*>();
        QStringList textos;
        for (const QRadioButton* b : botoes)
            textos << b->text();
        QCOMPARE(textos, QStringList({"PROPRIA", "ALUGADA", "FINANCIADA"}));
        // Starts at 2 so that the first option is chosen after another one: each click then
        // changes the value, and 0 has to replace a stored 2.
        const QList<int> codigos{2, 0, 1, 2};
        for (const int codigo : codigos) {
            botoes[codigo]->click();
            QCOMPARE(w->qPF->fieldByName(QStringLiteral("flSitResid")).asInteger(), codigo);
            // A null column could also read as 0, so this tells the first option, whose code is 0,
            // from no answer at all.
            QVERIFY(!w->qPF->fieldByName(QStringLiteral("flSitResid")).isNull());
        }
    }

    // The cells of the reference and bank grids take at most their column's width.
    void largurasDasGrades_data() {
        QTest::addColumn<bool>("banco");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QChar>("letra");
        QTest::newRow("referência, Nome") << false << "dsNome" << 50 << QChar(u'R');
        QTest::newRow("Agencia") << true << "nrAgencia" << 5 << QChar(u'5');
        QTest::newRow("Conta Corrente") << true << "nrCC" << 10 << QChar(u'6');
    }
    void largurasDasGrades() {
        QFETCH(bool, banco);
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // The row decides between the bank accounts and the references. Grid and page are chosen
        // by the same flag, since the grid must be on the page in front when its cell is typed
        // into.
        forms::SubCadastro* l = banco ? w->scContas : w->scReferencias;
        w->pg->setCurrentWidget(banco ? w->tbRefBanc : w->tbRefPes);
        // Both lengths have to end in the same value. The exact width shows that nothing is cut
        // too early, and one more shows that the extra character is not taken.
        for (const int n : {largura, largura + 1}) {
            QVERIFY(test::digitaNaCelula(l->grade(), 0, campo, QString(n, letra)));
            l->dados()->checkBrowseMode();
            QCOMPARE(l->dados()->fieldByName(campo).asString(), QString(largura, letra));
        }
    }

    // Enter in the CPF field moves on as Tab does; an empty CPF is not checked on the way.
    void enterNoCpfSegue() {
        TfrmCadPFis* w = abre();
        QApplication::setActiveWindow(area_.get());
        w->activateWindow();
        w->dfCPF->setFocus();
        assenta();
        // Makes sure that the focus really starts in the CPF field. Without this the later check
        // that it is elsewhere could pass though Enter had done nothing.
        QCOMPARE(QApplication::focusWidget(), w->dfCPF);
        QTest::keyClick(w->dfCPF, Qt::Key_Return);
        assenta();
        // Only requires that the focus has left the field, not where it went, so a change in the
        // order of the fields does not break the test.
        QVERIFY(QApplication::focusWidget() != w->dfCPF);
        // No answer was queued, so the list of shown boxes is looked at directly: the empty CPF
        // must not have raised one.
        QVERIFY(caixas_->shown().isEmpty());
    }
};

QTEST_MAIN(TestCadPFisCampos)
#include "tst_cadpfis_campos.moc"
