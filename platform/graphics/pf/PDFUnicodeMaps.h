#pragma once
// The pass over a PDF file Cairo has finished that gives the glyphs its
// fonts' Unicode maps leave at U+FFFD the text the drawing knew for them
// (PDFGlyphTexts). A glyph's code in its font is found by walking the
// pages where such glyphs were drawn, content stream and the forms it
// paints in order, beside the glyphs the drawing handed to Cairo: a page
// whose count of glyphs differs is left out, and a code met with two
// different glyphs is given nothing. The maps that change are written as
// new versions of their streams in an update appended to the file.

namespace pf {

class PDFGlyphTexts;
class PDFIncrementalUpdate;
class PDFReader;

// Puts the maps that change into the update.
void fillPDFUnicodeMaps(const PDFReader& reader, const PDFGlyphTexts& texts, PDFIncrementalUpdate* update);

} // namespace pf
