/*
 * Lists the trips of a monitoring that are still new and starts one of them through a stored
 * procedure. Inicializa fills the list and the date field, and its result tells whether there is
 * anything to start. Confirming checks first the list, then the distance from the origin, then the
 * dates, and leaves the dialog open at the first check that stops it; only after them does inicia
 * write. The distance found on the way goes to inicia as km, which decides whether a note is
 * added.
 */
#include "trips/UViagInicia.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kFalhou = QStringLiteral(
    "Ocorreu um erro durante o processo de Inicialização da Viagem e a mesma não foi iniciada. "
    "Por favor, verifique ou contacte o Setor de Desenvolvimento!");

void caixa(const QString& texto) {
    kdv::ui::showMessage(MsgIcon::None, QString(), texto);
}

// What the procedure's answer says to the operator; empty for a start that went through.
QString mensagemCodErro(int codigo, const QVariant& outraViagem) {
    // The word passed in goes through fromUtf8 because it can hold accents, as in "à Carreta". The
    // number shown is that of the trip already in progress, not of the one being started.
    const auto conflito = [&](const char* objeto) {
        return QStringLiteral("Já existe uma viagem com situação \"Em Andamento\", vinculada ") +
               QString::fromUtf8(objeto) + QStringLiteral(": ") + outraViagem.toString() +
               QStringLiteral(". Por favor, verifique!");
    };
    switch (codigo) {
        case 0:
            return {};
        // By its text this is a partial start: the trip programming did begin, and only the AE has
        // to wait for its end.
        case 88888:
            return QStringLiteral(
                "Esta operação iniciou apenas a Programação de Viagem. A Viagem (AE) somente "
                "poderá ser iniciada quando a Programação de Viagem for finalizada.");
        case 99994:
            return conflito("ao segundo motorista");
        case 99995:
            return conflito("ao primeiro motorista");
        case 99997:
            return conflito("à Carreta atual");
        case 99998:
            return conflito("ao Veículo (Cavalo) atual");
        case 99999:
            return conflito("a esta monitoração");
        case 99996:
            return QStringLiteral("Viagem não está com a situação nova!");
        // A code not listed here is shown as a failed start, so a new answer of the procedure
        // needs its own case.
        default:
            return kFalhou;
    }
}

}  // namespace

TfrmViagInicia::TfrmViagInicia(QWidget* owner)
    : CicloViagem(owner, QStringLiteral("frmViagInicia"), QStringLiteral("Iniciando a Viagem"),
                  QStringLiteral("Iniciando a Viagem"), false) {
    dfDataIni = campoDataHora("dfDataIni", QStringLiteral("Data de Início:"));
    grViag->dataModel()->setColumns({{QStringLiteral("cdViag"), QStringLiteral("Autorização")},
                                     {QStringLiteral("nrPlacaCavalo"), QStringLiteral("Veículo")},
                                     {QStringLiteral("dtPrevIni"), QStringLiteral("Prev. Início")},
                                     {QStringLiteral("dtPrevFim"), QStringLiteral("Prev. Fim")}});
}

bool TfrmViagInicia::Inicializa() {
    FlAlterou = false;
    // A trip is new while flSituacao is null or 0. The grid shows four of these columns, but
    // cdCidOrig and dtIncl are read by name on confirming and must stay in the SELECT.
    // kColunasCalculadas is joined between a comma and FROM, so it has to supply at least one
    // column, with no comma at either end.
    abreLista(QStringLiteral("SELECT v.nrPlacaCavalo, v.nrPlacaCarreta, v.nrCPFMot1, v.dtPrevIni, "
                             "v.dtPrevFim, v.CdCli, v.cdViag, v.cdRota, v.cdCidOrig, v.CdCidDest, "
                             "v.dtIncl, ") +
                  kColunasCalculadas +
                  QStringLiteral(" FROM VIAGEM v WHERE v.cdViag IN (SELECT vm.cdViag FROM "
                                 "VIAGMONIT vm WHERE vm.CDMONIT = :CDMONIT) AND (v.flSituacao IS "
                                 "NULL OR v.flSituacao = 0) ORDER BY v.dtPrevIni"),
              {{QStringLiteral("CDMONIT"), CdMonit}});
    // Filled from the server's clock, the one the date is checked against later, so the
    // workstation's own clock plays no part.
    dfDataIni->setText(kdv::trips::textoDataHora(kdv::DataHoraServidor()));
    return !listaVazia();
}

void TfrmViagInicia::pbConfirmaClick() {
    if (listaVazia()) {
        MsgAviso(QStringLiteral("Não há viagem nova para ser iniciada para esta monitoração. Por "
                                "favor, verifique!"),
                 kAviso);
        return;
    }
    // Read once, before any question is asked: the limits and the message below use the same
    // instant, however long the operator takes to answer about the distance.
    const QDateTime servidor = kdv::DataHoraServidor();

    // the distance from the origin, only when the vehicle's position and the city's are known
    int km = -1;
    const QVariant cidade = valor("cdCidOrig");
    // One coordinate other than 0 is enough for a known position, so a vehicle on the equator, at
    // 0 and -51, is still measured.
    if (!cidade.isNull() && (VlUltPosLat != 0 || VlUltPosLong != 0)) {
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        if (!kdv::SelectSQL(q,
                            QStringLiteral("SELECT vlLat, vlLong FROM cidade WHERE cdCid = :CDCID "
                                           "AND vlLat IS NOT NULL AND vlLong IS NOT NULL"),
                            {{QStringLiteral("CDCID"), cidade}}))
            return;
        // A city without coordinates gives no row; the start then goes on unmeasured, with km
        // still at -1.
        if (!q.isEmpty()) {
            const double metros = kdv::DistanciaPlana(q.field(0)->asFloat(), q.field(1)->asFloat(),
                                                      VlUltPosLat, VlUltPosLong);
            // Exactly 20000 metres passes without a question. 35700 asks with 35 km, since the
            // cast drops the fraction, and km keeps that 35 for the note.
            if (metros > 20000) {
                km = int(metros / 1000);
                if (Confirma(QStringLiteral("O veículo está há %1km (+ de 20km) da cidade de "
                                            "ORIGEM. Verifique se a AE que está sendo iniciada não "
                                            "é a de retorno. Confirma o início da viagem?")
                                 .arg(km),
                             QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
                    return;
            }
        }
    }

    const QDateTime inicio = kdv::trips::leDataHora(dfDataIni->text());
    // An unreadable date has to stop here, because the comparisons below mean something only for a
    // valid one.
    if (!inicio.isValid()) {
        MsgAviso(QStringLiteral("A data informada não é válida. Verifique."), kAviso);
        dfDataIni->setFocus();
        return;
    }
    // Both ends are accepted: with the server at 12:00, a start from 06:00 to 12:05 passes.
    if (inicio < servidor.addSecs(-6 * 3600) || inicio > servidor.addSecs(5 * 60)) {
        MsgAviso(QStringLiteral("A data de Início não pode ser anterior a 6 horas nem superior a 5 "
                                "minutos da data/hora do servidor.\nData informada  : ") +
                     dfDataIni->text() + QStringLiteral("\n\rData do servidor: ") +
                     kdv::trips::textoDataHora(servidor),
                 kAviso);
        dfDataIni->setFocus();
        return;
    }
    const QDateTime inclusao = dataHora("dtIncl");
    // A start equal to the inclusion date passes, and a trip without a valid dtIncl skips this
    // check.
    if (inclusao.isValid() && inicio < inclusao) {
        MsgAviso(
            QStringLiteral("Não se pode iniciar uma viagem com uma data anterior a da inclusão "
                           "no sistema."),
            kAviso);
        return;
    }
    const QDateTime previsaoFim = dataHora("dtPrevFim");
    // Unlike the date checks above, this one can be overruled by the operator. The question comes
    // last in the condition, so it appears only for a start later than a valid planned end.
    if (previsaoFim.isValid() && inicio > previsaoFim &&
        Confirma(QStringLiteral("Data de Início está posterior a de Previsão de Fim. Confirma "
                                "esta data?"),
                 kAviso, 1) != MsgButton::Yes) {
        dfDataIni->setFocus();
        return;
    }
    inicia(inicio, km);
    accept();
}

void TfrmViagInicia::inicia(const QDateTime& inicio, int km) {
    // Raised before the procedure runs, because an answer other than 0 can still mean a change, as
    // 88888 does.
    FlAlterou = true;
    const QVariant cdViag = valor("cdViag");
    const QVariant operador = kdv::CodigoUsuario();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    try {
        // The procedure answers with a row, so it runs as a select, and an empty result counts as
        // a failure. The row must carry both CodErro and CDVIAG: the second is read even when the
        // code is 0.
        if (!kdv::SelectSQL(q,
                            QStringLiteral("EXEC SPViagemInicia @pCdMonit = :pCdMonit, @pCdViag = "
                                           ":pCdViag, @pDtIni = :pDtIni, @pCdOpIni = :pCdOpIni, "
                                           "@pFlSitViag = 1, @pFlSitBaixa = 10, @pCdTpNConf = 8, "
                                           "@pCdCli = -1"),
                            {{QStringLiteral("pCdMonit"), CdMonit},
                             {QStringLiteral("pCdViag"), cdViag},
                             {QStringLiteral("pDtIni"), inicio},
                             {QStringLiteral("pCdOpIni"), operador}}) ||
            q.isEmpty()) {
            caixa(kFalhou);
            return;
        }
        const int codigo = int(q.fieldByName(QStringLiteral("CodErro")).asInteger());
        if (const QString texto =
                mensagemCodErro(codigo, q.fieldByName(QStringLiteral("CDVIAG")).value());
            !texto.isEmpty()) {
            caixa(texto);
            return;
        }
        // Only code 0 gets this far. A km of -1 means the distance was within the limit or could
        // not be measured, and the start ends without a note.
        if (km < 0)
            return;
        // written in capitals, as every note of the monitoring
        DataSet nota(ConnectionFamily::Bde, QStringLiteral("db"));
        // The note is dated 5 ms after the start, which places it later than the start it
        // describes.
        if (!kdv::ExecuteSQL(
                nota,
                QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, "
                               "dtCheckPoint, dsDesc, flOrigem, dtIncl) VALUES (:cdMonit, :CdOp, "
                               "NULL, NULL, :dtCheckPoint, :dsDesc, 0, GETDATE())"),
                {{QStringLiteral("cdMonit"), CdMonit},
                 {QStringLiteral("CdOp"), operador},
                 {QStringLiteral("dtCheckPoint"), inicio.addMSecs(5)},
                 {QStringLiteral("dsDesc"), QStringLiteral("Viagem %1 iniciada ha %2km (mais de "
                                                           "20km) da cidade de origem.")
                                                .arg(cdViag.toString())
                                                .arg(km)}}))
            caixa(kFalhou);
    } catch (const std::exception&) {
        caixa(kFalhou);
    }
}
