// The files of a trip for the tracking providers as plain functions: the Omnilink fixed-width
// lines, the Sascar lines gathered in files of 50, the file's bytes, and the texts of a target
// for an on-board unit.

#include <QTemporaryDir>
#include <QtTest>

#include "core/lib/UArquivosRastreador.h"
#include "trips/ArquivosRastreador.h"

using namespace kdv;
using trips::AlvoSascarViagem;
using trips::ArquivoOmnilink;
using trips::ItemOmnilink;

namespace {

ItemOmnilink item(const QVariant& lat = -22.5, const QVariant& lon = -47.25) {
    ItemOmnilink i;
    i.nome = QStringLiteral("POSTO A");
    i.latitude = lat;
    i.longitude = lon;
    i.rua = QStringLiteral("RUA UM");
    i.numero = QStringLiteral("12");
    i.complemento = QStringLiteral("KM 5");
    i.bairro = QStringLiteral("CENTRO");
    i.cidade = QStringLiteral("CAMPINAS");
    i.uf = QStringLiteral("SP");
    i.cep = QStringLiteral("13010000");
    i.fone1 = QStringLiteral("1932320000");
    i.fone2 = QStringLiteral("1932320001");
    i.fax = QStringLiteral("1932320002");
    return i;
}

// The offered files of one export: proposed name and lines; cancelled names refuse to save.
struct Ofertas {
    QStringList cancelar;
    QList<std::pair<QString, QStringList>> oferecidas;
    QStringList avisos;

    trips::PassosSascar passos() {
        return {[this](const QString& m) { avisos << m; },
                [this](const QString& nome, const QStringList& linhas) {
                    oferecidas.append({nome, linhas});
                    return !cancelar.contains(nome);
                }};
    }
    QStringList resumo() const {
        QStringList r;
        for (const auto& [nome, linhas] : oferecidas)
            r << QStringLiteral("%1:%2").arg(nome).arg(linhas.size());
        return r;
    }
};

// n targets with distinct recipients (or all of recipient 7), valid coordinates.
QList<AlvoSascarViagem> alvosSascar(int n, bool mesmoDestinatario = false) {
    QList<AlvoSascarViagem> alvos;
    for (int i = 0; i < n; ++i)
        alvos.append({QStringLiteral("ALVO %1").arg(i, 3, 10, QChar(u'0')), -23.5, -46.25, 300,
                      mesmoDestinatario ? 7 : 1000 + i});
    return alvos;
}

}  // namespace

class TestArquivosRastreador : public QObject {
    Q_OBJECT

private slots:
    // The fields of the fixed-width files as they reach the line.
    void fixedWidthFields_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("latitude -5.25") << "lat" << CoordenadaFixa(-5.25) << "-5,25000000000";
        QTest::newRow("latitude -23.5") << "lat" << CoordenadaFixa(-23.5) << "-23,5000000000";
        QTest::newRow("CEP of 7 digits") << "cep" << CepFixo("1234567") << "01234-567";
        QTest::newRow("CEP empty") << "cep" << CepFixo("") << "00000-000";
        QTest::newRow("number 12") << "num" << CampoDireita("12", 6) << "    12";
        QTest::newRow("number 1234567") << "num" << CampoDireita("1234567", 6) << "123456";
        QTest::newRow("name cut") << "nome" << CampoFixo("ABCDEFGHIJKL", 10) << "ABCDEFGHIJ";
        QTest::newRow("name padded") << "nome" << CampoFixo("AB", 4) << "AB  ";
    }
    void fixedWidthFields() {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    // A support-point line: 321 characters with its fields where the provider reads them; a
    // target line: 299, without complement and state.
    void omnilinkLines() {
        const QString pontos = trips::LinhaOmnilink(ArquivoOmnilink::PontosApoio, "612", item());
        QCOMPARE(pontos.size(), 321);
        QCOMPARE(pontos.left(20), QString(20, u' '));
        QCOMPARE(pontos.mid(20, 40), QString("612").leftJustified(40));
        QCOMPARE(pontos.mid(60, 50), QString("POSTO A").leftJustified(50));
        QCOMPARE(pontos.mid(110, 28), QString("-22,5000000000-47,2500000000"));
        QCOMPARE(pontos.mid(188, 6), QString("    12"));
        QCOMPARE(pontos.mid(194, 20), QString("KM 5").leftJustified(20));
        QCOMPARE(pontos.mid(259, 11), QString("SP13010-000"));
        QCOMPARE(pontos.right(21), QString("1932320002     000000"));

        const QString alvos = trips::LinhaOmnilink(ArquivoOmnilink::Alvos, "612", item());
        QCOMPARE(alvos.size(), 299);
        QCOMPARE(alvos.mid(194, 20), QString("CENTRO").leftJustified(20));
        QCOMPARE(alvos.mid(214, 34), QString("CAMPINAS").leftJustified(25) + "13010-000");
        QVERIFY(!alvos.contains("KM 5"));
    }

    // Every field of both lines, each value different, in the provider's order and widths.
    void omnilinkWholeLines() {
        const QString pontos = trips::LinhaOmnilink(ArquivoOmnilink::PontosApoio, "612", item());
        const QString esperadoPontos =
            QString(20, u' ') + QString("612").leftJustified(40) +
            QString("POSTO A").leftJustified(50) + "-22,5000000000" + "-47,2500000000" +
            QString("RUA UM").leftJustified(50) + "    12" + QString("KM 5").leftJustified(20) +
            QString("CENTRO").leftJustified(20) + QString("CAMPINAS").leftJustified(25) + "SP" +
            "13010-000" + QString("1932320000").leftJustified(15) +
            QString("1932320001").leftJustified(15) + QString("1932320002").leftJustified(15) +
            "000000";
        QCOMPARE(pontos, esperadoPontos);

        const QString alvos = trips::LinhaOmnilink(ArquivoOmnilink::Alvos, "612", item());
        const QString esperadoAlvos =
            QString(20, u' ') + QString("612").leftJustified(40) +
            QString("POSTO A").leftJustified(50) + "-22,5000000000" + "-47,2500000000" +
            QString("RUA UM").leftJustified(50) + "    12" + QString("CENTRO").leftJustified(20) +
            QString("CAMPINAS").leftJustified(25) + "13010-000" +
            QString("1932320000").leftJustified(15) + QString("1932320001").leftJustified(15) +
            QString("1932320002").leftJustified(15) + "000000";
        QCOMPARE(alvos, esperadoAlvos);
    }

    // An item at the coordinate of the one before it is left out; the same coordinate further
    // on is written again.
    void omnilinkRepeatedCoordinates() {
        const QList<ItemOmnilink> itens = {item(-22.5, -47.25), item(-22.5, -47.25),
                                           item(-22.5, -47.0), item(-22.5, -47.25)};
        QCOMPARE(trips::LinhasOmnilink(ArquivoOmnilink::PontosApoio, "1", itens).size(), 3);
        // the first is compared with two empty texts, so a first item with no coordinate counts
        const QList<ItemOmnilink> semCoordenada = {item({}, {}), item({}, {})};
        QCOMPARE(trips::LinhasOmnilink(ArquivoOmnilink::Alvos, "1", semCoordenada).size(), 1);
    }

    // The file: one byte per accented letter (Windows-1252), CR LF after every line, written
    // whole.
    void fileBytes() {
        QCOMPARE(LinhasAnsi({QString::fromUtf8("ÁGUA ção"), "B"}),
                 QByteArray("\xC1GUA \xE7\xE3o\r\nB\r\n"));
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("Alvos.txt");
        QCOMPARE(GravaArquivoAnsi(arquivo, {QString::fromUtf8("SÃO"), "X"}), QString());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("S\xC3O\r\nX\r\n"));
        QVERIFY(!GravaArquivoAnsi(pasta.filePath("nao/existe/x.txt"), {"X"}).isEmpty());
    }

    void limpaTextoRastreador_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpo");
        QTest::newRow("lower accents") << "çàáãéèêìíòóôõúü"
                                       << "caaaeeeiioooouu";
        QTest::newRow("upper accents") << "ÇÀÁÃÈÉÊÌÍÒÓÔÕÚÜ"
                                       << "CAAAEEEIIOOOOUU";
        QTest::newRow("signs") << "a§$@£#?%*ºª\",`´'b"
                               << "a               b";
        QTest::newRow("kept") << "âÂîûù-/()."
                              << "âÂîûù-/().";
        QTest::newRow("district") << "d'Água"
                                  << "d Agua";
    }
    void limpaTextoRastreador() {
        QFETCH(QString, texto);
        QFETCH(QString, limpo);
        QCOMPARE(trips::LimpaTextoRastreador(texto), limpo);
    }

    // The target's name on the unit: code, " - ", name, exactly 50 characters, cleaned.
    void nomeAlvoEmbarcado() {
        QCOMPARE(trips::NomeAlvoEmbarcado(11, "POSTO SÃO JOSÉ"),
                 QString("11 - POSTO SAO JOSE").leftJustified(50));
        QCOMPARE(trips::NomeAlvoEmbarcado(21, QString(60, u'N')), "21 - " + QString(45, u'N'));
    }

    void sufixoSascar_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("first") << 0 << "_A";
        QTest::newRow("tenth") << 9 << "_J";
        QTest::newRow("eleventh") << 10 << "_K";
        QTest::newRow("26th") << 25 << "_Z";
        QTest::newRow("27th") << 26 << "_AA";
    }
    void sufixoSascar() {
        QFETCH(int, n);
        QFETCH(QString, sufixo);
        QCOMPARE(trips::SufixoSascar(n), sufixo);
    }

    // Files of 50 lines under "_A", "_B", ... and the rest under the next suffix; without a full
    // file, the name without suffix.
    void sascarFiles_data() {
        QTest::addColumn<int>("alvos");
        QTest::addColumn<bool>("mesmoDestinatario");
        QTest::addColumn<QStringList>("arquivos");
        QTest::newRow("120 recipients")
            << 120 << false
            << QStringList{"Exporta_Alvos_Sascar612_A.csv:50", "Exporta_Alvos_Sascar612_B.csv:50",
                           "Exporta_Alvos_Sascar612_C.csv:20"};
        QTest::newRow("30 of one recipient")
            << 30 << true << QStringList{"Exporta_Alvos_Sascar612.csv:1"};
        QTest::newRow("exactly 50")
            << 50 << false
            << QStringList{"Exporta_Alvos_Sascar612_A.csv:50", "Exporta_Alvos_Sascar612_B.csv:0"};
        QTest::newRow("none") << 0 << false << QStringList{"Exporta_Alvos_Sascar612.csv:0"};
    }
    void sascarFiles() {
        QFETCH(int, alvos);
        QFETCH(bool, mesmoDestinatario);
        QFETCH(QStringList, arquivos);
        Ofertas o;
        trips::ExportaAlvosSascar("612", alvosSascar(alvos, mesmoDestinatario), o.passos());
        QCOMPARE(o.resumo(), arquivos);
        QVERIFY(o.avisos.isEmpty());
    }

    // 520 lines: ten full files "_A" to "_J", the rest under "_K".
    void sascarPastTenFiles() {
        Ofertas o;
        trips::ExportaAlvosSascar("9", alvosSascar(520), o.passos());
        QCOMPARE(o.oferecidas.size(), 11);
        QCOMPARE(o.resumo().at(9), QString("Exporta_Alvos_Sascar9_J.csv:50"));
        QCOMPARE(o.resumo().last(), QString("Exporta_Alvos_Sascar9_K.csv:20"));
    }

    // A file the operator did not save keeps its lines for the next one.
    void sascarCancelledFileKeepsLines() {
        Ofertas o;
        o.cancelar = {"Exporta_Alvos_Sascar612_A.csv"};
        trips::ExportaAlvosSascar("612", alvosSascar(120), o.passos());
        QCOMPARE(o.resumo(), (QStringList{"Exporta_Alvos_Sascar612_A.csv:50",
                                          "Exporta_Alvos_Sascar612_B.csv:100",
                                          "Exporta_Alvos_Sascar612_C.csv:20"}));
        QCOMPARE(o.oferecidas.at(1).second.first(), o.oferecidas.at(0).second.first());
    }

    // Lines ordered by recipient code as text, one per recipient, every target without one;
    // radius 0 or empty written as 400.
    void sascarLines() {
        const QList<AlvoSascarViagem> alvos = {{"DOC B1", -23.5, -46.25, 0, 20},
                                               {"SEM 1", -22.25, -47.5, QVariant(), QVariant()},
                                               {"DOC A", -21.0625, -45.5, 150, 100},
                                               {"DOC B2", -23.5, -46.25, 90, 20},
                                               {"SEM 2", -20.5, -44.5, 0, QVariant()}};
        Ofertas o;
        trips::ExportaAlvosSascar("5", alvos, o.passos());
        QCOMPARE(o.oferecidas.size(), 1);
        QCOMPARE(o.oferecidas.first().second,
                 (QStringList{"\"SEM 1\";\"SEM 1\";-22,25;-47,5;400",
                              "\"SEM 2\";\"SEM 2\";-20,5;-44,5;400",
                              "\"DOC A\";\"DOC A\";-21,0625;-45,5;150",
                              "\"DOC B1\";\"DOC B1\";-23,5;-46,25;400"}));
    }

    // The widths of the Sascar fields: the name's first 55 characters, coordinates of at most 14
    // characters, a radius of at most 5.
    void sascarWidths() {
        const QList<AlvoSascarViagem> alvos = {{QString(54, u'A') + "BC" + QString(4, u'D'),
                                                -23.123456789012345, -46.98765432109876, 123456,
                                                QVariant()}};
        Ofertas o;
        trips::ExportaAlvosSascar("5", alvos, o.passos());
        const QString nome = QString(54, u'A') + "B";
        QCOMPARE(
            o.oferecidas.first().second,
            QStringList{"\"" + nome + "\";\"" + nome + "\";-23,1234567890;-46,9876543210;12345"});
    }

    // A coordinate text without a comma is listed as wrong, before each offered file.
    void sascarWrongCoordinates() {
        QList<AlvoSascarViagem> alvos = alvosSascar(51);
        alvos[0] = {"INTEIRO", -23, -46.5, 100, 1};
        alvos[50].latitude = QVariant();
        alvos[50].nome = "VAZIO";
        Ofertas o;
        trips::ExportaAlvosSascar("5", alvos, o.passos());
        const QString primeiro = QString::fromUtf8(
            "Alguns Alvos estão com Coordenadas incorreta: \n"
            "\nAlvo: INTEIROLat: 0 Long: -46,5");
        QCOMPARE(o.avisos, (QStringList{primeiro, primeiro + "\nAlvo: VAZIOLat: 0 Long: -46,25"}));
        // the line keeps the coordinate as the list has it
        QVERIFY(o.oferecidas.first().second.contains("\"INTEIRO\";\"INTEIRO\";-23;-46,5;100"));
    }
};

QTEST_GUILESS_MAIN(TestArquivosRastreador)
#include "tst_arquivosrastreador.moc"
