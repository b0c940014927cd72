/*
 * Builds fields and lines of fixed layout as strings, then encodes the finished lines and saves
 * them. The field functions only return text that the caller joins; LinhaSascar expects its
 * coordinates and radius already formatted. The disk is not touched until GravaArquivoAnsi, which
 * encodes all the lines before it opens the file.
 */
#include "core/lib/UArquivosRastreador.h"

#include <QSaveFile>
#include <cmath>

#include "carto/core/Cp1252.h"
#include "core/lib/UTexto.h"

namespace kdv {

namespace {

constexpr int kLarguraCoordenada = 14;
constexpr int kLarguraNomeSascar = 55;
constexpr int kLarguraRaio = 5;

}  // namespace

QString CampoFixo(const QString& texto, int largura) {
    return CompletaDireita(texto, QLatin1Char(' '), largura).left(largura);
}

QString CampoDireita(const QString& texto, int largura) {
    return CompletaEsquerda(texto, QLatin1Char(' '), largura).left(largura);
}

QString CoordenadaFixa(double graus, QChar separador) {
    QString texto = QString::number(std::fabs(graus), 'f', 10);
    // No digit before the separator when the whole part is zero ("###").
    if (texto.startsWith(QStringLiteral("0.")))
        texto.remove(0, 1);
    // True when all but the separator is "0", so a negative value that rounds to zero at ten
    // decimals gets no minus sign: -0.00000000001 gives ",0000000000000".
    const bool zero = texto.count(QLatin1Char('0')) == texto.size() - 1;
    texto.replace(QLatin1Char('.'), separador);
    if (graus < 0 && !zero)
        texto.prepend(QLatin1Char('-'));
    return CompletaDireita(texto, QLatin1Char('0'), kLarguraCoordenada);
}

QString CepFixo(const QString& cep) {
    return CompletaEsquerda(cep, QLatin1Char('0'), 8).insert(5, QLatin1Char('-'));
}

QString RaioSascar(const QVariant& raio) {
    QString texto = raio.isNull() ? QString() : raio.toString();
    // Text order, as the provider's files have always been written: "00" stays, "-5" does not.
    if (texto.isEmpty() || texto <= QStringLiteral("0"))
        texto = QStringLiteral("400");
    return texto.left(kLarguraRaio);
}

QString LinhaSascar(const QString& nome, const QString& latitude, const QString& longitude,
                    const QString& raio) {
    const QString campo = QLatin1Char('"') + nome.left(kLarguraNomeSascar) + QStringLiteral("\";");
    return campo + campo + latitude + QLatin1Char(';') + longitude + QLatin1Char(';') + raio;
}

QByteArray LinhasAnsi(const QStringList& linhas) {
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    return carto::toCp1252(texto);
}

QString GravaArquivoAnsi(const QString& arquivo, const QStringList& linhas) {
    const QByteArray conteudo = LinhasAnsi(linhas);
    QSaveFile f(arquivo);
    // Only commit() replaces the target, so a failed open or a short write leaves an existing file
    // as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() && f.commit())
        return {};
    // An empty result means success, so a failure without a system text needs words of its own.
    return f.errorString().isEmpty() ? QStringLiteral("erro de gravação") : f.errorString();
}

}  // namespace kdv
