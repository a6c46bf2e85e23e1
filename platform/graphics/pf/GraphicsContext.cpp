#include "pf/GraphicsContext.h"

#include "pf/FontFace.h"
#include "pf/GlyphBatch.h"
#include "pf/PDFGlyphTexts.h"
#include "pf/PDFCompletion.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace pf {

// The file a PDF is written to. Cairo's own file output forgets a write
// that fails while the surface is finished (most of a short document is
// written then: fonts, pages, cross-reference table), so a full disk would
// pass for a whole file; the bytes go through here and the first failure
// is kept.
struct GraphicsContext::PDFOutput {
    QString path;
    FILE* file = nullptr;
    int error = 0;   // errno of the first failed write, flush or close
    // The names of the destinations set so far: a name is set once, where
    // it first stands (a name given twice would be two keys of one name in
    // the file's tree of names, and links to it lead to the first).
    QSet<QString> destinations;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* output = static_cast<PDFOutput*>(closure);
        if (output->error == 0 && std::fwrite(data, 1, length, output->file) != length)
            output->error = errno ? errno : EIO;
        // The failure is kept and told when the document is finished. The
        // PDF surface is not told: from some points of its writing a failed
        // write leads it into an assertion that ends the program, and what
        // it writes after the failure is dropped anyway.
        return CAIRO_STATUS_SUCCESS;
    }
    void close()
    {
        if (!file)
            return;
        if (std::fflush(file) != 0 && error == 0)
            error = errno ? errno : EIO;
        if (std::fclose(file) != 0 && error == 0)
            error = errno ? errno : EIO;
        file = nullptr;
    }
};

std::unique_ptr<GraphicsContext> GraphicsContext::createPDF(const QString& path, double width, double height)
{
    auto output = std::make_unique<PDFOutput>();
    output->path = path;
    output->file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!output->file)
        return nullptr;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&PDFOutput::write, output.get(), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        output->close();
        return nullptr;
    }
    std::unique_ptr<GraphicsContext> context(new GraphicsContext(surface, height));
    context->pdfOutput_ = std::move(output);
    context->glyphTexts_ = std::make_unique<PDFGlyphTexts>();
    return context;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(surface, height));
}

GraphicsContext::GraphicsContext(cairo_surface_t* surface, double height)
    : surface_(surface), cr_(cairo_create(surface)), height_(height)
{
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF)
        heldGlyphs_ = std::make_unique<GlyphBatch>();
    flipForHeight();
    // Glyph outlines as designed: no hinting, grey antialiasing, so that a
    // line looks the same at every size and scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

void GraphicsContext::flipForHeight()
{
    // Origin at the bottom left, y growing upwards.
    cairo_identity_matrix(cr_);
    cairo_translate(cr_, 0, height_);
    cairo_scale(cr_, 1, -1);
}

void GraphicsContext::drawHeldGlyphs()
{
    if (heldGlyphs_)
        heldGlyphs_->drawInto(cr_, glyphTexts_.get());
}

cairo_t* GraphicsContext::cairoContext()
{
    drawHeldGlyphs();
    return cr_;
}

void GraphicsContext::setPageSize(double width, double height)
{
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_PDF)
        return;
    drawHeldGlyphs();
    cairo_pdf_surface_set_size(surface_, width, height);
    height_ = height;
    flipForHeight();
}

GraphicsContext::~GraphicsContext()
{
    drawHeldGlyphs();
    if (!finished_)
        finishPDF();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Cairo writes the rest of the file; then the fonts' maps get the texts of
// the glyphs it left without, and the pages their notes, in an update of
// the finished file.
void GraphicsContext::finishPDF()
{
    cairo_surface_finish(surface_);
    finished_ = true;
    if (!pdfOutput_)
        return;
    pdfOutput_->close();
    if (ok() && !completePDFFile(pdfOutput_->path, glyphTexts_.get(), notes_))
        pdfOutput_->error = EIO;
    glyphTexts_.reset();
    notes_.clear();
}

void GraphicsContext::saveGState()
{
    SavedState state;
    std::copy(fill_, fill_ + 4, state.fill);
    std::copy(stroke_, stroke_ + 4, state.stroke);
    state.textMode = textMode_;
    state.alpha = alpha_;
    state.clip = clip_;
    savedStates_.push_back(state);
    cairo_save(cr_);
}

void GraphicsContext::restoreGState()
{
    if (savedStates_.empty())
        return;
    const SavedState state = savedStates_.back();
    savedStates_.pop_back();
    if (state.clip != clip_)
        drawHeldGlyphs();
    clip_ = state.clip;
    std::copy(state.fill, state.fill + 4, fill_);
    std::copy(state.stroke, state.stroke + 4, stroke_);
    textMode_ = state.textMode;
    alpha_ = state.alpha;
    cairo_restore(cr_);
}
void GraphicsContext::translate(double x, double y) { cairo_translate(cr_, x, y); }
void GraphicsContext::scale(double x, double y) { cairo_scale(cr_, x, y); }

void GraphicsContext::setFillColor(double red, double green, double blue, double alpha)
{
    fill_[0] = red, fill_[1] = green, fill_[2] = blue, fill_[3] = alpha;
    useFill();
}

void GraphicsContext::setStrokeColor(double red, double green, double blue, double alpha)
{
    stroke_[0] = red, stroke_[1] = green, stroke_[2] = blue, stroke_[3] = alpha;
}

void GraphicsContext::useFill() { cairo_set_source_rgba(cr_, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_); }
void GraphicsContext::useStroke()
{
    cairo_set_source_rgba(cr_, stroke_[0], stroke_[1], stroke_[2], stroke_[3] * alpha_);
}

void GraphicsContext::fillRect(const Rect& rect)
{
    drawHeldGlyphs();
    useFill();
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr_);
}

void GraphicsContext::fillRectAtop(const Rect& rect)
{
    drawHeldGlyphs();
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_ATOP);
    fillRect(rect);
    cairo_restore(cr_);
}

void GraphicsContext::setLineWidth(double width) { cairo_set_line_width(cr_, width); }
void GraphicsContext::setLineCapButt() { cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); }

void GraphicsContext::setLineCapSquare() { cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); }

void GraphicsContext::setLineCapRound() { cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); }

void GraphicsContext::setLineDash(const double* lengths, int count, double phase)
{
    // Cairo refuses a pattern whose lengths are all zero (the context would
    // stay in error); such a pattern draws as a solid line instead.
    bool anyLength = false;
    for (int i = 0; i < count; ++i)
        anyLength = anyLength || lengths[i] > 0;
    cairo_set_dash(cr_, anyLength ? lengths : nullptr, anyLength ? count : 0, phase);
}

void GraphicsContext::strokeLineSegment(Point from, Point to)
{
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    strokePath();
}

void GraphicsContext::moveTo(Point point) { cairo_move_to(cr_, point.x, point.y); }
void GraphicsContext::lineTo(Point point) { cairo_line_to(cr_, point.x, point.y); }
void GraphicsContext::curveTo(Point control1, Point control2, Point end)
{
    cairo_curve_to(cr_, control1.x, control1.y, control2.x, control2.y, end.x, end.y);
}
void GraphicsContext::closePath() { cairo_close_path(cr_); }

void GraphicsContext::fillPath()
{
    drawHeldGlyphs();
    useFill();
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

void GraphicsContext::strokePath()
{
    drawHeldGlyphs();
    useStroke();
    cairo_stroke(cr_);
    useFill();
}

void GraphicsContext::setTextMode(TextMode mode) { textMode_ = mode; }

bool GraphicsContext::keepsText() const { return cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_PDF; }

void GraphicsContext::setTextOfNextGlyphs(const QByteArray& utf8, const std::vector<TextCluster>& clusters,
                                          bool backward, WordEnds ends)
{
    pendingText_ = utf8;
    pendingClusters_.assign(clusters.begin(), clusters.end());   // in the room of the last ones
    pendingBackward_ = backward;
    pendingEnds_ = ends;
}

void GraphicsContext::setGlyphTextsOfNextGlyphs(const QByteArray& utf8, const std::vector<TextCluster>& clusters)
{
    pendingGlyphText_ = utf8;
    pendingGlyphClusters_.assign(clusters.begin(), clusters.end());
}

void GraphicsContext::endTextLine()
{
    if (heldGlyphs_)
        heldGlyphs_->endWord();
}

bool GraphicsContext::extendTextOfNextGlyphs(int glyphs)
{
    if (pendingClusters_.empty() || glyphs < 0)
        return false;
    // Backward clusters take their glyphs from the end.
    TextCluster& first = pendingBackward_ ? pendingClusters_.back() : pendingClusters_.front();
    first.glyphs += glyphs;
    return true;
}

namespace {

// The clusters of the glyphs that are drawn: glyphs that stand for no drawn
// glyph leave their clusters, and a cluster left with neither text nor
// glyphs goes. Backward clusters take their glyphs from the end. Clusters
// that do not cover the glyphs exactly are none.
std::vector<GraphicsContext::TextCluster> clustersOfKeptGlyphs(const std::vector<GraphicsContext::TextCluster>& clusters,
                                                               const std::vector<bool>& kept, bool backward)
{
    std::vector<GraphicsContext::TextCluster> shown;
    shown.reserve(clusters.size());
    size_t used = 0;
    for (const GraphicsContext::TextCluster& c : clusters) {
        if (c.glyphs < 0 || used + size_t(c.glyphs) > kept.size())
            return {};
        int glyphs = 0;
        for (int k = 0; k < c.glyphs; ++k, ++used)
            glyphs += kept[backward ? kept.size() - 1 - used : used] ? 1 : 0;
        if (c.bytes > 0 || glyphs > 0)
            shown.push_back({c.bytes, glyphs});
    }
    if (used != kept.size())
        return {};
    return shown;
}

// Which glyphs of a run the face has.
std::vector<bool> keptGlyphs(const uint16_t* glyphs, size_t count, uint32_t glyphLimit)
{
    std::vector<bool> kept(count);
    for (size_t i = 0; i < count; ++i)
        kept[i] = glyphs[i] < glyphLimit;
    return kept;
}

// Whether clusters pair text with exactly that many glyphs.
bool coversGlyphs(const std::vector<GraphicsContext::TextCluster>& clusters, size_t glyphs)
{
    size_t covered = 0;
    for (const GraphicsContext::TextCluster& c : clusters)
        covered += size_t(std::max(c.glyphs, 0));
    return !clusters.empty() && covered == glyphs;
}

void setGlyphFont(cairo_t* cr, cairo_font_face_t* face, double size)
{
    cairo_set_font_face(cr, face);
    // The space is flipped, so the glyphs' own y axis is flipped back.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size, 0, 0, -size, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
}

// Whether FreeType can scale the face to that size in the current space.
// It refuses 65,536 pixels an em or more, and Cairo, asked for such a font,
// fails the whole context and keeps part of the font it could not make.
// The larger singular value of the glyphs' transform bounds every scale
// Cairo asks of FreeType.
bool glyphSizeCanBeScaled(cairo_t* cr, double size)
{
    constexpr double kLargestScaledSize = 65000;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double a = m.xx * size, b = m.yx * size, c = m.xy * size, d = m.yy * size;
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double largest = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    return std::isfinite(largest) && largest <= kLargestScaledSize;
}

} // namespace

// A run that holds a piece of a longer word may join the word's cluster
// when it is drawn (see GlyphBatch): its glyphs of a cluster of their own
// are noted too.
void GraphicsContext::noteGlyphTexts(const FontFace& face, const uint16_t* glyphs, size_t count, const QByteArray& text,
                                     const std::vector<TextCluster>& clusters, bool wordGoesOn)
{
    if (!glyphTexts_ || textMode_ != TextMode::Fill || pendingBackward_)
        return;
    if (coversGlyphs(pendingGlyphClusters_, count))
        glyphTexts_->noteClusters(face, glyphs, count, pendingGlyphText_, pendingGlyphClusters_, true);
    else if (coversGlyphs(clusters, count))
        glyphTexts_->noteClusters(face, glyphs, count, text, clusters, wordGoesOn);
}

void GraphicsContext::showGlyphs(const FontFace& face, double size, const uint16_t* glyphs, const Point* positions,
                                 size_t count)
{
    // The text given is for this call only; the clusters' room is kept for the next.
    const QByteArray text = std::move(pendingText_);
    pendingText_.clear();
    const WordEnds ends = std::exchange(pendingEnds_, WordEnds());
    struct Used {
        std::vector<TextCluster>& clusters;
        ~Used() { clusters.clear(); }
    } used{pendingClusters_};
    struct UsedGlyphTexts {
        std::vector<TextCluster>& clusters;
        ~UsedGlyphTexts() { clusters.clear(); }
    } usedGlyphTexts{pendingGlyphClusters_};
    const std::vector<TextCluster>& clusters = pendingClusters_;
    cairo_font_face_t* cairoFace = face.cairoFontFace();
    if (!cairoFace || count == 0 || !(size > 0))
        return;
    noteGlyphTexts(face, glyphs, count, text, clusters, ends.firstOpenAt >= 0 || ends.lastOpenAt >= 0);
    const uint32_t glyphLimit = face.glyphCount();
    size_t drawn = 0;
    for (size_t i = 0; i < count; ++i)
        drawn += glyphs[i] < glyphLimit ? 1 : 0;
    // A glyph that large covers far more than any page: it is left out
    // rather than failing the page's drawing.
    if (drawn == 0 || !glyphSizeCanBeScaled(cr_, size))
        return;
    if (textMode_ != TextMode::Fill || (pendingBackward_ && !clusters.empty())) {
        showGlyphsAtOnce(cairoFace, size, glyphLimit, glyphs, positions, count, text, clusters);
        return;
    }
    GlyphBatch::Style style;
    style.face = cairoFace;
    style.size = size;
    style.rgba[0] = fill_[0], style.rgba[1] = fill_[1], style.rgba[2] = fill_[2], style.rgba[3] = fill_[3] * alpha_;
    cairo_get_matrix(cr_, &style.matrix);
    std::vector<TextCluster> keptClusters;
    const std::vector<TextCluster>* shown = &clusters;
    if (drawn < count) {
        keptClusters = clustersOfKeptGlyphs(clusters, keptGlyphs(glyphs, count, glyphLimit), false);
        shown = &keptClusters;
    }
    style.hasText = coversGlyphs(*shown, drawn);
    // An image draws each run at once; only a PDF gains by holding runs back.
    GlyphBatch single;
    GlyphBatch& batch = heldGlyphs_ ? *heldGlyphs_ : single;
    if (!batch.canTake(style))
        batch.drawInto(cr_, glyphTexts_.get());
    // A word's piece at either end stays while its end glyph is drawn.
    batch.add(style, glyphs, positions, count, glyphLimit, text, *shown,
              glyphs[0] < glyphLimit ? ends.firstOpenAt : -1, glyphs[count - 1] < glyphLimit ? ends.lastOpenAt : -1);
    if (!heldGlyphs_)
        batch.drawInto(cr_, glyphTexts_.get());
}

void GraphicsContext::showGlyphsAtOnce(cairo_font_face_t* face, double size, uint32_t glyphLimit,
                                       const uint16_t* glyphs, const Point* positions, size_t count,
                                       const QByteArray& text, const std::vector<TextCluster>& clusters)
{
    drawHeldGlyphs();
    std::vector<cairo_glyph_t> placed;
    placed.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (glyphs[i] < glyphLimit)
            placed.push_back({glyphs[i], positions[i].x, positions[i].y});
    cairo_save(cr_);
    setGlyphFont(cr_, face, size);
    if (textMode_ != TextMode::Fill) {
        cairo_glyph_path(cr_, placed.data(), int(placed.size()));
        if (textMode_ == TextMode::FillStroke) {
            useFill();
            cairo_fill_preserve(cr_);
        }
        useStroke();
        cairo_stroke(cr_);
    } else {
        // Backward clusters take their glyphs from the end: no longer run holds them.
        const std::vector<TextCluster> shown =
            clustersOfKeptGlyphs(clusters, keptGlyphs(glyphs, count, glyphLimit), true);
        useFill();
        if (coversGlyphs(shown, placed.size())) {
            std::vector<cairo_text_cluster_t> cairoClusters;
            for (const TextCluster& c : shown)
                cairoClusters.push_back({c.bytes, c.glyphs});
            cairo_show_text_glyphs(cr_, text.constData(), int(text.size()), placed.data(), int(placed.size()),
                                   cairoClusters.data(), int(cairoClusters.size()), CAIRO_TEXT_CLUSTER_FLAG_BACKWARD);
            if (glyphTexts_)
                glyphTexts_->noteShown(face, placed.data(), placed.size(), cairoClusters.data(), cairoClusters.size(), true);
        } else {
            cairo_show_glyphs(cr_, placed.data(), int(placed.size()));
            if (glyphTexts_)
                glyphTexts_->noteShown(face, placed.data(), placed.size(), nullptr, 0, false);
        }
    }
    cairo_restore(cr_);
}

void GraphicsContext::clipToRect(const Rect& rect)
{
    drawHeldGlyphs();
    clip_ = ++clipsMade_;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr_);
}

Rect GraphicsContext::clipBounds() const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    return {{std::min(x1, x2), std::min(y1, y2)}, {std::fabs(x2 - x1), std::fabs(y2 - y1)}};
}

void GraphicsContext::setBlendMode(BlendMode mode)
{
    drawHeldGlyphs();
    switch (mode) {
    case BlendMode::Normal: cairo_set_operator(cr_, CAIRO_OPERATOR_OVER); break;
    case BlendMode::Lighten: cairo_set_operator(cr_, CAIRO_OPERATOR_LIGHTEN); break;
    case BlendMode::Darken: cairo_set_operator(cr_, CAIRO_OPERATOR_DARKEN); break;
    case BlendMode::Copy: cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE); break;
    }
}

void GraphicsContext::setAlpha(double alpha)
{
    alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    useFill();
}

void GraphicsContext::beginTransparencyLayer()
{
    drawHeldGlyphs();
    layerAlphas_.push_back(alpha_);
    cairo_push_group(cr_);
    alpha_ = 1;
    useFill();
}

void GraphicsContext::endTransparencyLayer()
{
    if (layerAlphas_.empty())
        return;
    drawHeldGlyphs();
    alpha_ = layerAlphas_.back();
    layerAlphas_.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha_);
    useFill();
}

void GraphicsContext::beginPath() { cairo_new_path(cr_); }

void GraphicsContext::addRect(const Rect& rect)
{
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void GraphicsContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    if (!(radius >= 0) || !std::isfinite(radius))
        return;
    // Cairo's angles grow from +x towards +y of the current space, which in
    // the y-up space is counter-clockwise.
    if (clockwise)
        cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
    else
        cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
}

void GraphicsContext::addArcToPoint(Point p1, Point p2, double radius)
{
    // Cairo aborts on arcs of no number: such a corner adds nothing.
    if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y)
        || std::isnan(radius))
        return;
    if (!cairo_has_current_point(cr_)) {
        cairo_move_to(cr_, p1.x, p1.y);
        return;
    }
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr_, &x0, &y0);
    // Unit vectors from the corner back to the current point and on to p2.
    double ax = x0 - p1.x, ay = y0 - p1.y, bx = p2.x - p1.x, by = p2.y - p1.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (!(radius > 0) || la == 0 || lb == 0 || std::fabs(cross) < 1e-9 * la * lb) {
        cairo_line_to(cr_, p1.x, p1.y);
        return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    const double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));   // between the two sides
    const double tangent = radius / std::tan(angle / 2);
    const double toCentre = radius / std::sin(angle / 2);
    double mx = ax + bx, my = ay + by;
    const double lm = std::hypot(mx, my);
    mx /= lm, my /= lm;
    const Point t1{p1.x + ax * tangent, p1.y + ay * tangent};
    const Point t2{p1.x + bx * tangent, p1.y + by * tangent};
    const Point c{p1.x + mx * toCentre, p1.y + my * toCentre};
    cairo_line_to(cr_, t1.x, t1.y);
    const double a1 = std::atan2(t1.y - c.y, t1.x - c.x), a2 = std::atan2(t2.y - c.y, t2.x - c.x);
    // Travelling towards p1 and turning to p2: a left turn (towards growing
    // angles) when the turn's cross product is positive.
    const bool leftTurn = (-ax) * by - (-ay) * bx > 0;
    if (leftTurn)
        cairo_arc(cr_, c.x, c.y, radius, a1, a2);
    else
        cairo_arc_negative(cr_, c.x, c.y, radius, a1, a2);
}

void GraphicsContext::fillAndStrokePath()
{
    drawHeldGlyphs();
    useFill();
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr_);
    strokePath();
}

void GraphicsContext::clipToPath()
{
    drawHeldGlyphs();
    clip_ = ++clipsMade_;
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void GraphicsContext::drawLinearGradient(Point from, Point to, const std::vector<GradientStop>& stops)
{
    if (stops.empty() || (from.x == to.x && from.y == to.y))
        return;
    drawHeldGlyphs();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    for (const GradientStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.rgba[0], stop.rgba[1], stop.rgba[2],
                                          stop.rgba[3] * alpha_);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
    useFill();
}

void GraphicsContext::addPDFTextNote(const Rect& rect, const TextNote& note)
{
    if (!pdfOutput_)
        return;
    // Device space runs down from the page's top; a PDF page's own space up
    // from its bottom.
    double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x, rect.origin.x + rect.size.width};
    double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height, rect.origin.y + rect.size.height};
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
    PDFPageNote placed;
    placed.page = pageIndex_;
    placed.rect[0] = std::min({xs[0], xs[1], xs[2], xs[3]});
    placed.rect[2] = std::max({xs[0], xs[1], xs[2], xs[3]});
    placed.rect[1] = height_ - std::max({ys[0], ys[1], ys[2], ys[3]});
    placed.rect[3] = height_ - std::min({ys[0], ys[1], ys[2], ys[3]});
    placed.text = note.text;
    placed.author = note.author;
    placed.written = note.written;
    notes_.push_back(std::move(placed));
}

bool GraphicsContext::isPDF() const { return cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_PDF; }

void GraphicsContext::setPDFDestination(const QString& name, const Rect& rect)
{
    if (!isPDF() || name.isEmpty() || !pdfOutput_ || pdfOutput_->destinations.contains(name))
        return;
    pdfOutput_->destinations.insert(name);
    drawHeldGlyphs();
    QString quoted = name;
    quoted.replace('\\', "\\\\").replace('\'', "\\'");
    // Cairo places a destination in the page's own space (y down from the top).
    double x = rect.origin.x, y = rect.origin.y + rect.size.height;
    cairo_user_to_device(cr_, &x, &y);
    const QByteArray attributes = QStringLiteral("name='%1' x=%2 y=%3")
                                      .arg(quoted)
                                      .arg(x, 0, 'f', 3)
                                      .arg(y, 0, 'f', 3)
                                      .toUtf8();
    cairo_tag_begin(cr_, CAIRO_TAG_DEST, attributes.constData());
    cairo_tag_end(cr_, CAIRO_TAG_DEST);
}

namespace {

// A string for Cairo's tag attributes: quoted, its quotes and backslashes escaped.
QString quotedTagString(QString text)
{
    text.replace('\\', "\\\\").replace('\'', "\\'");
    return QStringLiteral("'%1'").arg(text);
}

} // namespace

void GraphicsContext::setPDFURLLink(const QString& url, const Rect& rect)
{
    if (!isPDF() || url.isEmpty())
        return;
    addPDFLink(QStringLiteral("uri=%1").arg(quotedTagString(url)), rect);
}

void GraphicsContext::setPDFDestinationLink(const QString& name, const Rect& rect)
{
    if (!isPDF() || name.isEmpty())
        return;
    addPDFLink(QStringLiteral("dest=%1").arg(quotedTagString(name)), rect);
}

void GraphicsContext::addPDFLink(const QString& target, const Rect& rect)
{
    drawHeldGlyphs();
    // The link's area is given in device space: the bounds of the corners.
    double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x, rect.origin.x + rect.size.width};
    double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height, rect.origin.y + rect.size.height};
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
    const double left = std::min({xs[0], xs[1], xs[2], xs[3]}), right = std::max({xs[0], xs[1], xs[2], xs[3]});
    const double top = std::min({ys[0], ys[1], ys[2], ys[3]}), bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
    const QByteArray attributes = QStringLiteral("%1 rect=[%2 %3 %4 %5]")
                                      .arg(target)
                                      .arg(left, 0, 'f', 3)
                                      .arg(top, 0, 'f', 3)
                                      .arg(right - left, 0, 'f', 3)
                                      .arg(bottom - top, 0, 'f', 3)
                                      .toUtf8();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    if (!hasStructureTree_) {
        // Cairo gives a link annotation a place in the structure tree but
        // writes the tree only when it holds some other element; without one
        // the file refers to an object it never wrote.
        cairo_tag_begin(cr_, "Document", "");
        cairo_tag_end(cr_, "Document");
        hasStructureTree_ = true;
    }
    cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.constData());
    cairo_tag_end(cr_, CAIRO_TAG_LINK);
    cairo_restore(cr_);
}

int GraphicsContext::addPDFOutlineEntry(int parent, const QString& title, const QString& destination, bool open)
{
    if (!isPDF() || title.isEmpty() || destination.isEmpty())
        return 0;
    const QByteArray target = QStringLiteral("dest=%1").arg(quotedTagString(destination)).toUtf8();
    const auto flags = open ? CAIRO_PDF_OUTLINE_FLAG_OPEN : cairo_pdf_outline_flags_t(0);
    return cairo_pdf_surface_add_outline(surface_, parent, title.toUtf8().constData(), target.constData(), flags);
}

Size GraphicsContext::deviceScale() const
{
    double xx = 1, xy = 0, yx = 0, yy = 1;
    cairo_user_to_device_distance(cr_, &xx, &xy);
    cairo_user_to_device_distance(cr_, &yx, &yy);
    return {std::hypot(xx, xy), std::hypot(yx, yy)};
}

namespace {

// Paints a surface of width × height pixels over the rectangle of a y-up space.
void paintSurface(cairo_t* cr, cairo_surface_t* surface, int width, int height, const Rect& rect, double alpha)
{
    if (width <= 0 || height <= 0 || !(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    // Rows run from the top: the image's y axis points down.
    cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
    cairo_scale(cr, rect.size.width / width, -rect.size.height / height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace

void GraphicsContext::transformImagePixels(const std::function<uint32_t(uint32_t)>& transform)
{
    cairo_surface_t* surface = cairo_get_target(cr_);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE
        || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = transform(row[x]);
    }
    cairo_surface_mark_dirty(surface);
}

void GraphicsContext::drawPixels(const uint8_t* pixels, int width, int height, int bytesPerRow, const Rect& rect)
{
    if (!pixels || width <= 0 || height <= 0 || bytesPerRow < width * 4)
        return;
    drawHeldGlyphs();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(pixels), CAIRO_FORMAT_ARGB32,
                                                                   width, height, bytesPerRow);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        paintSurface(cr_, surface, width, height, rect, alpha_);
    cairo_surface_destroy(surface);
}

void GraphicsContext::drawImageOf(const GraphicsContext& image, const Rect& rect)
{
    if (cairo_surface_get_type(image.surface_) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    drawHeldGlyphs();
    cairo_surface_flush(image.surface_);
    paintSurface(cr_, image.surface_, cairo_image_surface_get_width(image.surface_),
                 cairo_image_surface_get_height(image.surface_), rect, alpha_);
}

void GraphicsContext::endPage()
{
    drawHeldGlyphs();
    cairo_show_page(cr_);
    ++pageIndex_;
    if (glyphTexts_)
        glyphTexts_->endPage();
}

bool GraphicsContext::ok() const
{
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           !(pdfOutput_ && pdfOutput_->error);
}

QString GraphicsContext::failureReason() const
{
    if (pdfOutput_ && pdfOutput_->error)
        return QString::fromLocal8Bit(std::strerror(pdfOutput_->error));
    cairo_status_t status = cairo_status(cr_);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface_);
    return status == CAIRO_STATUS_SUCCESS ? QString() : QString::fromUtf8(cairo_status_to_string(status));
}

bool GraphicsContext::writeFailed() const
{
    return cairo_surface_status(surface_) == CAIRO_STATUS_WRITE_ERROR || (pdfOutput_ && pdfOutput_->error);
}

bool GraphicsContext::finish()
{
    if (!finished_) {
        drawHeldGlyphs();
        finishPDF();
    }
    return ok();
}

bool GraphicsContext::writePNG(const QString& path)
{
    drawHeldGlyphs();
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.toUtf8().constData()) == CAIRO_STATUS_SUCCESS;
}

QByteArray GraphicsContext::pngData()
{
    drawHeldGlyphs();
    cairo_surface_flush(surface_);
    QByteArray png;
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_, append, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

} // namespace pf
