// Taxpayer numbers and plates: check digits, validation with the operator's messages, and the
// plate key filter.

#include <QtTest>

#include "core/lib/UDocumentos.h"
#include "core/lib/UPlaca.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;

namespace {
// The values travel through an int column of the data table, so the enum needs no metatype
// registration; the switch in validators() turns them back into calls.
enum Validator { Cpf, Cnpj, CpfV51, Cgc };
}

class TestLibDocs : public QObject {
    Q_OBJECT
private slots:
    void checkDigits_data() {
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("digits");
        // Worked by hand with weights 10 to 2: the sum is 162, remainder 8, so the first digit is
        // 11 - 8 = 3. With that 3 appended and weights 11 to 2, the sum is 204, remainder 6, so
        // the second is 5.
        QTest::newRow("cpf") << false << "111444777" << 35;
        // The pair is returned as one number, so check digits 09 come back as 9; pad to two digits
        // before showing them.
        QTest::newRow("cpf leading zero digit") << false << "123456789" << 9;
        QTest::newRow("cpf formatted") << false << "111.444.777" << 35;
        // Extra characters after the ninth digit are ignored, so a complete number can be passed
        // without cutting off its check digits.
        QTest::newRow("cpf longer text uses 9") << false << "11144477735" << 35;
        // Failure is -1, outside the 0 to 99 that two digits can give.
        QTest::newRow("cpf short") << false << "11144477" << -1;
        QTest::newRow("cpf not digits") << false << "11144477a" << -1;
        // Blanks alone do not make a formatted number. With a punctuation mark present, a blank
        // may stand in another separator's place, as in "111.444 777" below.
        QTest::newRow("cpf blanks unformatted") << false << "111 444 777" << -1;
        // The weights run 5 to 2 and then 9 to 2: the sum is 102, remainder 3, digit 8. The second
        // pass starts at weight 6: the sum is 120, remainder 10, digit 1.
        QTest::newRow("cnpj") << true << "112223330001" << 81;
        QTest::newRow("cnpj other") << true << "114447770001" << 61;
        QTest::newRow("cnpj formatted") << true << "11.222.333/0001" << 81;
        QTest::newRow("cnpj formatted with a blank") << true << "11 222.333/0001" << 81;
        QTest::newRow("cpf formatted with a blank") << false << "111.444 777" << 35;
        QTest::newRow("cnpj short") << true << "11222333000" << -1;
        QTest::newRow("cnpj empty") << true << "" << -1;
        // Remainders 0, 1 and 2 of each check digit: 0, 0 and 9.
        QTest::newRow("cpf first remainder 0") << false << "100000006" << 4;
        // Sum 10 + 2 = 12, remainder 1. Subtracting from 11 would give 10, which is no single
        // digit, so the digit is 0; the second digit 8 makes the result 08, returned as 8.
        QTest::newRow("cpf first remainder 1") << false << "100000001" << 8;
        // Sum 10 + 14 = 24, remainder 2, the smallest remainder that is subtracted: 11 - 2 = 9.
        QTest::newRow("cpf first remainder 2") << false << "100000007" << 95;
        QTest::newRow("cpf second remainder 0") << false << "100000002" << 80;
        QTest::newRow("cpf second remainder 1") << false << "100000028" << 10;
        QTest::newRow("cpf second remainder 2") << false << "100000000" << 19;
        QTest::newRow("cnpj first remainder 0") << true << "112223330005" << 5;
        QTest::newRow("cnpj first remainder 1") << true << "112223330014" << 4;
        QTest::newRow("cnpj first remainder 2") << true << "112223330006" << 96;
        // Both digits are 0 here, so 0 is a valid result and callers must test for -1, not for
        // zero.
        QTest::newRow("cnpj second remainder 0") << true << "112223330019" << 0;
        QTest::newRow("cnpj second remainder 1") << true << "112223330018" << 20;
        QTest::newRow("cnpj second remainder 2") << true << "112223330009" << 39;
    }
    void checkDigits() {
        QFETCH(bool, cnpj);
        QFETCH(QString, base);
        QFETCH(int, digits);
        QCOMPARE(cnpj ? DigitoCNPJ(base) : DigitoCPF(base), digits);
    }

    void validators_data() {
        QTest::addColumn<int>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: valid, no box
        // The texts are compared letter by letter, accents included, so a change of wording in the
        // library has to be repeated here.
        const QString cpf = QStringLiteral("CPF informado está incorreto. Verifique.");
        const QString cnpj = QStringLiteral("CPF/CNPJ informado está incorreto. Verifique.");
        const QString cpfSize = QStringLiteral("CPF esta com a quantidade de digito(s) incorreto.");
        const QString cpfDigit = QStringLiteral("CPF esta com o digito verificador invalido.");
        const QString cgcSize = QStringLiteral("CGC esta com a quantidade de digito(s) incorreto.");
        const QString cgcDigit = QStringLiteral("CGC esta com o digito verificador inválido.");
        QTest::newRow("cpf valid") << int(Cpf) << "11144477735"
                                   << "";
        // The typed 09 must match the computed 9, so the comparison has to be by value or with
        // padding.
        QTest::newRow("cpf check 09") << int(Cpf) << "12345678909"
                                      << "";
        // This validator drops blanks, even inside the number. The V51 one keeps them, so the same
        // text has twelve characters there and fails on its size.
        QTest::newRow("cpf blank inside") << int(Cpf) << "1114447773 5"
                                          << "";
        QTest::newRow("cpf blanks around") << int(Cpf) << "  11144477735 "
                                           << "";
        // DigitoCPF accepts a formatted base, but the validators want bare digits: the same
        // punctuation makes a correct number fail here.
        QTest::newRow("cpf formatted") << int(Cpf) << "111.444.777-35" << cpf;
        QTest::newRow("cpf wrong digit") << int(Cpf) << "11144477736" << cpf;
        QTest::newRow("cpf short") << int(Cpf) << "1114447773" << cpf;
        QTest::newRow("cpf letters in digits") << int(Cpf) << "111444777A5" << cpf;
        QTest::newRow("cpf sign in digits") << int(Cpf) << "111444777+5" << cpf;
        QTest::newRow("cpf letters in base") << int(Cpf) << "1114447X735" << cpf;
        QTest::newRow("cpf empty") << int(Cpf) << "" << cpf;
        QTest::newRow("cnpj valid") << int(Cnpj) << "11222333000181"
                                    << "";
        QTest::newRow("cnpj valid other") << int(Cnpj) << "11444777000161"
                                          << "";
        QTest::newRow("cnpj formatted") << int(Cnpj) << "11.222.333/0001-81" << cnpj;
        QTest::newRow("cnpj wrong digit") << int(Cnpj) << "11222333000182" << cnpj;
        QTest::newRow("cnpj short") << int(Cnpj) << "1122233300018" << cnpj;
        // Fourteen characters, but only thirteen digits: a blank does not stand for a missing
        // digit.
        QTest::newRow("cnpj blank first") << int(Cnpj) << " 1222333000181" << cnpj;
        QTest::newRow("v51 cpf valid") << int(CpfV51) << "11144477735"
                                       << "";
        // The V51 validators tell a wrong size from a wrong check digit, and the size is decided
        // first.
        QTest::newRow("v51 cpf blank kept") << int(CpfV51) << "1114447773 5" << cpfSize;
        QTest::newRow("v51 cpf wrong digit") << int(CpfV51) << "11144477736" << cpfDigit;
        QTest::newRow("cgc valid") << int(Cgc) << "11222333000181"
                                   << "";
        QTest::newRow("cgc short") << int(Cgc) << "112223330001" << cgcSize;
        QTest::newRow("cgc wrong digit") << int(Cgc) << "11222333000180" << cgcDigit;
    }
    void validators() {
        QFETCH(int, validator);
        QFETCH(QString, text);
        QFETCH(QString, message);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        bool ok = false;
        // Two functions are named ValidaCPF; the namespace qualifier selects the V51 one, which
        // differs in its messages and its treatment of blanks.
        switch (validator) {
            case Cpf:
                ok = ValidaCPF(text);
                break;
            case Cnpj:
                ok = ValidaCNPJ(text);
                break;
            case CpfV51:
                ok = vrFuncV51::ValidaCPF(text);
                break;
            case Cgc:
                ok = vrFuncV51::ValidaCGC(text);
                break;
        }
        // The message column also carries the expected result: empty means the number is valid and
        // nothing may be shown.
        QCOMPARE(ok, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(boxes.shown().isEmpty());
            return;
        }
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.shown()[0].caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes.shown()[0].buttons, ui::MsgButtons(ui::MsgButton::Ok));
    }

    void plates_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<bool>("valid");
        QTest::newRow("old") << "ABC1234" << true;
        // The rows limit letters and digits to four of each: this plate has four letters and three
        // digits, the older form three and four.
        QTest::newRow("mercosul") << "ABC1D23" << true;
        QTest::newRow("lower case") << "abc1234" << true;
        QTest::newRow("trimmed") << "  ABC1234 " << true;
        // A blank plate passes, so a caller that requires one must check for that itself.
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("five digits") << "AB12345" << false;
        QTest::newRow("five letters") << "ABCDE12" << false;
        QTest::newRow("six characters") << "ABC123" << false;
        QTest::newRow("eight characters") << "ABC12345" << false;
        // Four letters and four digits are within both limits, so only the length of eight refuses
        // this one.
        QTest::newRow("eight characters, four of each") << "ABCD1234" << false;
        QTest::newRow("eight characters with a sign") << "ABC-1234" << false;
        // The sign fills one of the seven places without adding to either count: two letters and
        // four digits.
        QTest::newRow("signs count as neither") << "AB-1234" << true;
        QTest::newRow("accented letter counts as neither") << "ÁBCD123" << true;
    }
    void plates() {
        QFETCH(QString, plate);
        QFETCH(bool, valid);
        QCOMPARE(PlacaValida(plate), valid);
    }

    void plateKeys_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("passes");
        QTest::newRow("fourth letter") << "ABC" << QChar(u'D') << true;
        // The check runs before the key is added: four letters are already there, so a fifth is
        // refused in either case.
        QTest::newRow("fifth letter") << "ABCD" << QChar(u'e') << false;
        QTest::newRow("fifth digit") << "A1234" << QChar(u'5') << false;
        QTest::newRow("digit after letters") << "ABCD" << QChar(u'1') << true;
        // The first seven characters hold three letters, so D is the fourth; counting the whole
        // text would find six. The filter also passes a key when the text is already longer than a
        // plate, so it does not limit the length.
        QTest::newRow("only first seven count") << "ABC1234XYZ" << QChar(u'D') << true;
        QTest::newRow("the seventh counts") << "ABC1234" << QChar(u'5') << false;
        QTest::newRow("the eighth does not count") << "ABCD123E" << QChar(u'4') << true;
        QTest::newRow("sign") << "" << QChar(u'-') << false;
        QTest::newRow("accented letter") << "" << QChar(u'ç') << false;
        QTest::newRow("blank") << "AB" << QChar(u' ') << false;
        // Backspace, copy and paste arrive as characters 8, 3 and 22 and must pass even when the
        // letters are at their limit, or a full field could not be corrected.
        QTest::newRow("backspace when full") << "ABCD1234" << QChar(8) << true;
        QTest::newRow("copy") << "ABCD1234" << QChar(3) << true;
        QTest::newRow("paste") << "ABCD1234" << QChar(22) << true;
        QTest::newRow("fourth digit") << "ABC123" << QChar(u'4') << true;
        // Only those three control keys pass.
        for (int c : {2, 4, 7, 9, 21, 23})
            QTest::addRow("control %d", c) << "AB" << QChar(c) << false;
    }
    void plateKeys() {
        QFETCH(QString, current);
        QFETCH(QChar, key);
        QFETCH(bool, passes);
        // The filter rewrites its argument, so it gets a copy and the original key stays available
        // as the expected value.
        QChar typed = key;
        FiltraTeclaPlaca(current, typed);
        QCOMPARE(typed, passes ? key : QChar(0));
    }
};

// The generated tst_lib_docs.moc is included at the end because Q_OBJECT stands in a .cpp file and
// the moc code needs the complete class.
QTEST_GUILESS_MAIN(TestLibDocs)
#include "tst_lib_docs.moc"
