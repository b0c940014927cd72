#pragma once
// The measurer that text lines and scalable characters share (the program's one measuring
// surface), and the width-to-height ratio of a text measured on it.

#include "carto/core/Canvas.h"

namespace kdv::carto {

// Null until the program (or a test) installs one; the caller keeps it alive.
TextMeasurer* SharedTextMeasurer();
void SetSharedTextMeasurer(TextMeasurer* measurer);

// Width of the text at a character height of 1: measured at 72 points on a 96-pixel-per-inch
// surface and divided by the 96 pixels of that inch. CEError when no measurer is installed.
double TextAspectOf(const TextMeasurer* measurer, const QString& text, const QString& fontName,
                    std::uint8_t style);

}  // namespace kdv::carto
