#pragma once
// Where each unit of the expression editor's display string stands: one box
// per UTF-16 unit, literal characters as wide as the font sets them in their
// run and every token one fixed-width picture, laid in one line
// (single-line mode) or broken into lines at the frame width. Each line is
// shown in visual order by the bidirectional algorithm: the paragraph takes
// the direction of its first strong character (the default direction when it
// has none), tokens stand in it as neutral objects, and a right-to-left
// paragraph's lines stand against the right edge. Hit tests answer the caret
// edge nearest a point.

#include "foundation/records/VXTextRecords.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <functional>
#include <vector>

class VXRegexEditorLayout {
public:
    // The advance of each UTF-16 unit of a run of literal text set as one
    // piece in one direction (so that letters that join are measured
    // joined), in logical order; a pair's second unit gets 0.
    using RunWidths = std::function<std::vector<double>(const QString& run, bool rightToLeft)>;
    static constexpr double kTokenWidth = 14.0;

    // The end-of-text unit that ends the string gets a box of width 0 at the
    // far end of the last line.
    VXRegexEditorLayout(const pf::AttributedString& display, double frameWidth, bool defaultRightToLeft,
                        double lineSpacing, const RunWidths& runWidths);

    uint64_t length() const { return boxes_.size(); }
    // In the layout's own coordinates: x from the left, y downwards from
    // the first line's top.
    const pf::Rect& boxAtOffset(uint64_t offset) const { return boxes_.at(offset); }
    // The embedding level the unit resolved to: odd reads right to left.
    uint16_t levelAtOffset(uint64_t offset) const { return levels_.at(offset); }
    bool unitIsRightToLeft(uint64_t offset) const { return (levels_.at(offset) & 1) != 0; }
    uint64_t lineCount() const { return lineCount_; }
    uint64_t lineIndexForOffset(uint64_t offset) const { return lines_.at(offset); }
    // The offsets of a line's units from left to right.
    const std::vector<uint64_t>& visualOrderOfLine(uint64_t line) const { return visualLines_.at(line); }
    double width() const { return width_; }
    double height() const { return lineCount_ * lineSpacing_; }
    // The paragraph's direction as resolved from its text.
    bool rightToLeft() const { return rightToLeft_; }
    // The caret's x for an edge: the leading side of the character at the
    // edge's offset, or the trailing side of the one before, each on the
    // side its own direction reads from.
    pf::Rect caretRectForEdge(VXCharacterEdge edge) const;
    // The edge nearest the point (the offset before the end-of-text unit at
    // the latest).
    VXCharacterEdge hitTest(pf::Point point) const;
    // The units of the range as drawn: touching boxes of one line merged.
    std::vector<pf::Rect> selectionRectsForRange(pf::Range range) const;
    // The caret place one box to the left or right of the edge's caret on
    // its line, the edge named beside the box crossed; none at the line's
    // visual end.
    bool visualNeighbour(VXCharacterEdge edge, bool rightwards, VXCharacterEdge* neighbour) const;

private:
    void resolveLevels(const QString& text, bool defaultRightToLeft);
    void measure(const QString& text, const RunWidths& runWidths, std::vector<double>* widths) const;
    void breakLines(const std::vector<double>& widths, double frameWidth);
    void placeLine(uint64_t line, uint64_t start, uint64_t end, const QString& text, const std::vector<double>& widths);
    // The edge standing at a box's left or right side.
    VXCharacterEdge edgeAtSide(uint64_t offset, bool rightSide) const;

    std::vector<pf::Rect> boxes_;
    std::vector<uint64_t> lines_;
    std::vector<uint16_t> levels_;
    std::vector<std::vector<uint64_t>> visualLines_;
    uint64_t lineCount_ = 1;
    double width_ = 0;
    double lineSpacing_;
    bool rightToLeft_ = false;
};
