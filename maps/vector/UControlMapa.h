#pragma once
// TControlMapa: the route-stretch editor placed on a map window. It keeps the route's points in
// order, draws them and the segments between them into its work table (a layer of the window's
// viewport), extends a stretch at a clicked point, inserts a point in the middle of a segment,
// attaches a clicked road's geometry, reverses an attached run and writes name labels.
// Failures are answered by the results (False or -1); the operator is told by warnings.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "carto/core/FloatGeom.h"
#include "maps/vector/EstilosControlMapa.h"

namespace kdv::carto {
class TCGFTable;
class TGraphicTable;
class TGraphicViewport;
}  // namespace kdv::carto

namespace kdv::maps::vector {

class DbfTable;

// One point of the route.
struct TTipoID {
    int Id = 0;  // the point's object in the work table; 0 none
    bool Risco = false;
    char Tipo = 'N';  // N route point, R reference, I entered on the map, E excluded, V not drawn
    int IdVinculo = -1;  // linked database row, -1 none
    int Codigo = 0;      // road attachment: 110 run to reverse, 111 anchor, 112 end of the run
    double X = 0;        // longitude
    double Y = 0;        // latitude
    QString Texto;
    std::int16_t CorTrecho = -1;  // 1..5 the stretch colours, -1 the work layer's own style
    std::int64_t Trecho = 0;      // the stretch the point belongs to (the host's code)
    char Marca = 'M';             // I first of a stretch, F last, N inner, M other

    friend bool operator==(const TTipoID&, const TTipoID&) = default;
};

// The codes of the road-attachment steps.
inline constexpr int kCodigoInicioInverte = 110;
inline constexpr int kCodigoAncora = 111;
inline constexpr int kCodigoFimAnexo = 112;

class TControlMapa : public QObject {
    Q_OBJECT
public:
    explicit TControlMapa(QObject* owner = nullptr);
    ~TControlMapa() override;

    int idSelect = 0;
    carto::TGraphicViewport* ObjMapa = nullptr;
    carto::TCGFTable* LayerAS = nullptr;
    carto::TCGFTable* LayerUFs = nullptr;
    carto::TCGFTable* LayerRodovias = nullptr;
    carto::TCGFTable* LayerASRodovias = nullptr;
    carto::TCGFTable* LayerRuas = nullptr;
    DbfTable* QryRodovia = nullptr;
    DbfTable* QryASRodovia = nullptr;
    DbfTable* QryRuas = nullptr;
    TControlMapa* CmTemp = nullptr;
    bool UnirTrechos = false;
    bool PontoInicial = false;

    // The style holders, owned by the controller.
    TLayerPontos& LayerTrab() { return *m_layerTrab; }
    TAreaRisco& AreaRisco() { return *m_areaRisco; }
    TPontoAlt& PontoAlt() { return *m_pontoAlt; }
    TStyleRegiao& StyleRegiao() { return *m_styleRegiao; }
    TCoresTrechos& CoresTrecho() { return *m_coresTrecho; }

    const std::vector<TTipoID>& Pontos() const { return m_pontos; }
    bool InsereNoInicio() const { return m_insereNoInicio; }
    char ModoNome() const { return m_modoNome; }

    bool AdicionaTipoID(int Id, bool Risco, double X, double Y, char Tipo, int IdVinculo,
                        int Codigo, const QString& Texto, std::int16_t CorTrecho,
                        std::int64_t Trecho, char Marca);
    int InserePonto(bool Risco, char Tipo, double X, double Y, int IdVinculo, int Codigo,
                    bool Redesenha, bool Registra, const QString& Texto, std::int16_t CorTrecho,
                    std::int64_t Trecho, char Marca, bool EstiloRisco);
    bool InsereTexto(const QString& Texto, double X, double Y);
    bool RedesenhaRota(bool RedesenharPontos);
    bool RedesenhaLinhas();
    bool LimpaPontos();

    // From the viewport's OnPreCreatePoint, once the viewport's own point is cancelled.
    bool IniciaTrecho(double X, double Y);
    // From the viewport's OnInfoClick.
    void MostraNomeVia(carto::TGraphicTable* Table, int RecordID, QString& Nome,
                       carto::TFloatPoint P);
    // Kilometres, whole metres; for the viewport's OnMeasureDistance.
    static double Distancia(const carto::TFloatPoint& A, const carto::TFloatPoint& B);

    void ModoMover();
    void ModoRegua();
    void ModoSeleciona();
    void ModoZoomMais();
    void ModoZoomMenos();
    void ModoInfo(char c);
    void ModoInserePonto();
    void MostraTudo();

    bool ExisteVinculo(int v) const;
    int ContaPontos() const;
    int UltimoIndice() const { return int(m_pontos.size()) - 1; }
    TTipoID PrimeiroPonto() const;
    TTipoID UltimoPonto() const;
    bool TextoDoPonto(int Id, carto::TFloatPoint& P, QString& Texto);

    void SelecionaPonto(int Id);
    void AtualizaCoordenadas();
    void MarcaExcluido(int index);
    void InsereTipoIDAntes(const TTipoID& record, int Id);
    void SubstituiPontos(std::vector<TTipoID> pontos);
    void InserePontoMeio();
    void Inverte();
    void SelecionaFimAnexo();

private:
    enum class Desenho { Rota, Linhas };
    int inserePonto(bool Risco, char Tipo, double X, double Y, int IdVinculo, int Codigo,
                    bool Redesenha, bool Registra, const QString& Texto, std::int16_t CorTrecho,
                    std::int64_t Trecho, char Marca, bool EstiloRisco);
    bool redesenha(Desenho modo, bool redesenharPontos);
    void anexaVia(carto::TGraphicTable& table, int recordId);
    void insereAntesDoIndice(const TTipoID& record, int index);
    // Index of the first or last record that is not excluded; -1 when none.
    int indicePrimeiro() const;
    int indiceUltimo() const;
    // The first selected object of the work table among ids 0 .. last record's id + 2; 0 none.
    int objetoSelecionado();
    bool selecionado(int id);
    void avisa(const QString& texto) const;
    void poeModo(int modo);
    TControlMapa* controleDaTabela(const carto::TGraphicTable& table) const;

    std::unique_ptr<TLayerPontos> m_layerTrab;
    std::unique_ptr<TAreaRisco> m_areaRisco;
    std::unique_ptr<TPontoAlt> m_pontoAlt;
    std::unique_ptr<TStyleRegiao> m_styleRegiao;
    std::unique_ptr<TCoresTrechos> m_coresTrecho;
    std::vector<TTipoID> m_pontos;
    bool m_insereNoInicio = false;
    char m_modoNome = 0;
};

}  // namespace kdv::maps::vector
