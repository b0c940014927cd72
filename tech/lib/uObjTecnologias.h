#pragma once
// The technology object: changes a vehicle's position interval (AlteraPPM) and asks its unit for
// one extra position (SolicitaPosicaoAdicional) the way its technology's row of
// PerfisTecnologia() says. An object lives for one call, on the connection it is given.

#include <QString>
#include <memory>
#include <optional>

#include "tech/lib/PerfisTecnologia.h"

class QObject;

namespace kdv::db {
class Connection;
}

namespace kdv::tech {

class TObjTecnologias {
public:
    TObjTecnologias(const PerfilTecnologia& perfil, QObject* dono, db::Connection& conexao);
    TObjTecnologias(const TObjTecnologias&) = delete;
    TObjTecnologias& operator=(const TObjTecnologias&) = delete;

    // The object of the company's technology; none when the technology has no object.
    static std::unique_ptr<TObjTecnologias> Cria(int cdEmpRastrea, QObject* dono,
                                                 db::Connection& conexao);

    const PerfilTecnologia& Perfil() const { return perfil_; }
    QObject* Dono() const { return dono_; }

    // Queues the technology's interval command and records the interval on the monitoring
    // (Autotrac: only records it). Refusals answer False: with mostraMensagens after a box
    // (caption "Atenção"), without it silently, but for a row that could not be queued, which
    // leaves a monitoring note. ignoraGuarda skips TimerJaSetado. duracao is the position-request
    // duration in minutes (-1 none), for the technologies that take one.
    bool AlteraPPM(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca, int cdViag,
                   int cdMonit, int cdVeic, int intervalo, int cdOp, bool mostraMensagens,
                   bool ignoraGuarda, int duracao = -1);

    // The command an interval chooses in the technology's table and the interval the monitoring
    // then records; none when the table has no code for it. The codes for an interval below 0
    // or above 60 are chosen only when no message is shown.
    struct Escolha {
        int cdComando;
        int registrado;
    };
    static std::optional<Escolha> EscolheComando(const AlteracaoIntervalo& a, int intervalo,
                                                 bool mostra);

    // False when the monitoring's unit already reports at that interval (a superfluous change),
    // after the monitoring note that says so; Jabur's units are never refused this way.
    bool TimerJaSetado(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit, int intervalo,
                       int cdOp, bool ignoraGuarda);

    // The binary text of a position-request command: dsCmdBin up to its first "-", then "-" and
    // the code of the duration in hours for the unit's level; the code becomes the duration.
    void CodigoDuracaoHoras(int horas, const QString& nivel, QString& binario,
                            const QString& dsCmdBin);

    // Queues (TRM: mails) the position command; False when nothing went, without a word.
    bool SolicitaPosicaoAdicional(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit,
                                  int cdViag);

    // Whether the last AlteraPPM was refused because the same command was queued less than 5
    // minutes before.
    bool RecusouRepeticao() const { return recusouRepeticao_; }

    // The position-request duration of the call in progress, in hours.
    int Duracao() const { return duracao_; }
    // The unit's on-board level the interval row carries (IriSat), set before the call.
    const QString& Nivel() const { return nivel_; }
    void DefineNivel(const QString& nivel) { nivel_ = nivel; }

private:
    bool alteraIntervaloFila(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca,
                             int cdViag, int cdMonit, int cdVeic, int intervalo, int cdOp,
                             bool mostraMensagens, bool ignoraGuarda, int duracao);
    bool posicaoNaFila(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit, int cdViag);
    bool posicaoPorEmail(int cdEmpRastrea, const QString& cdEndRastr);

    const PerfilTecnologia& perfil_;
    QObject* dono_;
    db::Connection& conexao_;
    int duracao_ = 0;
    QString nivel_;
    bool recusouRepeticao_ = false;
};

}  // namespace kdv::tech
