// The answers of the providers' XML web services (GeoControl, Cielo, Sitrack): any bytes are
// read or refused with a note, within the depth, attribute and size limits, never give more
// codes than an answer may carry, and read the same as the document model reads them. An answer
// read holds no document type and no element past the attribute limit, as a second parser sees
// it.

#include <QByteArray>
#include <QDomDocument>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

#include "tech/lib/ServicosProvedores.h"

namespace {

using namespace kdv::tech;

void confirma(bool condicao) {
    if (!condicao)
        std::abort();
}

// A refusal of the readers' own (a limit, a declaration, an encoding), not the parser's.
bool recusaPropria(const QString& erro) {
    return erro.startsWith(QStringLiteral("resposta do serviço"));
}

// What a plain parse without namespace processing finds past the readers' limits.
bool passaDosLimites(const QByteArray& corpo) {
    QXmlStreamReader leitor(corpo);
    leitor.setNamespaceProcessing(false);
    while (!leitor.atEnd()) {
        const QXmlStreamReader::TokenType t = leitor.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference ||
            (t == QXmlStreamReader::StartElement &&
             leitor.attributes().size() > kMaxAtributosXmlServico))
            return true;
    }
    return false;
}

// The document model's readings of an answer.
QString idVeiculoDom(const QDomDocument& lista, const QString& endRastr) {
    for (QDomElement v = lista.documentElement().firstChildElement(); !v.isNull();
         v = v.nextSiblingElement())
        if (v.firstChildElement(QStringLiteral("FK_NRSERIEMODULO")).text() == endRastr)
            return v.firstChildElement(QStringLiteral("PK_IDVEICULO")).text();
    return {};
}

RespostaCielo cieloDom(const QDomDocument& d) {
    RespostaCielo r;
    const QDomElement primeiro = d.documentElement().firstChildElement();
    r.temFilhos = !primeiro.isNull();
    const QDomElement comandos = primeiro.firstChildElement(QStringLiteral("COMANDOS"));
    r.temComandos = !comandos.isNull();
    for (QDomElement c = comandos.firstChildElement();
         !c.isNull() && r.codigos.size() < kMaxCodigosServico; c = c.nextSiblingElement()) {
        r.codigos << (c.firstChildElement(QStringLiteral("CODIGODESC")).isNull()
                          ? c.firstChildElement(QStringLiteral("CODIGO")).text()
                          : QString());
        r.nivel = c.firstChildElement(QStringLiteral("VERSAO")).text();
    }
    return r;
}

QStringList sitrackDom(const QDomDocument& d) {
    QStringList codigos;
    QDomElement e = d.documentElement().firstChildElement().firstChildElement();
    if (!e.isNull())
        e = e.nextSiblingElement();
    for (; !e.isNull() && codigos.size() < kMaxCodigosServico; e = e.nextSiblingElement())
        codigos << e.attribute(QStringLiteral("id"));
    return codigos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray corpo(reinterpret_cast<const char*>(data), qsizetype(size));
    QString erro;
    const bool lida = ExaminaXmlServico(corpo, erro);
    confirma(lida || !erro.isEmpty());  // a refusal always says why
    // The document model only parses what the readers let through to the parser: declared
    // entities would multiply in it.
    QDomDocument dom;
    if (lida) {
        confirma(!passaDosLimites(corpo));
        confirma(bool(dom.setContent(corpo)));
    } else if (!recusaPropria(erro)) {
        confirma(!dom.setContent(corpo));  // the parser's own refusal
    }

    const QString unidade = QStringLiteral("300100");
    QString id;
    confirma(LeListaGeoControl(corpo, unidade, id, erro) == lida);
    confirma(!lida || id == idVeiculoDom(dom, unidade));

    const QList<ComandoGeoControl> comandos{{QStringLiteral("BLOQUEIO"), 0},
                                            {QStringLiteral("DESBLOQUEIO"), 0},
                                            {QStringLiteral("SOLICITA POSIÇÃO"), 0}};
    VeiculoGeoControl veiculo;
    confirma(LeVeiculoGeoControl(corpo, SaidasGeoControl(comandos), veiculo, erro) == lida);
    if (lida) {
        const QDomElement v = dom.documentElement().firstChildElement();
        confirma(veiculo.existe == !v.isNull());
        for (int n = 1; n <= SaidasGeoControl(comandos); ++n)
            confirma(veiculo.saida(n) ==
                     v.firstChildElement(QStringLiteral("DSSAIDAD") + QString::number(n)).text());
        for (const ItemGeoControl& item : ItensGeoControl(comandos, veiculo))
            confirma(item.comando >= 0 && item.comando < comandos.size());
    }

    const QByteArray limpa = LimpaRespostaCielo(corpo);
    RespostaCielo cielo;
    if (LeRespostaCielo(limpa, cielo, erro)) {
        confirma(cielo.codigos.size() <= kMaxCodigosServico);
        QDomDocument d;
        confirma(d.setContent(limpa));
        const RespostaCielo esperada = cieloDom(d);
        confirma(cielo.temFilhos == esperada.temFilhos &&
                 cielo.temComandos == esperada.temComandos && cielo.codigos == esperada.codigos &&
                 cielo.nivel == esperada.nivel);
    }

    QStringList codigos;
    confirma(LeRespostaSitrack(corpo, codigos, erro) == lida);
    if (lida) {
        confirma(codigos.size() <= kMaxCodigosServico);
        confirma(codigos == sitrackDom(dom));
        CodigosValidos(codigos);
    }
    return 0;
}
