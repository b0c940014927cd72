/*
 * Builds the text rows and export files that carry a trip's stops and targets to two
 * vehicle-tracking formats. The Omnilink side joins fields into one fixed-width row per item, with
 * a list builder that drops repeated positions. The Sascar side trims and sorts targets in a
 * working list, then hands rows out in batches through the callbacks in PassosSascar, so it writes
 * no file itself. Two text helpers at the end prepare target names by replacing accents and
 * symbols.
 */
#include "trips/ArquivosRastreador.h"

#include <algorithm>

#include "core/lib/UArquivosRastreador.h"
#include "platform/data/Field.h"

namespace kdv::trips {

namespace {

// Counts rows written, not targets read: targets skipped as repeats of a recipient do not use up
// the limit.
constexpr int kLinhasPorArquivoSascar = 50;

// A null coordinate is formatted as 0.0, so the column is still filled and the ones after it keep
// their place.
QString coordenada(const QVariant& graus, QChar separador) {
    return CoordenadaFixa(graus.isNull() ? 0.0 : graus.toDouble(), separador);
}

}  // namespace

QString LinhaOmnilink(ArquivoOmnilink arquivo, const QString& cdViag, const ItemOmnilink& item,
                      QChar separador) {
    const bool pontos = arquivo == ArquivoOmnilink::PontosApoio;
    QString linha = QString(20, QLatin1Char(' ')) + CampoFixo(cdViag, 40) +
                    CampoFixo(item.nome, 50) + coordenada(item.latitude, separador) +
                    coordenada(item.longitude, separador) + CampoFixo(item.rua, 50) +
                    CampoDireita(item.numero, 6);
    // Only PontosApoio rows carry complemento and, further on, uf; in other rows the later columns
    // start earlier. The order of the joins is the layout itself.
    if (pontos)
        linha += CampoFixo(item.complemento, 20);
    linha += CampoFixo(item.bairro, 20) + CampoFixo(item.cidade, 25);
    if (pontos)
        linha += item.uf;
    return linha + CepFixo(item.cep) + CampoFixo(item.fone1, 15) + CampoFixo(item.fone2, 15) +
           CampoFixo(item.fax, 15) + QStringLiteral("000000");
}

QStringList LinhasOmnilink(ArquivoOmnilink arquivo, const QString& cdViag,
                           const QList<ItemOmnilink>& itens, QChar separador) {
    QStringList linhas;
    QString latAnterior, longAnterior;
    for (const ItemOmnilink& item : itens) {
        const QString lat = coordenada(item.latitude, separador);
        const QString lon = coordenada(item.longitude, separador);
        // Compares the formatted texts with the last row kept, so only consecutive repeats are
        // dropped: positions A, A, B, A give three rows.
        if (lat == latAnterior && lon == longAnterior)
            continue;
        latAnterior = lat;
        longAnterior = lon;
        linhas << LinhaOmnilink(arquivo, cdViag, item, separador);
    }
    return linhas;
}

// Turns a zero-based index into letters as spreadsheet columns do: 0 gives _A, 25 gives _Z. For
// 26, n starts at 27, yields A, becomes 1, yields A again and ends as _AA.
QString SufixoSascar(int n) {
    QString letras;
    for (++n; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return QLatin1Char('_') + letras;
}

void ExportaAlvosSascar(const QString& cdViag, const QList<AlvoSascarViagem>& alvos,
                        const PassosSascar& passos) {
    // the working table: texts of the widths the provider's file takes
    struct Linha {
        QString nome;
        QString latitude;
        QString longitude;
        QString raio;
        QString cdpfj;
    };
    QList<Linha> trabalho;
    for (const AlvoSascarViagem& a : alvos)
        trabalho.append({a.nome.left(60), data::displayText(a.latitude).left(14),
                         data::displayText(a.longitude).left(14), RaioSascar(a.raio),
                         data::displayText(a.cdpfj).left(20)});
    // Puts equal cdpfj texts side by side, which the comparison with anterior below relies on.
    // Being stable, it lets the first target in input order represent its recipient.
    std::stable_sort(trabalho.begin(), trabalho.end(),
                     [](const Linha& a, const Linha& b) { return a.cdpfj < b.cdpfj; });

    const QString base = QStringLiteral("Exporta_Alvos_Sascar") + cdViag;
    QString erradas;
    const auto avisa = [&] {
        if (!erradas.isEmpty())
            passos.avisaCoordenadas(QStringLiteral("Alguns Alvos estão com Coordenadas incorreta: "
                                                   "\n") +
                                    erradas);
    };
    QStringList juntas;
    int contagem = 0;
    int arquivos = 0;
    QString anterior;
    for (const Linha& l : trabalho) {
        const QString lat = l.latitude.contains(u',') ? l.latitude : QStringLiteral("0");
        const QString lon = l.longitude.contains(u',') ? l.longitude : QStringLiteral("0");
        if (lat == u"0" || lon == u"0")
            erradas += QStringLiteral("\nAlvo: ") + l.nome + QStringLiteral("Lat: ") + lat +
                       QStringLiteral(" Long: ") + lon;
        // one line per recipient; every target without one
        if (l.cdpfj.isEmpty() || l.cdpfj != anterior) {
            juntas << LinhaSascar(l.nome, l.latitude, l.longitude, l.raio);
            ++contagem;
        }
        anterior = l.cdpfj;
        if (contagem == kLinhasPorArquivoSascar) {
            avisa();
            // The list is emptied only when the callback returns true; otherwise its rows stay and
            // go out with the next offer. The letter advances either way.
            if (passos.ofereceArquivo(base + SufixoSascar(arquivos++) + QStringLiteral(".csv"),
                                      juntas))
                juntas.clear();
            contagem = 0;
        }
    }
    avisa();
    // Offers what remains after the last full batch. With 120 rows and each offer accepted, _A and
    // _B take 50 each and _C takes 20; below 50 rows the single file has no suffix.
    passos.ofereceArquivo(
        (arquivos > 0 ? base + SufixoSascar(arquivos) : base) + QStringLiteral(".csv"), juntas);
}

QString LimpaTextoRastreador(const QString& texto) {
    // Matched by position with simples, so both strings must keep the same length and order.
    static const QString acentuadas = QStringLiteral("çàáãéèêìíòóôõúüÇÀÁÃÈÉÊÌÍÒÓÔÕÚÜ");
    static const QString simples = QStringLiteral("caaaeeeiioooouuCAAAEEEIIOOOOUU");
    static const QString sinais = QStringLiteral("§$@£#?%*ºª\",`´'");
    QString limpo = texto;
    for (QChar& c : limpo) {
        if (const qsizetype i = acentuadas.indexOf(c); i >= 0)
            c = simples.at(i);
        else if (sinais.contains(c))
            c = QLatin1Char(' ');
    }
    return limpo;
}

QString NomeAlvoEmbarcado(const QVariant& codigo, const QString& nome) {
    // Cleaning after CampoFixo keeps the field's width, since each character is replaced by
    // exactly one other.
    return LimpaTextoRastreador(CampoFixo(codigo.toString() + QStringLiteral(" - ") + nome, 50));
}

}  // namespace kdv::trips
