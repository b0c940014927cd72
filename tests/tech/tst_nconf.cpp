/*
 * Runs the non-conformity notice end to end against a test database: fixture() stores the
 * customer, trips and notices, a test changes a few of those rows, EnviaEmailNConf() is called,
 * and the rows it left in EnvioEmail are compared. Message boxes are answered from a script, so
 * each test also states which boxes may appear and with what text. Most checks depend on the
 * fixture's exact names, addresses and codes, so a change there reaches the expected texts and the
 * stored golden bodies. The fixture has to be in place before a test's own UPDATE and INSERT
 * statements, as these build on its rows.
 */
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;

namespace {

// Customer 101 (operating company 1) carries on trip 501 (carrier 201, driver 301, São Paulo
// to Rio de Janeiro, three products) and trip 502 (no products, no destination, no load
// control, no mobile phone) with vehicle ABC1D23 of Autotrac on monitoring 1001. The company's
// internal classes are 105 (tracking team), 108 (GRS) and 110 (branch). Non-conformity 900
// (type 20, class 102 "QUALIDADE") is on trip 501, 901 on trip 502.
void fixture(const AuditDatabase& base) {
    // Some values are there for one check each. The carrier's list repeats the customer's address
    // in other letter case, to test the merge. The internal classes are separated by both ';' and
    // ','. Trip 502 has a blank for its phone, not NULL. Type 25 has class 111, for which no team
    // address is stored.
    const char* const linhas[] = {
        "INSERT INTO estado (cdUF, dsSiglaUF) VALUES (35, 'SP'), (33, 'RJ')",
        "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (3550308, 35, 'SÃO PAULO'), "
        "(3304557, 33, 'RIO DE JANEIRO')",
        "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome, nrDDD2, nrFone2) VALUES "
        "(101, 'J', 'TRANSPORTES BOA VIAGEM LTDA', NULL, NULL), (201, 'J', 'TRANSPORTADORA SERRA "
        "AZUL', NULL, NULL), (202, 'J', 'RODOVIARIO PADRAO', NULL, NULL), (301, 'F', 'JOÃO DA "
        "SILVA', '11', '99887766'), (302, 'F', 'PEDRO ALVES', NULL, NULL), (211, 'J', "
        "'AUTOTRAC COMERCIO', NULL, NULL)",
        "INSERT INTO PJ (cdpfj, dsnomefantasia) VALUES (211, 'AUTOTRAC')",
        "INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP) VALUES (7, 'MARIA.SOUZA', 'Maria Souza')",
        "INSERT INTO Operacao (cdOperacao, DSNomeEmp, DSEmailRemetente, DSFone, DSSite, "
        "DSTpNConfsInternas, DSTpNConfIntRastr, DSTpNconfIntGRS, DSTpNConfIntFilial, "
        "DSTpNConfIntLider, DSEmailNConfRastr, DSEmailNConfGRS, DSEmailNConfFilial) VALUES (1, "
        "'KDV Gerenciamento de Risco', 'nc@kdv.com.br', '(11) 4000-1000', "
        "'http://www.kdv.com.br', '105;108,110', '105', '108', '110', '111', "
        "'Rastreamento@kdv.com.br', 'grs@kdv.com.br', 'filial@kdv.com.br')",
        "INSERT INTO Cliente (cdCli, dsEmailNConf, flEnviaNConfViag, cdOperacao) VALUES (101, "
        "'Cliente@BoaViagem.com.br', '1', 1)",
        "INSERT INTO VEICULO (cdVeic, nrPlaca, nrFrota, cdEmpRastrea, cdEnderRastr) VALUES (1, "
        "'ABC1D23', 'F-12', 211, '300100')",
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao, cdCli) VALUES (1001, 501, 211, '300100', 'ABC1D23', 1, 101)",
        "INSERT INTO VIAGEM (cdViag, flSituacao, cdCli, cdTransp, cdMot1, cdCidOrig, cdCidDest, "
        "nrControleCarga, nrDDDCel, nrFoneCel, nrPlacaCarreta) VALUES (501, 1, 101, 201, 301, "
        "3550308, 3304557, 'CC-778', '11', '98765-4321', 'CAR1A11'), (502, 1, 101, 201, 301, "
        "3550308, NULL, NULL, '11', ' ', NULL)",
        "INSERT INTO viagprod (cdViag, cdProd, dsprod) VALUES (501, 1, 'MEDICAMENTOS'), (501, 2, "
        "'BEBIDAS'), (501, 3, 'ELETRÔNICOS')",
        "INSERT INTO TranspCli (cdcli, cdtransp, DsEmailNConf) VALUES (101, 201, "
        "'ops@serraazul.com.br, CLIENTE@boaviagem.com.br'), (101, 202, "
        "'padrao@rodoviario.com.br')",
        "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 1, 'DESVIO'), "
        "('NCONFCLASSE', 102, 'QUALIDADE'), ('NCONFCLASSE', 105, 'RASTREAMENTO'), "
        "('NCONFCLASSE', 108, 'GRS'), ('NCONFCLASSE', 110, 'FILIAL')",
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flEnvioImediato) VALUES "
        "(20, 'ATRASO NA ENTREGA', 102, NULL), (21, 'FALHA DE COMUNICAÇÃO', 105, NULL), (22, "
        "'FALHA DE PROCEDIMENTO', 108, NULL), (23, 'SEM CLASSE', 99, NULL), (24, 'ALERTA', 1, "
        "NULL), (25, 'EQUIPE LIDER', 111, NULL)",
        "SET IDENTITY_INSERT NConf ON\n"
        "INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, cdmot, dtnconf, mmNConf, flSituacao) "
        "VALUES (900, 20, 7, 301, '2024-03-05 14:30:00.000', 'Veículo parado 40 minutos fora do "
        "ponto de apoio.', 0), (901, 20, 7, NULL, '2024-03-06 00:00:00.000', 'Entrega fora da "
        "janela combinada.', 0)\n"
        "SET IDENTITY_INSERT NConf OFF",
        "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES (1001, 501, 900, "
        "0), (1001, 502, 901, 0)",
        "INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdEmail', 70)",
    };
    // The statements go to exec() whole, not through executa(). The NConf one has line breaks
    // inside: IDENTITY_INSERT must be on while codes 900 and 901 are written to the identity
    // column, and executa() would split it into separate calls. The texts are read as UTF-8
    // because of the accented names.
    for (const char* sql : linhas)
        base.exec(QString::fromUtf8(sql));
}

// Statements, one a line.
void executa(const AuditDatabase& base, const QString& linhas) {
    // An empty text runs nothing, which is how a table row says that the fixture is used
    // unchanged. A statement given here must stay on one line, as every line break ends it.
    for (const QString& sql : linhas.split(u'\n', Qt::SkipEmptyParts))
        base.exec(sql);
}

// One queued e-mail as read back from EnvioEmail. The members are filled by position in fila(), so
// their order has to follow the SELECT there.
struct Fila {
    QString de;
    QString para;
    QString copia;
    QString assunto;
    QString texto;
    // Holds the stored format, 1 in the notices checked here. It stays -1 in the empty Fila that
    // value(0) returns when nothing was queued, and fila() sets -2 when another column is not as
    // expected, so comparing it with 1 covers those cases too.
    int formato = -1;
};

QList<Fila> fila(const AuditDatabase& base) {
    QList<Fila> lista;
    // Sorting by code keeps the order fixed for tests that read the first row.
    for (const QVariantList& r : base.rows(QStringLiteral(
             "SELECT dsDe, dsPara, dsCopia, dsAssunto, dsTexto, flFormato, dsModulo, "
             "dsArqAnexos, arAnexo FROM EnvioEmail ORDER BY cdEmail"))) {
        lista << Fila{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                      r.value(3).toString(), r.value(4).toString(), r.value(5).toInt()};
        // Three columns are checked here for every row instead of in each test: the module name,
        // an empty attachment path and a NULL attachment. A mismatch shows up as format -2, so
        // only tests that compare the format notice it.
        if (r.value(6).toString() != QLatin1String("Korvid.exe") ||
            !r.value(7).toString().isEmpty() || !r.value(8).isNull())
            lista.last().formato = -2;  // module, path or stored attachment not as expected
    }
    return lista;
}

// The notice for trip 501 (type 20 unless said otherwise).
bool notifica(const QString& cdTpNConf = QStringLiteral("20"), bool reenvio = false,
              bool cancela = false, const QString& extras = QString(),
              const QString& cdNConf = QStringLiteral("900"),
              const QString& cdViag = QStringLiteral("501")) {
    // The driver code is passed empty, so a test that needs one calls EnviaEmailNConf() itself.
    // The parameter order differs from the real call: here the trip comes last, after the notice
    // code.
    return EnviaEmailNConf(cdViag, QStringLiteral("101"), QStringLiteral("1001"), QString(),
                           cdTpNConf, reenvio, cancela, extras, cdNConf);
}

QString golden(const char* nome) {
    // KDV_TECH_GOLDEN must be defined by the build as a string literal, since it is pasted into
    // QStringLiteral.
    QFile f(QStringLiteral(KDV_TECH_GOLDEN) + QLatin1Char('/') + QLatin1String(nome));
    // A file that cannot be opened gives an empty text, so the caller has to check for that before
    // comparing. The file is read without text mode, and a golden file saved with CR LF would end
    // up with CR CR LF and match no body.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Stored with LF; the notice's lines end in CR LF.
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The plate and the customer's name are those of the fixture. The prefixes for a resend and a
// cancellation are put in front of this text by the tests.
const QString kAssunto =
    QStringLiteral("COMUNICADO DE NÃO CONFORMIDADE VEÍCULO ABC1D23 [TRANSPORTES BOA VIAGEM LTDA]");
// The customer's list as stored, capitals included. The copy keeps this spelling, while the merged
// recipients come out in lower case.
const QString kPadrao = QStringLiteral("Cliente@BoaViagem.com.br");

}  // namespace

// Every test builds its own AuditDatabase and fills it again, so no row or dropped table carries
// over to the next one. The table-driven tests do this once per row.
class TestNConf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and every table row. User 44 is the operator expected
    // later in the note of a resend, and the pause of the code search is replaced by one that
    // returns at once.
    void init() {
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        lib::setPausaBuscaID([](int) {});
    }

    // The two rows differ in more than the products: 901 is dated at midnight, has no driver on
    // record, and its trip has no destination, load control or phone. Each golden file therefore
    // covers a full and a sparse body.
    void bodyAgainstGolden_data() {
        QTest::addColumn<QString>("cdNConf");
        QTest::addColumn<QString>("cdViag");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("trip with products") << "900"
                                            << "501"
                                            << "nconf_com_produtos.html";
        QTest::newRow("trip without products") << "901"
                                               << "502"
                                               << "nconf_sem_produtos.html";
    }
    void bodyAgainstGolden() {
        QFETCH(QString, cdNConf);
        QFETCH(QString, cdViag);
        QFETCH(QString, arquivo);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        // Driver 302 is passed in both rows, but only 901 lacks a driver of its own. Notice 900
        // has driver 301 on record.
        QVERIFY(EnviaEmailNConf(cdViag, QStringLiteral("101"), QStringLiteral("1001"),
                                QStringLiteral("302"), QStringLiteral("20"), false, false,
                                QString(), cdNConf));
        const QList<Fila> f = fila(base);
        QCOMPARE(f.size(), 1);
        const QString esperado = golden(arquivo.toLatin1().constData());
        // Makes a golden file that is missing or empty fail here, rather than as a difference in
        // the body.
        QVERIFY(!esperado.isEmpty());
        QCOMPARE(f.first().texto, esperado);
        QCOMPARE(f.first().formato, 1);
        QCOMPARE(f.first().de, QStringLiteral("nc@kdv.com.br"));
        QCOMPARE(f.first().assunto, kAssunto);
        QVERIFY(caixas.shown().isEmpty());
    }

    // A notice phone of its own is given instead of the company's general phone.
    void noticePhone() {
        AuditDatabase base;
        fixture(base);
        // No WHERE is needed, as the fixture has a single customer.
        base.exec(QStringLiteral("UPDATE Cliente SET DsFoneNConf = '(11) 4000-2000'"));
        test::ScriptedMessages caixas;
        QVERIFY(notifica());
        const QList<Fila> f = fila(base);
        QCOMPARE(f.size(), 1);
        // The body is printed when the check fails, since contains() alone would not show what was
        // there instead.
        QVERIFY2(f.first().texto.contains(QStringLiteral("Telefone: (11) 4000-2000<br>")),
                 qPrintable(f.first().texto));
        QVERIFY(!f.first().texto.contains(QStringLiteral("4000-1000")));
    }

    // Every value placed in the body is escaped; the subject is plain text.
    void valuesAreEscaped() {
        AuditDatabase base;
        fixture(base);
        // Three values from three places are given markup: the customer's name, the notice's text
        // and the carrier's name. The first also has quotes and an ampersand, so that all four
        // escapes are seen: &amp;, &lt;, &gt; and &quot;.
        base.exec(QStringLiteral(
            "UPDATE CADASTROPFJ SET dsNome = 'A&B <TRANSPORTES> \"SA\"' WHERE CdPFJ = 101"));
        base.exec(
            QStringLiteral("UPDATE NConf SET mmNConf = '<script>alert(1)</script>' WHERE "
                           "cdNConf = 900"));
        base.exec(
            QStringLiteral("UPDATE CADASTROPFJ SET dsNome = 'SERRA <AZUL>' WHERE CdPFJ = "
                           "201"));
        QVERIFY(notifica());
        const Fila f = fila(base).value(0);
        QVERIFY(f.texto.contains(
            QStringLiteral("<td>A&amp;B &lt;TRANSPORTES&gt; &quot;SA&quot;</td>")));
        QVERIFY(f.texto.contains(QStringLiteral("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>")));
        QVERIFY(f.texto.contains(
            QStringLiteral("Transportadora: <strong>SERRA &lt;AZUL&gt;</strong>")));
        QVERIFY(!f.texto.contains(QStringLiteral("<script>")));
        // The same name stands unescaped in the subject. Escaping it there would show the reader
        // the entities themselves.
        QCOMPARE(f.assunto, QStringLiteral("COMUNICADO DE NÃO CONFORMIDADE VEÍCULO ABC1D23 [A&B "
                                           "<TRANSPORTES> \"SA\"]"));
    }

    // A stored value holding a mark's text keeps it: each mark of the body is replaced once,
    // in the body's own text.
    void marksAreReplacedOnce() {
        AuditDatabase base;
        fixture(base);
        // Replacing one mark after another over the whole text would fail here: once the name is
        // in the body, a later pass would find [MOTORISTA] inside it and put the driver there. The
        // values must therefore go into the template's own marks only.
        base.exec(
            QStringLiteral("UPDATE CADASTROPFJ SET dsNome = 'BOA [TELEFONE] [MOTORISTA] "
                           "[EMPRESA]' WHERE CdPFJ = 101"));
        // the fleet number is too short to hold a mark; the driver's name comes before the
        // load control too
        base.exec(
            QStringLiteral("UPDATE CADASTROPFJ SET dsNome = '[CONTROLECARGA]' WHERE CdPFJ = 301"));
        QVERIFY(notifica());
        const Fila f = fila(base).value(0);
        QVERIFY2(f.texto.contains(QStringLiteral("<td>BOA [TELEFONE] [MOTORISTA] [EMPRESA]</td>")),
                 qPrintable(f.texto));
        QVERIFY(f.texto.contains(QStringLiteral("<td>[CONTROLECARGA]</td>")));
        QVERIFY(f.texto.contains(QStringLiteral("<td>(11) 98765-4321</td>")));
        QVERIFY(f.texto.contains(QStringLiteral("<td>CC-778</td>")));
        // The trip's phone stands once in the body, so no mark inside the customer's name was
        // filled with it.
        QCOMPARE(f.texto.count(QStringLiteral("98765-4321")), 1);
    }

    // Who receives the notice, and who gets the copy.
    void recipients_data() {
        // Statements for executa(), one on each line, run on top of the fixture. The type code in
        // the next column decides the class and with it whether the notice is internal: 20 and 24
        // are not, 21 and 22 are.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<QString>("transportadora");  // as the body names it
        QTest::newRow("customer's list merged with the carrier's, no case duplicates")
            << ""
            << "20"
            << "cliente@boaviagem.com.br,ops@serraazul.com.br" << kPadrao
            << "TRANSPORTADORA SERRA AZUL";
        // The stored list has blanks around it and capitals, and comes out trimmed and in lower
        // case. The copy still goes to the customer's general list, not to the type's.
        QTest::newRow("type list: the carrier is not merged")
            << "INSERT INTO CliTipoNConf (cdcli, cdTpNConf, dsEmailNconf, flEnviaNConfViag) VALUES "
               "(101, 20, ' Lista@Cliente.com ', '1')"
            << "20"
            << "lista@cliente.com" << kPadrao << "TRANSPORTADORA SERRA AZUL";
        // Two addresses match the city and the carrier, but only the one of e-mail type 5 is
        // taken. The customer's address follows 'ops' here because it comes from the carrier's
        // list, in that list's order.
        QTest::newRow("origin city and carrier's address, then the carrier's list")
            << "INSERT INTO emailcliente (cdcli, cdtpemail, cdcidorig, cduforig, cdtransp, "
               "dsEmail) VALUES (101, 5, 3550308, NULL, 201, 'origem@cliente.com'), (101, 4, "
               "3550308, NULL, 201, 'outro@tipo.com')"
            << "20"
            << "origem@cliente.com,ops@serraazul.com.br,cliente@boaviagem.com.br" << kPadrao
            << "TRANSPORTADORA SERRA AZUL";
        // The origin is moved to a city whose state is NULL. Its address must still be found, so
        // the city lookup cannot depend on a state being there.
        QTest::newRow("origin city without a state: the city's address")
            << "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (1234, NULL, 'SEM ESTADO')\n"
               "UPDATE VIAGEM SET cdCidOrig = 1234 WHERE cdViag = 501\nINSERT INTO emailcliente "
               "(cdcli, cdtpemail, cdcidorig, cduforig, cdtransp, dsEmail) VALUES (101, 5, 1234, "
               "NULL, 201, 'cidade@cliente.com')"
            << "20"
            << "cidade@cliente.com,ops@serraazul.com.br,cliente@boaviagem.com.br" << kPadrao
            << "TRANSPORTADORA SERRA AZUL";
        // The address has no city, only state 35, which is the state of the trip's origin.
        QTest::newRow("origin state's address")
            << "INSERT INTO emailcliente (cdcli, cdtpemail, cdcidorig, cduforig, cdtransp, "
               "dsEmail) VALUES (101, 5, NULL, 35, 201, 'estado@cliente.com')"
            << "20"
            << "estado@cliente.com,ops@serraazul.com.br,cliente@boaviagem.com.br" << kPadrao
            << "TRANSPORTADORA SERRA AZUL";
        // Class 105 is the tracking team's. Its list and the type's are joined by ';', not by the
        // comma of the other lists, and the customer gets no copy.
        QTest::newRow("internal, tracking team: its list before the type list")
            << "INSERT INTO CliTipoNConf (cdcli, cdTpNConf, dsEmailNconf, flEnviaNConfViag) VALUES "
               "(101, 21, 'lista@cliente.com', '1')"
            << "21"
            << "rastreamento@kdv.com.br;lista@cliente.com"
            << ""
            << "TRANSPORTADORA SERRA AZUL";
        // Type 22 has no list of its own, so nothing follows the ';' and it stays at the end of
        // the recipients.
        QTest::newRow("internal, GRS: its list and ';', no copy") << ""
                                                                  << "22"
                                                                  << "grs@kdv.com.br;"
                                                                  << ""
                                                                  << "TRANSPORTADORA SERRA AZUL";
        // Type 24 has class 1. The digit 1 is found inside both 10 and 105, so a plain text search
        // would call the class internal; the entries have to be compared whole.
        QTest::newRow("class 1 is not internal in a list holding 10 and 105")
            << "UPDATE Operacao SET DSTpNConfsInternas = '10;105'"
            << "24"
            << "cliente@boaviagem.com.br,ops@serraazul.com.br" << kPadrao
            << "TRANSPORTADORA SERRA AZUL";
        // With the carrier taken from the monitoring, its list replaces the merged one: the
        // customer is not among the recipients and only gets the copy. The body names the default
        // carrier as well.
        QTest::newRow("trip without carrier: the monitoring's default carrier")
            << "UPDATE VIAGEM SET cdTransp = NULL WHERE cdViag = 501\nUPDATE MONITORACAO SET "
               "cdTranspPadrao = 202 WHERE cdMonit = 1001"
            << "20"
            << "padrao@rodoviario.com.br" << kPadrao << "RODOVIARIO PADRAO";
        QTest::newRow("internal notice keeps its teams over the default carrier")
            << "UPDATE VIAGEM SET cdTransp = NULL WHERE cdViag = 501\nUPDATE MONITORACAO SET "
               "cdTranspPadrao = 202 WHERE cdMonit = 1001"
            << "22"
            << "grs@kdv.com.br;"
            << ""
            << "RODOVIARIO PADRAO";
        // Carrier 203 has neither a list nor a name in the fixture. The recipients fall back to
        // the customer's list and the body's carrier stays blank.
        QTest::newRow("default carrier without a list: none, then the customer's")
            << "UPDATE VIAGEM SET cdTransp = NULL WHERE cdViag = 501\nUPDATE MONITORACAO SET "
               "cdTranspPadrao = 203 WHERE cdMonit = 1001"
            << "20"
            << "cliente@boaviagem.com.br" << kPadrao << "";
        // With choice '3' the carrier is neither merged nor named, although the trip still has
        // carrier 201. What remains is exactly the customer's list, and a copy to the same address
        // would be a second one.
        QTest::newRow("recipients equal to the customer's list: no copy")
            << "UPDATE Cliente SET dsEmailNConf = 'cliente@boaviagem.com.br', flEnviaNConfViag "
               "= '3'"
            << "20"
            << "cliente@boaviagem.com.br"
            << ""
            << "";
    }
    void recipients() {
        QFETCH(QString, preparo);
        QFETCH(QString, tipo);
        QFETCH(QString, para);
        QFETCH(QString, copia);
        QFETCH(QString, transportadora);
        AuditDatabase base;
        fixture(base);
        executa(base, preparo);
        test::ScriptedMessages caixas;
        // Only the internal types ask for confirmation, so only they get a scripted answer. Type
        // 24 is not listed, which makes a box there count as unexpected.
        const bool interna = tipo == QLatin1String("21") || tipo == QLatin1String("22");
        if (interna)
            caixas.answer(
                ui::MsgButton::Yes,
                test::ExpectedBox{
                    .text = QStringLiteral("A Não Conformidade atual é INTERNA e será enviada para "
                                           "os endereços de Email abaixo. Confirma o envio? "
                                           "\r\n\r\nEmails: ") +
                            (tipo == QLatin1String("21")
                                 ? QStringLiteral("Rastreamento@kdv.com.br;lista@cliente.com")
                                 : QStringLiteral("grs@kdv.com.br;")),
                    .icon = ui::MsgIcon::Question,
                    .caption = QStringLiteral("Confirmação"),
                    .buttons = ui::MsgButton::Yes | ui::MsgButton::No});
        QVERIFY(notifica(tipo));
        QVERIFY2(caixas.unexpected().isEmpty(), qPrintable(caixas.unexpected().join('\n')));
        // No scripted answer may be left over; otherwise an internal notice sent without asking
        // would pass.
        QCOMPARE(caixas.pending(), 0);
        const Fila f = fila(base).value(0);
        QCOMPARE(f.para, para);
        QCOMPARE(f.copia, copia);
        // The name is checked with its tags around it, so an empty expected name means an empty
        // pair of tags and not just any text.
        QVERIFY2(f.texto.contains(QStringLiteral("Transportadora: <strong>") + transportadora +
                                  QStringLiteral("</strong>")),
                 qPrintable(f.texto));
    }

    // When the notice may go now: the type's immediate flag, else the customer's (or the type
    // list's) choice.
    void sendNow_data() {
        // The immediate flag of the type comes first, and only the value 1 counts. After it comes
        // the customer's choice: 0 refuses, 2 refuses until the trip ends, and the others tried
        // here, 1, 5 and none, let the notice go.
        QTest::addColumn<QString>("imediato");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<bool>("vai");
        QTest::addColumn<QString>("aviso");
        const QString fim = QStringLiteral(
            "Esta Não Conformidade será encaminhada somente na finalização da "
            "viagem.");
        // This refusal is silent. Only choice 2 tells the user why nothing was sent.
        QTest::newRow("never") << ""
                               << "0" << false << "";
        QTest::newRow("at the end of the trip") << ""
                                                << "2" << false << fim;
        QTest::newRow("at once") << ""
                                 << "1" << true << "";
        QTest::newRow("any other choice goes") << ""
                                               << "5" << true << "";
        QTest::newRow("no choice goes") << ""
                                        << "" << true << "";
        QTest::newRow("immediate type over never") << "1"
                                                   << "0" << true << "";
        QTest::newRow("immediate type over the trip's end") << "1"
                                                            << "2" << true << "";
        // With a flag of 0 the type has no say, so the customer's 2 applies and the warning
        // appears.
        QTest::newRow("type flag other than 1 does not count") << "0"
                                                               << "2" << false << fim;
    }
    void sendNow() {
        QFETCH(QString, imediato);
        QFETCH(QString, cliente);
        QFETCH(bool, vai);
        QFETCH(QString, aviso);
        AuditDatabase base;
        fixture(base);
        base.exec(QStringLiteral("UPDATE TipoNConf SET flEnvioImediato = :i WHERE cdTpNConf = 20"),
                  db::Params{{QStringLiteral("i"), imediato}});
        base.exec(QStringLiteral("UPDATE Cliente SET flEnviaNConfViag = :c"),
                  db::Params{{QStringLiteral("c"), cliente}});
        test::ScriptedMessages caixas;
        // The answer is scripted only for rows that expect a warning; in the others any box is an
        // error, which the comparison of the texts below reports.
        if (!aviso.isEmpty())
            caixas.answer(ui::MsgButton::Ok, aviso);
        QCOMPARE(notifica(), vai);
        // The return value and the queue must agree: false may not leave a row behind.
        QCOMPARE(fila(base).size(), vai ? 1 : 0);
        QCOMPARE(caixas.texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        for (const test::ShownBox& b : caixas.shown()) {
            QCOMPARE(b.caption, QStringLiteral("Atenção!"));
            QCOMPARE(b.icon, ui::MsgIcon::Warning);
        }
    }

    // The same rule for a type list: its own choice replaces the customer's.
    void typeListChoiceWins() {
        AuditDatabase base;
        fixture(base);
        // The fixture's customer has choice 1, which would send. The list's 0 has to win, and as
        // it means never, no box is shown.
        base.exec(
            QStringLiteral("INSERT INTO CliTipoNConf (cdcli, cdTpNConf, dsEmailNconf, "
                           "flEnviaNConfViag) VALUES (101, 20, 'l@c.com', '0')"));
        test::ScriptedMessages caixas;
        QVERIFY(!notifica());
        QVERIFY(fila(base).isEmpty());
        QVERIFY(caixas.shown().isEmpty());
    }

    void subjectAndExtraRecipients_data() {
        QTest::addColumn<bool>("reenvio");
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("copia");
        const QString lista = QStringLiteral("cliente@boaviagem.com.br,ops@serraazul.com.br");
        QTest::newRow("first notice") << false << false << "" << kAssunto << lista << kPadrao;
        // Extra recipients act in two ways. In a resend they replace the whole list and keep their
        // capitals; in a cancellation they are added to it after a ';'.
        QTest::newRow("resend with extra recipients: they replace the list")
            << true << false << "Extra@X.com" << QStringLiteral("REENVIO DE ") + kAssunto
            << "Extra@X.com" << kPadrao;
        QTest::newRow("cancellation with extra recipients: added after ';'")
            << false << true << "extra@x.com"
            << QStringLiteral("GENTILEZA DESCONSIDERAR O ") + kAssunto
            << lista + QStringLiteral(";extra@x.com") << kPadrao;
        // The cancellation decides the subject, but the call is still a resend, so the note in
        // MONITCHECKPOINT is expected for this row too.
        QTest::newRow("both flags: the cancellation wins")
            << true << true << "" << QStringLiteral("GENTILEZA DESCONSIDERAR O ") + kAssunto
            << lista << kPadrao;
        // The extra address is the customer's own list, so after replacing the recipients the copy
        // would go to the same place and is left empty.
        QTest::newRow("extra recipients equal to the customer's list: no copy")
            << true << false << kPadrao << QStringLiteral("REENVIO DE ") + kAssunto << kPadrao
            << "";
    }
    void subjectAndExtraRecipients() {
        QFETCH(bool, reenvio);
        QFETCH(bool, cancela);
        QFETCH(QString, extras);
        QFETCH(QString, assunto);
        QFETCH(QString, para);
        QFETCH(QString, copia);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        QVERIFY(notifica(QStringLiteral("20"), reenvio, cancela, extras));
        const Fila f = fila(base).value(0);
        QCOMPARE(f.assunto, assunto);
        QCOMPARE(f.para, para);
        QCOMPARE(f.copia, copia);
        QCOMPARE(f.formato, 1);
        // Only a resend leaves its monitoring note.
        const QList<QVariantList> notas =
            base.rows(QStringLiteral("SELECT cdMonit, CdOp, dsDesc FROM MONITCHECKPOINT"));
        QCOMPARE(notas.size(), reenvio ? 1 : 0);
        if (reenvio) {
            QCOMPARE(notas.first().value(0).toInt(), 1001);
            // The operator set as CODUSR in init().
            QCOMPARE(notas.first().value(1).toInt(), 44);
            // The notice's text is put in capitals, but only the plain letters change: "Veículo"
            // becomes "VEíCULO". The three dots are added even though this text is short and
            // nothing was cut.
            QCOMPARE(notas.first().value(2).toString(),
                     QStringLiteral("REENVIO DE NAO CONFORMIDADE: [ATRASO NA ENTREGA] ==> "
                                    "VEíCULO PARADO 40 MINUTOS FORA DO PONTO DE APOIO. ..."));
        }
        QVERIFY(caixas.shown().isEmpty());
    }

    void resendNoteIsCutAt250() {
        AuditDatabase base;
        fixture(base);
        // 300 letters are more than the note can hold, whatever the length of its opening words.
        base.exec(QStringLiteral("UPDATE NConf SET mmNConf = :t WHERE cdNConf = 900"),
                  db::Params{{QStringLiteral("t"), QString(300, u'x')}});
        QVERIFY(notifica(QStringLiteral("20"), true));
        const QString nota =
            base.value(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT")).toString();
        const QString inicio =
            QStringLiteral("REENVIO DE NAO CONFORMIDADE: [ATRASO NA ENTREGA] ==> ");
        // The limit of 250 covers the opening words too, and the dots come on top. The opening has
        // 53 characters, so 197 of the 300 letters remain and the note is 253 long.
        QCOMPARE(nota, inicio + QString(250 - inicio.size(), u'X') + QStringLiteral("..."));
    }

    // Each row breaks one condition on top of a fixture that would send, so the warning can only
    // come from that change.
    void refusals_data() {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("aviso");
        // A sender of blanks counts as no sender.
        QTest::newRow("no sender")
            << "UPDATE Operacao SET DSEmailRemetente = ' '"
            << "20"
            << "Não há email do remetente. Verifique se as informações da empresa estão "
               "preenchidas corretamente na tabela de Operações ou entre em contato com o setor "
               "de Desenvolvimento.";
        // Both sources have to go, because either list alone would be enough to send.
        QTest::newRow("neither customer nor carrier has an address")
            << "UPDATE Cliente SET dsEmailNConf = NULL\nDELETE FROM TranspCli"
            << "20"
            << "Nem o cliente nem a transportadora possuem endereço de email cadastrado. A Não "
               "Conformidade não poderá ser enviada.";
        // Class 111 is made internal, but there is no address for its team and type 25 has no list
        // either. The user is asked first and is told only after saying yes that there is nobody
        // to send to.
        QTest::newRow("internal class without a team list")
            << "UPDATE Operacao SET DSTpNConfsInternas = '111'"
            << "25"
            << "Não há endereço de email definido para o envio da Não Conformidade. Por favor, "
               "verifique!";
        QTest::newRow("customer without a name")
            << "DELETE FROM CADASTROPFJ WHERE CdPFJ = 101"
            << "20"
            << "Por um motivo inesperado, o nome do cliente está em branco e o email não será "
               "enviado. Verifique o que está ocorrendo e, se possível, tente re-enviar a Não "
               "Conformidade. Se o problema persitir, comunique o setor de Desenvolvimento.";
    }
    void refusals() {
        QFETCH(QString, preparo);
        QFETCH(QString, tipo);
        QFETCH(QString, aviso);
        AuditDatabase base;
        fixture(base);
        executa(base, preparo);
        test::ScriptedMessages caixas;
        // Answers are used in the order the boxes appear, so the confirmation has to be scripted
        // before the warning.
        if (tipo == QLatin1String("25"))
            caixas.answer(ui::MsgButton::Yes);  // the internal notice's confirmation
        caixas.answer(ui::MsgButton::Ok, aviso);
        QVERIFY(!notifica(tipo));
        QVERIFY(fila(base).isEmpty());
        QVERIFY2(caixas.unexpected().isEmpty(), qPrintable(caixas.unexpected().join('\n')));
        // The last box is checked, since type 25 shows the confirmation before its warning.
        QCOMPARE(caixas.shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(caixas.shown().last().icon, ui::MsgIcon::Warning);
    }

    // The refusals two at a time: the earlier one speaks alone and nothing is queued.
    void refusalsInPairs() {
        // The database is held in an optional so that each round can drop it and start from a
        // fresh fixture; otherwise the damage of one round would remain in the next.
        std::optional<AuditDatabase> base;
        // Starts as true so that the check below fails if the notice was not tried at all.
        bool enviado = true;
        // Makes a step that breaks the fixture later, when it is called. It refers to the optional
        // and not to the database inside it, so it works on the one that exists at that moment.
        // The text is kept as a pointer, which suits the string literals given here.
        const auto executaNa = [&base](const char* linhas) {
            return [&base, linhas] { executa(*base, QString::fromUtf8(linhas)); };
        };
        test::checagensEmPares(
            test::Cadeia{.prepara =
                             [&] {
                                 base.reset();
                                 base.emplace();
                                 fixture(*base);
                             },
                         .salva = [&] { enviado = notifica(); },
                         .focado = [] { return static_cast<QWidget*>(nullptr); },
                         .nadaGravado =
                             [&] {
                                 QVERIFY(!enviado);
                                 QVERIFY(fila(*base).isEmpty());
                             },
                         .encerra = [&] { base.reset(); }},
            {{.mensagem = QStringLiteral(
                  "Não há email do remetente. Verifique se as informações da empresa estão "
                  "preenchidas corretamente na tabela de Operações ou entre em contato com o "
                  "setor de Desenvolvimento."),
              .quebra = executaNa("UPDATE Operacao SET DSEmailRemetente = ' '"),
              .foco = {}},
             {.mensagem = QStringLiteral(
                  "Nem o cliente nem a transportadora possuem endereço de email cadastrado. A Não "
                  "Conformidade não poderá ser enviada."),
              .quebra = executaNa("UPDATE Cliente SET dsEmailNConf = NULL\nDELETE FROM TranspCli"),
              .foco = {}},
             {.mensagem = QStringLiteral(
                  "Por um motivo inesperado, o nome do cliente está em branco e o email não será "
                  "enviado. Verifique o que está ocorrendo e, se possível, tente re-enviar a Não "
                  "Conformidade. Se o problema persitir, comunique o setor de Desenvolvimento."),
              .quebra = executaNa("DELETE FROM CADASTROPFJ WHERE CdPFJ = 101"),
              .foco = {}}});
    }

    void internalNoticeDeclined() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        // Type 22 is internal and would be sent to the GRS list, so the user's No is the only
        // reason for stopping. It ends without a second box.
        caixas.answer(ui::MsgButton::No);
        QVERIFY(!notifica(QStringLiteral("22")));
        QVERIFY(fila(base).isEmpty());
        QCOMPARE(caixas.shown().size(), 1);
        QCOMPARE(caixas.shown().first().buttons, ui::MsgButton::Yes | ui::MsgButton::No);
    }

    void queueRefusal() {
        AuditDatabase base;
        fixture(base);
        // Without the table the insert must fail, after all checks on the notice have passed.
        base.exec(QStringLiteral("DROP TABLE EnvioEmail"));
        test::ScriptedMessages caixas;
        caixas.answer(ui::MsgButton::Ok,
                      QStringLiteral("Ocorreu um erro. Não foi possível gravar os dados para "
                                     "envio do email da não conformidade."));
        // It is called as a resend on purpose: a resend writes a note, and the count at the end
        // shows that none is left when the e-mail could not be queued.
        QVERIFY(!notifica(QStringLiteral("20"), true));
        QVERIFY(caixas.unexpected().isEmpty());
        QCOMPARE(caixas.shown().first().caption, QStringLiteral("Atenção"));
        // The failure is also recorded in the integration log, under the name of the routine that
        // writes the e-mail.
        QCOMPARE(base.integrationRows().value(0).rotina, QStringLiteral("GravaEmail"));
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 0);
    }

    // Trip codes from 1 up are trips: trip 1's products, origin and phone go into the body; with
    // "0" the customer is read alone and none of them is there.
    void tripFromCode1_data() {
        QTest::addColumn<QString>("cdViag");
        QTest::addColumn<bool>("comViagem");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
    }
    void tripFromCode1() {
        QFETCH(QString, cdViag);
        QFETCH(bool, comViagem);
        AuditDatabase base;
        fixture(base);
        // Trip 1 is stored for both rows. With "0" its data must be absent although it is in the
        // database, so the result depends on the code passed and not on missing rows.
        base.exec(QStringLiteral(
            "INSERT INTO VIAGEM (cdViag, flSituacao, cdCli, cdTransp, cdMot1, cdCidOrig, "
            "cdCidDest, nrControleCarga, nrDDDCel, nrFoneCel, nrPlacaCarreta) VALUES (1, 1, 101, "
            "201, 301, 3550308, 3304557, 'CC-001', '21', '91234-0001', 'CAR0001')"));
        base.exec(
            QStringLiteral("INSERT INTO viagprod (cdViag, cdProd, dsprod) VALUES (1, 1, "
                           "'PAPEL')"));
        test::ScriptedMessages caixas;
        QVERIFY(
            notifica(QStringLiteral("20"), false, false, QString(), QStringLiteral("900"), cdViag));
        const QList<Fila> f = fila(base);
        QCOMPARE(f.size(), 1);
        // One loop serves both rows: each piece must be there with trip 1 and none may be there
        // with "0". The values belong to trip 1 apart from the origin city, which trip 501 shares.
        for (const QString& trecho :
             {QStringLiteral("<td>(21) 91234-0001</td>"), QStringLiteral("<td>CAR0001</td>"),
              QStringLiteral("<td>CC-001</td>"), QStringLiteral("<td>PAPEL</td>"),
              QStringLiteral("SÃO PAULO/SP")})
            QVERIFY2(f.first().texto.contains(trecho) == comViagem, qPrintable(trecho));
        QVERIFY(caixas.shown().isEmpty());
    }

    // The trip code of the body comes from the monitoring's link with the highest trip.
    void tripOfTheHighestLink() {
        AuditDatabase base;
        fixture(base);
        // Trip 501 was linked first and 7 is listed last, so taking either the first or the last
        // link would give another code. Trip 777 exists only as a link, while the call itself
        // still names 501.
        base.exec(
            QStringLiteral("INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) "
                           "VALUES (1001, 777, 900, 0), (1001, 7, 900, 0)"));
        test::ScriptedMessages caixas;
        QVERIFY(notifica());
        const QList<Fila> f = fila(base);
        QCOMPARE(f.size(), 1);
        // The code is searched with its cell, indent and line end, as the bare digits could also
        // be part of another value.
        QVERIFY2(f.first().texto.contains(QStringLiteral("      <td>777</td>\r\n")),
                 qPrintable(f.first().texto));
        QVERIFY(!f.first().texto.contains(QStringLiteral("<td>501</td>")));
    }

    // A notice without a driver on record takes the given person's name, from code 1 up.
    void driverGivenByCode_data() {
        QTest::addColumn<QString>("cdMot");
        QTest::addColumn<bool>("nomeado");
        QTest::newRow("none") << "" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
    }
    void driverGivenByCode() {
        QFETCH(QString, cdMot);
        QFETCH(bool, nomeado);
        AuditDatabase base;
        fixture(base);
        // Person 0 is stored with a name so that the "0" row proves something: the name is there
        // to be found and still must not be used.
        base.exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES "
                           "(0, 'F', 'MOTORISTA ZERO'), (1, 'F', 'MOTORISTA UM')"));
        test::ScriptedMessages caixas;
        // Notice 901 is used because it has no driver on record; 900 has one, and the code passed
        // would then not matter. notifica() cannot be used, as it passes no driver.
        QVERIFY(EnviaEmailNConf(QStringLiteral("502"), QStringLiteral("101"),
                                QStringLiteral("1001"), cdMot, QStringLiteral("20"), false, false,
                                QString(), QStringLiteral("901")));
        const QList<Fila> f = fila(base);
        QCOMPARE(f.size(), 1);
        QVERIFY(f.first().texto.contains(QStringLiteral("      <td>MOTORISTA UM</td>")) == nomeado);
        QVERIFY(!f.first().texto.contains(QStringLiteral("MOTORISTA ZERO")));
    }

    // Without a trip, the customer is read on its own, and only for a type that exists.
    void withoutTrip() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        QVERIFY(notifica(QStringLiteral("20"), false, false, QString(), QStringLiteral("900"),
                         QStringLiteral("0")));
        const Fila f = fila(base).value(0);
        // The carrier is known through the trip, so without one only the customer's list is left.
        QCOMPARE(f.para, QStringLiteral("cliente@boaviagem.com.br"));
        QVERIFY(!f.texto.contains(QStringLiteral("PRODUTOS DA AE")));
        QVERIFY(!f.texto.contains(QStringLiteral("Origem")));
        QVERIFY(f.texto.contains(QStringLiteral("<td>501</td>")));  // the link's trip
        // Type 99 is not in TipoNConf, so nothing is read for the customer, the sender included.
        // That is why an unknown type is reported as a missing sender. The answer is scripted only
        // here because the first notice must pass without a box.
        caixas.answer(ui::MsgButton::Ok,
                      QStringLiteral("Não há email do remetente. Verifique se as informações da "
                                     "empresa estão preenchidas corretamente na tabela de "
                                     "Operações ou entre em contato com o setor de "
                                     "Desenvolvimento."));
        QVERIFY(notifica(QStringLiteral("99"), false, false, QString(), QStringLiteral("900"),
                         QStringLiteral("0")) == false);
        QVERIFY(caixas.unexpected().isEmpty());
    }
};

QTEST_MAIN(TestNConf)
#include "tst_nconf.moc"
