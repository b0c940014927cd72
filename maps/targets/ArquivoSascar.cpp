/*
 * Exports a customer's targets to a text file. The rows read from ALVO become AlvoSascar values,
 * linhaSascar turns one of them into a line, and the list of lines goes either to bytes in memory
 * through arquivoSascar or to disk through exportaAlvosSascar. Both ways share linhasSascar, so a
 * change of the line's format reaches both.
 */
#include "maps/targets/ArquivoSascar.h"

#include <QDir>
#include <QFileInfo>

#include "core/lib/AppIdentity.h"
#include "core/lib/UArquivosRastreador.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"

namespace kdv::maps {

QString linhaSascar(const AlvoSascar& alvo, QChar separador) {
    return LinhaSascar(alvo.nome, CoordenadaFixa(alvo.latitude.toDouble(), separador),
                       CoordenadaFixa(alvo.longitude.toDouble(), separador), RaioSascar(alvo.raio));
}

namespace {

QStringList linhasSascar(const QList<AlvoSascar>& alvos, QChar separador = QLatin1Char(',')) {
    QStringList linhas;
    for (const AlvoSascar& alvo : alvos)
        linhas << linhaSascar(alvo, separador);
    return linhas;
}

}  // namespace

QByteArray arquivoSascar(const QList<AlvoSascar>& alvos, QChar separador) {
    return LinhasAnsi(linhasSascar(alvos, separador));
}

bool exportaAlvosSascar(int cdCli) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // A failed query and a customer without targets both return false here, before the dialog and
    // without a message.
    if (!SelectSQL(q,
                   QStringLiteral("SELECT DSNOMEALVO, VLLATCENTRO, VLLONGCENTRO, VLRAIO FROM "
                                  "ALVO (NOLOCK) WHERE CDALVO IN (SELECT CDALVO FROM ALVOCLIENTE "
                                  "(NOLOCK) WHERE CDCLI = :CDCLI) ORDER BY DSNOMEALVO"),
                   db::Params{{QStringLiteral("CDCLI"), cdCli}}) ||
        q.isEmpty())
        return false;
    QList<AlvoSascar> alvos;
    // The rows are copied in query order, which makes the file follow the targets' names. The
    // values stay as variants until linhaSascar converts them.
    for (q.first(); !q.eof(); q.next())
        alvos.append({q.fieldByName(QStringLiteral("DSNOMEALVO")).value().toString(),
                      q.fieldByName(QStringLiteral("VLLATCENTRO")).value(),
                      q.fieldByName(QStringLiteral("VLLONGCENTRO")).value(),
                      q.fieldByName(QStringLiteral("VLRAIO")).value()});

    ui::FileRequest pedido;
    pedido.mode = ui::FileDialogMode::Save;
    pedido.title = QStringLiteral("Exportação de Alvos Sascar");
    pedido.filters = ui::parseFileFilter(
        QStringLiteral("Arquivos texto (*.csv)|*.csv|Todos os arquivos (*.*)|*.*"));
    pedido.folder = QFileInfo(AppIdentity::instance().exePath()).absolutePath();
    // Customer 42 gets the suggestion "Exporta_Alvos_do_Cliente42.csv", in the folder of the
    // executable.
    pedido.fileName = QStringLiteral("Exporta_Alvos_do_Cliente") + QString::number(cdCli) +
                      QStringLiteral(".csv");
    pedido.confirmOverwrite = true;
    const QString escolhido = ui::chooseFile(pedido);
    // An empty name means the dialog was cancelled: nothing is written and the operator is told
    // so.
    if (escolhido.isEmpty()) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                        QStringLiteral("Atenção! Arquivo de Alvos do Cliente não foi gerado."));
        return false;
    }
    // The writer answers with an error text, empty on success. The separator is left at its
    // default, the comma.
    const QString erro = GravaArquivoAnsi(escolhido, linhasSascar(alvos));
    if (!erro.isEmpty()) {
        ui::showMessage(ui::MsgIcon::Error, ui::applicationTitle(),
                        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(escolhido), erro));
        return false;
    }
    ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Informação!"),
                    QStringLiteral("Arquivo de Alvos do Cliente gerado com sucesso em: \"") +
                        escolhido + QLatin1Char('"'));
    return true;
}

}  // namespace kdv::maps
