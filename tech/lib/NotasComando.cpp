/*
 * Words the notes about commands sent outside the permitted driving time and records a note on a
 * monitoring. The two text functions only build strings; the caller passes the result to
 * GravaNotaComando, which stores it under the current user.
 */
#include "tech/lib/NotasComando.h"

#include "core/lib/UHistoricoViag.h"
#include "core/lib/USessao.h"

namespace kdv::tech {

QString NotaForaHorarioRodar(const QString& comando, bool curta) {
    if (curta)
        return QStringLiteral("O comando ") + comando +
               QStringLiteral(" foi enviado fora do horário permitido para rodar.");
    return QStringLiteral("O comando ") + comando +
           QStringLiteral(" foi enviado fora do horario permitido para rodar, ") +
           QStringLiteral("definido no Cadastro do Cliente, na Regra de GR ou em uma Instrucao.");
}

QString NotaForaHorarioRegra(const QString& comando) {
    return QStringLiteral("O comando ") + comando + QStringLiteral(" foi enviado FORA ") +
           QStringLiteral(
               "do horario permitido para rodar, determinado na Regra de GR ou pela "
               "Instrucao, ") +
           QStringLiteral("embora estivesse selecionado para nao ser enviado.");
}

bool GravaNotaComando(int cdMonit, const QString& texto, bool comDtAlter) {
    // toInt gives 0 for a user code that is not a number, and the note is then stored with 0.
    return lib::GravaCheckPointOperador(cdMonit, CodigoUsuario().toInt(), texto, comDtAlter);
}

}  // namespace kdv::tech
