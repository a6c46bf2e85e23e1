#pragma once
// The drawing context of the system, over Cairo. Coordinates are y-up with
// the origin at the bottom left of the page or image, in points, as all
// drawing code of the system expects; the context flips Cairo's y-down space
// once when it is made, and draws glyphs upright in the flipped space.
//
// A context draws into a PDF file (one page per endPage) or into an ARGB
// image. Drawing failures are kept in Cairo's status and reported by
// finish(); no call throws.

#include "pf/Geometry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_surface cairo_surface_t;

namespace pf {

class FontFace;
class GlyphBatch;
class PDFGlyphTexts;
struct PDFPageNote;

class GraphicsContext {
public:
    // A PDF file of pages of the given size; none when the file cannot be made.
    static std::unique_ptr<GraphicsContext> createPDF(const QString& path, double width, double height);
    // A transparent ARGB image of whole pixels, one pixel a point.
    static std::unique_ptr<GraphicsContext> createImage(int width, int height);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void saveGState();
    void restoreGState();
    void translate(double x, double y);
    void scale(double x, double y);

    // Fill and stroke colours are kept apart, as drawing code sets both and
    // then fills or strokes.
    void setFillColor(double red, double green, double blue, double alpha);
    void setStrokeColor(double red, double green, double blue, double alpha);
    void fillRect(const Rect& rect);
    // Fills only over what is painted already, keeping its coverage
    // (source-atop): a drawing turns into the fill colour, transparency kept.
    void fillRectAtop(const Rect& rect);

    // Lines: width, butt caps and a dash pattern (no lengths: solid).
    void setLineWidth(double width);
    void setLineCapButt();
    // Ends that reach half the line width beyond each end point.
    void setLineCapSquare();
    // Ends rounded by a half circle beyond each end point.
    void setLineCapRound();
    void setLineDash(const double* lengths, int count, double phase);
    // Strokes one straight segment as a new path.
    void strokeLineSegment(Point from, Point to);

    // Paths: built with these, then filled (non-zero winding) or stroked;
    // either consumes the path.
    void moveTo(Point point);
    void lineTo(Point point);
    // A cubic Bézier curve from the current point through the two control
    // points to the end.
    void curveTo(Point control1, Point control2, Point end);
    void closePath();
    void fillPath();
    void strokePath();

    // How glyphs are painted: filled (the default), outlined with the stroke
    // colour and line settings, or both.
    enum class TextMode { Fill, Stroke, FillStroke };
    void setTextMode(TextMode mode);

    // The characters the next showGlyphs call shows, so that a PDF keeps the
    // text (search, copy, pdftotext). Clusters pair UTF-8 byte counts of the
    // text with glyph counts, in the text's order; backward when the glyphs
    // come in the reverse order of the text (right to left). Used once: it
    // is dropped when the glyph count of the next call does not match.
    struct TextCluster {
        int bytes = 0;
        int glyphs = 0;
    };
    // Where a word goes on past the next call's glyphs: its first cluster
    // drawn is part of a word that goes on at `firstOpenAt`, its last one
    // part of a word that goes on at `lastOpenAt` (text locations of the
    // caller's choosing; negative for none). A PDF makes the pieces of a
    // word whose runs meet there, drawn one after the other, one piece: a
    // reader then keeps the word whole, however its glyphs stand (letters
    // stretched apart, a sloping baseline). endTextLine ends every word.
    struct WordEnds {
        int64_t firstOpenAt = -1;
        int64_t lastOpenAt = -1;
    };
    void setTextOfNextGlyphs(const QByteArray& utf8, const std::vector<TextCluster>& clusters, bool backward,
                             WordEnds ends);
    void setTextOfNextGlyphs(const QByteArray& utf8, const std::vector<TextCluster>& clusters, bool backward)
    {
        setTextOfNextGlyphs(utf8, clusters, backward, WordEnds());
    }
    void endTextLine();
    // Finer clusters than the text's for the glyphs of the next showGlyphs
    // call (the same glyphs, in the same order): the letters and marks each
    // glyph or group of glyphs shows, where the text's clusters hold a
    // whole word. A PDF's fonts map each glyph to its own characters from
    // them. Used once, as the text is.
    void setGlyphTextsOfNextGlyphs(const QByteArray& utf8, const std::vector<TextCluster>& clusters);
    // The next showGlyphs call draws that many glyphs more than the text was
    // given for, before them; they join the first cluster drawn (so that a
    // reader keeps them in its word). False when no text is waiting.
    bool extendTextOfNextGlyphs(int glyphs);
    // Whether the output keeps the text of glyphs (a PDF); drawing into
    // pixels need not work the text out.
    bool keepsText() const;

    // Draws count glyphs of the face at the size, each at its own position
    // (the baseline origin of the glyph). Glyphs the face lacks draw nothing.
    // A PDF holds filled runs back while the next ones can join them (same
    // face, size, colour and clip, a moved space), and draws them as one
    // run before anything else is drawn: the page looks and reads the same,
    // and the PDF surface has far fewer commands to write.
    void showGlyphs(const FontFace& face, double size, const uint16_t* glyphs, const Point* positions, size_t count);

    // Clipping to a rectangle (until the state is restored).
    void clipToRect(const Rect& rect);
    // The bounds of the clip in the current space (the whole surface when unclipped).
    Rect clipBounds() const;

    // Framed objects, markers and gradients.
    // How what is drawn from now on meets what is there (saved with the
    // state): painted over it, the lighter or darker of the two per
    // channel, or in its place.
    enum class BlendMode { Normal, Lighten, Darken, Copy };
    void setBlendMode(BlendMode mode);
    // Opacity of everything drawn from now on (fills, strokes, glyphs,
    // pictures and transparency layers), saved with the state.
    void setAlpha(double alpha);
    // What is drawn between begin and end is composited as one picture with
    // the opacity in force at begin, so overlapping parts do not show through
    // each other; inside the layer the opacity starts at 1.
    void beginTransparencyLayer();
    void endTransparencyLayer();
    // Drops the current path.
    void beginPath();
    void addRect(const Rect& rect);
    // A circular arc from the start angle to the end angle (radians, from the
    // positive x axis, counter-clockwise unless clockwise), joined to the
    // current point by a line.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // The corner of the current point, p1 and p2 rounded with the radius: a
    // line towards p1 up to where the arc touches it, then the arc up to
    // where it touches the line towards p2. A plain line to p1 when the
    // three points lie on one line or the radius is 0. Points or a radius
    // that are no finite number add nothing.
    void addArcToPoint(Point p1, Point p2, double radius);
    // Fills the path, then strokes it; consumes the path.
    void fillAndStrokePath();
    // Intersects the clip with the path (non-zero winding); consumes the path.
    void clipToPath();
    // A colour along a linear gradient: offset 0 at its start, 1 at its end.
    struct GradientStop {
        double offset = 0;
        double rgba[4] = {0, 0, 0, 1};
    };
    // Paints the clip with an sRGB gradient along from→to, interpolated
    // between the stops; nothing is painted before from or beyond to.
    void drawLinearGradient(Point from, Point to, const std::vector<GradientStop>& stops);
    // A named PDF destination at the top left of the rectangle (PDF only;
    // images ignore it).
    void setPDFDestination(const QString& name, const Rect& rect);
    // A link to a web address over the rectangle (PDF only; images ignore it).
    void setPDFURLLink(const QString& url, const Rect& rect);
    // A link over the rectangle to the named destination, wherever in the
    // file it is set (PDF only; images ignore it).
    void setPDFDestinationLink(const QString& name, const Rect& rect);
    // An entry of the PDF's outline under the parent (0 for the top level)
    // that opens the named destination; answers the entry's id for its
    // children, or 0 when there is none (not a PDF, no title or destination).
    int addPDFOutlineEntry(int parent, const QString& title, const QString& destination, bool open);
    // A note (a PDF text annotation, shown as an icon a reader opens) on
    // the current page with its icon over the rectangle: its text, its
    // author and when it was written (PDF only; images ignore it). Cairo
    // writes no such annotation: they are added once the file is finished.
    struct TextNote {
        QString text;
        QString author;
        QDateTime written;   // none when invalid
    };
    void addPDFTextNote(const Rect& rect, const TextNote& note);
    bool isPDF() const;
    // How many device pixels one unit of the current space covers, along x
    // and along y (both positive; a flipped axis counts as its size).
    Size deviceScale() const;
    // Draws premultiplied ARGB pixels (native byte order, rows from the top)
    // stretched over the rectangle, top row at the rectangle's top.
    void drawPixels(const uint8_t* pixels, int width, int height, int bytesPerRow, const Rect& rect);
    // Draws the picture of an image context stretched over the rectangle.
    void drawImageOf(const GraphicsContext& image, const Rect& rect);
    // Replaces every pixel of an image context (premultiplied ARGB words) by
    // what the function makes of it; nothing for other contexts.
    void transformImagePixels(const std::function<uint32_t(uint32_t)>& transform);

    // Ends the current page and starts the next one (PDF).
    void endPage();
    // Gives the page about to be drawn (PDF) its own size; call it before
    // anything is drawn on the page. The origin moves to the new page's
    // bottom left. Image contexts keep their size.
    void setPageSize(double width, double height);
    // Finishes the output (the PDF file is complete afterwards); true when
    // nothing failed.
    bool finish();
    // Writes an image context as a PNG file; true on success.
    [[nodiscard]] bool writePNG(const QString& path);
    // The PNG file of an image context; empty when it cannot be made.
    QByteArray pngData();
    // Whether every drawing so far succeeded.
    bool ok() const;
    // Why drawing failed, in Cairo's words; empty while nothing failed.
    QString failureReason() const;
    // Whether what failed was writing the output file (not the drawing).
    bool writeFailed() const;

    double height() const { return height_; }
    // Cairo's context, for drawing through Cairo directly; glyphs still held
    // for a longer run are drawn first.
    cairo_t* cairoContext();

private:
    GraphicsContext(cairo_surface_t* surface, double height);
    void addPDFLink(const QString& target, const Rect& rect);

    void flipForHeight();
    // Draws the glyphs held back for a longer run (see showGlyphs).
    void drawHeldGlyphs();
    // Outlined glyphs and backward text: drawn at once, after the held glyphs.
    void showGlyphsAtOnce(cairo_font_face_t* face, double size, uint32_t glyphLimit, const uint16_t* glyphs,
                          const Point* positions, size_t count, const QByteArray& text,
                          const std::vector<TextCluster>& clusters);
    void useFill();
    void useStroke();
    void noteGlyphTexts(const FontFace& face, const uint16_t* glyphs, size_t count, const QByteArray& text,
                        const std::vector<TextCluster>& clusters, bool wordGoesOn);
    void finishPDF();

    struct PDFOutput;
    std::unique_ptr<PDFOutput> pdfOutput_;   // a PDF's file; none for an image
    cairo_surface_t* surface_;
    cairo_t* cr_;
    double height_;
    bool finished_ = false;
    bool hasStructureTree_ = false;
    double fill_[4] = {0, 0, 0, 1};
    double alpha_ = 1;
    std::vector<double> layerAlphas_;
    double stroke_[4] = {0, 0, 0, 1};
    TextMode textMode_ = TextMode::Fill;
    struct SavedState {
        double fill[4];
        double stroke[4];
        TextMode textMode;
        double alpha;
        uint64_t clip;
    };
    std::vector<SavedState> savedStates_;
    QByteArray pendingText_;
    std::vector<TextCluster> pendingClusters_;
    WordEnds pendingEnds_;
    bool pendingBackward_ = false;
    QByteArray pendingGlyphText_;
    std::vector<TextCluster> pendingGlyphClusters_;
    // What the drawing knew of each glyph's text, for the fonts' maps (PDF).
    std::unique_ptr<PDFGlyphTexts> glyphTexts_;
    std::vector<PDFPageNote> notes_;
    size_t pageIndex_ = 0;   // of the page being drawn
    // A PDF holds glyph runs back to draw them as one; each clip gets a
    // number of its own, so that the held glyphs are drawn before the clip
    // they were given under changes.
    std::unique_ptr<GlyphBatch> heldGlyphs_;
    uint64_t clip_ = 0;
    uint64_t clipsMade_ = 0;
};

} // namespace pf
