// The rebuilds of the work table: the route point by point, or the lines of a loaded route.
#include <optional>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/LayerList.h"
#include "carto/widgets/GraphicViewport.h"
#include "maps/vector/UControlMapa.h"
#include "platform/forms/CursorEspera.h"

namespace kdv::maps::vector {

namespace {

// The work layer's display flags, switched off while its table is rebuilt (so the viewport
// repaints nothing per object) and put back in a fixed order, also when the rebuild fails.
class FlagsDesligadas {
public:
    // A null camada is allowed, as when the table is not a layer of the viewport; the constructor
    // and destructor then do nothing. Otherwise the item must outlive this object, which keeps
    // only the pointer.
    explicit FlagsDesligadas(carto::TLayerListItem* camada) : m_camada(camada) {
        if (!m_camada)
            return;
        carto::TLayerState& s = m_camada->State();
        m_queryable = s.Queryable();
        m_customDraw = s.CustomDraw();
        m_selectable = s.Selectable();
        m_editable = s.Editable();
        m_visible = s.Visible();
        s.SetQueryable(false);
        s.SetCustomDraw(false);
        s.SetSelectable(false);
        s.SetEditable(false);
        s.SetVisible(false);
    }
    ~FlagsDesligadas() {
        if (!m_camada)
            return;
        carto::TLayerState& s = m_camada->State();
        s.SetQueryable(m_queryable);
        s.SetCustomDraw(m_customDraw);
        s.SetSelectable(m_selectable);
        s.SetEditable(m_editable);
        s.SetVisible(m_visible);
    }
    FlagsDesligadas(const FlagsDesligadas&) = delete;
    FlagsDesligadas& operator=(const FlagsDesligadas&) = delete;

private:
    carto::TLayerListItem* m_camada;
    bool m_queryable = false, m_customDraw = false, m_selectable = false, m_editable = false,
         m_visible = false;
};

// Rethrows the stored exception to learn its type: what() is read as UTF-8, and anything not
// derived from std::exception gives an empty text. erro must not be null.
QString mensagemDe(std::exception_ptr erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

}  // namespace

bool TControlMapa::RedesenhaRota(bool RedesenharPontos) {
    return redesenha(Desenho::Rota, RedesenharPontos);
}

// The true has no effect here: in this mode redesenha decides on a point's object by its Marca
// ('I') and does not look at the argument.
bool TControlMapa::RedesenhaLinhas() {
    return redesenha(Desenho::Linhas, true);
}

// Recreates the work table and draws a two-point line between neighbouring points. Route mode
// copies m_pontos, empties the list and goes through the copy; line mode reads m_pontos in place.
// A record that fails ends the loop with a warning and the result stays true, whereas a failure
// before the loop, such as a missing table, gives false.
bool TControlMapa::redesenha(Desenho modo, bool redesenharPontos) {
    ui::CursorEspera espera;
    carto::TCGFTable* tabela = m_layerTrab->Layer;
    bool resultado = true;
    try {
        if (m_pontos.size() < 2) {
            // Fewer than two points make no line: an empty list switches the table off, a single
            // point leaves it as it was, and both cases return true.
            if (m_pontos.empty() && tabela)
                tabela->Deactivate();
        } else {
            if (!tabela)
                throw std::runtime_error("TControlMapa: no work table");
            carto::TLayerListItem* camada = nullptr;
            if (ObjMapa) {
                const int i = ObjMapa->Layers().IndexOfTable(tabela);
                if (i >= 0)
                    camada = ObjMapa->Layers().GetItem(i);
            }
            // Lives to the end of this block, so the flags are back before the Redraw at the end
            // of the method, also when an exception leaves the block.
            FlagsDesligadas flags(camada);
            if (tabela->Active())
                tabela->ClearSelection();
            tabela->Deactivate();
            tabela->CreateTable();
            std::vector<TTipoID> copia;
            if (modo == Desenho::Rota) {
                copia = m_pontos;
                LimpaPontos();
            }
            // In line mode this refers to m_pontos itself, so the loop must not add or remove
            // records in that mode: it could invalidate the reference r.
            const std::vector<TTipoID>& registros = modo == Desenho::Rota ? copia : m_pontos;
            const bool rota = modo == Desenho::Rota;

            std::optional<TTipoID> anterior;  // the last point of the current segment
            for (int i = 0; i < int(registros.size()); ++i) {
                const std::size_t registrados = m_pontos.size();
                try {
                    const TTipoID& r = registros[std::size_t(i)];
                    if (rota && (r.Tipo == 'E' || r.Tipo == 'V')) {
                        // On the route, types 'E' and 'V' get no object. Linked ones stay in the
                        // list with Id 0; those with IdVinculo -1 are dropped. anterior does not
                        // move, so for A, E, B the line runs straight from A to B.
                        if (r.IdVinculo != -1) {
                            TTipoID mantido = r;
                            mantido.Id = 0;
                            mantido.Risco = false;
                            m_pontos.push_back(mantido);
                        }
                        continue;
                    }
                    if (!rota && r.Tipo == 'E')
                        continue;
                    // A point on the same coordinates as the last one gets no zero-length line,
                    // and anterior keeps the earlier record.
                    const bool difere = !anterior || r.X != anterior->X || r.Y != anterior->Y;
                    if (rota && redesenharPontos)
                        inserePonto(r.Risco, r.Tipo, r.X, r.Y, r.IdVinculo, r.Codigo, false, true,
                                    r.Texto, r.CorTrecho, r.Trecho, r.Marca, true);
                    else if (!rota && r.Marca == 'I')
                        inserePonto(r.Risco, r.Tipo, r.X, r.Y, r.IdVinculo, r.Codigo, false, false,
                                    r.Texto, r.CorTrecho, r.Trecho, r.Marca, true);
                    if (!difere)
                        continue;
                    // Where Trecho changes, the line is left out unless UnirTrechos is set, yet
                    // anterior still moves on: four distinct points with Trecho 1, 1, 2, 2 give a
                    // line from the first to the second and from the third to the fourth.
                    if (anterior && (r.Trecho == anterior->Trecho || UnirTrechos)) {
                        carto::CanvasPen caneta;
                        caneta.Color = 0;
                        caneta.Style = carto::psSolid;
                        const TLinhaStyle* estilo = nullptr;
                        // The risk style needs both ends at risk; with only one, the line takes
                        // the style of r, the point it arrives at.
                        if (anterior->Risco && r.Risco)
                            estilo = &m_areaRisco->LinhaStyle;
                        else if (r.CorTrecho == -1)
                            estilo = &m_layerTrab->LinhaStyle;
                        else
                            estilo = m_coresTrecho->LinhaStyle(r.CorTrecho);
                        if (estilo) {
                            caneta.Color = estilo->Color;
                            caneta.Style = carto::TPenStyle(estilo->Style);
                        }
                        carto::ByteStream segmento;
                        // One part of two points, then the two coordinate pairs: 8 bytes of counts
                        // and 32 of doubles. The seek takes the stream back to its start for
                        // AddPolyline to read.
                        segmento.writeI32(1);
                        segmento.writeI32(2);
                        segmento.writeF64(anterior->X);
                        segmento.writeF64(anterior->Y);
                        segmento.writeF64(r.X);
                        segmento.writeF64(r.Y);
                        segmento.seek(0);
                        tabela->AddPolyline(segmento, caneta);
                    }
                    anterior = r;
                } catch (...) {
                    const QString erro = mensagemDe(std::current_exception());
                    const TTipoID& r = registros[std::size_t(i)];
                    if (rota) {
                        // The list was emptied for the rebuild: the points not yet drawn, this
                        // one included, go back without objects so the route stays whole.
                        m_pontos.resize(registrados);
                        for (int j = i; j < int(registros.size()); ++j) {
                            TTipoID resto = registros[std::size_t(j)];
                            resto.Id = 0;
                            m_pontos.push_back(resto);
                        }
                        avisa(QStringLiteral("erro na Sequencia ") + QString::number(i));
                    } else {
                        avisa(QStringLiteral("Erro na Sequencia: ") + QString::number(i) +
                              QStringLiteral(" - ") + r.Texto + QStringLiteral("\n\n") +
                              QStringLiteral("Excessão ocorrida: ") + erro);
                    }
                    break;
                }
            }
        }
    } catch (...) {
        resultado = false;
    }
    if (ObjMapa)
        ObjMapa->Redraw();
    return resultado;
}

}  // namespace kdv::maps::vector
