#pragma once
// The rendering of the table row group whose placeholder stands at an
// offset of a strike container; none when the text there is not drawn as a
// table.

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/glyphruns/VXCGStrike.h"

inline VXNewTableRowGroupRendering* VXTableRowGroupRenderingAtOffset(const VXStrikeContainer* container,
                                                                     uint64_t offset)
{
    if (!container)
        return nullptr;
    auto* run = dynamic_cast<VXCGStrike*>(container->strikeAtOffset(offset));
    return run ? dynamic_cast<VXNewTableRowGroupRendering*>(run->glypher()) : nullptr;
}
