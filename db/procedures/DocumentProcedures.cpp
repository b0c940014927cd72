// The delivery documents of a trip at their recipients, and the recipients themselves: the
// departure of a document recorded by hand, the update of a recipient's address by an operator,
// the text of a document's state and the customer's recipient nearest to a place.

#include "core/lib/UGeometriaPlana.h"
#include "core/lib/UHistoricoViag.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/DbError.h"

namespace kdv::db {

namespace {

constexpr int kErroUsuario = 50000;  // the server's number for an error raised by a procedure

QVariant param(const QList<ProcParam>& params, const char* nome) {
    return procParam(params, QLatin1String(nome));
}

QList<QVariantList> linhas(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

// A date as the history rows keep it, the workstation's "dd/mm/yyyy hh:nn:ss".
QString textoData(const QVariant& v) {
    return v.isNull() ? QString() : lib::textoDataHora(v.toDateTime());
}

// ZUPSPBAIXADOCUMENTOMANUAL (@CDDOC, @CDOP, @DSJUSTIFICATIVA, @VLLAT, @VLLONG, @FLENTREGUE,
// @DTBAIXA, @DTCHEGADACLI, @DTINICARREG, @DTFIMCARREG, @DTSAIDACLI, @DSREFERENCIA,
// @FLTIPOBAIXADOCUMENTO): the document left its recipient.
// - An unknown document raises an error; nothing is written.
// - The document (DocsCliente) and each of its trip links (DocsViagem) take state 99 when
//   @FLENTREGUE is 1 (delivered), 3 (not delivered) otherwise, with dtAlter = @DTBAIXA.
// - DocsCliente keeps the four step dates as given, dtRealizada = @DTBAIXA, the coordinates and
//   the reference of the drop (vlLatBaixa, vlLongBaixa, dsReferenciaBaixa), the drop's kind and
//   the operator.
// - histDocumentoManual gets two rows by @CDOP at @DTBAIXA: the state (cdCampo 1, previous and new
//   state, "Situação alterada") and the departure (cdCampo 5, @DTSAIDACLI, @DSJUSTIFICATIVA).
// All of it or nothing.
ProcResult baixaDocumentoManual(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cdDoc = param(params, "CDDOC");
    return withWriteLock(c, [&] {
        const QList<QVariantList> doc =
            linhas(c, QStringLiteral("SELECT flSituacao FROM DocsCliente WHERE cdDoc = :cdDoc"),
                   {{QStringLiteral("cdDoc"), cdDoc}});
        if (doc.isEmpty())
            throw EngineError(QStringLiteral("Documento %1 não encontrado.").arg(cdDoc.toString()),
                              kErroUsuario);
        const int nova = param(params, "FLENTREGUE").toInt() == 1 ? 99 : 3;
        const QVariant anterior = doc.first().value(0);
        const QVariant baixa = param(params, "DTBAIXA");
        Params p{{QStringLiteral("cdDoc"), cdDoc},
                 {QStringLiteral("situacao"), nova},
                 {QStringLiteral("baixa"), baixa},
                 {QStringLiteral("cdOp"), param(params, "CDOP")}};
        const char* copias[][2] = {{"chegada", "DTCHEGADACLI"},
                                   {"iniCarreg", "DTINICARREG"},
                                   {"fimCarreg", "DTFIMCARREG"},
                                   {"saida", "DTSAIDACLI"},
                                   {"lat", "VLLAT"},
                                   {"lng", "VLLONG"},
                                   {"referencia", "DSREFERENCIA"},
                                   {"tipo", "FLTIPOBAIXADOCUMENTO"},
                                   {"justificativa", "DSJUSTIFICATIVA"}};
        for (const auto& [nome, origem] : copias)
            p.set(QLatin1String(nome), param(params, origem));
        c.execute(QStringLiteral(
                      "UPDATE DocsCliente SET flSituacao = :situacao, dtAlter = :baixa, "
                      "dtRealizada = :baixa, dtChegadaCli = :chegada, dtIniCarreg = :iniCarreg, "
                      "dtFimCarreg = :fimCarreg, dtSaidaCli = :saida, vlLatBaixa = :lat, "
                      "vlLongBaixa = :lng, dsReferenciaBaixa = :referencia, "
                      "flTipoBaixaDocumento = :tipo, CdOp = :cdOp WHERE cdDoc = :cdDoc"),
                  p);
        c.execute(QStringLiteral("UPDATE DocsViagem SET flSituacao = :situacao, dtAlter = :baixa "
                                 "WHERE cdDoc = :cdDoc"),
                  p);
        p.set(QStringLiteral("anterior"),
              anterior.isNull() ? QVariant() : QVariant(anterior.toString()));
        p.set(QStringLiteral("saidaTexto"), textoData(param(params, "DTSAIDACLI")));
        c.execute(QStringLiteral(
                      "INSERT INTO histDocumentoManual (cdDoc, dtIncl, cdOpIncl, cdCampo, "
                      "vlAnterior, vlAtual, dsJustificativa) VALUES (:cdDoc, :baixa, :cdOp, 1, "
                      ":anterior, CONVERT(VARCHAR(30), :situacao), 'Situação alterada'), "
                      "(:cdDoc, :baixa, :cdOp, 5, NULL, :saidaTexto, :justificativa)"),
                  p);
        return ProcResult{};
    });
}

// SPATUALIZADADOSDEST (@PCDPFJ, @PCDCLI, @PDSRUA, @PNRRUA, @PDSCOMPRUA, @PDSBAIRRO, @PNRCEP,
// @PCDCID, @PVLLAT, @PVLLONG, @PNRFONE1, @PNRFONE2, @PNRFAX, @PDSEMAIL, @PCDOP,
// @PDSOBSALTERACAO): an operator corrects a recipient's register (CADASTROPFJ).
// - An unknown recipient raises an error.
// - Coordinates other than the stored ones are refused with an error when the customer keeps
//   them (CliDestinatario.flNaoPermiteAlteracaoCoord = 1); nothing is written then.
// - The address, contacts and coordinates take the given values, with CdOp and dtAlter.
// - HistAlteracaoDestinatario keeps the data as they were, the operator and the observation.
ProcResult atualizaDadosDest(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cdPfj = param(params, "PCDPFJ");
    return withWriteLock(c, [&] {
        const QList<QVariantList> atual =
            linhas(c,
                   QStringLiteral(
                       "SELECT dsRua, nrRua, dsComplRua, dsBairro, nrCEP, CdCid, vlLat, vlLong, "
                       "nrFone1, nrFone2, nrFax, dsemail FROM CADASTROPFJ WHERE CdPFJ = :cdPfj"),
                   {{QStringLiteral("cdPfj"), cdPfj}});
        if (atual.isEmpty())
            throw EngineError(
                QStringLiteral("Destinatário %1 não encontrado.").arg(cdPfj.toString()),
                kErroUsuario);
        const QVariantList& a = atual.first();
        const auto mudou = [](const QVariant& antes, const QVariant& depois) {
            if (antes.isNull() || depois.isNull())
                return antes.isNull() != depois.isNull();
            return antes.toDouble() != depois.toDouble();
        };
        const QVariant lat = param(params, "PVLLAT");
        const QVariant lng = param(params, "PVLLONG");
        if (mudou(a[6], lat) || mudou(a[7], lng)) {
            const QList<QVariantList> trava = linhas(
                c,
                QStringLiteral("SELECT 1 FROM CliDestinatario WHERE cdCli = :cdCli AND cdCliDest "
                               "= :cdPfj AND flNaoPermiteAlteracaoCoord = 1"),
                {{QStringLiteral("cdCli"), param(params, "PCDCLI")},
                 {QStringLiteral("cdPfj"), cdPfj}});
            if (!trava.isEmpty())
                throw EngineError(QStringLiteral("O cliente não permite alterar as coordenadas "
                                                 "deste destinatário."),
                                  kErroUsuario);
        }
        QStringList antes;
        const char* nomes[] = {"dsRua", "nrRua",  "dsComplRua", "dsBairro", "nrCEP", "CdCid",
                               "vlLat", "vlLong", "nrFone1",    "nrFone2",  "nrFax", "dsemail"};
        for (int i = 0; i < a.size(); ++i)
            antes << QLatin1String(nomes[i]) + QLatin1Char('=') + a[i].toString();

        Params p{{QStringLiteral("cdPfj"), cdPfj}};
        const char* valores[][2] = {
            {"rua", "PDSRUA"},       {"numero", "PNRRUA"}, {"compl", "PDSCOMPRUA"},
            {"bairro", "PDSBAIRRO"}, {"cep", "PNRCEP"},    {"cid", "PCDCID"},
            {"lat", "PVLLAT"},       {"lng", "PVLLONG"},   {"fone1", "PNRFONE1"},
            {"fone2", "PNRFONE2"},   {"fax", "PNRFAX"},    {"email", "PDSEMAIL"},
            {"cdOp", "PCDOP"},       {"cdCli", "PCDCLI"},  {"obs", "PDSOBSALTERACAO"}};
        for (const auto& [nome, origem] : valores)
            p.set(QLatin1String(nome), param(params, origem));
        p.set(QStringLiteral("antes"), antes.join(QLatin1Char(';')));
        c.execute(QStringLiteral(
                      "UPDATE CADASTROPFJ SET dsRua = :rua, nrRua = :numero, dsComplRua = :compl, "
                      "dsBairro = :bairro, nrCEP = :cep, CdCid = :cid, vlLat = :lat, vlLong = "
                      ":lng, nrFone1 = :fone1, nrFone2 = :fone2, nrFax = :fax, dsemail = :email, "
                      "CdOp = :cdOp, DtAlter = GETDATE() WHERE CdPFJ = :cdPfj"),
                  p);
        c.execute(QStringLiteral("INSERT INTO HistAlteracaoDestinatario (cdPfj, cdCli, dtIncl, "
                                 "cdOp, dsDadosAnteriores, dsObsAlteracao) VALUES (:cdPfj, "
                                 ":cdCli, GETDATE(), :cdOp, :antes, :obs)"),
                  p);
        return ProcResult{};
    });
}

// F_FLSITUACAODOCCLIENTE(state): the text of a document's state on a trip; NULL stays NULL.
QVariant situacaoDocCliente(const QVariantList& a) {
    if (a.value(0).isNull())
        return {};
    switch (a[0].toInt()) {
        case 1:
            return QStringLiteral("FIM DE DESCARGA");
        case 2:
            return QStringLiteral("ENTREGA PARCIAL");
        case 3:
            return QStringLiteral("NÃO ENTREGUE");
        case 4:
            return QStringLiteral("PENDENTE");
        case 5:
            return QStringLiteral("CHEGADA NO CLIENTE");
        case 6:
            return QStringLiteral("INÍCIO DE DESCARGA");
        case 7:
            return QStringLiteral("DEVOLVIDO");
        case 99:
            return QStringLiteral("ENTREGUE");
        default:
            return QStringLiteral("NAO IDENTIFICADO");
    }
}

// GetDestinatarioMaisProximo(latitude, longitude, distance in metres, customer): the customer's
// recipient (CliDestinatario, coordinates of its register) nearest to the place, planar metres,
// within the distance (inclusive); the lower code on a tie; 0 when none or an argument is NULL.
QVariant destinatarioMaisProximo(FunctionContext& c, const QVariantList& a) {
    for (int i = 0; i < 4; ++i)
        if (a.value(i).isNull())
            return 0;
    const double lat = a[0].toDouble();
    const double lng = a[1].toDouble();
    const double limite = a[2].toDouble();
    const QVariantList linhas = c.column(
        QStringLiteral("SELECT CONCAT(p.CdPFJ, ';', p.vlLat, ';', p.vlLong) FROM CliDestinatario "
                       "d INNER JOIN CADASTROPFJ p ON p.CdPFJ = d.cdCliDest WHERE d.cdCli = ? AND "
                       "p.vlLat IS NOT NULL AND p.vlLong IS NOT NULL ORDER BY p.CdPFJ"),
        {a[3]});
    int melhor = 0;
    double menor = 0;
    for (const QVariant& v : linhas) {
        const QStringList partes = v.toString().split(QLatin1Char(';'));
        const double d =
            DistanciaPlana(lat, lng, partes.value(1).toDouble(), partes.value(2).toDouble());
        if (d <= limite && (melhor == 0 || d < menor)) {
            melhor = partes.value(0).toInt();
            menor = d;
        }
    }
    return melhor;
}

}  // namespace

void registerDocumentProcedures(ProcedureRegistry& registry, FunctionRegistry& functions) {
    registry.add(
        QStringLiteral("ZUPSPBAIXADOCUMENTOMANUAL"),
        {QStringLiteral("CDDOC"), QStringLiteral("CDOP"), QStringLiteral("DSJUSTIFICATIVA"),
         QStringLiteral("VLLAT"), QStringLiteral("VLLONG"), QStringLiteral("FLENTREGUE"),
         QStringLiteral("DTBAIXA"), QStringLiteral("DTCHEGADACLI"), QStringLiteral("DTINICARREG"),
         QStringLiteral("DTFIMCARREG"), QStringLiteral("DTSAIDACLI"),
         QStringLiteral("DSREFERENCIA"), QStringLiteral("FLTIPOBAIXADOCUMENTO")},
        baixaDocumentoManual);
    registry.add(QStringLiteral("SPATUALIZADADOSDEST"),
                 {QStringLiteral("PCDPFJ"), QStringLiteral("PCDCLI"), QStringLiteral("PDSRUA"),
                  QStringLiteral("PNRRUA"), QStringLiteral("PDSCOMPRUA"),
                  QStringLiteral("PDSBAIRRO"), QStringLiteral("PNRCEP"), QStringLiteral("PCDCID"),
                  QStringLiteral("PVLLAT"), QStringLiteral("PVLLONG"), QStringLiteral("PNRFONE1"),
                  QStringLiteral("PNRFONE2"), QStringLiteral("PNRFAX"), QStringLiteral("PDSEMAIL"),
                  QStringLiteral("PCDOP"), QStringLiteral("PDSOBSALTERACAO")},
                 atualizaDadosDest);
    functions.add(QStringLiteral("F_FLSITUACAODOCCLIENTE"), 1, situacaoDocCliente);
    functions.addReading(QStringLiteral("GetDestinatarioMaisProximo"), 4, destinatarioMaisProximo);
}

}  // namespace kdv::db
