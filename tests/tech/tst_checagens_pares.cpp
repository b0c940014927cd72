// The vehicle checks the command and message windows make on opening, two neighbours broken
// together: the first of them speaks alone, the window is not shown and nothing is queued.

#include <QApplication>
#include <QtTest>

#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::Cadeia;
using kdv::test::Checagem;

namespace {

// How the bench's vehicle is made to fail each check: R not registered, C another company,
// A no account, T a tracker differing by a trailing blank, N no security level.
QString quebra(QChar tag) {
    switch (tag.unicode()) {
        case 'R':
            return QStringLiteral("DELETE FROM VEICULO");
        case 'C':
            return QStringLiteral("UPDATE VEICULO SET cdEmpRastrea = 1");
        case 'A':
            return QStringLiteral("UPDATE VEICULO SET nrContaEmpRastr = NULL");
        case 'T':
            return QStringLiteral("UPDATE VEICULO SET cdEnderRastr = '300100 '");
        default:
            return QStringLiteral("UPDATE VEICULO SET nrNivelSeg = ''");
    }
}

const QString kSemCadastro = QStringLiteral("Veículo não esta cadastrado");
const QString kSemConta = QStringLiteral("Conta não esta presente no cadastro de veículo");
const QString kRastreador = QStringLiteral("Rastreador esta divergente do cadastro de veículo");

}  // namespace

class TestChecagensPares : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registraJanelas(); }

    void abertura_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("Autotrac command window")
            << "TfrmMonitEnviaCmdAutotrac" << 211 << "RCATN"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac", kSemConta,
                           kRastreador, "Não foi possível identificar o nível do OBC do veículo"};
        QTest::newRow("AutotracWeb command window")
            << "TfrmMonitEnviaCmdAutotracWeb" << 696234 << "RCATN"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac", kSemConta,
                           kRastreador,
                           "Favor efetuar a configuração do OBC no Rodurazide ROR e atualizar a "
                           "versão do equipamento cadastrado no veículo"};
        QTest::newRow("ControlSat command window")
            << "TfrmMonitEnviaCmdControlSat" << 337 << "RCTN"
            << QStringList{"Veículo não está cadastrado!",
                           "Empresa de Rastreamento diferente da ControlSat!",
                           "Rastreador está divergente do cadastro de veículo!",
                           "Código de Nível de Segurança não encontrado no cadastro do veículo!"};
        QTest::newRow("AutoSat command window")
            << "TfrmMonitEnviaCmdAutoSat" << 38315 << "RCT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da AutoSat",
                           kRastreador};
        QTest::newRow("Celtec message window")
            << "TfrmMonitEnviaMsgCeltec" << 177608 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Celtec", kSemConta,
                           kRastreador};
        QTest::newRow("AutotracWeb message window")
            << "TfrmMonitEnviaMsgAutotracWeb" << 696234 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac",
                           "Conta não está presente no cadastro de veículo",
                           "Rastreador está divergente do cadastro de veículo"};
        QTest::newRow("Omnilink message window")
            << "TfrmMonitEnviaMsgOmnilink" << 37206 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Omnilink",
                           "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel "
                           "enviar Informações!",
                           kRastreador};
        QTest::newRow("IriSat message window")
            << "TfrmMonitEnviaMsgIriSat" << 113815 << "RCT"
            << QStringList{"Veículo não esta cadastrado.",
                           "Empresa de Rastreamento diferente da IriSat", kRastreador};
    }
    void abertura() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, tags);
        QFETCH(QStringList, mensagens);
        QCOMPARE(mensagens.size(), tags.size());

        std::optional<BancadaComando> b;
        bool mostrada = false;
        std::optional<int> retorno;
        QList<Checagem> checagens;
        for (int i = 0; i < tags.size(); ++i)
            checagens << Checagem{.mensagem = mensagens[i],
                                  .quebra = [&b, sql = quebra(tags[i])] { b->base.exec(sql); },
                                  .foco = {}};
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           b.reset();
                           b.emplace(empresa, QStringLiteral("2"));
                           mostrada = false;
                       },
                   .salva =
                       [&] {
                           retorno =
                               b->abreJanela(classe, [&](TechnologyWindow&) { mostrada = true; });
                       },
                   .focado = [] { return QApplication::focusWidget(); },
                   .nadaGravado =
                       [&] {
                           QVERIFY(!mostrada);
                           QCOMPARE(retorno, std::optional<int>(0));
                           QCOMPARE(b->filaNova(), QStringList());
                           QCOMPARE(b->caixas.unexpected(), QStringList());
                       },
                   .encerra = [&] { b.reset(); }},
            checagens);
    }
};

QTEST_MAIN(TestChecagensPares)
#include "tst_checagens_pares.moc"
