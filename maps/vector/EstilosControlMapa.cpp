/*
 * Copies style values between objects of one class and tells the owner once about it. Assign
 * checks the class, calls the virtual copiaValores and then Changed, which runs OnChange.
 * Composite styles copy their parts through copiaValores too, so the parts' own OnChange handlers
 * stay silent. OnChange itself is not copied, and writing a field directly notifies nobody until
 * Changed is called.
 */
#include "maps/vector/EstilosControlMapa.h"

#include <string_view>

#include "platform/base/AssignError.h"

namespace kdv::maps::vector {

void EstiloPersistente::Assign(const EstiloPersistente* source) {
    // Compares the text of the names, not the pointers. A null source raises the same error with
    // an empty source name.
    if (!source || std::string_view(source->ClassName()) != ClassName())
        throw ui::AssignError(source ? QString::fromLatin1(source->ClassName()) : QString(),
                              QString::fromLatin1(ClassName()));
    // Assigning an object to itself skips the copy but still notifies.
    if (source != this)
        copiaValores(*source);
    Changed();
}

void EstiloPersistente::Changed() {
    if (OnChange)
        OnChange(this);
}

// The static_cast here and in the other overrides relies on the class check in Assign; code that
// calls copiaValores directly must pass an object of the same class.
void TPontoInfo::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TPontoInfo&>(source);
    shape = s.shape;
    Size = s.Size;
}

void TObjInfo::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TObjInfo&>(source);
    PenColor = s.PenColor;
    PenStyle = s.PenStyle;
    PenWidth = s.PenWidth;
    BrushColor = s.BrushColor;
    BrushStyle = s.BrushStyle;
    PenMode = s.PenMode;
}

void TLinhaStyle::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TLinhaStyle&>(source);
    Color = s.Color;
    Style = s.Style;
}

void TAreaRisco::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TAreaRisco&>(source);
    LinhaStyle.copiaValores(s.LinhaStyle);
    PontoInfo.copiaValores(s.PontoInfo);
    PontoStyle.copiaValores(s.PontoStyle);
}

void TLayerPontos::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TLayerPontos&>(source);
    // Copies the pointer only: afterwards both objects refer to the same table.
    Layer = s.Layer;
    LinhaStyle.copiaValores(s.LinhaStyle);
    PontoInfo.copiaValores(s.PontoInfo);
    PontoStyle.copiaValores(s.PontoStyle);
}

void TPontoAlt::copiaValores(const EstiloPersistente& source) {
    PontoInfo.copiaValores(static_cast<const TPontoAlt&>(source).PontoInfo);
}

void TStyleRegiao::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TStyleRegiao&>(source);
    PenMode = s.PenMode;
    PenColor = s.PenColor;
}

// Copies part by part, so a style added to the class must be added here as well or Assign will
// leave it out.
void TCoresTrechos::copiaValores(const EstiloPersistente& source) {
    const auto& s = static_cast<const TCoresTrechos&>(source);
    PontoIniTrecho.copiaValores(s.PontoIniTrecho);
    PontoFimTrecho.copiaValores(s.PontoFimTrecho);
    PontoStyle1.copiaValores(s.PontoStyle1);
    PontoStyle2.copiaValores(s.PontoStyle2);
    PontoStyle3.copiaValores(s.PontoStyle3);
    PontoStyle4.copiaValores(s.PontoStyle4);
    PontoStyle5.copiaValores(s.PontoStyle5);
    LinhaStyle1.copiaValores(s.LinhaStyle1);
    LinhaStyle2.copiaValores(s.LinhaStyle2);
    LinhaStyle3.copiaValores(s.LinhaStyle3);
    LinhaStyle4.copiaValores(s.LinhaStyle4);
    LinhaStyle5.copiaValores(s.LinhaStyle5);
}

// The pointer leads into this object, so it is valid only while the object lives, and it shows
// later changes to the style.
const TObjInfo* TCoresTrechos::PontoStyle(int cor) const {
    switch (cor) {
        case 1:
            return &PontoStyle1;
        case 2:
            return &PontoStyle2;
        case 3:
            return &PontoStyle3;
        case 4:
            return &PontoStyle4;
        case 5:
            return &PontoStyle5;
        default:
            return nullptr;
    }
}

const TLinhaStyle* TCoresTrechos::LinhaStyle(int cor) const {
    switch (cor) {
        case 1:
            return &LinhaStyle1;
        case 2:
            return &LinhaStyle2;
        case 3:
            return &LinhaStyle3;
        case 4:
            return &LinhaStyle4;
        case 5:
            return &LinhaStyle5;
        default:
            return nullptr;
    }
}

}  // namespace kdv::maps::vector
