#pragma once
// The layer pass of a map view: draws a layer stack for a world rectangle onto a main picture and
// a selection picture (objects, then selections, layer by layer from the bottom), with the
// aspect fit, zoom bands, style streams, the selection style and clipping. Used by the viewport
// and usable without a widget.

#include <QImage>
#include <QPointer>
#include <functional>

#include "carto/core/LayerList.h"
#include "carto/core/ViewParams.h"

namespace kdv::carto {

class MapRenderer {
public:
    explicit MapRenderer(TLayerList& layers) : m_layers(layers) {}

    TColor SelectColor = clRed;
    TBrushStyle SelectStyle = bsDiagCross;
    // The tables' progress interval (ms) and the call they make when it has passed: false
    // cancels the pass.
    int RefreshInterval = 440;
    std::function<bool()> Pump;
    // The main picture's canvas before and after the layers (the first may abort the pass).
    std::function<void(Canvas& main, bool& abort)> OnPreRedraw;
    std::function<void(Canvas& main)> OnPostRedraw;
    // Draws the handles of an object being edited in this layer's table.
    std::function<void(TLayerListItem& layer, Canvas& selection, const TFloatRect& view,
                       const TRect& device)>
        DrawEditHandles;
    // The view width that zoom bands are judged by; 0: the width the pass draws. A partial
    // redraw draws a small area of a wider view.
    double BandViewWidth = 0;
    // Whatever owns the layer list; the pass stops touching the list once it is gone.
    QPointer<QObject> Guard;

    bool Busy() const { return m_busy; }

    // Draws layers topIndex down to 0 of world (fitted to the device rectangle's aspect) into
    // the device rectangle of the pictures; the selection picture may be null, main too when
    // only selections are drawn. Returns the world rectangle drawn (zero when nothing was).
    TFloatRect Pass(QImage* main, QImage* selection, const TRect& device, const TFloatRect& world,
                    int topIndex, bool drawObjects, bool& abort);

    // The whole stack onto one image: background, objects, selections over them.
    static TFloatRect Render(TLayerList& layers, QImage& image, const TFloatRect& world,
                             TColor background = clWhite);

private:
    TLayerList& m_layers;
    bool m_busy = false;
};

}  // namespace kdv::carto
