#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXLineSetter.h"
#include "rendering/strikes/links/VXStoryPointStrikeContainer.h"

uint32_t VXLineSetter::storyPointFlagsOfBuiltContainers() const
{
    uint32_t flags = 0;
    const VXGlyphGenerator* gg = lineGlyphs_;
    for (uint64_t i = 0; i < gg->count; ++i) {
        if (gg->glyphs[i].fGlyphUnicode != VXGGStoryPointCharacter)
            continue;
        auto* container = dynamic_cast<VXStoryPointStrikeContainer*>(gg->glyphs[i].fGlyphGlypher);
        if (!container)
            continue;
        flags |= VXLineFlagStoryPoint;
        if (!container->expanded())
            flags |= VXLineFlagCollapsedStoryPoint;
    }
    return flags;
}
