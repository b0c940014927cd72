#pragma once
// The places around a vehicle position: cities, reference points, support points and the
// recipients of a trip's documents, each with its planar distance and the compass direction in
// which the vehicle lies from it, as the positions window lists them; and the map script of a
// run of positions.

#include <QList>
#include <QString>
#include <QStringList>

namespace kdv::trips {

// Which recipients the search lists.
enum class DestinatariosBusca {
    DoCliente,  // every recipient of the customer
    DaViagem,   // every recipient of the trip's documents
    Um,         // one recipient of the trip (cdPfj)
};

struct CriteriosLugares {
    double raio = 10000;  // metres
    bool cidades = false;
    bool pontosRef = false;
    bool pontosApoio = false;
    int tipoApoio = 0;              // 0: every type
    bool somenteDoCliente = false;  // support points of the customer only (no type chosen)
    bool destinatarios = false;
    DestinatariosBusca quais = DestinatariosBusca::DoCliente;
    int cdPfj = 0;
    int cdCli = 0;
    int cdViag = 0;
};

// The places grid's key columns.
enum ColunaLugar { kColunaApoio = 3, kColunaCidade = 4, kColunaRef = 5, kColunaDest = 6 };

struct LugarProximo {
    QString texto;     // "2,500 Km da Cidade CAMPINAS/SP (NE)"
    double distancia;  // metres
    int coluna;        // the key column
    int chave;
};

// The search radius in metres from the "Distância" field (kilometres): 10 km when the text is
// empty, not a whole number or not above 0.
double RaioDaBusca(const QString& distanciaKm);

// Metres as kilometres with thousands grouping and three decimals in the workstation's notation.
QString TextoKm(double metros);
// Metres as the places grid's sort key: nine whole digits and three decimals.
QString ChaveDistancia(double metros);

// Every place of the chosen sources within the radius of the point, source by source (cities,
// reference points, support points, recipients). A failed support-point query is shown in a
// plain box and the search goes on; failed city or reference-point queries leave those places
// out; a failed recipient procedure raises its error.
QList<LugarProximo> BuscaLugares(double latitude, double longitude, const CriteriosLugares& c);

// The map script drawing the positions (latitude, longitude) as one red line; a position equal
// to the one before it, or a first position at 0, 0, is left out. Numbers use ".".
QStringList ScriptCoordenadas(const QList<QPair<double, double>>& posicoes);

// A coordinate as the copy menu and the script write it: "." as decimal point.
QString CoordenadaDecimal(double valor);

}  // namespace kdv::trips
