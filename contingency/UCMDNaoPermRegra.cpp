/*
 * Lets the user choose, in a dialog of two grids, the commands not permitted in one rule. There is
 * no save step: each move inserts or deletes a row of CMDREGRANPERMHORARIO at once, and both
 * queries are then read again so that the grids show what the database holds. The caller has to
 * set CdCli, CdGerRiscoCli and CdOpRegra before calling Inicializa, since the constructor only
 * builds the controls and loads nothing. Closing the dialog closes both queries.
 */
#include "contingency/UCMDNaoPermRegra.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

using kdv::db::Params;

namespace {

// The unique key of a rule and command answers so when another station added it first.
bool chaveDuplicada(const std::exception& e) {
    // SQL Server reports 2601 for a unique index and 2627 for a unique or primary key constraint,
    // so both are accepted. Any other exception type makes the cast null and the answer false.
    const auto* erro = dynamic_cast<const kdv::db::EngineError*>(&e);
    return erro && (erro->nativeCode() == 2601 || erro->nativeCode() == 2627);
}

}  // namespace

TfrmCMDNaoPermRegra::TfrmCMDNaoPermRegra(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCMDNaoPermRegra"));
    setWindowTitle(QStringLiteral("Lista Comandos Não Permitidos na Regra"));
    // Both datasets and the controls are children of the dialog, which deletes them with itself.
    const auto consulta = [this](const char* nome) {
        auto* q =
            new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        q->setObjectName(QLatin1String(nome));
        return q;
    };
    qryCMDDisp = consulta("qryCMDDisp");
    qryCMDSel = consulta("qryCMDSel");

    auto* grade = new QGridLayout(this);
    // Each grid shows only the description. The codes and keys selected beside it stay in the
    // dataset, where the two moves read them from the current record.
    const auto lista = [this](const char* nome, kdv::data::DataSet* q) {
        auto* g = new kdv::controls::DBGrid(this);
        g->setObjectName(QLatin1String(nome));
        g->setDataSet(q);
        g->setEditable(false);
        g->dataModel()->setColumns(
            {{.fieldName = QStringLiteral("DSCMD"), .title = QStringLiteral("Descrição")}});
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    wwdbgdCMDDisp = lista("wwdbgdCMDDisp", qryCMDDisp);
    wwgdCMDSel = lista("wwgdCMDSel", qryCMDSel);
    pbEmpODum = new QPushButton(QStringLiteral(">"), this);
    pbEmpODum->setObjectName(QStringLiteral("pbEmpODum"));
    pbEmpODum->setToolTip(QStringLiteral("Adicionar empresa selecionada"));
    pbEmpDOum = new QPushButton(QStringLiteral("<"), this);
    pbEmpDOum->setObjectName(QStringLiteral("pbEmpDOum"));
    pbEmpDOum->setToolTip(QStringLiteral("Remover empresa selecionada"));

    grade->addWidget(new QLabel(QStringLiteral("Disponíveis"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Selecionandos"), this), 0, 2);
    // The grids span two rows of equal stretch, with one button at the bottom of the upper row and
    // the other at the top of the lower. This keeps the pair together at mid-height when the
    // dialog is resized.
    grade->addWidget(wwdbgdCMDDisp, 1, 0, 2, 1);
    grade->addWidget(pbEmpODum, 1, 1, Qt::AlignBottom);
    grade->addWidget(pbEmpDOum, 2, 1, Qt::AlignTop);
    grade->addWidget(wwgdCMDSel, 1, 2, 2, 1);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(2, 1);
    resize(640, 400);

    kdv::forms::connectGuarded(pbEmpODum, this, [this] { pbEmpODumClick(); });
    kdv::forms::connectGuarded(pbEmpDOum, this, [this] { pbEmpDOumClick(); });
    // A double-click runs the same handler as the button, so both ways of moving share its checks
    // and messages.
    connect(wwdbgdCMDDisp, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { pbEmpODumClick(); }); });
    connect(wwgdCMDSel, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { pbEmpDOumClick(); }); });
    // Qt emits finished whether the dialog is accepted or rejected, so the queries are closed in
    // either case. Inicializa must run again before the dialog is reused.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

TfrmCMDNaoPermRegra::~TfrmCMDNaoPermRegra() = default;

void TfrmCMDNaoPermRegra::Inicializa() {
    carregarComandosSelecionados();
    carregarComandosDisponiveis();
}

// Selects the link's own key, CDCMDREGRANPERMHORARIO, which the removal needs. The join to
// GERRISCOCLI also demands that the rule belong to CdCli; with another customer's code the list
// comes back empty.
void TfrmCMDNaoPermRegra::carregarComandosSelecionados() {
    kdv::SelectSQL(
        *qryCMDSel,
        QStringLiteral("SELECT C.DSCMD, R.CDCMDREGRANPERMHORARIO, R.CDGERRISCOCLI FROM "
                       "CMD C (NOLOCK) INNER JOIN CMDREGRANPERMHORARIO R (NOLOCK) ON "
                       "R.CDCOMANDO = C.CDCOMANDO INNER JOIN GERRISCOCLI G (NOLOCK) ON "
                       "G.CDGERRISCOCLI = R.CDGERRISCOCLI WHERE G.CDCLI = :CDCLI AND "
                       "R.CDGERRISCOCLI = :CDGERRISCOCLI ORDER BY C.DSCMD"),
        Params{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDGERRISCOCLI"), CdGerRiscoCli}});
}

// Offers the commands that have no row for this rule. With commands 1, 2 and 3 and a row for 2, it
// lists 1 and 3. The customer plays no part here, unlike in the selected list.
void TfrmCMDNaoPermRegra::carregarComandosDisponiveis() {
    kdv::SelectSQL(*qryCMDDisp,
                   QStringLiteral("SELECT DSCMD, CDCOMANDO FROM CMD (NOLOCK) WHERE CDCOMANDO NOT "
                                  "IN (SELECT CDCOMANDO FROM CMDREGRANPERMHORARIO (NOLOCK) WHERE "
                                  "CDGERRISCOCLI = :CDGERRISCOCLI) ORDER BY DSCMD"),
                   Params{{QStringLiteral("CDGERRISCOCLI"), CdGerRiscoCli}});
}

// Shared by the two ways of finding a repeated command: the look-up before the insert and the key
// error raised by it.
void TfrmCMDNaoPermRegra::jaSelecionado() {
    kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"),
                         QStringLiteral("Este comando ja foi selecionado."));
}

// Adds the command of the current record in the available grid. A closed or empty query has no
// current record, so nothing happens.
void TfrmCMDNaoPermRegra::pbEmpODumClick() {
    if (!qryCMDDisp->isActive() || qryCMDDisp->isEmpty())
        return;
    const QVariant comando = qryCMDDisp->fieldByName(QStringLiteral("CDCOMANDO")).value();
    const Params chave{{QStringLiteral("CDCOMANDO"), comando},
                       {QStringLiteral("CDGERRISCOCLI"), CdGerRiscoCli}};
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    try {
        // The grid may be out of date, because another station can add the command after it was
        // read. This look-up catches that case before the insert, and leaves the grids as they are
        // after the warning.
        const kdv::db::ExecResult existe = banco.execute(
            QStringLiteral("SELECT 1 FROM CMDREGRANPERMHORARIO (NOLOCK) WHERE CDCOMANDO = "
                           ":CDCOMANDO AND CDGERRISCOCLI = :CDGERRISCOCLI"),
            chave);
        if (!existe.resultSets.isEmpty() && !existe.resultSets.first().rows.isEmpty()) {
            jaSelecionado();
            return;
        }
        banco.execute(QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI, "
                                     "DTINCL, CDOP) VALUES (:CDCOMANDO, :CDGERRISCOCLI, :DTINCL, "
                                     ":CDOP)"),
                      Params{{QStringLiteral("CDCOMANDO"), comando},
                             {QStringLiteral("CDGERRISCOCLI"), CdGerRiscoCli},
                             {QStringLiteral("DTINCL"), kdv::base::now()},
                             {QStringLiteral("CDOP"), CdOpRegra}});
    } catch (const std::exception& e) {
        // Another station can still insert between the look-up and this insert. The unique key
        // then refuses the second row, and the user gets the same warning instead of a database
        // error.
        if (chaveDuplicada(e))
            jaSelecionado();
        else
            kdv::MostraErroBanco(e);
    }
    // Reached after a failed insert as well as a good one, so a command added elsewhere moves to
    // the selected grid right after the warning.
    carregarComandosSelecionados();
    carregarComandosDisponiveis();
}

void TfrmCMDNaoPermRegra::pbEmpDOumClick() {
    if (!qryCMDSel->isActive() || qryCMDSel->isEmpty())
        return;
    // The row is found by its own key and by the rule. If another station has already deleted it,
    // the statement matches nothing and the reading below takes it off the grid.
    try {
        kdv::db::Connection::named(QStringLiteral("db"))
            .execute(
                QStringLiteral("DELETE FROM CMDREGRANPERMHORARIO WHERE CDCMDREGRANPERMHORARIO = "
                               ":CHAVE AND CDGERRISCOCLI = :CDGERRISCOCLI"),
                Params{{QStringLiteral("CHAVE"),
                        qryCMDSel->fieldByName(QStringLiteral("CDCMDREGRANPERMHORARIO")).value()},
                       {QStringLiteral("CDGERRISCOCLI"), CdGerRiscoCli}});
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        // After an error the grids keep their rows, unlike in the adding move, which reads them
        // again.
        return;
    }
    carregarComandosSelecionados();
    carregarComandosDisponiveis();
}

// With the queries closed, both move handlers return at their first test until Inicializa opens
// them again.
void TfrmCMDNaoPermRegra::FormClose() {
    qryCMDDisp->close();
    qryCMDSel->close();
}
