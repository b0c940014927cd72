#pragma once
// What the queue writers, the e-mail commands, the trip routines and the technology objects
// share inside tech/lib: the tracker's monitoring, the note of a command that did not go, an
// integration-log row that must not stop its writer, a one-row read, the mailing of a command
// and its queue row, and a transaction of their own.

#include <QString>
#include <memory>
#include <optional>

#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "tech/lib/EmpresasRastreamento.h"
#include "tech/lib/FilaComandos.h"

namespace kdv::tech::detalhe {

inline const QString kNaoEnviado = QStringLiteral("Não foi possivel enviar o comando ");

// An integration-log row (no rule); a row that cannot be written is dropped silently.
void registra(int cdEmpRastrea, const QString& rotina, const QString& excecao, const QString& acao);

// The monitoring note "Não foi possivel enviar o comando " + texto: operator 0, the
// workstation's time.
void notaNaoEnviado(int cdMonit, const QString& texto);

enum class Situacoes { Ativas, NaoCanceladas };

struct Monitoracao {
    int cdMonit = -1;
    int cdViag = 0;  // 0 when the monitoring has no trip
    QString nrPlaca;
};

// The tracker's newest monitoring (highest cdMonit) in the situations, narrowed to the plate
// when one is given; on AdoDbGeral, failures reach the caller.
std::optional<Monitoracao> monitoracaoDoRastreador(int cdEmpRastrea, const QString& cdEndRastr,
                                                   const QString& nrPlaca, Situacoes situacoes);

// A read through AdoSelectSQL on the connection: the data set on its first row, or null when
// the read failed (the select helper showed why) or found nothing.
std::unique_ptr<data::DataSet> leLinha(const db::Connection& conexao, const QString& sql,
                                       const db::Params& params);

// Mails a body to the technology's gateway for the unit: the first SMTP host, then the
// installation's fallback host; true once one of them took it.
bool enviaEmailGateway(Tecnologia tecnologia, const QString& cdEndRastr, const QString& corpo);

// Logs a command that went out by e-mail: a CMDVEIC row (flsituacao 1) for the vehicle that
// carries the tracker of that company, read and written on the route's connection. Failures of
// the read count as no vehicle; other errors reach the caller.
enum class LinhaEmail { SemVeiculo, Gravada, Falhou };
LinhaEmail gravaLinhaEmail(const QString& dsComando, int cdOp, int cdEmpRastrea,
                           const QString& cdEndRastr, RotaFila rota);

// A transaction of its own on the connection unless the caller holds one; rolled back unless
// confirmed.
class Transacao {
public:
    explicit Transacao(db::Connection& conexao)
        : conexao_(conexao), propria_(!conexao.inTransaction()) {
        if (propria_)
            conexao_.beginTransaction();
    }
    ~Transacao() {
        if (propria_ && !encerrada_) {
            try {
                conexao_.rollback();
            } catch (const std::exception&) {
            }
        }
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void confirma() {
        if (propria_)
            conexao_.commit();
        encerrada_ = true;
    }

private:
    db::Connection& conexao_;
    bool propria_;
    bool encerrada_ = false;
};

}  // namespace kdv::tech::detalhe
