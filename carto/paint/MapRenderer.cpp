/*
 * Draws a layer stack for a world rectangle onto a main and a selection picture, and can merge
 * both into one image. Pass fits the world to the device's aspect, then asks the table of each
 * layer that is visible and in its zoom band for objects and after that for selections. One abort
 * flag runs through the handlers, the tables and the caller, and is checked between steps. A
 * second Pass on the same renderer while one runs draws nothing and sets its caller's flag.
 */
#include "carto/paint/MapRenderer.h"

#include <optional>

#include "carto/paint/ColorMap.h"
#include "carto/paint/QtCanvas.h"

namespace kdv::carto {

TFloatRect MapRenderer::Pass(QImage* main, QImage* selection, const TRect& device,
                             const TFloatRect& world, int topIndex, bool drawObjects, bool& abort) {
    const bool guarded = !Guard.isNull();
    const auto alive = [&] { return !guarded || !Guard.isNull(); };
    if (m_layers.Count() == 0 || topIndex < 0)
        return {};
    topIndex = std::min(topIndex, m_layers.Count() - 1);
    // World y grows upwards, so the top must exceed the bottom; the negated test also turns away
    // NaN.
    if (device.Left >= device.Right || device.Top >= device.Bottom || world.Left >= world.Right ||
        !(world.Top > world.Bottom))
        return {};
    if (m_busy) {
        abort = true;
        return {};
    }
    m_busy = true;
    // Resets m_busy on the returns below. It holds its own copy of the guard because the renderer
    // itself may be gone by then.
    struct Clear {
        MapRenderer* r;
        QPointer<QObject> guard;
        bool guarded;
        ~Clear() {
            if (!guarded || !guard.isNull())
                r->m_busy = false;
        }
    } clear{this, Guard, guarded};

    const TFloatRect actual =
        FitAspect(world, device.Right - device.Left, device.Bottom - device.Top);
    if (!(actual.Right > actual.Left) || !(actual.Top > actual.Bottom))
        return {};
    abort = false;
    // Local copies: a handler run during the pass may destroy the owner of this renderer.
    const auto pump = Pump;
    const auto preRedraw = OnPreRedraw;
    const auto postRedraw = OnPostRedraw;
    const auto editHandles = DrawEditHandles;
    const int interval = RefreshInterval;
    const TColor selectColor = SelectColor;
    const TBrushStyle selectStyle = SelectStyle;
    std::optional<QtCanvas> mainCanvas, selCanvas;
    if (main) {
        mainCanvas.emplace(*main);
        mainCanvas->setClipRect(device);
    }
    if (selection) {
        selCanvas.emplace(*selection);
        selCanvas->setClipRect(device);
    }
    if (mainCanvas && preRedraw) {
        preRedraw(*mainCanvas, abort);
        if (!alive())
            return actual;
        if (abort)
            return actual;
    }
    const double viewWidth = BandViewWidth > 0 ? BandViewWidth : actual.Right - actual.Left;
    // Index 0 is drawn last and so lies on top: with topIndex 2 the order is 2, 1, 0.
    for (int i = topIndex; i >= 0 && alive(); --i) {
        TLayerListItem* item = m_layers.GetItem(i);
        TGraphicTable* table = item ? item->GraphicTable() : nullptr;
        if (!table || !item->State().Visible() || !item->State().InZoomBand(viewWidth))
            continue;
        if (drawObjects && mainCanvas) {
            ByteStream* styles = item->State().CustomDraw() ? &item->StyleStream : nullptr;
            table->DrawObjects(actual, *mainCanvas, abort, interval, nullptr, styles, device, pump);
            if (!alive())
                return actual;
            // The pump may have removed the layer or its table.
            if (m_layers.GetItem(i) != item || item->GraphicTable() != table)
                abort = true;
        }
        if (!abort && selCanvas) {
            // Set again for each layer, since the table and the edit handles get a writable canvas
            // and can change its state.
            selCanvas->Pen = CanvasPen{clBlack, 1, psSolid, pmCopy};
            selCanvas->Brush = CanvasBrush{selectColor, selectStyle};
            selCanvas->CopyMode = cmPatCopy;
            table->DrawSelection(actual, *selCanvas, device);
            if (editHandles)
                editHandles(*item, *selCanvas, actual, device);
        }
        if (abort)
            break;
    }
    // Also runs after an abort inside the loop, but not after one from preRedraw, which has
    // returned already.
    if (alive() && mainCanvas && postRedraw)
        postRedraw(*mainCanvas);
    return actual;
}

TFloatRect MapRenderer::Render(TLayerList& layers, QImage& image, const TFloatRect& world,
                               TColor background) {
    image.fill(toQColor(background));
    // Selections go to a transparent picture of their own, so the objects of layers drawn later
    // cannot cover them.
    QImage selection(image.size(), QImage::Format_ARGB32_Premultiplied);
    selection.fill(Qt::transparent);
    MapRenderer r(layers);
    r.RefreshInterval = 0;
    bool abort = false;
    const TFloatRect actual = r.Pass(&image, &selection, {0, 0, image.width(), image.height()},
                                     world, layers.Count() - 1, true, abort);
    QPainter p(&image);
    p.drawImage(0, 0, selection);
    return actual;
}

}  // namespace kdv::carto
