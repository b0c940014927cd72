#pragma once
// What the three register bases (query, client data set, InfoPower query) share: their controls,
// button states, change tracking, audit stamps and audit row, transaction step and search return,
// with each base's differences stated once in its rules; and the body of their search windows.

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

// Texts all register bases show alike.
inline const QString kConfirmacao = QStringLiteral("Confirmação");
inline const QString kConfirmaExclusao = QStringLiteral("Confirma a exclusão deste registro?");
inline const QString kSemAcessoBase = QStringLiteral("Não foi possível acessar a base de dados.");

// The texts and boxes in which the bases differ.
struct RegisterRules {
    RegisterFlavour flavour;
    bool hasPrintButton;
    const char* printHint;
    bool saveEnabledAtStart;
    bool deleteEnabledAtStart;
    const char* operatorLabel;  // caption before lOper; nullptr: no bottom panel
    QString nothingToSave;
    ui::MsgIcon nothingToSaveIcon;
    QString nothingToSaveCaption;
    QString pendingChangesQuestion;
    QString confirmInsert;
    QString confirmEdit;
    QString logFailed;
    ui::MsgIcon logFailedIcon;
    QString logFailedCaption;  // empty: the application's title
};

const RegisterRules& registerRules(RegisterFlavour flavour);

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

// The navigation and delete buttons for the data set's position (HabilitaBotoes).
void enableRegisterButtons(const RegisterControls& c, const data::DataSet& ds,
                           const RegisterRules& rules, bool permiteExcluir = true);

// After a move that reached an end of a client data set: first/prior take the opposite of last,
// then last/next the opposite of first.
void toggleEndButtons(const RegisterControls& c);

// Keeps Modificado (and, on queries, "&Salvar") in step with the data set's edits.
void trackChanges(QObject* context, data::DataSet* ds, bool* modificado, const RegisterControls& c,
                  const RegisterRules& rules);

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

    QObject::connect(w.pbPrimeiro, &QPushButton::clicked, &w, &W::pbPrimeiroClick);
    QObject::connect(w.pbAnterior, &QPushButton::clicked, &w, &W::pbAnteriorClick);
    QObject::connect(w.pbProximo, &QPushButton::clicked, &w, &W::pbProximoClick);
    QObject::connect(w.pbUltimo, &QPushButton::clicked, &w, &W::pbUltimoClick);
    QObject::connect(w.pbPesquisa, &QPushButton::clicked, &w, [&w] { w.pbPesquisaClick(); });
    QObject::connect(w.pbNovo, &QPushButton::clicked, &w, &W::pbNovoClick);
    QObject::connect(w.pbSalva, &QPushButton::clicked, &w, &W::pbSalvaClick);
    QObject::connect(w.pbExclui, &QPushButton::clicked, &w, &W::pbExcluiClick);
    QObject::connect(w.pbRetorna, &QPushButton::clicked, &w, &W::pbRetornaClick);

    QObject::connect(&ApplicationHint::instance(), &ApplicationHint::hintChanged, &w, showHint);
}

// The audit columns stamped before a post; for the query bases also the letter and dumps of the
// audit row (an empty letter on client data sets, which write their row after the apply).
struct AuditStamp {
    QString letra;
    lib::DumpsLog dumps;
};
AuditStamp stampBeforePost(data::DataSet& ds, const RegisterRules& rules, int codOperador);

// NomeTela := the active window's name; the audit row; the base's box when it fails.
bool writeAuditRow(QWidget* window, QString& nomeTela, const QString& letra,
                   const lib::DumpsLog& dumps, int codOperador, const RegisterRules& rules);

// The confirmed delete of the query base W: the dumps, the delete, the apply and commit and the
// audit row "D"; an error cancels the cached updates, shows the previous record and rolls back.
template <class W>
void deleteQueryRecord(W& w, const RegisterRules& rules) {
    try {
        const lib::DumpsLog dumps = MontaLogCampos(*w.QueryPri, lib::OperacaoLog::Exclusao);
        w.QueryPri->deleteRecord();
        w.QueryPri->applyUpdates();
        w.ControlaTransacao(true);
        writeAuditRow(&w, w.NomeTela, QStringLiteral("D"), dumps, w.CodOperador, rules);
    } catch (...) {
        w.QueryPri->cancelUpdates();
        w.QueryPri->prior();
        w.ControlaTransacao(false);
    }
}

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

// Runs a button's action; an error that escapes it ends in the application's error box, the
// silent Abort in nothing.
void guarded(const std::function<void()>& action);

}  // namespace kdv::forms
