// The tracking-technology lists of a customer's rules: the command groups linked to a rule with
// their configured commands, the link's "requires on-board macros" flag, and the alert types
// linked to a rule (or to the customer as a whole, with no rule) by trip-authorization state.

#include <QSet>

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

constexpr int kErroUsuario = 50000;

// A code handed as number or text; an empty text, the word NULL or none: no code.
QVariant codigo(const QVariant& v) {
    if (v.isNull())
        return {};
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariant parametro(const QList<ProcParam>& params, const char* nome) {
    return codigo(procParam(params, QLatin1String(nome)));
}

// TabSPGrupoCMDGRVinculados (cdCli, cdGrupoCmdEmpRastr, cdGerRiscoCli): the command groups linked
// to the customer's rules, only that group and only that rule when given, by group name. Each row
// carries the rule's name, "Sim" or "N?o" for its tracking, logistics, escort and
// phone-monitoring services and for the link's "requires on-board macros".
ProcResult gruposVinculados(ProcedureContext& c, QList<ProcParam>& params) {
    const auto simNao = [](const char* coluna, const char* nome) {
        return QStringLiteral("CASE WHEN %1 = 1 THEN 'Sim' ELSE 'N?o' END AS %2")
            .arg(QLatin1String(coluna), QLatin1String(nome));
    };
    const QString sql =
        QStringLiteral("SELECT R.cdGerRiscoCli, R.dsNomeRegra, ") +
        QStringList{simNao("R.flRastr", "dsRastreamento"),
                    simNao("R.flViagemLogistica", "dsLogistica"),
                    simNao("R.flViagemEscolta", "dsEscolta"),
                    simNao("R.flMonitFone", "dsTeleMonitoramento")}
            .join(QStringLiteral(", ")) +
        QStringLiteral(", G.cdGrupoCmdEmpRastr, G.dsNomeGrCmdEmpRastr, ") +
        simNao("L.FLEXIGEMACROEMBVIAG", "dsExigeMacroEmbViag") +
        QStringLiteral(
            " FROM GERRISCOCLIEMPRAST L INNER JOIN GerRiscoCli R ON R.cdGerRiscoCli = "
            "L.CDGERRISCOCLI INNER JOIN GrupoCmdEmpRastr G ON G.cdGrupoCmdEmpRastr = "
            "L.CDGRUPOCMDEMPRASTR WHERE L.CDCLI = :CDCLI AND (:GRUPO IS NULL OR "
            "L.CDGRUPOCMDEMPRASTR = :GRUPO) AND (:REGRA IS NULL OR L.CDGERRISCOCLI = :REGRA) "
            "ORDER BY G.dsNomeGrCmdEmpRastr, G.cdGrupoCmdEmpRastr, R.cdGerRiscoCli");
    return selectResult(c, sql,
                        {{QStringLiteral("CDCLI"), parametro(params, "cdCli")},
                         {QStringLiteral("GRUPO"), parametro(params, "cdGrupoCmdEmpRastr")},
                         {QStringLiteral("REGRA"), parametro(params, "cdGerRiscoCli")}});
}

// TabSPListaEmpRastrCfgGrupoCMD (cdGrupoCmdEmpRastr): the group's commands by sequence, "P" to be
// loaded in the unit and "N" not, each with its command's text and its company's name.
ProcResult comandosGrupo(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(
        c,
        QStringLiteral(
            "SELECT G.flTpGrupoConfigurado AS FLTPGRUPOCONFIGURADO, G.cdSeqCmd AS CDSEQCMD, "
            "M.DSCMD AS DSCMD, P.dsNome AS DSEMPRASTREA FROM CfgGrupoCmdEmpRastr G LEFT JOIN CMD "
            "M ON M.CDCOMANDO = G.cdComando LEFT JOIN CADASTROPFJ P ON P.CdPFJ = G.cdEmpRastrea "
            "WHERE G.cdGrupoCmdEmpRastr = :GRUPO ORDER BY G.cdSeqCmd"),
        {{QStringLiteral("GRUPO"), parametro(params, "cdGrupoCmdEmpRastr")}});
}

// TabSPGerRiscoGrupoCMDInsereAltera (cdGrupoCmdEmpRastr, cdCli, flExigeMacroEmbViag, cdOp,
// cdGerRiscoCli): the flag text "NULL" removes the rule's link to the group; 0 or 1 creates the
// link or changes its flag. Any other flag, or a group or rule that does not exist, is refused.
ProcResult insereAlteraGrupo(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant grupo = parametro(params, "cdGrupoCmdEmpRastr");
    const QVariant cliente = parametro(params, "cdCli");
    const QVariant regra = parametro(params, "cdGerRiscoCli");
    const QVariant operador = parametro(params, "cdOp");
    const QVariant flagDado = procParam(params, QStringLiteral("flExigeMacroEmbViag"));
    const QString flag =
        flagDado.isNull() ? QStringLiteral("NULL") : flagDado.toString().trimmed().toUpper();
    const Params chave{
        {QStringLiteral("G"), grupo}, {QStringLiteral("R"), regra}, {QStringLiteral("C"), cliente}};
    return withWriteLock(c, [&] {
        if (flag == QLatin1String("NULL")) {
            c.execute(QStringLiteral("DELETE FROM GERRISCOCLIEMPRAST WHERE CDGRUPOCMDEMPRASTR = :G "
                                     "AND CDGERRISCOCLI = :R AND CDCLI = :C"),
                      chave);
            return ProcResult{};
        }
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            throw EngineError(QStringLiteral("Valor inválido para exige embarcado: %1").arg(flag),
                              kErroUsuario);
        const auto existe = [&](const QString& sql) {
            const ExecResult r = c.execute(sql, chave);
            return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
        };
        if (!existe(
                QStringLiteral("SELECT 1 FROM GrupoCmdEmpRastr WHERE cdGrupoCmdEmpRastr = :G")) ||
            !existe(QStringLiteral(
                "SELECT 1 FROM GerRiscoCli WHERE cdGerRiscoCli = :R AND CdCli = :C")))
            throw EngineError(QStringLiteral("Grupo de comandos ou regra inexistente."),
                              kErroUsuario);
        Params valores = chave;
        valores.set(QStringLiteral("F"), flag.toInt());
        valores.set(QStringLiteral("OP"), operador);
        if (existe(QStringLiteral("SELECT 1 FROM GERRISCOCLIEMPRAST WHERE CDGRUPOCMDEMPRASTR = :G "
                                  "AND CDGERRISCOCLI = :R AND CDCLI = :C")))
            c.execute(QStringLiteral("UPDATE GERRISCOCLIEMPRAST SET FLEXIGEMACROEMBVIAG = :F, CDOP "
                                     "= :OP, DTALTER = GETDATE() WHERE CDGRUPOCMDEMPRASTR = :G "
                                     "AND CDGERRISCOCLI = :R AND CDCLI = :C"),
                      valores);
        else
            c.execute(QStringLiteral("INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, "
                                     "CDGERRISCOCLI, FLEXIGEMACROEMBVIAG, CDOP, DTINCL) VALUES "
                                     "(:C, :G, :R, :F, :OP, GETDATE())"),
                      valores);
        return ProcResult{};
    });
}

// The links of one level: the rule's, or the customer's own when no rule is given.
const QString kNivel =
    QStringLiteral("A.cdCli = :CDCLI AND ISNULL(A.cdGerRiscoCli, 0) = ISNULL(:REGRA, 0)");

Params nivel(const QList<ProcParam>& params) {
    return {{QStringLiteral("CDCLI"), parametro(params, "cdCli")},
            {QStringLiteral("REGRA"), parametro(params, "cdGerRiscoCli")}};
}

// TabSPAlertaViolacaoCliDisponiveis (cdCli, cdGerRiscoCli): the alert types (classes below 100)
// the level links in no state, by name.
ProcResult alertasDisponiveis(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(c,
                        QStringLiteral("SELECT T.cdTpNConf AS cdtpnconf, T.dstiponconf AS "
                                       "dstiponconf FROM TipoNConf T WHERE T.cdClasseNConf < 100 "
                                       "AND NOT EXISTS (SELECT 1 FROM AlertaViolacaoCli A WHERE ") +
                            kNivel +
                            QStringLiteral(" AND A.cdTpNConf = T.cdTpNConf) ORDER BY "
                                           "T.dstiponconf, T.cdTpNConf"),
                        nivel(params));
}

// TabSPAlertaViolacaoCliVinculados (cdCli, cdGerRiscoCli, flViagIniciada): the types the level
// links in that state, by name.
ProcResult alertasVinculados(ProcedureContext& c, QList<ProcParam>& params) {
    Params p = nivel(params);
    p.set(QStringLiteral("ESTADO"), parametro(params, "flViagIniciada"));
    return selectResult(
        c,
        QStringLiteral("SELECT T.cdTpNConf AS cdTpNConf, T.dstiponconf AS dsTipoNConf FROM "
                       "AlertaViolacaoCli A INNER JOIN TipoNConf T ON T.cdTpNConf = A.cdTpNConf "
                       "WHERE ") +
            kNivel +
            QStringLiteral(" AND A.flViagIniciada = :ESTADO ORDER BY T.dstiponconf, T.cdTpNConf"),
        p);
}

// The codes of a comma list (blank pieces skipped, each code once); a piece that is no whole
// number is refused.
QList<int> codigosDaLista(const QVariant& lista) {
    QList<int> codigos;
    QSet<int> vistos;
    for (const QString& peca : lista.toString().split(QLatin1Char(','))) {
        if (peca.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int n = peca.trimmed().toInt(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("Código de alerta inválido: %1").arg(peca.trimmed()),
                              kErroUsuario);
        if (!vistos.contains(n)) {
            vistos.insert(n);
            codigos << n;
        }
    }
    return codigos;
}

// TabSPAlertaViolacaoCliInsere (cdCli, cdGerRiscoCli, dsTpNConf, cdOp, flViagIniciada): links the
// listed types in that state, all or none; a link already there is left as it is, an unknown
// type is refused.
ProcResult alertasInsere(ProcedureContext& c, QList<ProcParam>& params) {
    const QList<int> codigos = codigosDaLista(procParam(params, QStringLiteral("dsTpNConf")));
    const QVariant estado = parametro(params, "flViagIniciada");
    if (estado.isNull() || (estado.toInt() != 0 && estado.toInt() != 1))
        throw EngineError(QStringLiteral("Estado da autorização de embarque inválido."),
                          kErroUsuario);
    return withWriteLock(c, [&] {
        for (int cd : codigos) {
            Params p = nivel(params);
            p.set(QStringLiteral("TIPO"), cd);
            p.set(QStringLiteral("ESTADO"), estado);
            p.set(QStringLiteral("OP"), parametro(params, "cdOp"));
            const ExecResult tipo =
                c.execute(QStringLiteral("SELECT 1 FROM TipoNConf WHERE cdTpNConf = :TIPO"), p);
            if (tipo.resultSets.isEmpty() || tipo.resultSets.first().rows.isEmpty())
                throw EngineError(QStringLiteral("Código de alerta inválido: %1").arg(cd),
                                  kErroUsuario);
            c.execute(QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, "
                                     "cdTpNConf, flViagIniciada, cdOp, dtIncl) SELECT :CDCLI, "
                                     ":REGRA, :TIPO, :ESTADO, :OP, GETDATE() WHERE NOT EXISTS "
                                     "(SELECT 1 FROM AlertaViolacaoCli A WHERE ") +
                          kNivel +
                          QStringLiteral(" AND A.cdTpNConf = :TIPO AND A.flViagIniciada = "
                                         ":ESTADO)"),
                      p);
        }
        return ProcResult{};
    });
}

// TabSPAlertaViolacaoCliExclui (cdCli, cdGerRiscoCli, dsTpNConf, cdOp): the listed types' links
// go in both states (the call names no state).
ProcResult alertasExclui(ProcedureContext& c, QList<ProcParam>& params) {
    const QList<int> codigos = codigosDaLista(procParam(params, QStringLiteral("dsTpNConf")));
    return withWriteLock(c, [&] {
        for (int cd : codigos) {
            Params p = nivel(params);
            p.set(QStringLiteral("TIPO"), cd);
            c.execute(QStringLiteral("DELETE FROM AlertaViolacaoCli WHERE cdAlertaViolacaoCli IN "
                                     "(SELECT A.cdAlertaViolacaoCli FROM AlertaViolacaoCli A "
                                     "WHERE ") +
                          kNivel + QStringLiteral(" AND A.cdTpNConf = :TIPO)"),
                      p);
        }
        return ProcResult{};
    });
}

QStringList nomes(std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* n : l)
        r << QLatin1String(n);
    return r;
}

}  // namespace

void registerRuleTechnologyProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("TabSPGrupoCMDGRVinculados"),
                 nomes({"cdCli", "cdGrupoCmdEmpRastr", "cdGerRiscoCli"}), gruposVinculados,
                 {{QStringLiteral("cdgrupocmdemprastr"), QVariant()},
                  {QStringLiteral("cdgerriscocli"), QVariant()}});
    registry.add(QStringLiteral("TabSPListaEmpRastrCfgGrupoCMD"), nomes({"cdGrupoCmdEmpRastr"}),
                 comandosGrupo);
    registry.add(
        QStringLiteral("TabSPGerRiscoGrupoCMDInsereAltera"),
        nomes({"cdGrupoCmdEmpRastr", "cdCli", "flExigeMacroEmbViag", "cdOp", "cdGerRiscoCli"}),
        insereAlteraGrupo);
    registry.add(QStringLiteral("TabSPAlertaViolacaoCliDisponiveis"),
                 nomes({"cdCli", "cdGerRiscoCli"}), alertasDisponiveis,
                 {{QStringLiteral("cdgerriscocli"), QVariant()}});
    registry.add(QStringLiteral("TabSPAlertaViolacaoCliVinculados"),
                 nomes({"cdCli", "cdGerRiscoCli", "flViagIniciada"}), alertasVinculados);
    registry.add(QStringLiteral("TabSPAlertaViolacaoCliInsere"),
                 nomes({"cdCli", "cdGerRiscoCli", "dsTpNConf", "cdOp", "flViagIniciada"}),
                 alertasInsere);
    registry.add(QStringLiteral("TabSPAlertaViolacaoCliExclui"),
                 nomes({"cdCli", "cdGerRiscoCli", "dsTpNConf", "cdOp"}), alertasExclui);
}

}  // namespace kdv::db
