// Hyphenation in the line setter: the line provider decides when to
// hyphenate; the setter cuts the line at the last hyphenation point that
// still fits and ends it with a hyphen glyph.

#include "layout/lines/VXGlypherMeasures.h"
#include "layout/lines/VXLineSetter.h"

#include "foundation/logging/VXLog.h"
#include "typesetting/hyphenation/VXHyphenationResult.h"

#include <algorithm>

VXGGGlyph VXLineSetter::makeAutohyphenGlyphWithOriginalGlyphIndexIsHebrew(uint64_t index, bool isHebrew) const
{
    VXGGGlyph hyphen = lineGlyphs_->glyphs[index];
    hyphen.fGlyphIsPartial = 0;
    hyphen.fGlyphCharacterCount = 0;   // the hyphen stands for no character
    hyphen.fGlyphUnicode = isHebrew ? 0x05BE : 0x002D;
    hyphen.fGlyphGID = VXGlypherGlyphID(hyphen.fGlyphGlypher, hyphen.fGlyphUnicode);
    hyphen.fGlyphX.fFloat = VXGlypherGlyphWidth(hyphen.fGlyphGlypher, hyphen.fGlyphGID, hyphen.fGlyphScale);
    hyphen.fGlyphTrackingExtra.fFloat = 0;
    // Copied from a mark, the hyphen would sit inside the mark's cluster and
    // take no room; it is a base glyph of its own.
    hyphen.fOffsetInsideCluster = 0;
    hyphen.fClusterSize = 1;
    hyphen.fGlyphY.fFloat = 0;
    hyphen.fGlyphCanBreakLineBefore = 0;
    hyphen.fGlyphMarkedForStretch = 0;
    hyphen.fGlyphMarkedForKashida = 0;
    hyphen.fGlyphKashidaExtension = 0;
    return hyphen;
}

void VXLineSetter::enterHyphenationMode(bool isHebrew)
{
    s_.lastWordStart = lineGlyphs_->count;
    s_.lastHyphenOffset = lineGlyphs_->count;
    s_.inHyphenMode = true;
    s_.hebrewHyphen = isHebrew;
    s_.remainingComponants = 0;
    s_.lastSoftHyphenOffset = VXLineSetterNoIndex;
    s_.lastNonDeterminedTabIndex = VXLineSetterNoIndex;
}

bool VXLineSetter::pushHyphenationPoint()
{
    if (!s_.inHyphenMode) {
        VXLog_imp(1, "pushHyphenationPoint while not in hyphen mode");
        return false;
    }
    if (lineGlyphs_->count > 0) {
        const VXGGGlyph hyphen = makeAutohyphenGlyphWithOriginalGlyphIndexIsHebrew(lineGlyphs_->count - 1, s_.hebrewHyphen);
        if (hyphen.fGlyphX.fFloat <= horizontalLimit()) {
            s_.lastHyphenGlyph = hyphen;
            s_.lastHyphenOffset = lineGlyphs_->count;
            return true;
        }
    }
    hyphenationFallback();
    return false;
}

void VXLineSetter::hyphenationFallback()
{
    if (!s_.inHyphenMode) {
        VXLog_imp(1, "hyphenationFallback while not in hyphen mode");
        return;
    }
    if (s_.lastWordStart < s_.lastHyphenOffset) {
        // The line ends in an automatic hyphen; hyphen mode stays on so that
        // the line counts as hyphenated.
        GG_ShortenToLength(lineGlyphs_, s_.lastHyphenOffset);
        GG_AppendGlyph(lineGlyphs_, s_.lastHyphenGlyph);
    } else {
        GG_ShortenToLength(lineGlyphs_, s_.lastWordStart);
        s_.inHyphenMode = false;
    }
    s_.lineAdvance = GG_CalcAdvance(lineGlyphs_, &s_.containsRealGlyphs);
    s_.whitespaceCompressionDelta = 0;
}

void VXLineSetter::tryToHyphenateFromLineStartLineStartGlyphOffset(VXHyphenationResult* hyphenation,
                                                                   uint64_t lineStartGlyphOffset)
{
    if (s_.isSegmented) {
        VXLog_imp(1, "tryToHyphenateFromLineStart:lineStartGlyphOffset called for a segmented line");
        return;
    }
    if (!hyphenation)
        return;
    const uint64_t count = lineGlyphs_->count;
    uint64_t best = 0;
    VXGGGlyph bestHyphen{};
    for (uint64_t point = hyphenation->nextHyphenGlyphOffset(); point != VXHyphenationNoMoreOffsets;
         point = hyphenation->nextHyphenGlyphOffset()) {
        if (point <= lineStartGlyphOffset)
            continue;
        if (point >= lineStartGlyphOffset + count)
            break;   // points come in order: none further is inside the line
        const uint64_t cut = point - lineStartGlyphOffset;
        const VXGGGlyph hyphen = makeAutohyphenGlyphWithOriginalGlyphIndexIsHebrew(cut - 1, hyphenation->isHebrew());
        // The hyphen takes the room of the glyphs it sends to the next line.
        if (GG_CalcAdvanceInRange(lineGlyphs_, cut, count - cut) >= hyphen.fGlyphX.fFloat) {
            best = cut;
            bestHyphen = hyphen;
        }
    }
    if (best == 0)
        return;
    GG_ShortenToLength(lineGlyphs_, best);
    GG_AppendGlyph(lineGlyphs_, bestHyphen);
    s_.lineAdvance = GG_CalcAdvance(lineGlyphs_, &s_.containsRealGlyphs);
    s_.whitespaceCompressionDelta = 0;
}
