#pragma once
// Bringing the attributes of a model text back to their styles: removing
// overrides that only repeat what their style says, and giving old text
// character styles made from its fonts.

#include "pf/MutableAttributedString.h"

class VXOperationProgressNotifier;
class VXStyleContext;

// Removes every override equal to its style's value (page, section,
// paragraph, list and character styles), down through table cells and notes
// and, with digIntoHooters, the header and footer texts of page ranges.
// Nothing happens unless one of the first two flags is set; with
// clearRenderingCaches notes also drop their laid-out lines.
void cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
    pf::MutableAttributedString* text, bool removeRedundantOverrides, bool clearRenderingCaches, bool digIntoHooters,
    VXOperationProgressNotifier* progressNotifier);

// Gives every run a character style of its main font's family (in the
// family's default face), its size and black, matched in the context; runs
// without fonts take the default family (Noto Sans) Regular 12. Table cells and notes too.
void consolidateToStylesWithContextProgressNotifier(pf::MutableAttributedString* text, VXStyleContext* context,
                                                   VXOperationProgressNotifier* progressNotifier);
