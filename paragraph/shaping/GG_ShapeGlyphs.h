// The shaping pipeline of one paragraph: the pushed glyphs become shaped,
// positioned glyphs with their break opportunities. One scan learns which
// optional stages the paragraph needs; those run in a fixed order (bidi,
// right-to-left hyphens and mirroring, text variables, hidden text, inline
// objects, custom inline elements, superscript and subscript, case mapping);
// then the array is cut into shaping runs, each shaped through its font's
// OpenType tables or the regular path, and line breaks are marked.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/shaping/VXUSUB.h"

#include <cstdint>

namespace pf {
class AttributedString;
}
class VXTextVariableProvider;
class VXXRefMap;

// What a paragraph needs (GG_ScanForShapingNeeds).
enum : uint32_t {
    VXShapingNeedsBidi = 0x1,            // right-to-left text or soft hyphens
    VXShapingNeedsArabic = 0x2,          // built-in Arabic shaping on the regular path
    VXShapingNeedsMarkerRemoval = 0x4,   // embedding markers were pushed
    VXShapingNeedsVariables = 0x8,       // variables, bookmarks, dates, index marks
    VXShapingNeedsCustomInlines = 0x10,
    VXShapingNeedsCaseMapping = 0x20,
    VXShapingNeedsSupersub = 0x40,
    VXShapingNeedsInlineObjects = 0x80,
    VXShapingNeedsHiddenText = 0x100,
    VXShapingNeedsEverything = 0x1FF,
};

// The whole pipeline; the string, the provider and the resolver may each be
// none, which skips the stages that need them.
void GG_ShapeGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* attributedString,
                    VXTextVariableProvider* variableProvider, VXXRefMap* xrefResolver);
uint32_t GG_ScanForShapingNeeds(const VXGlyphGenerator* gg);

// Appends a glyph that stands for no character: an embedding marker.
void GG_PushMarker(VXGlyphGenerator* gg, uint32_t character);

// Stages.
void GG_GenerateVariableGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* attributedString,
                               VXTextVariableProvider* variableProvider, VXXRefMap* xrefResolver);
void GG_GenerateHiddenTextGlyphs(VXGlyphGenerator* gg);
void GG_GenerateInlineObjectGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* attributedString,
                                   VXXRefMap* xrefResolver);
void GG_GenerateCustomInlineGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* attributedString);
void GG_ApplySupersub(VXGlyphGenerator* gg);
void GG_PerformCaseMappings(VXGlyphGenerator* gg);

// Shaping runs: the end of the run that starts at first, and whether it is
// shaped through OpenType tables.
uint64_t GG_FindNextShapingRun(VXGlyphGenerator* gg, uint64_t first, bool* isOpenType);
// The regular path: built-in Arabic shaping (with VXShapingNeedsArabic, its
// joining forms taking the context either side of the run), built-in
// ligatures, then positioning; answers the change in glyph count.
int64_t GG_ShapeRegularRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint32_t flags,
                           const VXJoiningContext& context = {});
// Clusters of a base and the non-spacing marks after it; whether any mark was met.
bool GG_MarkClustersRegular(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void GG_PositionRegularRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void GG_PositionMarksRegular(VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// Break opportunities from the line-break state machine; joiners get the
// invisible glyph.
void GG_MarkLineBreaksAndHideInvisibles(VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// A hook for tracing shaping while debugging; does nothing.
void GG_LogGlyphs(const VXGlyphGenerator* gg);
