#pragma once
// The colours a picker's table offers: up to two slots that stand for no
// colour in particular (any colour, of a mixed selection, then none) before
// the user's default palette. Indexes count the slots first. The palette is
// read from the installed palette store on first use and written back whole
// after every change, so lists made later see it.

#include "attributes/colors/VXColor.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>

class VXColorList : public pf::Object {
public:
    enum Options : unsigned { AllowNone = 1u << 0, AllowAny = 1u << 1 };

    static pf::Ref<VXColorList> colorListWithOptions(unsigned options);
    explicit VXColorList(unsigned options);

    bool allowNone() const { return allowNone_; }
    bool allowAny() const { return allowAny_; }
    // The palette, read on first use; never none.
    pf::MutableArray* colorArray();
    size_t virtualColorCount() const { return (allowAny_ ? 1 : 0) + (allowNone_ ? 1 : 0); }
    size_t colorCount() { return virtualColorCount() + colorArray()->count(); }
    // The shared null object for the any slot, none for the none slot, else
    // the palette colour. The index is below colorCount.
    pf::Object* colorAtIndex(size_t index);
    // The slot of the any marker or of none when the list has it, else the
    // first equal palette colour; -1 when there is none.
    int64_t colorIndexForColor(const pf::Object* color);
    // A colour inserts before or replaces the entry at the index, or is
    // appended at or past the end; none removes the entry. The slots take
    // no edit. Saves the palette.
    void setColorInsertForColorIndex(VXColor* color, bool insert, size_t index);
    void addColor(VXColor* color) { setColorInsertForColorIndex(color, false, colorCount()); }
    void loadColorArray();
    void saveColorArray();

    const char* className() const override { return "VXColorList"; }

private:
    bool allowNone_;
    bool allowAny_;
    pf::Ref<pf::MutableArray> rawColorArray_;
};
