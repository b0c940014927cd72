// Macro masks read as fill-in forms in both syntaxes, and the texts a macro is queued with.

#include <QtTest>

#include "tech/lib/MascaraMacro.h"
#include "tech/lib/TextosMacro.h"

using namespace kdv::tech;

namespace {

// "R line,column+gaps 'caption'" for a label, "C line,column+gaps template" for a field.
QStringList descreve(const FormularioMacro& f) {
    // A caption stands in quotes so that its blanks show, as in ' Data:', and a field shows its
    // template bare. "Hora:_01100" gives two entries, "R 0,0+0 'Hora:'" and "C 0,5+0 99:99". The
    // free text goes into the last arg() of the chain, so a percent sign in a caption is not taken
    // for a marker by a later call.
    QStringList lista;
    for (const ElementoFormulario& e : f.elementos)
        lista << QStringLiteral("%1 %2,%3+%4 %5")
                     .arg(e.campo ? QLatin1Char('C') : QLatin1Char('R'))
                     .arg(e.linha)
                     .arg(e.coluna)
                     .arg(e.folgas)
                     .arg(e.campo ? e.modelo : QLatin1Char('\'') + e.texto + QLatin1Char('\''));
    return lista;
}

// Macro 12, as the picker of the window of that kind shows it.
MacroEscolhida macro12(TipoFormulario tipo, const QString& mascara) {
    // The first value depends on the kind: Jabur gets the number "12", both Autotrac kinds get the
    // description. The expected command texts rest on this, "12 - ..." for Jabur and "Parada
    // programada" for Autotrac.
    const QString descricao = QStringLiteral("Parada programada");
    return {tipo == TipoFormulario::Jabur ? QStringLiteral("12") : descricao, QStringLiteral("12"),
            mascara, QStringLiteral("MSG"), descricao};
}

}  // namespace

// The tests are driven by tables: Qt Test runs a slot once for each row of the function of the
// same name ending in _data. A row must give its values in the order and type of the addColumn()
// calls, and QFETCH must name the column exactly, or the test aborts.
class TestMascaraMacro : public QObject {
    Q_OBJECT

private slots:
    // A placeholder is '_' and five digits, and "\\" in these literals is the one backslash that
    // ends a line. Columns count characters of captions and templates: 'Hora:' takes 0 to 4, 99:99
    // takes 5 to 9, so ' Data:' starts at 10. The number after '+' counts the fields already
    // passed on that line, hence +1 from there on and +0 again on the next line.
    void autotrac_data() {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("formulario");
        QTest::newRow("labels and fields with their positions")
            << "Hora:_01100 Data:_00900\\Motivo:_00012"
            << QStringList{"R 0,0+0 'Hora:'", "C 0,5+0 99:99",     "R 0,10+1 ' Data:'",
                           "C 0,16+1 99/99",  "R 1,0+0 'Motivo:'", "C 1,7+0 cccccccccccc"};
        QTest::newRow("labels only")
            << "Aguarde\\\\Contato" << QStringList{"R 0,0+0 'Aguarde'", "R 2,0+0 'Contato'"};
        QTest::newRow("empty mask") << "" << QStringList{};
        QTest::newRow("text after the last field stays on its line")
            << "Chegada:_01100 h\\Fim"
            << QStringList{"R 0,0+0 'Chegada:'", "C 0,8+0 99:99", "R 0,13+1 ' h'", "R 1,0+0 'Fim'"};
        QTest::newRow("fields side by side")
            << "_00003_00002" << QStringList{"C 0,0+0 ccc", "C 0,3+1 cc"};
        // A placeholder that cannot be read is shown as it stands, in a label of its own. '_0001X'
        // has six characters from column 4, so the rest starts at column 10, and the gap stays 0
        // because no field was passed.
        QTest::newRow("a length that is no decimal number")
            << "Qtd:_0001X fim"
            << QStringList{"R 0,0+0 'Qtd:'", "R 0,4+0 '_0001X'", "R 0,10+0 ' fim'"};
        QTest::newRow("a placeholder the mask ends inside")
            << "Qtd:_00" << QStringList{"R 0,0+0 'Qtd:'", "R 0,4+0 '_00'"};
    }
    void autotrac() {
        QFETCH(QString, mascara);
        QFETCH(QStringList, formulario);
        QCOMPARE(descreve(LeMascaraAutotrac(mascara)), formulario);
    }

    // A group is "\length\type\" after its label. Type 0 gives digits, 1 free text, 2 a date and 3
    // a time. The field stands after its label with a gap of 1, and each group closes its line.
    // The preview has each label with a blank and "* " for each field.
    void jabur_data() {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("formulario");
        QTest::addColumn<QString>("previa");
        QTest::newRow("labels and fields with their positions")
            << "Cidade\\20\\1\\Hora\\4\\3\\"
            << QStringList{"R 0,0+0 'Cidade'", "C 0,6+1 cccccccccccccccccccc", "R 1,0+0 'Hora'",
                           "C 1,4+1 99:99"}
            << "Cidade * Hora * ";
        QTest::newRow("a field without a label, digits")
            << "\\5\\0\\" << QStringList{"C 0,0+0 99999"} << "* ";
        QTest::newRow("a date") << "Data\\6\\2\\"
                                << QStringList{"R 0,0+0 'Data'", "C 0,4+1 99/99/99"} << "Data * ";
        // The whole number counts as the length: 19 gives nineteen free positions, not one or
        // nine.
        QTest::newRow("a length with the digit 9")
            << "Nome\\19\\1\\" << QStringList{"R 0,0+0 'Nome'", "C 0,4+1 ccccccccccccccccccc"}
            << "Nome * ";
        QTest::newRow("an unknown type takes free text")
            << "Obs\\4\\9\\" << QStringList{"R 0,0+0 'Obs'", "C 0,3+1 cccc"} << "Obs * ";
        QTest::newRow("labels only") << "Parar agora" << QStringList{"R 0,0+0 'Parar agora'"} << "";
        QTest::newRow("empty mask") << "" << QStringList{} << "";
        // The preview ends with the last group, so 'Fim' is in the form but not in "A * ". A mask
        // without groups has an empty preview for the same reason.
        QTest::newRow("text after the last field has a line of its own")
            << "A\\3\\0\\Fim" << QStringList{"R 0,0+0 'A'", "C 0,1+1 999", "R 1,0+0 'Fim'"}
            << "A * ";
        QTest::newRow("length 0 makes no field")
            << "Nota\\0\\1\\Fim" << QStringList{"R 0,0+0 'Nota'", "R 1,0+0 'Fim'"} << "Nota ";
        QTest::newRow("a length that is no decimal number")
            << "Qtd\\x\\0\\Fim"
            << QStringList{"R 0,0+0 'Qtd'", "R 0,3+1 '\\x\\0\\'", "R 1,0+0 'Fim'"} << "Qtd ";
        QTest::newRow("a group the mask ends inside")
            << "Peso\\4\\" << QStringList{"R 0,0+0 'Peso'", "R 0,4+1 '\\4\\'"} << "Peso ";
        QTest::newRow("a length longer than an edit holds")
            << "Obs\\40000\\1\\Fim"
            << QStringList{"R 0,0+0 'Obs'", "R 0,3+1 '\\40000\\1\\'", "R 1,0+0 'Fim'"} << "Obs ";
    }
    void jabur() {
        QFETCH(QString, mascara);
        QFETCH(QStringList, formulario);
        QFETCH(QString, previa);
        const FormularioMacro f = LeMascaraJabur(mascara);
        QCOMPARE(descreve(f), formulario);
        QCOMPARE(f.previa, previa);
    }

    // Values: the separators are no part of them, blanks at the end are dropped and those
    // inside kept; dates and times read with their separators where the window says so.
    void valores() {
        QCOMPARE(ValorCampo(QStringLiteral("1230")), QStringLiteral("1230"));
        QCOMPARE(ValorCampo(QStringLiteral("a b  ")), QStringLiteral("a b"));
        QCOMPARE(ValorCampo(QStringLiteral("    ")), QString());
        // Three groups make six elements, labels at the even indexes and fields at the odd ones.
        // That is why the time, the date and the number are read at 1, 3 and 5.
        const FormularioMacro f = LeMascaraJabur(QStringLiteral("H\\4\\3\\D\\6\\2\\N\\3\\0\\"));
        // The template 99:99 has five characters but four positions to type, as the separator is
        // not typed.
        QCOMPARE(PosicoesEntrada(f.elementos[1].modelo), 4);
        QCOMPARE(TextoCampo(f.elementos[1], QStringLiteral("0930")), QStringLiteral("09:30"));
        // Blanks are dropped at the end only after the separators are in place, so a time with no
        // minutes keeps its colon. In the date below, the blank inside the year stays.
        QCOMPARE(TextoCampo(f.elementos[1], QStringLiteral("09  ")), QStringLiteral("09:"));
        QCOMPARE(TextoCampo(f.elementos[3], QStringLiteral("3112 5")), QStringLiteral("31/12/ 5"));
        QCOMPARE(TextoCampo(f.elementos[5], QStringLiteral("7  ")), QStringLiteral("7"));
    }

    // The texts of the forms, as each window queues them.
    void textosDoFormulario_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("digitados");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("binario");  // "~": NULL
        QTest::addColumn<QString>("nota");     // "~": none
        // The kind goes through the table as an int and is cast back in textosDoFormulario().
        const int autotrac = int(TipoFormulario::Autotrac);
        const int web = int(TipoFormulario::AutotracWeb);
        const int jabur = int(TipoFormulario::Jabur);
        QTest::newRow("Autotrac: a time field is '_' and its four digits")
            << autotrac << "Hora:_01100 Motivo:_00005" << QStringList{"1230", "a b  "}
            << "Parada programada"
            << "_1230_a b"
            << "Parada programada";
        QTest::newRow("Autotrac: labels only queue no binary text")
            << autotrac << "Aguarde\\contato" << QStringList{} << "Parada programada"
            << "~"
            << "Parada programada";
        // The double blank before "h" is right: one is put before every piece and the label ' h'
        // brings its own. The time goes without its colon here, 0930, while the Jabur command
        // shows 09:30.
        QTest::newRow("AutotracWeb: a blank before every label and value")
            << web << "Hora:_01100 h\\Local:_00010" << QStringList{"0930", "Posto 3   "}
            << " Hora: 0930  h Local: Posto 3"
            << "Parada programada"
            << "Parada programada";
        QTest::newRow("AutotracWeb: labels only still queue the description")
            << web << "Aguarde" << QStringList{} << " Aguarde"
            << "Parada programada"
            << "Parada programada";
        QTest::newRow("AutotracWeb: an empty mask") << web << "" << QStringList{} << ""
                                                    << "~"
                                                    << "Parada programada";
        // The command is the number, " - " and then labels and values; the text after the last
        // field follows without a blank, "09:30Fim". The binary text has the number and each value
        // closed by '|', with the time as typed, 0930.
        QTest::newRow("Jabur: two fields and text after the last one")
            << jabur << "Cidade\\10\\1\\Hora\\4\\3\\Fim" << QStringList{"Campinas  ", "0930"}
            << "12 - Cidade Campinas Hora 09:30Fim"
            << "12|Campinas|0930|"
            << "~";
        QTest::newRow("Jabur: no field queues the number alone")
            << jabur << "Parar agora" << QStringList{} << "12 - Parar agora"
            << "12"
            << "~";
        // The group of length 0 leaves a label but takes no value, so the only typed value goes to
        // 'Km' and the binary text has one value, not two.
        QTest::newRow("Jabur: a label ends without its field")
            << jabur << "Nota\\0\\1\\Km\\3\\0\\" << QStringList{"7  "} << "12 - Nota Km 7"
            << "12|7|"
            << "~";
        // A "*" in the text does not shift the values to other labels.
        QTest::newRow("Jabur: a mark in a label")
            << jabur << "Valor*\\5\\0\\Qtd\\2\\0\\" << QStringList{"12   ", "3 "}
            << "12 - Valor* 12 Qtd 3"
            << "12|12|3|"
            << "~";
    }
    void textosDoFormulario() {
        QFETCH(int, tipo);
        QFETCH(QString, mascara);
        QFETCH(QStringList, digitados);
        QFETCH(QString, comando);
        QFETCH(QString, binario);
        QFETCH(QString, nota);
        const auto t = TipoFormulario(tipo);
        const TextosMacro textos =
            TextosDoFormulario(t, LeMascara(t, mascara), digitados, macro12(t, mascara));
        QCOMPARE(textos.comando, comando);
        // The "~" stands for a missing value, which keeps it apart from a text that is there but
        // empty.
        QCOMPARE(textos.binario.value_or(QStringLiteral("~")), binario);
        QCOMPARE(textos.nota.value_or(QStringLiteral("~")), nota);
    }

    // A list box takes a mask's lines at CR LF, CR or LF, and gives them back each followed by
    // CR LF.
    void linhasDaMascara_data() {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("linhas");
        // An empty mask gives no line at all, not one empty line with its CR LF.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one line") << "Parada"
                                  << "Parada\r\n";
        QTest::newRow("CR LF") << "Parada\r\nRetorno"
                               << "Parada\r\nRetorno\r\n";
        // The break at the end closes the last line and does not open another, so the result has
        // two lines. In the next row, two CR are two breaks and the empty line between them is
        // kept.
        QTest::newRow("LF, a break at the end") << "Parada\nRetorno\n"
                                                << "Parada\r\nRetorno\r\n";
        QTest::newRow("CR, an empty line") << "Parada\r\rRetorno"
                                           << "Parada\r\n\r\nRetorno\r\n";
    }
    void linhasDaMascara() {
        QFETCH(QString, mascara);
        QFETCH(QString, linhas);
        QCOMPARE(LinhasMascara(mascara), linhas);
    }
};

QTEST_GUILESS_MAIN(TestMascaraMacro)
#include "tst_mascaramacro.moc"
