// The database side of the document drop and the recipient update, each alone: the departure
// procedure, the recipient update procedure, the text of a document's state, the coordinate
// texts and the nearest recipient of a customer.

#include <QtTest>

#include "platform/db/DbError.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"

using namespace kdv;
using test::ViagensFixture;

namespace {

// Without seconds given the time is 10:03:00, which is how the history row shows it as text.
const QDateTime kBaixa(QDate(2024, 5, 10), QTime(10, 3));

// The operator, the coordinates, the justification and the reference are fixed here and looked for
// in the tables by the departure test, so the two must change together. :BAIXA stands in two
// places and is filled in both by the one named value.
const QString kBaixaManual = QStringLiteral(
    "EXEC ZUPSPBAIXADOCUMENTOMANUAL :CDDOC, 7, 'Entrega Realizada', -23.25, -46.5, :ENTREGUE, "
    ":BAIXA, :CHEGADA, NULL, NULL, :BAIXA, 'BAIXADO PELO OPERADOR - RORUVODA', 1");

// Only the recipient and the coordinates vary between calls. The observation begins with a blank
// on purpose of comparison: the history must hold it unchanged, as " conferido".
const QString kAtualiza = QStringLiteral(
    "EXEC SPATUALIZADADOSDEST :CDPFJ, 101, 'RUA NOVA', '20', 'FUNDOS', 'CENTRO', '13000000', 2, "
    ":LAT, :LNG, '1911', '1922', '1933', 'a@b.c', 7, ' conferido'");

// Document 21 pending on trips 5 and 6; recipient 2 of customer 101 at -23.5, -46.5.
struct Fixture : ViagensFixture {
    // The base constructor has already run, so db can be used here. One document on two trips lets
    // the departure test show that each link changes, not just the first one found.
    Fixture() {
        db.exec("INSERT INTO DocsCliente (cdDoc, cdCli, flSituacao) VALUES (21, 101, 4)");
        db.exec(
            "INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (21, 5, 4), (21, 6, "
            "4)");
        // RUA VELHA is the trace of the earlier state: after a refused update it must still be the
        // street, and after an accepted one it must appear in the data kept from before.
        db.exec(
            "UPDATE CADASTROPFJ SET dsRua = 'RUA VELHA', vlLat = -23.5, vlLong = -46.5 WHERE "
            "CdPFJ = 2");
        db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 2)");
    }
};

}  // namespace

class TestDocProcedimentos : public QObject {
    Q_OBJECT

private slots:
    // Delivered: 99 on the document and every trip link, the dates, coordinates and reference,
    // two history rows; not delivered: 3. An unknown document raises and writes nothing.
    void departure_data() {
        QTest::addColumn<int>("entregue");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("delivered") << 1 << "99";
        QTest::newRow("not delivered") << 0 << "3";
    }
    void departure() {
        QFETCH(int, entregue);
        QFETCH(QString, situacao);
        Fixture f;
        // The arrival lies one hour before the departure, at 09:03, so that exchanged columns
        // would show in the date checks below.
        f.db.exec(kBaixaManual, {{"CDDOC", 21},
                                 {"ENTREGUE", entregue},
                                 {"BAIXA", kBaixa},
                                 {"CHEGADA", kBaixa.addSecs(-3600)}});
        QCOMPARE(f.linhas("SELECT flSituacao, vlLatBaixa, vlLongBaixa, dsReferenciaBaixa, "
                          "flTipoBaixaDocumento, CdOp FROM DocsCliente"),
                 QStringList{situacao + "|-23.25|-46.5|BAIXADO PELO OPERADOR - RORUVODA|1|7"});
        // Read as values and not as joined text, so that the dates are compared as moments,
        // whatever form the engine stores them in.
        const QList<QVariantList> d = f.db.rows(
            "SELECT dtSaidaCli, dtRealizada, dtChegadaCli, dtIniCarreg, dtAlter FROM "
            "DocsCliente");
        QCOMPARE(d[0][0].toDateTime(), kBaixa);
        QCOMPARE(d[0][1].toDateTime(), kBaixa);
        QCOMPARE(d[0][2].toDateTime(), kBaixa.addSecs(-3600));
        // The call passes NULL in the places it does not fill, and the start of loading must stay
        // NULL instead of taking one of the other dates.
        QVERIFY(d[0][3].isNull());
        QCOMPARE(d[0][4].toDateTime(), kBaixa);
        QCOMPARE(f.linhas("SELECT cdViag, flSituacao FROM DocsViagem ORDER BY cdViag"),
                 (QStringList{"5|" + situacao, "6|" + situacao}));
        // Field 1 records the state going from 4 to the new one under a fixed text; field 5
        // records the date, with nothing before it, under the justification passed in the call.
        QCOMPARE(f.linhas("SELECT cdCampo, vlAnterior, vlAtual, dsJustificativa, cdOpIncl FROM "
                          "histDocumentoManual ORDER BY cdCampo"),
                 (QStringList{"1|4|" + situacao + "|Situação alterada|7",
                              "5||10/05/2024 10:03:00|Entrega Realizada|7"}));
    }
    void departureOfAnUnknownDocument() {
        Fixture f;
        // A flag and a catch, not a macro that ends at the exception, let the test go on to count
        // the history: the error must come with no row written.
        bool falhou = false;
        try {
            f.db.exec(kBaixaManual,
                      {{"CDDOC", 99}, {"ENTREGUE", 1}, {"BAIXA", kBaixa}, {"CHEGADA", QVariant()}});
        } catch (const db::DatabaseError&) {
            falhou = true;
        }
        QVERIFY(falhou);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM histDocumentoManual").toInt(), 0);
    }

    // The update writes the address, contacts and coordinates with the operator and keeps the
    // data before it with the observation; a customer that keeps the coordinates refuses other
    // coordinates but not the same ones; an unknown recipient raises.
    void recipientUpdate_data() {
        QTest::addColumn<bool>("travado");
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("grava");
        QTest::newRow("free, new coordinates") << false << -23.25 << true;
        QTest::newRow("locked, same coordinates") << true << -23.5 << true;
        QTest::newRow("locked, new coordinates") << true << -23.25 << false;
    }
    void recipientUpdate() {
        QFETCH(bool, travado);
        QFETCH(double, lat);
        QFETCH(bool, grava);
        Fixture f;
        // The lock belongs to the link between customer and recipient, not to the recipient.
        // Without a WHERE the statement locks each link, that of customer 101 with recipient 2
        // included.
        if (travado)
            f.db.exec("UPDATE CliDestinatario SET flNaoPermiteAlteracaoCoord = 1");
        // Stays empty when no exception comes, so that "no error" can be compared directly with
        // the expected grava.
        QString erro;
        try {
            f.db.exec(kAtualiza, {{"CDPFJ", 2}, {"LAT", lat}, {"LNG", -46.5}});
        } catch (const db::DatabaseError& e) {
            erro = QString::fromUtf8(e.what());
        }
        QCOMPARE(erro.isEmpty(), grava);
        const QString rua = f.db.value("SELECT dsRua FROM CADASTROPFJ WHERE CdPFJ = 2").toString();
        QCOMPARE(rua, grava ? QStringLiteral("RUA NOVA") : QStringLiteral("RUA VELHA"));
        // The flag serves as a count here: one history row when the update is written, none when
        // it is refused.
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM HistAlteracaoDestinatario").toInt(), grava);
        // What follows describes the written row and its history, which a refused update does not
        // have.
        if (!grava)
            return;
        QCOMPARE(f.linhas("SELECT dsRua, nrRua, dsComplRua, dsBairro, nrCEP, CdCid, vlLat, "
                          "vlLong, nrFone1, nrFone2, nrFax, dsemail, CdOp FROM CADASTROPFJ WHERE "
                          "CdPFJ = 2"),
                 QStringList{QStringLiteral("RUA NOVA|20|FUNDOS|CENTRO|13000000|2|%1|-46.5|1911|"
                                            "1922|1933|a@b.c|7")
                                 .arg(lat)});
        QCOMPARE(f.linhas("SELECT cdPfj, cdCli, cdOp, dsObsAlteracao FROM "
                          "HistAlteracaoDestinatario"),
                 QStringList{"2|101|7| conferido"});
        QVERIFY(f.db.value("SELECT dsDadosAnteriores FROM HistAlteracaoDestinatario")
                    .toString()
                    .contains("dsRua=RUA VELHA"));
    }
    void updateOfAnUnknownRecipient() {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 f.db.exec(kAtualiza, {{"CDPFJ", 999}, {"LAT", 1}, {"LNG", 1}}));
    }

    // The texts of a document's states, NULL kept; the coordinate texts of a document.
    void stateAndCoordinateTexts_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("texto");
        // The state goes into the statement as text and is not bound, which lets NULL be a row
        // like the numbers. The expected texts hold accents and are therefore read as UTF-8 below.
        const struct {
            const char* arg;
            const char* texto;
        } situacoes[] = {{"1", "FIM DE DESCARGA"},    {"2", "ENTREGA PARCIAL"},
                         {"3", "NÃO ENTREGUE"},       {"4", "PENDENTE"},
                         {"5", "CHEGADA NO CLIENTE"}, {"6", "INÍCIO DE DESCARGA"},
                         {"7", "DEVOLVIDO"},          {"99", "ENTREGUE"},
                         {"0", "NAO IDENTIFICADO"},   {"NULL", "(null)"}};
        for (const auto& s : situacoes)
            QTest::newRow(s.arg)
                << QStringLiteral("SELECT dbo.F_FLSITUACAODOCCLIENTE(%1)").arg(QLatin1String(s.arg))
                << QString::fromUtf8(s.texto);
        // The sign becomes the letter and the fraction becomes minutes: 0.5 degree is 30 minutes,
        // 0.25 is 15. Latitude has two digits for the degrees, longitude three, so 47 is written
        // 047.
        QTest::newRow("latitude") << "SELECT DBO.GISCONVLATFLOATTOSTR(-22.5)"
                                  << "22:30:00(S)";
        QTest::newRow("longitude") << "SELECT DBO.GISCONVLONGFLOATTOSTR(-47.25)"
                                   << "047:15:00(O)";
    }
    void stateAndCoordinateTexts() {
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        Fixture f;
        const QVariant v = f.db.value(sql);
        QCOMPARE(v.isNull() ? QStringLiteral("(null)") : v.toString(), texto);
    }

    // The customer's recipient nearest to the place within the distance (planar metres, 105984 a
    // degree), the lower code on a tie, 0 when none or an argument is missing.
    void nearestRecipient_data() {
        QTest::addColumn<QString>("argumentos");
        QTest::addColumn<int>("codigo");
        // recipient 2 at -23.5, -46.5; 3 at -23.5, -46.25 (0.25 degree, 26496 m, east); 1 at the
        // same place as 3 but customer 102's
        QTest::newRow("nearest") << "-23.5, -46.3, 50000, 101" << 3;
        // Recipient 2 is 0.05 degree away, 5299.2 m, and recipient 3 is 0.2 degree away, 21196.8
        // m. In the row above the two distances are exchanged.
        QTest::newRow("other one nearer") << "-23.5, -46.45, 50000, 101" << 2;
        // Halfway between the two: 0.125 degree, 13248 m, to either side.
        QTest::newRow("tie: lower code") << "-23.5, -46.375, 50000, 101" << 2;
        // 0.25 degree times 105984 is exactly 26496 m, so the limit itself still counts as within.
        // Quarters of a degree have no rounding error, which keeps this row and the next one
        // sharp.
        QTest::newRow("at the distance") << "-23.5, -46.0, 26496, 101" << 3;
        QTest::newRow("a metre short") << "-23.5, -46.0, 26495, 101" << 0;
        // Recipient 2 is 0.1 degree away on both axes, about 14988 m, well beyond the 5000 m
        // allowed.
        QTest::newRow("none within") << "-23.6, -46.6, 5000, 101" << 0;
        QTest::newRow("other customer") << "-23.5, -46.25, 10, 102" << 1;
        QTest::newRow("no such customer") << "-23.5, -46.25, 10, 103" << 0;
        QTest::newRow("missing position") << "NULL, -46.25, 5000, 101" << 0;
    }
    void nearestRecipient() {
        QFETCH(QString, argumentos);
        Fixture f;
        // Recipients 1 and 3 share one place, so only the link to the customer, inserted next, can
        // decide which of them is returned.
        f.db.exec("UPDATE CADASTROPFJ SET vlLat = -23.5, vlLong = -46.25 WHERE CdPFJ IN (1, 3)");
        f.db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 3), (102, 1)");
        QTEST(
            f.db.value(QStringLiteral("SELECT dbo.GetDestinatarioMaisProximo(%1)").arg(argumentos))
                .toInt(),
            "codigo");
    }
};

QTEST_MAIN(TestDocProcedimentos)
#include "tst_docprocedimentos.moc"
