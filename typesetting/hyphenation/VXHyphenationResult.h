#pragma once
// The permitted hyphen positions around one line break, as logical offsets
// from the paragraph's start, handed out one at a time to the line setter.

#include "pf/Object.h"

#include <cstdint>
#include <vector>

// The paragraph's glyph array; the result only carries it for the setter.
struct VXGlyphGenerator;

class VXHyphenationResult : public pf::Object {
public:
    static pf::Ref<VXHyphenationResult> initWithParagraphGlyphsIsHebrew(VXGlyphGenerator* paragraphGlyphs,
                                                                        bool isHebrew);

    void appendLogicalHyphenationPoint(uint64_t offset);
    bool isHebrew() const { return isHebrew_; }
    // The next stored offset; all bits set once every offset was handed out.
    uint64_t nextHyphenLogicalOffset();
    // The glyph at the next stored offset that starts a glyph of the
    // paragraph's glyph array (a point inside a ligature has none and is
    // passed over); all bits set when none is left.
    uint64_t nextHyphenGlyphOffset();

    VXGlyphGenerator* paragraphGlyphs() const { return paragraphGlyphs_; }
    size_t logicalSize() const { return hyphens_.size(); }
    const std::vector<uint64_t>& hyphens() const { return hyphens_; }

    const char* className() const override { return "VXHyphenationResult"; }

private:
    bool isHebrew_ = false;
    std::vector<uint64_t> hyphens_;
    VXGlyphGenerator* paragraphGlyphs_ = nullptr;   // not owned
    size_t enumerator_ = 0;
};

constexpr uint64_t VXHyphenationNoMoreOffsets = ~uint64_t(0);
