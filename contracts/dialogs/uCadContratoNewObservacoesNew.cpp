/*
 * Edits one note in a DataSet used as a buffer and writes it with its own INSERT or UPDATE. The
 * opener sets the context members and calls Executa(), which runs Inicializa() to load or start
 * the note and then shows the window. btnSalvarClick() checks the buffer and closes only if
 * grava() succeeds. The DataSet's state steers everything: Insert means a new note, Edit an
 * existing one, Browse nothing to save. It is never posted, so each way out ends in a cancel().
 */
#include "contracts/dialogs/uCadContratoNewObservacoesNew.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "contracts/EditorContrato.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/DataSet.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;

TfrmCadContratoNewObservacoesNew::TfrmCadContratoNewObservacoesNew(QWidget* owner)
    : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewObservacoesNew"));
    setWindowTitle(QStringLiteral("Inclusão/alteração de observações"));
    setPosition(Position::OwnerFormCenter);
    // Created before the controls because they are bound to it below.
    qryObservacao = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryObservacao->setObjectName(QStringLiteral("qryObservacao"));

    QWidget* c = client();
    edtDtVigencia = new kdv::controls::DBDateEdit(c);
    edtDtVigencia->setObjectName(QStringLiteral("edtDtVigencia"));
    edtDtVigencia->setDataSource(qryObservacao, QStringLiteral("DTVIGENCIA"));
    edtDtTermino = new kdv::controls::DBDateEdit(c);
    edtDtTermino->setObjectName(QStringLiteral("edtDtTermino"));
    edtDtTermino->setDataSource(qryObservacao, QStringLiteral("DTTERMINO"));
    for (auto* e : {edtDtVigencia, edtDtTermino})
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    mmObservacao = new kdv::controls::DBMemo(c);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setDataSource(qryObservacao, QStringLiteral("DSOBS"));
    btnSalvar = kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Grava a observação");
    btnFechar =
        kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha sem gravar");
    setCancelButton(btnFechar);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Vigência:"), c));
    periodo->addWidget(edtDtVigencia);
    periodo->addWidget(new QLabel(QStringLiteral("Término:"), c));
    periodo->addWidget(edtDtTermino);
    periodo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addLayout(periodo);
    vertical->addWidget(mmObservacao, 1);
    vertical->addLayout(botoes);
    resize(520, 320);

    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
}

// The context members must be set before this call, since Inicializa() reads them at once.
int TfrmCadContratoNewObservacoesNew::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

// Opens the query for the key in both cases: a new note needs the open result for its fields, an
// existing one for its values.
void TfrmCadContratoNewObservacoesNew::Inicializa() {
    btnSalvar->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("090008025")));
    const int operador = kdv::CodigoUsuario().toInt();
    qryObservacao->close();
    qryObservacao->setSql(
        QStringLiteral("SELECT * FROM FATITEMCONTRATOOBSERVACOES (NOLOCK) WHERE "
                       "CDITEMCONTRATOOBSERVACOES = :CDITEMCONTRATOOBSERVACOES"));
    qryObservacao->params() = {
        {QStringLiteral("CDITEMCONTRATOOBSERVACOES"), CdItemContratoObservacoes}};
    qryObservacao->open();
    // A key below 1 means a new note. The row gets its contract, operator and suggested period
    // here, and the operator may still change the dates.
    if (CdItemContratoObservacoes < 1) {
        qryObservacao->insert();
        qryObservacao->fieldByName(QStringLiteral("CDCONTRATO")).setValue(CdContrato);
        qryObservacao->fieldByName(QStringLiteral("CDOPINCL")).setValue(operador);
        qryObservacao->fieldByName(QStringLiteral("DTVIGENCIA")).setValue(DtVigencia);
        qryObservacao->fieldByName(QStringLiteral("DTTERMINO")).setValue(DtTermino);
    } else if (!qryObservacao->isEmpty()) {
        // If the note was deleted after the list was read, the result is empty and the state stays
        // Browse, which makes btnSalvarClick() return without writing.
        qryObservacao->edit();
        qryObservacao->fieldByName(QStringLiteral("CDOPALTER")).setValue(operador);
    }
}

void TfrmCadContratoNewObservacoesNew::btnSalvarClick() {
    // The button is checked again because this method is public and can be called without a click;
    // a disabled button stands for the missing access right.
    if (!btnSalvar->isEnabled() || qryObservacao->state() == DataSetState::Browse)
        return;
    const auto valor = [this](const char* campo) {
        return qryObservacao->fieldByName(QString::fromLatin1(campo)).value();
    };
    const QDateTime inicio = valor("DTVIGENCIA").toDateTime();
    const QDateTime fim = valor("DTTERMINO").toDateTime();
    // The messages are added up, so the operator sees every problem in one warning instead of one
    // per attempt.
    QString mensagem;
    if (valor("DSOBS").toString().isEmpty())
        mensagem += QStringLiteral("O campo de observação não foi preenchido!\r");
    // Equal dates pass, so a note may start and end at the same moment. The contract's end is also
    // allowed as the note's end; only a later one is refused.
    if (fim < inicio)
        mensagem += QStringLiteral("A data de término não pode ser menor que a data de início!\r");
    if (fim > DtFimContrato)
        mensagem +=
            QStringLiteral("A data de término não pode ser maior que a data de fim do contrato!\r");
    if (!mensagem.isEmpty()) {
        MsgAviso(mensagem, QStringLiteral("Atenção"));
        return;
    }
    // A failed write leaves the window open with the typed text still in the buffer.
    if (grava())
        closeForm();
}

// Writes the buffer's values in one transaction and leaves the DataSet untouched unless the commit
// succeeds. Its own errors are shown here, so the caller only has to look at the result.
bool TfrmCadContratoNewObservacoesNew::grava() {
    const bool nova = qryObservacao->state() == DataSetState::Insert;
    const auto valor = [this](const char* campo) {
        return qryObservacao->fieldByName(QString::fromLatin1(campo)).value();
    };
    // The change time as it was read, before any edit. It is null for a note never changed, and
    // since SQL's = does not match NULL, the where clause below needs its separate IS NULL test.
    const QVariant dtAlterLido =
        nova ? QVariant() : qryObservacao->fieldByName(QStringLiteral("DTALTER")).oldValue();
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    conexao.beginTransaction();
    try {
        if (nova) {
            conexao.execute(
                QStringLiteral("INSERT INTO FATITEMCONTRATOOBSERVACOES (CDCONTRATO, DTINCL, "
                               "CDOPINCL, DSOBS, DTVIGENCIA, DTTERMINO) VALUES (:CDCONTRATO, "
                               "GETDATE(), :CDOPINCL, :DSOBS, :DTVIGENCIA, :DTTERMINO)"),
                {{QStringLiteral("CDCONTRATO"), valor("CDCONTRATO")},
                 {QStringLiteral("CDOPINCL"), valor("CDOPINCL")},
                 {QStringLiteral("DSOBS"), valor("DSOBS")},
                 {QStringLiteral("DTVIGENCIA"), valor("DTVIGENCIA")},
                 {QStringLiteral("DTTERMINO"), valor("DTTERMINO")}});
        } else {
            // the where clause carries the change time read: another workstation's change (or
            // delete) since the note was opened leaves no row to update and is not overwritten
            const kdv::db::ExecResult r = conexao.execute(
                QStringLiteral("UPDATE FATITEMCONTRATOOBSERVACOES SET DSOBS = :DSOBS, DTALTER = "
                               "GETDATE(), CDOPALTER = :CDOPALTER, DTVIGENCIA = :DTVIGENCIA, "
                               "DTTERMINO = :DTTERMINO WHERE CDITEMCONTRATOOBSERVACOES = :K AND "
                               "(DTALTER = :OLD_DTALTER OR (DTALTER IS NULL AND :OLD_DTALTER IS "
                               "NULL))"),
                {{QStringLiteral("DSOBS"), valor("DSOBS")},
                 {QStringLiteral("CDOPALTER"), valor("CDOPALTER")},
                 {QStringLiteral("DTVIGENCIA"), valor("DTVIGENCIA")},
                 {QStringLiteral("DTTERMINO"), valor("DTTERMINO")},
                 {QStringLiteral("K"), CdItemContratoObservacoes},
                 {QStringLiteral("OLD_DTALTER"), dtAlterLido}});
            // The key and old change time matched nothing, so there is nothing to commit. For
            // example, a note read with a null DTALTER and since changed elsewhere now has a time
            // there, and 0 rows are affected.
            if (r.rowsAffected != 1) {
                conexao.rollback();
                MsgAviso(kdv::contracts::kMsgRegistroAlterado, QStringLiteral("Atenção"));
                return false;
            }
        }
        conexao.commit();
    } catch (const std::exception& e) {
        // An error can arrive with the transaction already ended, so only an open one is rolled
        // back before the message is shown.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return false;
    }
    // The row is already in the database through the SQL above. Dropping the buffer keeps it from
    // being written again and leaves FormClose() nothing to discard.
    qryObservacao->cancel();
    return true;
}

// After a successful save the buffer is no longer in Insert or Edit, so this passes over it.
void TfrmCadContratoNewObservacoesNew::FormClose() {
    // closing without saving drops the changes, without a question
    if (qryObservacao->state() == DataSetState::Insert ||
        qryObservacao->state() == DataSetState::Edit)
        qryObservacao->cancel();
}
