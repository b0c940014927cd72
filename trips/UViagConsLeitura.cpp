/*
 * Builds the statement that reads trips for the consultation and turns a few stored values into
 * what the window shows or decides on. The functions keep no state and run no query themselves:
 * the caller binds the statement's parameter and passes in the values it read. The statement
 * serves two contexts, a single trip or the trips of a monitoring, which differ only in the
 * condition.
 */
#include "trips/UViagConsLeitura.h"

#include "trips/ConsultaViagens.h"

namespace kdv::trips {

// The argument also decides which parameter the caller has to bind: :CDMONIT when true, :CDVIAG
// when false.
QString sqlConsultaViagem(bool porMonitoracao) {
    QStringList colunas;
    // The second trailer's plate is left out because the statement supplies that column itself
    // from the vehicle row CR2; keeping both would give two columns of the same name.
    for (const QString& c : colunasViagem())
        if (c.compare(QStringLiteral("nrPlacaCarreta2"), Qt::CaseInsensitive) != 0)
            colunas << QStringLiteral("V.") + c;
    // "(area) number" of each driver's two phones; null when either part is
    QStringList fones;
    // The alias drops the "M" by stepping one character into the name: "M1" with phone "2" gives
    // mot1NrFone2. Each piece ends in a comma and a space because the statement places them
    // directly before its next column.
    for (const char* motorista : {"M1", "M2"})
        for (const char* n : {"1", "2"})
            fones << QStringLiteral(
                         "CASE WHEN %1.nrDDD%2 IS NULL OR %1.nrFone%2 IS NULL THEN NULL "
                         "ELSE CONCAT('(', LTRIM(RTRIM(%1.nrDDD%2)), ') ', %1.nrFone%2) "
                         "END AS mot%3NrFone%2, ")
                         .arg(QLatin1String(motorista), QLatin1String(n),
                              QLatin1String(motorista + 1));
    // The five texts are filled in by a single arg call, so their order has to match %1 to %5. In
    // the phone, NULLIF makes an empty cell area or number count as null, and COALESCE then falls
    // back to the driver's second phone and after it to the first.
    return QStringLiteral(
               "SELECT %1, "
               "dbo.FATfnVerificaPermissaoServico(V.CdCli, 4, GETDATE()) AS flNaoUtiliza0800, "
               "E.DSNOME AS NMEMBARCADOR, PC1.FLVINCULO AS VINCMOT1, PC2.FLVINCULO AS VINCMOT2, "
               "CR2.NRPLACA AS NRPLACACARRETA2, "
               "CASE V.flTpOper WHEN 1 THEN 'Transferencia' WHEN 2 THEN 'Coleta' WHEN 3 THEN "
               "'Entrega' WHEN 4 THEN 'Coleta/Entrega' ELSE '' END AS dsFLTpOper, "
               "%3dbo.FORMATADATAHORA(G.DTRODARINI, 'H') AS dtRodarIni, "
               "dbo.FORMATADATAHORA(G.DTRODARFIM, 'H') AS dtRodarFim, "
               "CASE WHEN %4 IS NULL OR %5 IS NULL THEN NULL ELSE CONCAT('(', %4, ') ', %5) END AS "
               "Telefone "
               "FROM VIAGEM V (NOLOCK) "
               "INNER JOIN GERRISCOCLI G (NOLOCK) ON G.CDGERRISCOCLI = V.CDGERRISCOCLI "
               "LEFT OUTER JOIN CADASTROPFJ E (NOLOCK) ON E.CDPFJ = V.CDEMBARCADOR "
               "LEFT OUTER JOIN CADASTROPFJ M1 (NOLOCK) ON M1.NRCGCCPF = V.NRCPFMOT1 "
               "LEFT OUTER JOIN CADASTROPFJ M2 (NOLOCK) ON M2.NRCGCCPF = V.NRCPFMOT2 "
               "LEFT OUTER JOIN PFCLI PC1 (NOLOCK) ON PC1.CDCLI = V.CDCLI AND PC1.CDPFJ = "
               "M1.CDPFJ "
               "LEFT OUTER JOIN PFCLI PC2 (NOLOCK) ON PC2.CDCLI = V.CDCLI AND PC2.CDPFJ = "
               "M2.CDPFJ "
               "LEFT OUTER JOIN VEICULO CR2 (NOLOCK) ON CR2.CDVEIC = V.CDCARRETA2 "
               "WHERE %2 ORDER BY V.cdViag DESC")
        .arg(colunas.join(QStringLiteral(", ")),
             porMonitoracao ? QStringLiteral("V.CDVIAG IN (SELECT cdViag FROM ViagMonit "
                                             "(NOLOCK) WHERE cdMonit = :CDMONIT)")
                            : QStringLiteral("V.CDVIAG = :CDVIAG"),
             fones.join(QString()),
             QStringLiteral("COALESCE(NULLIF(V.nrDDDCel, ''), NULLIF(M1.NRDDD2, ''), M1.NRDDD1)"),
             QStringLiteral(
                 "COALESCE(NULLIF(V.nrFoneCel, ''), NULLIF(M1.nrFone2, ''), M1.nrFone1)"));
}

// Spaces and case do not matter, so " f " gives "Funcionário"; null, empty and unknown codes fall
// through to the last text.
QString TextoVinculo(const QVariant& vinculo) {
    const QString v = vinculo.toString().trimmed().toUpper();
    if (v == u"A")
        return QStringLiteral("Agregado");
    if (v == u"F")
        return QStringLiteral("Funcionário");
    return QStringLiteral("Terceirizado");
}

QString TextoCopiaMotorista(const QString& nome, const QString& celular, const QString& fone1,
                            const QString& fone2) {
    QString texto = nome;
    const std::pair<const char*, const QString*> partes[] = {
        {" - Cel: ", &celular}, {" - Tel 1: ", &fone1}, {" - Tel 2: ", &fone2}};
    // The blank test ignores spaces, but the value is added as it came. With only phone 1 filled
    // the result is "NOME - Tel 1: ...".
    for (const auto& [rotulo, valor] : partes)
        if (!valor->trimmed().isEmpty())
            texto += QLatin1String(rotulo) + *valor;
    return texto;
}

bool UnidadeMilAlvos(const QString& nivel, const QString& firmware) {
    // the version's first four characters, its first "." read as ",", compared as text
    QString versao = firmware.left(4);
    const qsizetype ponto = versao.indexOf(u'.');
    if (ponto >= 0)
        versao[ponto] = u',';
    // Both conditions are tests on text: the level needs only to begin with "44". Firmware
    // "1.17.3" becomes "1,17" and passes, "1.05" becomes "1,05" and does not, and an empty version
    // sorts before "1,17" and fails too.
    return nivel.left(2) == u"44" && !(versao < QStringLiteral("1,17"));
}

}  // namespace kdv::trips
