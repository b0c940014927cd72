// The person register through its buttons on the demo installation: the CPF field's exit, the
// save of a new and of an existing person, its status-log rows, a failure half-way, the key
// generator's failure, another workstation's write lock, the pending-changes question and the
// licence-number error.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <tuple>

#include "core/forms/SubCadastro.h"
#include "core/lib/UErroBanco.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "registers/UCadPFis.h"
#include "registers/UPesqCPFPlaca.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// Demo persons: 10 with every list; CPFs not in the demo; a valid CPF without a person.
const QString kCpfPessoa10 = QStringLiteral("13579246828");
const QString kCpfLivre = QStringLiteral("11144477735");
const QString kCpfSemTipo = QStringLiteral("52998224725");
const QString kSalvarModificacoes = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");

void escolhe(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

int contagem(const QString& sql) {
    return test::PessoaFixture::valor(sql).toInt();
}

// The operator types the digits over the field's text; a masked field puts its separators.
void digitos(QLineEdit* edit, const QString& texto) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    test::PessoaFixture::tecla(edit, texto);
}

// Every licence field of the window: typed text, or the entry chosen in a list.
void preencheCNH(TfrmCadPFis* w, const QStringList& v) {
    escolhe(w->cbUFCNH, v[0]);
    digitos(w->dfDtEmisCNH, v[1]);
    digitos(w->dfDtVctoCNH, v[2]);
    digitos(w->dfNrCNH, v[3]);
    digitos(w->dfCatCNH, v[4]);
    digitos(w->dfNrRegisCNH, v[5]);
    digitos(w->dfDtVctoAso, v[6]);
    digitos(w->dfDtVctoPsi, v[7]);
    digitos(w->dfDtVctoRec, v[8]);
    digitos(w->dfDtVctoMOOP, v[9]);
    digitos(w->dfNrMOPP, v[10]);
    escolhe(w->cbEntidadeMOPP, v[11]);
}

}  // namespace

class TestCadPFis : public test::PessoaFixture {
    Q_OBJECT

    // A new person with the free CPF, a name and a city, ready to be saved.
    TfrmCadPFis* novaPessoa() {
        TfrmCadPFis* w = abrePorCPF(kCpfLivre);
        digita(w->dfNome, QStringLiteral("Paulo Teixeira"));
        escolhe(w->cbCidade, QStringLiteral("CAMPINAS/SP"));  // DDD 1 comes with the city
        digita(w->dfFone1, QStringLiteral("32324545"));
        return w;
    }

    void salva(TfrmCadPFis* w, const QString& pergunta) {
        caixas_->answer(MsgButton::Yes, pergunta);
        w->pbSalva->click();
    }

private slots:
    void init() { inicia(); }
    void cleanup() { termina(); }

    void saidaDoCPF_data() {
        QTest::addColumn<int>("pais");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<int>("codigo");  // -1: no person; 0: a new one holding the CPF
        QTest::addColumn<QString>("nome");

        QTest::newRow("país 2") << 2 << QStringLiteral("12345678900") << true << QString() << -1
                                << QString();
        QTest::newRow("em branco") << 1 << QString() << true << QString() << -1 << QString();
        QTest::newRow("inválido") << 1 << QStringLiteral("12345678900") << false
                                  << QStringLiteral("CPF informado está incorreto. Verifique.")
                                  << -1 << QString();
        QTest::newRow("achado") << 1 << kCpfPessoa10 << true << QString() << 10
                                << QStringLiteral("RAFAEL DE ALMEIDA MARTINS");
        QTest::newRow("não achado") << 1 << kCpfLivre << true << QString() << 0 << QString();
        QTest::newRow("sem tipo") << 1 << kCpfSemTipo << true << QString() << 900
                                  << QStringLiteral("PESSOA SEM TIPO");
    }
    void saidaDoCPF() {
        QFETCH(int, pais);
        QFETCH(QString, cpf);
        QFETCH(bool, aceito);
        QFETCH(QString, caixa);
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        executa(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                               "VALUES (900, NULL, :cpf, 'PESSOA SEM TIPO')"),
                {{QStringLiteral("cpf"), kCpfSemTipo}});
        TfrmCadPFis* w = abre();
        w->cbPais->setCurrentIndex(w->cbPais->findData(pais));
        if (!caixa.isEmpty())
            caixas_->answer(MsgButton::Ok, caixa);
        digita(w->dfCPF, cpf);
        QCOMPARE(sai(w->dfCPF), aceito);
        confereCaixas();
        if (!caixa.isEmpty())
            QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Aviso"));

        const data::DataSet& pessoa = *w->QueryPri;
        if (codigo < 0) {
            // Nothing was looked up: no person was read and no PF row with it.
            QVERIFY(!w->qPF->isActive() || w->qPF->isEmpty());
            QCOMPARE(w->codigoPessoa(), 0);
            return;
        }
        QCOMPARE(pessoa.fieldByName("nrCGCCPF").asString(), cpf);
        QCOMPARE(w->codigoPessoa(), codigo);
        if (codigo == 0) {
            // A new person holding the CPF, waiting to be saved.
            QCOMPARE(pessoa.state(), data::DataSetState::Insert);
            QVERIFY(w->pbSalva->isEnabled());
            QVERIFY(!w->pbNovo->isEnabled());
            return;
        }
        QCOMPARE(pessoa.fieldByName("dsNome").asString(), nome);
        QVERIFY(!w->pbSalva->isEnabled());
        if (codigo == 10) {
            // Person 10 comes with its PF row, licence, validated names and research list.
            QCOMPARE(w->qPF->fieldByName("dsMae").asString(),
                     QStringLiteral("HELENA DE ALMEIDA MARTINS"));
            QCOMPARE(w->dfNrCNH->text(), QStringLiteral("10234567890"));
            QCOMPARE(w->dfNomeRF->text(), QStringLiteral("RAFAEL DE ALMEIDA MARTINS"));
            QVERIFY(!w->HistoricoRFAusente);
            QVERIFY(!w->tbPesq->linhas().isEmpty());
            QCOMPARE(w->dfNrRua->text(), QStringLiteral("250"));
        }
    }

    // A new person gets its key from the counter, type "F", a PF row with sex "M" and the
    // operator, and one audit row "I"; no status-log row (nothing was updated).
    // Persons looked up one after another in one window: the country list shows each one's
    // country of origin, Brazil for none or for a code the list lacks, and Brazil for a person
    // with a PF row.
    void paisDeCadaPessoaLida_data() {
        QTest::addColumn<QStringList>("lidas");   // CPF of each lookup (901..906 below)
        QTest::addColumn<QStringList>("paises");  // the country shown after it
        QTest::newRow("o mesmo duas vezes, nenhum, outro")
            << QStringList{"90100000001", "90100000001", "90200000002", "90300000003",
                           "90300000003"}
            << QStringList{"ARGENTINA", "ARGENTINA", "BRASIL", "PARAGUAI", "PARAGUAI"};
        QTest::newRow("sem o país na lista, com PF")
            << QStringList{"90400000004", "90100000001", "90400000004", "90500000005",
                           "90100000001"}
            << QStringList{"BRASIL", "ARGENTINA", "BRASIL", "BRASIL", "ARGENTINA"};
        QTest::newRow("Brasil depois de Brasil")
            << QStringList{"90200000002", "90600000006", "90100000001", "90600000006",
                           "90400000004"}
            << QStringList{"BRASIL", "BRASIL", "ARGENTINA", "BRASIL", "BRASIL"};
    }
    void paisDeCadaPessoaLida() {
        QFETCH(QStringList, lidas);
        QFETCH(QStringList, paises);
        // code, country of origin (0: none), with a PF row
        const QList<std::tuple<int, int, bool>> pessoas = {{901, 2, false}, {902, 0, false},
                                                           {903, 3, false}, {904, 99, false},
                                                           {905, 2, true},  {906, 1, false}};
        for (const auto& [codigo, pais, comPF] : pessoas) {
            executa(
                QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, "
                               "dsNome, cdPaisOrigem) VALUES (:cd, 'F', :cpf, 'PESSOA', :pais)"),
                {{QStringLiteral("cd"), codigo},
                 {QStringLiteral("cpf"),
                  QStringLiteral("%1%2").arg(codigo).arg(codigo % 100, 8, 10, QLatin1Char('0'))},
                 {QStringLiteral("pais"), pais ? QVariant(pais) : QVariant()}});
            if (comPF)
                executa(QStringLiteral("INSERT INTO PF (CdPFJ) VALUES (:cd)"),
                        {{QStringLiteral("cd"), codigo}});
        }
        TfrmCadPFis* w = abre();
        QStringList vistos;
        for (const QString& cpf : lidas) {
            w->LocalizaPorCPF(cpf);
            QCOMPARE(w->codigoPessoa(), cpf.left(3).toInt());
            vistos << w->cbPais->currentText();
        }
        QCOMPARE(vistos, paises);
    }

    // A CPF no one has, looked up after a person of another country: the new person starts in
    // Brazil.
    void paisDeUmCPFNaoAchado() {
        executa(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, "
                           "cdPaisOrigem) VALUES (901, 'F', '90100000001', 'PESSOA', 2)"));
        TfrmCadPFis* w = abre();
        w->LocalizaPorCPF(QStringLiteral("90100000001"));
        QCOMPARE(w->cbPais->currentText(), QStringLiteral("ARGENTINA"));
        w->LocalizaPorCPF(kCpfLivre);
        QCOMPARE(w->codigoPessoa(), 0);
        QCOMPARE(w->cbPais->currentText(), QStringLiteral("BRASIL"));
    }

    void novaPessoaGanhaChave() {
        TfrmCadPFis* w = novaPessoa();
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        confereCaixas();
        const QList<QVariantList> pessoa = linhas(
            QStringLiteral("SELECT CdPFJ, flTipoPessoa, dsNome, CdCid, CdOp FROM CADASTROPFJ "
                           "WHERE nrCGCCPF = :cpf"),
            {{QStringLiteral("cpf"), kCpfLivre}});
        QCOMPARE(pessoa.size(), 1);
        QCOMPARE(pessoa[0][0].toInt(), 40001);
        QCOMPARE(pessoa[0][1].toString(), QStringLiteral("F"));
        QCOMPARE(pessoa[0][2].toString(), QStringLiteral("PAULO TEIXEIRA"));
        QCOMPARE(pessoa[0][3].toInt(), 3509502);
        QCOMPARE(pessoa[0][4].toInt(), 1);
        const QList<QVariantList> pf =
            linhas(QStringLiteral("SELECT flSexo, CdOp FROM PF WHERE CdPFJ = 40001"));
        QCOMPARE(pf.size(), 1);
        QCOMPARE(pf[0][0].toString(), QStringLiteral("M"));
        QCOMPARE(pf[0][1].toInt(), 1);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM MOTORISTA WHERE CdMot = 40001")), 0);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM log_korvid")), 0);
        const QList<QVariantList> auditoria = linhas(
            QStringLiteral("SELECT dsTela, flOperacao, CONCAT(dsLog1, dsLog2) FROM LOG_TARV"));
        QCOMPARE(auditoria.size(), 1);
        QCOMPARE(auditoria[0][0].toString(), QStringLiteral("FRMCADPFIS"));  // upper-cased
        QCOMPARE(auditoria[0][1].toString(), QStringLiteral("I"));
        QVERIFY(
            auditoria[0][2].toString().startsWith(QStringLiteral("CDPFJ="), Qt::CaseInsensitive));
        // Saved: the window shows the person with its code, nothing pending.
        QCOMPARE(w->codigoPessoa(), 40001);
        QVERIFY(!w->Modificado);
        QVERIFY(w->pbNovo->isEnabled());
        QVERIFY(!w->pbSalva->isEnabled());
        QVERIFY(!w->pbExclui->isEnabled());
    }

    // Every field of the person and of its PF row typed into a new person: after the save each
    // value stands in its own column, in capitals, what was not typed is NULL, and the person's
    // code, type, operator and inclusion time are set.
    void camposDigitadosChegamAsColunas() {
        TfrmCadPFis* w = novaPessoa();
        const auto troca = [](QLineEdit* edit, const QString& texto) {
            edit->selectAll();
            edit->del();
            digita(edit, texto);
        };
        troca(w->dfRua, QStringLiteral("Rua das Flores"));
        troca(w->dfNrRua, QStringLiteral("120"));
        troca(w->dfComplRua, QStringLiteral("Apto 3"));
        troca(w->dfBairro, QStringLiteral("Centro"));
        troca(w->dfCEP, QStringLiteral("13010000"));
        troca(w->dfDDD2, QStringLiteral("11"));
        troca(w->dfFone2, QStringLiteral("988887777"));
        troca(w->dfDDDFax, QStringLiteral("21"));
        troca(w->dfFax, QStringLiteral("33334444"));
        troca(w->dfRG, QStringLiteral("12345678"));
        troca(w->dfConjuge, QStringLiteral("Maria Souza"));
        troca(w->dfApelido, QStringLiteral("Paulinho"));
        troca(w->dfPai, QStringLiteral("Jose Teixeira"));
        troca(w->dfMae, QStringLiteral("Ana Teixeira"));
        troca(w->dfAnoResid, QStringLiteral("5"));
        troca(w->dfMesResid, QStringLiteral("7"));
        for (QRadioButton* b : w->rgSitResid->findChildren<QRadioButton*>())
            if (b->text() == QLatin1String("ALUGADA"))
                b->click();
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        confereCaixas();
        KDV_COMPARE_ROWS(test::rows::CadastroPFJ,
                         test::readRows(test::rows::CadastroPFJ, QStringLiteral("CdPFJ = 40001")),
                         QStringList{QStringLiteral(
                             "40001|F|11144477735|PAULO TEIXEIRA|3509502|RUA DAS FLORES|120|APTO "
                             "3|CENTRO|13010000|32324545|988887777|33334444|~|~|agora|1|~|~|19|11|"
                             "21|~")});
        KDV_COMPARE_ROWS(test::rows::PF,
                         test::readRows(test::rows::PF, QStringLiteral("CdPFJ = 40001")),
                         QStringList{QStringLiteral("40001|M|~|MARIA SOUZA|12345678|~|~|~|~|~|~|"
                                                    "JOSE TEIXEIRA|ANA TEIXEIRA|~|~|~|~|~|1|1|5|"
                                                    "7|PAULINHO")});
    }

    // The licence typed into a new person: each field in its own column, the dates as typed,
    // the stamps of an inclusion and NULL where nothing was typed; the PF row's identity-card
    // and birth dates likewise.
    void cnhDigitadaChegaAsColunas() {
        TfrmCadPFis* w = novaPessoa();
        preencheCNH(w, {"PR", "04032021", "05032026", "98765432100", "AE", "12345678901",
                        "06042027", "07052028", "08062029", "09072030", "55577", "SENAI"});
        digitos(w->dfDtExped, QStringLiteral("10082015"));
        digitos(w->dfDtNasc, QStringLiteral("11091980"));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        confereCaixas();
        KDV_COMPARE_ROWS(
            test::rows::Motorista,
            test::readRows(test::rows::Motorista, QStringLiteral("CdMot = 40001")),
            QStringList{QStringLiteral(
                "40001|41|~|98765432100|AE|2021-03-04 00:00:00.000|2026-03-05 00:00:00.000|"
                "12345678901|1|~|agora|agora|~|~|2030-07-09 00:00:00.000|2027-04-06 "
                "00:00:00.000|2029-06-08 00:00:00.000|2028-05-07 00:00:00.000|55577|2")});
        KDV_COMPARE_ROWS(
            test::rows::PF, test::readRows(test::rows::PF, QStringLiteral("CdPFJ = 40001")),
            QStringList{QStringLiteral("40001|M|~|~|~|~|2015-08-10 00:00:00.000|~|1980-09-11 "
                                       "00:00:00.000|~|~|~|~|~|~|~|~|~|1|~|~|~|~")});
    }

    // A stored licence changed in every field: the new values, the change's time and operator;
    // the inclusion time and the columns the window does not show stay as stored.
    void cnhAlteradaGuardaOResto() {
        executa(QStringLiteral("UPDATE MOTORISTA SET DtIncl = :i, DtAlter = :a, CdOp = 7, "
                               "dsObs = 'CNH CONFERIDA', nrINSS = '1234567', flSitMot = 1, "
                               "DtUltPesq = :p WHERE CdMot = 10"),
                {{"i", QDateTime(QDate(2019, 1, 2), QTime(8, 0))},
                 {"a", QDateTime(QDate(2019, 1, 3), QTime(9, 0))},
                 {"p", QDateTime(QDate(2019, 1, 4), QTime(10, 0))}});
        const QStringList lida =
            test::readRows(test::rows::Motorista, QStringLiteral("CdMot = 10"));
        QCOMPARE(lida.size(), 1);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        preencheCNH(w, {"PR", "04032021", "05032026", "98765432100", "AE", "12345678901",
                        "06042027", "07052028", "08062029", "09072030", "55577", "SENAI"});
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        confereCaixas();
        // The columns the window does not show, and the inclusion, as the fixture set them.
        QCOMPARE(lida.first().split(QLatin1Char('|')).mid(9, 5),
                 QStringList({"1", "2019-01-02 08:00:00.000", "2019-01-03 09:00:00.000",
                              "2019-01-04 10:00:00.000", "1234567"}));
        KDV_COMPARE_ROWS(
            test::rows::Motorista,
            test::readRows(test::rows::Motorista, QStringLiteral("CdMot = 10")),
            QStringList{comColunas(
                test::rows::Motorista, lida.first(),
                {"CdUFCNH=41", "nrCNH=98765432100", "dsCatCNH=AE",
                 "dtEmisCNH=2021-03-04 00:00:00.000", "dtVctoCNH=2026-03-05 00:00:00.000",
                 "nrRegisCNH=12345678901", "CdOp=1", "DtAlter=agora",
                 "dtVctoMOOP=2030-07-09 00:00:00.000", "dtVctoASO=2027-04-06 00:00:00.000",
                 "dtVctoRec=2029-06-08 00:00:00.000", "dtVctoPsi=2028-05-07 00:00:00.000",
                 "nrMOPP=55577", "cdEntidadeMOPP=2"})});
    }

    // Every save that changes PF writes one status-log row: the new and stored situation,
    // research date and operator, and the server's time.
    void cadaAlteracaoDePFGravaUmLog() {
        executa(QStringLiteral("UPDATE PF SET CdOp = 7 WHERE CdPFJ = 10"));
        const QDateTime pesquisa =
            valor(QStringLiteral("SELECT dtUltPesq FROM PF WHERE CdPFJ = 10")).toDateTime();
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        digita(w->dfApelido, QStringLiteral("Rafa"));
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        confereCaixas();
        QList<QVariantList> log =
            linhas(QStringLiteral("SELECT cdpfj, flsitpf, flsitpfant, cdveic, flsitveic, "
                                  "flsitveicant, dtultpesq, dtultpesqant, dtalter, cdopant, "
                                  "cdopalter FROM log_korvid"));
        QCOMPARE(log.size(), 1);
        const QVariantList& r = log[0];
        QCOMPARE(r[0].toInt(), 10);
        QCOMPARE(r[1].toInt(), 2);
        QCOMPARE(r[2].toInt(), 2);
        QVERIFY(r[3].isNull() && r[4].isNull() && r[5].isNull());
        QCOMPARE(r[6].toDateTime(), pesquisa);
        QCOMPARE(r[7].toDateTime(), pesquisa);
        QVERIFY(r[8].toDateTime() >= antes);
        QCOMPARE(r[9].toInt(), 7);
        QCOMPARE(r[10].toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT dsApelido FROM PF WHERE CdPFJ = 10")).toString(),
                 QStringLiteral("RAFA"));

        // A second change, a second row: the stored operator is now this one.
        digita(w->dfApelido, QStringLiteral("EL"));
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        log = linhas(QStringLiteral("SELECT cdopant, cdopalter FROM log_korvid ORDER BY dtalter"));
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[1][0].toInt(), 1);
        // A change of the person row alone leaves PF and its log alone.
        digita(w->dfBairro, QStringLiteral(" II"));
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        confereCaixas();
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM log_korvid")), 2);
    }

    // A statement that fails after the person and its PF row were written: nothing stays, the
    // changes stay pending, and a second save writes everything with the same key.
    void falhaNoMeioNaoDeixaLinha() {
        TfrmCadPFis* w = novaPessoa();
        digita(w->dfNrCNH, QStringLiteral("98765432100"));
        const QString insert = w->qMotorista->updateStatements().insertSql();
        w->qMotorista->updateStatements().setInsertSql(
            QStringLiteral("INSERT INTO MOTORISTA (CdMot, semColuna) VALUES (:CdMot, 1)"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        caixas_->answer(MsgButton::Ok);  // the database error
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        for (const char* tabela : {"CADASTROPFJ WHERE CdPFJ > 40000", "PF WHERE CdPFJ > 40000",
                                   "MOTORISTA WHERE CdMot > 40000", "LOG_TARV"})
            QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0);
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());
        QVERIFY(w->QueryPri->updatesPending());
        QVERIFY(!db::Connection::named("db").inTransaction());

        w->qMotorista->updateStatements().setInsertSql(insert);
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT CONVERT(VARCHAR(18), nrCNH) FROM MOTORISTA "
                                      "WHERE CdMot = 40001"))
                     .toString(),
                 QStringLiteral("98765432100"));
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM PF WHERE CdPFJ = 40001")), 1);
        const QList<QVariantList> auditoria =
            linhas(QStringLiteral("SELECT flOperacao FROM LOG_TARV"));
        QCOMPARE(auditoria.size(), 1);
        QCOMPARE(auditoria[0][0].toString(), QStringLiteral("I"));
    }

    // Another workstation holds the database's write lock past the lock time-out: the
    // operator is told in the database's information box, nothing of the person is written,
    // what was typed stays, and the same save goes through once the lock is gone.
    void travaDeOutraEstacao() {
        TfrmCadPFis* w = novaPessoa();
        digita(w->dfNrCNH, QStringLiteral("98765432100"));
        salvaSobTrava(w->pbSalva, QStringLiteral("Confirma INCLUSÃO?"));
        for (const char* tabela : {"CADASTROPFJ WHERE CdPFJ > 40000", "PF WHERE CdPFJ > 40000",
                                   "MOTORISTA WHERE CdMot > 40000", "LOG_TARV", "log_korvid"})
            QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0);
        QCOMPARE(w->dfNome->text(), QStringLiteral("PAULO TEIXEIRA"));
        QCOMPARE(w->dfNrCNH->text(), QStringLiteral("98765432100"));
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());

        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT dsNome FROM CADASTROPFJ WHERE CdPFJ = 40001")),
                 QVariant(QStringLiteral("PAULO TEIXEIRA")));
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM PF WHERE CdPFJ = 40001")), 1);
        QCOMPARE(valor(QStringLiteral("SELECT CONVERT(VARCHAR(18), nrCNH) FROM MOTORISTA "
                                      "WHERE CdMot = 40001"))
                     .toString(),
                 QStringLiteral("98765432100"));
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 1);
        QVERIFY(!w->Modificado);
    }

    void chaveMenosUmDaSuaMensagem() {
        test::ScriptedProcedure buscaID(
            QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
            [](db::ProcedureContext&, QList<db::ProcParam>&) {
                db::ResultSet rs;
                rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
                rs.rows.append(QVariantList{-1});
                db::ProcResult p;
                p.resultSets.append(rs);
                return p;
            });
        TfrmCadPFis* w = novaPessoa();
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Erro na criação do código. Avise setor de Suporte."));
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Erro!"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Error);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE nrCGCCPF = '") +
                          kCpfLivre + QLatin1Char('\'')),
                 0);
        QVERIFY(w->Modificado);
    }

    // Each lookup leaves the buttons and the modified flag as the person read: a new CPF waits
    // to be saved, a person on file has nothing pending.
    void botoesDeCadaPessoaLida() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        const auto confere = [&](bool pendente, const char* quando) {
            QVERIFY2(w->Modificado == pendente, quando);
            QVERIFY2(w->pbSalva->isEnabled() == pendente, quando);
            QVERIFY2(w->pbExclui->isEnabled() == pendente, quando);
            QVERIFY2(w->pbNovo->isEnabled() == !pendente, quando);
        };
        confere(false, "pessoa 10");
        w->LocalizaPorCPF(kCpfLivre);
        confere(true, "CPF livre");
        w->LocalizaPorCPF(kCpfPessoa10);
        confere(false, "pessoa 10 de novo");
        w->LocalizaPorCPF(kCpfLivre);
        confere(true, "CPF livre de novo");
    }

    // The pending-changes question's Yes runs the Save button's checks; a refusal answers like
    // Cancel: the search does not go on and the change is still there.
    void perguntaPendenteSimRodaAsChecagens() {
        test::ScriptedModalRunner modal;
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        QVERIFY(w->pbNovo->isEnabled());
        w->dfNome->selectAll();
        QTest::keyClick(w->dfNome, Qt::Key_Delete);  // the operator empties the name
        QVERIFY(!w->pbNovo->isEnabled());            // New waits for a save or a cancel
        caixas_->answer(MsgButton::Yes, kSalvarModificacoes);
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Nome da Pessoa  é de preenchimento obrigatório!!!"));
        w->pbPesquisa->click();
        confereCaixas();
        QVERIFY(modal.ran().isEmpty());
        QCOMPARE(w->pg->currentWidget(), w->tbDadosPessoais);
        QCOMPARE(w->codigoPessoa(), 10);
        QVERIFY(w->Modificado);
        QVERIFY(w->QueryPri->fieldByName("dsNome").isNull());
        QCOMPARE(
            valor(QStringLiteral("SELECT dsNome FROM CADASTROPFJ WHERE CdPFJ = 10")).toString(),
            QStringLiteral("RAFAEL DE ALMEIDA MARTINS"));

        // Its No drops the change of every list; the search goes on.
        digita(w->dfApelido, QStringLiteral("X"));
        caixas_->answer(MsgButton::No, kSalvarModificacoes);
        modal.expect([](QDialog&) { return 0; });
        w->pbPesquisa->click();
        confereCaixas();
        QCOMPARE(modal.ran(), QStringList{"FrmPesqCPFPlaca"});
        QVERIFY(!w->Modificado);
        QVERIFY(!w->qPF->updatesPending() && !w->qPF->modified());
        QVERIFY(!w->QueryPri->fieldByName("dsNome").isNull());
        QVERIFY(w->pbNovo->isEnabled());
    }

    // The search: the CPF typed with its separators finds the person; an unknown one is told.
    void pesquisaPorCPF() {
        test::ScriptedModalRunner modal;
        TfrmCadPFis* w = abre();
        for (const QString& cpf :
             {QStringLiteral("135.792.468-28"), QStringLiteral("111.444.777-35")}) {
            modal.expect([cpf](QDialog& d) {
                auto& dialogo = static_cast<TFrmPesqCPFPlaca&>(d);
                if (!dialogo.rbCPF->isChecked() ||
                    dialogo.windowTitle() != QStringLiteral("Pesquisa perfil profissional"))
                    return 0;
                dialogo.EdtPlaca->setText(cpf);
                return 1;
            });
        }
        w->pbPesquisa->click();
        QCOMPARE(w->codigoPessoa(), 10);
        caixas_->answer(
            MsgButton::Ok,
            test::ExpectedBox{QStringLiteral("CPF não localizado em nosso banco de dados."),
                              MsgIcon::Warning});
        w->pbPesquisa->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(w->codigoPessoa(), 10);
    }

    // The Save button's own checks, before anything is asked.
    void checagensDoSalvar_data() {
        QTest::addColumn<QStringList>("campos");  // the person's columns emptied
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("pagina");
        const QString nome = QStringLiteral("Nome da Pessoa  é de preenchimento obrigatório!!!");
        const QString cidade = QStringLiteral("Cidade  é de preenchimento obrigatório!!!");
        const QString cpf = QStringLiteral("CPF  é de preenchimento obrigatório!!!");
        const QString dddSemFone = QStringLiteral(
            "Como o campo DDD 1 está preenchido, o número do Telefone 1 também deve ser "
            "informado.");
        QTest::newRow("nome") << QStringList{"dsNome"} << nome << "tbDadosPessoais";
        QTest::newRow("cidade") << QStringList{"CdCid"} << cidade << "tbEndereco";
        QTest::newRow("ddd sem fone") << QStringList{"nrFone1"} << dddSemFone << "tbEndereco";
        QTest::newRow("fone sem ddd") << QStringList{"nrDDD1"}
                                      << "Como o campo Telefone 1 está preenchido, o DDD 1 "
                                         "também deve ser informado."
                                      << "tbEndereco";
        // Two checks failing at once: the earlier one's message and page.
        QTest::newRow("nome e cidade")
            << QStringList{"dsNome", "CdCid"} << nome << "tbDadosPessoais";
        QTest::newRow("cidade e CPF") << QStringList{"CdCid", "nrCGCCPF"} << cidade << "tbEndereco";
        // "ref:": a column of the reference shown (person 10's first, with DDD 1 and Tel 1).
        QTest::newRow("ddd sem fone, também na referência")
            << QStringList{"nrFone1", "ref:nrFone1"} << dddSemFone << "tbEndereco";
        QTest::newRow("CPF e ddd sem fone")
            << QStringList{"nrCGCCPF", "nrFone1"} << cpf << "tbDocs";
    }
    void checagensDoSalvar() {
        QFETCH(QStringList, campos);
        QFETCH(QString, mensagem);
        QFETCH(QString, pagina);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        for (const QString& campo : campos) {
            auto* ds = campo.startsWith("ref:") ? w->scReferencias->dados() : w->QueryPri;
            ds->edit();
            ds->fieldByName(campo.section(':', -1)).clear();
        }
        caixas_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(w->pg->currentWidget()->objectName(), pagina);
        QVERIFY(w->Modificado);
        for (const QString& campo : campos)
            QVERIFY(!valor(QStringLiteral("SELECT ") + campo.section(':', -1) +
                           (campo.startsWith("ref:")
                                ? QStringLiteral(" FROM RefPes WHERE CdPFJ = 10 AND cdRefPes = 1")
                                : QStringLiteral(" FROM CADASTROPFJ WHERE CdPFJ = 10")))
                         .isNull());
    }

    // Every value is bound: a street holding a quote is stored as typed.
    void ruaComAspas() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        w->dfRua->selectAll();
        QTest::keyClick(w->dfRua, Qt::Key_Delete);
        digita(w->dfRua, QStringLiteral("RUA D'AJUDA'); DELETE FROM PF; --"));
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT dsRua FROM CADASTROPFJ WHERE CdPFJ = 10")).toString(),
                 QStringLiteral("RUA D'AJUDA'); DELETE FROM PF; --"));
        QVERIFY(contagem(QStringLiteral("SELECT COUNT(*) FROM PF")) > 10);
    }

    // A database error naming the licence number gets its own box and the licence number the
    // focus; nothing is written.
    void erroDoNumeroDaCNH() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        w->qMotorista->updateStatements().setModifySql(
            QStringLiteral("UPDATE MOTORISTA SET nrCNHX = :nrCNH WHERE CdMot = :OLD_CdMot"));
        digita(w->dfNrCNH, QStringLiteral("9"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Valor da CNH inválido, favor verificar o "
                                                      "número informado!."));
        w->pg->setCurrentWidget(w->tbEndereco);
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação!"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        QCOMPARE(w->pg->currentWidget(), w->tbDocs);
        QCOMPARE(w->focusWidget(), w->dfNrCNH);
        QCOMPARE(valor(QStringLiteral("SELECT CONVERT(VARCHAR(18), nrCNH) FROM MOTORISTA "
                                      "WHERE CdMot = 10"))
                     .toString(),
                 QStringLiteral("10234567890"));
        QVERIFY(w->Modificado);
    }

    // The Cancel button drops every pending change and starts a new record.
    void cancelarDescartaTudo() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        digita(w->dfApelido, QStringLiteral("X"));
        digita(w->dfBairro, QStringLiteral("X"));
        QVERIFY(w->pbExclui->isEnabled());
        QCOMPARE(w->pbExclui->text(), QStringLiteral("Cancelar"));
        caixas_->answer(
            MsgButton::Yes,
            test::ExpectedBox{QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?"),
                              std::nullopt, QStringLiteral("Confirmação"),
                              MsgButton::Yes | MsgButton::No, MsgButton::No});
        w->pbExclui->click();
        confereCaixas();
        QCOMPARE(caixas_->shown().first().defaultButton, MsgButton::No);
        QCOMPARE(w->codigoPessoa(), 0);
        QVERIFY(!w->Modificado);
        QVERIFY(w->pbNovo->isEnabled());
        QVERIFY(!w->pbSalva->isEnabled());
        QCOMPARE(valor(QStringLiteral("SELECT dsBairro FROM CADASTROPFJ WHERE CdPFJ = 10")),
                 QVariant(QStringLiteral("VILA GALVÃO")));
    }

    // The keys the hints promise click the buttons, also from an edit whose own Ctrl+X would
    // cut the text.
    void atalhosDosBotoes() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        QWidget* janela = w->window();
        QApplication::setActiveWindow(janela);
        QVERIFY(QTest::qWaitForWindowActive(janela));
        w->pg->setCurrentWidget(w->tbDadosPessoais);
        w->dfApelido->setFocus();
        digita(w->dfApelido, QStringLiteral("X"));
        w->dfApelido->selectAll();
        caixas_->answer(MsgButton::No,
                        QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?"));
        QTest::keyClick(w->dfApelido, Qt::Key_X, Qt::ControlModifier);
        caixas_->answer(MsgButton::No, QStringLiteral("Confirma ALTERAÇÃO?"));
        QTest::keyClick(w->dfApelido, Qt::Key_S, Qt::ControlModifier);
        confereCaixas();
        QVERIFY(w->dfApelido->text().endsWith(QLatin1Char('X')));
        QVERIFY(w->Modificado);
    }

    // The research page saves the person through the register: PF's fields, its log row and
    // nothing else pending is lost; a refused check leaves the PF row as it was.
    void paginaDePesquisaSalvaAPessoa() {
        // Every old value differs from its new one: situation 2 to 0, an old research date to
        // now, operator 7 to 1.
        executa(
            QStringLiteral("UPDATE PF SET CdOp = 7, flSitPF = 2, dtUltPesq = '2023-04-05 "
                           "06:07:08.000' WHERE CdPFJ = 10"));
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        const QDateTime agora = QDateTime::currentDateTime();
        db::Connection::named("db").beginTransaction();
        QVERIFY(w->salvaPessoa({{QStringLiteral("FLSITPF"), 0},
                                {QStringLiteral("DTULTPESQ"), agora},
                                {QStringLiteral("CDOP"), 1}}));
        QVERIFY(db::Connection::named("db").inTransaction());  // the page commits
        db::Connection::named("db").commit();
        QCOMPARE(valor(QStringLiteral("SELECT flSitPF FROM PF WHERE CdPFJ = 10")).toInt(), 0);
        KDV_COMPARE_ROWS(
            test::rows::LogKorvid, test::readRows(test::rows::LogKorvid),
            QStringList{QStringLiteral("10|0|2|~|~|~|agora|2023-04-05 06:07:08.000|agora|7|1")});
        QVERIFY(!w->Modificado);

        w->QueryPri->edit();
        w->QueryPri->fieldByName("CdCid").clear();
        caixas_->answer(MsgButton::Ok, QStringLiteral("Cidade  é de preenchimento obrigatório!!!"));
        QVERIFY(!w->salvaPessoa({{QStringLiteral("FLSITPF"), 1}}));
        confereCaixas();
        QCOMPARE(w->qPF->fieldByName("flSitPF").asInteger(), 0);
        QVERIFY(!w->qPF->updatesPending());
        QVERIFY(w->Modificado);
    }
};

QTEST_MAIN(TestCadPFis)
#include "tst_cadpfis.moc"
