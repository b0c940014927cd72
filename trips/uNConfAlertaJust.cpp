/*
 * Lets the operator pick one of the reasons registered for a customer and alert type, and keeps
 * its code. The caller sets CdCli and CdTpNConf, then runs Inicializa, which queries the reasons
 * and fills the list. A selection enables the confirm button, and confirming stores the code in
 * CdJustificativa before the dialog is accepted.
 */
#include "trips/uNConfAlertaJust.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace {

const QString kTitulo = QStringLiteral("Justificativa de Não Envio de Não Conformidade");

}  // namespace

TfrmNConfAlertaJust::TfrmNConfAlertaJust(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmNConfAlertaJust"));
    setWindowTitle(kTitulo);
    setPosition(Position::OwnerFormCenter);
    lTitulo = new QLabel(kTitulo, client());
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    QFont titulo = lTitulo->font();
    titulo.setBold(true);
    lTitulo->setFont(titulo);
    qryJustificativas =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    cbJustificativa = new QComboBox(client());
    cbJustificativa->setObjectName(QStringLiteral("cbJustificativa"));
    // The list and the confirm button start disabled, so until Inicializa has found reasons the
    // dialog can only be cancelled.
    cbJustificativa->setEnabled(false);
    btnJustificar = kdv::forms::newButton(
        client(), "btnJustificar", QStringLiteral("&Justificar"),
        "Justificar|Confirma a Justificativa selecionada e prossegue a baixa do alerta.");
    btnJustificar->setEnabled(false);
    btnCancelar = kdv::forms::newButton(client(), "btnCancelar", QStringLiteral("Cancel"),
                                        "Cancel|Retorna sem justificar");
    setCancelButton(btnCancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnJustificar);
    botoes->addWidget(btnCancelar);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(lTitulo);
    vertical->addWidget(cbJustificativa);
    vertical->addLayout(botoes);
    resize(520, 160);
    // Also fires for index changes made by code, so clearing or filling the list updates the
    // button too.
    connect(cbJustificativa, &QComboBox::currentIndexChanged, this, [this] { escolheu(); });
    kdv::forms::connectGuarded(btnJustificar, this, [this] { btnJustificarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Can run again for another customer or type, since the old items are dropped first. With CdCli at
// 0 or below it shows a message and leaves the list empty and disabled.
void TfrmNConfAlertaJust::Inicializa() {
    cbJustificativa->clear();
    if (CdCli <= 0) {
        Mensagem(QStringLiteral("Não consta o código do cliente, necessário para selecionar as "
                                "Justificativas vinculadas ao mesmo. Verifique!"),
                 1);
    } else if (kdv::SelectSQL(
                   *qryJustificativas,
                   QStringLiteral(
                       "SELECT J.cdJustificaNConfAlerta, J.dsJustificaNConfAlerta, T.dstiponconf "
                       "FROM CliGeraNConfAlerta C (NOLOCK) INNER JOIN CliGeraNConfAlertaJust CJ "
                       "(NOLOCK) ON CJ.cdCliGeraNConfAlerta = C.cdCliGeraNConfAlerta INNER JOIN "
                       "JustificaNConfAlerta J (NOLOCK) ON J.cdJustificaNConfAlerta = "
                       "CJ.cdJustificaNConfAlerta INNER JOIN TipoNConf T (NOLOCK) ON T.cdTpNConf "
                       "= C.cdTpNConf WHERE C.cdcli = :cdCli AND C.cdTpNConf = :cdTpNConf ORDER "
                       "BY J.dsJustificaNConfAlerta"),
                   {{QStringLiteral("cdCli"), CdCli}, {QStringLiteral("cdTpNConf"), CdTpNConf}})) {
        // Column 1 is the visible text and column 0 the item's data: a row with 7 and "Atraso"
        // shows "Atraso" and yields "7" when confirmed.
        for (int r = 0; r < qryJustificativas->rowCount(); ++r)
            cbJustificativa->addItem(qryJustificativas->valueAt(r, 1).toString(),
                                     qryJustificativas->valueAt(r, 0));
    }
    // Qt selects the first item added to an empty combo box by itself; going back to -1 makes the
    // operator choose deliberately.
    cbJustificativa->setCurrentIndex(-1);
    cbJustificativa->setEnabled(cbJustificativa->count() > 0);
    // Called directly because no signal comes when the index was already -1, as with an empty
    // result.
    escolheu();
}

void TfrmNConfAlertaJust::escolheu() {
    btnJustificar->setEnabled(cbJustificativa->currentIndex() >= 0);
}

void TfrmNConfAlertaJust::btnJustificarClick() {
    if (cbJustificativa->currentIndex() < 0)
        return;
    // Stored before accept, so the code is in place when the caller sees the accepted result.
    // Cancelling leaves CdJustificativa as it was.
    CdJustificativa = cbJustificativa->currentData().toString();
    accept();
}
