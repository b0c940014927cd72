// The questions of the contracts window answered each way, each on a fresh database: "Sim" does
// the command, "Não" leaves everything as it was.

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "contracts/AbaFaturas.h"
#include "contracts/AbaServicosContrato.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "tests/contracts/CicloFixture.h"
#include "tests/contracts/ItensFixture.h"
#include "tests/support/Varreduras.h"

using namespace kdv;
using test::Resposta;
using ui::MsgButton;

namespace {

// Expected box for a yes/no question, with "Não" as the default button. A question whose default
// were "Sim" would not fit this description, so pressing Enter by reflex must not run the command.
const test::ExpectedBox simNao(const QString& texto, const QString& legenda) {
    return {.text = texto,
            .caption = legenda,
            .buttons = MsgButton::Yes | MsgButton::No,
            .defaultButton = MsgButton::No};
}

}  // namespace

// Each test hands test::cadaResposta the expected question, a preparation, the step that raises
// it, and for each answer a check plus, where needed, an extra setup. The checks and extra setups
// dereference the fixture, so the preparation has to come before them.
class TestRespostas : public QObject {
    Q_OBJECT

    std::optional<itens_teste::Fixture> itens_;
    // At most one of the two fixtures is engaged, because both openers call fecha() first; conta()
    // relies on this to pick its database.
    std::optional<ciclo_teste::Fixture> ciclo_;
    std::unique_ptr<TfrmCadContratoNew> w_;

    // The window goes before the fixture that opened it. Resetting an empty member does nothing,
    // so this may be called at any time, even when nothing is open.
    void fecha() {
        w_.reset();
        itens_.reset();
        ciclo_.reset();
    }
    // Replaces whatever was open, so rows written under one answer cannot reach the next. The
    // extra rights are added to the full list, not used in place of it.
    void abreItens(int contrato, const QStringList& maisDireitos = {}) {
        fecha();
        itens_.emplace(itens_teste::todosOsDireitos() + maisDireitos);
        w_ = itens_->abre(101, contrato);
    }
    void abreCiclo(int contrato) {
        fecha();
        ciclo_.emplace();
        w_ = ciclo_->abre(101, contrato);
    }
    // Reads one integer from the open fixture, be it a count or a flag column. One of the openers
    // must have run before, or there is no fixture to dereference.
    int conta(const char* sql) {
        auto& base = itens_ ? itens_->base : ciclo_->base;
        return base.value(QString::fromUtf8(sql)).toInt();
    }
    // Checks both directions: no box came up that was not scripted, and no scripted box is still
    // waiting. A failed QCOMPARE returns from this helper only, so the caller goes on with its own
    // checks.
    void semOutrasCaixas(test::ScriptedMessages& caixas) {
        QCOMPARE(caixas.unexpected(), QStringList());
        QCOMPARE(caixas.pending(), 0);
    }

private slots:
    // Qt Test runs this after each test function, failed ones included, so no window outlives its
    // test.
    void cleanup() { fecha(); }

    // Contract 30 lacks its mandatory services 200 (ended yesterday) and 1040.
    void itensObrigatorios() {
        test::cadaResposta(
            {.caixa = simNao(QStringLiteral("Deseja inserir os itens obrigatórios no contrato 30?"),
                             QStringLiteral("Confirmar")),
             .prepara = [this] { abreItens(30); },
             .passo = [this] { itens_teste::aba(*w_).btItemObrigatorio->click(); }},
            {{MsgButton::Yes,
              [this] {
                  semOutrasCaixas(itens_->caixas);
                  // Items above 700 are the newly inserted ones, since the "Não" case finds none:
                  // 200 and 1040 make 2.
                  QCOMPARE(conta("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDITEMCONTRATO > 700"),
                           2);
              },
              [this] {
                  // "Sim" leads to a second box, which needs its own scripted answer; otherwise
                  // semOutrasCaixas() would fail.
                  itens_->caixas.answer(MsgButton::Ok, QStringLiteral("Operação concluída!"));
              }},
             {MsgButton::No, [this] {
                  semOutrasCaixas(itens_->caixas);
                  // After a refusal not even the success message may appear.
                  QVERIFY(itens_->caixas.shown().isEmpty());
                  QCOMPARE(conta("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDITEMCONTRATO > 700"),
                           0);
              }}});
    }

    // The spreadsheet is written either way; only "Sim" opens its folder.
    void pastaDaExportacao() {
        // Declared outside the preparation, so the same path serves both answers; it is deleted
        // when the test ends.
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("itens"));
        const auto gravada = [&] {
            QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{"30.xlsx"});
        };
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Arquivo salvo no caminho ") + pasta +
                               QStringLiteral("/\rGostaria de ir para a pasta destino?"),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara =
                 [&] {
                     // Without this, the file left by one answer would satisfy gravada() for the
                     // other.
                     QDir(pasta).removeRecursively();
                     abreItens(30);
                     Parametros().setValue(contracts::kChavePastaItensExportados, pasta);
                 },
             .passo = [this] { itens_teste::aba(*w_).btnExportarExcel->click(); }},
            {{MsgButton::Yes,
              [&] {
                  semOutrasCaixas(itens_->caixas);
                  gravada();
                  // Opened exactly once, and by the path without the slash that the message puts
                  // after it.
                  QCOMPARE(itens_->abridor.opened(), QStringList{pasta});
              }},
             {MsgButton::No, [&] {
                  semOutrasCaixas(itens_->caixas);
                  gravada();
                  QCOMPARE(itens_->abridor.opened(), QStringList());
              }}});
    }

    // Item 401 (fixed unit) into March 2025's invoice of customer 101.
    void incluirItemNaFatura() {
        test::cadaResposta(
            {.caixa = simNao(QStringLiteral("Realmente incluir o item na fatura?"),
                             QStringLiteral("Incluir")),
             .prepara =
                 [this] {
                     abreCiclo(40);
                     // The insert has to follow abreCiclo(), which creates the database. The
                     // period runs to the last second of 31 March.
                     ciclo_->base.exec(QStringLiteral(
                         "INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
                         "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000')"));
                     // Makes 401 the current row in the services tab; the action, though triggered
                     // on the invoices tab, takes its item from there.
                     QVERIFY(w_->abaServicos->qryServicosContratados->locate(
                         {QStringLiteral("CDITEMCONTRATO")}, {401}));
                 },
             .passo = [this] { w_->abaFaturas->Incluiritemnafatura1->trigger(); }},
            {{MsgButton::Yes,
              [this] {
                  semOutrasCaixas(ciclo_->caixas);
                  QCOMPARE(conta("SELECT COUNT(*) FROM fatfaturaclidet"), 1);
              },
              [this] {
                  ciclo_->caixas.answer(MsgButton::Ok, QStringLiteral("Incluído com sucesso!"));
              }},
             {MsgButton::No, [this] {
                  semOutrasCaixas(ciclo_->caixas);
                  QVERIFY(ciclo_->caixas.shown().isEmpty());
                  QCOMPARE(conta("SELECT COUNT(*) FROM fatfaturaclidet"), 0);
              }}});
    }

    // The suspended contract 41, whose next adjustment (01/02/2025) is due.
    void reativar() {
        test::cadaResposta(
            {.caixa = simNao(QStringLiteral("Deseja realmente reativar o contrato "),
                             QStringLiteral("Confirmar")),
             .prepara =
                 [this] {
                     abreCiclo(41);
                     // Clears the flag on every row, so the 1 expected for CDPAS 1 after "Sim" can
                     // only come from the reactivation.
                     ciclo_->base.exec(QStringLiteral("UPDATE PAS SET FLATIVO = 0"));
                 },
             .passo = [this] { w_->findChild<QPushButton*>("btnReativarContrato")->click(); }},
            {{MsgButton::Yes,
              [this] {
                  semOutrasCaixas(ciclo_->caixas);
                  QCOMPARE(conta("SELECT FLSITUACAO FROM FATCONTRATO WHERE CDCONTRATO = 41"), 1);
                  QCOMPARE(conta("SELECT FLATIVO FROM PAS WHERE CDPAS = 1"), 1);
              },
              [this] {
                  // The message speaks of an adjustment too, because the one of 01/02/2025 is due.
                  ciclo_->caixas.answer(MsgButton::Ok,
                                        QStringLiteral("Contrato 41 reativado e reajustado."));
              }},
             {MsgButton::No, [this] {
                  semOutrasCaixas(ciclo_->caixas);
                  QVERIFY(ciclo_->caixas.shown().isEmpty());
                  // Still 2, the suspended state, where "Sim" turns it into 1.
                  QCOMPARE(conta("SELECT FLSITUACAO FROM FATCONTRATO WHERE CDCONTRATO = 41"), 2);
                  // Counts over the whole table, so activating any row would fail, not just row 1.
                  QCOMPARE(conta("SELECT COUNT(*) FROM PAS WHERE FLATIVO <> 0"), 0);
              }}});
    }

    // The answer reaches the header editor as its new-sale flag.
    void novaVenda() {
        // Empty means the editor never opened, which is different from having opened with false.
        std::optional<bool> novaVenda;
        // Serves as extra setup for both answers, since here "Não" also goes on to the editor. The
        // reference cast throws if another dialog opens, and 0 equals QDialog::Rejected.
        const auto editor = [&] {
            itens_->modais.expect([&](QDialog& d) {
                novaVenda = dynamic_cast<TfrmCadContratoNewContrato&>(d).NovaVenda;
                return 0;
            });
        };
        const auto confere = [&](bool esperado) {
            semOutrasCaixas(itens_->caixas);
            QCOMPARE(itens_->modais.unexpected(), QStringList());
            // Comparing optionals makes an unopened editor fail for "Não" as well: empty does not
            // equal false.
            QCOMPARE(novaVenda, std::optional<bool>(esperado));
        };
        test::cadaResposta({.caixa = simNao(QStringLiteral("Será incluída uma nova venda?"),
                                            QStringLiteral("Confirmar")),
                            .prepara =
                                [&] {
                                    // Drops the flag captured under the previous answer, so that
                                    // it cannot pass for this one's.
                                    novaVenda.reset();
                                    abreItens(30, {QStringLiteral("090008002")});
                                },
                            .passo = [this] { w_->btnIncluiContrato->click(); }},
                           {{MsgButton::Yes, [&] { confere(true); }, editor},
                            {MsgButton::No, [&] { confere(false); }, editor}});
    }
};

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp, so its moc
// code has to be included after it.
QTEST_MAIN(TestRespostas)
#include "tst_respostas.moc"
