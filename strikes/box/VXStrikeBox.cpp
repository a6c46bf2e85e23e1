/*
 * Places a tree of strikes in a rectangle and answers for it: carets, selection rectangles, hit
 * tests, drawing and links. Strike results are relative to the box, so its origin is taken off or
 * added where the owner's space is meant. A deep hit test goes from placed objects to the strikes,
 * then to the glypher of the run under the point, which may lead into an inline object or a table
 * cell; a handler without an answer returns notFound and the plain text offset is used. Heights
 * grow upwards, so a new box height must move the strikes to keep them at the top.
 */
#include "strikes/box/VXStrikeBox.h"

#include "strikes/placed/VXWrappableInlineElementRendering.h"

#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/lines/VXInlineTextSegmentGlypher.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/inline/VXTableFormulaStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"
#include "strikes/outline/VXUnionOutlinePath.h"

#include "attributes/colors/VXFColorGraphics.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr uint32_t kRenderDelegateDraws = 0x2;
constexpr uint32_t kRenderBackgrounds = 0x4;
constexpr uint32_t kRenderAnnotationMarkup = 0x80;
constexpr uint32_t kRenderRevisionBars = 0x100;
constexpr uint32_t kRenderAuthorColours = 0x1000;
// Glypher flag of a custom inline element of an interface editor.
constexpr uint32_t kGlypherCustomInline = 0x10;

// The mark of no answer: the deep hit test looks for it after asking the placed objects and the
// glypher, and then goes on to the next possibility. A handler must not return it for a real hit.
VXTextLocationEdge notFound()
{
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(pf::NotFound), false);
}

VXTextLocationEdge inlineEdge(VXInlineLocationType type, uint64_t offsetInInline, uint64_t offset)
{
    return VXTextLocationEdgeMake(VXTextLocationMakeByMakingInline(type, offsetInInline, VXTextLocationMakePlain(offset)),
                                  true);
}

// The object the text wraps around under the point, topmost first: a press
// on a text box is in its text, on any other object on the object itself.
VXTextLocationEdge strikeBoxWrappedInlineHit(const pf::Array* placed, pf::Point local, pf::Object** mostDeepContainer)
{
    // Counts down from the end, as the render method draws the array in order and the last object
    // lies on top. Three objects are asked as 2, 1, 0; a null array gives no turns.
    for (uint64_t i = placed ? placed->count() : 0; i-- > 0;) {
        auto* wrapped = dynamic_cast<VXWrappableInlineElementRendering*>(placed->objectAtIndex(i));
        if (!wrapped || !pf::rectContainsPoint(wrapped->frame(), local))
            continue;
        auto* textBox = dynamic_cast<VXTextBoxRendering*>(wrapped->graphicObjectRendering());
        if (!textBox)
            return VXTextLocationEdgeMake(VXTextLocationMakeWrappableInline(wrapped->offset()), true);
        // The text box is asked relative to its placed origin, while the frame only decided
        // whether the point is on the object. The location packs the offset inside the text box
        // over the wrapped object's offset in this text.
        const pf::Point corner = wrapped->placedOrigin();
        const VXCharacterEdge inner = textBox->hitTestContainerAdjustForClick({local.x - corner.x, local.y - corner.y}, true);
        if (mostDeepContainer)
            *mostDeepContainer = textBox;
        return VXTextLocationEdgeMake(
            VXTextLocationMakeByMakingInline(kILT_TextBox, inner.offset, VXTextLocationMakePlain(wrapped->offset())),
            inner.leadingEdge);
    }
    return notFound();
}

} // namespace

// For a box at x 100 the bar covers 93 to 95. drawRevisionMarksContextStrongRenderOptions fills at
// -7 with width 2 in the box's space; the two must agree, or the intersection test in the render
// method looks at the wrong strip.
pf::Rect RevisionMarksRect(const pf::Rect& rect)
{
    return {{rect.origin.x - 7, rect.origin.y}, {2, rect.size.height}};
}

pf::Ref<VXStrikeBox> VXStrikeBox::initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes,
                                                          uint8_t flags)
{
    return pf::make<VXStrikeBox>(box, std::move(strikes), flags);
}

// The text hangs from the top of the box: y grows upwards, so text 80 high in a box of 100 is
// moved to y 20. Text higher than the box gets a negative y and runs out at the bottom.
VXStrikeBox::VXStrikeBox(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags)
    : flags_(flags), box_(box), strikes_(std::move(strikes))
{
    if (strikes_)
        strikes_->translateTo(0, box_.size.height - strikes_->advance().height);
}

// Keeps the text and the placed objects at the same distance from the top. Going from 100 to 130
// moves text 80 high from y 20 to 50 and each wrappable object up by 30. The rise is taken from
// the old height, so box_ must be changed last.
void VXStrikeBox::setBoxHeight(double height)
{
    if (height == box_.size.height)
        return;
    if (strikes_)
        strikes_->translateTo(0, height - strikes_->advance().height);
    const double rise = height - box_.size.height;
    for (uint64_t i = 0; wrappableInlines_ && i < wrappableInlines_->count(); ++i)
        if (auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(wrappableInlines_->objectAtIndex(i)))
            placed->setFrameOrigin({placed->placedOrigin().x, placed->placedOrigin().y + rise});
    box_.size.height = height;
}

// Cuts the box without moving the strikes or the placed objects, unlike setBoxHeight, and never
// makes it higher.
void VXStrikeBox::limitBoxHeight(double height)
{
    if (height < box_.size.height)
        box_.size.height = height;
}

pf::Point VXStrikeBox::pixelToLocalPixel(pf::Point point) const
{
    return {point.x - box_.origin.x, point.y - box_.origin.y};
}

// Glyphs may reach beyond the box, so the strikes' bounds, moved from the box's space to the
// owner's, are joined to it. The render method uses the result to decide whether anything besides
// the revision bars has to be drawn.
pf::Rect VXStrikeBox::refreshingBounds() const
{
    if (!strikes_)
        return box_;
    return pf::rectUnion(box_, pf::offsetRect(strikes_->refreshingBounds(), box_.origin.x, box_.origin.y));
}

VXAffineTransform VXStrikeBox::contentTransform() const
{
    VXAffineTransform transform;
    transform.tx = box_.origin.x;
    transform.ty = box_.origin.y;
    return transform;
}

uint64_t VXStrikeBox::logicalOffset() const { return strikes_ ? strikes_->logicalOffset() : 0; }
uint64_t VXStrikeBox::logicalLength() const { return strikes_ ? strikes_->logicalLength() : 0; }
pf::Range VXStrikeBox::logicalRange() const { return strikes_ ? strikes_->logicalRange() : pf::Range{}; }

VXStrike* VXStrikeBox::strikeAtOffset(uint64_t offset) const
{
    return strikes_ ? strikes_->strikeAtOffset(offset) : nullptr;
}

VXLineStrike* VXStrikeBox::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                              int64_t* offsetCorrection,
                                                                              int64_t* lengthCorrection) const
{
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    return strikes_ ? strikes_->lineStrikeAtOffset(offset) : nullptr;
}

uint64_t VXStrikeBox::lineIndexForOffset(uint64_t offset) const
{
    return strikes_ ? strikes_->lineIndexForOffset(offset) : 0;
}

VXLineStrike* VXStrikeBox::lineStrikeForLineIndex(uint64_t index) const
{
    return strikes_ ? strikes_->lineStrikeForLineIndex(index) : nullptr;
}

// Without strikes there is no value rather than an empty list; selectionRects turns both into an
// empty list for callers that only loop.
std::optional<std::vector<pf::Rect>> VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    if (!strikes_)
        return std::nullopt;
    return strikes_->getSelectionRegion(range, leadingEdge, unifyHeight);
}

std::vector<pf::Rect> VXStrikeBox::selectionRects(pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    return getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, leadingEdge, unifyHeight)
        .value_or(std::vector<pf::Rect>{});
}

pf::Rect VXStrikeBox::refreshRectForRange(pf::Range range) const
{
    return strikes_ ? strikes_->refreshRectForRange(range) : pf::ZeroRect;
}

pf::Point VXStrikeBox::getGlyphOriginAtOffset(uint64_t offset) const
{
    const std::vector<pf::Rect> rects = selectionRects({offset, 1}, true, false);
    return rects.empty() ? pf::ZeroPoint : rects.front().origin;
}

bool VXStrikeBox::pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                                    VXTextLocation location) const
{
    // The locations inside inline objects and cells are answered by their
    // renderings; the plain ones by the line they stand in.
    if (VXTextLocationNotFound(location))
        return false;
    // The cell is asked about first because a location in a cell may also be inside an inline
    // object there; what is left after unpacking is then sorted out by the cell.
    if (location.inTableCell)
        return caretInTableCell(point, descent, ascent, location);
    if (location.inlineLocationType == kILT_Autotitle || location.inlineLocationType == kILT_Citation
        || location.inlineLocationType == kILT_Hyperlink)
        return caretInInlineContainer(point, descent, ascent, location);
    if (location.inlineLocationType == kILT_TextBox)
        return caretInInlineTextBox(point, descent, ascent, location);
    if (!VXTextLocationIsPlainLocation(location))
        return false;
    const pf::Range caret{location.rootOffset, 0};
    const std::vector<pf::Rect> unified = selectionRects(caret, true, true);
    if (unified.empty())
        return false;
    const std::vector<pf::Rect> baseline = selectionRects(caret, true, false);
    // The unified rectangle spans the height of the line, the other one starts at the baseline.
    // With the first from y 100 to 114 and the second starting at 103, the descent is 3, the
    // ascent 11, and the point lies at 100, the bottom of the line. Without the second rectangle
    // the descent is 0 and the ascent is the whole height.
    const pf::Rect u = unified.front();
    const pf::Rect b = baseline.empty() ? u : baseline.front();
    if (point)
        *point = u.origin;
    if (descent)
        *descent = b.origin.y - u.origin.y;
    if (ascent)
        *ascent = pf::maxY(u) - b.origin.y;
    return true;
}

namespace {

// The glyph run at the offset and its glypher as the kind asked for.
template <class Kind>
Kind* glypherAt(VXStrike* strikes, uint64_t offset, VXStrike** leafOut = nullptr)
{
    // leafOut is filled as soon as a glyph run stands at the offset, even if its glypher is of
    // another kind, and is set to null otherwise. A caller that needs both the run and the glypher
    // must check both.
    auto* leaf = strikes ? dynamic_cast<VXCGStrike*>(strikes->strikeAtOffset(offset)) : nullptr;
    if (leafOut)
        *leafOut = leaf;
    return leaf ? dynamic_cast<Kind*>(leaf->glypher()) : nullptr;
}

// Whether two segments show parts of the same inline: the same autotitle
// (by its identification), the very same citation or hyperlink object.
bool sameInline(VXInlineStrikeContainer* a, VXInlineStrikeContainer* b)
{
    if (auto* autotitle = dynamic_cast<VXAutotitleStrikeContainer*>(a)) {
        auto* other = dynamic_cast<VXAutotitleStrikeContainer*>(b);
        return other && other->autotitleIdentification() == autotitle->autotitleIdentification();
    }
    if (auto* citation = dynamic_cast<VXCitationStrikeContainer*>(a)) {
        auto* other = dynamic_cast<VXCitationStrikeContainer*>(b);
        return other && other->citation() == citation->citation();
    }
    if (auto* hyperlink = dynamic_cast<VXHyperlinkStrikeContainer*>(a)) {
        auto* other = dynamic_cast<VXHyperlinkStrikeContainer*>(b);
        return other && other->hyperlink() == hyperlink->hyperlink();
    }
    return false;
}

} // namespace

// Walks from run to run while each shows a further part of the same inline: from offset 10, runs
// of 5 and 3 of one hyperlink give 18. The offset itself comes back when no autotitle, citation or
// hyperlink stands there, which caretInInlineContainer reads as nothing found. The offset has to
// be the start of a run, as the whole run length is added to it.
uint64_t VXStrikeBox::findInlineEndOffset(uint64_t offset) const
{
    VXStrike* leaf = nullptr;
    VXInlineStrikeContainer* first = glypherAt<VXInlineStrikeContainer>(strikes_.get(), offset, &leaf);
    if (!first || !leaf || (!dynamic_cast<VXAutotitleStrikeContainer*>(first)
                            && !dynamic_cast<VXCitationStrikeContainer*>(first)
                            && !dynamic_cast<VXHyperlinkStrikeContainer*>(first)))
        return offset;
    uint64_t end = offset + leaf->logicalLength();
    // An inline that goes on in another box ends here, at the end of this one.
    while (end < logicalEnd()) {
        VXStrike* next = nullptr;
        VXInlineStrikeContainer* following = glypherAt<VXInlineStrikeContainer>(strikes_.get(), end, &next);
        // A run of length 0 must stop the loop, since end would no longer grow.
        if (!following || !next || next->logicalLength() == 0 || !sameInline(first, following))
            break;
        end += next->logicalLength();
    }
    return end;
}

// An autotitle's or a citation's text may be cut over lines: the segment
// whose part of the text holds the location answers, moved to where it stands.
bool VXStrikeBox::caretInInlineContainer(pf::Point* point, double* descent, double* ascent,
                                         VXTextLocation location) const
{
    // An inline begun in an earlier box has its offset before this one; the search then starts at
    // the box's first character. With the inline at 40 and the box from 45 it starts at 45.
    const uint64_t start = std::max(location.rootOffset, logicalOffset());
    const uint64_t end = findInlineEndOffset(start);
    if (start >= end)
        return false;
    const uint64_t inlineOffset = location.offsetInInline;
    for (uint64_t at = start; at < end;) {
        VXStrike* leaf = nullptr;
        VXInlineStrikeContainer* segment = glypherAt<VXInlineStrikeContainer>(strikes_.get(), at, &leaf);
        if (!segment || !leaf || leaf->logicalLength() == 0)
            return false;
        const pf::Range shown = segment->containerLogicalRange();
        // The search counts on segments showing the text in rising order, so one that starts
        // beyond the wanted offset means that the place was not in this box's part. With segments
        // showing 0 to 4 and 5 to 7, offset 6 passes over the first and is answered by the second.
        if (shown.location > inlineOffset)
            return false;
        if (pf::locationInRange(inlineOffset, shown)) {
            // The segment is asked with the offset in the whole inline text, not counted from its
            // own start, and answers relative to itself; the rectangle of the run's first
            // character then gives the shift into the box's space.
            pf::Point inner;
            if (!segment->pointDescentAscentForTextLocation(&inner, descent, ascent,
                                                            VXTextLocationMakePlain(inlineOffset)))
                return false;
            const std::vector<pf::Rect> rects = selectionRects({at, 1}, true, false);
            const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
            if (point)
                *point = {inner.x + origin.x, inner.y + origin.y};
            return true;
        }
        at += leaf->logicalLength();
    }
    return false;
}

// The row group answers for the cell, the caret moved to where the table's
// glyph stands.
bool VXStrikeBox::caretInTableCell(pf::Point* point, double* descent, double* ascent, VXTextLocation location) const
{
    // The row group stands in the text as one glyph, so the root offset finds the group and the
    // cell index finds the cell in it. An offset outside this box's range is refused before the
    // strikes are asked.
    const uint64_t tableOffset = location.rootOffset;
    if (!pf::locationInRange(tableOffset, logicalRange()))
        return false;
    auto* group = glypherAt<VXNewTableRowGroupRendering>(strikes_.get(), tableOffset);
    if (!group)
        return false;
    pf::Point inner;
    // The location is unpacked to what it is inside the cell, which undoes the packing in the
    // table hit test. The group has already added the cell's box origin and the grid origin, so
    // only the glyph's origin is missing.
    if (!group->pointDescentAscentForTextLocationInCell(&inner, descent, ascent,
                                                        VXTextLocationMakeByUnpackingTableCell(location),
                                                        location.locationInTable.cellIndex))
        return false;
    const std::vector<pf::Rect> rects = selectionRects({tableOffset, 1}, true, false);
    const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
    if (point)
        *point = {inner.x + origin.x, inner.y + origin.y};
    return true;
}

// A text box standing in the line answers for its own text, moved to where
// its character stands. (Text boxes the text wraps around are placed by
// their owner's box.)
bool VXStrikeBox::caretInInlineTextBox(pf::Point* point, double* descent, double* ascent,
                                       VXTextLocation location) const
{
    auto* textBox = glypherAt<VXTextBoxRendering>(strikes_.get(), location.rootOffset);
    if (!textBox)
        return false;
    pf::Point inner;
    if (!textBox->pointDescentAscentForTextLocation(&inner, descent, ascent,
                                                    VXTextLocationMakePlain(location.offsetInInline)))
        return false;
    const std::vector<pf::Rect> rects = selectionRects({location.rootOffset, 1}, true, false);
    const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
    if (point)
        *point = {inner.x + origin.x, inner.y + origin.y};
    return true;
}

VXCharacterEdge VXStrikeBox::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    if (!strikes_)
        return {};
    return strikes_->hitTestStrike(pixelToLocalPixel(point), adjustForClick);
}

VXCharacterEdge VXStrikeBox::hitTestContainerPoint(pf::Point point) const
{
    if (!strikes_)
        return {};
    // The point goes on as it came: it has to be relative to the box already, while
    // hitTestContainerAdjustForClick takes the box origin off first.
    return strikes_->hitTestStrike(point, true);
}

VXTextLocationEdge VXStrikeBox::textLocationEdgeAtPoint(pf::Point point)
{
    // The scratch result is thrown away, but its being there counts: with a null pointer a table
    // hit would be constrained to a cell, with this one a point near a column or row edge gives a
    // table location.
    VXTableHitTestResult scratch;
    return deepHitTestContainerTableHitTestResultMostDeepContainer(point, &scratch, nullptr);
}

VXTextLocationEdge VXStrikeBox::deepHitTestContainerTableHitTestResultMostDeepContainer(
    pf::Point point, VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer)
{
    const pf::Point local = pixelToLocalPixel(point);
    if (mostDeepContainer)
        *mostDeepContainer = this;
    // Placed objects are asked before the text, since they are drawn over it, and even when the
    // box has no strikes.
    if (VXTextLocationEdge wrapped = strikeBoxWrappedInlineHit(wrappableInlines_.get(), local, mostDeepContainer);
        !VXTextLocationNotFound(wrapped.location))
        return wrapped;
    if (!strikes_)
        return VXTextLocationEdgeMake(VXTextLocationMakePlain(0), false);
    // An edge between two characters is named by offset and side. The trailing edge at 5 belongs
    // to character 4, so d becomes 4; a leading edge at 5 keeps 5. The run and its glypher are
    // looked up with d, while the plain answer at the end returns the hit unchanged.
    const VXCharacterEdge hit = strikes_->hitTestStrike(local, true);
    // The character the edge belongs to.
    const uint64_t d = !hit.leadingEdge && hit.offset > 0 ? hit.offset - 1 : hit.offset;
    auto* leaf = dynamic_cast<VXCGStrike*>(strikes_->strikeAtOffset(d));
    const bool insideBox = pf::rectContainsPoint({pf::ZeroPoint, box_.size}, local);
    VXTextLocationEdge found = notFound();
    if (leaf && leaf->glypher())
        found = deepHitTestGlypherAtOffset(leaf->glypher(), d, hit, insideBox, leaf->logicalLength(), local,
                                           tableResult, mostDeepContainer);
    if (!VXTextLocationNotFound(found.location))
        return found;
    if (mostDeepContainer)
        *mostDeepContainer = this;
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(hit.offset), hit.leadingEdge);
}

VXTextLocationEdge VXStrikeBox::deepHitTestGlypherAtOffset(VXGlypher* glypher, uint64_t d, VXCharacterEdge hit,
                                                           bool insideBox, uint64_t strikeLength, pf::Point local,
                                                           VXTableHitTestResult* tableResult,
                                                           pf::Object** mostDeepContainer)
{
    if (mostDeepContainer)
        *mostDeepContainer = this;
    if (typeid(*glypher) == typeid(VXNewTableRowGroupRendering))
        return deepHitTestTableAtOffsetLocalPointMostDeepContainerTableHitTestResult(d, local, mostDeepContainer,
                                                                                     tableResult);
    // Clicks at the rim of a segment need care. Outside the box, at the leading edge of a segment
    // that begins its inline, the hit stays in the plain text before it. At a trailing edge d is
    // moved back by the run length: 14, the last character of a run of 5, becomes 10. The handlers
    // need that start, because they measure the whole run from it and offsetInBoxText subtracts
    // the segment's model offset from it.
    if (auto* segment = dynamic_cast<VXInlineTextSegmentGlypher*>(glypher)) {
        if (!insideBox && segment->offsetInModel() == 0 && hit.leadingEdge)
            return notFound();
        // A click on the segment's end belongs to the segment: from its start.
        if (!hit.leadingEdge)
            d = d + 1 >= strikeLength ? d + 1 - strikeLength : 0;
        return deepHitTestTextSegmentAtOffset(segment, d, local, mostDeepContainer);
    }
    // Text boxes come before other graphic objects so that their text is entered; a graphic object
    // is answered as a whole, without looking inside.
    if (dynamic_cast<VXTextBoxRendering*>(glypher))
        return deepHitTestInlineTextBoxAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (dynamic_cast<VXGraphicObjectRendering*>(glypher))
        return VXTextLocationEdgeMake(VXTextLocationMakeInlineElement(d), true);
    if (typeid(*glypher) == typeid(VXBookmarkRendering))
        return inlineEdge(kILT_Bookmark, 0, d);
    // For a custom inline or a note symbol, 0 stands for a hit on its leading side and 1 for one
    // on its trailing side; the side is kept in the inner offset because inlineEdge always reports
    // a leading edge.
    const uint64_t side = hit.leadingEdge ? 0 : 1;
    if (glypher->glypherFlags(nullptr) & kGlypherCustomInline)
        return inlineEdge(kILT_CustomInline, side, d);
    if (typeid(*glypher) == typeid(VXNoteSymbolGlypher))
        return inlineEdge(kILT_NoteReference, side, d);
    return notFound();
}

// The kinds of text segment, in the order in which they are asked.
VXTextLocationEdge VXStrikeBox::deepHitTestTextSegmentAtOffset(VXGlypher* segment, uint64_t d, pf::Point local,
                                                               pf::Object** mostDeepContainer)
{
    if (dynamic_cast<VXAutotitleStrikeContainer*>(segment))
        return deepHitTestAutotitleAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (dynamic_cast<VXCitationStrikeContainer*>(segment))
        return deepHitTestCitationAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (dynamic_cast<VXHyperlinkStrikeContainer*>(segment))
        return deepHitTestHyperlinkAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (dynamic_cast<VXReferenceStrikeContainer*>(segment))
        return deepHitTestReferenceAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (dynamic_cast<VXTableFormulaStrikeContainer*>(segment))
        return deepHitTestTableFormulaAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    if (auto* storyPoint = dynamic_cast<VXStoryPointStrikeContainer*>(segment); storyPoint && storyPoint->expanded())
        return deepHitTestStoryPointAtOffsetLocalPointMostDeepContainer(d, local, mostDeepContainer);
    return notFound();
}

namespace {

// The offset of an inline object's text in the box's text: its strike's
// offset less where the segment starts in the model.
uint64_t offsetInBoxText(uint64_t d, const VXInlineTextSegmentGlypher* segment)
{
    // Names the inline by its start even when its text is cut over lines: a segment at 15 whose
    // text begins 5 into the inline gives 10, the same as the first segment at 10. A model offset
    // greater than d gives 0 instead of wrapping.
    const uint64_t o = segment->offsetInModel();
    return d >= o ? d - o : 0;
}

} // namespace

VXCharacterEdge VXStrikeBox::hitInsideInlineContainer(VXInlineStrikeContainer* container, uint64_t d,
                                                      pf::Point local)
{
    auto* autotitle = dynamic_cast<VXAutotitleStrikeContainer*>(container);
    if (autotitle && !autotitle->hasTitle())
        return VXCharacterEdgeMake(pf::NotFound, true);
    VXStrike* leaf = nullptr;
    // Any kind of glypher will do, as only the run is wanted: its length makes the rectangles
    // cover the whole segment, and the first one's origin turns the point into the container's
    // space. d must therefore be the start of the run.
    glypherAt<VXGlypher>(strikes_.get(), d, &leaf);
    const std::vector<pf::Rect> rects = selectionRects({d, leaf ? leaf->logicalLength() : 1}, false, false);
    const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
    return container->hitTestContainer({local.x - origin.x, local.y - origin.y}, true);
}

VXTextLocationEdge VXStrikeBox::deepHitTestAutotitleAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                        pf::Point localPoint,
                                                                                        pf::Object** mostDeepContainer)
{
    auto* autotitle = glypherAt<VXAutotitleStrikeContainer>(strikes_.get(), offset);
    if (!autotitle)
        return notFound();
    // The location needs two offsets: the one in the box's text names the autotitle, and the inner
    // one names the place in its title. caretInInlineContainer later finds the run from the first
    // and the segment from the second.
    const VXCharacterEdge inner = hitInsideInlineContainer(autotitle, offset, localPoint);
    if (mostDeepContainer)
        *mostDeepContainer = autotitle;
    return VXTextLocationEdgeMake(VXTextLocationMakeAutotitle(offsetInBoxText(offset, autotitle), inner.offset),
                                  inner.leadingEdge);
}

namespace {

// Citations, hyperlinks and references: a location of the kind over the
// plain location of the object, its offset the one inside the text.
VXTextLocationEdge enclosedHit(VXInlineLocationType type, uint64_t offset, VXCharacterEdge inner)
{
    // Unlike inlineEdge, this keeps the side the inner hit gave, since inside running text both
    // sides of a character are places for the caret.
    return VXTextLocationEdgeMake(VXTextLocationMakeByMakingInline(type, inner.offset, VXTextLocationMakePlain(offset)),
                                  inner.leadingEdge);
}

} // namespace

VXTextLocationEdge VXStrikeBox::deepHitTestCitationAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                       pf::Point localPoint,
                                                                                       pf::Object** mostDeepContainer)
{
    auto* citation = glypherAt<VXCitationStrikeContainer>(strikes_.get(), offset);
    if (!citation)
        return notFound();
    const VXCharacterEdge inner = hitInsideInlineContainer(citation, offset, localPoint);
    if (mostDeepContainer)
        *mostDeepContainer = citation;
    return enclosedHit(kILT_Citation, offsetInBoxText(offset, citation), inner);
}

VXTextLocationEdge VXStrikeBox::deepHitTestHyperlinkAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                        pf::Point localPoint,
                                                                                        pf::Object** mostDeepContainer)
{
    auto* hyperlink = glypherAt<VXHyperlinkStrikeContainer>(strikes_.get(), offset);
    if (!hyperlink)
        return notFound();
    const VXCharacterEdge inner = hitInsideInlineContainer(hyperlink, offset, localPoint);
    if (mostDeepContainer)
        *mostDeepContainer = hyperlink;
    return enclosedHit(kILT_Hyperlink, offsetInBoxText(offset, hyperlink), inner);
}

// A reference's text is not edited in place: the box stays the deepest
// container.
VXTextLocationEdge VXStrikeBox::deepHitTestReferenceAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                        pf::Point localPoint,
                                                                                        pf::Object** mostDeepContainer)
{
    auto* reference = glypherAt<VXReferenceStrikeContainer>(strikes_.get(), offset);
    if (!reference)
        return notFound();
    const VXCharacterEdge inner = hitInsideInlineContainer(reference, offset, localPoint);
    if (mostDeepContainer)
        *mostDeepContainer = this;
    return enclosedHit(kILT_XRef, offsetInBoxText(offset, reference), inner);
}

// The text of a text box standing in the line: its own offsets, under the
// location of the box's character (the text box has no model offset).
VXTextLocationEdge VXStrikeBox::deepHitTestInlineTextBoxAtOffsetLocalPointMostDeepContainer(
    uint64_t offset, pf::Point localPoint, pf::Object** mostDeepContainer)
{
    auto* textBox = glypherAt<VXTextBoxRendering>(strikes_.get(), offset);
    if (!textBox)
        return notFound();
    const std::vector<pf::Rect> rects = selectionRects({offset, 1}, false, false);
    const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
    const VXCharacterEdge inner =
        textBox->hitTestContainerAdjustForClick({localPoint.x - origin.x, localPoint.y - origin.y}, true);
    if (mostDeepContainer)
        *mostDeepContainer = textBox;
    return enclosedHit(kILT_TextBox, offset, inner);
}

VXTextLocationEdge VXStrikeBox::deepHitTestTableFormulaAtOffsetLocalPointMostDeepContainer(
    uint64_t offset, pf::Point, pf::Object** mostDeepContainer)
{
    // A formula is hit as a whole: the point is not used and the inner offset is always 0.
    auto* formula = glypherAt<VXTableFormulaStrikeContainer>(strikes_.get(), offset);
    if (!formula)
        return notFound();
    if (mostDeepContainer)
        *mostDeepContainer = this;
    return inlineEdge(kILT_TableFormula, 0, offsetInBoxText(offset, formula));
}

VXTextLocationEdge VXStrikeBox::deepHitTestStoryPointAtOffsetLocalPointMostDeepContainer(
    uint64_t offset, pf::Point, pf::Object** mostDeepContainer)
{
    auto* storyPoint = glypherAt<VXStoryPointStrikeContainer>(strikes_.get(), offset);
    if (!storyPoint)
        return notFound();
    if (mostDeepContainer)
        *mostDeepContainer = this;
    return inlineEdge(kILT_StoryPoint, 0, offsetInBoxText(offset, storyPoint));
}

// Without a result to fill, the hit is constrained to a cell: a click always
// enters the table's text. With one, the cells' edges are reported so that
// the owner can resize and select cells.
VXTextLocationEdge VXStrikeBox::deepHitTestTableAtOffsetLocalPointMostDeepContainerTableHitTestResult(
    uint64_t offset, pf::Point localPoint, pf::Object** mostDeepContainer, VXTableHitTestResult* tableResult)
{
    auto* group = glypherAt<VXNewTableRowGroupRendering>(strikes_.get(), offset);
    if (!group)
        return notFound();
    const std::vector<pf::Rect> rects = selectionRects({offset, 1}, true, false);
    const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
    const pf::Point inGlyph{localPoint.x - origin.x, localPoint.y - origin.y};
    const VXTableHitTestResult hit = group->hitTestTable(inGlyph, tableResult == nullptr);
    // The index test also guards the access to cells() below, as a point outside the table carries
    // VXTableHitNoCell. The caller's tableResult is left untouched in that case.
    if (hit.part == VXTableHitNone || hit.cellIndex >= group->cells().size())
        return notFound();
    VXNewTableCellRendering* cell = group->cells()[hit.cellIndex].get();
    if (tableResult)
        *tableResult = hit;
    // An edge gives the location of the table itself, not of text in a cell; which edge it was is
    // told by tableResult. Constrained hits are cell hits, so this branch is reached only when a
    // result was passed.
    if (hit.part != VXTableHitCell) {
        if (mostDeepContainer)
            *mostDeepContainer = cell;
        return inlineEdge(kILT_Table, 0, offset);
    }
    // The point loses the glyph's origin, then the grid's: local (65, 130) with the glyph at (0,
    // 100) and the grid at (5, 2) becomes (60, 28). The cell gets a null table result, so that its
    // text is entered and no edges are reported from inside it.
    const pf::Point inGrid{inGlyph.x - group->gridOrigin().x, inGlyph.y - group->gridOrigin().y};
    const VXTextLocationEdge inCell =
        cell->deepHitTestContainerTableHitTestResultMostDeepContainer(inGrid, nullptr, mostDeepContainer);
    // A location cannot hold a second table: a table nested in a cell is
    // named by the cell's own table location.
    if (inCell.location.inTableCell) {
        if (mostDeepContainer)
            *mostDeepContainer = cell;
        return inlineEdge(kILT_Table, 0, offset);
    }
    return VXTextLocationEdgeMake(VXTextLocationMakeByPackingInTableCell(offset, hit.cellIndex, inCell.location),
                                  inCell.leadingEdge);
}

void VXStrikeBox::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                                    uint32_t renderOptions,
                                                                    VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // The bars stand left of the box, outside its bounds: drawn even when
    // the text itself is not.
    if ((renderOptions & kRenderRevisionBars) && !revisionMarkRanges_.empty()
        && pf::rectIntersectsRect(RevisionMarksRect(box_), rect)) {
        // The bars get a saved state of their own, because the text below translates anew from the
        // owner's space. Marks of normal strength go first; the call tells whether strong ones
        // exist, and these are then painted over them in a second pass.
        context->saveGState();
        context->translate(box_.origin.x, box_.origin.y);
        if (drawRevisionMarksContextStrongRenderOptions(context, false, renderOptions))
            drawRevisionMarksContextStrongRenderOptions(context, true, renderOptions);
        context->restoreGState();
    }
    if (!pf::rectIntersectsRect(refreshingBounds(), rect))
        return;
    // The translation stays: callers save and restore around the call.
    context->translate(box_.origin.x, box_.origin.y);
    // The early returns lie before this call, so it is matched by didRenderContainer at the end; a
    // return added in between would leave the delegate with an open container.
    if (delegate)
        delegate->willRenderContainerWithRangeContainerOffsetCorrection(logicalRange(), containerOffsetCorrection());
    const pf::Rect local = pf::offsetRect(rect, -box_.origin.x, -box_.origin.y);
    if (strikes_) {
        // The annotation ranges are asked for once and used twice, for fills under the text and
        // frames over it. They are painted only if kRenderBackgrounds is set as well; without the
        // box's annotation flag the delegate is not asked.
        std::vector<VXStrikeAnnotationMarkupRange> markup;
        if ((renderOptions & kRenderAnnotationMarkup) && (flags_ & VXStrikeBoxMayContainAnnotations) && delegate)
            markup = delegate->annotationLevelsForObject(this);
        context->saveGState();
        // The order is the layering: text backgrounds, annotation fills, the delegate's
        // background, glyphs, annotation frames, the delegate's foreground. Moving a call changes
        // what covers what.
        if (renderOptions & kRenderBackgrounds) {
            strikes_->drawStrikeBackground(context, local, renderOptions, delegate);
            drawAnnotationMarkupBackgroundRanges(markup, context, renderOptions);
        }
        if ((renderOptions & kRenderDelegateDraws) && delegate)
            delegate->drawBackgroundForObjectContextRenderOptions(this, context, renderOptions);
        strikes_->drawStrike(context, local, renderOptions, delegate);
        if (renderOptions & kRenderBackgrounds)
            drawAnnotationMarkupForegroundRanges(markup, context, renderOptions);
        if ((renderOptions & kRenderDelegateDraws) && delegate)
            delegate->drawForegroundForObjectContextRenderOptions(this, context, renderOptions);
        context->restoreGState();
    }
    // Placed objects come after the text and lie over it, later ones over earlier ones;
    // strikeBoxWrappedInlineHit counts on this order. The state is saved around each so that a
    // translation left in the context does not move the next.
    for (uint64_t i = 0; wrappableInlines_ && i < wrappableInlines_->count(); ++i)
        if (auto* placed = dynamic_cast<VXPlacedElementRendering*>(wrappableInlines_->objectAtIndex(i))) {
            context->saveGState();
            placed->renderInRectContextRenderOptionsRenderingDelegate(local, context, renderOptions, delegate);
            context->restoreGState();
        }
    if ((renderOptions & kRenderBackgrounds) && attachment_)
        attachment_->drawStrikeBoxAttachmentRenderOptions(this, renderOptions);
    if (delegate)
        delegate->didRenderContainer();
}

void VXStrikeBox::setRevisionMarkRanges(const std::vector<VXStrikeRevisionMarkRange>& ranges)
{
    revisionMarkRanges_ = ranges;
}

// Paints only the marks of one strength, so that the colour is set once, and returns whether marks
// of the other strength were passed over. The context must already stand at the box origin.
bool VXStrikeBox::drawRevisionMarksContextStrongRenderOptions(pf::GraphicsContext* context, bool strong,
                                                              uint32_t renderOptions)
{
    VXFColorSetFillIn(context, VXFColor_RevisionMarksColorWithStrong(strong, renderOptions));
    bool otherStrength = false;
    for (const VXStrikeRevisionMarkRange& mark : revisionMarkRanges_) {
        if (mark.strong != strong) {
            otherStrength = true;
            continue;
        }
        const pf::Range range = VXTextLocationRangeGetRange(mark.range);
        // Ranges of length 0 give the caret rectangles at both ends of the mark. The end is asked
        // for with the trailing side, so that a mark that ends with a line is measured on that
        // line and not on the next one.
        const std::vector<pf::Rect> first = selectionRects({range.location, 0}, true, true);
        const std::vector<pf::Rect> last = selectionRects({pf::maxRange(range), 0}, false, true);
        // With the first line's top at 100 and the last line's bottom at 60, the bar runs from 61
        // to 97.
        const double top = first.empty() ? 0 : pf::maxY(first.back());
        const double bottom = last.empty() ? 0 : pf::minY(last.back());
        // From 1 above the bottom of the last line to 3 below the top of the first.
        context->fillRect({{-7, bottom + 1}, {2, (top - 3) - (bottom + 1)}});
    }
    return otherStrength;
}

void VXStrikeBox::drawAnnotationMarkupBackgroundRanges(const std::vector<VXStrikeAnnotationMarkupRange>& ranges,
                                                       pf::GraphicsContext* context, uint32_t renderOptions)
{
    for (const VXStrikeAnnotationMarkupRange& markup : ranges) {
        const std::vector<pf::Rect> rects = selectionRects(markup.range, true, true);
        if (rects.empty())
            continue;
        VXFColorSetFillIn(context, (renderOptions & kRenderAuthorColours)
                                       ? VXFColor_AuthorColorWithValueAndType(markup.authorColor, 4, renderOptions)
                                       : VXFColor_AnnotationMarkupBackground(renderOptions));
        context->beginPath();
        for (const pf::Rect& r : rects)
            context->addRect(r);
        context->fillPath();
    }
}

void VXStrikeBox::drawAnnotationMarkupForegroundRanges(const std::vector<VXStrikeAnnotationMarkupRange>& ranges,
                                                       pf::GraphicsContext* context, uint32_t renderOptions)
{
    for (const VXStrikeAnnotationMarkupRange& markup : ranges) {
        const std::vector<pf::Rect> rects = selectionRects(markup.range, true, true);
        if (rects.empty())
            continue;
        VXFColorSetStrokeIn(context, (renderOptions & kRenderAuthorColours)
                                         ? VXFColor_AuthorColorWithValueAndType(markup.authorColor, 2, renderOptions)
                                         : VXFColor_AnnotationMarkupFrame(renderOptions));
        context->beginPath();
        // The outline of the union is stroked, so a range over several lines gets a frame around
        // the whole and no strokes between touching rectangles.
        CreateUnionPathFromRectArray(rects).addTo(context);
        context->strokePath();
    }
}

void VXStrikeBox::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                 pf::Point translation,
                                                                                 VXRenderingDelegate* delegate)
{
    if (strikes_)
        strikes_->setupPDFAnchorsAndLinks(context, {translation.x + box_.origin.x, translation.y + box_.origin.y},
                                          delegate);
}

void VXStrikeBox::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                      pf::Point viewTranslation,
                                                                      VXRenderingDelegate* delegate)
{
    // Strikes and delegate get the same translation, from the box's space to the view. The
    // delegate adds its zones after those of the strikes, and also when there are no strikes.
    const pf::Point moved{viewTranslation.x + box_.origin.x, viewTranslation.y + box_.origin.y};
    if (strikes_)
        strikes_->addViewFeatureZones(zones, moved, delegate);
    if (delegate)
        delegate->addViewFeatureZonesForObjectViewTranslation(zones, this, moved);
}

void VXStrikeBox::renderLineNumbersWithAttributesIntoArray(const VXLineNumberingAttributes* attributes,
                                                           pf::MutableArray* renderings)
{
    // The strikes stand in the box's space, so the box origin is given along for placing the
    // numbers.
    if (strikes_)
        strikes_->renderLineNumbersWithAttributes(attributes, renderings, box_.origin);
}

void VXStrikeBox::renderGhostInlineIndicatorsWithTranslationBaseDocumentPart(pf::Point translation,
                                                                             const pf::Ref<VXDocumentPart>& basePart,
                                                                             pf::Ref<pf::MutableArray>& indicators)
{
    // Indicators are placed from 10 left of the box: a translation of 100 and a box origin of 50
    // give 140. containerOffsetCorrection is virtual and tells the strikes of a prefix, which
    // VXPrefixedStrikeBox reports for its first frame.
    const pf::Point moved{translation.x + box_.origin.x - 10, translation.y + box_.origin.y};
    if (strikes_)
        strikes_->renderGhostInlineIndicators(moved, basePart, 0, containerOffsetCorrection(), indicators);
}

void VXStrikeBox::clearSpellingMarksRendering()
{
    if (strikes_)
        strikes_->clearSpellingMarksRendering();
}
