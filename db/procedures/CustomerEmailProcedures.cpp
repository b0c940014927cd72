// The non-conformity types that each e-mail type of a customer sends.

#include <QSet>

#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/DbError.h"

namespace kdv::db {

namespace {

constexpr int kErroUsuario = 50000;  // the server's number for an error raised by a procedure

// TabSPGravaTipoEmailNConf (cdCli, cdOp, cdTpEmail, dsTpNConf): makes the customer's links of
// that e-mail type equal to the codes of dsTpNConf ("," separated; empty removes them all). Each
// link added writes a HistTipoEmailNConf row with flAcao 1, each removed one with 0, both with
// the operator and the server time. A code that is not a number refuses the whole list; nothing
// is written unless everything is.
ProcResult gravaTipoEmailNConf(ProcedureContext& c, QList<ProcParam>& params) {
    Params p;
    p.set(QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli")));
    p.set(QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp")));
    p.set(QStringLiteral("TPEMAIL"), procParam(params, QStringLiteral("cdTpEmail")));
    const QString lista = procParam(params, QStringLiteral("dsTpNConf")).toString();

    QList<int> novos;
    for (const QString& parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EngineError(
                QStringLiteral("Código de tipo de não conformidade inválido: %1").arg(parte),
                kErroUsuario);
        if (!novos.contains(codigo))
            novos << codigo;
    }

    return withWriteLock(c, [&] {
        const ExecResult atuais =
            c.execute(QStringLiteral("SELECT cdTpNConf FROM TipoEmailNConf WHERE cdCli = :CLI AND "
                                     "cdTpEmail = :TPEMAIL"),
                      p);
        QSet<int> existentes;
        if (!atuais.resultSets.isEmpty())
            for (const auto& linha : atuais.resultSets.first().rows)
                existentes.insert(linha.value(0).toInt());
        const auto historico = [&](int codigo, int acao) {
            Params h = p;
            h.set(QStringLiteral("NCONF"), codigo);
            h.set(QStringLiteral("ACAO"), acao);
            c.execute(QStringLiteral("INSERT INTO HistTipoEmailNConf (cdCli, cdTpEmail, "
                                     "cdTpNConf, flAcao, cdOpAlter, dtAlter) VALUES (:CLI, "
                                     ":TPEMAIL, :NCONF, :ACAO, :OP, GETDATE())"),
                      h);
        };
        for (const int codigo : existentes) {
            if (novos.contains(codigo))
                continue;
            Params d = p;
            d.set(QStringLiteral("NCONF"), codigo);
            c.execute(QStringLiteral("DELETE FROM TipoEmailNConf WHERE cdCli = :CLI AND "
                                     "cdTpEmail = :TPEMAIL AND cdTpNConf = :NCONF"),
                      d);
            historico(codigo, 0);
        }
        for (const int codigo : novos) {
            if (existentes.contains(codigo))
                continue;
            Params i = p;
            i.set(QStringLiteral("NCONF"), codigo);
            c.execute(QStringLiteral("INSERT INTO TipoEmailNConf (cdCli, cdTpEmail, cdTpNConf) "
                                     "VALUES (:CLI, :TPEMAIL, :NCONF)"),
                      i);
            historico(codigo, 1);
        }
        return ProcResult{};
    });
}

}  // namespace

void registerCustomerEmailProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("TabSPGravaTipoEmailNConf"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdOp"), QStringLiteral("cdTpEmail"),
                  QStringLiteral("dsTpNConf")},
                 gravaTipoEmailNConf);
}

}  // namespace kdv::db
