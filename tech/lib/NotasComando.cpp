#include "tech/lib/NotasComando.h"

#include "core/lib/UConexoes.h"
#include "core/lib/USQL.h"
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
    data::DataSet q(data::ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    const QString sql =
        comDtAlter ? QStringLiteral(
                         "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, "
                         "dtCheckPoint, dsDesc, flOrigem, dtIncl, dtAlter) VALUES (:CDMONIT, "
                         ":CDOP, NULL, NULL, GETDATE(), :DSDESC, 0, GETDATE(), GETDATE())")
                   : QStringLiteral(
                         "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, "
                         "dtCheckPoint, dsDesc, flOrigem, dtIncl) VALUES (:CDMONIT, :CDOP, "
                         "NULL, NULL, GETDATE(), :DSDESC, 0, GETDATE())");
    return AdoExecuteSQL(q, sql,
                         db::Params{{QStringLiteral("CDMONIT"), cdMonit},
                                    {QStringLiteral("CDOP"), CodigoUsuario().toInt()},
                                    {QStringLiteral("DSDESC"), texto}});
}

}  // namespace kdv::tech
