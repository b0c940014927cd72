#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USitMonitoracao.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using kdv::test::AuditDatabase;

class TestAuditNotes : public QObject {
    Q_OBJECT
    const QDateTime quando_{QDate(2026, 12, 14), QTime(9, 30, 15)};

private slots:
    void init() { Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("31")); }

    void noteTakesTheMonitoringsTrip_data() {
        QTest::addColumn<QVariant>("viagemDaMonit");
        QTest::newRow("monitoring with a trip") << QVariant(55);
        QTest::newRow("monitoring without one") << QVariant();
    }
    void noteTakesTheMonitoringsTrip() {
        QFETCH(QVariant, viagemDaMonit);
        AuditDatabase base;
        base.exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, %1)")
                .arg(viagemDaMonit.isNull() ? QStringLiteral("NULL") : viagemDaMonit.toString()));
        lib::GravaHistoricoViag(7, 12, quando_, 0, -1, 3, QStringLiteral("Nota de ação"));
        // Both rows whole: point 0 and city -1 are none, the note's own time, the origin, the
        // server's time for inclusion and change; the history of type 1 with the monitoring's
        // trip (NULL when it has none) and the operator.
        KDV_COMPARE_ROWS(
            test::rows::MonitCheckPoint, test::readRows(base, test::rows::MonitCheckPoint),
            QStringList{
                QStringLiteral("7|12|~|~|2026-12-14 09:30:15.000|Nota de ação|3|agora|agora")});
        KDV_COMPARE_ROWS(test::rows::MonitHist, test::readRows(base, test::rows::MonitHist),
                         QStringList{QStringLiteral("7|2026-12-14 09:30:15.000|1|Nota de ação|%1|"
                                                    "agora|agora|12")
                                         .arg(viagemDaMonit.isNull() ? QStringLiteral("~")
                                                                     : QStringLiteral("55"))});
    }

    // A trip of 0 or less is looked up on the monitoring; from 1 up it is written as given.
    void historyTripAtItsLimit_data() {
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("trip 1 as given") << 1 << QStringLiteral("1");
        QTest::newRow("trip 0 looked up") << 0 << QStringLiteral("55");
        QTest::newRow("trip -1 looked up") << -1 << QStringLiteral("55");
    }
    void historyTripAtItsLimit() {
        QFETCH(int, cdViag);
        QFETCH(QString, gravada);
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, 55)"));
        lib::GravaHistoricoViagV2(7, 12, cdViag, quando_, 4, QStringLiteral("Linha"));
        KDV_COMPARE_ROWS(test::rows::MonitHist, test::readRows(base, test::rows::MonitHist),
                         QStringList{QStringLiteral("7|2026-12-14 09:30:15.000|4|Linha|%1|"
                                                    "agora|agora|12")
                                         .arg(gravada)});
    }

    void failedCheckpointIsLoggedAndTheHistoryStillWritten() {
        AuditDatabase base;
        base.exec(QStringLiteral("DROP TABLE MONITCHECKPOINT"));
        lib::GravaHistoricoViag(7, 12, quando_, 4, 5, 0, QStringLiteral("Texto"));
        QCOMPARE(base.value(QStringLiteral("SELECT DSHIST FROM MONITHIST")).toString(),
                 QStringLiteral("Texto"));
        const QVariantList log =
            base.rows(QStringLiteral("SELECT dsRotina, dsAcao, dsExcecao FROM LogIntegracao"))
                .value(0);
        QCOMPARE(log.value(0).toString(), QStringLiteral("GravaHistoricoViag"));
        QCOMPARE(log.value(1).toString(),
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        const QString excecao = log.value(2).toString();
        QVERIFY2(excecao.startsWith(
                     QStringLiteral("Erro ocorrido ao gravar histórico na viagem. Exceção => ")),
                 qPrintable(excecao));
        QVERIFY2(excecao.endsWith(QStringLiteral(
                     ". Parametros: pnumCdMonit => 7 pnumOp => 12 pdtEvento => 14/12/2026 "
                     "09:30:15 pnumPonto => 4 pnumCid => 5 pflOrigem => 0 pstrHist => Texto")),
                 qPrintable(excecao));
    }

    void blockAsTheMailWindowsKeepIt() {
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit) VALUES (7)"));
        QVERIFY(lib::AjustaBloqueioVeiculo(7, 12, quando_, true, true));
        QVariantList m =
            base.rows(QStringLiteral("SELECT FLBLOQUEADO, dtbloqueio FROM MONITORACAO")).value(0);
        QCOMPARE(m.value(0).toInt(), 1);
        QCOMPARE(m.value(1).toDateTime(), quando_);
        QVERIFY(lib::AjustaBloqueioVeiculo(7, 12, quando_, false, false));
        m = base.rows(QStringLiteral("SELECT FLBLOQUEADO, dtbloqueio FROM MONITORACAO")).value(0);
        QVERIFY(m.value(0).isNull() && m.value(1).isNull());
        QCOMPARE(
            base.rows(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT")),
            (QList<QVariantList>{{QStringLiteral("Veículo Bloqueado as 14/12/2026 09:30:15")}}));
    }

    // The checkpoints written through ExecuteSQL: upper-cased, by the session's operator.
    void sessionCheckpoints_data() {
        QTest::addColumn<bool>("reenvio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("msDepois");
        QTest::newRow("resend") << true
                                << "COMANDO [BLOQUEIO] ENVIADO COM MENOS DE 10 MINUTOS DO SEU "
                                   "úLTIMO ENVIO."
                                << 0;
        QTest::newRow("monitoring note") << false << "NOTA DA AçãO" << 86;
    }
    void sessionCheckpoints() {
        QFETCH(bool, reenvio);
        QFETCH(QString, texto);
        QFETCH(int, msDepois);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        if (reenvio)
            lib::GravaCheckPointReenvio(7, QStringLiteral("Bloqueio"));
        else
            lib::GravaCheckPointMonit(7, QStringLiteral("Nota da ação"));
        const QVariantList cp =
            base
                .rows(QStringLiteral(
                    "SELECT CdOp, dsDesc, cdPonto, CdCid, flOrigem, dtCheckPoint, dtIncl FROM "
                    "MONITCHECKPOINT"))
                .value(0);
        QCOMPARE(cp.value(0).toInt(), 31);
        QCOMPARE(cp.value(1).toString(), texto);
        QVERIFY(cp.value(2).isNull() && cp.value(3).isNull());
        QCOMPARE(cp.value(4).toInt(), 0);
        const qint64 ms = cp.value(6).toDateTime().msecsTo(cp.value(5).toDateTime());
        QVERIFY2(qAbs(ms - msDepois) <= 5, qPrintable(QString::number(ms)));
        QVERIFY(caixas.shown().isEmpty());
    }

    void eventNullsAndLengths() {
        AuditDatabase base;
        QString erro = QStringLiteral("x");
        QVERIFY(lib::GravaMonitEvento(7, 0, 4, 0, -1, QDateTime(), erro, QString(200, 'd'), 1, 0,
                                      31, QDateTime(), -1, 2));
        QVERIFY(erro.isEmpty());
        const QVariantList e =
            base.rows(QStringLiteral("SELECT cdViag, cdNConf, cdMsg, dtEvt, dtPos, LEN(dsDados), "
                                     "cdtpalvo, cdalvo, cdMot1, "
                                     "cdMot2 FROM MonitEvento"))
                .value(0);
        QVERIFY(e.value(0).isNull());
        QCOMPARE(e.value(1).toInt(), 0);  // only -1 means none
        QVERIFY(e.value(2).isNull());
        QVERIFY(!e.value(3).isNull());  // the server time
        QVERIFY(e.value(4).isNull());
        QCOMPARE(e.value(5).toInt(), 149);
        QCOMPARE(e.value(6).toInt(), 1);
        QVERIFY(e.value(7).isNull() && e.value(8).isNull());
        QCOMPARE(e.value(9).toInt(), 2);
    }

    // Each optional argument of an event alone at its limit and one step either side, the whole
    // row read back: trip, target type, target and drivers are none below 1, the non-conformity
    // and the message only at -1.
    void eventArgumentsAtTheirLimits_data() {
        QTest::addColumn<int>("argumento");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("gravado");
        const struct {
            const char* nome;
            int argumento;
            bool soMenosUm;
        } argumentos[] = {{"cdViag", 0, false},   {"cdNConf", 1, true}, {"cdMsg", 2, true},
                          {"cdtpalvo", 3, false}, {"cdalvo", 4, false}, {"cdMot1", 5, false},
                          {"cdMot2", 6, false}};
        for (const auto& a : argumentos) {
            const auto linha = [&a](int valor, const char* gravado) {
                QTest::addRow("%s %d", a.nome, valor) << a.argumento << valor << gravado;
            };
            if (a.soMenosUm) {
                linha(-2, "-2");
                linha(-1, "~");
                linha(0, "0");
            } else {
                linha(0, "~");
                linha(1, "1");
                linha(2, "2");
            }
        }
    }
    void eventArgumentsAtTheirLimits() {
        QFETCH(int, argumento);
        QFETCH(int, valor);
        QFETCH(QString, gravado);
        // trip, non-conformity, message, target type, target, driver 1, driver 2
        QList<int> a{9, 5, 6, 12, 13, 18, 20};
        a[argumento] = valor;
        const QDateTime posicao(QDate(2026, 12, 14), QTime(9, 31, 0));
        AuditDatabase base;
        QString erro;
        QVERIFY(lib::GravaMonitEvento(7, a[0], 4, a[1], a[2], posicao, erro,
                                      QStringLiteral("Dados"), a[3], a[4], 31, quando_, a[5],
                                      a[6]));
        QVERIFY(erro.isEmpty());
        QStringList esperado{QStringLiteral("7"),
                             QStringLiteral("4"),
                             QStringLiteral("9"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("2026-12-14 09:30:15.000"),
                             QStringLiteral("2026-12-14 09:31:00.000"),
                             QStringLiteral("Dados"),
                             QStringLiteral("31"),
                             QStringLiteral("12"),
                             QStringLiteral("13"),
                             QStringLiteral("18"),
                             QStringLiteral("20")};
        // The row's columns of the seven arguments, in the order of the list above.
        constexpr int kColuna[] = {2, 3, 4, 9, 10, 11, 12};
        esperado[kColuna[argumento]] = gravado;
        KDV_COMPARE_ROWS(test::rows::MonitEvento, test::readRows(base, test::rows::MonitEvento),
                         QStringList{esperado.join(QLatin1Char('|'))});
    }

    // Each setter: the stored flag and time column, and the note written.
    void stateSetters_data() {
        QTest::addColumn<int>("setter");
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<QString>("suporte");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("dataPreenchida");
        QTest::addColumn<QString>("nota");
        QTest::newRow("block on, confirmed")
            << 0 << true << "1"
            << "FLBLOQUEADO, dtbloqueio" << QVariant(2) << true << "Veículo Bloqueado as ";
        QTest::newRow("block off")
            << 0 << false << "0"
            << "FLBLOQUEADO, dtbloqueio" << QVariant() << false << "Veículo Desbloqueado as ";
        QTest::newRow("release on")
            << 1 << true << "0"
            << "flProibeDesEngate, NULL" << QVariant(1) << false << "Proibido desengate as ";
        QTest::newRow("trunk off, confirmed")
            << 2 << false << "1"
            << "flTravaBau, NULL" << QVariant(0) << false << "Baú Destravado as ";
        QTest::newRow("siren on") << 3 << true << ""
                                  << "flSireneLed, dtSireneLed" << QVariant(1) << true
                                  << "Sirene Ligada as ";
        QTest::newRow("hazard off, confirmed")
            << 4 << false << "1"
            << "flAlerta, NULL" << QVariant(0) << false << "Pisca Alerta Desligado as ";
    }
    void stateSetters() {
        QFETCH(int, setter);
        QFETCH(bool, ligado);
        QFETCH(QString, suporte);
        QFETCH(QString, leitura);
        QFETCH(QVariant, valor);
        QFETCH(bool, dataPreenchida);
        QFETCH(QString, nota);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        base.exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, FLBLOQUEADO, dtBloqueio, "
                           "flProibeDesEngate, flTravaBau, flSireneLed, flAlerta) VALUES "
                           "(7, 9, GETDATE(), 9, 9, 9, 9)"));
        using Setter = bool (*)(int, int, bool, const QDateTime&, bool, const QString&);
        const Setter setters[] = {lib::AjustaSitBloqueio, lib::AjustaSitDesengate,
                                  lib::AjustaSitBau, lib::AjustaSitSireneLed, lib::AjustaSitAlerta};
        QVERIFY(setters[setter](7, 12, ligado, quando_, true, suporte));
        const QVariantList m =
            base.rows(QStringLiteral("SELECT %1 FROM MONITORACAO").arg(leitura)).value(0);
        QCOMPARE(m.value(0).isNull(), valor.isNull());
        if (!valor.isNull())
            QCOMPARE(m.value(0).toInt(), valor.toInt());
        if (leitura.endsWith(QLatin1String("dtbloqueio")) && ligado)
            QCOMPARE(m.value(1).toDateTime(), quando_);
        QCOMPARE(!m.value(1).isNull(), dataPreenchida);
        QCOMPARE(base.value(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT")).toString(),
                 nota + QStringLiteral("14/12/2026 09:30:15"));
        QVERIFY(caixas.shown().isEmpty());
    }

    void alertLevelRetriesThenLogs() {
        AuditDatabase base;
        {
            int chamadas = 0;
            const test::ScriptedProcedure procedimento(
                QStringLiteral("spAjustaNivelAlertaMonitoracao"), {QStringLiteral("cdMonit")},
                [&chamadas](db::ProcedureContext& c, QList<db::ProcParam>&) {
                    ++chamadas;
                    db::ProcResult r;
                    r.resultSets = c.execute(QStringLiteral("SELECT 5 AS flRetorno")).resultSets;
                    return r;
                });
            QVERIFY(!lib::AjustaNivelAlertaMonitoracao(7));
            QCOMPARE(chamadas, 3);
            QCOMPARE(base.blockSubjects(QStringLiteral("AjustaAlerta_Korvid.log")),
                     QStringList{QStringLiteral("Monitoração:7")});
            QVERIFY(base.installation()
                        .read(QStringLiteral("AjustaAlerta_Korvid.log"))
                        .contains("ERRO : 5"));
        }
        // The registered procedure is back.
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit) VALUES (7)"));
        QVERIFY(lib::AjustaNivelAlertaMonitoracao(7));
    }

    void auditAndAccessRows() {
        AuditDatabase base;
        QVERIFY(lib::GravaLogOperacao(QStringLiteral("frmCadVeic"), QStringLiteral("NOME=ana"),
                                      QStringLiteral("NOME=null"), QStringLiteral("op"),
                                      QStringLiteral("10.0.0.1"), QStringLiteral("U"), 31));
        const QVariantList a = base.rows(QStringLiteral("SELECT * FROM log_tarv")).value(0);
        QCOMPARE(a.value(0).toString(), QStringLiteral("FRMCADVEIC"));
        QCOMPARE(a.value(1).toString(), QStringLiteral("NOME=ANA"));
        QCOMPARE(a.value(3).toInt(), 31);
        QVERIFY(!a.value(4).isNull());
        QCOMPARE(a.value(5).toString(), QStringLiteral("U"));
        lib::GravaLogAcessoOp(QStringLiteral("Korvid.exe"), 31, 1);
        QCOMPARE(base.value(QStringLiteral("SELECT dsModulo FROM LogAcessoOp")).toString(),
                 QStringLiteral("Korvid"));
        const int id = lib::GravaLogUtilizacaoMapa(1, 3, -1, 31, QStringLiteral("Korvid.exe"),
                                                   QStringLiteral("frmMapa"));
        QVERIFY(id > 0);
        QCOMPARE(lib::GravaLogUtilizacaoMapa(0, 0, id, -1, QString(), QString()), id);
        const QVariantList u =
            base.rows(QStringLiteral("SELECT flQualMapa, dtFechamento FROM LogUtilizacaoMapa"))
                .value(0);
        QCOMPARE(u.value(0).toInt(), 2);
        QVERIFY(!u.value(1).isNull());
    }

    // What the map-usage procedure receives, "-" for NULL, in the order action, map kind,
    // operator, module, window, opening; and what the writer answers from its reply.
    void mapUsageArguments_data() {
        QTest::addColumn<int>("acao");
        QTest::addColumn<int>("mapa");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("recebido");
        QTest::newRow("shown, operator 0") << 1 << 1 << -1 << 0 << "Korvid.exe"
                                           << "frmMapa"
                                           << "A 1 0 Korvid.exe frmMapa -";
        QTest::newRow("hidden, opening 0") << 0 << 0 << 0 << -1 << ""
                                           << ""
                                           << "F - - - - 0";
        QTest::newRow("other action and kind") << 2 << 3 << 5 << 31 << "K.exe"
                                               << "w"
                                               << "F 2 31 K.exe w 5";
        QTest::newRow("kind below 0, opening -2") << 1 << -1 << -2 << -2 << ""
                                                  << "frm"
                                                  << "A 2 - - frm -";
    }
    void mapUsageArguments() {
        QFETCH(int, acao);
        QFETCH(int, mapa);
        QFETCH(int, id);
        QFETCH(int, op);
        QFETCH(QString, modulo);
        QFETCH(QString, tela);
        QFETCH(QString, recebido);
        AuditDatabase base;
        QStringList feitas;
        bool responde = true;
        test::ScriptedProcedure log(
            QStringLiteral("MapsSPGerarLogUtilizacao"),
            {QStringLiteral("acao"), QStringLiteral("qualMapa"), QStringLiteral("cdOp"),
             QStringLiteral("modulo"), QStringLiteral("tela"), QStringLiteral("idAbertura")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& ps) {
                QStringList linha;
                for (const char* n : {"acao", "qualMapa", "cdOp", "modulo", "tela", "idAbertura"}) {
                    const QVariant v = db::procParam(ps, QString::fromLatin1(n));
                    linha << (v.isNull() ? QStringLiteral("-") : v.toString());
                }
                feitas << linha.join(u' ');
                db::ProcResult r;
                if (responde) {
                    db::ResultSet rs;
                    rs.columns.append(db::Column{QStringLiteral("id"), {}, QMetaType::Int});
                    rs.rows.append(QVariantList{77});
                    r.resultSets << rs;
                }
                return r;
            });
        QCOMPARE(lib::GravaLogUtilizacaoMapa(acao, mapa, id, op, modulo, tela), 77);
        QCOMPARE(feitas, QStringList{recebido});
        responde = false;  // a reply without a row answers 0
        QCOMPARE(lib::GravaLogUtilizacaoMapa(acao, mapa, id, op, modulo, tela), 0);
    }
};

QTEST_MAIN(TestAuditNotes)
#include "tst_audit_notes.moc"
