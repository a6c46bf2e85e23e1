#include "find-ui/regex-editor/VXRegexEditorLayout.h"

#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXReorderElements.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kRegexLayoutTokenUnit = 0xF701;
constexpr char16_t kRegexLayoutEndOfText = 0x0003;

bool regexLayoutIsLiteral(char16_t unit) { return unit != kRegexLayoutTokenUnit && unit != kRegexLayoutEndOfText; }

// The code point a unit belongs to: both units of a pair answer the pair's.
uint32_t regexLayoutCodePoint(const QString& text, qsizetype i)
{
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(i + 1));
    if (unit.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 1), unit);
    return unit.unicode();
}

bool regexLayoutIsStrong(int32_t direction)
{
    return direction == VXDirL || direction == VXDirR || direction == VXDirAL || direction == VXDirHebrew;
}

} // namespace

VXRegexEditorLayout::VXRegexEditorLayout(const pf::AttributedString& display, double frameWidth,
                                         bool defaultRightToLeft, double lineSpacing, const RunWidths& runWidths)
    : lineSpacing_(lineSpacing)
{
    const QString& text = display.string();
    resolveLevels(text, defaultRightToLeft);
    std::vector<double> widths;
    measure(text, runWidths, &widths);
    breakLines(widths, frameWidth);

    uint64_t start = 0;
    for (uint64_t line = 0; line < lineCount_; ++line) {
        uint64_t end = start;
        while (end < lines_.size() && lines_[end] == line)
            ++end;
        placeLine(line, start, end, text, widths);
        start = end;
    }
    if (rightToLeft_) {
        // Each line stands against the right edge of the frame (or of the
        // longest line without one).
        const double span = frameWidth > 0 ? std::max(frameWidth, width_) : width_;
        for (const std::vector<uint64_t>& order : visualLines_) {
            if (order.empty())
                continue;
            const double shift = span - pf::maxX(boxes_[order.back()]);
            for (uint64_t offset : order)
                boxes_[offset].origin.x += shift;
        }
        width_ = span;
    }
}

void VXRegexEditorLayout::resolveLevels(const QString& text, bool defaultRightToLeft)
{
    VXUDB_Initialize();
    const size_t count = size_t(text.size());
    std::vector<int32_t> classes(count, VXDirON);
    bool decided = false;
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = text.at(qsizetype(i)).unicode();
        // A token is an object standing among the letters: neutral, as an
        // object replacement character is.
        if (unit == kRegexLayoutEndOfText)
            classes[i] = VXDirB;
        else if (unit != kRegexLayoutTokenUnit)
            classes[i] = VXUDBGetCharacaterDirection(regexLayoutCodePoint(text, qsizetype(i)));
        if (!decided && regexLayoutIsStrong(classes[i])) {
            rightToLeft_ = classes[i] != VXDirL;
            decided = true;
        }
    }
    if (!decided)
        rightToLeft_ = defaultRightToLeft;
    levels_.assign(count, rightToLeft_ ? 1 : 0);
    if (count > 0)
        VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(rightToLeft_ ? 1 : 0, classes.data(),
                                                                     levels_.data(), count);
    // The end of text stands at the paragraph's level, after everything.
    if (count > 0)
        levels_.back() = rightToLeft_ ? 1 : 0;
}

void VXRegexEditorLayout::measure(const QString& text, const RunWidths& runWidths, std::vector<double>* widths) const
{
    const qsizetype count = text.size();
    widths->assign(size_t(count), 0);
    qsizetype i = 0;
    while (i < count) {
        if (!regexLayoutIsLiteral(text.at(i).unicode())) {
            (*widths)[size_t(i)] = text.at(i).unicode() == kRegexLayoutTokenUnit ? kTokenWidth : 0;
            ++i;
            continue;
        }
        // A run of literal text on one level is set as one piece.
        qsizetype end = i + 1;
        while (end < count && regexLayoutIsLiteral(text.at(end).unicode()) && levels_[size_t(end)] == levels_[size_t(i)])
            ++end;
        const std::vector<double> advances = runWidths(text.mid(i, end - i), (levels_[size_t(i)] & 1) != 0);
        for (qsizetype k = i; k < end; ++k)
            (*widths)[size_t(k)] = size_t(k - i) < advances.size() ? advances[size_t(k - i)] : 0;
        i = end;
    }
}

void VXRegexEditorLayout::breakLines(const std::vector<double>& widths, double frameWidth)
{
    lines_.reserve(widths.size());
    double x = 0;
    uint64_t line = 0;
    for (double w : widths) {
        // Lines break before the box that would reach past the frame; a box
        // wider than the frame stands alone on its line.
        if (frameWidth > 0 && x > 0 && x + w > frameWidth) {
            x = 0;
            ++line;
        }
        lines_.push_back(line);
        x += w;
    }
    lineCount_ = line + 1;
}

void VXRegexEditorLayout::placeLine(uint64_t line, uint64_t start, uint64_t end, const QString& text,
                                    const std::vector<double>& widths)
{
    // White space that ends a line goes back to the paragraph's level, so
    // it stands at the line's far end rather than inside a run.
    std::vector<int16_t> lineLevels;
    lineLevels.reserve(end - start);
    for (uint64_t i = start; i < end; ++i)
        lineLevels.push_back(int16_t(levels_[i]));
    const uint16_t paragraphLevel = rightToLeft_ ? 1 : 0;
    for (uint64_t i = end; i > start; --i) {
        const char16_t unit = text.at(qsizetype(i - 1)).unicode();
        if (unit == kRegexLayoutEndOfText)
            continue;
        if (!QChar::isSpace(unit))
            break;
        lineLevels[i - 1 - start] = int16_t(paragraphLevel);
        levels_[i - 1] = paragraphLevel;
    }
    std::vector<uint64_t> order(end - start);
    ReorderElements(lineLevels.data(), order.data(), order.size());
    double x = 0;
    boxes_.resize(std::max<size_t>(boxes_.size(), end));
    for (uint64_t& offset : order) {
        offset += start;
        boxes_[offset] = pf::makeRect(x, double(line) * lineSpacing_, widths[offset], lineSpacing_);
        x += widths[offset];
    }
    width_ = std::max(width_, x);
    visualLines_.push_back(std::move(order));
}

VXCharacterEdge VXRegexEditorLayout::edgeAtSide(uint64_t offset, bool rightSide) const
{
    // A box's reading start is its left side in left-to-right text.
    const bool startSide = rightSide == unitIsRightToLeft(offset);
    return startSide ? VXCharacterEdgeMake(offset, true) : VXCharacterEdgeMake(offset + 1, false);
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
    const bool leftSide = leading != unitIsRightToLeft(offset);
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
    std::vector<uint64_t> shown;
    for (uint64_t offset : visualLines_[line])
        if (offset != last)
            shown.push_back(offset);
    if (shown.empty())
        return VXCharacterEdgeMake(last, true);
    for (uint64_t i : shown) {
        const pf::Rect& box = boxes_[i];
        if (point.x >= box.origin.x && point.x < box.origin.x + box.size.width)
            return edgeAtSide(i, point.x >= box.origin.x + box.size.width / 2);
    }
    // Beside the line: the outer side of its leftmost or rightmost box; past
    // the paragraph's end side of the last line, the end of the text.
    const bool leftOfLine = point.x < boxes_[shown.front()].origin.x;
    const bool endSide = leftOfLine == rightToLeft_;
    if (endSide && lines_[last] == line)
        return VXCharacterEdgeMake(last, true);
    const VXCharacterEdge edge =
        leftOfLine ? edgeAtSide(shown.front(), false) : edgeAtSide(shown.back(), true);
    return edge.offset > last ? VXCharacterEdgeMake(last, true) : edge;
}

std::vector<pf::Rect> VXRegexEditorLayout::selectionRectsForRange(pf::Range range) const
{
    std::vector<pf::Rect> covered;
    const uint64_t end = std::min<uint64_t>(range.location + range.length, boxes_.size());
    for (uint64_t i = range.location; i < end; ++i)
        covered.push_back(boxes_[i]);
    std::sort(covered.begin(), covered.end(), [](const pf::Rect& a, const pf::Rect& b) {
        return a.origin.y != b.origin.y ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
    });
    std::vector<pf::Rect> rects;
    for (const pf::Rect& box : covered) {
        if (!rects.empty() && rects.back().origin.y == box.origin.y &&
            std::abs(pf::maxX(rects.back()) - box.origin.x) < 0.5)
            rects.back().size.width = pf::maxX(box) - rects.back().origin.x;
        else
            rects.push_back(box);
    }
    return rects;
}

bool VXRegexEditorLayout::visualNeighbour(VXCharacterEdge edge, bool rightwards, VXCharacterEdge* neighbour) const
{
    if (boxes_.size() <= 1)
        return false;
    const uint64_t last = boxes_.size() - 1;
    const pf::Rect caret = caretRectForEdge(edge);
    const uint64_t line = lines_[std::min(edge.offset, last)];
    // The box that begins at the caret on the side of the move; boxes of no
    // width (marks, the end of text) are stepped with their neighbours.
    for (uint64_t offset : visualLines_[line]) {
        const pf::Rect& box = boxes_[offset];
        if (offset == last || box.size.width <= 0)
            continue;
        const double near = rightwards ? box.origin.x : pf::maxX(box);
        if (std::abs(near - caret.origin.x) < 0.5) {
            *neighbour = edgeAtSide(offset, rightwards);
            return true;
        }
    }
    return false;
}
