// The trip context's text form and the route page's address and login token.

#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UCript.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/EnderecoRota.h"
#include "trips/UConsViag.h"
#include "trips/uJson.h"
#include "trips/uViagem.h"

using namespace kdv;

namespace {

// ObjetoParaJSON hands its text back through the second argument; this wrapper starts each call
// from an empty string so that a test can compare the whole output in one expression.
QString json(const QObject& o) {
    QString texto;
    TJson::ObjetoParaJSON(&o, texto);
    return texto;
}

// The names of the property lines, in the order written.
QStringList nomes(const QString& texto) {
    // The opening brace ends in a bare line feed while the other lines end in "\r\n", so the text
    // is split at "\n" and the "\r" removed afterwards. Braces and blank pieces are skipped; of a
    // property line the part before the first colon stays, so "CodigoViagem:7," gives
    // "CodigoViagem".
    QStringList r;
    for (const QString& linha : texto.split(u'\n', Qt::SkipEmptyParts)) {
        const QString l = QString(linha).remove(u'\r');
        if (!l.isEmpty() && l != u"{" && l != u"}")
            r << l.section(u':', 0, 0);
    }
    return r;
}

// Takes all that follows the first "&cripto=", which is the token alone because the address ends
// with it. An address without that marker gives an empty text.
QString cripto(const QString& url) {
    return url.section(QStringLiteral("&cripto="), 1);
}

}  // namespace

// An object with an enumeration property, as the text form takes any object.
class ObjetoComEnumeracao : public QObject {
    Q_OBJECT
    Q_PROPERTY(Etapa Situacao MEMBER situacao)
public:
    // A name of two words in mixed case shows that the lowering reaches inside the name as well:
    // EntregaFinal must come out as entregafinal.
    enum Etapa { Coleta, EntregaFinal };
    Q_ENUM(Etapa)
    Etapa situacao = EntregaFinal;
};

class TestContexto : public QObject {
    Q_OBJECT

private slots:
    // An enumeration is always written, as its value's name in small letters.
    void jsonOfAnEnumeration() {
        ObjetoComEnumeracao o;
        QCOMPARE(json(o), QStringLiteral("{\nSituacao:entregafinal\r\n}\r\n\r\n"));
        o.situacao = ObjetoComEnumeracao::Coleta;
        // Coleta has the value 0. A plain number 0 would be left out, so this case shows that an
        // enumeration does not fall under that rule.
        QCOMPARE(json(o), QStringLiteral("{\nSituacao:coleta\r\n}\r\n\r\n"));
    }

    void jsonOfOneTrip() {
        TViagem v;
        v.CodigoViagem = 7;
        // Only the trip code was set, yet the five booleans appear too: false is written, whereas
        // zero numbers, empty texts and unset dates are not. The line ends are part of the format
        // and are compared exactly.
        QCOMPARE(json(v), QStringLiteral("{\nBolDesmarcaSup:false,\r\nCarregaRota:false,\r\n"
                                         "CodigoViagem:7,\r\nPodeIncAlerta:false,\r\n"
                                         "PodeIncNConfViag:false,\r\nVerificaBotao:false\r\n}"
                                         "\r\n\r\n"));
    }

    // Zero and negative numbers and empty texts are left out, positive numbers written in their
    // shortest form with ".", dates as the classic day count; a "}" inside a text stays whole
    // and only the last line loses its comma.
    void jsonValues() {
        TViagem v;
        v.Monitoracao = -3;
        v.VlUltPosLat = 0.0;
        // Dropped like the -3 above: the rule looks at the sign alone and makes no difference
        // between a code and a coordinate.
        v.VlUltPosLong = -46.5;
        v.NomeCliente = QString();
        v.CodigoCli = 101;
        v.VLIntervMonitOper = 1;
        v.FlSupervisor = 0;
        v.NumCodPF = QStringLiteral("A}B");
        // The day count starts at 30 December 1899, which makes 1 January 2024 day 45292; noon
        // adds 12/24, hence 45292.5 in the expected text.
        v.DtIniPedPos = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
        v.CarregaRota = true;
        QCOMPARE(json(v), QStringLiteral("{\nBolDesmarcaSup:false,\r\nCarregaRota:true,\r\n"
                                         "CodigoCli:101,\r\nDtIniPedPos:45292.5,\r\n"
                                         "NumCodPF:\"A}B\",\r\nPodeIncAlerta:false,\r\n"
                                         "PodeIncNConfViag:false,\r\nVerificaBotao:false,\r\n"
                                         "VLIntervMonitOper:1\r\n}\r\n\r\n"));
        // Once above zero, VlUltPosLat is written and sorts after VLIntervMonitOper. It is then
        // the last property, so the fragment looked for runs from the value straight to the line
        // end and the brace, with no comma.
        v.VlUltPosLat = 1.25;
        QVERIFY(json(v).contains(QStringLiteral("\r\nVlUltPosLat:1.25\r\n}")));
    }

    // Names sort with each letter's case ignored and a name before the longer names it begins.
    void jsonNameOrder() {
        TViagem v;
        // Counting from QObject's own property count skips objectName. Each property below it
        // needs a value that is not left out, or its name would be missing from the order
        // compared; booleans are passed over because false is written anyway.
        for (int i = QObject::staticMetaObject.propertyCount(); i < v.metaObject()->propertyCount();
             ++i) {
            const QMetaProperty p = v.metaObject()->property(i);
            if (p.metaType().id() == QMetaType::QString)
                p.write(&v, QStringLiteral("x"));
            else if (p.metaType().id() == QMetaType::QDateTime)
                p.write(&v, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
            else if (p.metaType().id() != QMetaType::Bool)
                p.write(&v, 1);
        }
        // Some neighbours pin the rule down: CalcPlacCarreta stands before CalcPlacCarreta2, url
        // stands between two names with capitals, and VlDuracaoPedPos precedes VLIntervMonitOper,
        // where a comparison by character code would put the capital L first.
        QCOMPARE(nomes(json(v)),
                 QStringList({"BolDesmarcaSup",   "CalcPlacCarreta", "CalcPlacCarreta2",
                              "CarregaRota",      "CdCliViag",       "CdEmpresaRastrea",
                              "CdEndRast",        "CdMot",           "CdMot2",
                              "CodigoCli",        "CodigoRota",      "CodigoViagem",
                              "DsAnotacao",       "DsLembrete",      "DtIniPedPos",
                              "FlSituacao",       "FlSupervisor",    "Monitoracao",
                              "NomeCliente",      "NRCpfMot1",       "NRCpfMot2",
                              "NrPlacveic",       "NumCodPF",        "PodeIncAlerta",
                              "PodeIncNConfViag", "StrCdMotoristas", "url",
                              "VerificaBotao",    "VlDuracaoPedPos", "VLIntervMonitOper",
                              "VlUltPosLat",      "VlUltPosLong"}));
    }

    // A text that is empty but not null (as read from a blank column) is left out like a null
    // one.
    void jsonLeavesOutEmptyTexts() {
        // Shortening a one-character text to nothing leaves it empty but not null; a default
        // QString would be null and would not reach this case.
        QString vazio = QStringLiteral("x");
        vazio.chop(1);
        TViagem v;
        v.NrPlacveic = vazio;
        v.DsLembrete = vazio;
        v.url = vazio;
        // Guards the premise: were the field null here, the comparison below would only repeat the
        // null case.
        QVERIFY(!v.NrPlacveic.isNull());
        QCOMPARE(json(v), QStringLiteral("{\nBolDesmarcaSup:false,\r\nCarregaRota:false,\r\n"
                                         "PodeIncAlerta:false,\r\nPodeIncNConfViag:false,\r\n"
                                         "VerificaBotao:false\r\n}\r\n\r\n"));
    }

    // A number keeps its fifteen significant digits.
    void jsonNumberDigits_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("linha");
        // Two digits before the point and thirteen after make fifteen; a conversion with the usual
        // six significant digits would give 23.5501. Both rows use positive values, since a
        // negative one would not be written at all.
        QTest::newRow("15 digits") << 23.5501234567891 << "VlUltPosLat:23.5501234567891";
        QTest::newRow("6 decimals") << 46.633308 << "VlUltPosLat:46.633308";
    }
    void jsonNumberDigits() {
        QFETCH(double, latitude);
        QFETCH(QString, linha);
        TViagem v;
        v.VlUltPosLat = latitude;
        // The booleans come first and VlUltPosLat sorts after VerificaBotao, so the row's line can
        // simply be appended as the last one, without a comma.
        QCOMPARE(json(v), QStringLiteral("{\nBolDesmarcaSup:false,\r\nCarregaRota:false,\r\n"
                                         "PodeIncAlerta:false,\r\nPodeIncNConfViag:false,\r\n"
                                         "VerificaBotao:false,\r\n") +
                              linha + QStringLiteral("\r\n}\r\n\r\n"));
    }

    void jsonOfObjectWithoutProperties() {
        QObject o;
        // With no property line there is no last comma to take away either, and the braces must
        // still come out whole.
        QCOMPARE(json(o), QStringLiteral("{\n}\r\n\r\n"));
    }

    void address_data() {
        QTest::addColumn<int>("monitoracao");
        QTest::addColumn<int>("viagem");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("with a plate")
            << 9 << 5 << 101 << "ABC1D23"
            << "http://rotas/rota.aspx?cdCli=101&cdMonit=9&nrPlaca=ABC1D23&cdViag=5&cripto=T";
        // Three spaces count as no plate: the nrPlaca parameter disappears altogether instead of
        // being sent blank. Codes behave differently, as the next row shows, where 0 is still
        // sent.
        QTest::newRow("blank plate") << 9 << 5 << 101 << "   "
                                     << "http://rotas/rota.aspx?cdCli=101&cdMonit=9&cdViag=5&"
                                        "cripto=T";
        QTest::newRow("codes 0") << 0 << 0 << 0 << ""
                                 << "http://rotas/rota.aspx?cdCli=0&cdMonit=0&cdViag=0&cripto=T";
    }
    void address() {
        QFETCH(int, monitoracao);
        QFETCH(int, viagem);
        QFETCH(int, cliente);
        QFETCH(QString, placa);
        QFETCH(QString, esperado);
        TViagem v;
        v.Monitoracao = monitoracao;
        v.CodigoViagem = viagem;
        v.CodigoCli = cliente;
        v.NrPlacveic = placa;
        // The token is passed in ready-made, so the test fixes the names and order of the
        // parameters without depending on the cipher.
        QCOMPARE(
            trips::EnderecoRota(QStringLiteral("http://rotas/rota.aspx"), v, QStringLiteral("T")),
            esperado);
    }

    // The token deciphers, under the installation's key, to the operator's login; a quote or
    // backslash in the password is escaped; every opening gives another token.
    void tokenDeciphers() {
        test::ViagensFixture f;
        f.db.exec("UPDATE OP SET DSSENHA = :s WHERE CDOP = 7", {{"s", "a\"b\\c"}});
        f.db.exec(
            "INSERT INTO PARAM (cdParam, dsUrlConstrutorRota) VALUES (1, "
            "'http://rotas/rota.aspx')");
        // The key must be stored before MontaUrlRota runs, and the same text has to be used below
        // to decipher; with another key the clear text would not match.
        Parametros().setValue(QStringLiteral("ChaveCriptoTexto"), QStringLiteral("Chave12Letra"));
        TViagem v;
        v.Monitoracao = 9;
        v.CodigoViagem = 5;
        v.CodigoCli = 101;
        const QString url = trips::MontaUrlRota(v);
        QVERIFY2(url.startsWith("http://rotas/rota.aspx?cdCli=101&cdMonit=9&cdViag=5&cripto="),
                 qPrintable(url));
        QString claro;
        CriptoTexto(QStringLiteral("D"), cripto(url), QStringLiteral("Chave12Letra"), claro);
        QCOMPARE(claro, QStringLiteral("{ \"Login\": \"SETE\", \"Senha\": \"a\\\"b\\\\c\", "
                                       "\"Dominio\": \"0\", \"CdOp\": \"7\", \"CdPas\": \"0\" }"));
        // The token takes two characters for each character of the clear text and two more
        // besides: a text of 10 would give 22.
        QCOMPARE(cripto(url).size(), 2 * (claro.size() + 1));
        // The same trip, operator and key still give different tokens, so a token can only be
        // checked through what it deciphers to, not against a stored value.
        QVERIFY(cripto(trips::MontaUrlRota(v)) != cripto(url));
    }
};

QTEST_MAIN(TestContexto)
#include "tst_contexto.moc"
