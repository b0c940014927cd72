#include "maps/targets/ArquivoSascar.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

#include "carto/core/Cp1252.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"

namespace kdv::maps {

namespace {

constexpr int kLarguraCoordenada = 14;
constexpr int kLarguraNome = 55;
constexpr int kLarguraRaio = 5;

}  // namespace

QString coordenadaSascar(double graus, QChar separador) {
    QString texto = QString::number(std::fabs(graus), 'f', 10);
    // No digit before the separator when the whole part is zero ("###").
    if (texto.startsWith(QStringLiteral("0.")))
        texto.remove(0, 1);
    const bool zero = texto.count(QLatin1Char('0')) == texto.size() - 1;
    texto.replace(QLatin1Char('.'), separador);
    if (graus < 0 && !zero)
        texto.prepend(QLatin1Char('-'));
    if (texto.size() < kLarguraCoordenada)
        texto += QString(kLarguraCoordenada - texto.size(), QLatin1Char('0'));
    return texto;
}

QString raioSascar(const QVariant& raio) {
    QString texto = raio.isNull() ? QString() : raio.toString();
    // Text order, as the provider's files have always been written: "00" stays, "-5" does not.
    if (texto.isEmpty() || texto <= QStringLiteral("0"))
        texto = QStringLiteral("400");
    return texto.left(kLarguraRaio);
}

QString linhaSascar(const AlvoSascar& alvo, QChar separador) {
    const QString nome = QLatin1Char('"') + alvo.nome.left(kLarguraNome) + QStringLiteral("\";");
    return nome + nome + coordenadaSascar(alvo.latitude.toDouble(), separador) + QLatin1Char(';') +
           coordenadaSascar(alvo.longitude.toDouble(), separador) + QLatin1Char(';') +
           raioSascar(alvo.raio);
}

QByteArray arquivoSascar(const QList<AlvoSascar>& alvos, QChar separador) {
    QString texto;
    for (const AlvoSascar& alvo : alvos)
        texto += linhaSascar(alvo, separador) + QStringLiteral("\r\n");
    return carto::toCp1252(texto);
}

bool exportaAlvosSascar(int cdCli) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!SelectSQL(q,
                   QStringLiteral("SELECT DSNOMEALVO, VLLATCENTRO, VLLONGCENTRO, VLRAIO FROM "
                                  "ALVO (NOLOCK) WHERE CDALVO IN (SELECT CDALVO FROM ALVOCLIENTE "
                                  "(NOLOCK) WHERE CDCLI = :CDCLI) ORDER BY DSNOMEALVO"),
                   db::Params{{QStringLiteral("CDCLI"), cdCli}}) ||
        q.isEmpty())
        return false;
    QList<AlvoSascar> alvos;
    for (q.first(); !q.eof(); q.next())
        alvos.append({q.fieldByName(QStringLiteral("DSNOMEALVO")).value().toString(),
                      q.fieldByName(QStringLiteral("VLLATCENTRO")).value(),
                      q.fieldByName(QStringLiteral("VLLONGCENTRO")).value(),
                      q.fieldByName(QStringLiteral("VLRAIO")).value()});
    const QByteArray conteudo = arquivoSascar(alvos);

    ui::FileRequest pedido;
    pedido.mode = ui::FileDialogMode::Save;
    pedido.title = QStringLiteral("Exportação de Alvos Sascar");
    pedido.filters = ui::parseFileFilter(
        QStringLiteral("Arquivos texto (*.csv)|*.csv|Todos os arquivos (*.*)|*.*"));
    pedido.folder = QFileInfo(AppIdentity::instance().exePath()).absolutePath();
    pedido.fileName = QStringLiteral("Exporta_Alvos_do_Cliente") + QString::number(cdCli) +
                      QStringLiteral(".csv");
    pedido.confirmOverwrite = true;
    const QString escolhido = ui::chooseFile(pedido);
    if (escolhido.isEmpty()) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                        QStringLiteral("Atenção! Arquivo de Alvos do Cliente não foi gerado."));
        return false;
    }
    QSaveFile arquivo(escolhido);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() ||
        !arquivo.commit()) {
        ui::showMessage(ui::MsgIcon::Error, ui::applicationTitle(),
                        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(escolhido),
                                                     arquivo.errorString()));
        return false;
    }
    ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Informação!"),
                    QStringLiteral("Arquivo de Alvos do Cliente gerado com sucesso em: \"") +
                        escolhido + QLatin1Char('"'));
    return true;
}

}  // namespace kdv::maps
