#pragma once
// A command window on its bench: a fresh database holding one tracking company's vehicle,
// monitoring, trip and commands, the scripted boxes and modal runner, and the operator's hands
// (choose a command by typing, press the buttons).

#include <QStringList>
#include <functional>
#include <optional>

#include "platform/base/Clock.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace kdv::tech {
class TfrmMonitEnviaCmdPadrao;
class TechnologyWindow;
}  // namespace kdv::tech

namespace kdv::test {

// The commands of the bench (CMD), by code.
enum ComandoBancada {
    kPosicao = 1,        // "Posição": no state
    kBloqueio = 5,       // "Bloqueio Veículo": blocks; restricted by the rule; the customer's no
    kSupervisor = 7,     // "Supervisor Apenas": flSupervisor 1
    kSemMarca = 8,       // "Sem Marca": flSupervisor NULL
    kRecusaCliente = 9,  // "Recusa Cliente": the customer asked not to receive it
    kRecusaLogistica = 11,  // "Recusa Logística": not on the customer's logistics trips
    kNuncaListado = 18,  // "Nunca Listado": never offered by Jabur and the counter-password family
    kTotal = 21,         // "Bloqueio Total": composite of 1 and 5, its parts shown
    kContraSenha = 30,   // "CONTRA-SENHA Libera"
    kAssociaAlvos = 10000,
    kTransmiteAlvos = 10001,
};

// The question of a command sent outside the permitted driving time.
QString perguntaForaHorario(const QString& comando);

// The questions of a send of "Bloqueio Veículo" from the bench, by tag: R the hours of the trip's
// rule, C the customer's refusal, M the moving vehicle, I the driving-hours release, P and Q the
// repetition, H the permitted driving time.
QString perguntaEnvio(QChar tag);
// The notes of that send, as stored, by tag: 1L and 1C the long and the short out-of-hours note
// (1c the short one without change time), 2 the rule's hours, 3 the blocking (its start, the time
// follows), 4 the repetition, 5 the customer's refusal, 6 the moving vehicle.
QString notaEnvio(const QString& tag);

struct BancadaComando {
    // company: the tracking company of the vehicle and its monitoring; level: the level at
    // which the company offers every command (and the composite's parts).
    BancadaComando(int empresa, const QString& nivel);
    ~BancadaComando();

    // Offers the commands at another level too.
    void ofereceNoNivel(const QString& nivel, const QList<int>& comandos) const;
    // The vehicle stands still (its last two positions are the same).
    void parado() const;
    // The same command queued for the monitoring that many minutes ago.
    void enviadoHa(int comando, int minutos) const;

    // The opening protocol for the window class, with the bench's context; operator runs while
    // the window is shown (never called when it is not). Answers Retorno.
    std::optional<int> abre(const QString& classe,
                            const std::function<void(tech::TfrmMonitEnviaCmdPadrao&)>& operador,
                            const std::function<void(tech::TechnologyWindow&)>& contexto = {});
    // The same for a technology window of any kind.
    std::optional<int> abreJanela(
        const QString& classe, const std::function<void(tech::TechnologyWindow&)>& operador,
        const std::function<void(tech::TechnologyWindow&)>& contexto = {});

    // The operator types the start of a command into the list and confirms the drop-down.
    static void escolhe(tech::TfrmMonitEnviaCmdPadrao& janela, const QString& inicio);
    static void envia(tech::TfrmMonitEnviaCmdPadrao& janela);
    static QStringList itens(const tech::TfrmMonitEnviaCmdPadrao& janela);

    // The rows written: notes (dsDesc, in order), queue rows since the bench was filled.
    QStringList notas() const;
    // The queue rows the window wrote (those with an external code), whole
    // (tests/support/WrittenRows).
    QStringList filaNova() const;
    // The other columns of the queue rows meeting the condition (as many rows as lista, in write
    // order), which every row of a test shares: appended after " / " to each row of lista whose
    // columns differ from the expected text (tests/support/WrittenRows renders them).
    void confereResto(QStringList& lista, const QString& onde, const char* colunas,
                      const QString& esperado) const;

    int empresa;
    QString nivel;
    // The checks' clock reads noon (installed while the bench lives).
    kdv::base::ManualClock relogio{QDateTime(QDate::currentDate(), QTime(12, 0))};
    AuditDatabase base;
    ScriptedMessages caixas;
    ScriptedModalRunner modal;
};

}  // namespace kdv::test
