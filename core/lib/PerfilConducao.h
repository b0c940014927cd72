#pragma once
// The driving-time events of a customer's driving profile: the alert grid's row descriptions, and
// for each the suffix of its five flag and type columns and its time column on PerfilConducaoCli.

#include <QString>
#include <array>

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

}  // namespace kdv
