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

#include <QString>

#include <cstdint>
#include <memory>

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

    void setFillColor(double red, double green, double blue, double alpha);
    void fillRect(const Rect& rect);

    // Draws count glyphs of the face at the size, each at its own position
    // (the baseline origin of the glyph). Glyphs the face lacks draw nothing.
    void showGlyphs(const FontFace& face, double size, const uint16_t* glyphs, const Point* positions, size_t count);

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

    cairo_surface_t* surface_;
    cairo_t* cr_;
    double height_;
    bool finished_ = false;
};

} // namespace pf
