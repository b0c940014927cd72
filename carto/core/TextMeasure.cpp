/*
 * Holds the one shared pointer to a text measurer and turns the pixel width a measurer reports
 * into a width per unit of height.
 */
#include "carto/core/TextMeasure.h"

#include "carto/core/Errors.h"

namespace kdv::carto {

namespace {
TextMeasurer* g_measurer = nullptr;
constexpr double kMeasureDpi = 96;  // 72 points are one inch: as many pixels as the resolution
}  // namespace

TextMeasurer* SharedTextMeasurer() {
    return g_measurer;
}

void SetSharedTextMeasurer(TextMeasurer* measurer) {
    g_measurer = measurer;
}

double TextAspectOf(const TextMeasurer* measurer, const QString& text, const QString& fontName,
                    std::uint8_t style) {
    // A measurer passed in wins over the shared one.
    if (!measurer)
        measurer = g_measurer;
    if (!measurer)
        throw CEError("No text measurer installed");
    // A reported width of 240 pixels gives 240 / 96 = 2.5.
    return checkedFinite(measurer->textWidth(text, fontName, style, kMeasureDpi) / kMeasureDpi);
}

}  // namespace kdv::carto
