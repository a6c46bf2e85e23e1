#include "pf/GlyphBatch.h"

#include "pf/PDFGlyphTexts.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

bool sameLinearPart(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy;
}

} // namespace

GlyphBatch::~GlyphBatch() { clear(); }

bool GlyphBatch::canTake(const Style& style) const
{
    if (empty())
        return true;
    return style.face == style_.face && style.size == style_.size && style.hasText == style_.hasText &&
           std::equal(style.rgba, style.rgba + 4, style_.rgba) && sameLinearPart(style.matrix, style_.matrix);
}

void GlyphBatch::add(const Style& style, const uint16_t* glyphs, const Point* positions, size_t count,
                     uint32_t glyphLimit, const QByteArray& text,
                     const std::vector<GraphicsContext::TextCluster>& clusters, int64_t firstOpenAt,
                     int64_t lastOpenAt)
{
    if (count == 0)
        return;
    double dx = 0, dy = 0;
    if (empty()) {
        style_ = style;
        cairo_font_face_reference(style_.face);
    } else if (style.matrix.x0 != style_.matrix.x0 || style.matrix.y0 != style_.matrix.y0) {
        // The same linear part: the run's space is the batch's moved.
        cairo_matrix_t toBatch = style_.matrix;
        cairo_matrix_invert(&toBatch);
        dx = style.matrix.x0, dy = style.matrix.y0;
        cairo_matrix_transform_point(&toBatch, &dx, &dy);
    }
    std::vector<cairo_glyph_t> added;
    added.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (glyphs[i] < glyphLimit)
            added.push_back({glyphs[i], positions[i].x + dx, positions[i].y + dy});
    if (added.empty())
        return;
    const bool joins = style_.hasText && lastOpenAt >= 0 && lastOpenAt == openAt_ && !clusters.empty()
                       && word_.cluster < clusters_.size() && sideBySide(added.back(), glyphs_[word_.glyph]);
    if (!joins) {
        word_ = {glyphs_.size(), size_t(text_.size()), clusters_.size()};
        glyphs_.insert(glyphs_.end(), added.begin(), added.end());
        if (style_.hasText) {
            text_.append(text);
            for (const GraphicsContext::TextCluster& c : clusters)
                clusters_.push_back({c.bytes, c.glyphs});
        }
        openAt_ = style_.hasText ? firstOpenAt : -1;
        return;
    }
    // The run holds the part of the word before the one the batch's word
    // begins with: it goes in front of it, its last cluster and the word's
    // first one made one.
    glyphs_.insert(glyphs_.begin() + qsizetype(word_.glyph), added.begin(), added.end());
    text_.insert(qsizetype(word_.text), text);
    cairo_text_cluster_t& joined = clusters_[word_.cluster];
    joined.num_bytes += clusters.back().bytes;
    joined.num_glyphs += clusters.back().glyphs;
    std::vector<cairo_text_cluster_t> before;
    before.reserve(clusters.size() - 1);
    for (size_t i = 0; i + 1 < clusters.size(); ++i)
        before.push_back({clusters[i].bytes, clusters[i].glyphs});
    clusters_.insert(clusters_.begin() + qsizetype(word_.cluster), before.begin(), before.end());
    openAt_ = firstOpenAt;
}

// Whether two glyphs stand as the glyphs of two pieces of a word do: within
// a few ems across and up or down (a sloping baseline), not on another line
// or far along it.
bool GlyphBatch::sideBySide(const cairo_glyph_t& a, const cairo_glyph_t& b) const
{
    const double em = std::fabs(style_.size);
    return std::fabs(a.x - b.x) <= 3 * em && std::fabs(a.y - b.y) <= 1.5 * em;
}

void GlyphBatch::drawInto(cairo_t* cr, PDFGlyphTexts* record)
{
    if (empty())
        return;
    cairo_save(cr);
    cairo_set_matrix(cr, &style_.matrix);
    cairo_set_font_face(cr, style_.face);
    // The space is flipped, so the glyphs' own y axis is flipped back.
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, style_.size, 0, 0, -style_.size, 0, 0);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_set_source_rgba(cr, style_.rgba[0], style_.rgba[1], style_.rgba[2], style_.rgba[3]);
    if (style_.hasText)
        cairo_show_text_glyphs(cr, text_.constData(), int(text_.size()), glyphs_.data(), int(glyphs_.size()),
                               clusters_.data(), int(clusters_.size()), cairo_text_cluster_flags_t(0));
    else
        cairo_show_glyphs(cr, glyphs_.data(), int(glyphs_.size()));
    if (record)
        record->noteShown(style_.face, glyphs_.data(), glyphs_.size(), nullptr, 0, false);
    cairo_restore(cr);
    clear();
}

void GlyphBatch::clear()
{
    openAt_ = -1;
    word_ = {};
    if (style_.face)
        cairo_font_face_destroy(style_.face);
    style_ = Style();
    glyphs_.clear();
    text_.clear();
    clusters_.clear();
}

} // namespace pf
