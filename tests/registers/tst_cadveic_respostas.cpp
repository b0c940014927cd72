// The vehicle register's questions with every answer they offer, its save checks broken two
// neighbours at a time (message, page focus, nothing written), each code of a customer link on
// its own, the accessories' duplicate check at its lower limit, and the owner page's rules on
// each field they name.

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "registers/UCadVeic.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using namespace kdv;
using test::Checagem;
using ui::MsgButton;

namespace {

const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kSemRNTRC =
    QStringLiteral("O campo ANTT/RNTRC não foi preenchido. Deseja continuar?");

int contagem(const QString& sql) {
    return test::PessoaFixture::valor(sql).toInt();
}

void poe(data::DataSet* ds, const char* campo, const QVariant& v) {
    ds->edit();
    ds->fieldByName(QLatin1String(campo)).setValue(v);
}

}  // namespace

class TestCadVeicRespostas : public test::PessoaFixture {
    Q_OBJECT

    QPointer<TfrmCadVeic> w_;
    bool simAoRNTRC_ = false;  // the save answers the licence question Yes

    // A fresh copy of the demo with the vehicle of that plate loaded as its plate's exit does.
    void recomeca(const QString& placa) {
        termina();
        inicia();
        abre(placa);
    }
    void abre(const QString& placa) {
        simAoRNTRC_ = false;
        w_ = forms::Forms::create<TfrmCadVeic>(nullptr);
        QVERIFY(w_);
        w_->setProperty("CodModulo", 20);
        w_->Inicializa();
        assenta();
        digita(w_->dfPlaca, placa);
        QVERIFY(sai(w_->dfPlaca));
        QVERIFY(w_->codigoVeiculo() > 0);
    }
    template <typename Controle>
    std::function<QWidget*()> foco(Controle* TfrmCadVeic::*campo) {
        return [this, campo]() -> QWidget* { return w_->*campo; };
    }
    void vincula(int cliente, const QString& vinculo) {
        PessoaFixture::vincula(w_->scVinculos, cliente, vinculo);
    }
    // Vehicle 7 (QRS9012), its owner firm 50 and its link as stored, and no save written.
    void veiculo7Intocado() {
        QVERIFY(w_->Modificado);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
        QCOMPARE(linhas(QStringLiteral("SELECT CdCid, nrddd1, nrFone1, NRRNTRC, "
                                       "CASE WHEN dtValidadeRNTRC IS NULL THEN 0 ELSE 1 END "
                                       "FROM CADASTROPFJ WHERE CdPFJ = 50")),
                 (QList<QVariantList>{{3509502, "19", "37778800", "12345678", 1}}));
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, flVinculo FROM VeicCli WHERE cdVeic = 7")),
                 (QList<QVariantList>{{102, "F"}}));
        QCOMPARE(
            linhas(QStringLiteral("SELECT ISNULL(nrCGCCPFAlienado, '~'), "
                                  "ISNULL(dsNomeAlienado, '~') FROM VEICULO WHERE cdVeic = 7")),
            (QList<QVariantList>{{"~", "~"}}));
        QCOMPARE(caixas_->unexpected(), QStringList());
    }
    test::Cadeia cadeiaDoVeiculo7() {
        return {.prepara = [this] { recomeca(QStringLiteral("QRS9012")); },
                .salva =
                    [this] {
                        if (simAoRNTRC_)
                            caixas_->answer(MsgButton::Yes, kSemRNTRC);
                        caixas_->answer(MsgButton::Yes, kAlteracao);
                        // Clicked: the button takes the focus, each check gives it to its field.
                        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
                        assenta();
                    },
                .focado = [this] { return w_->focusWidget(); },
                .nadaGravado = [this] { veiculo7Intocado(); }};
    }
    // The alienator's document typed without its name, beside a change of the vehicle.
    Checagem alienadorSemNome() {
        return {QStringLiteral("Deve ser informado os dois dados do alienador"),
                [this] {
                    w_->edAlienadoDoc->setText(QStringLiteral("99000111000165"));
                    w_->edAlienadoNome->clear();
                    poe(w_->QueryPri, "nrFrota", QStringLiteral("77"));
                },
                foco(&TfrmCadVeic::edAlienadoNome)};
    }

private slots:
    void init() { inicia(); }
    void cleanup() { termina(); }

    // The pending-changes question of Search and Return (New waits for a save or a cancel).
    void perguntaPendente_data() {
        QTest::addColumn<QString>("botao");
        QTest::newRow("Pesquisar placa") << "pbPesquisa";
        QTest::newRow("Retornar") << "pbRetorna";
    }
    void perguntaPendente() {
        QFETCH(QString, botao);
        PessoaFixture::perguntaPendente(
            botao, {.abre = [this]() -> QWidget* {
                        recomeca(QStringLiteral("ABC1D23"));
                        w_->dfChassi->selectAll();
                        w_->dfChassi->del();
                        digita(w_->dfChassi, QStringLiteral("9BSR4X200A0000001"));
                        return w_;
                    },
                    .campo = [this]() -> QLineEdit* { return w_->dfChassi; },
                    .modificado = [this] { return w_->Modificado; },
                    .consulta = QStringLiteral("SELECT nrChassi FROM VEICULO WHERE cdVeic = 1"),
                    .antes = QStringLiteral("9BSR4X200A3456789"),
                    .depois = QStringLiteral("9BSR4X200A0000001")});
    }

    // The owner's licence number emptied, or left with blanks only: Yes saves the owner without
    // it, No stops the save on the licence field.
    void semRNTRC_data() {
        QTest::addColumn<QVariant>("rntrc");
        QTest::newRow("vazio") << QVariant();
        QTest::newRow("brancos") << QVariant(QStringLiteral("   "));
    }
    void semRNTRC() {
        QFETCH(QVariant, rntrc);
        test::cadaResposta(
            {.caixa = {.text = kSemRNTRC,
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara =
                 [&] {
                     recomeca(QStringLiteral("QRS9012"));  // owner: firm 50
                     poe(w_->qProp, "NRRNTRC", rntrc);
                     poe(w_->qProp, "dtValidadeRNTRC", QVariant());
                 },
             .passo =
                 [&] {
                     w_->pbSalva->click();
                     assenta();
                 }},
            {{MsgButton::Yes,
              [&] {
                  QVERIFY(!w_->Modificado);
                  QCOMPARE(linhas(QStringLiteral("SELECT LEN(ISNULL(NRRNTRC, '')), CASE WHEN "
                                                 "dtValidadeRNTRC IS NULL THEN 0 ELSE 1 END "
                                                 "FROM CADASTROPFJ WHERE CdPFJ = 50")),
                           (QList<QVariantList>{{0, 0}}));
                  QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 1);
              },
              [&] { caixas_->answer(MsgButton::Yes, kAlteracao); }},
             {MsgButton::No, [&] {
                  veiculo7Intocado();
                  QCOMPARE(w_->pg->currentWidget(), w_->tbProprietario);
                  QCOMPARE(w_->focusWidget(), w_->dfRNTRC);
              }}});
        QCOMPARE(caixas_->pending(), 0);
    }

    // The checks after the required fields, in the Save button's order: the owner's city, the
    // phone pair, the links, the licence, the alienator.
    void checagensDoDonoAosPares() {
        kdv::test::checagensEmPares(
            cadeiaDoVeiculo7(),
            {Checagem{QStringLiteral("Cidade do Proprietário  é de preenchimento obrigatório!!!"),
                      [this] { poe(w_->qProp, "CdCid", QVariant()); },
                      foco(&TfrmCadVeic::cbCidadeProp)},
             Checagem{QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 "
                                     "do proprietário também deve ser informado."),
                      [this] { poe(w_->qProp, "nrFone1", QVariant()); },
                      foco(&TfrmCadVeic::dfFone1)},
             Checagem{QStringLiteral("Existe cliente repetido, favor verificar. "),
                      [this] { vincula(102, QStringLiteral("A")); },
                      [this]() -> QWidget* { return w_->scVinculos->grade(); }},
             Checagem{QStringLiteral("Valor informado para o campo ANTT/RNTRC não é válido! "
                                     "Informe ao menos 8 dígitos."),
                      [this] { poe(w_->qProp, "NRRNTRC", QStringLiteral("1234567")); },
                      foco(&TfrmCadVeic::dfRNTRC)},
             Checagem{QStringLiteral("A data de Validade é obrigatória quando o campo ANTT/RNTRC "
                                     "está preenchido."),
                      [this] { poe(w_->qProp, "dtValidadeRNTRC", QVariant()); },
                      foco(&TfrmCadVeic::dfValidadeRNTRC)},
             alienadorSemNome()});
    }
    // The other half of each pair of exclusive checks, in the same order.
    void checagensDoDonoAosParesOutras() {
        kdv::test::checagensEmPares(
            cadeiaDoVeiculo7(),
            {Checagem{QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 também "
                                     "deve ser informado."),
                      [this] { poe(w_->qProp, "nrddd1", QVariant()); }, foco(&TfrmCadVeic::dfDDD1)},
             Checagem{QStringLiteral("Um veículo não pode ser vinculado como Frota para mais de "
                                     "um cliente."),
                      [this] { vincula(103, QStringLiteral("F")); },
                      [this]() -> QWidget* { return w_->scVinculos->grade(); }},
             Checagem{QStringLiteral("Informe a Validade apenas se o campo ANTT/RNTRC estiver "
                                     "preenchido."),
                      [this] {
                          poe(w_->qProp, "NRRNTRC", QVariant());
                          simAoRNTRC_ = true;
                      },
                      foco(&TfrmCadVeic::dfValidadeRNTRC)},
             alienadorSemNome()});
    }

    // An alienator found by its document puts the vehicle in edit without changing it; a save
    // stopped by the alienator check leaves it so: changes pending, Save enabled, the question
    // on Return, and a second save writes the alienator.
    void alienadorRecusadoFicaPendente() {
        recomeca(QStringLiteral("QRS9012"));
        const QList<QVariantList> firma =
            linhas(QStringLiteral("SELECT RTRIM(nrCGCCPF), RTRIM(dsNome) FROM CADASTROPFJ "
                                  "WHERE CdPFJ = 50"));
        QCOMPARE(firma.size(), 1);
        const QString documento = firma[0][0].toString();
        QVERIFY(!w_->Modificado);
        w_->pg->setCurrentWidget(w_->tbProprietario);
        digita(w_->edAlienadoDoc, documento);
        QVERIFY(sai(w_->edAlienadoDoc));
        QCOMPARE(w_->edAlienadoNome->text(), firma[0][1].toString());
        QVERIFY(w_->Modificado);
        QVERIFY(w_->pbSalva->isEnabled());

        w_->edAlienadoNome->clear();
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Deve ser informado os dois dados do alienador"));
        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
        assenta();
        QCOMPARE(caixas_->pending(), 0);
        QVERIFY(w_->Modificado);
        QVERIFY(w_->pbSalva->isEnabled());
        veiculo7Intocado();

        digita(w_->edAlienadoNome, QStringLiteral("ALIENADORA NOVA"));
        caixas_->answer(MsgButton::Yes, kAlteracao);
        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
        assenta();
        QCOMPARE(caixas_->pending(), 0);
        QCOMPARE(caixas_->unexpected(), QStringList());
        QVERIFY(!w_->Modificado);
        QCOMPARE(linhas(QStringLiteral("SELECT nrCGCCPFAlienado, dsNomeAlienado FROM VEICULO "
                                       "WHERE cdVeic = 7")),
                 (QList<QVariantList>{{documento, "ALIENADORA NOVA"}}));
    }
    // Return after the stopped save asks the pending-changes question; Cancel keeps the window.
    void alienadorRecusadoPerguntaAoRetornar() {
        recomeca(QStringLiteral("QRS9012"));
        const QString documento =
            linhas(QStringLiteral("SELECT RTRIM(nrCGCCPF) FROM CADASTROPFJ WHERE CdPFJ = 50"))
                .value(0)
                .value(0)
                .toString();
        w_->pg->setCurrentWidget(w_->tbProprietario);
        digita(w_->edAlienadoDoc, documento);
        QVERIFY(sai(w_->edAlienadoDoc));
        w_->edAlienadoNome->clear();
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Deve ser informado os dois dados do alienador"));
        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
        assenta();
        caixas_->answer(MsgButton::Cancel,
                        QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        // as by its shortcut: the focus stays in the name edit
        QCOMPARE(w_->focusWidget(), w_->edAlienadoNome);
        w_->pbRetorna->click();
        assenta();
        QCOMPARE(caixas_->pending(), 0);
        QCOMPARE(caixas_->unexpected(), QStringList());
        QVERIFY(w_);
        QVERIFY(w_->isVisible());
    }

    // The tracker checks of the save, after its question, each focusing its tracker field.
    void rastreadoresAosPares() {
        kdv::test::checagensEmPares(
            {.prepara = [this] { recomeca(QStringLiteral("ABC1D23")); },  // JABUR 123456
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
                     QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
                     QCOMPARE(linhas(QStringLiteral(
                                  "SELECT cdEmpRastrea, cdEnderRastr, ISNULL(cdEmpRastrea2, -1), "
                                  "ISNULL(cdEnderRastr2, '~') FROM VEICULO WHERE cdVeic = 1")),
                              (QList<QVariantList>{{17803, "123456", -1, "~"}}));
                     QCOMPARE(caixas_->unexpected(), QStringList());
                 }},
            {Checagem{QStringLiteral("Este Número de Rastreador Principal está vinculado ao "
                                     "veículo de placas \"MNO6P78\". Verifique!"),
                      [this] {
                          poe(w_->QueryPri, "cdEmpRastrea", 211);
                          poe(w_->QueryPri, "cdEnderRastr", QStringLiteral("3456789"));
                      },
                      foco(&TfrmCadVeic::dfRastreador)},
             Checagem{QStringLiteral("Este Número de Rastreador 2 está vinculado ao veículo de "
                                     "placas \"QRS9012\". Verifique!"),
                      [this] {
                          poe(w_->QueryPri, "cdEmpRastrea2", 37206);
                          poe(w_->QueryPri, "cdEnderRastr2", QStringLiteral("OM00067890"));
                      },
                      foco(&TfrmCadVeic::dfRastreador2)},
             Checagem{QStringLiteral("Cadastrando ou havendo uma Empresa de Rastreamento "
                                     "cadastrada, \né necessário cadastrar também o número do "
                                     "Rastreador."),
                      [this] { poe(w_->QueryPri, "cdEnderRastr", QVariant()); },
                      foco(&TfrmCadVeic::dfRastreador)},
             Checagem{QStringLiteral("Cadastrando ou havendo uma Empresa de Rastreamento 2 "
                                     "cadastrada, \né necessário cadastrar também o número do "
                                     "Rastreador 2."),
                      [this] {
                          poe(w_->QueryPri, "cdEmpRastrea2", 211);
                          poe(w_->QueryPri, "cdEnderRastr2", QVariant());
                      },
                      foco(&TfrmCadVeic::dfRastreador2)}});
    }

    // The accessories' duplicate check runs from the second row on: a vehicle with one
    // accessory refuses the same type as its second row.
    void acessorioRepetidoNaSegundaLinha() {
        executa(QStringLiteral("DELETE FROM AcessVeic WHERE cdVeic = 1 AND cdTpAcess = 19"));
        abre(QStringLiteral("ABC1D23"));  // accessory 3 left
        forms::SubCadastro* l = w_->scAcessorios;
        QCOMPARE(l->dados()->rowCount(), 1);
        caixas_->answer(MsgButton::Ok, test::ExpectedBox{QStringLiteral("Acessório já cadastrado "
                                                                        "para o veículo!"),
                                                         ui::MsgIcon::Warning});
        l->pbAdiciona()->setFocus();
        l->pbAdiciona()->click();
        QAbstractItemModel* m = l->grade()->model();
        QVERIFY(m->setData(m->index(l->dados()->recNo() - 1, 0), 3, Qt::EditRole));
        assenta();
        confereCaixas();
        QCOMPARE(l->dados()->rowCount(), 1);
        QCOMPARE(l->dados()->valueAt(0, l->dados()->fieldByName("cdTpAcess").index()).toInt(), 3);
    }

    // The owner page's key rules on each field: the address's and contacts' numbers take digits
    // only, the parents' names refuse digits.
    void regraDeCadaCampo_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        for (const char* campo :
             {"dfCEP", "dfDDD1", "dfFone1", "dfDDD2", "dfFone2", "dfDDDFax", "dfFax"})
            QTest::newRow(campo) << campo << "1a-2 ,3"
                                 << "123";
        for (const char* campo : {"dfMae", "dfPai"})
            QTest::newRow(campo) << campo << "ANA 2 LU9"
                                 << "ANA  LU";
    }
    void regraDeCadaCampo() {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        abre(QStringLiteral("ABC1D23"));  // owner: person 3
        QLineEdit* edit = digitaSobre(w_, campo, digitado);
        QVERIFY(edit);
        QCOMPARE(w_->pg->currentWidget(), w_->tbProprietario);
        QCOMPARE(edit->text(), fica);
    }

    // The customer rule on every field it names: the owner's data and its PF data are closed
    // while the owner is a customer (person 10, vehicle TUV3W45) and open for another owner
    // (person 3, vehicle ABC1D23), in one window going from one to the other.
    void regraDoClienteEmCadaCampo_data() {
        QTest::addColumn<QString>("campo");
        for (const char* campo :
             {"dfNomeProp", "dfRua", "dfNrRua", "dfComplRua", "dfBairro", "dfCEP", "cbCidadeProp",
              "dfFone1", "dfFone2", "dfFax", "dfEmail", "dfDtNasc", "cbNaturalidade", "dfRG",
              "cbOrgaoEmissor", "dfDtExped", "dfMae", "dfPai"})
            QTest::newRow(campo) << campo;
    }
    void regraDoClienteEmCadaCampo() {
        QFETCH(QString, campo);
        abre(QStringLiteral("TUV3W45"));
        w_->pg->setCurrentWidget(w_->tbProprietario);
        auto* controle = w_->findChild<QWidget*>(campo);
        QVERIFY(controle);
        // An edit is made read-only, a list is disabled.
        const auto fechado = [controle] {
            auto* edit = qobject_cast<QLineEdit*>(controle);
            return edit ? edit->isReadOnly() : !controle->isEnabled();
        };
        for (const auto& [placa, cliente] :
             {std::pair{"TUV3W45", true}, std::pair{"ABC1D23", false},
              std::pair{"TUV3W45", true}}) {
            w_->CarregaVeiculoPorPlaca(QLatin1String(placa));
            QVERIFY2(fechado() == cliente, placa);
        }
    }

    // A second link of vehicle 7 (102 "F") to customer 103, by each code of the list: only a
    // second "Frota" is refused.
    void vinculoDeCadaCodigo_data() {
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<bool>("grava");
        QTest::newRow("F Frota") << "F" << false;
        QTest::newRow("A Agregado") << "A" << true;
        QTest::newRow("T Terceiro") << "T" << true;
    }
    void vinculoDeCadaCodigo() {
        QFETCH(QString, vinculo);
        QFETCH(bool, grava);
        recomeca(QStringLiteral("QRS9012"));
        vincula(103, vinculo);
        if (grava)
            caixas_->answer(MsgButton::Yes, kAlteracao);
        else
            caixas_->answer(MsgButton::Ok, QStringLiteral("Um veículo não pode ser vinculado "
                                                          "como Frota para mais de um cliente."));
        w_->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, flVinculo FROM VeicCli WHERE cdVeic = 7 "
                                       "ORDER BY cdCli")),
                 grava ? (QList<QVariantList>{{102, "F"}, {103, vinculo}})
                       : (QList<QVariantList>{{102, "F"}}));
        QCOMPARE(w_->Modificado, !grava);
    }
};

QTEST_MAIN(TestCadVeicRespostas)
#include "tst_cadveic_respostas.moc"
