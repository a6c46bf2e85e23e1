#pragma once
// Where each unit of the expression editor's display string stands: one box
// per UTF-16 unit, literal characters as wide as the font draws them and
// every token one fixed-width picture, laid in one line (single-line mode)
// or broken into lines at the frame width. A right-to-left paragraph lays
// its boxes from the right edge leftwards. Hit tests answer the caret edge
// nearest a point.

#include "foundation/records/VXTextRecords.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <functional>
#include <vector>

class VXRegexEditorLayout {
public:
    // Widths of what the boxes hold: a character's advance, a token's width.
    using CharacterWidth = std::function<double(char16_t)>;
    static constexpr double kTokenWidth = 14.0;

    // The end-of-text unit that ends the string gets a box of width 0.
    VXRegexEditorLayout(const pf::AttributedString& display, double frameWidth, bool rightToLeft,
                        double lineSpacing, const CharacterWidth& characterWidth);

    uint64_t length() const { return boxes_.size(); }
    // In the layout's own coordinates: x from the left, y downwards from
    // the first line's top.
    const pf::Rect& boxAtOffset(uint64_t offset) const { return boxes_.at(offset); }
    uint64_t lineCount() const { return lineCount_; }
    uint64_t lineIndexForOffset(uint64_t offset) const { return lines_.at(offset); }
    double width() const { return width_; }
    double height() const { return lineCount_ * lineSpacing_; }
    bool rightToLeft() const { return rightToLeft_; }
    // The caret's x for an edge: the leading side of the character at the
    // edge's offset, or the trailing side of the one before.
    pf::Rect caretRectForEdge(VXCharacterEdge edge) const;
    // The edge nearest the point (the offset before the end-of-text unit at
    // the latest).
    VXCharacterEdge hitTest(pf::Point point) const;
    std::vector<pf::Rect> selectionRectsForRange(pf::Range range) const;

private:
    std::vector<pf::Rect> boxes_;
    std::vector<uint64_t> lines_;
    uint64_t lineCount_ = 1;
    double width_ = 0;
    double lineSpacing_;
    bool rightToLeft_;
};
