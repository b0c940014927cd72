// spRetornaGridPerfilConducaoCli (cdCli): the alert grid of a customer's driving profile. Always
// the ten driving-time events in their fixed order, each with the profile row's time as "hh:mm"
// (empty when not set), its four flags, its non-conformity type and the profile's key; a customer
// without a profile gets the ten rows with nothing but the description.

#include "core/lib/PerfilConducao.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

QString hhmm(const QVariant& minutos) {
    if (minutos.isNull())
        return QString();
    const int m = minutos.toInt();
    return QStringLiteral("%1:%2")
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

ProcResult gradePerfil(ProcedureContext& context, QList<ProcParam>& params) {
    const ExecResult perfil =
        context.execute(QStringLiteral("SELECT * FROM PerfilConducaoCli WHERE cdCli = :cdCli"),
                        {{QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}});
    const ResultSet* linha = perfil.resultSets.isEmpty() || perfil.resultSets.first().rows.isEmpty()
                                 ? nullptr
                                 : &perfil.resultSets.first();
    const auto valor = [linha](const QString& coluna) -> QVariant {
        if (!linha)
            return {};
        const int i = linha->columnIndex(coluna);
        return i < 0 ? QVariant() : linha->rows.first().value(i);
    };
    ResultSet grade;
    const auto coluna = [&grade](const char* nome, QMetaType::Type tipo, const char* declarado) {
        grade.columns.append({QString::fromLatin1(nome), QString::fromLatin1(declarado), tipo});
    };
    coluna("dsDescricao", QMetaType::QString, "varchar(36)");
    coluna("vlTempo", QMetaType::QString, "varchar(5)");
    coluna("flGeraAlerta", QMetaType::Int, "int");
    coluna("flGeraAlertaBaixado", QMetaType::Int, "int");
    coluna("flGeraNConf", QMetaType::Int, "int");
    coluna("flGeraNConfBaixado", QMetaType::Int, "int");
    coluna("cdTpNconf", QMetaType::Int, "int");
    coluna("cdPerfilConducaoCli", QMetaType::Int, "int");
    for (const EventoPerfilConducao& e : EventosPerfilConducao()) {
        const QString s = QString::fromLatin1(e.sufixo);
        grade.rows.append(
            {QString::fromUtf8(e.descricao), hhmm(valor(QString::fromLatin1(e.colunaTempo))),
             valor(QStringLiteral("flGeraAlerta") + s),
             valor(QStringLiteral("flGeraAlerta") + s + QStringLiteral("Baixado")),
             valor(QStringLiteral("flGeraNConf") + s),
             valor(QStringLiteral("flGeraNConf") + s + QStringLiteral("Baixado")),
             valor(QStringLiteral("cdTpNconf") + s), valor(QStringLiteral("cdPerfilConducaoCli"))});
    }
    ProcResult r;
    r.resultSets.append(grade);
    return r;
}

}  // namespace

void registerDrivingProfileProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("spRetornaGridPerfilConducaoCli"), {QStringLiteral("cdCli")},
                 gradePerfil);
}

}  // namespace kdv::db
