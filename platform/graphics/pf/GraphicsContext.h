#pragma once
// The drawing context of the system, over Cairo. Coordinates are y-up with
// the origin at the bottom left of the page or image, in points, as all
// drawing code of the system expects; the context flips Cairo's y-down space
// once when it is made, and draws glyphs upright in the flipped space.
//
// A context draws into a PDF file (one page per endPage) or into an ARGB
// image. Drawing failures are kept in Cairo's status and reported by
// finish(); no call throws.

#include "pf/FontFace.h"
#include "pf/Geometry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace pf {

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
    void setLineDash(const double* lengths, int count, double phase);
    // Strokes one straight segment as a new path.
    void strokeLineSegment(Point from, Point to);

    // Paths: built with these, then filled (non-zero winding) or stroked;
    // either consumes the path.
    void moveTo(Point point);
    void lineTo(Point point);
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
    void setTextOfNextGlyphs(const QByteArray& utf8, std::vector<TextCluster> clusters, bool backward);
    // Whether the output keeps the text of glyphs (a PDF); drawing into
    // pixels need not work the text out.
    bool keepsText() const;

    // Draws count glyphs of the face at the size, each at its own position
    // (the baseline origin of the glyph). Glyphs the face lacks draw nothing.
    void showGlyphs(const FontFace& face, double size, const uint16_t* glyphs, const Point* positions, size_t count);

    // Clipping to a rectangle (until the state is restored).
    void clipToRect(const Rect& rect);
    // How many device pixels one unit of the current space covers, along x
    // and along y (both positive; a flipped axis counts as its size).
    Size deviceScale() const;
    // Draws premultiplied ARGB pixels (native byte order, rows from the top)
    // stretched over the rectangle, top row at the rectangle's top.
    void drawPixels(const uint8_t* pixels, int width, int height, int bytesPerRow, const Rect& rect);
    // Draws the picture of an image context stretched over the rectangle.
    void drawImageOf(const GraphicsContext& image, const Rect& rect);

    // Ends the current page and starts the next one (PDF).
    void endPage();
    // Finishes the output (the PDF file is complete afterwards); true when
    // nothing failed.
    bool finish();
    // Writes an image context as a PNG file; true on success.
    bool writePNG(const QString& path);
    // Whether every drawing so far succeeded.
    bool ok() const;

    double height() const { return height_; }
    cairo_t* cairoContext() const { return cr_; }

private:
    GraphicsContext(cairo_surface_t* surface, double height);

    void useFill();
    void useStroke();

    cairo_surface_t* surface_;
    cairo_t* cr_;
    double height_;
    bool finished_ = false;
    double fill_[4] = {0, 0, 0, 1};
    double stroke_[4] = {0, 0, 0, 1};
    TextMode textMode_ = TextMode::Fill;
    struct SavedState {
        double fill[4];
        double stroke[4];
        TextMode textMode;
    };
    std::vector<SavedState> savedStates_;
    QByteArray pendingText_;
    std::vector<TextCluster> pendingClusters_;
    bool pendingBackward_ = false;
};

} // namespace pf
