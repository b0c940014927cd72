/*
 * Changes the operation type of a trip and records the change as a note of its monitoring. CdViag,
 * CdMonit and TpOperAtual have to be set before MostraTpOper, which checks the radio of the
 * current type. From then on the radios hold the choice, and tipoEscolhido reads it back as a
 * number. Confirming a different type writes it with its note in one transaction, and FlAlterou
 * tells whether the change was made.
 */
#include "trips/UViagTpOper.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/data/DataSet.h"

using kdv::ui::MsgButton;

TfrmViagTpOper::TfrmViagTpOper(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmViagTpOper"));
    setWindowTitle(QStringLiteral("Altera o Tipo de Operação Atual da Viagem"));
    // Only the title is asked for, so the title bar carries no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::OwnerFormCenter);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Operação"), client());
    grupo->setObjectName(QStringLiteral("gbTipoOper"));
    const auto radio = [grupo](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, grupo);
        r->setObjectName(QLatin1String(nome));
        return r;
    };
    rbTransferencia = radio("rbTransferencia", QStringLiteral("Transferência"));
    rbColeta = radio("rbColeta", QStringLiteral("Coleta"));
    rbEntrega = radio("rbEntrega", QStringLiteral("Entrega"));
    rbColetaEntrega = radio("rbColetaEntrega", QStringLiteral("Coleta/Entrega"));
    auto* itens = new QVBoxLayout(grupo);
    for (QRadioButton* r : {rbTransferencia, rbColeta, rbEntrega, rbColetaEntrega}) {
        itens->addWidget(r);
        // The slot uses pbConfirma, which is created further down, so no radio may be checked
        // before that. Moving the choice toggles two radios and runs the slot twice; it works from
        // the radios' present state, so the last run settles the button.
        connect(r, &QRadioButton::toggled, this, [this] { ajustaConfirma(); });
    }
    pbConfirma = kdv::forms::newButton(client(), "pbConfirma", QStringLiteral("C&onfirma"),
                                       "Confirma|Altera o tipo de operação da viagem");
    pbCancela = kdv::forms::newButton(client(), "pbCancela", QStringLiteral("&Cancela"),
                                      "Cancela|Retorna sem alterar");
    setCancelButton(pbCancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbConfirma);
    botoes->addWidget(pbCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(new QLabel(QStringLiteral("Tipo de Operação da Viagem"), client()));
    vertical->addWidget(grupo);
    vertical->addLayout(botoes);
    resize(320, 240);
    kdv::forms::connectGuarded(pbConfirma, this, [this] { pbConfirmaClick(); });
    kdv::forms::connectGuarded(pbCancela, this, [this] {
        FlAlterou = false;
        reject();
    });
    ajustaConfirma();
}

// The numbers are the ones written to FLTPOPER, so they cannot be reordered along with the radios
// on the screen. Any other number gives null, which callers have to expect.
QRadioButton* TfrmViagTpOper::botaoDoTipo(int tipo) const {
    switch (tipo) {
        case 1:
            return rbTransferencia;
        case 2:
            return rbColeta;
        case 3:
            return rbEntrega;
        case 4:
            return rbColetaEntrega;
        default:
            return nullptr;
    }
}

int TfrmViagTpOper::tipoEscolhido() const {
    // The bounds must match the cases of botaoDoTipo, because its result is used here without a
    // null test. 0 stands for no choice.
    for (int tipo = 1; tipo <= 4; ++tipo)
        if (botaoDoTipo(tipo)->isChecked())
            return tipo;
    return 0;
}

// nothing to confirm while no type is checked (a trip without a known type opens so)
void TfrmViagTpOper::ajustaConfirma() {
    pbConfirma->setEnabled(tipoEscolhido() != 0);
}

void TfrmViagTpOper::MostraTpOper() {
    // An unknown type checks no radio and leaves DsTpOperAtual as it was. The caption kept here
    // becomes the "de" part of the note.
    if (QRadioButton* atual = botaoDoTipo(TpOperAtual)) {
        atual->setChecked(true);
        DsTpOperAtual = atual->text();
    }
    FlAlterou = false;
    ajustaConfirma();
}

bool TfrmViagTpOper::grava(int tipo) {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Opened on the connection that holds the transaction, so that the update and the note are
    // committed or undone together.
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, conexao.name());
    const int cdOp = kdv::CodigoUsuario().toInt();
    conexao.beginTransaction();
    try {
        // the note only for a change that was made
        const bool gravou =
            kdv::ExecuteSQL(q,
                            QStringLiteral("UPDATE VIAGEM SET FLTPOPER = :FLTPOPER, cdOp = :CDOP "
                                           "WHERE CDVIAG = :CDVIAG"),
                            {{QStringLiteral("FLTPOPER"), tipo},
                             {QStringLiteral("CDOP"), cdOp},
                             {QStringLiteral("CDVIAG"), CdViag}}) &&
            kdv::lib::GravaNotaMonitoracao(
                q, {CdMonit, cdOp,
                    QStringLiteral("Efetuada alteracao da Situacao da AE ") +
                        QString::number(CdViag) + QStringLiteral(", de ") + DsTpOperAtual +
                        QStringLiteral(" para ") + DsTpOperNova,
                    {}});
        if (!gravou) {
            conexao.rollback();
            return false;
        }
        conexao.commit();
        return true;
    } catch (...) {
        // The exception may arrive when the transaction is no longer open, and only an open one is
        // rolled back. It is then passed on to the caller.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

void TfrmViagTpOper::pbConfirmaClick() {
    const int tipo = tipoEscolhido();
    if (tipo == 0)
        return;
    // The radio's caption goes into the note as the new type, so rewording a caption also changes
    // the text of later notes. It must be set before grava builds that text.
    DsTpOperNova = botaoDoTipo(tipo)->text();
    if (tipo == TpOperAtual) {
        Mensagem(QStringLiteral("Tipo de Operação não foi alterada. Não há nada para ser "
                                "atualizado no banco."),
                 1);
        return;
    }
    if (Confirma(QStringLiteral("Confirma alteração do Tipo de Operação desta viagem?"),
                 QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
        return;
    // a failed write was shown; nothing is written and the dialog stays open
    if (!grava(tipo))
        return;
    FlAlterou = true;
    accept();
}
