#pragma once
// The glyphs of an inline text element that shaping rendered in place (a
// citation's, an autotitle's text) become one placeholder glyph whose
// glypher is a container holding them. Line setting does this for every
// line it builds; a line break inside an element leaves a container on
// each line, the later ones not being the element's first chunk.

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/chunks/VXInlineAccessString.h"

#include <cstdint>

// With the paragraph's displayed text (the text of the elements standing in
// their ranges), each container keeps the text of its glyphs.
void GG_BuildInlineContainers(VXGlyphGenerator* gg, int16_t paragraphLevel, VXInlineAccessString* displayedText = nullptr);
