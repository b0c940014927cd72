#pragma once
// The command queue CMDVEIC: one row per command, macro or free-text message for a vehicle's
// on-board unit, which the integration gateways drain and deliver. The program only inserts
// rows, and every row it queues goes through GravaLinhaCmdVeic.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kdv::tech {

// What a queue writer did.
enum class ResultadoFila {
    Enfileirado,     // every row was written
    SemMonitoracao,  // the tracker has no active monitoring: nothing to queue, nothing said
    Falhou,          // nothing was written; the failure was logged, noted or shown
};

// The external control code of a row, by which the gateways match the unit's answers.
class IdExterno {
public:
    // A code drawn from BuscaID, as it came; 0 or less is a failed draw, which no row carries.
    static IdExterno Sorteado(int codigo) { return IdExterno(Tipo::Sorteado, codigo); }
    // Draws a new code from the queue's counter (BuscaID "Contador", "cdMsgAutoTrac").
    static IdExterno Sorteia();
    // The technologies that take no code: stored as 0.
    static IdExterno Nenhum() { return IdExterno(Tipo::Nenhum, 0); }
    // The composite writer draws the code itself.
    static IdExterno ASortear() { return IdExterno(Tipo::ASortear, -1); }

    bool aSortear() const { return tipo_ == Tipo::ASortear; }
    bool gravavel() const {
        return tipo_ == Tipo::Nenhum || (tipo_ == Tipo::Sorteado && valor_ > 0);
    }
    int valor() const { return valor_; }

private:
    enum class Tipo { Sorteado, Nenhum, ASortear };
    IdExterno(Tipo tipo, int valor) : tipo_(tipo), valor_(valor) {}
    Tipo tipo_;
    int valor_;
};

// The warning of a command that went unqueued for want of an external control code.
inline const QString kSemCodigoExternoComando =
    QStringLiteral("Não foi possível gerar o código de controle externo.") + QLatin1Char('\r') +
    QStringLiteral("Comando não foi enviado. Por favor, tente enviar novamente.");

// One CMDVEIC row. A column left unset is not written and keeps the table's default; a set
// column may hold a typed null (NuloInt()). dtEnvio, dtIncl and dtAlter are always the server's
// GETDATE() at insertion, and so is dtComando when it is left unset.
struct LinhaCmdVeic {
    using Coluna = std::optional<QVariant>;
    Coluna cdVeic;
    Coluna CdOp;
    Coluna flsituacao;  // 0 waiting for the gateway, 1 already sent by e-mail
    Coluna dsComando;
    Coluna dsComandoBin;
    std::optional<QDateTime> dtComando;
    Coluna flConfirma;
    Coluna cdmonit;
    Coluna cdviag;
    std::optional<IdExterno> idExterno;
    Coluna nrPlacaVeic;
    Coluna cdEmpRastrea;
    Coluna cdEndRastr;
    Coluna nrNivelOBC;
    Coluna cdComando;
    Coluna flTipoCmd;  // 3 command, 2 macro, 0 free-text message
    Coluna nrMacro;
    Coluna nrVersao;
};

inline constexpr int kTipoCmdComando = 3;
inline constexpr int kTipoCmdMacro = 2;
inline constexpr int kTipoCmdMensagem = 0;

// How a row reaches the table.
enum class RotaFila {
    // AdoExecuteSQL on AdoDbGeral with the show flag off: statement and texts upper-cased (a-z
    // only); a failure is logged in its "ADOExecuteSQL_" file and answered false.
    AdoMaiusculas,
    // The same, with the failure also shown to the operator.
    AdoMaiusculasMostra,
    // ExecuteSQL on "db" (upper-cased), a failure logged and shown, and answered false.
    DbMaiusculasMostra,
    // A parameterised statement of its own that keeps the letter case; a failure reaches the
    // caller.
    MantemCaixa,
};

// Inserts the row by the route; false when it was not written. A row whose external code is a
// failed draw (or still to be drawn) is refused, and nothing is written.
bool GravaLinhaCmdVeic(const LinhaCmdVeic& linha, RotaFila rota);

// An integer null, for columns written as the database NULL.
QVariant NuloInt();
// The value, or an integer null when it is below 1 (trips and monitorings that are none).
QVariant NuloSeMenorQue1(int valor);

}  // namespace kdv::tech
