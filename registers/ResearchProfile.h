#pragma once
// What sets the vehicle register's research page apart from the person register's: where the
// per-customer rows come from, how their expiry is asked for, the link texts, the boxes of the
// request's steps and what follows the request. Each register's profile is stated in one place.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/base/MessageService.h"

namespace kdv::registers {

// A box of a step of the request: icon, caption (empty: the application's title, a plain box),
// text, buttons and the preselected one (None: the first).
struct CaixaPasso {
    ui::MsgIcon icon = ui::MsgIcon::None;
    QString caption;
    QString text;
    ui::MsgButtons buttons = ui::MsgButton::Ok;
    ui::MsgButton padrao = ui::MsgButton::None;
};

struct ResearchProfile {
    // The source rows of the code ":codigo", one per customer link, latest research first:
    // CDCLI, DSNOME, FLVINCULO, FLSITUACAO (NULL read as 8; 2 when a research of the customer's
    // research group counts) and DTPESQUISA (that research's date).
    QString sqlOrigem;
    // Link code -> text; any other code reads blank.
    QList<QPair<QString, QString>> vinculos;
    // The expiry procedure, its parameters in call order (the register's own code goes into
    // parametroCodigo, the customer into "cdCli", the operator into "cdOp", NULL into the rest),
    // and where its answer is read: a column by position, or by name when colunaExpiracao < 0.
    QString procedimentoExpiracao;
    QStringList parametrosExpiracao;
    QString parametroCodigo;
    int colunaExpiracao = -1;
    QString campoExpiracao;
    // Persons: an approved research with the licence shown expired or missing is marked.
    bool marcaCNHVencida = false;

    // The request's column for the register's code, and for the owner (empty: no owner is
    // asked for and none is written).
    QString colunaCodigo;
    QString colunaProprietario;

    // The request's steps that can stop it.
    CaixaPasso semCliente;
    CaixaPasso semCodigo;
    CaixaPasso pesquisaAberta;
    CaixaPasso semProprietario;
    CaixaPasso confirmacao;
    CaixaPasso erroCodigo;

    // Persons: after the insert the person's research situation is set and the person saved.
    bool salvaPessoa = false;
};

// The profile of a register kind (kAnexoVeiculo or kAnexoPessoa).
const ResearchProfile& perfilPesquisa(int tipo);

// The research situations as both registers show them; any other code reads blank.
QString TextoSituacaoPesquisa(int situacao);

// Research situations the lists act on.
constexpr int kSitIndicado = 2;
constexpr int kSitExpirado = 6;
constexpr int kSitSemPesquisa = 8;

}  // namespace kdv::registers
