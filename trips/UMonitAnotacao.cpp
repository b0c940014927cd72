/*
 * Edits the one-line note of a monitoring and keeps a trace of each change. The opener sets
 * CdMonit and DsAnotacao and calls Inicializa; confirming sends the field's text through grava,
 * which replaces the stored note and adds the monitoring note in one transaction. The opener then
 * reads the outcome from DsAnotacao and FlAlterou.
 */
#include "trips/UMonitAnotacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UpperAscii.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

TfrmMonitAnotacao::TfrmMonitAnotacao(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitAnotacao"));
    setWindowTitle(QStringLiteral("Anotação"));
    setPosition(Position::OwnerFormCenter);
    dfAnotacao = new QLineEdit(client());
    dfAnotacao->setObjectName(QStringLiteral("dfAnotacao"));
    dfAnotacao->setMaxLength(60);
    bbtConfirma = kdv::forms::newButton(client(), "bbtConfirma", QStringLiteral("C&onfirma"),
                                        "Confirma|Grava a anotação da monitoração");
    bbtCancela = kdv::forms::newButton(client(), "bbtCancela", QStringLiteral("&Cancela"),
                                       "Cancela|Retorna sem gravar");
    setCancelButton(bbtCancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtConfirma);
    botoes->addWidget(bbtCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(new QLabel(QStringLiteral("Anotação"), client()));
    vertical->addWidget(dfAnotacao);
    vertical->addLayout(botoes);
    resize(480, 140);
    kdv::forms::connectGuarded(bbtConfirma, this, [this] { bbtConfirmaClick(); });
    kdv::forms::connectGuarded(bbtCancela, this, [this] { bbtCancelaClick(); });
}

void TfrmMonitAnotacao::Inicializa() {
    dfAnotacao->setText(DsAnotacao);
}

// Reads the old note before the update overwrites it, then updates and logs. Each way out ends the
// transaction, since the connection is not this window's own and must not stay inside it.
bool TfrmMonitAnotacao::grava(const QString& nota) {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Bound to the connection by name so that its statements run inside the transaction begun
    // below.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    conexao.beginTransaction();
    try {
        // the note being replaced is the one stored now, whoever wrote it since the window
        // opened
        if (!kdv::SelectSQL(q,
                            QStringLiteral("SELECT dsAnotacao FROM monitoracao WHERE cdmonit = "
                                           ":CDMONIT"),
                            {{QStringLiteral("CDMONIT"), CdMonit}})) {
            conexao.rollback();
            return false;
        }
        const QString anterior = q.isEmpty() ? QString() : q.field(0)->asString();
        const int cdOp = kdv::CodigoUsuario().toInt();
        // A blank note counts as a removal. Clearing a stored "PORTA ABERTA" logs "ANOTACAO
        // REMOVIDA (ANTERIOR: PORTA ABERTA)"; with no stored note the part in brackets is left
        // out. Two notes of 60 characters give 10 + 60 + 12 + 60 + 1 = 143.
        QString texto = nota.trimmed().isEmpty() ? QStringLiteral("ANOTACAO REMOVIDA")
                                                 : QStringLiteral("ANOTACAO: ") + nota;
        if (!anterior.trimmed().isEmpty())
            texto += QStringLiteral(" (ANTERIOR: ") + anterior + u')';
        // The monitoring note is added only if the update succeeded, as && stops at the first
        // failure.
        const bool gravou =
            kdv::ExecuteSQL(q,
                            QStringLiteral("UPDATE monitoracao SET dsAnotacao = :DSANOTACAO, cdop "
                                           "= :CDOP, dtalter = :DTALTER WHERE cdmonit = :CDMONIT"),
                            {{QStringLiteral("DSANOTACAO"), nota},
                             {QStringLiteral("CDOP"), cdOp},
                             {QStringLiteral("DTALTER"), kdv::base::now()},
                             {QStringLiteral("CDMONIT"), CdMonit}}) &&
            kdv::lib::GravaNotaMonitoracao(q, {CdMonit, cdOp, texto, {}});
        if (!gravou) {
            conexao.rollback();
            return false;
        }
        conexao.commit();
        return true;
    } catch (...) {
        // The exception may come after the transaction has ended, so it is rolled back only if
        // still open.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

// FlAlterou tells how the window was closed, true here and false on cancel; DsAnotacao changes
// only when grava stored the note.
void TfrmMonitAnotacao::bbtConfirmaClick() {
    FlAlterou = true;
    const QString nota = dfAnotacao->text();
    if (grava(nota))
        DsAnotacao = kdv::upperAscii(nota);
    accept();
}

void TfrmMonitAnotacao::bbtCancelaClick() {
    FlAlterou = false;
    reject();
}
