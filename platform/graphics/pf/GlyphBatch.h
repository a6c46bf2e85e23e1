#pragma once
// Glyphs of consecutive glyph runs held back so that Cairo draws them with
// one call. A PDF surface records every call as a command of its own and
// replays each one (clip, colour, font and text state) when the page ends;
// a page whose words come as runs of a few glyphs spends most of its time
// there. Runs join while everything Cairo would draw them with is the same:
// face, size, colour, the linear part of the space, and whether they carry
// their text. Positions are kept in the space of the batch's first run, so
// the glyphs land exactly where their own runs put them.
//
// The owner (the drawing context) draws the batch before anything else is
// drawn or the clip or target changes, so that the drawing order and what
// each glyph is drawn with stay those of the calls.

#include "pf/GraphicsContext.h"

#include <QByteArray>

#include <cairo.h>

#include <vector>

namespace pf {

class PDFGlyphTexts;

class GlyphBatch {
public:
    GlyphBatch() = default;
    ~GlyphBatch();
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    // What a run is drawn with.
    struct Style {
        cairo_font_face_t* face = nullptr;
        double size = 0;
        double rgba[4] = {0, 0, 0, 1};
        cairo_matrix_t matrix{1, 0, 0, 1, 0, 0};   // the space of the run's positions
        bool hasText = false;
    };

    bool empty() const { return glyphs_.empty(); }
    // Whether a run of the style can join the glyphs held.
    bool canTake(const Style& style) const;
    // Adds a run (positions in the style's space) without its glyphs of
    // glyphLimit and above (those the face lacks); its text and clusters
    // (of the glyphs added) only when the style says it has text. The batch
    // must be empty or able to take the style.
    //
    // Words cut into runs: a right-to-left run drawn after the run that
    // holds its word's end (runs come in the text's order, each drawn from
    // the left) and whose last cluster is open at `lastOpenAt`, where the
    // batch's last word begins (its first cluster open at the same place,
    // the glyphs side by side), goes in front of that word and its last
    // cluster joins the word's first: one cluster, which a reader keeps
    // whole. `firstOpenAt` is where the run's own first cluster stays open.
    void add(const Style& style, const uint16_t* glyphs, const Point* positions, size_t count, uint32_t glyphLimit,
             const QByteArray& text, const std::vector<GraphicsContext::TextCluster>& clusters,
             int64_t firstOpenAt = -1, int64_t lastOpenAt = -1);
    // No word stays open for the next run (a line ends).
    void endWord() { openAt_ = -1; }
    // Draws the glyphs held into the context and empties the batch; the
    // context's state is left as it was. The record, when there is one,
    // notes the glyphs as Cairo gets them.
    void drawInto(cairo_t* cr, PDFGlyphTexts* record = nullptr);

private:
    void clear();
    bool sideBySide(const cairo_glyph_t& a, const cairo_glyph_t& b) const;

    Style style_;
    std::vector<cairo_glyph_t> glyphs_;
    QByteArray text_;
    std::vector<cairo_text_cluster_t> clusters_;
    // Where the last run added begins: its first glyph, text byte and
    // cluster, and where its first cluster's word goes on (negative: none).
    struct WordStart {
        size_t glyph = 0, text = 0, cluster = 0;
    };
    WordStart word_;
    int64_t openAt_ = -1;
};

} // namespace pf
