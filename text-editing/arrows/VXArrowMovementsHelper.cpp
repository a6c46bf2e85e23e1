/*
 * Works out where the caret goes when it moves by character, word, line edge or paragraph, or to
 * an end of the text. Most moves take an edge in text offsets, find the laid-out line of the
 * character it touches and look the edge up among that line's character rectangles, used in order
 * from left to right. The result is turned back into text offsets, or into a table cell location
 * when the neighbouring line is a table. Running off either end of the text sets didStepOut. A
 * left or right character step within a line also records the edge it started from.
 */
#include "text-editing/arrows/VXArrowMovementsHelper.h"

#include "text-editing/accessors/VXLineCoordinateOrigin.h"

#include "strikes/box/VXStrikeBox.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/tables/VXTableLineStrike.h"

#include "foundation/logging/VXLog.h"
#include "structures/tables/VXTableGrid.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/ranges/VXWordRanges.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <cstdint>

// One laid-out line and where its line coordinates stand in the text.
struct VXArrowMovementsHelper::Line {
    VXLineStrike* strike = nullptr;
    // Added to a line offset to get a text offset, with offsetCorrection taken away: with 100 and
    // 2, line offset 5 is text offset 103, and toLine turns 103 back into 5.
    int64_t containerOffset = 0;
    int64_t offsetCorrection = 0;
    int64_t lengthCorrection = 0;
    // start is the line's first offset and end the one after its last, so end and start - 1 serve
    // to look up the neighbouring lines.
    uint64_t start = 0;   // in the text
    uint64_t end = 0;
    // Edges in here carry line offsets; a text edge has to pass through toLine before it is looked
    // up.
    pf::Ref<VXCharacterRectsArray> rects;
    // Text offset and line offset of an edge.
    uint64_t toText(uint64_t lineOffset) const
    {
        // Signed, so a correction larger than the sum gives a negative value that becomes 0
        // instead of wrapping to a huge offset.
        const int64_t at = int64_t(lineOffset) + containerOffset - offsetCorrection;
        return at < 0 ? 0 : uint64_t(at);
    }
    uint64_t toLine(uint64_t textOffset) const { return uint64_t(int64_t(textOffset) - containerOffset + offsetCorrection); }
};

namespace {

// The character an edge touches.
uint64_t touchedCharacter(VXCharacterEdge edge) { return !edge.leadingEdge && edge.offset > 0 ? edge.offset - 1 : edge.offset; }

bool countsAsWord(char16_t c)
{
    switch (VXUDBGetCharacterWordBreakRole(c)) {
    case 2: case 8: case 12: case 13: case 14: case 15: case 16: case 17: case 19: case 20: return true;
    default: return false;
    }
}

bool sameEdge(VXCharacterEdge a, VXCharacterEdge b) { return a.offset == b.offset && a.leadingEdge == b.leadingEdge; }

VXTextLocationEdge plainEdge(uint64_t offset, bool leadingEdge)
{
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(offset), leadingEdge);
}

VXTextLocationEdge noAnswer() { return plainEdge(pf::NotFound, true); }

bool isAnswer(VXTextLocationEdge e) { return VXTextLocationGetFineOffset(e.location) != pf::NotFound; }

} // namespace

// Goes from the text offset to its frame, then to that frame's container, and asks the container
// for the line. Without a frame or container the out parameters keep their old values; once a
// container is found they are written even when no line comes back.
VXLineStrike* VXArrowMovementsHelper::getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(
    uint64_t offset, int64_t* containerOffset, int64_t* offsetCorrection, int64_t* lengthCorrection)
{
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_ ? provider_->textFrameAccessorAtOffset(offset) : nullptr;
    VXStrikeContainer* container = accessor ? accessor->strikeContainer() : nullptr;
    if (!container)
        return nullptr;
    int64_t oc = 0, lc = 0;
    // The container counts from its own origin: with an origin of 100, text offset 130 is asked
    // for as 30.
    const int64_t origin = VXLineCoordinateOrigin(container);
    VXLineStrike* line = container->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(
        uint64_t(int64_t(offset) - origin), &oc, &lc);
    if (containerOffset)
        *containerOffset = origin;
    if (offsetCorrection)
        *offsetCorrection = oc;
    if (lengthCorrection)
        *lengthCorrection = lc;
    return line;
}

bool VXArrowMovementsHelper::lineOfOffset(uint64_t offset, Line* line)
{
    line->strike = getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(
        offset, &line->containerOffset, &line->offsetCorrection, &line->lengthCorrection);
    if (!line->strike)
        return false;
    const int64_t first = int64_t(line->strike->logicalOffset()) + line->containerOffset;
    // A line whose uncorrected place is 0 starts at 0 whatever the correction, which the tests for
    // the first line depend on. Otherwise, with containerOffset 100, logicalOffset 40, correction
    // 2, length 20 and lengthCorrection -1, start is 138 and end 157.
    line->start = uint64_t(std::max<int64_t>(0, first == 0 ? 0 : first - line->offsetCorrection));
    line->end = uint64_t(int64_t(line->start) + int64_t(line->strike->logicalLength()) + line->lengthCorrection);
    line->rects = getCharacterRectsForLine(line->strike);
    return true;
}

pf::Ref<VXCharacterRectsArray> VXArrowMovementsHelper::getCharacterRectsForLine(const VXLineStrike* line) const
{
    auto rects = VXCharacterRectsArray::init();
    if (!line)
        return rects;
    const bool rtl = line->layoutLineRTL();
    // Each character gives two edges: character 3 has leading edge 3 and trailing edge 4. Where it
    // reads left to right, 3 is its left side; in a right-to-left run 4 is.
    for (uint64_t i = line->logicalOffset(); i < line->logicalOffset() + line->logicalLength(); ++i) {
        const VXCharacterEdge leading = VXCharacterEdgeMake(i, true), trailing = VXCharacterEdgeMake(i + 1, false);
        const double leadingX = line->getCharacterEdgePosition(leading).x;
        const double trailingX = line->getCharacterEdgePosition(trailing).x;
        VXCharacterRect rect;
        // A character without width has both edges at one x, so the line's direction decides which
        // is called left.
        if (leadingX < trailingX || (leadingX == trailingX && !rtl)) {
            rect.left = {leading, leadingX};
            rect.right = {trailing, trailingX};
        } else {
            rect.left = {trailing, trailingX};
            rect.right = {leading, leadingX};
        }
        rects->addCharacterRect(rect);
    }
    return rects;
}

// Walks the text of one line word by word and keeps a rectangle for each stretch that counts as a
// word. The edges stored are text offsets, unlike those in line.rects, while x comes from the
// strike and so is asked for with line offsets.
pf::Ref<VXCharacterRectsArray> VXArrowMovementsHelper::getLineWordCharacterRectsAtOffset(uint64_t offset)
{
    auto words = VXCharacterRectsArray::init();
    Line line;
    if (!string_ || !lineOfOffset(offset, &line))
        return words;
    const VXTextView text(*string_);
    for (uint64_t at = line.start; at < line.end;) {
        const pf::Range word = getWordRangeAtOffsetExcludeEOT(string_.get(), at, true);
        if (word.length == 0)
            break;
        if (countsAsWord(text.at(word.location))) {
            // A word that crosses a line boundary is cut to this line: word 8 to 14 in a line
            // starting at 10 gives 10 to 14.
            const uint64_t start = std::max(word.location, line.start);
            const uint64_t end = std::min(pf::maxRange(word), line.end);
            const VXCharacterEdge s = VXCharacterEdgeMake(start, true), e = VXCharacterEdgeMake(end, false);
            const double sx = line.strike->getCharacterEdgePosition(VXCharacterEdgeMake(line.toLine(start), true)).x;
            const double ex = line.strike->getCharacterEdgePosition(VXCharacterEdgeMake(line.toLine(end), false)).x;
            VXCharacterRect rect;
            if (ex > sx)
                rect = VXCharacterRect{{s, sx}, {e, ex}};
            else
                rect = VXCharacterRect{{e, ex}, {s, sx}};
            words->addCharacterRect(rect);
        }
        // Moves on by at least one, so a range ending at or before at cannot hold the loop in
        // place.
        at = std::max(pf::maxRange(word), at + 1);
    }
    return words;
}

void VXArrowMovementsHelper::noteStepStart(const Line& line, VXCharacterEdge lineEdge)
{
    stepStart_ = VXCharacterEdgeMake(line.toText(lineEdge.offset), lineEdge.leadingEdge);
    hasStepStart_ = true;
}

// Picks the characters that show between two edges of one line by x position, then returns the
// span of text from the lowest to the highest of them. In mixed-direction text that span can
// include characters that don't show between the edges. False means the edges are on different
// lines or not found in theirs.
bool VXArrowMovementsHelper::rangeOfCharactersBetweenEdges(VXCharacterEdge a, VXCharacterEdge b, pf::Range* range)
{
    Line line, other;
    if (!lineOfOffset(touchedCharacter(a), &line) || !lineOfOffset(touchedCharacter(b), &other) ||
        line.strike != other.strike)
        return false;
    const VXCharacterEdge inA = VXCharacterEdgeMake(line.toLine(a.offset), a.leadingEdge);
    const VXCharacterEdge inB = VXCharacterEdgeMake(line.toLine(b.offset), b.leadingEdge);
    if (line.rects->indexForEdge(inA) == VXCharacterRectsNotFound ||
        line.rects->indexForEdge(inB) == VXCharacterRectsNotFound)
        return false;
    const double xa = line.rects->positionForEdge(inA), xb = line.rects->positionForEdge(inB);
    const double from = std::min(xa, xb), to = std::max(xa, xb);
    uint64_t lowest = UINT64_MAX, highest = 0;
    for (uint64_t i = 0; i < line.rects->count(); ++i) {
        const VXCharacterRect rect = line.rects->rectAtIndex(i);
        // With characters at 0 to 10, 10 to 20 and 20 to 30 and edges at x 10 and 30, the middles
        // 15 and 25 are inside and 5 is not. Testing the middle keeps out a character that merely
        // touches an edge.
        const double middle = (rect.left.x + rect.right.x) / 2;
        if (middle <= from || middle >= to)
            continue;
        const uint64_t first = line.toText(std::min(rect.left.edge.offset, rect.right.edge.offset));
        const uint64_t after = line.toText(std::max(rect.left.edge.offset, rect.right.edge.offset));
        lowest = std::min(lowest, first);
        highest = std::max(highest, std::max(after, first + 1));
    }
    // Nothing between the edges still counts as success, with an empty range at a.
    if (range)
        *range = lowest < highest ? pf::makeRange(lowest, highest - lowest) : pf::makeRange(a.offset, 0);
    return true;
}

// True only after a left or right step that crossed a character within its line; a step into
// another line leaves nothing noted, and then edge is not touched.
bool VXArrowMovementsHelper::characterStepStart(VXCharacterEdge* edge) const
{
    if (hasStepStart_ && edge)
        *edge = stepStart_;
    return hasStepStart_;
}

VXTextLocationEdge VXArrowMovementsHelper::toText(const Line& line, VXCharacterEdge lineEdge) const
{
    return plainEdge(line.toText(lineEdge.offset), lineEdge.leadingEdge);
}

// Finds the cell to enter by hit testing a point on the side the caret comes from: x 0 when moving
// right, the grid's right side when moving left, the caret's x when moving up or down. Without a
// rendered table or grid the result is noAnswer, which the callers pass on unchanged.
VXTextLocationEdge VXArrowMovementsHelper::enterTableLine(int32_t direction, const Line& line, double x,
                                                          bool goingForward)
{
    auto* table = dynamic_cast<VXTableLineStrike*>(line.strike);
    VXNewTableRowGroupRendering* rendered = table ? table->renderedTable() : nullptr;
    if (!rendered || !rendered->grid())
        return noAnswer();
    const pf::Size grid = rendered->grid()->pixelSize();
    pf::Point point{direction == VXMoveRight ? 0 : direction == VXMoveLeft ? rendered->gridOrigin().x + grid.width : x,
                    goingForward ? rendered->gridOrigin().y + grid.height : 0};
    const VXTableHitTestResult hit = rendered->hitTestTable(point, true);
    uint64_t inCell = 0;
    // Going back through the text, the caret lands on the cell's last character: length 12 gives
    // 11, an empty cell 0. Going forward it stays at 0.
    if (!goingForward && hit.cellIndex < rendered->cells().size() && rendered->cells()[hit.cellIndex]) {
        const uint64_t length = rendered->cells()[hit.cellIndex]->logicalLength();
        inCell = length > 0 ? length - 1 : 0;
    }
    return VXTextLocationEdgeMake(
        VXTextLocationMakeTableCell(line.toText(table->logicalOffset()), hit.cellIndex, inCell), true);
}

// Sends a request to the mover for its granularity. For words, any direction but left counts as
// right; for paragraphs and text ends, any but up counts as down.
VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeInDirectionGranularityDidStepOut(VXCharacterEdge edge,
                                                                                            int32_t direction,
                                                                                            int32_t granularity,
                                                                                            bool* didStepOut)
{
    bool own = false;
    bool* flag = didStepOut ? didStepOut : &own;
    *flag = false;
    hasStepStart_ = false;
    switch (granularity) {
    case VXMoveByCharacter:
        switch (direction) {
        case VXMoveRight: return moveCharacterEdgeRightDidStepOut(edge, flag);
        case VXMoveLeft: return moveCharacterEdgeLeftDidStepOut(edge, flag);
        case VXMoveUp: return moveCharacterEdgeUpDidStepOut(edge, flag);
        case VXMoveDown: return moveCharacterEdgeDownDidStepOut(edge, flag);
        default: return plainEdge(edge.offset, edge.leadingEdge);
        }
    case VXMoveByWord:
        return direction == VXMoveLeft
            ? moveCharacterEdgeOneWordLeftDirectionHintOnGoUpDidStepOut(edge, false, false, flag)
            : moveCharacterEdgeOneWordRightDirectionHintOnGoUpDidStepOut(edge, false, false, flag);
    case VXMoveToLineEdge: {
        // Left is the line's logical start and any other direction its end.
        // The line's outer rectangles are not always those: a left-to-right
        // line that begins with a right-to-left run has that run's last
        // letter at its left, and Home there would put the caret after the
        // run.
        Line line;
        if (!lineOfOffset(touchedCharacter(edge), &line))
            return VXTextLocationEdgeMakeFromCharacterEdge(edge);
        // The end is a trailing edge so that it touches this line's last character: in a line of
        // offsets 0 to 9 it is (10, trailing), which touches 9, while (10, leading) would touch
        // the first character of the next line.
        const uint64_t first = line.strike->logicalOffset();
        return VXTextLocationEdgeMakeFromCharacterEdge(
            direction == VXMoveLeft ? VXCharacterEdgeMake(line.toText(first), true)
                                    : VXCharacterEdgeMake(line.toText(first + line.strike->logicalLength()), false));
    }
    case VXMoveByParagraph:
        return VXTextLocationEdgeMakeFromCharacterEdge(direction == VXMoveUp
                                                           ? moveCharacterEdgeOneParagraphUpDidStepOut(edge, flag)
                                                           : moveCharacterEdgeOneParagraphDownDidStepOut(edge, flag));
    case VXMoveToTextPartEdge:
        return direction == VXMoveUp ? plainEdge(0, true) : plainEdge(textLength() > 0 ? textLength() - 1 : 0, true);
    default: return plainEdge(edge.offset, edge.leadingEdge);
    }
}

// Crosses one character to the right as shown. At the line's side the caret goes to the next line
// if the line is left-to-right and to the previous one if it is right-to-left, since right then
// points back through the text. If no line is found or the edge isn't in it, the edge returns
// unchanged without a step out.
VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeRightDidStepOut(VXCharacterEdge edge, bool* didStepOut)
{
    *didStepOut = false;
    hasStepStart_ = false;
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line))
        return plainEdge(edge.offset, edge.leadingEdge);
    const VXCharacterEdge inLine = VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge);
    const uint64_t u = line.rects->indexForEdge(inLine);
    const uint64_t count = line.rects->count();
    if (u == VXCharacterRectsNotFound) {
        VXLog_imp(1, "%s indexForEdge: (%lu,%@) returned NSNotFound", "-[VXArrowMovementsHelper moveCharacterEdgeRight:didStepOut:]",
                  (unsigned long)edge.offset, edge.leadingEdge ? "YES" : "NO");
        return plainEdge(edge.offset, edge.leadingEdge);
    }
    const VXCharacterRect rect = line.rects->rectAtIndex(u);
    const bool onLeft = sameEdge(rect.left.edge, inLine);
    const bool rtl = line.strike->lineIsRTL();
    bool toNext = false, toPrevious = false;
    // In a left-to-right line the last rectangle is not crossed: with five characters, the right
    // side of index 3 and the left side of index 4 both lead to the next line. A right-to-left
    // line is left only from the right side of its last rectangle.
    if (!rtl)
        toNext = u == count - 1 || (count >= 2 && !onLeft && u == count - 2);
    else
        toPrevious = !onLeft && u == count - 1;
    if (!toNext && !toPrevious) {
        // From a left side the caret crosses that rectangle, from a right side the neighbour; the
        // tests above have ruled out u + 1 running past the end.
        const VXCharacterRect crossed = onLeft ? rect : line.rects->rectAtIndex(u + 1);
        // This can differ from the edge given: from (4, trailing), the right side of character 3,
        // the step over character 4 starts at (4, leading).
        noteStepStart(line, crossed.left.edge);
        return toText(line, crossed.right.edge);
    }
    if (toNext) {
        // With 21 characters, a line ending at 20 or later is the last, and the caret goes to its
        // end.
        if (line.end >= textLength() - 1) {
            *didStepOut = true;
            return plainEdge(line.end, true);
        }
        Line next;
        if (!lineOfOffset(line.end, &next) || next.rects->count() == 0)
            return plainEdge(edge.offset, edge.leadingEdge);
        if (next.strike->isTableLineStrike())
            return enterTableLine(VXMoveRight, next, 0, true);
        return toText(next, next.rects->rectAtIndex(0).left.edge);
    }
    if (line.start == 0) {
        *didStepOut = true;
        return plainEdge(edge.offset, edge.leadingEdge);
    }
    Line previous;
    if (!lineOfOffset(line.start - 1, &previous) || previous.rects->count() == 0)
        return plainEdge(edge.offset, edge.leadingEdge);
    if (previous.strike->isTableLineStrike())
        return enterTableLine(VXMoveRight, previous, 0, false);
    // Index 0 is the leftmost rectangle; in a line wholly right-to-left that is its last
    // character, and its right side puts the caret before it in the text.
    return toText(previous, previous.rects->rectAtIndex(0).right.edge);
}

// The mirror of the right step: in a left-to-right line moving left goes back to the previous
// line, in a right-to-left line on to the next.
VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeLeftDidStepOut(VXCharacterEdge edge, bool* didStepOut)
{
    *didStepOut = false;
    hasStepStart_ = false;
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line))
        return plainEdge(edge.offset, edge.leadingEdge);
    const VXCharacterEdge inLine = VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge);
    const uint64_t u = line.rects->indexForEdge(inLine);
    const uint64_t count = line.rects->count();
    if (u == VXCharacterRectsNotFound) {
        VXLog_imp(1, "%s indexForEdge: (%lu,%@) returned NSNotFound", "-[VXArrowMovementsHelper moveCharacterEdgeLeft:didStepOut:]",
                  (unsigned long)edge.offset, edge.leadingEdge ? "YES" : "NO");
        return plainEdge(edge.offset, edge.leadingEdge);
    }
    const VXCharacterRect rect = line.rects->rectAtIndex(u);
    const bool onLeft = sameEdge(rect.left.edge, inLine);
    const bool rtl = line.strike->lineIsRTL();
    bool toNext = false, toPrevious = false;
    // Here it is the right-to-left line whose leftmost rectangle is not crossed: from its own
    // sides or from the left side of index 1 the caret goes on to the next line.
    if (rtl)
        toNext = u == 0 || (count >= 2 && onLeft && u == 1);
    else
        toPrevious = onLeft && u == 0;
    if (!toNext && !toPrevious) {
        const VXCharacterRect crossed = !onLeft ? rect : line.rects->rectAtIndex(u - 1);
        noteStepStart(line, crossed.right.edge);
        return toText(line, crossed.left.edge);
    }
    if (toNext) {
        if (line.end >= textLength() - 1) {
            *didStepOut = true;
            return plainEdge(line.end, true);
        }
        Line next;
        if (!lineOfOffset(line.end, &next) || next.rects->count() == 0)
            return plainEdge(edge.offset, edge.leadingEdge);
        if (next.strike->isTableLineStrike())
            return enterTableLine(VXMoveLeft, next, 0, true);
        return toText(next, next.rects->rectAtIndex(next.rects->count() - 1).right.edge);
    }
    if (line.start == 0) {
        *didStepOut = true;
        return plainEdge(edge.offset, edge.leadingEdge);
    }
    Line previous;
    if (!lineOfOffset(line.start - 1, &previous) || previous.rects->count() == 0)
        return plainEdge(edge.offset, edge.leadingEdge);
    if (previous.strike->isTableLineStrike())
        return enterTableLine(VXMoveLeft, previous, 0, false);
    // The left side of the rightmost rectangle, so in a left-to-right line the caret lands before
    // the last character, the place where the right step also leaves the line.
    return toText(previous, previous.rects->rectAtIndex(previous.rects->count() - 1).left.edge);
}

VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeUpDidStepOut(VXCharacterEdge edge, bool* didStepOut)
{
    *didStepOut = false;
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line))
        return plainEdge(edge.offset, edge.leadingEdge);
    // Taken afresh from the current edge on each call and used unchanged in the line above; no x
    // is remembered from an earlier step.
    const double x = line.rects->positionForEdge(VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge));
    if (line.start == 0) {
        *didStepOut = true;
        return plainEdge(0, true);
    }
    Line above;
    if (!lineOfOffset(line.start - 1, &above))
        return plainEdge(edge.offset, edge.leadingEdge);
    if (above.strike->isTableLineStrike())
        return enterTableLine(VXMoveUp, above, x, false);
    return toText(above, above.rects->edgeForPosition(x));
}

VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeDownDidStepOut(VXCharacterEdge edge, bool* didStepOut)
{
    *didStepOut = false;
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line))
        return plainEdge(edge.offset, edge.leadingEdge);
    const double x = line.rects->positionForEdge(VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge));
    // On the last line the caret still moves, to the line's end, while the flag reports the step
    // out; up does the same with offset 0.
    if (line.end >= textLength() - 1) {
        *didStepOut = true;
        return plainEdge(line.end, true);
    }
    Line below;
    if (!lineOfOffset(line.end, &below))
        return plainEdge(edge.offset, edge.leadingEdge);
    if (below.strike->isTableLineStrike())
        return enterTableLine(VXMoveDown, below, x, true);
    return toText(below, below.rects->edgeForPosition(x));
}

// Goes to the right side of a word: the one whose left side the edge is on, the following one from
// a right side, or one found by x when the edge is no word's side. A line without such a word
// sends the loop to a neighbouring line, starting at its left side. With words at 0 to 5 and 6 to
// 9, (0, leading) goes to (5, trailing), then to (9, trailing).
VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeOneWordRightDirectionHintOnGoUpDidStepOut(
    VXCharacterEdge edge, bool hintOn, bool goUp, bool* didStepOut)
{
    *didStepOut = false;
    for (int guard = 0; guard < 100000; ++guard) {
        Line line;
        if (!lineOfOffset(touchedCharacter(edge), &line))
            return plainEdge(edge.offset, edge.leadingEdge);
        pf::Ref<VXCharacterRectsArray> words = getLineWordCharacterRectsAtOffset(touchedCharacter(edge));
        VXTextLocationEdge answer = noAnswer();
        const uint64_t u = words->indexForEdge(edge);
        if (u == VXCharacterRectsNotFound) {
            const double x = line.rects->positionForEdge(VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge));
            const VXCharacterEdge right = words->rightEdgeForPosition(x);
            if (right.offset != VXCharacterRectsNotFound)
                answer = plainEdge(right.offset, right.leadingEdge);
        } else if (sameEdge(words->rectAtIndex(u).left.edge, edge)) {
            answer = VXTextLocationEdgeMakeFromCharacterEdge(words->rectAtIndex(u).right.edge);
        } else if (u + 1 < words->count()) {
            answer = VXTextLocationEdgeMakeFromCharacterEdge(words->rectAtIndex(u + 1).right.edge);
        }
        if (isAnswer(answer))
            return answer;
        // Without a hint from the caller the first line's direction chooses the way; the hint then
        // holds it, so lines of mixed direction can't turn the walk around.
        const bool previous = hintOn ? goUp : line.strike->lineIsRTL();
        if (previous) {
            if (line.start == 0) {
                *didStepOut = true;
                return plainEdge(0, true);
            }
            Line above;
            // The line before must begin before this one; a line found
            // again (a frame's corrections can map back into it) would keep
            // the walk going round between the two.
            if (!lineOfOffset(line.start - 1, &above) || above.rects->count() == 0 || above.start >= line.start)
                return plainEdge(edge.offset, edge.leadingEdge);
            // A table ends the walk in one of its cells, even though no word was reached.
            if (above.strike->isTableLineStrike())
                return enterTableLine(VXMoveRight, above, 0, false);
            const VXCharacterEdge start = above.rects->rectAtIndex(0).left.edge;
            edge = VXCharacterEdgeMake(above.toText(start.offset), start.leadingEdge);
            hintOn = true;
            goUp = true;
        } else {
            if (line.end >= textLength() - 1) {
                *didStepOut = true;
                return plainEdge(line.end, true);
            }
            Line below;
            // The line after must begin after this one (as above).
            if (!lineOfOffset(line.end, &below) || below.rects->count() == 0 || below.start <= line.start)
                return plainEdge(edge.offset, edge.leadingEdge);
            if (below.strike->isTableLineStrike())
                return enterTableLine(VXMoveRight, below, 0, true);
            const VXCharacterEdge start = below.rects->rectAtIndex(0).left.edge;
            edge = VXCharacterEdgeMake(below.toText(start.offset), start.leadingEdge);
            hintOn = true;
            goUp = false;
        }
    }
    return plainEdge(edge.offset, edge.leadingEdge);
}

// Mirrors the word step to the right: it looks for left sides of words and enters a neighbouring
// line at its right side. With words at 0 to 5 and 6 to 9, (9, trailing) goes to (6, leading),
// then to (0, leading).
VXTextLocationEdge VXArrowMovementsHelper::moveCharacterEdgeOneWordLeftDirectionHintOnGoUpDidStepOut(
    VXCharacterEdge edge, bool hintOn, bool goUp, bool* didStepOut)
{
    *didStepOut = false;
    for (int guard = 0; guard < 100000; ++guard) {
        Line line;
        if (!lineOfOffset(touchedCharacter(edge), &line))
            return plainEdge(edge.offset, edge.leadingEdge);
        pf::Ref<VXCharacterRectsArray> words = getLineWordCharacterRectsAtOffset(touchedCharacter(edge));
        VXTextLocationEdge answer = noAnswer();
        const uint64_t u = words->indexForEdge(edge);
        if (u == VXCharacterRectsNotFound) {
            const double x = line.rects->positionForEdge(VXCharacterEdgeMake(line.toLine(edge.offset), edge.leadingEdge));
            const VXCharacterEdge left = words->leftEdgeForPosition(x);
            if (left.offset != VXCharacterRectsNotFound)
                answer = plainEdge(left.offset, left.leadingEdge);
        } else if (sameEdge(words->rectAtIndex(u).right.edge, edge)) {
            answer = VXTextLocationEdgeMakeFromCharacterEdge(words->rectAtIndex(u).left.edge);
        } else if (u > 0) {
            answer = VXTextLocationEdgeMakeFromCharacterEdge(words->rectAtIndex(u - 1).left.edge);
        }
        if (isAnswer(answer))
            return answer;
        // The opposite of the right step's choice: left leads back through a left-to-right line's
        // text and forward through a right-to-left one's.
        const bool previous = hintOn ? goUp : !line.strike->lineIsRTL();
        if (previous) {
            if (line.start == 0) {
                *didStepOut = true;
                return plainEdge(0, true);
            }
            Line above;
            // The line before must begin before this one; a line found
            // again (a frame's corrections can map back into it) would keep
            // the walk going round between the two.
            if (!lineOfOffset(line.start - 1, &above) || above.rects->count() == 0 || above.start >= line.start)
                return plainEdge(edge.offset, edge.leadingEdge);
            if (above.strike->isTableLineStrike())
                return enterTableLine(VXMoveLeft, above, 0, false);
            const VXCharacterEdge start = above.rects->rectAtIndex(above.rects->count() - 1).right.edge;
            edge = VXCharacterEdgeMake(above.toText(start.offset), start.leadingEdge);
            hintOn = true;
            goUp = true;
        } else {
            if (line.end >= textLength() - 1) {
                *didStepOut = true;
                return plainEdge(line.end, true);
            }
            Line below;
            // The line after must begin after this one (as above).
            if (!lineOfOffset(line.end, &below) || below.rects->count() == 0 || below.start <= line.start)
                return plainEdge(edge.offset, edge.leadingEdge);
            if (below.strike->isTableLineStrike())
                return enterTableLine(VXMoveLeft, below, 0, true);
            const VXCharacterEdge start = below.rects->rectAtIndex(below.rects->count() - 1).right.edge;
            edge = VXCharacterEdgeMake(below.toText(start.offset), start.leadingEdge);
            hintOn = true;
            goUp = false;
        }
    }
    return plainEdge(edge.offset, edge.leadingEdge);
}

// Goes to the end of the paragraph, before its break. In a text of six characters with breaks at 2
// and 5, offset 0 goes to 2, and 2 goes to 5.
VXCharacterEdge VXArrowMovementsHelper::moveCharacterEdgeOneParagraphDownDidStepOut(VXCharacterEdge edge,
                                                                                   bool* didStepOut)
{
    *didStepOut = false;
    const uint64_t length = textLength();
    const uint64_t c = touchedCharacter(edge);
    if (!string_ || c + 1 >= length) {
        *didStepOut = true;
        return edge;
    }
    const VXTextView text(*string_);
    // Starting on a break, the search begins at the next paragraph; otherwise a second step would
    // find the same break and stay there.
    const uint64_t at = VXUDBCharacterIsParagraphBreak(text.at(c)) ? c + 1 : c;
    const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(text, at, false);
    if (paragraph.length == 0)
        return VXCharacterEdgeMake(paragraph.location, true);
    const uint64_t last = pf::maxRange(paragraph) - 1;
    // A paragraph that ends without a break takes the caret after its last character.
    if (!VXUDBCharacterIsParagraphBreak(text.at(last)))
        return VXCharacterEdgeMake(last + 1, true);
    return VXCharacterEdgeMake(last, true);
}

// Goes to the start of the paragraph, or of the one before when already at a start. With breaks at
// 2 and 5, offset 4 goes to 3, and 3 goes to 0.
VXCharacterEdge VXArrowMovementsHelper::moveCharacterEdgeOneParagraphUpDidStepOut(VXCharacterEdge edge,
                                                                                 bool* didStepOut)
{
    *didStepOut = false;
    const uint64_t c = touchedCharacter(edge);
    if (!string_ || c == 0) {
        *didStepOut = true;
        return edge;
    }
    const VXTextView text(*string_);
    // A break just before c means c begins a paragraph, so the search uses that break, which
    // belongs to the paragraph before.
    const uint64_t at = VXUDBCharacterIsParagraphBreak(text.at(c - 1)) ? c - 1 : c;
    return VXCharacterEdgeMake(getParagraphRangeAtOffsetIncludeEOT(text, at, false).location, true);
}

// Goes by the rectangles to the visible left side of the line, where the VXMoveToLineEdge case
// goes by text order; the two part when a run of the other direction stands at that side. A line
// without characters returns the edge unchanged.
VXCharacterEdge VXArrowMovementsHelper::moveCharacterEdgeToLineEdgeLeft(VXCharacterEdge edge)
{
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line) || line.rects->count() == 0)
        return edge;
    const VXCharacterEdge left = line.rects->rectAtIndex(0).left.edge;
    return VXCharacterEdgeMake(line.toText(left.offset), left.leadingEdge);
}

// The visible right side, from the last rectangle, with the same fallback as the left one.
VXCharacterEdge VXArrowMovementsHelper::moveCharacterEdgeToLineEdgeRight(VXCharacterEdge edge)
{
    Line line;
    if (!lineOfOffset(touchedCharacter(edge), &line) || line.rects->count() == 0)
        return edge;
    const VXCharacterEdge right = line.rects->rectAtIndex(line.rects->count() - 1).right.edge;
    return VXCharacterEdgeMake(line.toText(right.offset), right.leadingEdge);
}
