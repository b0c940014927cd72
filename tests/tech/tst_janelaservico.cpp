// The command windows whose list the provider's XML web service narrows (GeoControl, Cielo,
// Sitrack): the requests byte for byte, the readers of the answers, and the windows against a
// real HTTP server on the loopback.

#include <QPushButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UCript.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tech/forms/FontesServico.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/lib/ServicosProvedores.h"
#include "tests/support/Foto.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Varreduras.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::foto;
using kdv::test::HttpTestServer;
using kdv::ui::MsgButton;
using Resposta = HttpTestServer::Resposta;

namespace {

// init stores this under ChaveCriptHex and embaralha scrambles with it. Both sides must use the
// same key, or the windows would read back another password than the "pw" the request checks
// expect.
const QString kChave = QStringLiteral("K3y-Teste");
// The User-Agent that exchanges compares in full, so a change of HTTP library or of its default
// headers shows up there.
const QByteArray kIndy = "Mozilla/3.0 (compatible; Indy Library)";
// Text of the notice cieloSemComandos expects once the repeated requests have run out without a
// COMANDOS element. The box is matched by text, so the wording has to stay exact.
const QString kNenhumComando = QStringLiteral("Nenhum comando disponível para este veículo.");
// GeoControl gives this one message both when the answer holds no vehicle and when the answer is
// refused as unreadable; the reason itself is not shown to the operator.
const QString kFalhaGeo =
    QStringLiteral("Não foi possivel obter a lista de comandos para este veículo!");

// Scrambles a value the way PARAM and the proxy settings hold it, so that the code under test has
// to unscramble it before use. It works only with the key init has set.
QString embaralha(const QString& texto) {
    return CriptHex(texto, kChave, true);
}

// The provider's parameters in PARAM; user and password scrambled where PARAM keeps them so.
void parametros(const BancadaComando& b, const QString& colunas, const QVariantList& valores) {
    // Column names go into the SQL text while the values are bound as P0, P1 and so on. Three
    // values give "VALUES (:P0, :P1, :P2)", so colunas must name as many columns as valores has
    // entries, in the same order.
    db::Params p;
    QStringList marcas;
    for (int i = 0; i < valores.size(); ++i) {
        marcas << QStringLiteral(":P%1").arg(i);
        p.set(QStringLiteral("P%1").arg(i), valores[i]);
    }
    b.base.exec(QStringLiteral("INSERT INTO PARAM (%1) VALUES (%2)")
                    .arg(colunas, marcas.join(QStringLiteral(", "))),
                p);
}

// The provider's PARAM row pointing at the server, password "pw" (scrambled): GeoControl at the
// server's root with user "geo" in the clear; Cielo at "/cielo" with user "cie", Sitrack at
// "/sitrack" with user "sit", both scrambled.
void parametrosNoServidor(const BancadaComando& b, Tecnologia t, const HttpTestServer& servidor) {
    // The same scrambled password serves the three providers. The request checks look for "pw" in
    // the clear, which proves it was unscrambled on the way.
    const QString senha = embaralha(QStringLiteral("pw"));
    // GeoControl keeps host and port in separate columns, so the port comes from porta(). The
    // other two take one address, and endereco() already includes the port.
    if (t == Tecnologia::GeoControl)
        parametros(
            b,
            QStringLiteral("DSSERVGEOCONTROL, DSUSRGEOCONTROL, DSSENHAGEOCONTROL, "
                           "NRPORTAGEOCONTROL"),
            {QStringLiteral("http://127.0.0.1"), QStringLiteral("geo"), senha, servidor.porta()});
    else if (t == Tecnologia::Cielo)
        parametros(b, QStringLiteral("dsHostCielo, dsUsrCielo, dsSenhaCielo"),
                   {servidor.endereco() + QStringLiteral("/cielo"), embaralha("cie"), senha});
    else
        parametros(b, QStringLiteral("dsHostSitrack, dsUsrSitrack, dsSenhaSitrack"),
                   {servidor.endereco() + QStringLiteral("/sitrack"), embaralha("sit"), senha});
}

// The provider's code of a command, on every level the company offers it.
void codigo(const BancadaComando& b, int cdComando, const QString& codigoProvedor) {
    // The WHERE names the command alone, so the code lands on the rows of every level at once. A
    // command without a row in CMDEMPRASTR is left without a code and no error is raised, so offer
    // it with ofereceNoNivel before calling this.
    b.base.exec(
        QStringLiteral("UPDATE CMDEMPRASTR SET cdCmdEmpRastr = :P WHERE cdComando = :C"),
        db::Params{{QStringLiteral("P"), codigoProvedor}, {QStringLiteral("C"), cdComando}});
}

}  // namespace

// Checks the path from a provider's XML answer to a row in the command queue, in three layers.
// First come the request builders and the readers on fixed bytes, then PostaServico against a
// local HTTP server, then whole windows. A window test fills a fresh BancadaComando database,
// points PARAM at the server, scripts the answers and the expected message boxes, and only then
// opens the window; afterwards it compares requests, boxes, queue rows and notes. Settings and
// access rights are global, so init and the tests set them again before use.
class TestJanelaServico : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a setting changed by one
    // test does not reach the next.
    void init() {
        Parametros().setValue(QStringLiteral("ChaveCriptHex"), kChave);
        // Five seconds is the usual time-out; sitrackMudo lowers it to 1 and relies on this line
        // to put it back.
        Parametros().setValue(QStringLiteral("HttpTempoLimite"), QStringLiteral("5"));
        // cieloSemComandos sets two repeats. Left in place, they would upset the tests that count
        // exactly one Cielo request.
        Parametros().setValue(QStringLiteral("CieloRepeticoes"), QString());
        // exchanges points the proxy at a server that is gone when it ends. Without this reset,
        // later Sitrack windows would post to that closed port and not to their own server.
        Parametros().setValue(QStringLiteral("SitrackProxyServidor"), QString());
        // The window tests open windows by class name, so the names have to be registered first.
        // It runs again before each row and therefore has to bear repetition.
        registraJanelas();
    }

    // --- requests and answers

    void requisicoes_data() {
        // Both columns are bytes, not text: the documents go out in a fixed encoding, and a
        // comparison of strings would hide a wrong byte. The builders already run while this table
        // is filled, so the test itself only compares.
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<QByteArray>("esperado");
        // Called without a vehicle, the builder still writes an empty VEICULOS element; that form
        // asks for the whole list.
        QTest::newRow("GeoControl, vehicle list")
            << RequisicaoGeoControl("usr", "pw")
            << QByteArray(
                   "<?xml version=\"1.0\" ?> <MSG TIPO_MSG=\"REQUISITAR_LISTA_VEICULOS\" "
                   "ID_MSG=\"0\"> <USUARIO>usr</USUARIO> <SENHA>pw</SENHA> "
                   "<VEICULOS></VEICULOS></MSG>");
        // The same message type with an id in VEICULOS asks for a single vehicle. The GeoControl
        // window sends the list request first and then this one with the id it found.
        QTest::newRow("GeoControl, one vehicle")
            << RequisicaoGeoControl("usr", "pw", "77")
            << QByteArray(
                   "<?xml version=\"1.0\" ?> <MSG TIPO_MSG=\"REQUISITAR_LISTA_VEICULOS\" "
                   "ID_MSG=\"0\"> <USUARIO>usr</USUARIO> <SENHA>pw</SENHA> "
                   "<VEICULOS>77</VEICULOS></MSG>");
        // In the Cielo document the user travels as an attribute and the password as element text,
        // so the two need different escaping.
        QTest::newRow("Cielo") << RequisicaoCielo("usr", "pw", "300100")
                               << QByteArray(
                                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"
                                      "<BUSCA tipo=\"info\"><Autenticacao id=\"usr\">pw"
                                      "</Autenticacao><Ident>300100</Ident></BUSCA>");
        QTest::newRow("Sitrack") << RequisicaoSitrack("usr", "pw", "300100")
                                 << QByteArray(
                                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"
                                        "<paramRequest><authentication user=\"usr\">pw"
                                        "</authentication><holder>300100</holder>"
                                        "</paramRequest>");
        // Values that would change the document travel escaped.
        QTest::newRow("GeoControl, escaped")
            << RequisicaoGeoControl("a<b", "p&</SENHA>", "1\"")
            << QByteArray(
                   "<?xml version=\"1.0\" ?> <MSG TIPO_MSG=\"REQUISITAR_LISTA_VEICULOS\" "
                   "ID_MSG=\"0\"> <USUARIO>a&lt;b</USUARIO> <SENHA>p&amp;&lt;/SENHA&gt;"
                   "</SENHA> <VEICULOS>1&quot;</VEICULOS></MSG>");
        // The quote matters in the attribute, where it would end the value, so it becomes &quot;.
        // The "ã" has to go out as the single byte E3, as the ISO-8859-1 declaration promises. In
        // the literal the hex escape stops at "o", which is no hex digit.
        QTest::newRow("Sitrack, escaped and Latin-1")
            << RequisicaoSitrack("u\"s", "p<&", "São")
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"
                   "<paramRequest><authentication user=\"u&quot;s\">p&lt;&amp;"
                   "</authentication><holder>S\xe3o</holder></paramRequest>");
    }
    void requisicoes() {
        QFETCH(QByteArray, pedido);
        QFETCH(QByteArray, esperado);
        QCOMPARE(pedido, esperado);
    }

    // Cielo's answer: cleaned, then the codes up to a command with CODIGODESC, the level of the
    // last command.
    void respostaCielo() {
        // The input is deliberately not well-formed: the bare "&" in "V2 & V3" would stop an XML
        // parser, and the declaration says UTF-8. The third command has a CODIGODESC and the
        // fourth follows it, to show that the cut takes place after reading.
        const QByteArray bruta =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><INFO><COMANDOS>"
            "<C><CODIGO>11</CODIGO><VERSAO>V1</VERSAO></C>"
            "<C><CODIGO>12</CODIGO><VERSAO>V1</VERSAO></C>"
            "<C><CODIGO>13</CODIGO><CODIGODESC>x</CODIGODESC><VERSAO>V1</VERSAO></C>"
            "<C><CODIGO>14</CODIGO><VERSAO>V2 & V3</VERSAO></C></COMANDOS></INFO></R>";
        // Cleaning has to come before reading: it replaces the declaration with an ISO-8859-1 one
        // and drops the bare ampersand.
        const QByteArray limpa = LimpaRespostaCielo(bruta);
        QVERIFY(limpa.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        RespostaCielo r;
        QString erro;
        QVERIFY2(LeRespostaCielo(limpa, r, erro), qPrintable(erro));
        QVERIFY(r.temFilhos && r.temComandos);
        // A command with CODIGODESC leaves an empty string in its place, so the list still has one
        // entry per command. CodigosValidos then stops at the first empty entry: of "11", "12", ""
        // and "14" it keeps "11" and "12", although "14" has a code.
        QCOMPARE(r.codigos, (QStringList{"11", "12", "", "14"}));
        QCOMPARE(CodigosValidos(r.codigos), (QStringList{"11", "12"}));
        // The level is taken from the fourth command although its code is cut off later. Only the
        // ampersand was removed, hence the two blanks between V2 and V3.
        QCOMPARE(r.nivel, std::optional<QString>(QStringLiteral("V2  V3")));
        // An element that is not closed makes the reader return false, even though r still holds
        // values from the call before.
        QVERIFY(!LeRespostaCielo("<R><sem fim>", r, erro));
    }

    // An answer deeper or larger than any provider's, one that declares a document type or
    // entities, one with an element of more attributes than any provider sends, or one whose
    // encoding hides its markup from a byte-wise look is refused with what refused it, before
    // it is read; one at the limits is read.
    void respostaForaDosLimites_data() {
        // corpo is the raw answer, lida whether it may be read, and motivo a fragment the error
        // must contain. For accepted answers motivo is empty and goes unused.
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("lida");
        QTest::addColumn<QString>("motivo");
        // Each level costs seven bytes, "<a>" and "</a>", and the deepest point comes right after
        // the last opening tag.
        const auto aninhada = [](int niveis) {
            return QByteArray("<a>").repeated(niveis) + QByteArray("</a>").repeated(niveis);
        };
        // Builds one element with n attributes. The value x=">y holds an equals sign, a double
        // quote and a closing bracket inside single quotes, so a count that looks at such
        // characters without following the quotes would go wrong.
        const auto atributos = [](int n, const QByteArray& separador = " ") {
            QByteArray e = "<r><c";
            // The first attribute keeps its blank whatever the separator is, since without it
            // "ca0" would be read as the element's name.
            for (int i = 0; i < n; ++i)
                e += (i == 0 ? " " : separador) + "a" + QByteArray::number(i) + "='x=\">y'";
            return e + "/></r>";
        };
        // The limit is inclusive: 64 levels are read and the 65th is refused.
        QTest::newRow("64 levels") << aninhada(64) << true << "";
        QTest::newRow("65 levels") << aninhada(65) << false << "mais de 64 níveis";
        // 614,400 bytes at seven per level give 87,771 levels. The size is far below the 8 MB
        // limit, so depth alone has to refuse it.
        QTest::newRow("600 KB deep") << aninhada(600 * 1024 / 7) << false << "mais de 64 níveis";
        // 200,000 open tags and no closing one. The document is also incomplete, but the depth
        // must be reported, which shows that the count stops early.
        QTest::newRow("deep and unclosed")
            << QByteArray("<a>").repeated(200000) << false << "mais de 64 níveis";
        // 8 MB is 8,388,608 bytes. Seven of them go to "<r>" and "</r>", so the filler is that
        // much shorter and the document hits the limit exactly.
        const QByteArray grande = "<r>" + QByteArray(8 * 1024 * 1024 - 7, 'x') + "</r>";
        QTest::newRow("8 MB") << grande << true << "";
        // "<r> " has four bytes where "<r>" had three, so this is the document above plus one
        // blank: 8,388,609 bytes and still well-formed. Only the size can refuse it.
        QTest::newRow("8 MB and a byte")
            << QByteArray("<r> ") + grande.mid(3) << false << "acima do limite de 8388608 bytes";
        // The position given is that of the "<!" that opens the declaration, here the very first
        // character.
        QTest::newRow("entity declared")
            << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a;</r>") << false
            << "declaração de tipo de documento ou de entidade (linha 1, coluna 1)";
        QByteArray risos = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY l0 \"ha\">";
        for (int i = 1; i < 10; ++i)
            risos += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                     QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        // Each entity from l1 to l9 repeats the previous one ten times, so one &l9; stands for a
        // thousand million "ha", and the body asks for it a thousand times. The test can only
        // finish if the refusal comes before any expansion.
        risos += "]><r>" + QByteArray("&l9;").repeated(1000) + "</r>";
        QTest::newRow("billion laughs")
            << risos << false
            << "declaração de tipo de documento ou de entidade (linha 2, coluna 1)";
        // A DOCTYPE after the root element is misplaced as well, yet the declaration is what must
        // be named. Two blanks before it make the column 3.
        QTest::newRow("document type without entities")
            << QByteArray("<r/>\n  <!DOCTYPE r>") << false
            << "declaração de tipo de documento ou de entidade (linha 2, coluna 3)";
        // Inside a comment or a CDATA section the same characters are plain text, so the search
        // for declarations has to skip both kinds of section or it would refuse valid answers.
        QTest::newRow("declaration inside a comment and a CDATA section")
            << QByteArray("<!-- <!DOCTYPE r> --><r><![CDATA[<!ENTITY a 'b'>]]></r>") << true << "";
        // As with depth, the attribute limit is inclusive.
        QTest::newRow("64 attributes") << atributos(64) << true << "";
        // "<r>" fills columns 1 to 3, so the element at fault starts at column 4. The position is
        // that of its opening bracket, not of the 65th attribute.
        QTest::newRow("65 attributes")
            << atributos(65) << false << "mais de 64 atributos num elemento (linha 1, coluna 4)";
        // Attributes run together are not well-formed XML, but the count must work without blanks
        // to lean on and be the reason reported.
        QTest::newRow("65 attributes without blanks between them")
            << atributos(65, "") << false << "mais de 64 atributos";
        QTest::newRow("61,440 attributes") << atributos(61440) << false << "mais de 64 atributos";
        // Byte E7 alone is not valid UTF-8, so the declared encoding has to be honoured and not
        // replaced by the default.
        QTest::newRow("ISO-8859-1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xe7</r>") << true
            << "";
        // Single quotes and blanks around the equals sign are legal in an XML declaration, so the
        // search for the encoding name must accept both.
        QTest::newRow("windows-1252")
            << QByteArray("<?xml version='1.0' encoding = 'windows-1252'?><r>\x80</r>") << true
            << "";
        // UTF-7 can write angle brackets as other ASCII characters, so a scan of the bytes would
        // not see the tag inside r. That is why the encoding is refused by its name.
        QTest::newRow("UTF-7")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><r>+ADw-c/+AD4-</r>") << false
            << "na codificação \"UTF-7\", que não é lida (linha 1, coluna 1)";
        // The declared name is enough for a refusal; the document has no body at all, so nothing
        // after the declaration was needed to decide.
        QTest::newRow("EBCDIC") << QByteArray("<?xml version=\"1.0\" encoding=\"IBM037\"?>")
                                << false << "na codificação \"IBM037\"";
        // The length 10 is given because the literal contains null bytes and would otherwise be
        // cut at the first. Two mark bytes and "<" come first, which puts the first null at column
        // 4.
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe<\0r\0/\0>\0", 10) << false
                                << "com um byte nulo (linha 1, coluna 4)";
    }
    // ExaminaXmlServico is tried alone first, then a reader on the same bytes, to prove that the
    // readers apply this check themselves and do not count on the caller to do it.
    void respostaForaDosLimites() {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, lida);
        QFETCH(QString, motivo);
        QString erro;
        QCOMPARE(ExaminaXmlServico(corpo, erro), lida);
        if (lida) {
            // An accepted answer must also leave erro empty.
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
            return;
        }
        // The fixed opening words matter because the Cielo and Sitrack windows show this text to
        // the operator, as respostaHostil checks.
        QVERIFY2(erro.startsWith(QStringLiteral("resposta do serviço ")) && erro.contains(motivo),
                 qPrintable(erro));
        QStringList codigos;
        // The reader must pass on the same reason. If it parsed first, the parser's own message
        // would appear here instead.
        QVERIFY(!LeRespostaSitrack(corpo, codigos, erro));
        QVERIFY(erro.contains(motivo));
    }

    // Sitrack's answer: the first element of the list is no command.
    void respostaSitrack() {
        // The "total" element carries an id on purpose: it is skipped because of its place, not
        // for want of an id. The x after the list also has an id and must be ignored.
        QStringList codigos;
        QString erro;
        QVERIFY(LeRespostaSitrack(
            "<r><lista><total id=\"9\"/><c id=\"501\"/><c id=\"502\"/></lista><x id=\"8\"/></r>",
            codigos, erro));
        QCOMPARE(codigos, (QStringList{"501", "502"}));
        // codigos still holds "501" and "502" from the call above, so the empty result also proves
        // that the reader clears its output. A list with nothing after the first element is a
        // valid answer.
        QVERIFY(LeRespostaSitrack("<r><lista><total id=\"9\"/></lista></r>", codigos, erro));
        QVERIFY(codigos.isEmpty());
    }

    // Both readers keep at most 301 codes; Cielo's level is that of the last command kept.
    void codigosAteOLimite_data() {
        // comandos is how many commands the answer holds and lidos how many codes must come back.
        // 300 and 301 pass whole; 302 loses its last.
        QTest::addColumn<bool>("cielo");
        QTest::addColumn<int>("comandos");
        QTest::addColumn<int>("lidos");
        for (const bool cielo : {true, false}) {
            const char* nome = cielo ? "Cielo" : "Sitrack";
            QTest::addRow("%s, 300 commands", nome) << cielo << 300 << 300;
            QTest::addRow("%s, 301 commands", nome) << cielo << 301 << 301;
            QTest::addRow("%s, 302 commands", nome) << cielo << 302 << 301;
        }
    }
    void codigosAteOLimite() {
        QFETCH(bool, cielo);
        QFETCH(int, comandos);
        QFETCH(int, lidos);
        // Sitrack's body starts with an element that does not count as a command, so the numbered
        // ones after it are exactly the commands asked for.
        QByteArray corpo = cielo ? "<R><INFO><COMANDOS>" : "<r><lista><total id=\"0\"/>";
        QStringList esperados;
        for (int i = 1; i <= comandos; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Each Cielo command gets a level with its own number, so the level that comes back
            // tells which command was the last one kept.
            corpo += cielo ? "<C><CODIGO>" + n + "</CODIGO><VERSAO>V" + n + "</VERSAO></C>"
                           : "<c id=\"" + n + "\"/>";
            // The codes kept are the first ones in document order; later ones are dropped without
            // an error.
            if (i <= lidos)
                esperados << QString::number(i);
        }
        corpo += cielo ? "</COMANDOS></INFO></R>" : "</lista></r>";
        QString erro;
        if (!cielo) {
            QStringList codigos;
            QVERIFY2(LeRespostaSitrack(corpo, codigos, erro), qPrintable(erro));
            QCOMPARE(codigos, esperados);
            return;
        }
        RespostaCielo r;
        QVERIFY2(LeRespostaCielo(corpo, r, erro), qPrintable(erro));
        QCOMPARE(r.codigos, esperados);
        // With 302 commands the level must be V301: reading stops at the limit, and the command
        // beyond it does not touch the level either.
        QCOMPARE(r.nivel, std::optional<QString>(QStringLiteral("V%1").arg(lidos)));
    }

    // GeoControl's items: stand-alone commands as they are, then pairs per output, named by
    // the output or left out.
    void itensGeoControl() {
        // Trace by output: rows 0 and 1 belong to output 1, rows 2 and 3 to output 2, rows 4 and 5
        // to output 3, rows 6 and 7 to output 4. Row 8 is met where a pair would start and stands
        // alone, so it gets no output name.
        const QList<ComandoGeoControl> comandos{{QStringLiteral("Liga"), 0},
                                                {QStringLiteral("SOLICITA POSIÇÃO"), 0},
                                                {QStringLiteral("Desliga"), 0},
                                                {QStringLiteral("Liga 2"), 0},
                                                {QStringLiteral("Desliga 2"), 0},
                                                {QStringLiteral("Total"), 1},
                                                {QStringLiteral("Abre"), 0},
                                                {QStringLiteral("Fecha"), 0},
                                                {QStringLiteral("FINALIZAR PÂNICO"), 0}};
        // An output's name is the first element's, all its texts; the second vehicle is not
        // this one.
        VeiculoGeoControl veiculo;
        QString erro;
        QVERIFY2(LeVeiculoGeoControl(
                     "<V><VEICULO><DSSAIDAD1>Sirene</DSSAIDAD1><DSSAIDAD2/><DSSAIDAD1>Buzina"
                     "</DSSAIDAD1><DSSAIDAD3>Tr<!-- - --><x>a</x><![CDATA[va]]></DSSAIDAD3>"
                     "</VEICULO><VEICULO><DSSAIDAD4>Porta</DSSAIDAD4></VEICULO></V>",
                     SaidasGeoControl(comandos), veiculo, erro),
                 qPrintable(erro));
        QVERIFY(veiculo.existe);
        // The second DSSAIDAD1 does not replace "Sirene". "Trava" is joined from "Tr", the nested
        // "a" and the CDATA "va", with the comment left out. "Porta" is in the second vehicle, so
        // output 4 stays empty. There is an entry for each output asked for, named or not.
        QCOMPARE(veiculo.saidas, (QStringList{"Sirene", "", "Trava", "", ""}));
        // The number before the colon is the item's index into comandos. The window needs it to
        // get from the shown text back to the command, and the gaps (2, 3, 6, 7) show that the
        // index is not the list position.
        QStringList itens;
        for (const ItemGeoControl& i : ItensGeoControl(comandos, veiculo))
            itens << QString::number(i.comando) + QLatin1Char(':') + i.texto;
        // A pair takes the next row whatever it is; output 2 has no name, output 4 none at all.
        QCOMPARE(itens, (QStringList{"0:Liga Sirene", "1:SOLICITA POSIÇÃO Sirene",
                                     "4:Desliga 2 Trava", "5:Total Trava", "8:FINALIZAR PÂNICO"}));
        // An answer without a vehicle is read successfully, and existe tells the caller. veiculo
        // was filled by the call above, so the reader must also reset it.
        QVERIFY(LeVeiculoGeoControl("<V> </V>", 2, veiculo, erro));
        QVERIFY(!veiculo.existe);
    }

    // GeoControl's vehicle list: the first vehicle whose unit is the tracker exactly, its unit
    // and id read as all their texts; none gives an empty id.
    void listaGeoControl_data() {
        // The rows are searches in the list built in the test below; an empty id means that no
        // vehicle matched.
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("id");
        // Serial 300100 appears twice, with ids 77 and 78, and the first wins.
        QTest::newRow("first of two") << "300100"
                                      << "77";
        // The serial is split between plain text and a CDATA section, and the id between its own
        // text and a nested element. Joined they give "300200" and " 7 8 ", and the id's blanks
        // are kept.
        QTest::newRow("unit in pieces, id with blanks") << "300200"
                                                        << " 7 8 ";
        // "3001" begins 300100 but must not match it; otherwise the commands of another vehicle
        // would be offered.
        QTest::newRow("prefix of a unit") << "3001"
                                          << "";
        // The list has this serial with blanks around it, and the comparison does not trim them.
        QTest::newRow("blank around the unit") << "300300"
                                               << "";
        // The second vehicle has no serial element, which counts as an empty serial, so a search
        // for an empty one gives its id 90.
        QTest::newRow("no unit element matches an empty unit") << ""
                                                               << "90";
    }
    void listaGeoControl() {
        QFETCH(QString, unidade);
        QFETCH(QString, id);
        const QByteArray lista =
            "<L><V><FK_NRSERIEMODULO>300100</FK_NRSERIEMODULO><PK_IDVEICULO>77</PK_IDVEICULO>"
            "</V><V><PK_IDVEICULO>90</PK_IDVEICULO></V><V><FK_NRSERIEMODULO>300100"
            "</FK_NRSERIEMODULO><PK_IDVEICULO>78</PK_IDVEICULO></V><V><FK_NRSERIEMODULO>3002"
            "<![CDATA[00]]></FK_NRSERIEMODULO><PK_IDVEICULO> 7 <b>8 </b></PK_IDVEICULO>"
            "<FK_NRSERIEMODULO>300400</FK_NRSERIEMODULO></V><V><FK_NRSERIEMODULO> 300300 "
            "</FK_NRSERIEMODULO><PK_IDVEICULO>91</PK_IDVEICULO></V></L>";
        // Starts with a value that no row expects, so the rows without a match prove that the
        // reader empties it.
        QString lido = QStringLiteral("antes");
        QString erro;
        QVERIFY2(LeListaGeoControl(lista, unidade, lido, erro), qPrintable(erro));
        QCOMPARE(lido, id);
        // A second root element makes the document invalid only after all vehicles have been read.
        // The call must fail and clear the id, even if a match was already found.
        QVERIFY(!LeListaGeoControl(lista + "<x/>", unidade, lido, erro));
        QVERIFY(lido.isEmpty());
        // An id longer than any piece the parser is fed keeps its blanks and its texts whole.
        const QByteArray branco(100000, ' ');
        // The serial searched for is written into this document, so in each row the vehicle
        // matches, the empty serial included. The id holds four runs of 100,000 blanks and two
        // digits, 400,002 characters in all, one run being CDATA.
        const QByteArray longa = "<L><V><FK_NRSERIEMODULO>" + unidade.toLatin1() +
                                 "</FK_NRSERIEMODULO><PK_IDVEICULO>" + branco + "7<![CDATA[" +
                                 branco + "]]>" + branco + "8" + branco + "</PK_IDVEICULO></V></L>";
        QVERIFY2(LeListaGeoControl(longa, unidade, lido, erro), qPrintable(erro));
        // Both the blanks and the order of the pieces must survive; a reader that trims or keeps
        // only the last piece would fail here.
        QCOMPARE(lido, QString::fromLatin1(branco + "7" + branco + branco + "8" + branco));
    }

    // --- the exchanges on the wire

    // Each provider's request as the server reads it: HTTP 1.0, the fixed headers, the
    // provider's content type; Sitrack through the proxy of the settings with its credentials.
    void exchanges_data() {
        // The provider travels as an int and is cast back in the test. An empty tipo means that
        // the server must see no content type.
        QTest::addColumn<int>("tecnologia");
        QTest::addColumn<QByteArray>("tipo");
        QTest::newRow("GeoControl") << int(Tecnologia::GeoControl) << QByteArray();
        QTest::newRow("Cielo") << int(Tecnologia::Cielo) << QByteArray();
        QTest::newRow("Sitrack") << int(Tecnologia::Sitrack)
                                 << QByteArray("application/x-www-form-urlencoded");
    }
    void exchanges() {
        QFETCH(int, tecnologia);
        QFETCH(QByteArray, tipo);
        const auto t = Tecnologia(tecnologia);
        // Only Sitrack goes through a proxy. The test server then plays the proxy and gets the
        // user and password it is to ask for; otherwise both stay empty.
        const bool proxy = t == Tecnologia::Sitrack;
        HttpTestServer servidor(proxy ? QStringLiteral("prx") : QString(),
                                proxy ? QStringLiteral("s&nh@") : QString());
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        servidor.responde("/ws", {{200, "<ok/>"}});
        NameValueList& p = Parametros();
        // The proxy settings are filled for all three providers. That GeoControl and Cielo still
        // arrive directly, without a Proxy-Authorization header, shows that the settings apply to
        // Sitrack alone.
        p.setValue(QStringLiteral("SitrackProxyServidor"), QStringLiteral("127.0.0.1"));
        p.setValue(QStringLiteral("SitrackProxyPorta"), QString::number(servidor.porta()));
        p.setValue(QStringLiteral("SitrackProxyUsuario"), QStringLiteral("prx"));
        // The proxy password is kept scrambled, like those in PARAM. Its "&" and "@" have a
        // meaning in URLs, so they would show any detour of the credentials through an address.
        p.setValue(QStringLiteral("SitrackProxySenha"), embaralha(QStringLiteral("s&nh@")));
        // Only the proxy can answer for that host.
        const QString endereco = proxy ? QStringLiteral("http://sitrack.invalid/ws")
                                       : servidor.endereco() + QStringLiteral("/ws");
        const http::PostResponse r = PostaServico(t, endereco, "<pedido/>");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("<ok/>"));
        const auto recebidas = servidor.requisicoes();
        // A single recorded request means the proxy credentials go out with the first post and not
        // after a 407 reply.
        QCOMPARE(recebidas.size(), 1);
        const HttpTestServer::Requisicao& q = recebidas.first();
        // A request to a proxy names the full address on its first line, a direct one only the
        // path. The version must be 1.0 in both.
        QCOMPARE(q.linha, proxy ? QByteArray("POST http://sitrack.invalid/ws HTTP/1.0")
                                : QByteArray("POST /ws HTTP/1.0"));
        QCOMPARE(q.cabecalho("Accept"), QByteArray("text/html, */*"));
        QCOMPARE(q.cabecalho("User-Agent"), kIndy);
        QCOMPARE(q.cabecalho("Content-Type"), tipo);
        QCOMPARE(q.temCabecalho("Proxy-Authorization"), proxy);
        // Basic authentication is the Base64 of "user:password", here with the password
        // unscrambled again.
        if (proxy)
            QCOMPARE(q.cabecalho("Proxy-Authorization"),
                     "Basic " + QByteArray("prx:s&nh@").toBase64());
        QCOMPARE(q.corpo, QByteArray("<pedido/>"));
    }

    // Redirects: followed by GeoControl and Sitrack, not by Cielo.
    void redirecionamentos() {
        // One server plays both the old address and the new one, so the redirect's target can be
        // built only after the server has started and its port is known.
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        Resposta muda{302};
        muda.destino = (servidor.endereco() + QStringLiteral("/novo")).toLatin1();
        servidor.responde("/ws", {muda});
        servidor.responde("/novo", {{200, "<novo/>"}});
        const QString url = servidor.endereco() + QStringLiteral("/ws");
        // A success here needs the second answer: the 302 at /ws carries no result of its own.
        QVERIFY(PostaServico(Tecnologia::GeoControl, url, "x").ok);
        // For Cielo the 302 itself is the final answer and counts as a failed exchange.
        QVERIFY(!PostaServico(Tecnologia::Cielo, url, "x").ok);
    }

    // --- the windows

    // GeoControl: the vehicle by its unit, the items by its outputs; the chosen item's whole
    // text is sent, and a repeat is guarded.
    void geoControl() {
        BancadaComando b(148246, QStringLiteral("1"));
        // Clears the commands already offered, so that the pairs are formed only from those listed
        // below. GeoControl pairs by row, and one extra row would shift every output after it.
        b.base.exec(QStringLiteral("DELETE FROM CMDEMPRASTR"));
        b.base.exec(QStringLiteral(
            "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, flVisualizaCMDComposto, "
            "flSitBloqueio) VALUES (40, 'SOLICITA POSIÇÃO', 0, 0, 0, NULL), (41, 'Liga Saída', 0, "
            "0, 0, NULL), (42, 'Desliga Saída', 0, 0, 0, NULL), (43, 'Abre', 0, 0, 0, NULL), (44, "
            "'Fecha', 0, 0, 0, NULL)"));
        // The composite and the position request stand alone, 41 and 42 form the pair of output 1,
        // 43 and 44 that of output 2. Output 2 has no name in the answer, so "Abre" and "Fecha"
        // must not be listed.
        b.ofereceNoNivel(QStringLiteral("1"), {test::kTotal, 40, 41, 42, 43, 44});
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::GeoControl, servidor);
        // Two answers for one address, used in order: the vehicle list, then the vehicle itself.
        // The first vehicle's serial, 300, is only the beginning of 300100, so id 77 and not 1 has
        // to be asked for.
        servidor.responde(
            "/", {{200,
                   "<L><V><FK_NRSERIEMODULO>300</FK_NRSERIEMODULO><PK_IDVEICULO>1</PK_IDVEICULO>"
                   "</V><V><FK_NRSERIEMODULO>300100</FK_NRSERIEMODULO><PK_IDVEICULO>77"
                   "</PK_IDVEICULO></V></L>"},
                  {200, "<L><V><DSSAIDAD1>Sirene</DSSAIDAD1></V></L>"}});
        const QString sensores = b.base.installation().path(QStringLiteral("ListaSensores.xml"));
        // Creates an empty file and closes it at once. It must be gone after the window has been
        // used, which is checked below.
        QFile(sensores).open(QIODevice::WriteOnly);
        // Noon is outside the trip's permitted time.
        b.caixas.answer(MsgButton::Yes,
                        test::perguntaForaHorario(QStringLiteral("Liga Saída Sirene")));
        QStringList itens;
        // Runs the window and gives back its result: 1 after a command was sent. The callback
        // works on the open window, so the list has to be copied out there.
        const auto retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdGControl"), [&](TfrmMonitEnviaCmdPadrao& j) {
                itens = BancadaComando::itens(j);
                BancadaComando::escolhe(j, QStringLiteral("Liga"));
                foto(j, QStringLiteral("servico-gcontrol"));
                BancadaComando::envia(j);
            });
        QCOMPARE(itens, (QStringList{"Bloqueio Total - (COMPOSTO)", "SOLICITA POSIÇÃO",
                                     "Liga Saída Sirene", "Desliga Saída Sirene"}));
        QCOMPARE(retorno, std::optional<int>(1));
        QVERIFY(!QFile::exists(sensores));
        const auto recebidas = servidor.requisicoes();
        // The list and then the vehicle; neither choosing nor sending a command asks the provider
        // again.
        QCOMPARE(recebidas.size(), 2);
        QVERIFY(recebidas[0].corpo.contains(
            "<USUARIO>geo</USUARIO> <SENHA>pw</SENHA> <VEICULOS></VEICULOS>"));
        // The id of the second request comes from the first answer, which ties the two exchanges
        // together.
        QVERIFY(recebidas[1].corpo.contains("<VEICULOS>77</VEICULOS>"));
        QVERIFY(b.caixas.unexpected().isEmpty());
        // The item's whole text is both the name and what is sent; command 41 of output 1.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(),
                         QStringList{QStringLiteral(
                             "201|44|0|LIGA SAíDA SIRENE|LIGA SAíDA SIRENE|agora|agora|agora|agora|"
                             "0|1001|501|101|KDV1A01|148246|300100|~|41|3|~|~")});
        // The note repeats the text as queued. The upper case touches ASCII letters only, so the
        // accented ones stay small, and the expected strings have to keep that mix.
        QCOMPARE(b.notas(), QStringList{"O COMANDO LIGA SAíDA SIRENE FOI ENVIADO FORA DO HORáRIO "
                                        "PERMITIDO PARA RODAR."});
    }

    // An unmatched serial asks for the vehicle with an empty id; an answer without a vehicle
    // ends in the message and no window; an error status reaches the opener.
    void geoControlSemVeiculo() {
        // Three answers are scripted: the first opening uses the list and the empty vehicle, and
        // the second opening gets the 500 on its first request.
        BancadaComando b(148246, QStringLiteral("1"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::GeoControl, servidor);
        servidor.responde("/", {{200,
                                 "<L><V><FK_NRSERIEMODULO>9</FK_NRSERIEMODULO>"
                                 "<PK_IDVEICULO>1</PK_IDVEICULO></V></L>"},
                                {200, "<L/>"},
                                {500, "falhou"}});
        b.caixas.answer(MsgButton::Ok, kFalhaGeo);
        // The result is 0 and the callback must not run. QFAIL inside it leaves only the callback,
        // but it still marks the test as failed.
        QCOMPARE(b.abre(QStringLiteral("TfrmMonitEnviaCmdGControl"),
                        [](TfrmMonitEnviaCmdPadrao&) { QFAIL("shown"); }),
                 std::optional<int>(0));
        // The second request goes out even though no serial matched. The window ends because that
        // answer holds no vehicle, not because the search failed.
        QCOMPARE(servidor.requisicoes().size(), 2);
        QVERIFY(servidor.requisicoes()[1].corpo.endsWith("<VEICULOS></VEICULOS></MSG>"));
        QCOMPARE(b.caixas.shown().size(), 1);
        QCOMPARE(b.caixas.shown()[0].icon, ui::MsgIcon::Error);
        // An HTTP error is no reason for a message box here: it travels as an exception through
        // the opening of the window, and whoever opens it has to catch it.
        QVERIFY_THROWS_EXCEPTION(ErroServicoWeb, b.abre(QStringLiteral("TfrmMonitEnviaCmdGControl"),
                                                        [](TfrmMonitEnviaCmdPadrao&) {}));
    }

    // GeoControl blocks with its command 6 alone: there the release question and the restart
    // refusal come whatever the command's blocking flag, the movement refusal only with the
    // flag; command 5 passes none of them though its flag says it blocks. The vehicle moves,
    // has a release in force and restarted its trip 2 minutes ago.
    void geoControlBloqueio_data() {
        // inicio picks the command, flagSeis only changes command 6, and caixas and fila are the
        // exact boxes and queue rows to follow. An empty fila means that nothing was sent.
        QTest::addColumn<QString>("inicio");  // typed into the list
        QTest::addColumn<int>("flagSeis");    // command 6's flSitBloqueio
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<QStringList>("fila");
        // The test tells questions from refusals by the closing question mark, so that mark also
        // decides which button is pressed. The double blank is part of the text compared.
        const QString instrucao = QStringLiteral(
            "O Veículo em questão possui liberação de horário de  rodagem, deseja enviar o "
            "comando de bloqueio?");
        const QString reiniciou = QStringLiteral(
            "Este veículo reiniciou a viagem a menos de 5 minutos.  Comando de bloqueio não "
            "permitido!");
        const QString semPermissao = QStringLiteral(
            "Você não possui permissão para enviar esse comando com o veículo em movimento.");
        // Builds the expected queue row. The text stands twice, as the name and as what is sent,
        // because both %1 are replaced by the first arg; %2 then takes the command's number.
        const auto linha = [](const QString& texto, int comando) {
            return QStringList{QStringLiteral("201|44|0|%1|%1|agora|agora|agora|agora|0|1001|501|"
                                              "101|KDV1A01|148246|300100|~|%2|3|~|~")
                                   .arg(texto)
                                   .arg(comando)};
        };
        // The flag is 0, so the movement is not checked. The release question is answered Yes, and
        // then the restart 2 minutes ago, within the 5 minute limit, stops the command.
        QTest::newRow("6, flag 0: release asked, restart refused")
            << "Trava" << 0 << QStringList{} << QStringList{instrucao, reiniciou} << QStringList{};
        // Right 300006003 lifts the restart refusal but not the release question, which is still
        // asked before the command is queued.
        QTest::newRow("6, flag 0, with 300006003: sent")
            << "Trava" << 0 << QStringList{"300006003"} << QStringList{instrucao}
            << linha(QStringLiteral("TRAVA MOTOR"), 6);
        // The movement refusal comes first and ends the attempt, so neither the question nor the
        // restart refusal appears.
        QTest::newRow("6, flag 1: moving refused")
            << "Trava" << 1 << QStringList{} << QStringList{semPermissao} << QStringList{};
        // Command 5 is sent without a single box, under the same movement, release and restart
        // that stop command 6.
        QTest::newRow("5, flag 1: no check") << "Bloqueio" << 1 << QStringList{} << QStringList{}
                                             << linha(QStringLiteral("BLOQUEIO VEíCULO MOTOR"), 5);
    }
    void geoControlBloqueio() {
        QFETCH(QString, inicio);
        QFETCH(int, flagSeis);
        QFETCH(QStringList, direitos);
        QFETCH(QStringList, caixas);
        QFETCH(QStringList, fila);
        BancadaComando b(148246, QStringLiteral("1"));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
        b.base.exec(QStringLiteral("DELETE FROM CMDEMPRASTR"));
        b.base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, "
                                   "flVisualizaCMDComposto, flSitBloqueio) VALUES (6, 'Trava', 0, "
                                   "0, 0, :F)"),
                    db::Params{{QStringLiteral("F"), flagSeis}});
        // Commands 5 and 6 drive output 1.
        b.ofereceNoNivel(QStringLiteral("1"), {test::kBloqueio, 6});
        // Puts the restart message 2 minutes back by the database's clock, well inside the 5
        // minutes named in the refusal.
        b.base.exec(
            QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES "
                           "(1001, 9, DATEADD(MINUTE, -2, GETDATE()))"));
        // The list of rights is global, so it is assigned in each row, the empty list included;
        // otherwise the right from the row before would still count.
        ListaDireitosAcesso() = direitos;
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::GeoControl, servidor);
        servidor.responde("/", {{200,
                                 "<L><V><FK_NRSERIEMODULO>300100</FK_NRSERIEMODULO><PK_IDVEICULO>77"
                                 "</PK_IDVEICULO></V></L>"},
                                {200, "<L><V><DSSAIDAD1>Motor</DSSAIDAD1></V></L>"}});
        // Yes to the question (caption "Confirmação", No the default); the refusals are notices
        // with OK alone, caption "Informação!".
        for (const QString& c : caixas) {
            // The same list of texts drives the answers and the final comparison; only the button,
            // the caption and the default depend on the kind of box.
            const bool pergunta = c.endsWith(u'?');
            b.caixas.answer(
                pergunta ? MsgButton::Yes : MsgButton::Ok,
                test::ExpectedBox{.text = c,
                                  .caption = pergunta ? QStringLiteral("Confirmação")
                                                      : QStringLiteral("Informação!"),
                                  .buttons = pergunta ? MsgButton::Yes | MsgButton::No
                                                      : ui::MsgButtons(MsgButton::Ok),
                                  .defaultButton = pergunta ? MsgButton::No : MsgButton::Ok});
        }
        QStringList itens;
        const auto retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdGControl"), [&](TfrmMonitEnviaCmdPadrao& j) {
                itens = BancadaComando::itens(j);
                BancadaComando::escolhe(j, inicio);
                BancadaComando::envia(j);
            });
        // Both commands take the name of output 1, "Motor", since the two rows form one pair.
        QCOMPARE(itens, (QStringList{"Bloqueio Veículo Motor", "Trava Motor"}));
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // Compares the boxes in the order they appeared, so a refusal that came before the
        // question would fail even with the right texts.
        QCOMPARE(b.caixas.texts(), caixas);
        // The window's result follows the queue: 0 when a refusal stopped the command, 1 when it
        // was written.
        QCOMPARE(retorno, std::optional<int>(fila.isEmpty() ? 0 : 1));
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(), fila);
        // No note is written, not even in the rows that send.
        QCOMPARE(b.notas(), QStringList());
    }

    // Cielo: the codes before a CODIGODESC and "9999", the answer's level; an administrator
    // also gets the rows of code 0 and no level condition without a level. A provider code that
    // is no number neither shows nor stops the list.
    void cielo_data() {
        // itens is in sorted order because the test sorts the list before comparing; the window's
        // own order is not checked here.
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QByteArray>("versao");
        QTest::addColumn<QStringList>("itens");
        // A NULL supervisor flag hides "Sem Marca" from an operator, as in every command list.
        QTest::newRow("operator") << false << QByteArray("V2")
                                  << QStringList{"Associa Alvos", "Posição"};
        // For an operator the level filter stays on even when the answer names none, so only the
        // "Posição" row stored with an empty level is left.
        QTest::newRow("operator, no level") << false << QByteArray("") << QStringList{"Posição"};
        // "Bloqueio Total" and "Supervisor Apenas" have code 0, which the answer does not contain;
        // an administrator sees them all the same, and "Sem Marca" too.
        QTest::newRow("administrator")
            << true << QByteArray("V2")
            << QStringList{"Associa Alvos", "Bloqueio Total - (COMPOSTO)", "Posição", "Sem Marca",
                           "Supervisor Apenas"};
        // Without a level there is no level filter for an administrator, so "Posição" appears
        // twice: once from its V2 row and once from the row with an empty level.
        QTest::newRow("administrator, no level")
            << true << QByteArray("") << QStringList{"Associa Alvos", "Bloqueio Total - (COMPOSTO)",
                                                     "Posição",       "Posição",
                                                     "Sem Marca",     "Supervisor Apenas"};
    }
    void cielo() {
        QFETCH(bool, administrador);
        QFETCH(QByteArray, versao);
        QFETCH(QStringList, itens);
        BancadaComando b(236086, QStringLiteral("V2"));
        // Adds a second row for the command, this one with an empty level. It has to come before
        // the codes are set, so that both rows get code 11.
        b.ofereceNoNivel(QString(""), {test::kPosicao});
        // 11 and 12 are in the answer before the cut, 14 is the command with CODIGODESC, 9999 and
        // 0 are not in it at all, and "X0" is the code that is no number.
        for (const auto& [c, p] : QList<QPair<int, QString>>{{test::kPosicao, "11"},
                                                             {test::kSemMarca, "12"},
                                                             {test::kContraSenha, "14"},
                                                             {test::kAssociaAlvos, "9999"},
                                                             {test::kTotal, "0"},
                                                             {test::kSupervisor, "0"},
                                                             {test::kNuncaListado, "X0"}})
            codigo(b, c, p);
        // In this test the user code is what makes the window treat its user as an administrator.
        if (administrador)
            Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("45"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Cielo, servidor);
        // The codes end at 14 because of its CODIGODESC, yet the level comes from 15, the last
        // command. With an empty versao the window is left without a level.
        servidor.responde("/cielo",
                          {{200,
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><I><COMANDOS>"
                            "<C><CODIGO>11</CODIGO></C><C><CODIGO>12</CODIGO></C>"
                            "<C><CODIGO>14</CODIGO><CODIGODESC/></C><C><CODIGO>15</CODIGO>"
                            "<VERSAO>" +
                                versao + "</VERSAO></C></COMANDOS></I></R>"}});
        QStringList lista;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"), [&](TfrmMonitEnviaCmdPadrao& j) {
            lista = BancadaComando::itens(j);
            // Checked inside the callback, while the window still exists.
            QCOMPARE(j.NivelOBC, QString::fromLatin1(versao));
        });
        lista.sort();
        QCOMPARE(lista, itens);
        QCOMPARE(servidor.requisicoes().size(), 1);
        // Byte for byte the document built by RequisicaoCielo, with user and password unscrambled
        // from PARAM and the tracker's serial as Ident.
        QCOMPARE(servidor.requisicoes()[0].corpo,
                 QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><BUSCA tipo=\"info\">"
                            "<Autenticacao id=\"cie\">pw</Autenticacao><Ident>300100</Ident>"
                            "</BUSCA>"));
    }

    // An answer whose first command has a CODIGODESC gives no codes: the list is not limited to
    // codes, "9999" included, so commands of any code are offered.
    void cieloSemCodigos() {
        // The counterpart of the cut in cielo: with the first entry already empty, CodigosValidos
        // has nothing to keep, and that means "no limit" and not "no commands".
        BancadaComando b(236086, QStringLiteral("V2"));
        for (const auto& [c, p] : QList<QPair<int, QString>>{
                 {test::kPosicao, "11"}, {test::kContraSenha, "14"}, {test::kAssociaAlvos, "9999"}})
            codigo(b, c, p);
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Cielo, servidor);
        servidor.responde("/cielo", {{200,
                                      "<R><I><COMANDOS><C><CODIGO>11</CODIGO><CODIGODESC/>"
                                      "<VERSAO>V2</VERSAO></C></COMANDOS></I></R>"}});
        QStringList lista;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"),
               [&](TfrmMonitEnviaCmdPadrao& j) { lista = BancadaComando::itens(j); });
        // 14 is not in the answer and 11 belongs to the command with CODIGODESC, yet both are
        // offered. The test only asks for these three items, as other commands may be listed too.
        for (const char* item : {"Posição", "CONTRA-SENHA Libera", "Associa Alvos"})
            QVERIFY2(lista.contains(QString::fromUtf8(item)), item);
        QVERIFY(b.caixas.shown().isEmpty());
    }

    // Where the unit's level filters the command list and the parts of a composite command:
    // Cielo filters a non-administrator's list always and an administrator's only by a known
    // level, and the parts only for an administrator with a known level; Sitrack filters the
    // parts always and the list only for a non-administrator.
    void nivelDaConsulta_data() {
        // lista and partes are the expected answers to the same question put twice: is the level
        // applied to the command list, and is it applied to the parts of a composite.
        QTest::addColumn<bool>("sitrack");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("partes");
        QTest::newRow("Cielo, operator, level") << false << false << "V2" << true << false;
        QTest::newRow("Cielo, operator, no level") << false << false << "" << true << false;
        QTest::newRow("Cielo, administrator, level") << false << true << "V2" << true << true;
        QTest::newRow("Cielo, administrator, no level") << false << true << "" << false << false;
        QTest::newRow("Sitrack, operator, level") << true << false << "V2" << true << true;
        QTest::newRow("Sitrack, operator, no level") << true << false << "" << true << true;
        QTest::newRow("Sitrack, administrator, level") << true << true << "V2" << false << true;
        QTest::newRow("Sitrack, administrator, no level") << true << true << "" << false << true;
    }
    void nivelDaConsulta() {
        QFETCH(bool, sitrack);
        QFETCH(bool, administrador);
        QFETCH(QString, nivel);
        QFETCH(bool, lista);
        QFETCH(bool, partes);
        BancadaComando b(236086, QStringLiteral("V2"));
        codigo(b, test::kPosicao, QStringLiteral("11"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Cielo, servidor);
        servidor.responde("/cielo", {{200,
                                      "<R><I><COMANDOS><C><CODIGO>11</CODIGO>"
                                      "<VERSAO>V2</VERSAO></C></COMANDOS></I></R>"}});
        // The comparisons are inside the callback. If the window did not open they would be
        // skipped and the test would pass, so the flag is checked at the end.
        bool aberta = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"), [&](TfrmMonitEnviaCmdPadrao& j) {
            aberta = true;
            // The window serves only as a carrier: its two fields are overwritten and the rules
            // are then called on it directly, so what the service answered has no part in the
            // result.
            j.Administrador = administrador;
            j.NivelOBC = nivel;
            // The two rules share a signature, so Sitrack's can be tried on the Cielo window as
            // well. The second argument is false for the list and true for the parts.
            const auto regra = sitrack ? &NivelSitrack : &NivelCielo;
            QCOMPARE(regra(j, false), lista);
            QCOMPARE(regra(j, true), partes);
        });
        QVERIFY(aberta);
    }

    // On the customer's logistics trip Cielo withholds his logistics refusals (right "300001088"
    // shows them) and not those he asked for; Sitrack knows only the refusals he asked for
    // (right "300001082" shows them), whatever the trip.
    void recusasViagemLogistica_data() {
        // The company number also selects the provider in the test: 236086 is Cielo, 257552
        // Sitrack. The data gives both windows the same commands, so the differences come from
        // their rules.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QStringList>("itens");
        // The logistics refusal is missing although its code 13 is in the provider's answer, so
        // the trip rule works on top of the code filter.
        QTest::newRow("Cielo") << 236086 << QStringList{}
                               << QStringList{"Posição", "Recusa Cliente"};
        QTest::newRow("Cielo, 300001088")
            << 236086 << QStringList{"300001088"}
            << QStringList{"Posição", "Recusa Cliente", "Recusa Logística"};
        // On the same trip Sitrack does the reverse: the logistics refusal stays and the
        // customer's own is held back until the right is given.
        QTest::newRow("Sitrack") << 257552 << QStringList{}
                                 << QStringList{"Posição", "Recusa Logística"};
        QTest::newRow("Sitrack, 300001082")
            << 257552 << QStringList{"300001082"}
            << QStringList{"Posição", "Recusa Cliente", "Recusa Logística"};
    }
    void recusasViagemLogistica() {
        QFETCH(int, empresa);
        QFETCH(QStringList, direitos);
        QFETCH(QStringList, itens);
        const bool cielo = empresa == 236086;
        BancadaComando b(empresa, cielo ? QStringLiteral("V2") : QStringLiteral("2"));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET flViagemLogistica = 1"));
        codigo(b, test::kPosicao, QStringLiteral("11"));
        codigo(b, test::kRecusaCliente, QStringLiteral("12"));
        codigo(b, test::kRecusaLogistica, QStringLiteral("13"));
        // Set in each row, the empty list too, and before the window opens, since the rights
        // decide what goes into its list.
        ListaDireitosAcesso() = direitos;
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, cielo ? Tecnologia::Cielo : Tecnologia::Sitrack, servidor);
        // The three codes are in both answers, so none is missing for lack of a code. Sitrack's
        // list needs the extra element with id 0 in front, because its first element is skipped.
        if (cielo)
            servidor.responde("/cielo", {{200,
                                          "<R><I><COMANDOS><C><CODIGO>11</CODIGO></C><C><CODIGO>12"
                                          "</CODIGO></C><C><CODIGO>13</CODIGO><VERSAO>V2</VERSAO>"
                                          "</C></COMANDOS></I></R>"}});
        else
            servidor.responde("/sitrack", {{200,
                                            "<r><l><c id=\"0\"/><c id=\"11\"/><c id=\"12\"/>"
                                            "<c id=\"13\"/></l></r>"}});
        QStringList vistos;
        b.abre(cielo ? QStringLiteral("TfrmMonitEnviaCmdCielo")
                     : QStringLiteral("TfrmMonitEnviaCmdSitrack"),
               [&](TfrmMonitEnviaCmdPadrao& j) { vistos = BancadaComando::itens(j); });
        QCOMPARE(vistos, itens);
        QVERIFY(b.caixas.unexpected().isEmpty());
    }

    // A Cielo send: no repeat guard (the same command went 2 minutes ago); the row carries the
    // trip and the level of the service's answer, the notes the permitted time and the command.
    void cieloEnvia() {
        BancadaComando b(236086, QStringLiteral("V2"));
        codigo(b, test::kPosicao, QStringLiteral("11"));
        // The same command is placed 2 minutes back, so a repeat guard would raise a box of its
        // own; the checks below allow only the permitted time question.
        b.enviadoHa(test::kPosicao, 2);
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Cielo, servidor);
        servidor.responde("/cielo", {{200,
                                      "<R><I><COMANDOS><C><CODIGO>11</CODIGO><VERSAO>V2</VERSAO>"
                                      "</C></COMANDOS></I></R>"}});
        // Noon is outside the trip's permitted time.
        b.caixas.answer(
            MsgButton::Yes,
            test::ExpectedBox{.text = test::perguntaForaHorario(QStringLiteral("Posição")),
                              .caption = QStringLiteral("Confirmação"),
                              .buttons = MsgButton::Yes | MsgButton::No,
                              .defaultButton = MsgButton::No});
        const auto retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"), [&](TfrmMonitEnviaCmdPadrao& j) {
                BancadaComando::escolhe(j, QStringLiteral("Pos"));
                BancadaComando::envia(j);
            });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // Together with the empty list of unexpected boxes this proves that exactly one question
        // came: none beyond the one scripted, and that one was used.
        QCOMPARE(b.caixas.pending(), 0);
        QCOMPARE(retorno, std::optional<int>(1));
        // Unlike GeoControl, name and content differ: "POSIçãO" is shown and "BIN1" is sent. The
        // level V2 stands where GeoControl's row has no value.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(),
                         QStringList{QStringLiteral("201|44|0|POSIçãO|BIN1|agora|agora|agora|agora|"
                                                    "0|1001|501|101|KDV1A01|236086|300100|V2|1|3|"
                                                    "~|~")});
        // Two notes in this order: the one about the permitted time in upper case, then the
        // command's name as the list shows it.
        QCOMPARE(b.notas(), (QStringList{"O COMANDO POSIçãO FOI ENVIADO FORA DO HORáRIO PERMITIDO "
                                         "PARA RODAR.",
                                         "Posição"}));
    }

    // Every answer of the permitted driving time question (noon is outside the trip's time):
    // Yes queues the command; No queues and notes nothing and leaves the window open with "Envia
    // &Cmd" disabled.
    void foraDoHorarioRespostas_data() {
        // The provider is the only parameter; the answers themselves are run through inside the
        // test by cadaResposta.
        QTest::addColumn<int>("tecnologia");
        QTest::newRow("Cielo") << int(Tecnologia::Cielo);
        QTest::newRow("Sitrack") << int(Tecnologia::Sitrack);
    }
    void foraDoHorarioRespostas() {
        QFETCH(int, tecnologia);
        const bool cielo = Tecnologia(tecnologia) == Tecnologia::Cielo;
        // Bench and server are optionals because each answer needs fresh ones: after a Yes the
        // queue holds a row that would spoil the count for No. They live outside the lambdas so
        // that preparation, step and checks share them.
        std::optional<BancadaComando> b;
        std::optional<HttpTestServer> servidor;
        std::optional<int> retorno;
        bool aberta = false;
        bool habilitado = false;
        const test::ExpectedBox pergunta{
            .text = test::perguntaForaHorario(QStringLiteral("Posição")),
            .caption = QStringLiteral("Confirmação"),
            .buttons = MsgButton::Yes | MsgButton::No,
            .defaultButton = MsgButton::No};
        // Takes down the bench before the server, the reverse of the order in which they are
        // built.
        const auto encerra = [&] {
            b.reset();
            servidor.reset();
        };
        // For each answer the state is prepared, the step is run with that answer given to the
        // question, and the checks paired with it follow.
        test::cadaResposta(
            test::Pergunta{
                .caixa = pergunta,
                .prepara =
                    [&] {
                        // Drops what the previous answer left behind; on the first round there is
                        // nothing to drop.
                        encerra();
                        b.emplace(cielo ? 236086 : 257552,
                                  cielo ? QStringLiteral("V2") : QStringLiteral("2"));
                        codigo(*b, test::kPosicao, QStringLiteral("11"));
                        servidor.emplace();
                        QVERIFY(servidor->iniciado());
                        parametrosNoServidor(*b, Tecnologia(tecnologia), *servidor);
                        // Sitrack's only element is the one that is skipped, so it yields no
                        // codes. As with Cielo, that leaves the list unlimited, and "Posição" can
                        // still be chosen.
                        if (cielo)
                            servidor->responde("/cielo",
                                               {{200,
                                                 "<R><I><COMANDOS><C><CODIGO>11</CODIGO><VERSAO>"
                                                 "V2</VERSAO></C></COMANDOS></I></R>"}});
                        else
                            servidor->responde("/sitrack", {{200, "<r><l><c id=\"11\"/></l></r>"}});
                    },
                .passo =
                    [&] {
                        // Cleared before each answer, so that a window that did not open is not
                        // judged by the values of the round before.
                        aberta = habilitado = false;
                        retorno = b->abre(cielo ? QStringLiteral("TfrmMonitEnviaCmdCielo")
                                                : QStringLiteral("TfrmMonitEnviaCmdSitrack"),
                                          [&](TfrmMonitEnviaCmdPadrao& j) {
                                              BancadaComando::escolhe(j, QStringLiteral("Pos"));
                                              BancadaComando::envia(j);
                                              // Read right after sending, still inside the
                                              // callback: after a Yes the window has closed
                                              // itself, after a No it is still there with the
                                              // button disabled.
                                              aberta = j.isVisible();
                                              habilitado = j.pbEnviaCmd->isEnabled();
                                          });
                    },
                .encerra = encerra},
            {{MsgButton::Yes,
              [&] {
                  // The checks for Yes: window closed, result 1 and exactly one row in the queue
                  // for this company.
                  QCOMPARE(b->caixas.unexpected(), QStringList());
                  QVERIFY(!aberta);
                  QCOMPARE(retorno, std::optional<int>(1));
                  QCOMPARE(b->base
                               .value(QStringLiteral("SELECT COUNT(*) FROM CMDVEIC WHERE "
                                                     "cdEmpRastrea = :E"),
                                      db::Params{{QStringLiteral("E"), b->empresa}})
                               .toInt(),
                           1);
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(b->caixas.unexpected(), QStringList());
                  QVERIFY(aberta);
                  // Disabled means that the operator cannot just press again; the window stays
                  // open with nothing sent.
                  QVERIFY(!habilitado);
                  // The window still ends with 0, since no command was written.
                  QCOMPARE(retorno, std::optional<int>(0));
                  QCOMPARE(b->base
                               .value(QStringLiteral("SELECT COUNT(*) FROM CMDVEIC WHERE "
                                                     "cdEmpRastrea = :E"),
                                      db::Params{{QStringLiteral("E"), b->empresa}})
                               .toInt(),
                           0);
                  QCOMPARE(b->notas(), QStringList());
              }}});
    }

    // Cielo asks again while the answer names no COMMANDOS, then says so and offers nothing to
    // send; an exchange error gives its two messages and no window.
    void cieloSemComandos() {
        // First part: the answers can be read but have no commands. Second part: the answer cannot
        // be read at all. The first still opens a window, the second does not.
        BancadaComando b(236086, QStringLiteral("V2"));
        Parametros().setValue(QStringLiteral("CieloRepeticoes"), QStringLiteral("2"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Cielo, servidor);
        // A single scripted answer serves all the requests of this part.
        servidor.responde("/cielo", {{200, "<R><I><OUTRO/></I></R>"}});
        b.caixas.answer(MsgButton::Ok, kNenhumComando);
        // Starts as true, so a window that did not open fails the check below instead of passing
        // it.
        bool habilitados = true;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"), [&](TfrmMonitEnviaCmdPadrao& j) {
            habilitados = j.cmbCmd->isEnabled() || j.pbEnviaCmd->isEnabled();
        });
        QVERIFY(!habilitados);
        // The setting counts the repeats and not the attempts: one first request plus two repeats
        // makes three.
        QCOMPARE(servidor.requisicoes().size(), 3);
        QCOMPARE(b.caixas.shown()[0].caption, QStringLiteral("Atenção!"));

        servidor.responde("/cielo", {{200, "<R><sem fim>"}});
        // Two boxes in a row: the general message with its exact text, then the reader's own
        // error, whose text is left open here and checked in respostaHostil.
        b.caixas.answer(MsgButton::Ok,
                        QStringLiteral("Ocorreu um erro ao selecionar os comandos!"));
        b.caixas.answer(MsgButton::Ok);
        QCOMPARE(b.abre(QStringLiteral("TfrmMonitEnviaCmdCielo"),
                        [](TfrmMonitEnviaCmdPadrao&) { QFAIL("shown"); }),
                 std::optional<int>(0));
        QCOMPARE(b.caixas.pending(), 0);
        QVERIFY(b.caixas.unexpected().isEmpty());
    }

    // Sitrack: the ids from the list's second element, the vehicle's level; the queue row
    // carries the provider's code, no trip and external code 0. A code holding a quote is data.
    void sitrack() {
        // The second value is the vehicle's level; Sitrack's answer brings none, so this "2" must
        // reach the queue row.
        BancadaComando b(257552, QStringLiteral("2"));
        // Code 9 is given to the first element of the answer. That element is skipped, so the
        // logistics refusal must not appear in the list.
        codigo(b, test::kRecusaLogistica, QStringLiteral("9"));
        codigo(b, test::kPosicao, QStringLiteral("502"));
        // If the code were pasted into the SQL, its quote would end the string and the condition
        // after it would let every command through. The expected list has just two items, so it
        // was compared as a value.
        codigo(b, test::kContraSenha, QStringLiteral("7' OR '1'='1"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Sitrack, servidor);
        servidor.responde("/sitrack", {{200,
                                        "<r><l><c id=\"9\"/><c id=\"502\"/><c id=\"7' OR '1'='1\"/>"
                                        "</l></r>"}});
        b.caixas.answer(MsgButton::Yes, test::perguntaForaHorario(QStringLiteral("Posição")));
        QStringList itens;
        const auto retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdSitrack"), [&](TfrmMonitEnviaCmdPadrao& j) {
                itens = BancadaComando::itens(j);
                BancadaComando::escolhe(j, QStringLiteral("Pos"));
                BancadaComando::envia(j);
            });
        QCOMPARE(itens, (QStringList{"CONTRA-SENHA Libera", "Posição"}));
        QCOMPARE(retorno, std::optional<int>(1));
        QVERIFY(b.caixas.unexpected().isEmpty());
        // The query has no WHERE, so this is also the whole table: one row. Its cdComando is 502,
        // the provider's code, where the other windows write the command's own number; trip and
        // external code are 0.
        QCOMPARE(b.base.rows(QStringLiteral("SELECT cdEmpRastrea, dsComando, nrNivelOBC, "
                                            "cdComando, cdviag, idExterno FROM CMDVEIC")),
                 (QList<QVariantList>{{257552, "POSIçãO", "2", 502, 0, 0}}));
        QCOMPARE(servidor.requisicoes()[0].cabecalho("Content-Type"),
                 QByteArray("application/x-www-form-urlencoded"));
    }

    // An answer that declares entities or holds an element of more attributes than any
    // provider sends ends in the window's message for an answer that cannot be read: no list,
    // no window, nothing written.
    void respostaHostil_data() {
        // motivo is the full reason here, position included, because the Cielo and Sitrack windows
        // show it word for word.
        QTest::addColumn<int>("tecnologia");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("motivo");
        // "<r><l>" fills six columns, so the element at fault starts at column 7. The attribute
        // names all differ, so their number is the only thing wrong.
        QByteArray atributos = "<r><l><c";
        for (int i = 0; i < 61440; ++i)
            atributos += " a" + QByteArray::number(i) + "=\"1\"";
        atributos += "/></l></r>";
        // About 460 KB on the wire, far below the size limit, but 3,000 bytes times 153,600
        // references would expand to some 460 MB. The XML declaration takes 21 characters, hence
        // column 22 in the message.
        const QByteArray entidades = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" +
                                     QByteArray(3000, 'e') + "\">]><r><l>" +
                                     QByteArray("&e;").repeated(153600) + "</l></r>";
        const QString declaracao = QStringLiteral(
            "resposta do serviço com declaração de tipo de documento ou de entidade (linha 1, "
            "coluna 22)");
        const QString muitos = QStringLiteral(
            "resposta do serviço com mais de 64 atributos num elemento (linha 1, coluna 7)");
        // Each provider gets both answers, six rows in all: the three have separate readers and
        // windows, and each of them has to refuse.
        for (const Tecnologia t :
             {Tecnologia::GeoControl, Tecnologia::Cielo, Tecnologia::Sitrack}) {
            const char* nome = t == Tecnologia::GeoControl ? "GeoControl"
                               : t == Tecnologia::Cielo    ? "Cielo"
                                                           : "Sitrack";
            QTest::addRow("%s, entities", nome) << int(t) << entidades << declaracao;
            QTest::addRow("%s, attributes", nome) << int(t) << atributos << muitos;
        }
    }
    void respostaHostil() {
        QFETCH(int, tecnologia);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, motivo);
        const auto t = Tecnologia(tecnologia);
        // The company must belong to the provider under test, since the bench is set up for it and
        // the window class is chosen to match further down.
        const int empresa = t == Tecnologia::GeoControl ? 148246
                            : t == Tecnologia::Cielo    ? 236086
                                                        : 257552;
        BancadaComando b(empresa, QStringLiteral("1"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, t, servidor);
        const QByteArray caminho = t == Tecnologia::GeoControl ? "/"
                                   : t == Tecnologia::Cielo    ? "/cielo"
                                                               : "/sitrack";
        // For GeoControl this is the answer to the vehicle list, so the second request, the one
        // for the vehicle, must not go out.
        servidor.responde(caminho, {{200, resposta}});
        QStringList textos;
        // The three windows report the same failure differently: GeoControl only its general
        // message, Cielo the general message and then the reason, Sitrack the reason followed by a
        // hint at the PARAM field.
        if (t == Tecnologia::GeoControl) {
            b.caixas.answer(MsgButton::Ok, kFalhaGeo);
            textos << kFalhaGeo;
        } else if (t == Tecnologia::Cielo) {
            b.caixas.answer(MsgButton::Ok,
                            QStringLiteral("Ocorreu um erro ao selecionar os comandos!"));
            b.caixas.answer(MsgButton::Ok, motivo);
            textos << QStringLiteral("Ocorreu um erro ao selecionar os comandos!") << motivo;
        } else {
            const QString texto =
                motivo + QStringLiteral(" Verifique o campo dsHostSitrack na tabela Param");
            b.caixas.answer(MsgButton::Ok, texto);
            textos << texto;
        }
        const QString classe =
            t == Tecnologia::GeoControl ? QStringLiteral("TfrmMonitEnviaCmdGControl")
            : t == Tecnologia::Cielo    ? QStringLiteral("TfrmMonitEnviaCmdCielo")
                                        : QStringLiteral("TfrmMonitEnviaCmdSitrack");
        // A result of 0 and no callback: the refusal ends the opening before the window is shown.
        QCOMPARE(b.abre(classe, [](TfrmMonitEnviaCmdPadrao&) { QFAIL("shown"); }),
                 std::optional<int>(0));
        QStringList mostrados;
        for (const auto& caixa : b.caixas.shown())
            mostrados << caixa.text;
        // Compares all texts in the order shown, so one box too many fails as well as one missing.
        QCOMPARE(mostrados, textos);
        QCOMPARE(b.caixas.pending(), 0);
        QVERIFY(b.caixas.unexpected().isEmpty());
        // Asked once: an unreadable answer is not asked again.
        QCOMPARE(servidor.requisicoes().size(), 1);
        QVERIFY(b.filaNova().isEmpty());
    }

    // The window's size and the reminder's top follow the parts of a composite command: with
    // the parts and the reminder each window has its own size; with the parts and no reminder,
    // and with a simple command, the smaller one.
    void tamanhos_data() {
        // comPartes and semPartes are the window's sizes with the composite and with the simple
        // command chosen; the two topo columns are the reminder's y in the same states.
        QTest::addColumn<int>("tecnologia");
        QTest::addColumn<QString>("lembrete");
        QTest::addColumn<QSize>("comPartes");
        QTest::addColumn<int>("topoComPartes");
        QTest::addColumn<QSize>("semPartes");
        QTest::addColumn<int>("topoSemPartes");
        const QString escolta = QStringLiteral("Escolta: ligar antes");
        // Showing the parts makes the window 114 higher but moves the reminder only 85 down, so
        // size and position are separate figures and neither can be derived from the other.
        QTest::newRow("GeoControl, reminder") << int(Tecnologia::GeoControl) << escolta
                                              << QSize(527, 416) << 184 << QSize(527, 302) << 99;
        // The parts alone do not enlarge the window: without a reminder all four figures are those
        // of the simple command.
        QTest::newRow("GeoControl, no reminder") << int(Tecnologia::GeoControl) << QString()
                                                 << QSize(527, 302) << 99 << QSize(527, 302) << 99;
        // Cielo grows by 128 and its reminder moves by 112; Sitrack, below, by 106 and 103.
        // Without the parts the two windows have the same figures.
        QTest::newRow("Cielo, reminder")
            << int(Tecnologia::Cielo) << escolta << QSize(527, 439) << 207 << QSize(527, 311) << 95;
        QTest::newRow("Cielo, no reminder") << int(Tecnologia::Cielo) << QString()
                                            << QSize(527, 311) << 95 << QSize(527, 311) << 95;
        QTest::newRow("Sitrack, reminder") << int(Tecnologia::Sitrack) << escolta << QSize(527, 417)
                                           << 198 << QSize(527, 311) << 95;
        QTest::newRow("Sitrack, no reminder") << int(Tecnologia::Sitrack) << QString()
                                              << QSize(527, 311) << 95 << QSize(527, 311) << 95;
    }
    void tamanhos() {
        QFETCH(int, tecnologia);
        QFETCH(QString, lembrete);
        QFETCH(QSize, comPartes);
        QFETCH(int, topoComPartes);
        QFETCH(QSize, semPartes);
        QFETCH(int, topoSemPartes);
        const auto t = Tecnologia(tecnologia);
        const bool geo = t == Tecnologia::GeoControl;
        const bool cielo = t == Tecnologia::Cielo;
        BancadaComando b(geo     ? 148246
                         : cielo ? 236086
                                 : 257552,
                         cielo ? QStringLiteral("V2") : QStringLiteral("2"));
        if (geo) {
            // Position and blocking drive output 1; the composite stands alone.
            b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
            // GeoControl names commands by their place in pairs, so only the composite and a
            // single pair are kept; both commands of the pair then take the name of output 1.
            b.base.exec(
                QStringLiteral("DELETE FROM CMDEMPRASTR WHERE cdComando NOT IN (1, 5, 21)"));
        }
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, t, servidor);
        // The answers are chosen so that no command is filtered out by code: Cielo's only command
        // has a CODIGODESC and Sitrack's only element is the one skipped, which leaves both lists
        // without a limit.
        if (geo)
            servidor.responde("/", {{200,
                                     "<L><V><FK_NRSERIEMODULO>300100</FK_NRSERIEMODULO>"
                                     "<PK_IDVEICULO>77</PK_IDVEICULO></V></L>"},
                                    {200, "<L><V><DSSAIDAD1>Sirene</DSSAIDAD1></V></L>"}});
        else if (cielo)
            servidor.responde("/cielo", {{200,
                                          "<R><I><COMANDOS><C><CODIGO>11</CODIGO><CODIGODESC/>"
                                          "<VERSAO>V2</VERSAO></C></COMANDOS></I></R>"}});
        else
            servidor.responde("/sitrack", {{200, "<r><l><c id=\"0\"/></l></r>"}});
        const QString classe = geo     ? QStringLiteral("TfrmMonitEnviaCmdGControl")
                               : cielo ? QStringLiteral("TfrmMonitEnviaCmdCielo")
                                       : QStringLiteral("TfrmMonitEnviaCmdSitrack");
        QSize tamanhoCom, tamanhoSem;
        // Minus one is no expected position, so a callback that did not run cannot pass by chance.
        int topoCom = -1, topoSem = -1;
        bool partesVistas = false;
        b.abre(
            classe,
            [&](TfrmMonitEnviaCmdPadrao& j) {
                // The "T" after "Bloqueio" is needed to reach the composite "Bloqueio Total" and
                // not the simple blocking command, whose name starts with the same word.
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
                partesVistas = j.wwdbgdCMDComposto->isVisible();
                tamanhoCom = j.size();
                topoCom = j.mmLembrete->y();
                // Chosen in the same open window, so the test also covers the way back: the window
                // must shrink again when the parts disappear.
                BancadaComando::escolhe(j, QStringLiteral("Pos"));
                tamanhoSem = j.size();
                topoSem = j.mmLembrete->y();
            },
            [&](TechnologyWindow& w) { w.Lembrete = lembrete; });
        QVERIFY(b.caixas.unexpected().isEmpty());
        // Checked before the sizes: if the parts were not visible, a wrong size would only be a
        // consequence.
        QVERIFY(partesVistas);
        QCOMPARE(tamanhoCom, comPartes);
        QCOMPARE(topoCom, topoComPartes);
        QCOMPARE(tamanhoSem, semPartes);
        QCOMPARE(topoSem, topoSemPartes);
    }

    // A server that never answers ends, after the time-out, in the window's failure message.
    void sitrackMudo() {
        BancadaComando b(257552, QStringLiteral("2"));
        // Shortens the wait, as the test really lasts until the time-out. The value also appears
        // in the expected message as "1 s".
        Parametros().setValue(QStringLiteral("HttpTempoLimite"), QStringLiteral("1"));
        HttpTestServer servidor;
        QVERIFY(servidor.iniciado());
        parametrosNoServidor(b, Tecnologia::Sitrack, servidor);
        Resposta muda;
        // The server takes the request and stays silent, so the case tested is a missing answer
        // and not a refused connection.
        muda.muda = true;
        servidor.responde("/sitrack", {muda});
        // No text is given, so any box is accepted at this point; the wording is compared
        // afterwards.
        b.caixas.answer(MsgButton::Ok);
        QCOMPARE(b.abre(QStringLiteral("TfrmMonitEnviaCmdSitrack"),
                        [](TfrmMonitEnviaCmdPadrao&) { QFAIL("shown"); }),
                 std::optional<int>(0));
        QCOMPARE(b.caixas.shown().size(), 1);
        QCOMPARE(b.caixas.shown()[0].text,
                 QStringLiteral("O servidor não respondeu em 1 s. Verifique o campo "
                                "dsHostSitrack na tabela Param"));
        // The request carried the password in the clear, so the message must not quote the request
        // or the credentials.
        QVERIFY(!b.caixas.shown()[0].text.contains(QStringLiteral("pw")));
    }
};

// Supplies main with the application object the windows need. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestJanelaServico)
#include "tst_janelaservico.moc"
