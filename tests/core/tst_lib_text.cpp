// Text routines: e-mail lists, splitting, accents, masks, quoting, padding and status names.

#include <QtTest>

#include "core/lib/NumberText.h"
#include "core/lib/UAcentos.h"
#include "core/lib/UMascara.h"
#include "core/lib/USituacoes.h"
#include "core/lib/UTexto.h"

using namespace kdv;

// Qt Test pairs a slot with the one of the same name plus "_data". The data slot fills a table,
// and the test slot then runs once per row, reading its cells by column name with QFETCH. The
// cells of a newRow must follow the order and the types of the addColumn calls, and the name in
// QFETCH must match the column's. quotingAndPadding has no table and runs once.
class TestLibText : public QObject {
    Q_OBJECT
private slots:
    // Numbers as the operator reads them: a decimal comma, no grouping, no exponent, and no
    // more digits than the 15 significant ones the program shows of a floating value.
    void numberTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // This value is 0.091 as a double shows it at 17 digits. Cut to 15 significant digits it
        // is 0.0910000000000000, and dropping the trailing zeros leaves "0,091".
        QTest::newRow("width of the map's default view") << 0.090999999999999994 << "0,091";
        // In binary the sum is 0.30000000000000004. The stray 4 stands at the 17th significant
        // digit, so rounding to 15 removes it.
        QTest::newRow("sum that misses its decimal") << 0.1 + 0.2 << "0,3";
        QTest::newRow("half") << 0.5 << "0,5";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero is a double of its own with the sign bit set, though it compares equal to
        // 0.0. The text must not show that sign as "-0".
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -0.25 << "-0,25";
        QTest::newRow("thousands without grouping") << 1234.5 << "1234,5";
        QTest::newRow("small without exponent") << 0.00001 << "0,00001";
        // The result has 17 digits before the comma, more than the 15 significant ones, so the
        // places behind them have to be filled with zeros rather than cut.
        QTest::newRow("large without exponent") << 1.5e16 << "15000000000000000";
        QTest::newRow("fifteen digits kept") << 1.23456789012345 << "1,23456789012345";
        // The 15th significant digit is 5 and the 16th is 6, so the 5 goes up: ...12345|6 becomes
        // ...12346.
        QTest::newRow("sixteenth digit rounded") << 1.234567890123456 << "1,23456789012346";
        // The first 15 digits are all nines and the 16th is 8. Rounding up carries through the
        // whole number to 10.0000000000000, whose zeros and comma must then go.
        QTest::newRow("rounding carries to a new digit") << 9.999999999999998 << "10";
        QTest::newRow("a thousandth of a kilometre") << 0.001 << "0,001";
    }
    void numberTexts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberText(value), text);
    }

    void emailLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two by semicolon") << "ana@kdv.com.br;joao.silva@ex-emplo.com" << true;
        QTest::newRow("separated by blank") << "a@b.com c@d.com" << true;
        QTest::newRow("quoted item") << "\"a@b.com\"; c_d@e.org" << true;
        QTest::newRow("trailing semicolon") << "a@b.com;" << true;
        // An empty item between two addresses is passed over, as is the one behind a trailing
        // semicolon. A text without a single address is still refused, as the "empty" and "blank"
        // rows show.
        QTest::newRow("empty item between") << "a@b.com;;c@d.com" << true;
        // A second at sign does not make the address invalid. The first one ends the local part,
        // and "b@c" is taken as the domain.
        QTest::newRow("second at in domain") << "a@b@c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("no at") << "a@b.com;ab.com" << false;
        QTest::newRow("ends with at") << "a@" << false;
        QTest::newRow("starts with at") << "@b.com" << false;
        QTest::newRow("local starts with dot") << ".a@b.com" << false;
        QTest::newRow("local ends with underscore") << "a_@b.com" << false;
        QTest::newRow("domain starts with dash") << "a@-b.com" << false;
        QTest::newRow("domain ends with dot") << "a@b.com." << false;
        QTest::newRow("bang in local part") << "a!b@c.com" << false;
        QTest::newRow("accented letter") << "joão@b.com" << false;
        QTest::newRow("comma is no separator") << "a@b.com,c@d.com" << false;
    }
    void emailLists() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(ValidaListaEmails(text), valid);
    }

    // Semicolons and blanks both part items, but they count differently. A run of blanks, or
    // blanks around a semicolon, parts just once and leaves no empty item, while a semicolon at
    // the end adds an empty one.
    void delimitedItems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("semicolons") << "a;b" << QStringList{"a", "b"};
        QTest::newRow("blanks") << " a  b " << QStringList{"a", "b"};
        QTest::newRow("blanks around delimiter") << "a ; b" << QStringList{"a", "b"};
        QTest::newRow("quoted with blank") << "\"a b\";c" << QStringList{"a b", "c"};
        // Without the C++ escapes the text is "x""y" with its quotes. The outer pair encloses the
        // item and the doubled quote inside stands for one, which gives x"y.
        QTest::newRow("doubled quote") << "\"x\"\"y\"" << QStringList{"x\"y"};
        // A quote that is not closed runs to the end of the text, so the semicolon behind it
        // belongs to the item and does not part it.
        QTest::newRow("unclosed quote") << "\"x;y" << QStringList{"x;y"};
        QTest::newRow("delimiter last") << "a;" << QStringList{"a", ""};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void delimitedItems() {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(ItensDelimitados(text), items);
    }

    void split_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QStringList>("after");
        // Three commas give four pieces. The second is empty because two commas touch, and the
        // last because the text ends with one.
        QTest::newRow("empty pieces kept") << QStringList{} << "a,,b,"
                                           << "," << QStringList{"a", "", "b", ""};
        QTest::newRow("no separator") << QStringList{} << "abc"
                                      << "," << QStringList{"abc"};
        QTest::newRow("only separator") << QStringList{} << ","
                                        << "," << QStringList{"", ""};
        // An empty text adds nothing, not even an empty piece, so the list keeps its single "x".
        QTest::newRow("empty text") << QStringList{"x"} << ""
                                    << "," << QStringList{"x"};
        QTest::newRow("appends") << QStringList{"x"} << "a,b"
                                 << "," << QStringList{"x", "a", "b"};
        // With more than one separator character the list must be empty at the start. Here it
        // already holds "x", so it comes back as it was and "a,b" is not split.
        QTest::newRow("several, list not empty") << QStringList{"x"} << "a,b"
                                                 << ",;" << QStringList{"x"};
        // On an empty list two separators are accepted, but the split is made at the first one,
        // the comma. The semicolon stays inside "a;b".
        QTest::newRow("several, first only") << QStringList{} << "a;b,c"
                                             << ",;" << QStringList{"a;b", "c"};
    }
    void split() {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QString, separators);
        QFETCH(QStringList, after);
        // SeparaTexto adds its pieces to the list it is given, so "before" is input and output at
        // once and is what gets compared.
        SeparaTexto(before, text, separators);
        QCOMPARE(before, after);
    }

    // The source and target texts work by position: a character found in the source is replaced by
    // the one at the same place in the target, and is dropped when the target has none there.
    void accents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("result");
        QTest::newRow("command letters") << "Ação É ótima, coração" << kAcentosComando
                                         << kSemAcentosComando << "Acao E otima, coracao";
        // The two blanks at the end of the result are those on either side of the group of loose
        // accents. The accents and the two ordinal signs vanish, but the blanks around them are
        // not merged.
        QTest::newRow("command signs dropped")
            << "R$ 50% #1 a&b 'x' \"y\" e@f ~^`´¨ ªº" << kAcentosComando << kSemAcentosComando
            << "R 50 1 ab x y ef  ";
        // Brackets and the asterisk become one blank each, without merging. Between 1 and 2 stand
        // ")*[", which gives three blanks, and between 2 and 3 stand "]{", which gives two. The
        // ordinal sign, the quote and the at sign at the end are dropped.
        QTest::newRow("export brackets become blanks")
            << "P(1)*[2]{3} nº\"@" << kSinaisExportacao << kBrancosExportacao << "P 1   2  3  n";
        QTest::newRow("sign replaced when not a dropped one") << "a*b"
                                                              << "*"
                                                              << "-"
                                                              << "a-b";
        // The target holds one character for three in the source: "a" becomes "x", while "b" and
        // "c" have no counterpart and drop out.
        QTest::newRow("short replacements drop") << "abc"
                                                 << "abc"
                                                 << "x"
                                                 << "x";
        QTest::newRow("untouched") << "Rua 7" << kAcentosComando << kSemAcentosComando << "Rua 7";
    }
    void accents() {
        QFETCH(QString, text);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, result);
        QCOMPARE(RemoveAcentos(text, source, target), result);
    }

    // The text is poured into the mask from left to right. Mask characters such as 9, L and A are
    // slots that take a fitting character, other characters are literals that are written by
    // themselves, and slots left open show as blanks.
    void masks_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("cpf") << "999.999.999-99"
                             << "11144477735"
                             << "111.444.777-35";
        QTest::newRow("cnpj") << "99.999.999/9999-99"
                              << "11222333000181"
                              << "11.222.333/0001-81";
        // The dots and the dash typed by the operator fall on the mask's own literals and are not
        // written twice, so formatted and bare digits give the same result.
        QTest::newRow("cpf typed formatted") << "999.999.999-99"
                                             << "111.444.777-35"
                                             << "111.444.777-35";
        QTest::newRow("short text leaves blanks") << "999.999.999-99"
                                                  << "123"
                                                  << "123.   .   -  ";
        // "12" leaves one slot open before the dot. The typed dot closes that field: the open slot
        // becomes a blank and the 3 goes to the first slot behind the dot.
        QTest::newRow("closing literal skips the field") << "999.999"
                                                         << "12.3"
                                                         << "12 .3  ";
        // After "1" two slots are still open, so this dot does not close the field. It is ignored
        // and the 2 takes the second slot, unlike in the row above.
        QTest::newRow("literal not closing the field") << "999.999"
                                                       << "1.2"
                                                       << "12 .   ";
        QTest::newRow("plate") << "LLl-0000"
                               << "ABC1234"
                               << "ABC-1234";
        QTest::newRow("plate with dash typed") << "LLl-0000"
                                               << "abc-1234"
                                               << "abc-1234";
        QTest::newRow("upper case") << ">LLL-0000"
                                    << "abc1234"
                                    << "ABC-1234";
        // ">" turns on upper case for the slots behind it, and "<>" together ends the conversion.
        // So "a" becomes "A" and "b" stays as typed.
        QTest::newRow("case off again") << ">L<>L"
                                        << "ab"
                                        << "Ab";
        QTest::newRow("lower case") << "<LL"
                                    << "AB"
                                    << "ab";
        QTest::newRow("mercosul") << "AAAAAAA"
                                  << "ABC1D23"
                                  << "ABC1D23";
        // The dash fits no slot and uses none up. C therefore takes the third place, and the four
        // slots left become blanks.
        QTest::newRow("unfit ignored") << "AAAAAAA"
                                       << "AB-C"
                                       << "ABC    ";
        QTest::newRow("text too long") << "000"
                                       << "12345"
                                       << "123";
        QTest::newRow("escaped literals") << "\\(00\\)0"
                                          << "123"
                                          << "(12)3";
        // The mask reads \900 once C++ has resolved the escape. The escaped 9 is a literal, so the
        // digits 1 and 2 go to the two 0 slots and the result is 912.
        QTest::newRow("escaped mask character") << "\\900"
                                                << "12"
                                                << "912";
        QTest::newRow("blank literal") << "LL_00"
                                       << "ab12"
                                       << "ab 12";
        QTest::newRow("sign slot") << "#00"
                                   << "-12"
                                   << "-12";
        QTest::newRow("any character") << "CC"
                                       << "%!"
                                       << "%!";
        // The "!" is an option and takes no room in the result: the four digits fill the four 9
        // slots as they would without it.
        QTest::newRow("leading blank option") << "!99/99"
                                              << "1231"
                                              << "12/31";
        QTest::newRow("empty text") << "99:99"
                                    << ""
                                    << "  :  ";
    }
    void masks() {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(FormataMascara(mask, text), result);
    }

    void quotingAndPadding() {
        QCOMPARE(AspasSimples(QStringLiteral("O'Hara")), QStringLiteral("'O''Hara'"));
        QCOMPARE(AspasSimples(QString()), QStringLiteral("''"));
        // Just the character chosen as the quote is doubled inside the text. The single quote in
        // the middle stays as it is.
        QCOMPARE(AspasCom(QStringLiteral("a\"b'c"), u'"'), QStringLiteral("\"a\"\"b'c\""));
        // A blank given as the quote character stands for the single quote, which is then also the
        // one doubled inside.
        QCOMPARE(AspasCom(QStringLiteral("it's"), u' '), QStringLiteral("'it''s'"));
        QCOMPARE(CompletaEsquerda(QStringLiteral("7"), u'0', 3), QStringLiteral("007"));
        // Padding does not shorten: a text longer than the wanted width comes back whole.
        QCOMPARE(CompletaEsquerda(QStringLiteral("1234"), u'0', 3), QStringLiteral("1234"));
        QCOMPARE(CompletaEsquerda(QString(), u'x', 2), QStringLiteral("xx"));
        QCOMPARE(ContaCaractere(QStringLiteral("a;b;;c"), u';'), 3);
        QCOMPARE(ContaCaractere(QString(), u';'), 0);
        QCOMPARE(ContaCaractere(QStringLiteral("Aaá"), u'a'), 1);  // the character itself only
        // The two choices have different types, a number and a text, so the answer is compared as
        // a QVariant.
        QCOMPARE(IIf(true, 1, QStringLiteral("x")), QVariant(1));
        QCOMPARE(IIf(false, 1, QStringLiteral("x")), QVariant(QStringLiteral("x")));
    }

    // The routine number chooses the function in statusNames below: 0 monitoring, 1 trip, 2 check,
    // 3 nconf. The same code has another meaning in each, for instance 4 is "ENCERRADA" for
    // monitoring but "CANCELADO" for a check.
    void statusNames_data() {
        QTest::addColumn<int>("routine");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("monitoring 1") << 0 << 1 << "EM ANDAMENTO";
        QTest::newRow("monitoring 4") << 0 << 4 << "ENCERRADA";
        QTest::newRow("monitoring other") << 0 << 0 << "INDEFINIDA";
        QTest::newRow("trip 0") << 1 << 0 << "NOVA";
        QTest::newRow("trip 2") << 1 << 2 << "CONCLUÍDA";
        QTest::newRow("trip other") << 1 << 4 << "NAO IDENTIFICADO";
        QTest::newRow("check 3") << 2 << 3 << "NAO INDICADO";
        QTest::newRow("check 13") << 2 << 13 << "EM ANÁLISE";
        // Checks have no name for an unknown code in this table: 0, 7, 8, 12 and 14 give the
        // waiting text, where the other routines answer "INDEFINIDA" or "NAO IDENTIFICADO".
        QTest::newRow("check 0") << 2 << 0 << "AGUARDANDO PESQUISA";
        QTest::newRow("check 8") << 2 << 8 << "AGUARDANDO PESQUISA";
        QTest::newRow("nconf 0") << 3 << 0 << "NOVO";
        QTest::newRow("nconf 11") << 3 << 11 << "ENVIADO";
        QTest::newRow("nconf other") << 3 << 1 << "NAO IDENTIFICADO";
        // Every listed code of each routine, and the codes just beside the list.
        QTest::newRow("monitoring 2") << 0 << 2 << "SUSPENSA";
        QTest::newRow("monitoring 3") << 0 << 3 << "CANCELADA";
        QTest::newRow("monitoring 5") << 0 << 5 << "INDEFINIDA";
        QTest::newRow("trip 1") << 1 << 1 << "EM ANDAMENTO";
        QTest::newRow("trip 3") << 1 << 3 << "CANCELADA";
        // The trip codes start at 0, so the code just below the list is negative.
        QTest::newRow("trip -1") << 1 << -1 << "NAO IDENTIFICADO";
        QTest::newRow("check 1") << 2 << 1 << "EM PESQUISA";
        QTest::newRow("check 2") << 2 << 2 << "INDICADO";
        QTest::newRow("check 4") << 2 << 4 << "CANCELADO";
        QTest::newRow("check 5") << 2 << 5 << "AGUARDANDO CONTATO";
        QTest::newRow("check 6") << 2 << 6 << "CADASTRO EXPIRADO";
        QTest::newRow("check 7") << 2 << 7 << "AGUARDANDO PESQUISA";
        QTest::newRow("check 12") << 2 << 12 << "AGUARDANDO PESQUISA";
        QTest::newRow("check 14") << 2 << 14 << "AGUARDANDO PESQUISA";
        QTest::newRow("nconf 3") << 3 << 3 << "PRAZO EXPIRADO";
        QTest::newRow("nconf 6") << 3 << 6 << "EM ANDAMENTO";
        QTest::newRow("nconf 7") << 3 << 7 << "AGENDAMENTO";
        QTest::newRow("nconf 10") << 3 << 10 << "BAIXADO";
        // The named nconf codes have gaps between them (0, 3, 6, 7, 10, 11), so a code inside the
        // range, such as 2, can be unknown too.
        QTest::newRow("nconf 2") << 3 << 2 << "NAO IDENTIFICADO";
        QTest::newRow("nconf 12") << 3 << 12 << "NAO IDENTIFICADO";
    }
    void statusNames() {
        QFETCH(int, routine);
        QFETCH(int, code);
        QFETCH(QString, name);
        // The last branch takes every routine other than 0, 1 and 2. A further routine needs its
        // own branch here before rows can use its number.
        const QString got = routine == 0   ? DescSituacaoMonitoracao(code)
                            : routine == 1 ? DescSituacaoViagem(code)
                            : routine == 2 ? DescSituacaoPesquisa(code)
                                           : DescSituacaoNConf(code);
        QCOMPARE(got, name);
    }
};

QTEST_GUILESS_MAIN(TestLibText)
#include "tst_lib_text.moc"
