// Each state column of a command alone, at 0 and at 1, applied to the monitoring: the one
// column of the monitoring it sets, on or off (uncoupling inverted), and its note.

#include <QtTest>

#include "core/lib/Parametros.h"
#include "platform/data/DataSet.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tests/core/AuditDatabase.h"

using namespace kdv;
using kdv::test::AuditDatabase;

// One data-driven test: the _data slot works out the expected state and note, and cadaColuna
// applies a command with that single column set.
class TestSituacoesComando : public QObject {
    Q_OBJECT

private slots:
    // Five columns, three values and two confirmation settings make 30 cases, each with a fresh
    // database.
    void cadaColuna_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("suporte");
        QTest::addColumn<QString>("monitoracao");  // FLBLOQUEADO|flProibeDesEngate|flTravaBau|
                                                   // flSireneLed|flAlerta, ~ for NULL
        QTest::addColumn<QString>("nota");
        struct Caso {
            const char* coluna;
            // Index of the monitoring column among the five in the expected text, which must keep
            // the order of the SELECT in cadaColuna.
            int posicao;
            const char* liga;
            const char* desliga;
            // True where the value 0 switches the state on, as it does for flSitDesengate alone.
            bool ligaNoZero;
        };
        const Caso casos[] = {
            {"flSitBloqueio", 0, "Veículo Bloqueado as ", "Veículo Desbloqueado as ", false},
            {"flSitDesengate", 1, "Proibido desengate as ", "Permitido desengate as ", true},
            {"flSitBau", 2, "Baú Travado as ", "Baú Destravado as ", false},
            {"flSitSireneLed", 3, "Sirene Ligada as ", "Sirene Desligada as ", false},
            {"flAlerta", 4, "Pisca Alerta Ligado as ", "Pisca Alerta Desligado as ", false},
        };
        for (const Caso& c : casos) {
            // The value 2 is there to show that anything but 0 acts like 1.
            for (const int v : {0, 1, 2}) {
                // For flSitBloqueio, 0 gives true == false, so off, and 2 gives false == false, so
                // on. For flSitDesengate, 0 gives true == true, so on.
                const bool ligado = (v == 0) == c.ligaNoZero;
                // The unit confirms: on 2, off 0; it does not: on 1, off NULL.
                for (const char* suporte : {"1", "0"}) {
                    const bool confirma = QLatin1String(suporte) == QLatin1String("1");
                    // All five start as NULL and only one is replaced, so a command that also
                    // touches another column fails. Off without confirmation leaves NULL
                    // everywhere; there the note alone shows that the command was applied.
                    QStringList m(5, QStringLiteral("~"));
                    m[c.posicao] = ligado ? (confirma ? QStringLiteral("2") : QStringLiteral("1"))
                                          : (confirma ? QStringLiteral("0") : QStringLiteral("~"));
                    QTest::addRow("%s %d, confirmation %s", c.coluna, v, suporte)
                        << QString::fromLatin1(c.coluna) << QVariant(v)
                        << QString::fromLatin1(suporte) << m.join(QLatin1Char('|'))
                        << QString::fromUtf8(ligado ? c.liga : c.desliga);
                }
            }
        }
    }
    void cadaColuna() {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, suporte);
        QFETCH(QString, monitoracao);
        QFETCH(QString, nota);
        AuditDatabase base;
        // The note must carry this user code as its operator, so it has to be set before the
        // command is applied.
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, 20)"));
        base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (80, 'ESTADO')"));
        // A column name can't be a bound parameter, so it is placed in the text; it comes from the
        // fixed table above. The value is bound.
        base.exec(QStringLiteral("UPDATE CMD SET %1 = :v").arg(coluna),
                  db::Params{{QStringLiteral("v"), valor}});
        base.exec(QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, "
                                 "flSuporteConf) VALUES (80, 211, '2', :s)"),
                  db::Params{{QStringLiteral("s"), suporte}});
        // The joined query puts the confirmation flag in the same row as the command's columns.
        // Open it before the call, which takes the command from this data set.
        data::DataSet cmd(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
        cmd.setSql(
            QStringLiteral("SELECT C.*, E.flSuporteConf FROM CMD C JOIN CMDEMPRASTR E ON "
                           "E.cdComando = C.cdComando"));
        cmd.open();
        // False is the expected return even though the state and the note are both written.
        QVERIFY(!tech::AtualizaSituacaoVeicCmd(cmd, 7));
        QStringList valores;
        for (const QVariant& v :
             base.rows(QStringLiteral("SELECT FLBLOQUEADO, flProibeDesEngate, flTravaBau, "
                                      "flSireneLed, flAlerta FROM MONITORACAO"))
                 .value(0))
            valores << (v.isNull() ? QStringLiteral("~") : v.toString());
        QCOMPARE(valores.join(QLatin1Char('|')), monitoracao);
        const QList<QVariantList> notas =
            base.rows(QStringLiteral("SELECT cdMonit, CdOp, dsDesc FROM MONITCHECKPOINT"));
        // Exactly one note: columns of the command left unset must not add their own.
        QCOMPARE(notas.size(), 1);
        QCOMPARE(notas[0].value(0).toInt(), 7);
        QCOMPARE(notas[0].value(1).toInt(), 44);
        // Only the start is compared, since the text goes on after "as "; on failure the whole
        // note is printed.
        QVERIFY2(notas[0].value(2).toString().startsWith(nota),
                 qPrintable(notas[0].value(2).toString()));
    }
};

QTEST_MAIN(TestSituacoesComando)
#include "tst_situacoes_comando.moc"
