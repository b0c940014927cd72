// The answers of the providers' XML web services (GeoControl, Cielo, Sitrack): any bytes are
// read or refused with a note, within the depth and size limits, and never give more codes than
// an answer may carry.

#include <QByteArray>
#include <QDomDocument>
#include <cstdint>
#include <cstdlib>

#include "tech/lib/ServicosProvedores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::tech;
    const QByteArray corpo(reinterpret_cast<const char*>(data), qsizetype(size));
    QString erro;
    QDomDocument lista;
    if (LeXmlServico(corpo, lista, erro)) {
        const QDomElement veiculo = lista.documentElement().firstChildElement();
        IdVeiculoGeoControl(lista, QStringLiteral("300100"));
        const QList<ComandoGeoControl> comandos{{QStringLiteral("BLOQUEIO"), 0},
                                                {QStringLiteral("DESBLOQUEIO"), 0},
                                                {QStringLiteral("SOLICITA POSIÇÃO"), 0}};
        for (const ItemGeoControl& item : ItensGeoControl(comandos, veiculo))
            if (item.comando < 0 || item.comando >= comandos.size())
                std::abort();
    } else if (erro.isEmpty()) {
        std::abort();  // a refusal always says why
    }
    RespostaCielo cielo;
    if (LeRespostaCielo(LimpaRespostaCielo(corpo), cielo, erro) &&
        cielo.codigos.size() > kMaxCodigosServico)
        std::abort();
    QStringList codigos;
    if (LeRespostaSitrack(corpo, codigos, erro)) {
        if (codigos.size() > kMaxCodigosServico)
            std::abort();
        CodigosValidos(codigos);
    }
    return 0;
}
