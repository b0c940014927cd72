// The windows that tie a customer's alerts to the non-conformity types and justifications that
// satisfy them: every answer of their delete questions, and their two checks before a post
// failing together.

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "customers/SubCadastrosCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// What differs between the two windows; the tests are written once against these fields and pick
// an entry by its index. The texts are UTF-8, so those with accents are read through
// QString::fromUtf8 and the plain names through QLatin1String.
struct Janela {
    const char* classe;
    const char* tabela;
    const char* campo;     // what the link ties the alert to
    const char* valor;     // a new link's
    const char* guardado;  // the stored link's
    const char* pergunta;
    const char* semCampo;
};
// The order is tied to excluiVinculo_data, whose rows hold the indexes 0 and 1. "valor" differs
// from "guardado" (161 and 160, 2 and 1), so a new link does not repeat the stored one.
const Janela kJanelas[] = {
    {"TfrmCadCliNConfAnulaAlerta", "CliNConfAnulaAlerta", "cdTpNConf", "161", "160",
     "Confirma exclusão do vínculo do Alerta com a Não Conformidade selecionada?",
     "Você deve escolher uma Não Conformidade para vincular ao Alerta."},
    {"TfrmCadCliNConfAlertaJust", "CliGeraNConfAlertaJust", "cdJustificaNConfAlerta", "2", "1",
     "Confirma exclusão do vínculo do Alerta com a Justificativa selecionada?",
     "Você deve escolher uma Justificativa para vincular ao Alerta."}};

}  // namespace

class TestRegrasNConfRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // Points at the window of the current run and is replaced by each recomeca; code that runs
    // after a restart must read it again and not keep a copy.
    TfrmCadRegraAlertaCli* w_ = nullptr;
    QString cdAlerta_;

    // Customer 101's alert type 5 with one NC type (160) and one justification (1) tied to it.
    void recomeca(const Janela& j) {
        // Cleared first, so that a start that fails further down leaves a null pointer and not the
        // window of the run before.
        w_ = nullptr;
        // Released before the new one is built. With the assignment alone, make_unique would
        // construct the second environment while the first was still alive.
        amb_.reset();
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        kdv::lib::setPausaBuscaID([](int) {});
        auto& db = *amb_->db;
        db.exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (5, 'SEM SINAL', "
            "0), (160, 'ATRASO', 150), (161, 'AVARIA', 120)"));
        db.exec(
            QStringLiteral("INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, "
                           "dsJustificaNConfAlerta) VALUES (1, 'ALARME FALSO'), (2, 'DOCA')"));
        db.exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES (101, 5)"));
        // The insert above gives no key, so the one the database assigned is read back; both links
        // below and the text typed by checagensDoVinculo use it.
        cdAlerta_ = db.value(QStringLiteral("SELECT cdCliGeraNConfAlerta FROM CliGeraNConfAlerta"))
                        .toString();
        // Both link tables get their row whichever window is tested, so either window finds one
        // stored link and conta starts at 1.
        db.exec(QStringLiteral("INSERT INTO CliNConfAnulaAlerta (cdCliGeraNConfAlerta, "
                               "cdTpNConf) VALUES (%1, 160)")
                    .arg(cdAlerta_));
        db.exec(QStringLiteral("INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, "
                               "cdJustificaNConfAlerta) VALUES (%1, 1)")
                    .arg(cdAlerta_));
        auto* w = kdv::forms::WindowRegistry::create(QLatin1String(j.classe), nullptr);
        // The window class is known only by its name here, so the customer is set through the
        // field's name. It must be set before callInicializa, which starts the window for that
        // customer.
        kdv::forms::setWindowField(w, "CdCliente", 101);
        kdv::forms::callInicializa(w);
        kdv::test::assenta();
        // Both classes are driven through this common base, which is where the grid, the buttons
        // and the dataset used below come from.
        w_ = dynamic_cast<TfrmCadRegraAlertaCli*>(w);
        QVERIFY(w_);
        QCOMPARE(w_->QueryPri->rowCount(), 1);
    }
    // Writes through the grid's model, as a cell edit does, and not straight into the dataset.
    // Returns false when no column has that field or the model refuses the text, so callers wrap
    // it in QVERIFY.
    bool digita(const QString& campo, const QString& texto) {
        const auto& colunas = w_->grdPri->dataModel()->columns();
        // compare gives 0 for equal names, hence the negation. recNo counts from 1 and model rows
        // from 0: record 2 is row 1.
        for (int c = 0; c < colunas.size(); ++c)
            if (!colunas.at(c).fieldName.compare(campo, Qt::CaseInsensitive))
                return w_->grdPri->model()->setData(
                    w_->grdPri->model()->index(w_->QueryPri->recNo() - 1, c), texto, Qt::EditRole);
        return false;
    }
    // Counts in the database, so a row removed or inserted only in the window does not change the
    // result.
    int conta(const Janela& j) {
        return amb_->db->value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(j.tabela)).toInt();
    }
    void confereCaixas() {
        QCOMPARE(amb_->caixas->unexpected().join(QLatin1Char('/')), QString());
        QCOMPARE(amb_->caixas->pending(), 0);
    }

private slots:
    void cleanup() { amb_.reset(); }

    // Delete: Yes takes the row out of the list (the save writes it), No keeps it; neither
    // writes anything yet.
    void excluiVinculo_data() {
        QTest::addColumn<int>("janela");
        QTest::newRow("NC type") << 0;
        QTest::newRow("justification") << 1;
    }
    void excluiVinculo() {
        QFETCH(int, janela);
        const Janela& j = kJanelas[janela];
        // The preparation is handed over as a function because the answers need separate starts:
        // Yes takes the one link out of the list, and No expects to find it there.
        kdv::test::cadaResposta(
            {.caixa = {.text = QString::fromUtf8(j.pergunta),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara = [&] { recomeca(j); },
             .passo =
                 [&] {
                     w_->actExcluir->trigger();
                     kdv::test::assenta();
                 }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(w_->QueryPri->rowCount(), 0);
                  // Still 1 after Yes: the row has left the dataset, and the table keeps it until
                  // a save.
                  QCOMPARE(conta(j), 1);
                  confereCaixas();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(w_->QueryPri->rowCount(), 1);
                  // The remaining row must be the stored link itself, with 160 or 1 in its field,
                  // and not merely some row.
                  QCOMPARE(w_->QueryPri->fieldByName(QLatin1String(j.campo)).asString(),
                           QLatin1String(j.guardado));
                  QCOMPARE(conta(j), 1);
                  confereCaixas();
              }}});
    }

    // A new link without its alert and without its NC type or justification: the alert is
    // asked for first, the row stays being inserted and nothing is written.
    void checagensDoVinculo_data() { excluiVinculo_data(); }
    void checagensDoVinculo() {
        QFETCH(int, janela);
        const Janela& j = kJanelas[janela];
        // An invalid QVariant sets the field to NULL, which is the state of a field not filled in.
        const auto limpa = [&](const char* campo) {
            w_->QueryPri->fieldByName(QLatin1String(campo)).setValue(QVariant());
        };
        // The entries are listed in the order in which the window makes its checks. With both
        // fields empty the alert's message is the one expected.
        kdv::test::checagensEmPares(
            {.prepara =
                 [&] {
                     recomeca(j);
                     w_->pbMais->click();
                     // Both fields are filled correctly first. The entries below then empty their
                     // own field, so a check can be broken alone or together with the other.
                     QVERIFY(digita(QStringLiteral("cdCliGeraNConfAlerta"), cdAlerta_));
                     QVERIFY(digita(QLatin1String(j.campo), QLatin1String(j.valor)));
                 },
             .salva =
                 [&] {
                     // The question is scripted although the save is going to be refused.
                     // confereCaixas later demands that no answer is left over, so the window must
                     // ask first and check afterwards.
                     amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO ?"));
                     w_->pbSalva->click();
                     kdv::test::assenta();
                 },
             .focado = [&] { return w_->focusWidget(); },
             .nadaGravado =
                 [&] {
                     // The one row counted is the link stored by recomeca; the new one has not
                     // reached the table.
                     QCOMPARE(conta(j), 1);
                     QCOMPARE(w_->QueryPri->state(), DataSetState::Insert);
                     confereCaixas();
                 }},
            {{QStringLiteral("Você deve escolher um Alerta vinculado ao cliente."),
              [&] { limpa("cdCliGeraNConfAlerta"); },
              {}},
             {QString::fromUtf8(j.semCampo), [&] { limpa(j.campo); }, {}}});
    }
};

QTEST_MAIN(TestRegrasNConfRespostas)
#include "tst_regras_nconf_respostas.moc"
