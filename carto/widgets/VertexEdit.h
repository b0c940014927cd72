#pragma once
// Vertex editing on the map view: the one object selected in an editable layer shows its vertex
// handles; a handle held for the move delay is dragged (a line end, an inner vertex, a box corner
// kept rectangular, a text turned about its anchor) and written back to the table.

#include <QPoint>
#include <QPointer>
#include <vector>

#include "carto/core/GraphicTable.h"
#include "carto/core/VertexStream.h"

class QPainter;

namespace kdv::carto {

class Canvas;
class TGraphicViewport;
class TLayerListItem;

class VertexEditor {
public:
    explicit VertexEditor(TGraphicViewport& viewport) : m_vp(viewport) {}

    bool EditActive = false;
    QPointer<TGraphicTable> EditTable;
    int EditId = 0;
    TSpatialObjInfo EditHeader;
    // The object's vertex records up to (not including) the end record.
    std::vector<TVertexRec> EditVertices;
    // Index of the record being dragged, -1 none.
    int EditVertexPos = -1;
    // Pixel points (for a text turn: the two pixel lengths) the drag's figure is drawn from.
    QPoint NeighbourA;
    QPoint NeighbourB;
    // Direction, in radians with Y up, of the box side the drag keeps.
    double BoxAngle = 0;

    // The editing side of a selection change of table: a selection never spans layers without
    // MultiSelect, the edit in progress ends (r grows to cover its handles) and the one object
    // selected in the first editable layer starts a new one.
    void SelectionChanged(TGraphicTable* table, TFloatRect& r);
    // The handles of the edited object when the layer shows its table.
    void DrawHandles(TLayerListItem& layer, Canvas& canvas, const TFloatRect& view,
                     const TRect& device) const;
    // The drag prepared by a press on a handle (0 when none is under it).
    int HitHandle(QPoint press);
    // The figure of an engaged drag of kind 3 to 6 with the pointer at LastPoint.
    void PaintDrag(QPainter& p, int kind) const;
    // Release of a drag: the selection moved by the pointer's offset, or the vertex stored.
    void MoveSelection();
    void CommitDrag(int kind);

private:
    bool editTableIsLayer() const;
    void reload();
    void startEdit(TGraphicTable* table);

    TGraphicViewport& m_vp;
};

// Direction of the vector a -> b in radians, Y up, in 0 .. 2 pi (straight up or down when the
// X coordinates are equal).
double DirectionOf(double dx, double dyUp);

}  // namespace kdv::carto
