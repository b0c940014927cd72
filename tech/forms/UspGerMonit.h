#pragma once
// The one entry point through which the trip windows open a tracking technology's window for
// the vehicle of a monitoring: the tracking-company code and the window kind pick the class, the
// caller's name=value list fills its context.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "tech/lib/EmpresasRastreamento.h"

class QWidget;

namespace kdv::tech {

class TechnologyWindow;

// Window kinds.
enum TipoTelaTecnologia { TelaEscolha = 1, TelaMensagem = 2, TelaMacro = 3, TelaComando = 4 };

// Context a window takes beyond CdMonit, EndRastr, NrPlaca, CdEmpRastrea and Lembrete.
enum CampoContexto : unsigned {
    CtxViagem = 1u << 0,         // CdViag from numCdViag
    CtxCliente = 1u << 1,        // CdCli from numCdCli
    CtxOperador = 1u << 2,       // CdOp from the session's CODUSR
    CtxNivel = 1u << 3,          // NivelOBC from strNivelOBC
    CtxConta = 1u << 4,          // ContaEmpRastr from nrContaEmpRastr
    CtxSemPlaca = 1u << 5,       // NrPlaca left empty
    CtxEmpDaLista = 1u << 6,     // CdEmpRastrea from numEmpRastr
    CtxSemInicializa = 1u << 7,  // shown as defined, its Inicializa never runs
    CtxLembrete = 1u << 8        // the reminder (the dispatcher hands it to every window)
};

// The context an opener hands a window.
struct ContextoJanela {
    int CdMonit = 0;
    QString EndRastr;
    QString NrPlaca;
    int CdEmpRastrea = 0;
    int CdViag = 0;
    int CdCli = 0;
    int CdOp = 0;
    QString NivelOBC;
    QString ContaEmpRastr;
    QString Lembrete;
    // Fills the window: CdMonit, EndRastr, NrPlaca and CdEmpRastrea always, the others as the
    // fields (CtxViagem, CtxCliente, CtxOperador, CtxNivel, CtxConta, CtxLembrete) say.
    void aplica(TechnologyWindow& janela, unsigned campos) const;
};

// One window of a technology: its class and the context it gets.
struct JanelaTecnologia {
    const char* classe = nullptr;
    unsigned contexto = 0;
};

// A technology's row (none: the generic row) and one window per kind (classe null: that kind
// opens nothing). The company codes are the catalogue's.
struct LinhaTecnologia {
    std::optional<Tecnologia> tecnologia;
    JanelaTecnologia janelas[4];
};

// Every row, the generic one last.
std::span<const LinhaTecnologia> LinhasTecnologia();
// The row of a tracking-company code (the generic row for any code not in the table).
const LinhaTecnologia& LinhaDaTecnologia(int cdEmpRastrea);
// The window of a code and kind; nothing when that kind opens nothing.
std::optional<JanelaTecnologia> JanelaDaTecnologia(int cdEmpRastrea, int tipoTela);

// A numeric key of the parameter list: missing or empty reads 0; a value that is not a whole
// number throws std::runtime_error naming the key.
int LeParametroInteiro(const QStringList& parametros, const QString& chave);
// A key of the parameter list (empty when missing).
QString LeParametro(const QStringList& parametros, const QString& chave);

// Opens the window of the tracking company and kind with the list's context, modally; returns
// after it (and whatever it opened) has closed. A value that does not convert throws before
// any window is made.
void AbreTelaTecnologia(QWidget* owner, const QStringList& parametros, int cdEmpRastrea,
                        int tipoTela, const QString& lembrete);

}  // namespace kdv::tech
