// The person register's questions with every answer they offer, its save checks broken two
// neighbours at a time (message, page focus, nothing written), each code of a customer link on
// its own, and the key rules it repeats over several fields on each of them.

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "registers/UCadPFis.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using namespace kdv;
using test::Checagem;
using ui::MsgButton;

namespace {

const QString kCpfPessoa10 = QStringLiteral("13579246828");
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
// Person 10 as stored: its own columns the checks read, its first reference's phone pair and
// its customer links.
const QString kPessoa10 = QStringLiteral(
    "SELECT P.dsNome, P.CdCid, P.nrCGCCPF, P.nrDDD1, P.nrFone1, P.dsBairro, R.nrDDD1, "
    "R.nrFone1, (SELECT COUNT(*) FROM PFCli L WHERE L.cdpfj = 10) FROM CADASTROPFJ P "
    "JOIN RefPes R ON R.CdPFJ = P.CdPFJ AND R.cdRefPes = 1 WHERE P.CdPFJ = 10");

void poe(data::DataSet* ds, const char* campo, const QVariant& v) {
    ds->edit();
    ds->fieldByName(QLatin1String(campo)).setValue(v);
}

}  // namespace

class TestCadPFisRespostas : public test::PessoaFixture {
    Q_OBJECT

    QPointer<TfrmCadPFis> w_;
    QList<QVariantList> guardada_;  // person 10 as read before the step

    void recomeca() {
        termina();
        inicia();
        guardada_ = linhas(kPessoa10);
        QCOMPARE(guardada_.size(), 1);
        w_ = abrePorCPF(kCpfPessoa10);
        QVERIFY(w_);
        QCOMPARE(w_->codigoPessoa(), 10);
    }
    template <typename Controle>
    std::function<QWidget*()> foco(Controle* TfrmCadPFis::*campo) {
        return [this, campo]() -> QWidget* { return w_->*campo; };
    }
    void vincula(int cliente, const QString& vinculo) {
        PessoaFixture::vincula(w_->scVinculos, cliente, vinculo);
    }
    // The operator adds a letter to the district.
    void mudaBairro() {
        digita(w_->dfBairro, QStringLiteral("X"));
        QVERIFY(w_->Modificado);
    }
    test::Cadeia cadeia() {
        return {.prepara = [this] { recomeca(); },
                .salva =
                    [this] {
                        caixas_->answer(MsgButton::Yes, kAlteracao);
                        // Clicked: the button takes the focus, each check gives it to its field.
                        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
                        assenta();
                    },
                .focado = [this] { return w_->focusWidget(); },
                .nadaGravado =
                    [this] {
                        QVERIFY(w_->Modificado);
                        QCOMPARE(linhas(kPessoa10), guardada_);
                        QCOMPARE(caixas_->unexpected(), QStringList());
                    }};
    }
    std::function<QWidget*()> grade() {
        return [this]() -> QWidget* { return w_->scVinculos->grade(); };
    }

private slots:
    void init() { inicia(); }
    void cleanup() { termina(); }

    // The pending-changes question of Search and Return.
    void perguntaPendente_data() {
        QTest::addColumn<QString>("botao");
        QTest::newRow("Procurar CPF") << "pbPesquisa";
        QTest::newRow("Retornar") << "pbRetorna";
    }
    void perguntaPendente() {
        QFETCH(QString, botao);
        PessoaFixture::perguntaPendente(
            botao, {.abre = [this]() -> QWidget* {
                        recomeca();
                        mudaBairro();
                        return w_;
                    },
                    .campo = [this]() -> QLineEdit* { return w_->dfBairro; },
                    .modificado = [this] { return w_->Modificado; },
                    .consulta = QStringLiteral("SELECT dsBairro FROM CADASTROPFJ WHERE CdPFJ = 10"),
                    .antes = QStringLiteral("VILA GALVÃO"),
                    .depois = QStringLiteral("VILA GALVÃOX")});
    }

    // The Cancel button: Yes drops the change and starts a new person, No keeps both.
    void cancelar() {
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara =
                 [&] {
                     recomeca();
                     mudaBairro();
                 },
             .passo =
                 [&] {
                     w_->pbExclui->click();
                     assenta();
                 }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(w_->codigoPessoa(), 0);
                  QVERIFY(!w_->Modificado);
                  QVERIFY(w_->pbNovo->isEnabled());
                  QCOMPARE(linhas(kPessoa10), guardada_);
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(w_->codigoPessoa(), 10);
                  QVERIFY(w_->Modificado);
                  QVERIFY(w_->pbSalva->isEnabled());
                  QCOMPARE(w_->dfBairro->text(), QStringLiteral("VILA GALVÃOX"));
                  QCOMPARE(linhas(kPessoa10), guardada_);
              }}});
    }

    // The Save button's checks in their order: the required fields, the person's phone pair,
    // the reference's, the links.
    void checagensAosPares() {
        test::checagensEmPares(
            cadeia(),
            {Checagem{QStringLiteral("Nome da Pessoa  é de preenchimento obrigatório!!!"),
                      [this] { poe(w_->QueryPri, "dsNome", QVariant()); },
                      foco(&TfrmCadPFis::dfNome)},
             Checagem{QStringLiteral("Cidade  é de preenchimento obrigatório!!!"),
                      [this] { poe(w_->QueryPri, "CdCid", QVariant()); },
                      foco(&TfrmCadPFis::cbCidade)},
             Checagem{QStringLiteral("CPF  é de preenchimento obrigatório!!!"),
                      [this] { poe(w_->QueryPri, "nrCGCCPF", QVariant()); },
                      foco(&TfrmCadPFis::dfCPF)},
             Checagem{QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 "
                                     "também deve ser informado."),
                      [this] { poe(w_->QueryPri, "nrFone1", QVariant()); },
                      foco(&TfrmCadPFis::dfFone1)},
             Checagem{QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 "
                                     "da Referência Pessoal também deve ser informado."),
                      [this] { poe(w_->scReferencias->dados(), "nrFone1", QVariant()); },
                      foco(&TfrmCadPFis::dfRefFone1)},
             Checagem{QStringLiteral("Existe cliente repetido, favor verificar."),
                      [this] { vincula(102, QStringLiteral("A")); }, grade()}});
    }
    // The other half of each phone pair, in the same order.
    void checagensAosParesOutras() {
        test::checagensEmPares(
            cadeia(),
            {Checagem{QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 também "
                                     "deve ser informado."),
                      [this] { poe(w_->QueryPri, "nrDDD1", QVariant()); },
                      foco(&TfrmCadPFis::dfDDD1)},
             Checagem{QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 da "
                                     "Referência Pessoal também deve ser informado."),
                      [this] { poe(w_->scReferencias->dados(), "nrDDD1", QVariant()); },
                      foco(&TfrmCadPFis::dfRefDDD1)},
             Checagem{QStringLiteral("O profissional não pode ser vinculado como funcionário "
                                     "para mais de um cliente."),
                      [this] { vincula(103, QStringLiteral("F")); }, grade()}});
    }

    // The rules the person register repeats over several fields, on each of them: the
    // address's and contacts' numbers and the MOPP number take digits only; the spouse and the
    // nickname refuse digits; the names take folded capitals; the licence category letters.
    void regraDeCadaCampo_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        for (const char* campo :
             {"dfCEP", "dfDDD1", "dfFone1", "dfDDD2", "dfFone2", "dfDDDFax", "dfFax", "dfNrMOPP"})
            QTest::newRow(campo) << campo << "1a-2 ,3"
                                 << "123";
        for (const char* campo : {"dfConjuge", "dfApelido"})
            QTest::newRow(campo) << campo << "ANA 2 LU9"
                                 << "ANA  LU";
        // The names fold accents into capitals and drop digits and signs.
        for (const char* campo : {"dfNome", "dfPai", "dfMae", "dfNomeRF", "dfNomeMaeCDL"})
            QTest::newRow(campo) << campo << "joão d'ávila 2º"
                                 << "JOAO DAVILA ";
        QTest::newRow("dfCatCNH") << "dfCatCNH"
                                  << "A1-E"
                                  << "AE";
    }
    void regraDeCadaCampo() {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        w_ = abrePorCPF(kCpfPessoa10);
        QLineEdit* edit = digitaSobre(w_, campo, digitado);
        QVERIFY(edit);
        QCOMPARE(edit->text(), fica);
    }

    // A link of person 10 (101 "F", 102 "T", 104 "A") to customer 103, by each code of the
    // list: only a second "Funcionário" is refused.
    void vinculoDeCadaCodigo_data() {
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<bool>("grava");
        QTest::newRow("F Funcionário") << "F" << false;
        QTest::newRow("A Agregado") << "A" << true;
        QTest::newRow("T Terceiro") << "T" << true;
    }
    void vinculoDeCadaCodigo() {
        QFETCH(QString, vinculo);
        QFETCH(bool, grava);
        recomeca();
        vincula(103, vinculo);
        if (grava)
            caixas_->answer(MsgButton::Yes, kAlteracao);
        else
            caixas_->answer(MsgButton::Ok, QStringLiteral("O profissional não pode ser vinculado "
                                                          "como funcionário para mais de um "
                                                          "cliente."));
        w_->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT ISNULL(MAX(flVinculo), '~') FROM PFCli WHERE "
                                      "cdpfj = 10 AND CdCli = 103"))
                     .toString(),
                 grava ? vinculo : QStringLiteral("~"));
        QCOMPARE(w_->Modificado, !grava);
    }
};

QTEST_MAIN(TestCadPFisRespostas)
#include "tst_cadpfis_respostas.moc"
