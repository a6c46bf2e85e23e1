#pragma once
// The drawing attributes of a glyph run packed into one small reference-
// counted block: a count, a flag word, then only the parts the run has
// (text colour, glyph stroke, decoration lines and their stroke, background,
// marker, tracked change), packed without alignment in bit order. Runs of a
// line share blocks by reference; a dark-appearance copy is made on demand.

#include "attributes/colors/VXFColor.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct VXGlyphRunAttributes;
struct VXCGStrikeParameters;

enum : uint64_t {
    VXCGSPFill = 0x01,
    VXCGSPStroke = 0x02,
    VXCGSPLine = 0x04,
    VXCGSPLineStroke = 0x08,
    VXCGSPBackground = 0x10,
    VXCGSPMarker = 0x20,
    VXCGSPInsertionDeletion = 0x40,
    VXCGSPHyperlink = 0x80,
};

// Line type bits of the line part.
enum : uint64_t {
    VXLineTypeUnderline = 0x1,
    VXLineTypeStrikeThrough = 0x2,
    VXLineTypeOverline = 0x4,
    VXLineTypeDouble = 0x10,
};

// A stroke part: a VXStrokeType value, a weight (points; zero or less is
// relative, see the strike) and the colour.
struct VXCGSPStrokePart {
    uint64_t type = 0;
    double weight = 0;
    VXFColor color{};
};

// None when the run has no part (a hyperlink flag alone makes none).
VXCGStrikeParameters* VXCGSP_AllocWithGlyphRunAttributes(const VXGlyphRunAttributes& run);
uint64_t VXCGSP_ContentSizeForFlags(uint64_t flags);
VXCGStrikeParameters* VXCGSP_Copy(const VXCGStrikeParameters* record);
// The colours turned for the dark appearance; a record with a marker or
// without colours is shared (retained) instead of copied.
VXCGStrikeParameters* VXCGSP_CopyAsDark(VXCGStrikeParameters* record);
VXCGStrikeParameters* VXCGSP_Retain(VXCGStrikeParameters* record);
// Whether two records (or none) draw alike: the same parts with the same
// values; and a hash that agrees with it.
bool VXCGSP_SameContent(const VXCGStrikeParameters* a, const VXCGStrikeParameters* b);
size_t VXCGSP_ContentHash(const VXCGStrikeParameters* record);
void VXCGSP_Release(VXCGStrikeParameters* record);
uint64_t VXCGSP_RetainCount(const VXCGStrikeParameters* record);

uint64_t VXCGSP_GetFlags(const VXCGStrikeParameters* record);
std::optional<VXFColor> VXCGSP_GetFillColor(const VXCGStrikeParameters* record);
std::optional<VXCGSPStrokePart> VXCGSP_GetStroke(const VXCGStrikeParameters* record);
std::optional<uint64_t> VXCGSP_GetLine(const VXCGStrikeParameters* record);
std::optional<VXCGSPStrokePart> VXCGSP_GetLineStroke(const VXCGStrikeParameters* record);
std::optional<VXFColor> VXCGSP_GetBackgroundColor(const VXCGStrikeParameters* record);
std::optional<uint64_t> VXCGSP_GetMarkerType(const VXCGStrikeParameters* record);
std::optional<uint64_t> VXCGSP_GetInsertionDeletionAuthorID(const VXCGStrikeParameters* record);
std::optional<uint64_t> VXCGSP_GetInsertionDeletionType(const VXCGStrikeParameters* record);
