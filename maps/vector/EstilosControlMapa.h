#pragma once
// The style values of the route-stretch controller: point symbols, pens and brushes of the work
// layer, risk areas and the five stretch colours. Each is a value with a change notification;
// assigning from an object of the same class copies every value (nested styles by value) and
// notifies; from another class it raises the assignment error.

#include <cstdint>
#include <functional>

#include "carto/core/Canvas.h"

namespace kdv::carto {
class TCGFTable;
}

namespace kdv::maps::vector {

using carto::TColor;

class EstiloPersistente {
public:
    virtual ~EstiloPersistente() = default;
    virtual const char* ClassName() const = 0;
    // Copies the values of an object of the same class, then fires this one's OnChange.
    void Assign(const EstiloPersistente* source);
    virtual void Changed();
    std::function<void(EstiloPersistente* sender)> OnChange;

    // The values only, without notifying; nested styles are copied through it.
    virtual void copiaValores(const EstiloPersistente& source) = 0;

protected:
    EstiloPersistente() = default;
    EstiloPersistente(const EstiloPersistente&) = delete;
    EstiloPersistente& operator=(const EstiloPersistente&) = delete;
};

class TPontoInfo : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TPontoInfo"; }
    std::int16_t shape = 0;
    std::int32_t Size = 0;  // 0..2147483647

    void copiaValores(const EstiloPersistente& source) override;
};

class TObjInfo : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TObjInfo"; }
    TColor PenColor = 0;
    std::uint8_t PenStyle = 0;
    std::uint16_t PenWidth = 0;
    TColor BrushColor = 0;
    std::uint8_t BrushStyle = 0;
    std::uint8_t PenMode = 0;

    void copiaValores(const EstiloPersistente& source) override;
};

class TLinhaStyle : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TLinhaStyle"; }
    TColor Color = 0;
    std::uint8_t Style = 0;

    void copiaValores(const EstiloPersistente& source) override;
};

class TAreaRisco : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TAreaRisco"; }
    TLinhaStyle LinhaStyle;
    TPontoInfo PontoInfo;
    TObjInfo PontoStyle;

    void copiaValores(const EstiloPersistente& source) override;
};

// The work table and its default styles.
class TLayerPontos : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TLayerPontos"; }
    carto::TCGFTable* Layer = nullptr;
    TLinhaStyle LinhaStyle;
    TPontoInfo PontoInfo;
    TObjInfo PontoStyle;

    void copiaValores(const EstiloPersistente& source) override;
};

class TPontoAlt : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TPontoAlt"; }
    TPontoInfo PontoInfo;

    void copiaValores(const EstiloPersistente& source) override;
};

class TStyleRegiao : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TStyleRegiao"; }
    std::uint8_t PenMode = 0;
    TColor PenColor = 0;

    void copiaValores(const EstiloPersistente& source) override;
};

// Colours 1 to 5 of the stretches and the symbols of a stretch's first and last points.
class TCoresTrechos : public EstiloPersistente {
public:
    const char* ClassName() const override { return "TCoresTrechos"; }
    TPontoInfo PontoIniTrecho;
    TPontoInfo PontoFimTrecho;
    TObjInfo PontoStyle1, PontoStyle2, PontoStyle3, PontoStyle4, PontoStyle5;
    TLinhaStyle LinhaStyle1, LinhaStyle2, LinhaStyle3, LinhaStyle4, LinhaStyle5;

    // Colour 1..5; null for any other number.
    const TObjInfo* PontoStyle(int cor) const;
    const TLinhaStyle* LinhaStyle(int cor) const;

    void copiaValores(const EstiloPersistente& source) override;
};

}  // namespace kdv::maps::vector
