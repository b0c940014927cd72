// The names the outside consultations confirmed, written by the person register's save: the
// right, whether each name is at hand and whether its history was there decide an insert, an
// update of the latest row or a delete, and the status row's dates.

#include <QPushButton>
#include <QtTest>

#include "platform/controls/DBDateText.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "registers/UCadPFis.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;

namespace {

// Person 10 has a status row and one history row of each consultation; person 1 has none.
const QString kCpf10 = QStringLiteral("13579246828");
const QString kCpf1 = QStringLiteral("12345678909");

void troca(QLineEdit* edit, const QString& texto) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    test::PessoaFixture::tecla(edit, texto);
}

}  // namespace

class TestCadPFisNomes : public test::PessoaFixture {
    Q_OBJECT

private slots:
    void init() { inicia(); }
    void cleanup() { termina(); }

    void nomesValidados_data() {
        QTest::addColumn<bool>("direito");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<int>("pessoa");
        QTest::addColumn<QString>("nomeRF");  // typed; "-": left as it is
        QTest::addColumn<QString>("maeCDL");
        QTest::addColumn<QString>("mae");  // the PF mother's name typed; "-": left
        // Expected: the revenue history (names, latest last), the bureau history, and whether
        // the status row's two dates are the save's time (else NULL); "-": status row absent.
        QTest::addColumn<QStringList>("historicoRF");
        QTest::addColumn<QStringList>("historicoCDL");
        QTest::addColumn<QString>("datas");

        const QString rf10 = QStringLiteral("RAFAEL DE ALMEIDA MARTINS");
        const QString cdl10 = QStringLiteral("HELENA DE ALMEIDA MARTINS");
        QTest::newRow("sem direito")
            << false << kCpf10 << 10 << "-"
            << "-"
            << "-" << QStringList{"ANTIGO", rf10} << QStringList{cdl10} << "antigas";
        QTest::newRow("sem histórico: insere") << true << kCpf1 << 1 << "Joao Carlos Pereira"
                                               << "Ana Maria Pereira"
                                               << "-" << QStringList{"JOAO CARLOS PEREIRA"}
                                               << QStringList{"ANA MARIA PEREIRA"} << "tt";
        QTest::newRow("com histórico: última linha")
            << true << kCpf10 << 10 << "Rafael Martins"
            << "-"
            << "-" << QStringList{"ANTIGO", "RAFAEL MARTINS"} << QStringList{cdl10} << "tt";
        QTest::newRow("nome apagado: apaga") << true << kCpf10 << 10 << ""
                                             << "-"
                                             << "-" << QStringList{} << QStringList{cdl10} << "nt";
        QTest::newRow("mãe apagada: apaga")
            << true << kCpf10 << 10 << "-"
            << ""
            << "-" << QStringList{"ANTIGO", rf10} << QStringList{} << "tn";
        QTest::newRow("sem a mãe do PF") << true << kCpf1 << 1 << "-"
                                         << "Ana Maria"
                                         << "" << QStringList{} << QStringList{} << "nn";
    }
    void nomesValidados() {
        QFETCH(bool, direito);
        QFETCH(QString, cpf);
        QFETCH(int, pessoa);
        QFETCH(QString, nomeRF);
        QFETCH(QString, maeCDL);
        QFETCH(QString, mae);
        QFETCH(QStringList, historicoRF);
        QFETCH(QStringList, historicoCDL);
        QFETCH(QString, datas);
        // An older revenue row of person 10, which an update must leave alone.
        executa(QStringLiteral("SET IDENTITY_INSERT HISTCONSULTACPFRECFED ON"));
        executa(QStringLiteral(
            "INSERT INTO HISTCONSULTACPFRECFED (cdHistConsultaRF, CDPFJ, DSNOMERF, DTCONSULTA) "
            "VALUES (0, 10, 'ANTIGO', '2001-01-01 00:00:00.000')"));
        executa(QStringLiteral("SET IDENTITY_INSERT HISTCONSULTACPFRECFED OFF"));
        const QVariant antigaRF =
            valor(QStringLiteral("SELECT DTULTPESQRECFED FROM CADASTROSTATUSPESQ"));

        TfrmCadPFis* w = abrePorCPF(cpf, direito);
        QCOMPARE(w->dfNomeRF->isEnabled(), direito);
        QCOMPARE(w->dfNomeMaeCDL->isEnabled(), direito);
        QVERIFY(!w->dfDtConsultaRF->isEnabled());
        if (nomeRF != QLatin1String("-"))
            troca(w->dfNomeRF, nomeRF);
        if (maeCDL != QLatin1String("-"))
            troca(w->dfNomeMaeCDL, maeCDL);
        if (mae != QLatin1String("-"))
            troca(w->dfMae, mae);
        digita(w->dfApelido, QStringLiteral("X"));
        const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        const QDateTime depois = QDateTime::currentDateTime();
        confereCaixas();

        QStringList rf;
        for (const QVariantList& l :
             linhas(QStringLiteral("SELECT DSNOMERF FROM HISTCONSULTACPFRECFED WHERE CDPFJ = :p "
                                   "ORDER BY cdHistConsultaRF"),
                    {{QStringLiteral("p"), pessoa}}))
            rf << l[0].toString();
        QCOMPARE(rf, historicoRF);
        QStringList cdl;
        for (const QVariantList& l :
             linhas(QStringLiteral("SELECT dsNomeMaeCDL FROM HistConsultaCDL WHERE cdPfj = :p"),
                    {{QStringLiteral("p"), pessoa}}))
            cdl << l[0].toString();
        QCOMPARE(cdl, historicoCDL);

        const QList<QVariantList> status =
            linhas(QStringLiteral("SELECT DTULTPESQRECFED, DTULTPESQCDL, NRCGCCPF FROM "
                                  "CADASTROSTATUSPESQ WHERE CDPFJ = :p"),
                   {{QStringLiteral("p"), pessoa}});
        if (datas == QLatin1String("antigas")) {
            QCOMPARE(status.size(), 1);
            QCOMPARE(status[0][0], antigaRF);
            return;
        }
        QCOMPARE(status.size(), 1);
        QCOMPARE(status[0][2].toString(), cpf);
        for (int i = 0; i < 2; ++i) {
            const QDateTime d = status[0][i].toDateTime();
            if (datas[i] == QLatin1Char('t'))
                // a datetime is kept in steps of 1/300 s: up to 2 ms either side
                QVERIFY2(d >= antes.addMSecs(-2) && d <= depois.addMSecs(2),
                         qPrintable(d.toString()));
            else
                QVERIFY(status[0][i].isNull());
        }
        // The rows written carry the same time and the person's own data.
        if (!historicoRF.isEmpty() && datas[0] == QLatin1Char('t'))
            QVERIFY(valor(QStringLiteral("SELECT MAX(COALESCE(DTALTER, DTINCL)) FROM "
                                         "HISTCONSULTACPFRECFED WHERE CDPFJ = :p"),
                          {{QStringLiteral("p"), pessoa}})
                        .toDateTime() >= antes);
        // After the save the window shows what was written.
        QCOMPARE(w->dfNomeRF->text(), historicoRF.value(historicoRF.size() - 1));
    }

    // A new revenue history row holds what the consultation would have written.
    void linhaInseridaDaReceita() {
        TfrmCadPFis* w = abrePorCPF(kCpf1);
        troca(w->dfNomeRF, QStringLiteral("JOAO C PEREIRA"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        const QList<QVariantList> r = linhas(QStringLiteral(
            "SELECT CDPESQ, CDOP, CDSIT, CDTPRESTR, DSNOME, FLSITRF, DTALTER, VLQTDETENTATIVA, "
            "DSOBS, DTCONSULTA, DTINCL FROM HISTCONSULTACPFRECFED WHERE CDPFJ = 1"));
        QCOMPARE(r.size(), 1);
        QVERIFY(r[0][0].isNull());
        QCOMPARE(r[0][1].toInt(), 1);
        QCOMPARE(r[0][2].toInt(), 2);
        QCOMPARE(r[0][3].toInt(), 24);
        QCOMPARE(r[0][4].toString(), QStringLiteral("JOÃO CARLOS PEREIRA"));
        QCOMPARE(r[0][5].toInt(), 0);
        QVERIFY(r[0][6].isNull());
        QCOMPARE(r[0][7].toInt(), 0);
        QVERIFY(r[0][8].isNull());
        QCOMPARE(r[0][9], r[0][10]);
    }

    // The two validated names keep their colours from one person to the next: with the right
    // the window colour and black text, without it the scroll-bar colour, in every state.
    void coresDosNomesValidados_data() {
        QTest::addColumn<bool>("direito");
        QTest::newRow("com direito") << true;
        QTest::newRow("sem direito") << false;
    }
    void coresDosNomesValidados() {
        QFETCH(bool, direito);
        TfrmCadPFis* w = abrePorCPF(kCpf10, direito);
        const auto confere = [&](const char* quando) {
            for (QLineEdit* nome :
                 {static_cast<QLineEdit*>(w->dfNomeRF), static_cast<QLineEdit*>(w->dfNomeMaeCDL)})
                for (const QPalette::ColorGroup grupo :
                     {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    const QPalette cores = nome->palette();
                    if (direito) {
                        QVERIFY2(cores.color(grupo, QPalette::Base) == QColor(Qt::white), quando);
                        QVERIFY2(cores.color(grupo, QPalette::Text) == QColor(Qt::black), quando);
                    } else {
                        QVERIFY2(cores.color(grupo, QPalette::Base) == QColor(200, 200, 200),
                                 quando);
                    }
                }
        };
        confere("primeira pessoa");
        // A window colour left by someone else is put right by the next reading.
        QPalette outra = w->dfNomeRF->palette();
        outra.setColor(QPalette::Base, QColor(1, 2, 3));
        w->dfNomeRF->setPalette(outra);
        w->LocalizaPorCPF(kCpf1);
        confere("segunda pessoa");
        w->LocalizaPorCPF(kCpf10);
        confere("de volta");
    }

    // Both names confirmed for a person without histories: the status row and one row of each
    // history, whole; their operator is the person row's, not the one saving.
    void linhasInseridasDosDoisNomes() {
        executa(QStringLiteral("UPDATE CADASTROPFJ SET CdOp = 7 WHERE CdPFJ = 1"));
        TfrmCadPFis* w = abrePorCPF(kCpf1);
        troca(w->dfNomeRF, QStringLiteral("Joao C Pereira"));
        troca(w->dfNomeMaeCDL, QStringLiteral("Ana M Pereira"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        KDV_COMPARE_ROWS(
            test::rows::CadastroStatusPesq,
            test::readRows(test::rows::CadastroStatusPesq, QStringLiteral("CDPFJ = 1")),
            QStringList{QStringLiteral("1|12345678909|agora|agora|~")});
        KDV_COMPARE_ROWS(
            test::rows::HistConsultaCpfRecFed,
            test::readRows(test::rows::HistConsultaCpfRecFed, QStringLiteral("CDPFJ = 1")),
            QStringList{QStringLiteral("~|7|agora|1|2|24|JOÃO CARLOS PEREIRA|JOAO C PEREIRA|0|"
                                       "agora|~|0|~")});
        KDV_COMPARE_ROWS(
            test::rows::HistConsultaCDL,
            test::readRows(test::rows::HistConsultaCDL, QStringLiteral("cdPfj = 1")),
            QStringList{QStringLiteral("~|7|agora|1|3|ANA MARIA PEREIRA|ANA M PEREIRA|agora|~")});
    }

    // Both names changed for a person with its histories: the status row's two dates, the
    // revenue row's name and change time, the bureau row's name and consultation time; every
    // other column as it was.
    void linhasAtualizadasDosDoisNomes() {
        const QDateTime antiga(QDate(2020, 5, 6), QTime(7, 8, 9));
        executa(QStringLiteral("UPDATE CADASTROSTATUSPESQ SET DTULTPESQRECFED = :a, "
                               "DTULTPESQCDL = :a, DTULTPESQCRIM = :a WHERE CDPFJ = 10"),
                {{"a", antiga}});
        executa(QStringLiteral("UPDATE HISTCONSULTACPFRECFED SET DTCONSULTA = :a, DTINCL = :a, "
                               "DTALTER = :a, CDOP = 7 WHERE CDPFJ = 10"),
                {{"a", antiga}});
        executa(QStringLiteral("UPDATE HistConsultaCDL SET dtConsulta = :a, dtIncl = :a, "
                               "dtAlter = :a, cdOp = 7 WHERE cdPfj = 10"),
                {{"a", antiga}});
        const QString doStatus = QStringLiteral("CDPFJ = 10");
        const QString daCDL = QStringLiteral("cdPfj = 10");
        const QStringList status = test::readRows(test::rows::CadastroStatusPesq, doStatus);
        const QStringList rf = test::readRows(test::rows::HistConsultaCpfRecFed, doStatus);
        const QStringList cdl = test::readRows(test::rows::HistConsultaCDL, daCDL);
        QCOMPARE(status.size() + rf.size() + cdl.size(), 3);
        TfrmCadPFis* w = abrePorCPF(kCpf10);
        troca(w->dfNomeRF, QStringLiteral("Rafael A Martins"));
        troca(w->dfNomeMaeCDL, QStringLiteral("Helena A Martins"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        KDV_COMPARE_ROWS(test::rows::CadastroStatusPesq,
                         test::readRows(test::rows::CadastroStatusPesq, doStatus),
                         QStringList{comColunas(test::rows::CadastroStatusPesq, status.first(),
                                                {"DTULTPESQRECFED=agora", "DTULTPESQCDL=agora"})});
        KDV_COMPARE_ROWS(test::rows::HistConsultaCpfRecFed,
                         test::readRows(test::rows::HistConsultaCpfRecFed, doStatus),
                         QStringList{comColunas(test::rows::HistConsultaCpfRecFed, rf.first(),
                                                {"DSNOMERF=RAFAEL A MARTINS", "DTALTER=agora"})});
        KDV_COMPARE_ROWS(
            test::rows::HistConsultaCDL, test::readRows(test::rows::HistConsultaCDL, daCDL),
            QStringList{comColunas(test::rows::HistConsultaCDL, cdl.first(),
                                   {"dsNomeMaeCDL=HELENA A MARTINS", "dtConsulta=agora"})});
    }
};

QTEST_MAIN(TestCadPFisNomes)
#include "tst_cadpfis_nomes.moc"
