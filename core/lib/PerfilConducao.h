#pragma once
// The driving-time events of a customer's driving profile: the alert grid's row descriptions, and
// for each the suffix of its five flag and type columns and its time column on PerfilConducaoCli.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <utility>

namespace kdv::db {
class Connection;
}

namespace kdv {

struct EventoPerfilConducao {
    const char* descricao;  // as the alert grid shows it
    const char* sufixo;     // flGeraAlerta<S>, flGeraAlerta<S>Baixado, flGeraNConf<S>, ...
    const char* colunaTempo;
};

// The ten events in the grid's order.
const std::array<EventoPerfilConducao, 10>& EventosPerfilConducao();
// The event a grid row stands for; nullptr for a description outside the table.
const EventoPerfilConducao* EventoPorDescricao(const QString& descricao);

// The tolerance of a speed limit: the speed plus a tenth, a half going to the even neighbour
// (85 gives 94, 75 gives 82).
int ToleranciaVelocidade(int velocidade);

// The one writer of a customer's profile row; a customer has at most one (unique on cdCli). The
// columns go onto the customer's row, which is inserted when there is none: the insert stamps
// cdOpIncl/dtIncl, every write cdOpAlter/dtAlter. Runs on the caller's connection and
// transaction; returns the profile's key. The column names are the program's, never input.
int GravaPerfilConducaoCli(db::Connection& banco, int cdCli,
                           const QList<std::pair<QString, QVariant>>& colunas, int operador,
                           const QDateTime& agora);

}  // namespace kdv
