/*
 * Builds the query and the grid colouring for the supervisor notices of one monitoring. The query
 * returns flSituacao and dtBaixa, and the grid columns work out a row's state from those same two
 * fields when a cell is painted, so a statement feeding these columns must keep both names.
 */
#include "trips/AvisosSupervisor.h"

#include <QColor>

#include "platform/data/DataSet.h"

namespace kdv::trips {

// condicao lands directly after :CDMONIT and before ORDER BY, so it must bring its own leading
// space and AND, as in " AND m.flSituacao = 0". The outer joins keep a notice whose reason or
// operator has no match.
QString SqlAvisosSupervisor(const QString& condicao) {
    return QStringLiteral(
               "SELECT m.cdmonitHistSuper, m.cdMonit, m.flMotivoSuper, c.dsDesc AS dsMotivo, "
               "m.dsMotivoSupervisor, m.flSupervisor, CASE m.flSupervisor WHEN 1 THEN 'SUPER' "
               "WHEN 2 THEN 'GRS' ELSE 'SINISTRO' END AS dsSupervisor, m.flSituacao, "
               "m.flPrioridade, m.dtIncl, oi.DSNOMEOP AS dsOpIncl, m.dtLeitura, ol.DSNOMEOP AS "
               "dsOpLeitura, m.dtBaixa, ob.DSNOMEOP AS dsOpBaixa FROM MONITHISTSUPER m LEFT OUTER "
               "JOIN COMBOFIXA c ON c.dsChave = 'MOTSUPER' AND c.cdCodigo = m.flMotivoSuper LEFT "
               "OUTER JOIN OP oi ON oi.CDOP = m.cdOpIncl LEFT OUTER JOIN OP ol ON ol.CDOP = "
               "m.cdOpLeitura LEFT OUTER JOIN OP ob ON ob.CDOP = m.cdOpBaixa WHERE m.cdMonit = "
               ":CDMONIT%1 ORDER BY m.dtIncl DESC, m.cdmonitHistSuper DESC")
        .arg(condicao);
}

namespace {

enum class Estado { NaoLido, LidoAberto, Baixado };

// flSituacao is tested first: 0 or NULL is unread even when dtBaixa is filled.
Estado estado(const data::RecordView& r) {
    if (r.value(QStringLiteral("flSituacao")).toInt() == 0)
        return Estado::NaoLido;
    return r.value(QStringLiteral("dtBaixa")).isNull() ? Estado::LidoAberto : Estado::Baixado;
}

}  // namespace

QList<controls::GridColumn> ColunasAvisosSupervisor(
    const QList<std::pair<const char*, const char*>>& campos) {
    QList<controls::GridColumn> colunas;
    for (const auto& [campo, titulo] : campos) {
        controls::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
        c.background = [](const data::RecordView& r) {
            switch (estado(r)) {
                case Estado::NaoLido:
                    return QColor(Qt::red);
                case Estado::LidoAberto:
                    return QColor(Qt::blue);
                default:
                    return QColor(Qt::white);
            }
        };
        c.foreground = [](const data::RecordView& r) {
            return estado(r) == Estado::Baixado ? QColor(Qt::gray) : QColor(Qt::white);
        };
        colunas << c;
    }
    return colunas;
}

}  // namespace kdv::trips
