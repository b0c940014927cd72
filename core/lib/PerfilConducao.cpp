#include "core/lib/PerfilConducao.h"

#include <cstdlib>

namespace kdv {

const std::array<EventoPerfilConducao, 10>& EventosPerfilConducao() {
    static const std::array<EventoPerfilConducao, 10> eventos{{
        {"TEMPO MÁXIMO DIREÇÃO CONTÍNUA", "Direcao", "vlTempoDirecao"},
        {"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA", "PosExcessoDirecao", "vlTempoPosExcessoDirecao"},
        {"TEMPO MÍNIMO DE DESCANSO", "Descanso", "vlTempoDescanso"},
        {"TEMPO MÍNIMO DE ALIMENTAÇÃO", "Alimentacao", "vlTempoAlimentacao"},
        {"TEMPO MÁXIMO DE PERNOITE", "MaxPernoite", "vlTempoMaxPernoite"},
        {"POSSÍVEL EXCESSO DE PERNOITE", "PosExcessoPernoite", "vlTempoPosExcessoPernoite"},
        {"TEMPO MÍNIMO DE PERNOITE", "MinPernoite", "vlTempoMinPernoite"},
        {"JORNADA DE TRABALHO", "JornadaTrabalho", "vlJornadaTrabalho"},
        {"POSSÍVEL EXCESSO DE JORNADA", "PosExcessoJornada", "vlTempoPosExcessoJornada"},
        {"DESCANSO MÍNIMO ENTRE VIAGENS", "MinDescanso", "vlTempoMinDescanso"},
    }};
    return eventos;
}

const EventoPerfilConducao* EventoPorDescricao(const QString& descricao) {
    const QString d = descricao.trimmed();
    for (const EventoPerfilConducao& e : EventosPerfilConducao())
        if (d == QString::fromUtf8(e.descricao))
            return &e;
    return nullptr;
}

int ToleranciaVelocidade(int velocidade) {
    const int onze = velocidade * 11;
    int inteiro = onze / 10;
    const int resto = std::abs(onze % 10);
    const int sinal = onze < 0 ? -1 : 1;
    if (resto > 5 || (resto == 5 && inteiro % 2 != 0))
        inteiro += sinal;
    return inteiro;
}

}  // namespace kdv
