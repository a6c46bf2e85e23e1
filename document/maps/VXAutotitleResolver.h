#pragma once
// What paragraph glyph generation and the line provider ask of the numbering
// of autotitles while they set lines: the text an autotitle shows at its
// place, and whether a cached line must be set again because an autotitle in
// it would now get another number. The document's autotitle map answers;
// format previews put a map of their own in its place.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

#include <cstdint>

class VXAutotitle;
class VXAutotitleRenderingInfo;
class VXTextVariableProvider;

class VXAutotitleResolver {
public:
    virtual ~VXAutotitleResolver() = default;

    // The autotitle's text, numbered at the offset of its placeholder, in the
    // placeholder's attributes (none for no autotitle). The title range, when
    // asked for, tells where the title landed; the rendering info is set to
    // the one used (to none first). The terminator (0 for none) ends the text.
    virtual pf::Ref<pf::AttributedString> stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        VXAutotitle* autotitle, const pf::Dictionary* surroundingAttributes, uint64_t textOffset,
        const VXTextVariableProvider* variableProvider, pf::Range* titleRange,
        pf::Ref<VXAutotitleRenderingInfo>* renderingInfo, char16_t terminateWith) = 0;
    // Whether the cached line of that text range holds an autotitle that
    // would now get another number.
    virtual bool shouldRecalculateLine(pf::Range lineRange) = 0;
};
