#pragma once
// What the drawing knew of the text of each glyph it drew into a PDF, kept
// for the fonts' Unicode maps. Cairo maps a glyph to text only when it
// once drew it as a cluster of its own (or when the font's character map
// leads to it); a glyph drawn only inside a longer cluster (a letter of a
// word given as one piece, a mark's own form, a ligature among marks)
// would read as U+FFFD. The record holds those glyphs' texts and, for the
// pages where they were drawn, the glyphs in the order Cairo writes them
// into the page, so that a pass over the finished file can find each
// glyph's code in its font (see PDFUnicodeMaps).

#include "pf/GraphicsContext.h"

#include <QByteArray>
#include <QHash>

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace pf {

class PDFGlyphTexts {
public:
    PDFGlyphTexts() = default;
    ~PDFGlyphTexts();
    PDFGlyphTexts(const PDFGlyphTexts&) = delete;
    PDFGlyphTexts& operator=(const PDFGlyphTexts&) = delete;

    // The glyphs of a drawing call with clusters of their text (drawing
    // order, forward): a glyph that is a cluster of its own gets the
    // cluster's text when singleGlyphClusters is set; in a cluster of
    // several glyphs, a glyph that the font's character map gives for one
    // of the characters gets that character, and the rest share the rest:
    // one glyph takes all of it, as many glyphs as characters take one
    // each, in order. Glyphs the font's map leads to are left to Cairo.
    void noteClusters(const FontFace& face, const uint16_t* glyphs, size_t count, const QByteArray& utf8,
                      const std::vector<GraphicsContext::TextCluster>& clusters, bool singleGlyphClusters);
    // Glyphs as handed to Cairo; backward clusters are written from the last.
    void noteShown(cairo_font_face_t* face, const cairo_glyph_t* glyphs, size_t count,
                   const cairo_text_cluster_t* clusters, size_t clusterCount, bool backward);
    void endPage();

    bool empty() const { return texts_.isEmpty(); }
    // A glyph's key: its face's number and its glyph.
    static uint32_t key(uint32_t face, uint16_t glyph) { return (face << 16) | glyph; }
    // The glyphs of a page in the order Cairo wrote them; only for pages
    // where a glyph got a text (the others are empty).
    const std::vector<uint32_t>& shownOnPage(size_t page) const;
    size_t pageCount() const { return pages_.size() + 1; }
    const QByteArray* textOf(uint32_t glyphKey) const;

private:
    uint32_t faceNumber(cairo_font_face_t* face);
    void note(uint32_t glyphKey, const QByteArray& text);

    QHash<cairo_font_face_t*, uint32_t> faces_;   // each referenced while the record lives
    QHash<uint32_t, QByteArray> texts_;
    std::vector<std::vector<uint32_t>> pages_;    // the finished pages
    std::vector<uint32_t> page_;                  // the page being drawn
    bool pageHasTexts_ = false;
};

} // namespace pf
