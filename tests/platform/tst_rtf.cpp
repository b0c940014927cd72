/*
 * Tests the RTF reader and writer as a pair. Texts go through readRtf into a QTextDocument, and
 * the result is compared as plain text (plano) or as a list with the indent and the look of each
 * run (trechos). Several slots pass the document on to writeRtf and read the output again, so the
 * writer is judged by what the reader makes of it. The table-driven slots cover single constructs
 * and broken input; the others use the stored AE text, a document built through a cursor, and
 * random damage to the stored text.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "platform/text/RtfCodec.h"

using kdv::text::readRtf;
using kdv::text::writeRtf;

namespace {

// The AE recommendations text as the customer register stores it by default.
QString textoAE() {
    // KDV_RTF_DIR has to come from the build as a string literal, since it is joined to the file
    // name at compile time.
    QFile f(QStringLiteral(KDV_RTF_DIR "/ae_padrao.rtf"));
    // A missing file ends the whole program, because an empty text would leave textoMutilado with
    // nothing to cut.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("ae_padrao.rtf missing");
    // Latin-1 maps each byte to one character, so bytes above 7f reach the reader one for one.
    return QString::fromLatin1(f.readAll());
}

QString plano(const QString& rtf) {
    QTextDocument d;
    readRtf(rtf, d);
    return d.toPlainText();
}

// Each run of the document with its look: text, bold, colour, font, size.
QStringList trechos(const QTextDocument& d) {
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        // The document keeps margins in pixels and RTF counts indents in twips, 15 to the pixel at
        // 96 dpi: an indent of 1068 is a margin of 71.2 and comes back here as 1068. Rounding
        // removes the floating-point remainder.
        QString linha = QStringLiteral("[li%1]").arg(qRound(b.blockFormat().leftMargin() * 15));
        // An empty paragraph has no fragments, so its entry is the indent alone, as in "[li1068]".
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The colour is left empty when the run sets none, which keeps default text apart from
            // text explicitly set to black.
            linha +=
                QStringLiteral("<%1|%2|%3|%4|%5>")
                    .arg(it.fragment().text(),
                         f.fontWeight() >= QFont::Bold ? QStringLiteral("b") : QString(),
                         f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                     : QString(),
                         f.fontFamilies().toStringList().value(0))
                    .arg(f.fontPointSize());
        }
        out << linha;
    }
    return out;
}

QStringList trechos(const QString& rtf) {
    QTextDocument d;
    readRtf(rtf, d);
    return trechos(d);
}

}  // namespace

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void leTexto_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("texto");
        QTest::newRow("plain text") << "ABC {x}"
                                    << "ABC {x}";
        // One space ends a control word and belongs to it; a second one is text. So "a\b  b" gives
        // "a b", while the space after \b0 vanishes.
        QTest::newRow("words and delimiter") << R"({\rtf1\ansi a\b  b\b0 c})"
                                             << "a bc";
        QTest::newRow("cp1252 accents") << R"({\rtf1 Recomenda\'e7\'f5es \'c0})"
                                        << "Recomendações À";
        QTest::newRow("cp1252 above 7f") << R"({\rtf1 \'80 \'93x\'94})"
                                         << "€ “x”";
        QTest::newRow("unicode, one fallback") << R"({\rtf1\uc1 \u8364?x})"
                                               << "€x";
        QTest::newRow("unicode, hex fallback") << R"({\rtf1\uc1\u233\'e9!})"
                                               << "é!";
        QTest::newRow("unicode negative")
            << R"({\rtf1\uc1\u-10179?\u-8694?})" << QString::fromUtf8("\xF0\x9F\x98\x8A");
        QTest::newRow("uc2 skips two") << R"({\rtf1\uc2\u233 abc})"
                                       << "éc";
        QTest::newRow("uc0 skips none") << R"({\rtf1\uc0\u233 x})"
                                        << "éx";
        // The count of 2 ends with its group, so the outer count of 1 applies again and only "b"
        // is skipped.
        QTest::newRow("uc scoped to group") << R"({\rtf1{\uc2 a}\u233 bc})"
                                            << "aéc";
        QTest::newRow("paragraphs and tab") << R"({\rtf1 1.\tab A\par B\par})"
                                            << "1.\tA\nB\n";
        QTest::newRow("escaped symbols") << R"({\rtf1 \{\}\\\~x})" << QStringLiteral("{}\\ x");
        QTest::newRow("skipped destinations")
            << R"({\rtf1{\*\generator Msftedit 5.41;}{\info{\title T}}{\*\x{y}}ok})"
            << "ok";
        QTest::newRow("font and colour tables hold no text")
            << R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl ;\red8\green0\blue0;}x})"
            << "x";
        // Raw line ends only wrap the RTF source; a paragraph needs \par.
        QTest::newRow("line ends are no text") << "{\\rtf1 a\r\nb\r\n}"
                                               << "ab";
        // A plain text keeps its lines and drops what a formatted text cannot hold, so it reads
        // the same once written.
        QTest::newRow("plain text with control characters")
            << QStringLiteral("A") + QChar(1) + QStringLiteral("B\nC") + QChar(0) +
                   QStringLiteral("D")
            << "AB\nCD";
    }
    void leTexto() {
        QFETCH(QString, rtf);
        QFETCH(QString, texto);
        QCOMPARE(plano(rtf), texto);
        // Each row also makes the round trip: what was read is written, read again, and must give
        // the same plain text.
        QTextDocument d;
        readRtf(rtf, d);
        QCOMPARE(plano(writeRtf(d)), d.toPlainText());
    }

    // The stored AE text: its lines, bold title in dark red, the bold firm name, the indented
    // closing block in red, fonts and sizes from the tables.
    void leTextoAE() {
        QTextDocument d;
        readRtf(textoAE(), d);
        const QStringList linhas = d.toPlainText().split(QLatin1Char('\n'));
        // The lines are blocks 0 to 20, so linhas, trechos and findBlockByNumber share the same
        // numbers below.
        QCOMPARE(linhas.size(), 21);
        QCOMPARE(linhas[0], QStringLiteral("Recomendações durante o transporte"));
        QCOMPARE(linhas[4], QStringLiteral("1.\tInformar via macro, início de viagem, todas as "
                                           "paradas, reinício, chegada ao cliente e fim de "
                                           "viagem."));
        QCOMPARE(linhas[13], QStringLiteral("10.   Em caso de sinistro, registrar o B.O. na "
                                            "delegacia da ocorrência ou a mais próxima."));
        QVERIFY(linhas[2].contains(QStringLiteral("a TarVello lembra os")));
        const QStringList t = trechos(d);
        QCOMPARE(t[0],
                 QStringLiteral("[li0]<Recomendações durante o transporte|b|#080000|Arial|10>"));
        QVERIFY2(t[2].contains(QStringLiteral("<TarVello|b||Arial|10>")), qPrintable(t[2]));
        QCOMPARE(t[16], QStringLiteral("[li1068]<Tenha sempre em mãos a autorização de "
                                       "embarque.|b||Arial|10>"));
        QCOMPARE(t[14], QStringLiteral("[li1068]"));
        // With no run in the paragraph, its look can only be read from the block's own character
        // format.
        const QTextCharFormat vazio = d.findBlockByNumber(14).charFormat();
        QCOMPARE(vazio.foreground().color(), QColor(255, 0, 0));
        QVERIFY(vazio.fontWeight() >= QFont::Bold);
        // The last paragraph: spacing 200 after, line spacing 276 as a multiple, Calibri 11.
        QCOMPARE(t[20], QStringLiteral("[li0]"));
        const QTextBlock ultimo = d.findBlockByNumber(19);
        QCOMPARE(qRound(ultimo.blockFormat().bottomMargin() * 15), 200);
        // Multiple line spacing is counted in 240ths of a line: 276 / 240 = 1.15, held by the
        // document as 115 percent.
        QCOMPARE(ultimo.blockFormat().lineHeight(), 115.0);
        QCOMPARE(ultimo.charFormat().fontFamilies().toStringList(), QStringList{"Calibri"});
        QCOMPARE(ultimo.charFormat().fontPointSize(), 11.0);
    }

    // What is written reads back the same: text, runs and paragraph settings; twice written gives
    // the same text.
    void idaEVolta() {
        QTextDocument d;
        readRtf(textoAE(), d);
        const QString escrito = writeRtf(d);
        QVERIFY(escrito.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252")));
        QVERIFY(escrito.contains(QStringLiteral("Recomenda\\'e7\\'f5es")));
        QCOMPARE(trechos(escrito), trechos(d));
        QCOMPARE(plano(escrito), d.toPlainText());
        QTextDocument de;
        readRtf(escrito, de);
        // The second writing must equal the first, so loading and saving an unchanged text over
        // and over does not keep altering it.
        QCOMPARE(writeRtf(de), escrito);

        QTextDocument livre;
        QTextCursor c(&livre);
        QTextCharFormat azul;
        azul.setForeground(QColor(0, 0, 200));
        azul.setFontItalic(true);
        azul.setFontFamilies({QStringLiteral("Arial")});
        // This mixes characters cp1252 has (ç, ã, €), the three RTF needs escaped, a tab and a
        // check mark cp1252 lacks. The trailing space must survive right before a change of
        // format.
        c.insertText(QStringLiteral("ção€ {x}\\ a\tb ✓ "), azul);
        QTextCharFormat grande;
        grande.setFontPointSize(18);
        grande.setFontWeight(QFont::Bold);
        grande.setFontFamilies({QStringLiteral("Times New Roman")});
        c.insertText(QStringLiteral("fim"), grande);
        const QString rtf = writeRtf(livre);
        // The check mark is U+2713, 10003 in decimal, written with one "?" as its fallback.
        QVERIFY2(rtf.contains(QStringLiteral("\\u10003?")), qPrintable(rtf));
        QCOMPARE(plano(rtf), livre.toPlainText());
        QCOMPARE(trechos(rtf), trechos(livre));
    }

    // A field token typed into the stored text through a cursor keeps the text's look: written
    // and read again, the plain text, the bold runs and the colours are the edited ones.
    void insercaoDeCampo() {
        QTextDocument d;
        readRtf(textoAE(), d);
        const QString antes = d.toPlainText();
        QTextCursor c(&d);
        // An index into the plain text serves as a cursor position because each character and each
        // paragraph break counts as one in both.
        c.setPosition(antes.indexOf(QStringLiteral("lembra")));
        // insertText without a format takes the one at the cursor, here that of the space after
        // the bold firm name. The last check below shows that the bold run did not grow.
        c.insertText(QStringLiteral("NOMECLIENTE"));
        QString esperado = antes;
        esperado.insert(antes.indexOf(QStringLiteral("lembra")), QStringLiteral("NOMECLIENTE"));
        QCOMPARE(d.toPlainText(), esperado);
        const QString escrito = writeRtf(d);
        QCOMPARE(plano(escrito), esperado);
        QCOMPARE(trechos(escrito), trechos(d));
        QVERIFY(trechos(escrito)[2].contains(QStringLiteral("<TarVello|b||Arial|10>")));
    }

    // Hostile texts end quietly with what could be read.
    void entradaHostil_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("texto");
        QTest::newRow("missing closing brace") << R"({\rtf1 abc)"
                                               << "abc";
        QTest::newRow("closing braces too many") << R"({\rtf1 a}}}}b)"
                                                 << "ab";
        QTest::newRow("truncated hex escape") << R"({\rtf1 x\'4)"
                                              << "x";
        // Without hex digits only the \' is dropped; the characters after it stay as text.
        QTest::newRow("hex escape without digits") << R"({\rtf1 x\'zzy})"
                                                   << "xzzy";
        QTest::newRow("backslash at the end") << "{\\rtf1 x\\"
                                              << "x";
        QTest::newRow("huge parameter") << R"({\rtf1\fs99999999999999999999 x\u99999999999 y})"
                                        << "x";
        QTest::newRow("huge uc") << R"({\rtf1\uc999999999\u65 abcdefghijklmnopqrstuvwxyz})"
                                 << "Aqrstuvwxyz";
        // A reader that called itself for each brace would risk running out of stack here.
        QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, '{') + "x"
                                      << "x";
        QTest::newRow("unterminated destination") << R"({\rtf1 a{\*\generator b)"
                                                  << "a";
        QTest::newRow("colour index out of the table") << R"({\rtf1\cf99 x})"
                                                       << "x";
        QTest::newRow("long control word")
            << QStringLiteral("{\\rtf1\\") + QString(5000, 'a') + " x}"
            << "x";
    }
    void entradaHostil() {
        QFETCH(QString, rtf);
        QFETCH(QString, texto);
        QCOMPARE(plano(rtf), texto);
    }

    // A short fuzz: the stored text cut, with braces, backslashes and digits dropped in at random
    // places; reading and writing it back must end.
    void textoMutilado() {
        const QString base = textoAE();
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator r(85);
        const QString lixo = QStringLiteral("{}\\'9u-*;\r\n ");
        for (int i = 0; i < 1500; ++i) {
            // The upper bound is exclusive; the + 1 lets the cut keep the whole text, and 0 leaves
            // it empty.
            QString t = base.left(r.bounded(base.size() + 1));
            for (int k = r.bounded(1, 12); k > 0; --k) {
                const int pos = r.bounded(int(t.size()) + 1);
                // About one edit in three removes 1 to 5 characters, the rest insert one. The
                // position may equal the length, which is valid for inserting but is pulled back
                // to the last character for removing.
                if (r.bounded(3) == 0 && !t.isEmpty())
                    t.remove(qMin(pos, int(t.size()) - 1), r.bounded(1, 6));
                else
                    t.insert(pos, lixo[r.bounded(int(lixo.size()))]);
            }
            QTextDocument d;
            readRtf(t, d);
            const QString escrito = writeRtf(d);
            // Beyond ending, the damaged text must survive the round trip: whatever was read from
            // it is read again after writing.
            QCOMPARE(plano(escrito), d.toPlainText());
        }
    }
};

// The macro supplies main with an application object. The class has Q_OBJECT inside a .cpp, so the
// moc output is included after it.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
