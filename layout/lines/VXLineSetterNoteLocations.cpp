#include "layout/lines/VXLineSetter.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "strikes/lines/VXStringGlyphGlypher.h"

std::optional<VXTextLocation> VXLineSetter::setNoteReferenceLocationOfRunGlypherOffsetInLineBaseLocation(
    VXGlypher* glypher, uint64_t offsetInLine, const VXTextLocation& baseLocation) const
{
    auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(glypher);
    auto* note = symbol ? dynamic_cast<VXNoteLayoutImp*>(symbol->note()) : nullptr;
    if (!note)
        return std::nullopt;
    uint64_t offset = offsetInLine;
    // In a cell the line's own offset is never added later: the cell's
    // text starts where the line's first character stands.
    if (baseLocation.inTableCell)
        for (uint64_t i = 0; i < lineGlyphs_->count; ++i) {
            const VXGGGlyph& g = lineGlyphs_->glyphs[i];
            if (!g.fGlyphIsMarker && g.fGlyphUnicode != VXGGSlopCharacter && g.fGlyphUnicode != VXGGSpacerCharacter) {
                offset += g.fGlyphOffset;
                break;
            }
        }
    const VXTextLocation location = VXTextLocationMakeByChangingFineOffset(offset, baseLocation);
    note->setRenderedLocalTextLocation(location);
    return location;
}
