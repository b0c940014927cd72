/*
 * Sets which customer pays for a carrier's services to a shipper, keeping the choice in
 * FATCONTRATOTRANSPORTADOR. CdCliente and CdTransp must be set before Executa, since both the load
 * and the save bind them. Executa loads the customer list and the stored payer, then shows the
 * window modally. Saving looks for the pair's row and inserts or updates it within one
 * transaction. The window also listens to the application's key events so that Esc closes it
 * without saving.
 */
#include "contracts/dialogs/uCliPagadorTransp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"

using kdv::data::DataSet;

namespace {

// The label is built for reading, while CDCLI stays the key: a 60-character name shows its first
// 50, then " - " and up to 14 characters of NRCGCCPF. CONCAT takes NULL as an empty string, so a
// customer "ANA" without that number still gets a label, "ANA -". NOLOCK keeps the list from
// waiting on writers, at the price of possibly reading uncommitted rows.
const char* const kSqlClientes =
    "SELECT C.CDCLI, P.DSNOME, P.NRCGCCPF, RTRIM(CONCAT(LEFT(P.DSNOME, 50), ' - ', "
    "LEFT(P.NRCGCCPF, 14))) AS TRANSPORTADORA FROM CLIENTE C (NOLOCK) INNER JOIN CADASTROPFJ P "
    "(NOLOCK) ON P.CDPFJ = C.CDCLI WHERE C.FLSITUACAO = 1 ORDER BY P.DSNOME";

// The carrier's name and the payer stored for the shipper and the carrier (null when none).
const char* const kSqlPagadorAtual =
    "SELECT F.CDCLIPAGADOR, P.DSNOME FROM CADASTROPFJ P (NOLOCK) LEFT OUTER JOIN "
    "FATCONTRATOTRANSPORTADOR F (NOLOCK) ON F.CDCLI = :CDCLI AND F.CDTRANSP = P.CDPFJ WHERE "
    "P.CDPFJ = :CDTRANSP";

}  // namespace

TfrmCliPagadorTransp::TfrmCliPagadorTransp(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCliPagadorTransp"));
    setWindowTitle(QStringLiteral("Cliente pagador da Transportadora"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    // Only prepared here; Inicializa opens it, so creating the window runs no query.
    qryClientes = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    qryClientes->setSql(QString::fromLatin1(kSqlClientes));
    cbClientePagador = new kdv::controls::DBLookupComboBox(c);
    cbClientePagador->setObjectName(QStringLiteral("cbClientePagador"));
    // The combo's key is CDCLI, and that is the value btnSalvarClick writes to CDCLIPAGADOR.
    cbClientePagador->setListSource(qryClientes, QStringLiteral("CDCLI"),
                                    QStringLiteral("TRANSPORTADORA"));
    cbClientePagador->setMinimumWidth(420);
    lblTransportadora = new QLabel(c);
    lblTransportadora->setObjectName(QStringLiteral("lblTransportadora"));
    btnSalvar = kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Grava o cliente pagador da transportadora");

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Transportadora:"), c), 0, 0);
    grade->addWidget(lblTransportadora, 0, 1);
    auto* rotulo = new QLabel(QStringLiteral("Cliente pagador:"), c);
    rotulo->setBuddy(cbClientePagador);
    grade->addWidget(rotulo, 1, 0);
    grade->addWidget(cbClientePagador, 1, 1);
    grade->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addLayout(grade);
    vertical->addStretch();
    vertical->addLayout(botoes);
    resize(560, 140);

    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    // the window sees the keys before its controls
    qApp->installEventFilter(this);
}

int TfrmCliPagadorTransp::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmCliPagadorTransp::Inicializa() {
    // Closing first makes a repeated call read the customers again.
    qryClientes->close();
    qryClientes->open();
    DataSet atual(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    atual.setSql(QString::fromLatin1(kSqlPagadorAtual));
    // The shipper is matched in the join's ON clause, not in WHERE, so a carrier with no stored
    // payer still returns its name.
    atual.params() = {{QStringLiteral("CDCLI"), CdCliente}, {QStringLiteral("CDTRANSP"), CdTransp}};
    atual.open();
    lblTransportadora->setText(
        atual.isEmpty() ? QString() : atual.fieldByName(QStringLiteral("DSNOME")).asString());
    // Three cases arise: no such carrier gives a blank label and no key, a carrier without a payer
    // gives its name and a null key, and a stored pair gives both.
    const QVariant pagador =
        atual.isEmpty() ? QVariant() : atual.fieldByName(QStringLiteral("CDCLIPAGADOR")).value();
    cbClientePagador->setKeyValue(pagador);
    // The key is read back after being set, so the focus moves only when a payer is stored and the
    // combo really holds a key.
    if (!pagador.isNull() && cbClientePagador->keyValue().isValid() &&
        !cbClientePagador->keyValue().isNull()) {
        cbClientePagador->setFocus();
        // Selecting the whole text lets the first typed character replace the stored payer.
        if (QLineEdit* texto = cbClientePagador->lineEdit())
            texto->selectAll();
    }
}

void TfrmCliPagadorTransp::btnSalvarClick() {
    const QVariant pagador = cbClientePagador->keyValue();
    // Without a choice nothing is written and the window stays open for another try.
    if (!pagador.isValid() || pagador.isNull()) {
        MsgAviso(QStringLiteral("Selecione um cliente Pagador da Transportadora!"),
                 QStringLiteral("Atenção"));
        cbClientePagador->setFocus();
        return;
    }
    // One parameter set serves all three statements, although the count names only CDCLI and
    // CDTRANSP.
    const kdv::db::Params p{{QStringLiteral("CDCLI"), CdCliente},
                            {QStringLiteral("CDTRANSP"), CdTransp},
                            {QStringLiteral("CDCLIPAGADOR"), pagador},
                            {QStringLiteral("CODUSR"), kdv::CodigoUsuario().toInt()}};
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Declared outside the try because the message after the commit still needs it.
    bool inserido = false;
    try {
        // one row per shipper and carrier: the look and the write under one lock
        conexao.beginTransaction();
        const kdv::db::ExecResult existe = conexao.execute(
            QStringLiteral("SELECT COUNT(*) FROM FATCONTRATOTRANSPORTADOR WHERE CDCLI = :CDCLI "
                           "AND CDTRANSP = :CDTRANSP"),
            p);
        // A count of 0 leads to the INSERT, a count of 1 to the UPDATE.
        inserido = existe.resultSets.value(0).rows.value(0).value(0).toInt() == 0;
        // The INSERT fills DTINCL and CDOPINCL and leaves the alteration columns NULL; the UPDATE
        // sets only the payer and the alteration columns, so the record of who created the row
        // survives.
        if (inserido)
            conexao.execute(
                QStringLiteral("INSERT INTO FATCONTRATOTRANSPORTADOR (CDCLI, CDTRANSP, "
                               "CDCLIPAGADOR, DTINCL, DTALTER, CDOPINCL, CDOPALTER, "
                               "NRCGCCPFPAGADOR) VALUES (:CDCLI, :CDTRANSP, :CDCLIPAGADOR, "
                               "GETDATE(), NULL, :CODUSR, NULL, '')"),
                p);
        else
            conexao.execute(
                QStringLiteral("UPDATE FATCONTRATOTRANSPORTADOR SET CDCLIPAGADOR = :CDCLIPAGADOR, "
                               "DTALTER = GETDATE(), CDOPALTER = :CODUSR WHERE CDCLI = :CDCLI AND "
                               "CDTRANSP = :CDTRANSP"),
                p);
        conexao.commit();
    } catch (const std::exception& e) {
        // beginTransaction itself may have thrown, leaving nothing to roll back. The rollback
        // precedes the message so that the transaction does not stay open while the message is
        // shown.
        if (conexao.inTransaction())
            conexao.rollback();
        Mensagem(kdv::lib::mensagemErro(e), 2);
        closeForm();
        return;
    }
    Mensagem(inserido ? QStringLiteral("Cliente Pagador inserido com sucesso!")
                      : QStringLiteral("Cliente Pagador atualizado com sucesso!"),
             0);
    closeForm();
}

// Installed on qApp, this sees events for the application's other windows too, so it must pick out
// its own. isAncestorOf holds only within the same window, so Esc in a separate message box passes
// through. The isWidgetType test has to come before the cast, as non-widget objects also receive
// key events.
bool TfrmCliPagadorTransp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            (w == this || isAncestorOf(w))) {
            closeForm();
            // Returning true stops the key here, so the focused control never handles the Esc that
            // closed the window.
            return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}
