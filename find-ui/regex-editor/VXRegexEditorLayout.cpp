#include "find-ui/regex-editor/VXRegexEditorLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kRegexLayoutTokenUnit = 0xF701;
constexpr char16_t kRegexLayoutEndOfText = 0x0003;

} // namespace

VXRegexEditorLayout::VXRegexEditorLayout(const pf::AttributedString& display, double frameWidth, bool rightToLeft,
                                         double lineSpacing, const CharacterWidth& characterWidth)
    : lineSpacing_(lineSpacing), rightToLeft_(rightToLeft)
{
    const QString& text = display.string();
    boxes_.reserve(text.size());
    lines_.reserve(text.size());
    double x = 0;
    uint64_t line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        double w = 0;
        if (unit == kRegexLayoutTokenUnit)
            w = kTokenWidth;
        else if (unit != kRegexLayoutEndOfText)
            w = characterWidth(unit);
        // Lines break before the box that would reach past the frame; a box
        // wider than the frame stands alone on its line.
        if (frameWidth > 0 && x > 0 && x + w > frameWidth) {
            x = 0;
            ++line;
        }
        boxes_.push_back(pf::makeRect(x, line * lineSpacing, w, lineSpacing));
        lines_.push_back(line);
        x += w;
        width_ = std::max(width_, x);
    }
    lineCount_ = line + 1;
    if (rightToLeft_) {
        // Mirrored within the frame (or the longest line without one), so
        // the first box stands at the right edge.
        const double span = frameWidth > 0 ? std::max(frameWidth, width_) : width_;
        for (pf::Rect& box : boxes_)
            box.origin.x = span - box.origin.x - box.size.width;
        width_ = span;
    }
}

pf::Rect VXRegexEditorLayout::caretRectForEdge(VXCharacterEdge edge) const
{
    if (boxes_.empty())
        return pf::makeRect(0, 0, 1, lineSpacing_);
    bool leading = edge.leadingEdge || edge.offset == 0;
    uint64_t offset = leading ? edge.offset : edge.offset - 1;
    if (offset >= boxes_.size()) {
        offset = boxes_.size() - 1;
        leading = true;
    }
    const pf::Rect& box = boxes_[offset];
    // Leading means the side reading starts from: the left in left to right.
    const bool leftSide = leading != rightToLeft_;
    const double x = leftSide ? box.origin.x : box.origin.x + box.size.width;
    return pf::makeRect(x, box.origin.y, 1, box.size.height);
}

VXCharacterEdge VXRegexEditorLayout::hitTest(pf::Point point) const
{
    if (boxes_.size() <= 1)
        return VXCharacterEdgeMake(0, true);
    const double lineValue = std::floor(point.y / lineSpacing_);
    const uint64_t line = lineValue <= 0 ? 0 : std::min<uint64_t>(uint64_t(lineValue), lineCount_ - 1);
    const uint64_t last = boxes_.size() - 1;   // the end-of-text unit
    uint64_t first = pf::NotFound;
    uint64_t end = 0;
    for (uint64_t i = 0; i < last; ++i) {
        if (lines_[i] != line)
            continue;
        if (first == pf::NotFound)
            first = i;
        end = i + 1;
        const pf::Rect& box = boxes_[i];
        if (point.x >= box.origin.x && point.x < box.origin.x + box.size.width) {
            const bool firstHalf = point.x < box.origin.x + box.size.width / 2;
            // The half reading meets first gives the edge before the unit.
            if (firstHalf != rightToLeft_)
                return VXCharacterEdgeMake(i, true);
            return VXCharacterEdgeMake(i + 1, false);
        }
    }
    if (first == pf::NotFound)
        return VXCharacterEdgeMake(last, true);
    // Beside the line: its start on the side reading begins, else its end.
    const pf::Rect& firstBox = boxes_[first];
    const bool beforeStart = rightToLeft_ ? point.x >= firstBox.origin.x + firstBox.size.width
                                          : point.x < firstBox.origin.x;
    if (beforeStart)
        return VXCharacterEdgeMake(first, true);
    return VXCharacterEdgeMake(end, end == last);
}

std::vector<pf::Rect> VXRegexEditorLayout::selectionRectsForRange(pf::Range range) const
{
    std::vector<pf::Rect> rects;
    const uint64_t end = std::min<uint64_t>(range.location + range.length, boxes_.size());
    for (uint64_t i = range.location; i < end; ++i) {
        const pf::Rect& box = boxes_[i];
        if (!rects.empty() && rects.back().origin.y == box.origin.y &&
            std::abs(rects.back().origin.x + rects.back().size.width - box.origin.x) < 0.5) {
            rects.back().size.width += box.size.width;
        } else if (!rects.empty() && rects.back().origin.y == box.origin.y &&
                   std::abs(box.origin.x + box.size.width - rects.back().origin.x) < 0.5) {
            rects.back().origin.x = box.origin.x;
            rects.back().size.width += box.size.width;
        } else {
            rects.push_back(box);
        }
    }
    return rects;
}
