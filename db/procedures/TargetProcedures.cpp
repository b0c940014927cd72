#include "db/procedures/EmbeddedProcedures.h"

#include <QStringList>
#include <optional>
#include <vector>

#include "carto/core/Segment.h"

namespace kdv::db {

namespace {

// The alert types a customer's alert rule may name: the alerts (classes below 100) with whether
// each is raised after a distance or a time, by description.
ProcResult alertasDisponiveis(ProcedureContext& context, QList<ProcParam>&) {
    ProcResult result;
    result.resultSets =
        context
            .execute(QStringLiteral(
                "SELECT cdTpNConf, dstiponconf AS dsTipoNConf, ISNULL(flPermiteDistancia, 0) AS "
                "flPermiteDistancia, ISNULL(flPermiteTempo, 0) AS flPermiteTempo FROM TipoNConf "
                "WHERE cdClasseNConf < 100 ORDER BY dstiponconf"))
            .resultSets;
    return result;
}

// The ring of a target's polygon as the map page writes it: "lon lat," pairs, the first vertex
// repeated at the end, then "|" and the ring backwards. Only the ring before "|" is read; the
// repeated vertex is dropped. Nothing when a pair is not two numbers or fewer than three remain.
std::optional<std::vector<carto::TFloatPoint>> anelDoPoligono(const QString& texto) {
    std::vector<carto::TFloatPoint> anel;
    const QString ida = texto.section(u'|', 0, 0);
    for (const QString& par : ida.split(u',', Qt::SkipEmptyParts)) {
        const QStringList numeros = par.simplified().split(u' ', Qt::SkipEmptyParts);
        if (numeros.isEmpty())
            continue;
        bool okLon = false, okLat = false;
        carto::TFloatPoint p;
        if (numeros.size() == 2) {
            p.X = numeros[0].toDouble(&okLon);
            p.Y = numeros[1].toDouble(&okLat);
        }
        if (!okLon || !okLat)
            return std::nullopt;
        anel.push_back(p);
    }
    if (anel.size() > 1 && anel.front() == anel.back())
        anel.pop_back();
    if (anel.size() < 3)
        return std::nullopt;
    return anel;
}

// Whether two edges of the ring that do not follow each other meet.
bool arestasCruzam(const std::vector<carto::TFloatPoint>& anel) {
    const size_t n = anel.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // the closing edge follows the first
            if (carto::IntersectSegSeg(anel[i], anel[(i + 1) % n], anel[j], anel[(j + 1) % n])
                    .Cross)
                return true;
        }
    return false;
}

ProcResult codigoErro(int codigo) {
    ResultSet rs;
    rs.columns.append(Column{QStringLiteral("CodErro"), QStringLiteral("int"), QMetaType::Int});
    rs.rows.append(QVariantList{codigo});
    ProcResult r;
    r.resultSets.append(rs);
    return r;
}

// SPGRAVAPOLIGONO (target, polygon text): the text kept in the target's dsCoordPoligono and its
// vertices, in drawing order, in ALVOPOLIGONO. CodErro 0 when stored, 1 when two edges of the
// ring cross, 2 when the target does not exist; a text that is no ring is an error.
ProcResult gravaPoligono(ProcedureContext& context, QList<ProcParam>& params) {
    const QVariant alvo = procParam(params, QStringLiteral("CDALVO"));
    const QString texto = procParam(params, QStringLiteral("DSPOLIGONO")).toString();
    const auto anel = anelDoPoligono(texto);
    if (alvo.isNull() || !anel)
        throw EngineError(QStringLiteral("SPGRAVAPOLIGONO: o texto recebido não é um polígono "
                                         "válido."),
                          50000);
    if (arestasCruzam(*anel))
        return codigoErro(1);
    const Params p{{QStringLiteral("CDALVO"), alvo.toInt()}};
    return withWriteLock(context, [&] {
        const ExecResult existe =
            context.execute(QStringLiteral("SELECT CDALVO FROM ALVO WHERE CDALVO = :CDALVO"), p);
        if (existe.resultSets.isEmpty() || existe.resultSets.first().rows.isEmpty())
            return codigoErro(2);
        context.execute(QStringLiteral("DELETE FROM ALVOPOLIGONO WHERE CDALVO = :CDALVO"), p);
        int ordem = 0;
        for (const carto::TFloatPoint& v : *anel)
            context.execute(QStringLiteral("INSERT INTO ALVOPOLIGONO (CDALVO, NRORDEM, VLLAT, "
                                           "VLLONG) VALUES (:CDALVO, :ORDEM, :LAT, :LON)"),
                            {{QStringLiteral("CDALVO"), alvo.toInt()},
                             {QStringLiteral("ORDEM"), ++ordem},
                             {QStringLiteral("LAT"), v.Y},
                             {QStringLiteral("LON"), v.X}});
        context.execute(
            QStringLiteral("UPDATE ALVO SET DSCOORDPOLIGONO = :TEXTO WHERE CDALVO = "
                           ":CDALVO"),
            {{QStringLiteral("TEXTO"), texto.toUtf8()}, {QStringLiteral("CDALVO"), alvo.toInt()}});
        return codigoErro(0);
    });
}

// SPRETORNAPONTOSPOLIGONO (target): the vertices of the target's stored polygon in drawing
// order (VLLAT, VLLONG); none when the target keeps no polygon.
ProcResult pontosPoligono(ProcedureContext& context, QList<ProcParam>& params) {
    return selectResult(
        context,
        QStringLiteral("SELECT P.VLLAT, P.VLLONG FROM ALVOPOLIGONO P INNER JOIN ALVO A ON "
                       "A.CDALVO = P.CDALVO WHERE P.CDALVO = :CDALVO AND A.DSCOORDPOLIGONO IS NOT "
                       "NULL ORDER BY P.NRORDEM"),
        {{QStringLiteral("CDALVO"), procParam(params, QStringLiteral("CDALVO"))}});
}

}  // namespace

void registerTargetProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("SPLISTAALERTACLIENTEDISPONIVEL"), {}, alertasDisponiveis);
    registry.add(QStringLiteral("SPGRAVAPOLIGONO"),
                 {QStringLiteral("CDALVO"), QStringLiteral("DSPOLIGONO")}, gravaPoligono);
    registry.add(QStringLiteral("SPRETORNAPONTOSPOLIGONO"), {QStringLiteral("CDALVO")},
                 pontosPoligono);
}

}  // namespace kdv::db
