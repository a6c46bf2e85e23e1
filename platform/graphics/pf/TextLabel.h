#pragma once
// A short styled text set by the desktop's text system (Pango) for labels:
// interface texts, previews and annotation bubbles, where the page's own
// typesetting would be more machinery than the text needs. Coordinates are
// the drawing context's: points, y growing upwards.
//
// A label is made once and then measured and drawn as often as needed. With
// a width its paragraphs wrap at it; without one each paragraph is one line.

#include "pf/FontFace.h"
#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <memory>
#include <vector>

namespace pf {

class TextLabel {
public:
    // A stretch of the text (UTF-16 offsets) in one font and colour. A family
    // may list fall-backs separated by commas; a face, when given, names the
    // family and whether it is bold or italic instead.
    struct Run {
        int start = 0;
        int length = 0;
        Ref<FontFace> face;
        QString family;
        bool bold = false;
        bool italic = false;
        double size = 12;
        double rgba[4] = {0, 0, 0, 1};
        // Lines along the text, in its colour.
        enum class Underline { None, Single, Double } underline = Underline::None;
        bool strikethrough = false;
        // Space added after each character (points; below 0 tightens).
        double letterSpacing = 0;
        bool overline = false;
        // A background behind the run's characters, when given.
        bool hasBackground = false;
        double backgroundRGBA[4] = {0, 0, 0, 0};
    };
    // Alignment relative to the base direction: the start is the right side
    // of a right-to-left label.
    enum class Alignment { Start, Center, End, Justify };
    struct Layout {
        bool rtl = false;
        Alignment alignment = Alignment::Start;
        double width = 0;       // above 0: lines wrap at it
        bool ellipsize = false; // with a width: one line, cut with "…" at its end
    };

    // Text not covered by a run is set in the first run's style (or the
    // default sans-serif 12 point black without runs).
    TextLabel(const QString& text, std::vector<Run> runs, const Layout& layout);
    ~TextLabel();
    TextLabel(const TextLabel&) = delete;
    TextLabel& operator=(const TextLabel&) = delete;

    // The extent of the lines as set: the widest line's width and the sum
    // of the line heights.
    Size size() const;
    // Distance from the label's top down to its first baseline.
    double firstBaseline() const;
    int lineCount() const;
    // Whether the text was cut to fit.
    bool isEllipsized() const;
    // Draws the label with its top-left corner at the point.
    void draw(GraphicsContext* context, Point topLeft) const;
    // The rectangles the characters of a UTF-16 range cover, line by line, in
    // a space whose origin is the label's bottom-left corner.
    std::vector<Rect> rectsForRange(int start, int length) const;
    // The advance of each UTF-16 unit as set, in logical order: a cluster's
    // width shared evenly by its characters, 0 for a pair's second unit.
    std::vector<double> unitAdvances() const;

private:
    struct Pango;
    std::unique_ptr<Pango> pango_;
    QString text_;
    std::vector<int> utf8Offsets_;   // byte offset of each UTF-16 unit, and of the end
};

} // namespace pf
