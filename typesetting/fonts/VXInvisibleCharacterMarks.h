#pragma once
// The marks that show characters which print as nothing (spaces, tabs,
// paragraph ends, breaks, soft hyphens) when the user asks to see them on
// screen: small figures of whole-point rectangles at each such glyph, in the
// hidden-characters colour. A font draws them after its glyphs.

#include "attributes/colors/VXFColor.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <cstdint>
#include <vector>

// The colour of the marks (the same in both appearances).
VXFColor VXFColor_HiddenCharacters(uint32_t renderOptions);

// One function per mark; each fills its rectangles in the current fill colour.
void drawHiddenSpace(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance, double size);
void drawHiddenTab(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance, double size);
void drawHiddenReturn(pf::GraphicsContext* context, bool rtl, pf::Point point);
void drawHiddenLineBreak(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance);
void drawHiddenPageBreak(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance);
void drawHiddenPageStyleBreak(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance);
void drawHiddenSectionBreak(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance);
void drawHiddenColumnBreak(pf::GraphicsContext* context, bool rtl, pf::Point point, double advance);
void drawHiddenSoftHyphen(pf::GraphicsContext* context, pf::Point point, double size);

// The mark of one glyph as the view options ask for it (nothing for a glyph
// that is no invisible character or whose kind is not shown). spaceGlyph is
// the font's own space glyph.
void VXDrawInvisibleCharacterMark(pf::GraphicsContext* context, uint16_t glyph, uint16_t spaceGlyph, bool rtl,
                                  pf::Point point, double advance, double size, uint32_t viewOptions);
