// The checks of a customer's save as chains: neighbouring checks broken together show the first
// one's message and focus, and the customer row keeps what it had. Those before the confirmation
// run without it; those of the write itself after "Confirma ALTERAÇÃO?" answered Yes.

#include <QPushButton>
#include <QTest>

#include "customers/UCadCli.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::test::Checagem;
using kdv::ui::MsgButton;

// Hands an ordered list of broken checks to checagensEmPares together with a Cadeia, which tells
// it how to open the form, how to save and what must still hold when the save is refused. The
// Cadeia's prepara builds a new environment and a new window through recomeca, so its lambdas
// capture this and read w_ when they are called. The order of the Checagem entries is part of the
// test: when two neighbours fail at once, the message of the earlier entry is the one expected.
// Customer 101 is the row edited throughout.
class TestSalvaCliPares : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // Borrowed from amb_, which opens the window; it is valid from recomeca until amb_ is reset or
    // replaced.
    TfrmCadCliente* w_ = nullptr;

    // The old environment is destroyed before the new one is built. Assigning make_unique directly
    // would construct the second one while the first still existed.
    void recomeca() {
        w_ = nullptr;
        amb_.reset();
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        w_ = amb_->abre(101);
        QVERIFY(w_);
    }
    // Columns of the customer row set in the order given (a flag before what it enables).
    void poe(std::initializer_list<std::pair<const char*, QVariant>> campos) {
        // One case calls poe several times, first for passam and then for the broken checks. Only
        // a row still in Browse is put in edit, so the later calls add to the same open change.
        if (w_->QueryCli->state() == kdv::data::DataSetState::Browse)
            w_->QueryCli->edit();
        for (const auto& [coluna, valor] : campos)
            w_->QueryCli->fieldByName(QLatin1String(coluna)).setValue(valor);
        kdv::test::assenta();
    }
    // The control is looked up when the function runs, not here, because prepara replaces the
    // window in between. The captured pointer stays good because the callers pass string literals.
    std::function<QWidget*()> foco(const char* coluna) {
        return [this, coluna] { return w_->controle(QLatin1String(coluna)); };
    }
    // passam runs on the fresh window before a check is broken and sets the columns that the other
    // checks of the chain need in order to pass.
    kdv::test::Cadeia cadeia(
        bool confirma, std::function<void()> passam = [] {}) {
        return {.prepara =
                    [this, passam] {
                        recomeca();
                        passam();
                    },
                .salva =
                    [this, confirma] {
                        // The answer is queued before the click because the box opens during it.
                        // With confirma false nothing is queued, so a confirmation that did appear
                        // would be reported as unexpected.
                        if (confirma)
                            amb_->caixas->answer(MsgButton::Yes,
                                                 QStringLiteral("Confirma ALTERAÇÃO?"));
                        QTest::mouseClick(w_->pbSalva, Qt::LeftButton);
                        kdv::test::assenta();
                    },
                .focado = [this] { return w_->focusWidget(); },
                .nadaGravado =
                    [this] {
                        // The refused save must leave the edits pending in the window.
                        QVERIFY(w_->Modificado);
                        // The -9 and '~' stand in for NULL, so an empty column can't pass for a
                        // stored value. The expected 1, 10, '~', 0 is the row before the edits; a
                        // write that slipped through would stamp dtalter and turn the last 0 into
                        // 1.
                        QCOMPARE(amb_->db->rows(QStringLiteral(
                                     "SELECT ISNULL(flTpOpPadrao, -9), vlIntervMonitBloq, "
                                     "ISNULL(dsEmailDashboard, '~'), CASE WHEN dtalter IS NULL "
                                     "THEN 0 ELSE 1 END FROM CLIENTE WHERE cdcli = 101")),
                                 (QList<QVariantList>{{1, 10, "~", 0}}));
                        QCOMPARE(amb_->caixas->unexpected(), QStringList());
                        // An answer left over means that the confirmation expected by this chain
                        // did not come up.
                        QCOMPARE(amb_->caixas->pending(), 0);
                    }};
    }

private slots:
    void cleanup() { amb_.reset(); }

    // Before the confirmation: the blocked PPM of the parameter checks, the default operation,
    // the obligatory BIS controls, then the briefing of the fleet and of the aggregated drivers.
    void antesDaConfirmacao() {
        const QString obrigatorio = QStringLiteral("Campo obrigatório não preenchido: ");
        const QString briefing = QStringLiteral("\r\rCampo obrigatório não preenchido:\r");
        kdv::test::checagensEmPares(
            cadeia(false),
            {Checagem{QStringLiteral("Valor PPM fora do intervalo permitdo!"),
                      [this] {
                          poe({{"vlIntervMonitBloq", 0}});
                      },
                      {}},
             Checagem{QStringLiteral("Informe a operação padrão."),
                      [this] {
                          poe({{"flTpOpPadrao", -1}});
                      },
                      {}},
             Checagem{obrigatorio + QStringLiteral("Controle BIS 4"),
                      [this] {
                          poe({{"flObrigControleBis4", 1}});
                      },
                      foco("dsControleBis4")},
             Checagem{QStringLiteral("Briefing/Frota") + briefing +
                          QStringLiteral("Número de vezes a ser realizado o Briefing."),
                      [this] {
                          // The count is 0 while the alert flag is 1, which is the combination
                          // refused.
                          poe({{"BriefFrota_flEnviaAlerta", 1}, {"BriefFrota_NumeroVezes", 0}});
                      },
                      foco("BriefFrota_NumeroVezes")},
             Checagem{QStringLiteral("Briefing/Agregado") + briefing +
                          QStringLiteral("Refazer Briefing após quantos dias (intervalo)."),
                      [this] {
                          // NumeroVezes is given a good value, 2, so that the refusal comes from
                          // the interval of days and not from the count before it.
                          poe({{"BriefAgregado_flEnviaAlerta", 1},
                               {"BriefAgregado_NumeroVezes", 2},
                               {"BriefAgregado_RefazerAposDias", 0}});
                      },
                      foco("BriefAgregado_RefazerAposDias")}});
    }

    // After the confirmation: the dashboard e-mail, then the two speeding counts of the row's
    // post (both counts given while speeding is watched).
    void depoisDaConfirmacao() {
        kdv::test::checagensEmPares(
            cadeia(true,
                   [this] {
                       // With speeding watched, 3 and 4 are good counts. The checks below then
                       // spoil one each, the first with 0 and the second with a null, so both
                       // forms of a missing count are covered.
                       poe({{"flVelocidade", 1},
                            {"QTVERIFICAEXCESSOVELOC", 3},
                            {"qtVerificaExcessoVelocDiario", 4}});
                   }),
            {Checagem{QStringLiteral("O e-mail informado não é válido. \r\nPor favor, verifique!"),
                      [this] {
                          poe({{"dsEmailDashboard", QStringLiteral("sem arroba")}});
                      },
                      {}},
             Checagem{QStringLiteral("Deve ser informado a \"Qtde. excesso de velocidade "
                                     "sequêncial.\""),
                      [this] {
                          poe({{"QTVERIFICAEXCESSOVELOC", 0}});
                      },
                      {}},
             Checagem{QStringLiteral("Deve ser informado a \"Qtde. excesso de velocidade "
                                     "diário.\""),
                      [this] {
                          poe({{"qtVerificaExcessoVelocDiario", QVariant()}});
                      },
                      {}}});
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestSalvaCliPares)
#include "tst_salvacli_pares.moc"
