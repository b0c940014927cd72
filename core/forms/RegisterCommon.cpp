/*
 * Gives register windows their common parts: button panel and footer, button states, tracking of
 * unsaved changes, audit rows, transaction and error steps, and the return from the search window.
 * buildRegisterControls comes first, since it fills the RegisterControls that the button and
 * tracking functions read; trackChanges then ties a flag owned by the caller to the data set's
 * signals. The flavour in RegisterRules separates query windows from client-data-set ones in both
 * button states and tracking.
 */
#include "core/forms/RegisterCommon.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/MontaLogCampos.h"
#include "core/forms/UPesqM2.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UEstacao.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiHost.h"

namespace kdv::forms {

using data::DataSet;
using data::DataSetState;
using lib::OperacaoLog;
using ui::MsgIcon;

namespace {

// membro points to a member of RegisterControls, so one loop can create each button and store it
// in its own field.
struct Botao {
    QPushButton* RegisterControls::*membro;
    const char* nome;
    const char* caption;
    const char* hint;
};

// The top panel's buttons, in their order; the print button's hint comes from the rules.
const Botao kBotoes[] = {
    {&RegisterControls::pbPrimeiro, "pbPrimeiro", "Pr&imeiro",
     "Primeiro|Mostra o primeiro registro do banco de dados"},
    {&RegisterControls::pbAnterior, "pbAnterior", "&Anterior",
     "Anterior|Mostra o registro anterior do banco de dados"},
    {&RegisterControls::pbProximo, "pbProximo", "Próxim&o",
     "Proximo|Mostra o próximo registro do banco de dados"},
    {&RegisterControls::pbUltimo, "pbUltimo", "Ú&ltimo",
     "Último|Mostra o último registro do banco de dados"},
    {&RegisterControls::pbPesquisa, "pbPesquisa", "&Pesquisar",
     "Preparar Pesquisa|Preparar para efetuar pesquisa no banco de dados"},
    {&RegisterControls::pbNovo, "pbNovo", "&Novo",
     "Abrir novo registro|Limpa os campos do formulário para a inclusão de novo registro"},
    {&RegisterControls::pbSalva, "pbSalva", "&Salvar",
     "Salvar registro|Consolida a operação de inclusão/alteração do registro"},
    {&RegisterControls::pbExclui, "pbExclui", "E&xcluir",
     "Exclui registro|Exclui o registro atual"},
    {&RegisterControls::pbImprime, "pbImprime", "I&mprimir", nullptr},
    {&RegisterControls::pbRetorna, "pbRetorna", "&Retornar",
     "Retornar|Retorna para a tela anterior"},
};

bool editing(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

}  // namespace

void showRegisterBox(const RegisterBox& box) {
    ui::showMessage(box.icon, box.caption.isEmpty() ? ui::applicationTitle() : box.caption,
                    box.text);
}

void buildRegisterControls(Form& form, QWidget* client, RegisterControls& c,
                           const RegisterRules& rules) {
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* topo = new QWidget(client);
    topo->setObjectName(QStringLiteral("pnTopo"));
    auto* botoes = new QHBoxLayout(topo);
    c.lTitulo = new QLabel(QStringLiteral("Cadastro ..."), topo);
    c.lTitulo->setObjectName(QStringLiteral("lTitulo"));
    botoes->addWidget(c.lTitulo, 1);
    for (const Botao& b : kBotoes) {
        const bool imprimir = b.membro == &RegisterControls::pbImprime;
        // Without a printHint no print button is made, and c.pbImprime keeps the value it came
        // with.
        if (imprimir && !rules.printHint)
            continue;
        c.*b.membro = newButton(topo, b.nome, QString::fromUtf8(b.caption),
                                imprimir ? rules.printHint : b.hint);
        botoes->addWidget(c.*b.membro);
    }
    form.setDefaultButton(c.pbPesquisa);
    form.setCancelButton(c.pbRetorna);
    c.pbSalva->setEnabled(rules.saveEnabledAtStart);
    c.pbExclui->setEnabled(rules.deleteEnabledAtStart);
    layout->addWidget(topo);

    c.Panel1 = new QWidget(client);
    c.Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(c.Panel1, 1);

    // Without an operatorLabel there is no footer, and lOper and lMsg are not assigned.
    if (!rules.operatorLabel)
        return;
    auto* rodape = new QWidget(client);
    rodape->setObjectName(QStringLiteral("pnRodape"));
    auto* linha = new QHBoxLayout(rodape);
    linha->addWidget(new QLabel(QString::fromUtf8(rules.operatorLabel), rodape));
    c.lOper = new QLabel(rodape);
    c.lOper->setObjectName(QStringLiteral("lOper"));
    linha->addWidget(c.lOper);
    linha->addWidget(new QLabel(QStringLiteral("Msg:"), rodape));
    c.lMsg = new QLabel(rodape);
    c.lMsg->setObjectName(QStringLiteral("lMsg"));
    linha->addWidget(c.lMsg, 1);
    layout->addWidget(rodape);
}

// Takes three cases in turn: a record being inserted, a client data set, and a query. The first
// two return early, so the separate bof and eof rules apply to queries alone. The save button is
// not touched here.
void enableRegisterButtons(const RegisterControls& c, const DataSet& ds, const RegisterRules& rules,
                           bool permiteExcluir) {
    if (rules.flavour == RegisterFlavour::Query)
        c.pbImprime->hide();
    const auto navegacao = {c.pbPrimeiro, c.pbAnterior, c.pbProximo, c.pbUltimo};
    if (ds.state() == DataSetState::Insert) {
        for (auto* b : navegacao)
            b->setEnabled(false);
        if (c.pbExclui)
            c.pbExclui->setEnabled(false);
        return;
    }
    const bool bof = ds.bof();
    const bool eof = ds.eof();
    if (rules.flavour == RegisterFlavour::ClientDataSet) {
        // The four buttons switch together: with 5 records and not at the end they are on, with a
        // single record they are off.
        const bool move = !eof && ds.recordCount() > 1;
        for (auto* b : navegacao)
            b->setEnabled(move);
        if (c.pbExclui)
            c.pbExclui->setEnabled(!ds.isEmpty());
        return;
    }
    c.pbUltimo->setEnabled(!eof);
    c.pbProximo->setEnabled(!eof);
    c.pbPrimeiro->setEnabled(!bof);
    c.pbAnterior->setEnabled(!bof);
    // bof and eof together mean an empty set: there is nothing to delete, and the lines above have
    // already turned navigation off.
    if (c.pbExclui)
        c.pbExclui->setEnabled(!(bof && eof) && permiteExcluir);
}

// Repeated calls do not flip the buttons back. If pbUltimo is off, the first pair goes on and the
// last pair off, and a second call gives the same result. pbUltimo must be read before it is
// changed.
void toggleEndButtons(const RegisterControls& c) {
    const bool inicio = !c.pbUltimo->isEnabled();
    c.pbPrimeiro->setEnabled(inicio);
    c.pbAnterior->setEnabled(inicio);
    c.pbUltimo->setEnabled(!inicio);
    c.pbProximo->setEnabled(!inicio);
}

// The connected lambdas write through modificado, so the flag must live until context or ds is
// destroyed, which ends the connections. The button pointers are copied now, so the controls must
// already exist.
void trackChanges(QObject* context, DataSet* ds, bool* modificado, const RegisterControls& c,
                  const RegisterRules& rules) {
    QObject::connect(ds, &DataSet::afterEdit, context, [modificado] { *modificado = true; });
    QObject::connect(ds, &DataSet::afterPost, context, [modificado] { *modificado = false; });
    QPushButton* exclui = c.pbExclui;
    QObject::connect(ds, &DataSet::afterInsert, context, [modificado, exclui] {
        *modificado = false;
        exclui->setEnabled(false);
    });
    if (rules.flavour == RegisterFlavour::Query) {
        QPushButton* salva = c.pbSalva;
        QObject::connect(ds, &DataSet::dataChanged, context, [ds, modificado, salva] {
            *modificado = editing(*ds);
            salva->setEnabled(*modificado);
        });
        return;
    }
    // Once set, the flag stays set until a save, a discard or the steps above clear it.
    QObject::connect(ds, &DataSet::dataChanged, context, [ds, modificado] {
        *modificado = *modificado || ds->modified() || ds->updatesPending();
    });
}

AuditRow insertAudit(const DataSet& ds) {
    return {QStringLiteral("I"), MontaLogCampos(ds, OperacaoLog::Inclusao)};
}

AuditRow updateAudit(const DataSet& ds) {
    return {QStringLiteral("U"), MontaLogCampos(ds, OperacaoLog::Alteracao)};
}

// A data set without the field is left as it is, so the same call can serve tables with different
// columns.
void stampIfPresent(DataSet& ds, const char* field, const QVariant& value) {
    if (auto* f = ds.findField(QLatin1String(field)))
        f->setValue(value);
}

// nomeTela is an output, set before the write from the active form or else from window, so it is
// filled even when the result is false. By then the failure message has been shown.
bool writeAuditRow(QWidget* window, QString& nomeTela, const QString& letra,
                   const lib::DumpsLog& dumps, int codOperador, const RegisterRules& rules) {
    QWidget* ativa = activeForm();
    nomeTela = (ativa ? ativa : window)->objectName();
    if (lib::GravaLogOperacao(nomeTela, dumps.primeiro, dumps.segundo, lib::UsuarioWindows(),
                              lib::IPEstacao(), letra, codOperador))
        return true;
    showRegisterBox(rules.logFailed);
    return false;
}

bool applyQueryChanges(DataSet& query) {
    return runShowingError([&query] {
        // If applyUpdates throws, commitUpdates is not reached, so the cached updates are not
        // confirmed.
        query.applyUpdates();
        query.commitUpdates();
        return true;
    });
}

// Ends the current transaction, if there is one, and begins the next, so later work is covered
// again. With usaTransacao false or no connection it does nothing and still returns true.
bool endTransaction(bool usaTransacao, db::Connection* banco, bool commit) {
    if (usaTransacao && banco) {
        if (banco->inTransaction()) {
            if (commit)
                banco->commit();
            else
                banco->rollback();
        }
        banco->beginTransaction();
    }
    return true;
}

data::UpdateAction updateErrorStep(const std::function<void(bool)>& setModificado,
                                   data::UpdateKind kind, const std::exception& error) {
    // Raised before the error box opens, so the record already counts as unsaved while the message
    // is up. A failed delete clears the flag afterwards; a failed insert or change keeps it.
    setModificado(true);
    MostraErroBanco(error);
    if (kind == data::UpdateKind::Delete)
        setModificado(false);
    return data::UpdateAction::Abort;
}

void searchReturn(DataSet& query, const QString& sqlSelect, TfrmPesqM2* pesquisa) {
    QCoreApplication::processEvents();
    if (!pesquisa || !pesquisa->Selecionou)
        return;
    // sqlSelect must end where the returned WHERE text can follow; the blanks keep the clauses
    // apart. The criteria's values are bound, not written into the text.
    const QString sql = sqlSelect + QLatin1Char(' ') + pesquisa->SQLWhereRetorno +
                        QLatin1Char(' ') + pesquisa->SQLOrderRetorno;
    if (!SelectSQL(query, sql, pesquisa->ValoresCriterios))
        return;
    try {
        // A CampoChave of A;B goes with a list of two values in the same order. A single value is
        // wrapped in a list, so locate receives lists either way.
        query.locate(pesquisa->CampoChave.split(QLatin1Char(';')),
                     pesquisa->ValorChave.typeId() == QMetaType::QVariantList
                         ? pesquisa->ValorChave.toList()
                         : QVariantList{pesquisa->ValorChave});
    } catch (const db::DatabaseError& e) {
        MostraErroBanco(e);
    }
}

// The double click named in the hint is not connected here; that is left to the caller.
SearchBody addSearchBody(QWidget* window, QVBoxLayout* layout) {
    SearchBody b{new QWidget(window), new controls::DBGrid(window)};
    b.pnCriterios->setObjectName(QStringLiteral("pnCriterios"));
    layout->addWidget(b.pnCriterios);
    b.DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setHint(b.DBGrid1,
            QStringLiteral("Duplo click para retornar para a tela anterior selecionando o registro "
                           "corrente"));
    layout->addWidget(b.DBGrid1, 1);
    return b;
}

// Abort ends the action without a message. Its handler stays ahead of the std::exception one,
// which shows a box.
void guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        ui::showMessage(MsgIcon::Error, ui::applicationTitle(), MensagemDoErro(e));
    }
}

// The connection keeps the action and drops it when button or context is destroyed, so the action
// may capture what lives as long as context.
void connectGuarded(QPushButton* button, QObject* context, std::function<void()> action) {
    QObject::connect(button, &QPushButton::clicked, context,
                     [action = std::move(action)] { guarded(action); });
}

// The QPointer turns null by itself if the action is destroyed first, and clearing it makes a
// second call do nothing.
void releaseOpener(QPointer<QAction>& opener) {
    if (opener) {
        opener->setEnabled(true);
        opener = nullptr;
    }
}

}  // namespace kdv::forms
