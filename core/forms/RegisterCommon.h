#pragma once
// What the three register bases (query, client data set, InfoPower query) share: their controls,
// button states, change tracking, audit row, transaction step, search return and the guard of
// their buttons; and the body of their search windows. Each base states its own rules and its
// audit stamps in its own source.

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <exception>
#include <functional>

#include "core/forms/MontaLogCampos.h"
#include "core/lib/UDumpLog.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/ApplicationHint.h"

class QAction;
class QLabel;
class QVBoxLayout;
class QWidget;
class TfrmPesqM2;

namespace kdv::db {
class Connection;
}

namespace kdv::controls {
class DBGrid;
}

namespace kdv::forms {

class Form;

enum class RegisterFlavour { Query, ClientDataSet, InfoPower };

// Texts more than one register base shows.
inline const QString kConfirmacao = QStringLiteral("Confirmação");
inline const QString kConfirmaExclusao = QStringLiteral("Confirma a exclusão deste registro?");
inline const QString kSemAcessoBase = QStringLiteral("Não foi possível acessar a base de dados.");
inline const QString kAviso = QStringLiteral("Aviso");
inline const QString kDesejaSalvar = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");
inline const QString kNaoGravouLog = QStringLiteral("Não foi possível gravar log!");

// A message box of a base: its icon, caption (empty: the application's title) and text.
struct RegisterBox {
    ui::MsgIcon icon;
    QString caption;
    QString text;
};
void showRegisterBox(const RegisterBox& box);

// What sets one register base apart from the others. Each base fills it with designated
// initialisers in its own source, so every rule is read next to its name.
struct RegisterRules {
    RegisterFlavour flavour;  // navigation states and change tracking follow it
    const char* printHint;    // "I&mprimir"'s hint; nullptr: no print button
    bool saveEnabledAtStart;
    bool deleteEnabledAtStart;
    const char* operatorLabel;  // caption before lOper; nullptr: no bottom panel
    RegisterBox nothingToSave;  // "&Salvar" without changes
    QString pendingChangesQuestion;
    QString confirmInsert;
    QString confirmEdit;
    RegisterBox logFailed;  // the audit row could not be written
};

// The controls every register base has: title and buttons on top, the descendant's panel, and
// (query bases) the operator and hint labels at the bottom.
struct RegisterControls {
    QLabel* lTitulo = nullptr;
    QPushButton* pbPrimeiro = nullptr;
    QPushButton* pbProximo = nullptr;
    QPushButton* pbAnterior = nullptr;
    QPushButton* pbUltimo = nullptr;
    QPushButton* pbPesquisa = nullptr;
    QPushButton* pbNovo = nullptr;
    QPushButton* pbSalva = nullptr;
    QPushButton* pbExclui = nullptr;
    QPushButton* pbRetorna = nullptr;
    QPushButton* pbImprime = nullptr;  // none on client data sets
    QWidget* Panel1 = nullptr;         // the descendant's fields
    QLabel* lOper = nullptr;
    QLabel* lMsg = nullptr;
};

// Lays the controls out in the form's client area; "&Pesquisar" is the default button and
// "&Retornar" the cancel button.
void buildRegisterControls(Form& form, QWidget* client, RegisterControls& c,
                           const RegisterRules& rules);

// The navigation and delete buttons for the data set's position (HabilitaBotoes); without a
// delete button in c, the navigation buttons only.
void enableRegisterButtons(const RegisterControls& c, const data::DataSet& ds,
                           const RegisterRules& rules, bool permiteExcluir = true);

// After a move that reached an end of a client data set: first/prior take the opposite of last,
// then last/next the opposite of first.
void toggleEndButtons(const RegisterControls& c);

// Keeps Modificado (and, on queries, "&Salvar") in step with the data set's edits.
void trackChanges(QObject* context, data::DataSet* ds, bool* modificado, const RegisterControls& c,
                  const RegisterRules& rules);

// Runs a button's action; an error that escapes it ends in the application's error box, the
// silent Abort in nothing. Every button handler of the bases and their search windows runs so.
void guarded(const std::function<void()>& action);
// Connects a button's click to the action, run through guarded().
void connectGuarded(QPushButton* button, QObject* context, std::function<void()> action);

// Creates QueryPri on "db" with cached updates and wires it and the nine buttons to the query
// base W. The hooks are named by W, which may keep them out of reach.
template <class W>
void wireRegisterQuery(W& w, const RegisterRules& rules, void (W::*beforePost)(),
                       data::UpdateAction (W::*updateError)(data::UpdateKind,
                                                            const std::exception&),
                       void (W::*showHint)(const QString&)) {
    auto* q = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &w);
    w.QueryPri = q;
    q->setObjectName(QStringLiteral("QueryPri"));
    q->setCachedUpdates(true);
    q->onUpdateError = [&w, updateError](data::DataSet&, data::UpdateKind kind,
                                         const std::exception& error) {
        return (w.*updateError)(kind, error);
    };
    QObject::connect(q, &data::DataSet::beforePost, &w, [&w, beforePost] { (w.*beforePost)(); });
    QObject::connect(q, &data::DataSet::afterOpen, &w, &W::HabilitaBotoes);
    QObject::connect(q, &data::DataSet::beforeScroll, &w, &W::HabilitaBotoes);
    QObject::connect(q, &data::DataSet::afterScroll, &w, &W::HabilitaBotoes);
    trackChanges(&w, q, &w.Modificado, w, rules);

    connectGuarded(w.pbPrimeiro, &w, [&w] { w.pbPrimeiroClick(); });
    connectGuarded(w.pbAnterior, &w, [&w] { w.pbAnteriorClick(); });
    connectGuarded(w.pbProximo, &w, [&w] { w.pbProximoClick(); });
    connectGuarded(w.pbUltimo, &w, [&w] { w.pbUltimoClick(); });
    connectGuarded(w.pbPesquisa, &w, [&w] { w.pbPesquisaClick(); });
    connectGuarded(w.pbNovo, &w, [&w] { w.pbNovoClick(); });
    connectGuarded(w.pbSalva, &w, [&w] { w.pbSalvaClick(); });
    connectGuarded(w.pbExclui, &w, [&w] { w.pbExcluiClick(); });
    connectGuarded(w.pbRetorna, &w, [&w] { w.pbRetornaClick(); });

    QObject::connect(&ApplicationHint::instance(), &ApplicationHint::hintChanged, &w, showHint);
}

// The letter and dumps of an audit row written before a post: "I" with the insert dump of the
// record as it is, or "U" with its update dump.
struct AuditRow {
    QString letra;
    lib::DumpsLog dumps;
};
AuditRow insertAudit(const data::DataSet& ds);
AuditRow updateAudit(const data::DataSet& ds);

// An audit column: set when the data set has the field, left alone when it has not.
void stampIfPresent(data::DataSet& ds, const char* field, const QVariant& value);

// NomeTela := the active window's name; the audit row; the base's box when it fails.
bool writeAuditRow(QWidget* window, QString& nomeTela, const QString& letra,
                   const lib::DumpsLog& dumps, int codOperador, const RegisterRules& rules);

// The confirmed delete of the query base W: the dumps, the delete, the apply and commit and the
// audit row "D"; an error cancels the cached updates, shows the previous record and rolls back.
// True when the record was deleted.
template <class W>
bool deleteQueryRecord(W& w, const RegisterRules& rules) {
    try {
        const lib::DumpsLog dumps = MontaLogCampos(*w.QueryPri, lib::OperacaoLog::Exclusao);
        w.QueryPri->deleteRecord();
        w.QueryPri->applyUpdates();
        w.ControlaTransacao(true);
        writeAuditRow(&w, w.NomeTela, QStringLiteral("D"), dumps, w.CodOperador, rules);
        return true;
    } catch (...) {
        w.QueryPri->cancelUpdates();
        w.QueryPri->prior();
        w.ControlaTransacao(false);
        return false;
    }
}

// PostRegistro of the query bases: apply and commit the cached changes. An apply error was shown
// by the update-error step and a check that aborted the post by itself; any other error (a stamp
// naming a field the query lacks) is shown here, so no failure passes unseen. False on any error.
bool applyQueryChanges(data::DataSet& query);

// ControlaTransacao of the query bases: ends the open transaction and starts the next one.
bool endTransaction(bool usaTransacao, db::Connection* banco, bool commit);

// The update-error step of the query bases: shows the error once and ends the apply.
data::UpdateAction updateErrorStep(const std::function<void(bool)>& setModificado,
                                   data::UpdateKind kind, const std::exception& error);

// RetornoPesquisa of the query bases: reads the register again with the search's criteria and
// moves to the chosen key.
void searchReturn(data::DataSet& query, const QString& sqlSelect, TfrmPesqM2* pesquisa);

// Under a search window's top row: the descendant's criteria panel and the result grid, with
// the hint that a double click selects.
struct SearchBody {
    QWidget* pnCriterios;
    controls::DBGrid* DBGrid1;
};
SearchBody addSearchBody(QWidget* window, QVBoxLayout* layout);

// On close: the opener's menu item or action, disabled while the window lived, is enabled again
// and forgotten.
void releaseOpener(QPointer<QAction>& opener);

}  // namespace kdv::forms
