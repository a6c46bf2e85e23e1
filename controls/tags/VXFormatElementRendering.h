#pragma once
// An element of an autotitle format inside a format editor: one glyph drawn
// as a badge with the element's name ("Level #", "Parent 2 #", "Title"…),
// with a pop-up arrow for the elements whose specifier a click changes
// (the parent level, the document variable). Free text is never a token:
// it is typed as itself.

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXUnicodeTable;

class VXAutotitleFormatElementRendering : public VXMeasuredGlypher {
public:
    VXAutotitleFormatElementRendering(int32_t type, int64_t specifier);
    static pf::Ref<VXAutotitleFormatElementRendering> initWithTypeSpecifier(int32_t type, int64_t specifier)
    {
        return pf::make<VXAutotitleFormatElementRendering>(type, specifier);
    }

    int32_t type() const { return type_; }
    int64_t specifier() const { return specifier_; }

    // The badge's word: "Parent %lu #" with the specifier + 1 (a negative
    // specifier: "Parent Level #"), "Variable: %@" with the variable's
    // name ("Variable" for a negative specifier), "?" for an unknown type.
    QString displayString() const;
    // The element's item in the insert pull-down.
    QString menuItemTitle() const;
    // A click on the badge offers other specifiers.
    bool hasPopup() const { return type_ == VXAutotitleFormatElement::PreviousLevel || type_ == VXAutotitleFormatElement::DocumentVariable; }

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override;
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override;
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    // Installs, once, the badges for the elements under "custom-inline".
    static void registerAsFormatElementGlypher();

    const char* className() const override { return "VXAutotitleFormatElementRendering"; }

private:
    int32_t type_;
    int64_t specifier_;
    VXFontMetrics metrics_;
};

// The name of document variable `index` from the user's list of variable
// names ("CustomVariableNames"), else "Variable #n".
QString VXDocumentVariableName(int64_t index);

// What the insert pull-down of a format of a stream at `level` offers, in
// its order: the title, the level number, the parent level's number (below
// the top level only), a tab, a line break and the page number (where the
// kind of format allows them) and the first document variable.
std::vector<pf::Ref<VXAutotitleFormatElement>> VXAutotitleFormatInsertableElements(int64_t level, bool showsLineBreak,
                                                                                    bool showsPageNumber);
