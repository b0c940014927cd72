/*
 * Lets an operator pick an alert type from a grid, give a date and a description, and store them
 * as an alert tied to a monitoring. The caller sets CdMonit and CdCli first and then calls
 * Inicializa(), because the type query depends on the customer. Confirming checks the type and the
 * date, and grava() then writes the rows in one transaction. The result goes back through
 * FlInseriu, which the caller reads once the dialog closes.
 */
#include "trips/UAlertaInc.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

namespace {

// Has to agree with the input mask of dfData: the same text is written by dfDataExit() and parsed
// by pbConfirmaClick(). Without an AM/PM mark, hh is the 24-hour clock.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy hh:mm");

}  // namespace

TfrmAlertaInc::TfrmAlertaInc(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmAlertaInc"));
    setWindowTitle(QStringLiteral("Incluindo Alerta"));
    setPosition(Position::OwnerFormCenter);

    lTitulo = new QLabel(QStringLiteral("Inclui Alerta"), client());
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    QFont titulo = lTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    lTitulo->setFont(titulo);

    qryTipos = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryTipos->setObjectName(QStringLiteral("qryTipos"));
    grdTipos = new kdv::controls::DBGrid(client());
    grdTipos->setObjectName(QStringLiteral("grdTipos"));
    grdTipos->setDataSet(qryTipos);
    grdTipos->dataModel()->setColumns(
        {{QStringLiteral("dstiponconf"), QStringLiteral("Tipo de Alerta")},
         {QStringLiteral("idAlertaExigeNC"), QStringLiteral("Exige NC")}});

    dfData = new QLineEdit(client());
    dfData->setObjectName(QStringLiteral("dfData"));
    // With a mask, text() drops the blanks but keeps the separators, so an untouched field is not
    // an empty string.
    dfData->setInputMask(QStringLiteral("99/99/9999 99:99;_"));
    // QLineEdit has no signal for plain loss of focus when the mask is incomplete, so the field is
    // watched through eventFilter().
    dfData->installEventFilter(this);
    mmDescricao = new QPlainTextEdit(client());
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));

    pbConfirma = kdv::forms::newButton(client(), "pbConfirma", QStringLiteral("C&onfirma"),
                                       "Confirma|Inclui o alerta");
    pbCancela = kdv::forms::newButton(client(), "pbCancela", QStringLiteral("&Cancela"),
                                      "Cancela|Retorna sem incluir");
    setCancelButton(pbCancela);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data do Alerta"), dfData);
    campos->addRow(QStringLiteral("Descrição do Alerta"), mmDescricao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbConfirma);
    botoes->addWidget(pbCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(lTitulo);
    vertical->addWidget(grdTipos, 1);
    vertical->addLayout(campos);
    vertical->addLayout(botoes);
    resize(560, 480);

    kdv::forms::connectGuarded(pbConfirma, this, [this] { pbConfirmaClick(); });
    kdv::forms::connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
}

void TfrmAlertaInc::Inicializa() {
    // NOT BETWEEN is not true for a NULL class, hence the separate IS NULL test that keeps those
    // types. Both bounds are excluded: classes 99 and 201 are listed, 100 and 200 are not. A
    // customer code that is not a number becomes 0.
    kdv::SelectSQL(
        *qryTipos,
        QStringLiteral("SELECT T.cdtpnconf, T.dstiponconf, T.vlPrioridade, CASE WHEN EXISTS "
                       "(SELECT 1 FROM CliGeraNConfAlerta C (NOLOCK) WHERE C.cdCli = :cdCli AND "
                       "C.cdTpNConf = T.cdtpnconf) THEN 'Sim' ELSE 'Não' END AS idAlertaExigeNC "
                       "FROM tiponconf T (NOLOCK) WHERE T.cdclassenconf IS NULL OR "
                       "T.cdclassenconf NOT BETWEEN 100 AND 200 ORDER BY T.dstiponconf"),
        {{QStringLiteral("cdCli"), CdCli.trimmed().toInt()}});
}

bool TfrmAlertaInc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dfData && event->type() == QEvent::FocusOut)
        kdv::forms::guarded([this] { dfDataExit(); });
    // The event still goes on to the base class, so the field finishes its own focus handling.
    return TfrmBase::eventFilter(watched, event);
}

void TfrmAlertaInc::dfDataExit() {
    // nothing typed: the workstation's current time
    if (dfData->text().remove(u'/').remove(u':').trimmed().isEmpty())
        dfData->setText(kdv::base::now().toString(kFormatoData));
}

void TfrmAlertaInc::pbConfirmaClick() {
    // The chosen type is the grid's current record, so there is none just when the query is closed
    // or has no rows.
    if (!qryTipos->isActive() || qryTipos->isEmpty()) {
        MsgAviso(QStringLiteral("Nao foi selecionado o Tipo de Alerta"), QStringLiteral("Aviso"));
        return;
    }
    // An incomplete entry or an impossible day such as 31/02 fails to parse and keeps the dialog
    // open.
    const QDateTime data = QDateTime::fromString(dfData->text(), kFormatoData);
    if (!data.isValid()) {
        MsgAviso(QStringLiteral("Data Inválida"), QStringLiteral("Aviso"));
        dfData->setFocus();
        return;
    }
    // The dialog closes with accept() whatever grava() returns; FlInseriu, not the dialog result,
    // says whether an alert was written.
    FlInseriu = grava(qryTipos->fieldByName(QStringLiteral("cdtpnconf")).asInteger(), data);
    accept();
}

bool TfrmAlertaInc::grava(int tipo, const QDateTime& data) {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Uses the connection that holds the transaction. @@IDENTITY is kept per connection, so the
    // new key can be read only there.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    const QVariant cdOp = kdv::CodigoUsuario().toInt();
    const QDateTime agora = kdv::base::now();
    conexao.beginTransaction();
    try {
        const QVariant prioridade = qryTipos->fieldByName(QStringLiteral("vlPrioridade")).value();
        // The && chain stops at the first step that fails, so the link row is never tried without
        // the key of the alert. That key is read from q while the parameter list is built, before
        // q runs the second INSERT.
        const bool gravou =
            kdv::ExecuteSQL(
                q,
                QStringLiteral("INSERT INTO NCONF (CDTPNCONF, DTNCONF, MMNCONF, DTINCL, DTALTER, "
                               "CDOPINCL, CDOP, FLSITUACAO, VLPRIORIDADE) VALUES (:CDTPNCONF, "
                               ":DTNCONF, :MMNCONF, :DTINCL, :DTALTER, :CDOPINCL, :CDOP, 0, "
                               ":VLPRIORIDADE)"),
                {{QStringLiteral("CDTPNCONF"), tipo},
                 {QStringLiteral("DTNCONF"), data},
                 {QStringLiteral("MMNCONF"), mmDescricao->toPlainText().toUpper()},
                 {QStringLiteral("DTINCL"), agora},
                 {QStringLiteral("DTALTER"), agora},
                 {QStringLiteral("CDOPINCL"), cdOp},
                 {QStringLiteral("CDOP"), cdOp},
                 {QStringLiteral("VLPRIORIDADE"), prioridade}}) &&
            kdv::SelectSQL(q, QStringLiteral("SELECT @@IDENTITY AS numCdNConf")) && !q.isEmpty() &&
            !q.field(0)->isNull() &&
            kdv::ExecuteSQL(
                q,
                QStringLiteral("INSERT INTO MONITNCONF (CDMONIT, CDNCONF, CDTPNCONF, DTINCL, CDOP, "
                               "FLSITUACAO) VALUES (:CDMONIT, :CDNCONF, :CDTPNCONF, :DTINCL, "
                               ":CDOP, 0)"),
                {{QStringLiteral("CDMONIT"), CdMonit},
                 {QStringLiteral("CDNCONF"), q.field(0)->asInteger()},
                 {QStringLiteral("CDTPNCONF"), tipo},
                 {QStringLiteral("DTINCL"), data},
                 {QStringLiteral("CDOP"), cdOp}});
        if (!gravou) {
            conexao.rollback();
            return false;
        }
        conexao.commit();
        return true;
    } catch (const std::exception& e) {
        // The error may come from commit() itself, when the transaction may already be over.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return false;
    }
}

void TfrmAlertaInc::pbCancelaClick() {
    FlInseriu = false;
    reject();
}
