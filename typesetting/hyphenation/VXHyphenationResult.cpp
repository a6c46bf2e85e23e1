/*
 * Collects hyphen offsets and hands them out in the order they were added. Both next methods
 * advance the same cursor, so an offset taken through one is not seen again through the other, and
 * nothing here rewinds it.
 */
#include "typesetting/hyphenation/VXHyphenationResult.h"

#include "typesetting/glyphs/VXGlyphGenerator.h"

pf::Ref<VXHyphenationResult> VXHyphenationResult::initWithParagraphGlyphsIsHebrew(VXGlyphGenerator* paragraphGlyphs,
                                                                                  bool isHebrew)
{
    auto result = pf::make<VXHyphenationResult>();
    result->paragraphGlyphs_ = paragraphGlyphs;
    result->isHebrew_ = isHebrew;
    result->hyphens_.reserve(4);
    return result;
}

void VXHyphenationResult::appendLogicalHyphenationPoint(uint64_t offset) { hyphens_.push_back(offset); }

uint64_t VXHyphenationResult::nextHyphenLogicalOffset()
{
    if (enumerator_ >= hyphens_.size())
        return VXHyphenationNoMoreOffsets;
    return hyphens_[enumerator_++];
}

uint64_t VXHyphenationResult::nextHyphenGlyphOffset()
{
    while (enumerator_ < hyphens_.size()) {
        const uint64_t offset = hyphens_[enumerator_++];
        // Without a glyph array every offset counts as having no glyph, so the loop uses up the
        // remaining offsets and reports the end.
        const int64_t glyph = paragraphGlyphs_ ? GG_CharacterToGlyphOffsetIgnoringLigatures(paragraphGlyphs_, offset) : -1;
        if (glyph >= 0)
            return uint64_t(glyph);
    }
    return VXHyphenationNoMoreOffsets;
}
