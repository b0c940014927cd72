/*
 * Keeps an ordered list of route records and mirrors it as objects in a work table, the two joined
 * by each record's Id. A click reaches IniciaTrecho, which finds out which end of the route is
 * selected, has InserePonto draw and record the new point, selects it and keeps the viewport in
 * creation mode. InserePontoMeio splits a selected segment instead. Excluded records stay in the
 * list with Tipo 'E', and counting and end-finding skip them. The host sets Layer and ObjMapa
 * before editing starts.
 */
#include "maps/vector/UControlMapa.h"

#include <algorithm>
#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/PolyLineSet.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/UGeometriaPlana.h"
#include "platform/base/MessageService.h"

namespace kdv::maps::vector {

using carto::TCGFTable;

TControlMapa::TControlMapa(QObject* owner)
    : QObject(owner),
      m_layerTrab(std::make_unique<TLayerPontos>()),
      m_areaRisco(std::make_unique<TAreaRisco>()),
      m_pontoAlt(std::make_unique<TPontoAlt>()),
      m_styleRegiao(std::make_unique<TStyleRegiao>()),
      m_coresTrecho(std::make_unique<TCoresTrechos>()) {}

TControlMapa::~TControlMapa() = default;

void TControlMapa::avisa(const QString& texto) const {
    ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Aviso"), texto, ui::MsgButton::Ok);
}

// Adds a record without drawing anything, for a point whose object already exists or that has
// none. The try covers a failed allocation in push_back, which comes back as false.
bool TControlMapa::AdicionaTipoID(int Id, bool Risco, double X, double Y, char Tipo, int IdVinculo,
                                  int Codigo, const QString& Texto, std::int16_t CorTrecho,
                                  std::int64_t Trecho, char Marca) {
    try {
        m_pontos.push_back(
            TTipoID{Id, Risco, Tipo, IdVinculo, Codigo, X, Y, Texto, CorTrecho, Trecho, Marca});
        return true;
    } catch (...) {
        return false;
    }
}

int TControlMapa::InserePonto(bool Risco, char Tipo, double X, double Y, int IdVinculo, int Codigo,
                              bool Redesenha, bool Registra, const QString& Texto,
                              std::int16_t CorTrecho, std::int64_t Trecho, char Marca,
                              bool EstiloRisco) {
    try {
        return inserePonto(Risco, Tipo, X, Y, IdVinculo, Codigo, Redesenha, Registra, Texto,
                           CorTrecho, Trecho, Marca, EstiloRisco);
    } catch (...) {
        return -1;
    }
}

int TControlMapa::inserePonto(bool Risco, char Tipo, double X, double Y, int IdVinculo, int Codigo,
                              bool Redesenha, bool Registra, const QString& Texto,
                              std::int16_t CorTrecho, std::int64_t Trecho, char Marca,
                              bool EstiloRisco) {
    TCGFTable* tabela = m_layerTrab->Layer;
    if (!tabela)
        throw std::runtime_error("TControlMapa: no work table");

    // The symbol depends on Tipo: 'N' takes the risk or the work-layer symbol, 'R' a fixed shape 2
    // of size 12, and the rest the PontoAlt symbol. A Marca of 'I' or 'F' further down overrides
    // shape and size whatever the Tipo.
    const TPontoInfo* simbolo = &m_pontoAlt->PontoInfo;
    std::int16_t forma = 0;
    std::int32_t tamanho = 0;
    if (Tipo == 'N')
        simbolo = Risco ? &m_areaRisco->PontoInfo : &m_layerTrab->PontoInfo;
    forma = simbolo->shape;
    tamanho = simbolo->Size;
    if (Tipo == 'R') {
        forma = 2;
        tamanho = 12;
    }

    // Risco outranks CorTrecho: a risk point takes the area style or, with EstiloRisco false, that
    // of stretch colour 3, even when CorTrecho is 1.
    const TObjInfo* origem = nullptr;
    if (Risco)
        origem = EstiloRisco ? &m_areaRisco->PontoStyle : &m_coresTrecho->PontoStyle3;
    else if (CorTrecho == -1)
        origem = &m_layerTrab->PontoStyle;
    else
        origem = m_coresTrecho->PontoStyle(CorTrecho);
    carto::TObjStyle estilo{0, 0, 0, 0, 0, 0};
    if (origem) {
        estilo.PenColor = origem->PenColor;
        estilo.PenMode = origem->PenMode;
        // The style block keeps one byte of the pen width.
        estilo.PenWidth = std::uint8_t(origem->PenWidth & 0xFF);
        estilo.PenStyle = origem->PenStyle;
        estilo.BrushColor = origem->BrushColor;
        estilo.BrushStyle = origem->BrushStyle;
    }

    if (Marca == 'I' || Marca == 'F') {
        const TPontoInfo& marca =
            Marca == 'I' ? m_coresTrecho->PontoIniTrecho : m_coresTrecho->PontoFimTrecho;
        forma = marca.shape;
        tamanho = marca.Size;
    }

    // Packs the shape into the low 16 bits and the size into the high 16: shape 2 with size 12
    // gives 12 * 65536 + 2 = 786434. Going through uint16_t keeps a negative shape from spreading
    // its sign bits over the size.
    const std::int32_t codigoSimbolo = std::int32_t(std::uint32_t(std::uint16_t(forma)) |
                                                    (std::uint32_t(std::uint16_t(tamanho)) << 16));
    const int id = tabela->AddPoint(estilo, X, Y, codigoSimbolo);

    // The record goes in before the redraw below, so that the redraw covers it. The flag set by
    // IniciaTrecho serves one point: it is cleared here, and later points are appended again.
    if (Registra) {
        const TTipoID registro{id, Risco, Tipo,      IdVinculo, Codigo, X,
                               Y,  Texto, CorTrecho, Trecho,    Marca};
        if (m_insereNoInicio) {
            m_insereNoInicio = false;
            InsereTipoIDAntes(registro, PrimeiroPonto().Id);
        } else {
            m_pontos.push_back(registro);
        }
    }
    if (Redesenha)
        RedesenhaRota(true);
    return id;
}

// Empty text counts as success, since there is nothing to write; a missing table or an exception
// gives false. The work layer's point style supplies the colours, the pen's for the letters.
bool TControlMapa::InsereTexto(const QString& Texto, double X, double Y) {
    if (Texto.isEmpty())
        return true;
    try {
        TCGFTable* tabela = m_layerTrab->Layer;
        if (!tabela)
            return false;
        carto::CanvasFont fonte;
        fonte.Name = QStringLiteral("arial");
        fonte.Height = -13;  // 10 points on a 96 dpi screen
        fonte.Color = m_layerTrab->PontoStyle.PenColor;
        tabela->AddText(Texto, fonte, m_layerTrab->PontoStyle.BrushColor, X, Y, 0, 0, -50);
        return true;
    } catch (...) {
        return false;
    }
}

bool TControlMapa::LimpaPontos() {
    m_pontos.clear();
    return true;
}

// DistanciaPlana takes latitude before longitude, hence Y before X. Truncating before the division
// drops fractions of a metre: 1234.9 becomes 1.234.
double TControlMapa::Distancia(const carto::TFloatPoint& A, const carto::TFloatPoint& B) {
    return std::trunc(DistanciaPlana(A.Y, A.X, B.Y, B.X)) / 1000;
}

// ---- modes ------------------------------------------------------------------------------------

// The mode the viewport is already in is left alone: a stretch is extended from the point
// creation's own click, whose tool must outlive the call.
void TControlMapa::poeModo(int modo) {
    if (ObjMapa && ObjMapa->Mode() != modo)
        ObjMapa->SetMode(carto::TViewportMode(modo));
}

void TControlMapa::ModoMover() {
    poeModo(carto::vpmPan);
}

void TControlMapa::ModoRegua() {
    poeModo(carto::vpmRuler);
}

void TControlMapa::ModoSeleciona() {
    poeModo(carto::vpmSelectIndiv);
}

void TControlMapa::ModoZoomMais() {
    poeModo(carto::vpmZoomIn);
}

void TControlMapa::ModoZoomMenos() {
    poeModo(carto::vpmZoomOut);
}

void TControlMapa::ModoInfo(char c) {
    poeModo(carto::vpmInfo);
    m_modoNome = c;
}

void TControlMapa::MostraTudo() {
    if (ObjMapa)
        ObjMapa->ZoomToExtents();
}

void TControlMapa::ModoInserePonto() {
    // With an empty route or an end selected, the next click is to extend the route, so just the
    // tool changes. Otherwise the call itself splits the selected segment at once and leaves the
    // mode as it is.
    if (ContaPontos() == -1 || selecionado(PrimeiroPonto().Id) || selecionado(UltimoPonto().Id)) {
        poeModo(carto::vpmCreatePoint);
    } else {
        InserePontoMeio();
    }
}

// ---- queries ----------------------------------------------------------------------------------

bool TControlMapa::ExisteVinculo(int v) const {
    return std::any_of(m_pontos.begin(), m_pontos.end(),
                       [v](const TTipoID& p) { return p.IdVinculo == v; });
}

// One less than the number of records not excluded: none gives -1, a single one 0, and three with
// one of them excluded 1. Callers test for -1, not 0, to find the route empty.
int TControlMapa::ContaPontos() const {
    return int(std::count_if(m_pontos.begin(), m_pontos.end(),
                             [](const TTipoID& p) { return p.Tipo != 'E'; })) -
           1;
}

int TControlMapa::indicePrimeiro() const {
    for (int i = 0; i < int(m_pontos.size()); ++i)
        if (m_pontos[std::size_t(i)].Tipo != 'E')
            return i;
    return -1;
}

int TControlMapa::indiceUltimo() const {
    for (int i = int(m_pontos.size()) - 1; i >= 0; --i)
        if (m_pontos[std::size_t(i)].Tipo != 'E')
            return i;
    return -1;
}

// An empty route gives a default record with Id 0, which selecionado rejects, so callers can pass
// the Id on untested.
TTipoID TControlMapa::PrimeiroPonto() const {
    const int i = indicePrimeiro();
    return i < 0 ? TTipoID{} : m_pontos[std::size_t(i)];
}

TTipoID TControlMapa::UltimoPonto() const {
    const int i = indiceUltimo();
    return i < 0 ? TTipoID{} : m_pontos[std::size_t(i)];
}

// Takes the first record with this Id that has text. P changes only if the object can be read from
// the table; true tells that Texto was filled, not that P was.
bool TControlMapa::TextoDoPonto(int Id, carto::TFloatPoint& P, QString& Texto) {
    TCGFTable* tabela = m_layerTrab->Layer;
    for (const TTipoID& p : m_pontos) {
        if (p.Id != Id || p.Texto.isEmpty())
            continue;
        Texto = p.Texto;
        carto::TSpatialObjInfo info;
        if (tabela && tabela->ReadObject(Id, info, nullptr))
            P = info.Centroid;
        return true;
    }
    return false;
}

bool TControlMapa::selecionado(int id) {
    TCGFTable* tabela = m_layerTrab->Layer;
    return id > 0 && tabela && tabela->Active() && tabela->IsSelected(id);
}

int TControlMapa::objetoSelecionado() {
    if (m_pontos.empty())
        return 0;
    const int ultimo = m_pontos.back().Id + 2;
    for (int id = 0; id <= ultimo; ++id)
        if (selecionado(id))
            return id;
    return 0;
}

// ---- internal steps ---------------------------------------------------------------------------

void TControlMapa::SelecionaPonto(int Id) {
    TCGFTable* tabela = m_layerTrab->Layer;
    if (tabela && tabela->Active())
        tabela->AddSelectionObject(Id, false);
}

void TControlMapa::AtualizaCoordenadas() {
    TCGFTable* tabela = m_layerTrab->Layer;
    if (!tabela || !tabela->Active())
        return;
    for (TTipoID& p : m_pontos) {
        if (p.Tipo == 'E' || p.Id == 0)
            continue;
        carto::TSpatialObjInfo info;
        if (tabela->ReadObject(p.Id, info, nullptr)) {
            p.X = info.Centroid.X;
            p.Y = info.Centroid.Y;
        }
    }
}

// The record stays in place, so the indexes of the others hold. Clearing Codigo keeps
// SelecionaFimAnexo from picking an excluded record as the end of an attached run. An index
// outside the list is ignored.
void TControlMapa::MarcaExcluido(int index) {
    if (index < 0 || index >= int(m_pontos.size()))
        return;
    m_pontos[std::size_t(index)].Tipo = 'E';
    m_pontos[std::size_t(index)].Codigo = 0;
}

// Builds a new list, so references and iterators into m_pontos end here. With A, B, C and index 1
// the result is A, record, B, C; an index outside the list appends.
void TControlMapa::insereAntesDoIndice(const TTipoID& record, int index) {
    std::vector<TTipoID> novos;
    novos.reserve(m_pontos.size() + 1);
    for (int i = 0; i < int(m_pontos.size()); ++i) {
        if (i == index)
            novos.push_back(record);
        novos.push_back(m_pontos[std::size_t(i)]);
    }
    if (index < 0 || index >= int(m_pontos.size()))
        novos.push_back(record);
    SubstituiPontos(std::move(novos));
}

void TControlMapa::InsereTipoIDAntes(const TTipoID& record, int Id) {
    const auto it = std::find_if(m_pontos.begin(), m_pontos.end(),
                                 [Id](const TTipoID& p) { return p.Id == Id; });
    // Without that record the new one goes to the end rather than being lost.
    insereAntesDoIndice(record, it == m_pontos.end() ? -1 : int(it - m_pontos.begin()));
}

void TControlMapa::SubstituiPontos(std::vector<TTipoID> pontos) {
    m_pontos = std::move(pontos);
}

void TControlMapa::SelecionaFimAnexo() {
    if (m_pontos.empty())
        return;
    const auto it = std::find_if(m_pontos.begin(), m_pontos.end(),
                                 [](const TTipoID& p) { return p.Codigo == kCodigoFimAnexo; });
    SelecionaPonto(it == m_pontos.end() ? m_pontos.back().Id : it->Id);
}

// ---- editing ----------------------------------------------------------------------------------

bool TControlMapa::IniciaTrecho(double X, double Y) {
    // fim says where the new point goes: 'F' after the last, 'I' before the first, 'N' nowhere.
    // The last point is tested before the first, so a route of one selected point grows at its
    // end.
    char fim = 'N';
    if (ContaPontos() == -1) {
        if (!PontoInicial) {
            avisa(QStringLiteral("Impossível Iniciar um Trecho, Verifique!!!"));
            return false;
        }
        if (m_layerTrab->Layer)
            m_layerTrab->Layer->CreateTable();
        fim = 'F';
    } else if (selecionado(UltimoPonto().Id)) {
        fim = 'F';
    } else if (selecionado(PrimeiroPonto().Id)) {
        fim = 'I';
    }
    if (fim == 'N') {
        avisa(QStringLiteral("Ponto selecionado não é inicial ou Final, Verifique!!!"));
        return true;
    }
    m_insereNoInicio = fim == 'I';
    if (fim == 'I') {
        TTipoID& primeiro = m_pontos[std::size_t(indicePrimeiro())];
        // A copy, because Marca is overwritten on the next line and InserePonto replaces the list,
        // which ends the reference. The new point takes over colour, stretch and mark: an 'I'
        // moves to it, and the old first point becomes inner, 'N'.
        const TTipoID antigo = primeiro;
        primeiro.Marca = 'N';
        InserePonto(false, 'I', X, Y, -1, 0, true, true, QString(), antigo.CorTrecho, antigo.Trecho,
                    antigo.Marca, true);
        SelecionaPonto(PrimeiroPonto().Id);
    } else if (ContaPontos() == -1) {
        InserePonto(false, 'I', X, Y, -1, 0, true, true, QString(), -1, 0, 'M', true);
        SelecionaPonto(UltimoPonto().Id);
    } else {
        const TTipoID ultimo = UltimoPonto();
        InserePonto(false, 'I', X, Y, -1, 0, true, true, QString(), ultimo.CorTrecho, ultimo.Trecho,
                    ultimo.Marca, true);
        SelecionaPonto(UltimoPonto().Id);
    }
    // Comes after the new end is selected, which makes ModoInserePonto choose point creation.
    // Without that selection it would go to InserePontoMeio.
    ModoInserePonto();
    return true;
}

void TControlMapa::InserePontoMeio() {
    TCGFTable* tabela = m_layerTrab->Layer;
    if (!tabela || !tabela->Active() || m_pontos.empty())
        return;
    // Read before ClearSelection, which would lose it. The selection is dropped even if the object
    // turns out not to be a segment.
    const int objeto = objetoSelecionado();
    tabela->ClearSelection();
    if (objeto == 0)
        return;
    // Segments are added after their end point: the segment's end is the last point whose
    // object comes before it. Records without an object are left out.
    int b = -1;
    // With points 1, 2 and 4 in the list and segment 3 selected, b ends as 1, the index of point
    // 2.
    for (int i = 0; i < int(m_pontos.size()); ++i)
        if (m_pontos[std::size_t(i)].Id > 0 && m_pontos[std::size_t(i)].Id <= objeto)
            b = i;
    if (b < 0)
        return;
    carto::TSpatialObjInfo info;
    carto::ByteStream dados;
    if (!tabela->ReadObject(objeto, info, &dados) || info.ObjectType != carto::otPolyLineSet)
        return;
    const auto partes = carto::readCountedParts(dados);
    if (partes.size() != 1 || partes[0].size() != 2)
        return;
    const carto::TFloatPoint meio{(partes[0][0].X + partes[0][1].X) / 2,
                                  (partes[0][0].Y + partes[0][1].Y) / 2};
    TTipoID& fimSegmento = m_pontos[std::size_t(b)];
    const TTipoID antigo = fimSegmento;
    fimSegmento.Marca = 'N';
    // Drawn without recording or redrawing, since InserePonto itself can place a record just at
    // the ends of the route. The record then goes in at b, and one redraw follows.
    const int id = InserePonto(antigo.Risco, 'I', meio.X, meio.Y, -1, 0, false, false, QString(),
                               -1, 0, 'M', true);
    insereAntesDoIndice(TTipoID{id, antigo.Risco, 'I', -1, 0, meio.X, meio.Y, QString(),
                                antigo.CorTrecho, antigo.Trecho, antigo.Marca},
                        b);
    RedesenhaRota(true);
}

}  // namespace kdv::maps::vector
