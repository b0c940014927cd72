/*
 * Builds the statement of the trip list and its bound values from a search filter; it runs no
 * query itself. The column names and the computed expressions form one select list, while the
 * filter's conditions and values gather in a single Criterios. montaConsultaViagens puts joins and
 * conditions after that list, repeats the select for the second driver's seat when a CPF is asked,
 * and appends the ordering last. The names of the computed columns also decide how ordemDaColuna
 * writes an ordering, which trocaOrdem can then put into a finished statement.
 */
#include "trips/ConsultaViagens.h"

#include "core/lib/UDatas.h"
#include "core/lib/USQL.h"
#include "platform/base/Decimal.h"

namespace kdv::trips {

// Split once, at the first call, and shared from then on. The pieces are one literal to the
// compiler, so the blank that ends each line keeps its last name apart from the first of the next.
// Names are used as written, after "v.", so each must be a column of viagem.
const QStringList& colunasViagem() {
    static const QStringList colunas = [] {
        QStringList c = QStringLiteral(
                            // integers
                            "cdViag cdOpCancela CdCli cdOpInicio CdOpEncerra cdCidOrig CdCidDest "
                            "CdOpIncl CdOp cdRota CdTransp cdEmpRastrea cdGerRiscoCli "
                            "cdTrechoAtual cdEmbarcador cdViagSolicitaCont cdCarreta1 cdCarreta2 "
                            "cdVeic cdMot1 cdMot2 cdEmpRastreaCarr cdLocalRastr flAlvos "
                            "cdmonitviag vlTempoColeta vlTempoEntrega vlTempoTransferencia "
                            "cdTipoRastreamento cdMonitEvtFim cdEmpRastrea2 vlPercRestanteViag "
                            "cdDocProxDest qtColeta qtEntrega qtTransferencia qtColetado "
                            "qtEntregue qtTransferido cdDocChegada cdUnidadeResp cdOperacao "
                            "cdGerRiscoCliOriginal vlPercPercorridoViag cdPAS cdAreaRisco "
                            // small integers
                            "flSituacao seqTrechoAtual seqPontoAtual flAreaRisco flTpOper "
                            "vlIntervPosNormal vlIntervPosRisco flRespAuto flAnaliseParada "
                            "flTxRotaEmb nrPosRet flViagemLogistica flViagemEscolta flRetorno "
                            "flDtIniAjustada flNaoAlteraTipoRastr flBaixaProgramacao "
                            "flStatusLogistico flIntegradaMobile flAnalisaTransitoLento "
                            "flStatusLogisticoAlterado flViagemVazio "
                            // reals and currency
                            "vlDistAreaRisco vlDistTotal vlDistFim vlDistFimTrecho vlVelocViag "
                            "vlDistPrev vlPeso vlDistRestanteViagem vlLatIni vlLongIni vlLatFim "
                            "vlLongFim vlKMPercorrido vlKMTotalRetorno vlKMPercorridoRotaAnt "
                            "vldistoriginal VLULTPOSLATPARQUE VLULTPOSLONGPARQUE vlCarga "
                            "vlCargaOriginal "
                            // dates and times
                            "dtPrevIni dtPrevFim dtIni dtFim dtIncl dtAlter dtUltProcCerca "
                            "dtAnaliseParada dtPrevFimCalc dtLigarMot dtUltExecKernelLog dtPosIni "
                            "dtPosFim dtIniRetorno dtFimManual DTULTPOSPARQUE dtTransitoLento "
                            "dtAgendamento dtObsPedido dtDevolucao "
                            // texts
                            "flVeicMovIniViag nrDDDCel nrPlacaCavalo nrPlacaCarreta "
                            "nrPlacaCarreta2 nrCPFMot1 nrCPFMot2 nrFoneCel nrControleCarga "
                            "nrFrotaViagem cdEndRastr cdEndRastrCarr cdEndRastr2 dsErroTxRotaEmb "
                            "dsNomeRespViag dsFone1RespViag dsFone2RespViag dsControleViag1 "
                            "dsControleViag2 dsControleViag3 dsControleViag4 dsControleViag5 "
                            "dsControleViag6 dsControleViag7 dsControleViag8 dsControleViag9 "
                            "dsControleViag10 dsMotivoCancela dsObs")
                            .split(u' ', Qt::SkipEmptyParts);
        return c;
    }();
    return colunas;
}

namespace {

// A name of the result and the SQL that computes it. The expressions use the aliases "v" and "r",
// so they only work over the joins that montaConsultaViagens writes.
struct Calculada {
    const char* nome;
    const char* expressao;
};

// Null states read as new; a state outside the four leaves the text empty.
const Calculada kCalculadas[] = {
    {"cdmonit", "v.cdmonitviag"},
    {"dsNomeOpInclViag", "dbo.RETORNADSNOMEACESSOOP(v.CdOpIncl)"},
    {"dsNomeOpInicioViag", "dbo.RETORNADSNOMEACESSOOP(v.cdOpInicio)"},
    {"dsNomeOpEnceViag", "dbo.RETORNADSNOMEACESSOOP(v.CdOpEncerra)"},
    {"dsProdutosViag", "dbo.f_RetornaProdutosDaViagem(v.cdViag)"},
    {"nrCPFNomeMot1",
     "CONCAT(dbo.f_formatarCPFCGC(v.nrCPFMot1), '/', dbo.RETORNADSNOMEPFJ(v.cdMot1))"},
    {"dsSituacaoViag",
     "CASE ISNULL(v.flSituacao, 0) WHEN 0 THEN 'NOVA' WHEN 1 THEN 'EM ANDAMENTO' WHEN 2 THEN "
     "'CONCLUÍDA' WHEN 3 THEN 'CANCELADA' ELSE '' END"},
    {"dsCidadeUFOrig", "dbo.RETORNACIDADEUF(v.cdCidOrig)"},
    {"dsCidadeUFDest", "dbo.RETORNACIDADEUF(v.CdCidDest)"},
    {"flTipoRota", "r.flTipoRota"},
    {"dsRota", "ISNULL(r.dsRota, '')"},
    {"dsNomeEmpRastrea", "dbo.RETORNADSNOMEPFJ(v.cdEmpRastrea)"},
    {"dsNomeTransp", "dbo.RETORNADSNOMEPFJ(v.CdTransp)"},
    {"dsNomeCli", "dbo.RETORNADSNOMEPFJ(v.CdCli)"},
};

QString listaSelecao() {
    QStringList itens;
    for (const QString& c : colunasViagem())
        itens.append(QStringLiteral("v.") + c);
    // Expressions are read as UTF-8 because a state text holds an accented letter; the names are
    // plain ASCII. The first entry comes out as "v.cdmonitviag AS cdmonit".
    for (const Calculada& c : kCalculadas)
        itens.append(QString::fromUtf8(c.expressao) + QStringLiteral(" AS ") +
                     QLatin1String(c.nome));
    return itens.join(QStringLiteral(", "));
}

// One condition with its values; names of values are unique in the statement.
void condicao(Criterios& c, const QString& texto, const QString& nome, const QVariant& valor) {
    // The text must hold ":" followed by the same name, since the value finds its place in the
    // statement by name alone.
    c.linhas.append(texto);
    c.valores.set(nome, valor);
}

// ":<prefixo>1, :<prefixo>2, ..." with the values bound.
QString listaValores(Criterios& c, const QString& prefixo, const QList<int>& valores) {
    QStringList nomes;
    for (int i = 0; i < valores.size(); ++i) {
        // Numbers start at 1: the prefix SITUACAO with the values 0 and 2 gives ":SITUACAO1,
        // :SITUACAO2", bound to 0 and 2. An empty list would give "IN ()", which is no SQL, so
        // callers test for that first.
        const QString nome = prefixo + QString::number(i + 1);
        nomes.append(u':' + nome);
        c.valores.set(nome, valores[i]);
    }
    return nomes.join(QStringLiteral(", "));
}

// "v.<column> = :<column>" when the value is given (an empty text is none).
void igual(Criterios& c, const QString& coluna, const QVariant& valor) {
    // Only an unset, null or empty-text value leaves the condition out; a numeric 0 is a value
    // like another and is compared.
    if (!valor.isValid() || valor.isNull() ||
        (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
        return;
    // Both marks take the column: CDCLI becomes "v.CDCLI = :CDCLI". A column can therefore be
    // given here only once per statement, or the second value would share the first one's name.
    condicao(c, QStringLiteral("v.%1 = :%1").arg(coluna), coluna, valor);
}

}  // namespace

// Taken from kCalculadas, so a computed column added there is selected and can be ordered by
// without a change here.
const QStringList& colunasCalculadas() {
    static const QStringList nomes = [] {
        QStringList n;
        for (const Calculada& c : kCalculadas)
            n.append(QLatin1String(c.nome));
        return n;
    }();
    return nomes;
}

// Conditions stay separate in c.linhas until the end and are joined only in copies, because the
// second select reuses them with one line changed.
ComandoConsulta montaConsultaViagens(const FiltroViagens& f, const QString& ordem) {
    Criterios c;
    igual(c, QStringLiteral("CDCLI"), f.cdCli);
    igual(c, QStringLiteral("CDVIAG"), f.cdViag);
    // The place the driver's condition will take if a CPF is given: 0 with neither customer nor
    // trip, 2 with both. It must be read right before that condition is added, as the second
    // select replaces the line at this index.
    const int linhaCpf = int(c.linhas.size());
    if (!f.cpfMotorista.isEmpty())
        condicao(c, QStringLiteral("v.NRCPFMOT1 = :NRCPFMOT"), QStringLiteral("NRCPFMOT"),
                 f.cpfMotorista);
    igual(c, QStringLiteral("NRPLACACAVALO"), f.placaCavalo);
    igual(c, QStringLiteral("NRPLACACARRETA"), f.placaCarreta);
    // States 0 and 1 give "(v.FLSITUACAO IS NULL OR v.FLSITUACAO IN (:SITUACAO1, :SITUACAO2))".
    // The parentheses keep the OR inside this condition once the others are joined to it.
    if (!f.situacoes.isEmpty())
        c.linhas.append(QStringLiteral("(v.FLSITUACAO IS NULL OR v.FLSITUACAO IN (%1))")
                            .arg(listaValores(c, QStringLiteral("SITUACAO"), f.situacoes)));
    igual(c, QStringLiteral("CDEMPRASTREA"), f.cdEmpRastrea);
    igual(c, QStringLiteral("CDENDRASTR"), f.nrRastreador);
    igual(c, QStringLiteral("CDTRANSP"), f.cdTransp);
    igual(c, QStringLiteral("CDCIDORIG"), f.cdCidOrig);
    igual(c, QStringLiteral("CDCIDDEST"), f.cdCidDest);
    igual(c, QStringLiteral("CDROTA"), f.cdRota);
    // Both ends are needed; with only one of them valid the list is not limited by period.
    if (f.inicio.isValid() && f.fim.isValid()) {
        // a trip not started or not ended passes any period
        const Criterios periodo = MontaFiltroPeriodo(
            QStringLiteral("VE"), QStringLiteral("v.dtIni"), QStringLiteral("v.dtFim"), f.inicio,
            f.fim, QStringLiteral("PERIODO"));
        // The period is built in a Criterios of its own so that its line can be wrapped in the OR.
        // Its values must then be copied over by name, or the placeholders inside the line would
        // have none.
        c.linhas.append(QStringLiteral("(v.dtIni IS NULL OR v.dtFim IS NULL OR %1)")
                            .arg(periodo.linhas.value(0)));
        for (const auto& [nome, valor] : periodo.valores.named())
            c.valores.set(nome, valor);
    }
    // The outer join keeps trips without a route; their dsRota reads as empty text and their
    // flTipoRota as null.
    QString juncoes =
        QStringLiteral(" FROM viagem v LEFT OUTER JOIN rota r ON r.cdrota = v.cdrota");
    // These joins give one row per matching product, so a trip carrying two of the asked products
    // matches twice; the DISTINCT of the first select folds such rows into one.
    if (!f.produtos.isEmpty()) {
        juncoes += QStringLiteral(
            " INNER JOIN viagprod vp ON vp.cdviag = v.cdviag INNER JOIN produtos p ON p.cdprod = "
            "vp.cdprod");
        c.linhas.append(QStringLiteral("vp.cdprod IN (%1)")
                            .arg(listaValores(c, QStringLiteral("PRODUTO"), f.produtos)));
    }
    // Testing the sum lets a range start at 0: 0 and 500 ask for loads from 0 to 500, while 0 and
    // 0 ask for nothing. With a range set, a trip whose vlcarga is null drops out, since BETWEEN
    // is not true for null.
    if (f.valorInicial + f.valorFinal > 0) {
        c.linhas.append(QStringLiteral("v.vlcarga BETWEEN :VALORINICIAL AND :VALORFINAL"));
        // the load's value is money: compared with amounts, never with counts
        c.valores.set(QStringLiteral("VALORINICIAL"),
                      QVariant::fromValue(base::Decimal::fromInt(f.valorInicial)));
        c.valores.set(QStringLiteral("VALORFINAL"),
                      QVariant::fromValue(base::Decimal::fromInt(f.valorFinal)));
    }
    // Added whatever the filter holds, so there is at least one condition and the text after
    // "WHERE" is never empty.
    condicao(c,
             QStringLiteral("v.CDCLI IN (SELECT c.CDCLI FROM CLIENTE c INNER JOIN GRUPOUSUARIOCLI "
                            "g ON g.CDCLI = c.CDCLI INNER JOIN OP o ON o.CDGRUPO = g.CDGRUPO WHERE "
                            "o.CDOP = :CDOPERADOR)"),
             QStringLiteral("CDOPERADOR"), f.cdOperador);

    // A copy, because joining changes the lines and the second select needs them as they were
    // collected.
    QStringList linhas = c.linhas;
    JuntaCriterios(linhas);
    const QString selecao = listaSelecao();
    QString sql = QStringLiteral("select DISTINCT ") + selecao + juncoes +
                  QStringLiteral(" WHERE ") + linhas.join(u' ');
    if (!f.cpfMotorista.isEmpty()) {
        // the same trips with the driver in the second seat, a trip with him in both twice
        QStringList segundo = c.linhas;
        // The swap comes before the joining, while the line at this index is still the bare
        // condition. Both selects use :NRCPFMOT, so the CPF is bound once.
        segundo[linhaCpf] = QStringLiteral("v.NRCPFMOT2 = :NRCPFMOT");
        JuntaCriterios(segundo);
        sql += QStringLiteral(" union all select ") + selecao + juncoes +
               QStringLiteral(" WHERE ") + segundo.join(u' ');
    }
    // No blank is put in between, so the ordering has to bring its own, as kOrdemInicial does.
    // Standing after the union, it sorts the rows of both selects together.
    sql += ordem;
    return {sql, c.valores};
}

QString trocaOrdem(const QString& sql, const QString& ordem) {
    // Everything from the first match on is cut, so the statement must have no earlier "ORDER BY
    // ", for instance in a subquery. The blank before the match stays: "... ORDER BY v.cdviag "
    // with "ORDER BY dsNomeCli" becomes "... ORDER BY dsNomeCli".
    const qsizetype at = sql.indexOf(QLatin1String("ORDER BY "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return sql + u' ' + ordem;
    return sql.left(at) + ordem;
}

// "cdmonit" shows why the two kinds differ: it exists only as a name in the select list, the
// trip's column being cdmonitviag, so it is ordered by without "v.". Letter case does not matter
// in the lookup, and a name found in neither list is taken for a trip column.
QString ordemDaColuna(const QString& campo) {
    if (colunasCalculadas().contains(campo, Qt::CaseInsensitive))
        return QStringLiteral("ORDER BY ") + campo;
    return QStringLiteral("ORDER BY v.") + campo;
}

}  // namespace kdv::trips
