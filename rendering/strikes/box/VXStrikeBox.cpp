/*
 * Places a stack of strikes in a rectangle of its owner's space and answers drawing, selection,
 * caret and hit-test questions about it. Points and rectangles from the owner are moved by the box
 * origin into local space, where the strikes work with y growing upwards. Selection rectangles are
 * the common base: carets, revision bars, annotation markup and the position of inline segments
 * are derived from them. Hit tests go from the strikes to the glypher at the hit character, and
 * fall back to a plain text offset when that glypher has no location of its own. A box without
 * strikes gives neutral answers.
 */
#include "rendering/strikes/box/VXStrikeBox.h"

#include "rendering/strikes/colours/VXRenderingColors.h"
#include "rendering/strikes/containers/VXAutotitleStrikeContainer.h"
#include "rendering/strikes/containers/VXCitationStrikeContainer.h"
#include "rendering/strikes/glyphers/VXBookmarkRendering.h"
#include "rendering/strikes/glyphers/VXInlineTextSegmentGlypher.h"
#include "rendering/strikes/glyphers/VXStringGlyphGlypher.h"
#include "rendering/strikes/glyphruns/VXCGStrike.h"
#include "rendering/strikes/graphics/VXGraphicObjectRendering.h"
#include "rendering/strikes/inline/VXTableFormulaStrikeContainer.h"
#include "rendering/strikes/outline/VXUnionOutlinePath.h"

#include "model/attributes/colors/VXFColorGraphics.h"

#include <algorithm>
#include <typeinfo>

namespace {

// These bits are tested against renderOptions. The delegate's own drawing needs both this bit and
// a delegate.
constexpr uint32_t kRenderDelegateDraws = 0x2;
// The same bit as VXRenderOptionStrikeMarkup. It also governs the annotation markup and the
// attachment, so without it the strikes' glyphs are drawn but none of these.
constexpr uint32_t kRenderBackgrounds = 0x4;
constexpr uint32_t kRenderAnnotationMarkup = 0x80;
constexpr uint32_t kRenderRevisionBars = 0x100;
// Chooses the colour of a markup's author over the common annotation colours, for the fill and for
// the frame.
constexpr uint32_t kRenderAuthorColours = 0x1000;
// Glypher flag of a custom inline element of an interface editor.
constexpr uint32_t kGlypherCustomInline = 0x10;

// Tells deepHitTestContainerMostDeepContainer that the glypher has no location of its own, so that
// it falls back to the plain offset.
VXTextLocationEdge notFound()
{
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(pf::NotFound), false);
}

// The edge is leading in every case; a caller that must tell the two sides of an inline apart does
// so through offsetInInline.
VXTextLocationEdge inlineEdge(VXInlineLocationType type, uint64_t offsetInInline, uint64_t offset)
{
    return VXTextLocationEdgeMake(VXTextLocationMakeByMakingInline(type, offsetInInline, VXTextLocationMakePlain(offset)),
                                  true);
}

} // namespace

// A box at x 72 gets a bar from 65 to 67, which leaves a gap of 5. The offset and width must match
// those filled in drawRevisionMarksContextStrongRenderOptions, as this rectangle decides whether
// the bars are drawn at all.
pf::Rect RevisionMarksRect(const pf::Rect& rect)
{
    return {{rect.origin.x - 7, rect.origin.y}, {2, rect.size.height}};
}

pf::Ref<VXStrikeBox> VXStrikeBox::initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes,
                                                          uint8_t flags)
{
    return pf::make<VXStrikeBox>(box, std::move(strikes), flags);
}

VXStrikeBox::VXStrikeBox(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags)
    : flags_(flags), box_(box), strikes_(std::move(strikes))
{
    // The stack is aligned with the top of the box: in a box 100 high, strikes that advance 60 are
    // moved to y 40. The member is tested because the parameter has already been moved from.
    if (strikes_)
        strikes_->translateTo(0, box_.size.height - strikes_->advance().height);
}

// Keeps the text at the top edge when the height changes. With an advance of 60, going from 100 to
// 120 moves the strikes from y 40 to y 60.
void VXStrikeBox::setBoxHeight(double height)
{
    if (height == box_.size.height)
        return;
    if (strikes_)
        strikes_->translateTo(0, height - strikes_->advance().height);
    box_.size.height = height;
}

// Can only lower the height, and unlike setBoxHeight it leaves the strikes where they stand.
void VXStrikeBox::limitBoxHeight(double height)
{
    if (height < box_.size.height)
        box_.size.height = height;
}

// Takes a point from the owner's space to the box's; contentTransform describes the opposite way.
pf::Point VXStrikeBox::pixelToLocalPixel(pf::Point point) const
{
    return {point.x - box_.origin.x, point.y - box_.origin.y};
}

// Strikes may draw beyond the box, so their bounds are moved into the owner's space and joined
// with it. Rendering skips the box by this rectangle, and one that is too small would cut off such
// overhang.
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
    // Both corrections are cleared before the lookup, so they are valid even when no line is
    // found. Offsets are passed to the strikes unchanged.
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

// An absent result means that there are no strikes; selectionRects turns it into an empty list.
// The rectangles are in the box's local space.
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

// The origin is that of the first rectangle of the one character at the offset, without unified
// height. No rectangle gives the zero point, which can't be told from a real origin there.
pf::Point VXStrikeBox::getGlyphOriginAtOffset(uint64_t offset) const
{
    const std::vector<pf::Rect> rects = selectionRects({offset, 1}, true, false);
    return rects.empty() ? pf::ZeroPoint : rects.front().origin;
}

bool VXStrikeBox::pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                                    VXTextLocation location) const
{
    // The locations inside inline objects are answered by their renderings
    // (those of tables and text boxes are still to come); the plain ones by
    // the line they stand in.
    if (VXTextLocationNotFound(location))
        return false;
    // Locations in autotitles and citations are resolved by the segment that shows them, but not
    // when the location lies in a table cell.
    if (location.inlineLocationType == kILT_Autotitle || location.inlineLocationType == kILT_Citation)
        return !location.inTableCell && caretInInlineContainer(point, descent, ascent, location);
    if (!VXTextLocationIsPlainLocation(location))
        return false;
    // Two queries for an empty range at the location give the caret: one with unified height for
    // the full extent of the line, one without for the baseline.
    const pf::Range caret{location.rootOffset, 0};
    const std::vector<pf::Rect> unified = selectionRects(caret, true, true);
    if (unified.empty())
        return false;
    const std::vector<pf::Rect> baseline = selectionRects(caret, true, false);
    const pf::Rect u = unified.front();
    // Without a baseline rectangle the unified one stands in, which gives a descent of 0 and an
    // ascent of the full height.
    const pf::Rect b = baseline.empty() ? u : baseline.front();
    if (point)
        *point = u.origin;
    // For a unified rectangle from y 40 to 54 and a baseline at 43, the descent is 3 and the
    // ascent 11, and the point is at y 40, the bottom of the line.
    if (descent)
        *descent = b.origin.y - u.origin.y;
    if (ascent)
        *ascent = pf::maxY(u) - b.origin.y;
    return true;
}

namespace {

// The glypher of the glyph run at the offset, when it is an inline container.
VXInlineStrikeContainer* inlineContainerAt(VXStrike* strikes, uint64_t offset, VXStrike** leafOut = nullptr)
{
    // The leaf is reported even when its glypher is no inline container, but it is null when the
    // strike at the offset is not a VXCGStrike.
    auto* leaf = strikes ? dynamic_cast<VXCGStrike*>(strikes->strikeAtOffset(offset)) : nullptr;
    if (leafOut)
        *leafOut = leaf;
    return leaf ? dynamic_cast<VXInlineStrikeContainer*>(leaf->glypher()) : nullptr;
}

// Whether two segments show parts of the same inline: the same autotitle
// (by its identification) or the very same citation object.
bool sameInline(VXInlineStrikeContainer* a, VXInlineStrikeContainer* b)
{
    if (auto* autotitle = dynamic_cast<VXAutotitleStrikeContainer*>(a)) {
        auto* other = dynamic_cast<VXAutotitleStrikeContainer*>(b);
        return other && other->autotitleIdentification() == autotitle->autotitleIdentification();
    }
    if (auto* citation = dynamic_cast<VXCitationStrikeContainer*>(a)) {
        auto* other = dynamic_cast<VXCitationStrikeContainer*>(b);
        // Citations are compared by pointer, so two equal citations side by side remain separate
        // inlines.
        return other && other->citation() == citation->citation();
    }
    return false;
}

} // namespace

// Gives the offset after the last segment in this box that belongs to the inline starting at the
// offset. The offset must be the start of a leaf, since the leaf's whole length is added to it.
// When no autotitle or citation stands there the offset itself comes back, which callers read as
// an empty stretch.
uint64_t VXStrikeBox::findInlineEndOffset(uint64_t offset) const
{
    VXStrike* leaf = nullptr;
    VXInlineStrikeContainer* first = inlineContainerAt(strikes_.get(), offset, &leaf);
    if (!first || !leaf || (!dynamic_cast<VXAutotitleStrikeContainer*>(first)
                            && !dynamic_cast<VXCitationStrikeContainer*>(first)))
        return offset;
    uint64_t end = offset + leaf->logicalLength();
    while (end < logicalEnd()) {
        VXStrike* next = nullptr;
        VXInlineStrikeContainer* following = inlineContainerAt(strikes_.get(), end, &next);
        // A leaf of length 0 would never move the end forward, so it stops the loop just as a
        // foreign inline does.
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
    // An inline that began in an earlier box has a root offset before this one; the search then
    // starts with the first text this box shows.
    const uint64_t start = std::max(location.rootOffset, logicalOffset());
    const uint64_t end = findInlineEndOffset(start);
    if (start >= end)
        return false;
    const uint64_t inlineOffset = location.offsetInInline;
    for (uint64_t at = start; at < end;) {
        VXStrike* leaf = nullptr;
        VXInlineStrikeContainer* segment = inlineContainerAt(strikes_.get(), at, &leaf);
        if (!segment || !leaf || leaf->logicalLength() == 0)
            return false;
        const pf::Range shown = segment->containerLogicalRange();
        // Segments are walked in text order. One that starts beyond the wanted offset means that
        // the offset is shown before this box or not at all: with 20 wanted and the first segment
        // here starting at 35, the box has no caret for it.
        if (shown.location > inlineOffset)
            return false;
        if (pf::locationInRange(inlineOffset, shown)) {
            pf::Point inner;
            // The segment fills in descent and ascent directly, as a shift does not change them.
            // Only its point needs moving, by the origin of the segment's own selection rectangle.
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

// Takes the point in the owner's space and converts it, unlike hitTestContainerPoint, which hands
// its point to the strikes as it is.
VXCharacterEdge VXStrikeBox::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    if (!strikes_)
        return {};
    return strikes_->hitTestStrike(pixelToLocalPixel(point), adjustForClick);
}

// The point must already be in local space. deepHitTestInlineContainer prepares such a point
// before it calls the same method on an inline container.
VXCharacterEdge VXStrikeBox::hitTestContainerPoint(pf::Point point) const
{
    if (!strikes_)
        return {};
    return strikes_->hitTestStrike(point, true);
}

VXTextLocationEdge VXStrikeBox::textLocationEdgeAtPoint(pf::Point point)
{
    return deepHitTestContainerMostDeepContainer(point, nullptr);
}

// Finds the most specific location under a point of the owner's space. The strikes give a
// character edge, the glypher of that character may turn it into a location inside an inline, and
// otherwise the edge is returned as a plain offset. The container reported is this box unless an
// inline container takes the hit.
VXTextLocationEdge VXStrikeBox::deepHitTestContainerMostDeepContainer(pf::Point point,
                                                                      pf::Object** mostDeepContainer)
{
    const pf::Point local = pixelToLocalPixel(point);
    if (mostDeepContainer)
        *mostDeepContainer = this;
    // Without strikes there is nothing to hit: the answer is offset 0 with a trailing edge, and
    // the container is still this box.
    if (!strikes_)
        return VXTextLocationEdgeMake(VXTextLocationMakePlain(0), false);
    const VXCharacterEdge hit = strikes_->hitTestStrike(local, true);
    // The character the edge belongs to.
    const uint64_t d = !hit.leadingEdge && hit.offset > 0 ? hit.offset - 1 : hit.offset;
    auto* leaf = dynamic_cast<VXCGStrike*>(strikes_->strikeAtOffset(d));
    // The box is tested at a zero origin because the point is already local.
    const bool insideBox = pf::rectContainsPoint({pf::ZeroPoint, box_.size}, local);
    VXTextLocationEdge found = notFound();
    if (leaf && leaf->glypher())
        found = deepHitTestGlypherAtOffset(leaf->glypher(), d, hit, insideBox, leaf->logicalLength(), local,
                                           mostDeepContainer);
    if (!VXTextLocationNotFound(found.location))
        return found;
    // The container is set back to this box, so that it matches the plain location returned below.
    if (mostDeepContainer)
        *mostDeepContainer = this;
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(hit.offset), hit.leadingEdge);
}

// Translates a hit on one glypher into an inline location, or gives notFound when the plain offset
// should be used. The glypher must not be null, since its dynamic type is read. Text segments are
// handled first, then graphic objects, bookmarks, custom inlines and note symbols.
VXTextLocationEdge VXStrikeBox::deepHitTestGlypherAtOffset(VXGlypher* glypher, uint64_t d, VXCharacterEdge hit,
                                                           bool insideBox, uint64_t strikeLength, pf::Point local,
                                                           pf::Object** mostDeepContainer)
{
    if (mostDeepContainer)
        *mostDeepContainer = this;
    if (auto* segment = dynamic_cast<VXInlineTextSegmentGlypher*>(glypher)) {
        // A hit outside the box on the leading edge of an inline's first segment keeps the plain
        // location, so the caret lands before the inline and not inside it.
        if (!insideBox && segment->offsetInModel() == 0 && hit.leadingEdge)
            return notFound();
        // A click on the segment's end belongs to the segment: from its start.
        if (!hit.leadingEdge)
            d = d + 1 >= strikeLength ? d + 1 - strikeLength : 0;
        if (auto* container = dynamic_cast<VXInlineStrikeContainer*>(segment))
            return deepHitTestInlineContainer(container, d, strikeLength, local, mostDeepContainer);
        const uint64_t o = segment->offsetInModel();
        // Taking off the segment's offset in its inline leads back to where the inline starts: d =
        // 12 in a segment with offset 2 gives 10. The result is held at 0 when the offset is
        // larger than d.
        const uint64_t inText = d >= o ? d - o : 0;
        // Segments whose renderings are still to come (hyperlinks,
        // references, story points) give the plain location.
        if (dynamic_cast<VXTableFormulaStrikeContainer*>(segment))
            return inlineEdge(kILT_TableFormula, 0, inText);
        return notFound();
    }
    // Either side of a graphic object gives the same inline location with a leading edge.
    if (dynamic_cast<VXGraphicObjectRendering*>(glypher))
        return VXTextLocationEdgeMake(VXTextLocationMakeInlineElement(d), true);
    // The exact type is compared here and for note symbols, so a class derived from either would
    // not match.
    if (typeid(*glypher) == typeid(VXBookmarkRendering))
        return inlineEdge(kILT_Bookmark, 0, d);
    // The side is kept as the offset in the inline, 0 before it and 1 after it, because inlineEdge
    // reports a leading edge for both.
    const uint64_t side = hit.leadingEdge ? 0 : 1;
    if (glypher->glypherFlags(nullptr) & kGlypherCustomInline)
        return inlineEdge(kILT_CustomInline, side, d);
    if (typeid(*glypher) == typeid(VXNoteSymbolGlypher))
        return inlineEdge(kILT_NoteReference, side, d);
    return notFound();
}

// An autotitle's or a citation's text: the point is handed to the container
// relative to where its segment stands in the line.
VXTextLocationEdge VXStrikeBox::deepHitTestInlineContainer(VXInlineStrikeContainer* container, uint64_t d,
                                                           uint64_t strikeLength, pf::Point local,
                                                           pf::Object** mostDeepContainer)
{
    const uint64_t o = container->offsetInModel();
    const uint64_t inText = d >= o ? d - o : 0;
    auto* autotitle = dynamic_cast<VXAutotitleStrikeContainer*>(container);
    auto* citation = dynamic_cast<VXCitationStrikeContainer*>(container);
    if (!autotitle && !citation)
        return notFound();
    // An autotitle without a title has no text to hit, so it is not tested and its inner offset
    // stays NotFound with a leading edge. Citations are always tested.
    VXCharacterEdge inner = VXCharacterEdgeMake(pf::NotFound, true);
    if (!autotitle || autotitle->hasTitle()) {
        const std::vector<pf::Rect> rects = selectionRects({d, strikeLength}, false, false);
        // The container expects points relative to its own origin: with the segment at x 30, a
        // local x of 42 is passed on as 12. Without a rectangle the local point is used unchanged.
        const pf::Point origin = rects.empty() ? pf::ZeroPoint : rects.front().origin;
        inner = container->hitTestContainer({local.x - origin.x, local.y - origin.y}, true);
    }
    if (mostDeepContainer)
        *mostDeepContainer = container;
    if (autotitle)
        return VXTextLocationEdgeMake(VXTextLocationMakeAutotitle(inText, inner.offset), inner.leadingEdge);
    return VXTextLocationEdgeMake(
        VXTextLocationMakeByMakingInline(kILT_Citation, inner.offset, VXTextLocationMakePlain(inText)),
        inner.leadingEdge);
}

// Draws in a fixed order: revision bars, strike backgrounds, annotation fills, the delegate's
// background, the text, annotation frames, the delegate's foreground, and last the attachment.
// Fills must come before the glyphs or they would cover them. The rectangle is in the owner's
// space.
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
        // This translation is undone again because the box's content is translated separately
        // below; without the restore the offset would be applied twice.
        context->saveGState();
        context->translate(box_.origin.x, box_.origin.y);
        // The first pass draws the weak bars and reports whether strong ones exist. The second
        // then draws those over them, and is skipped when there are none.
        if (drawRevisionMarksContextStrongRenderOptions(context, false, renderOptions))
            drawRevisionMarksContextStrongRenderOptions(context, true, renderOptions);
        context->restoreGState();
    }
    if (!pf::rectIntersectsRect(refreshingBounds(), rect))
        return;
    // The translation stays: callers save and restore around the call.
    context->translate(box_.origin.x, box_.origin.y);
    // Paired with didRenderContainer at the end. Both come after the early returns, so a skipped
    // box triggers neither, while a box without strikes triggers both.
    if (delegate)
        delegate->willRenderContainerWithRangeContainerOffsetCorrection(logicalRange(), containerOffsetCorrection());
    const pf::Rect local = pf::offsetRect(rect, -box_.origin.x, -box_.origin.y);
    if (strikes_) {
        std::vector<VXAnnotationMarkupRange> markup;
        // The markup is fetched once and used on both sides of the text. It stays empty unless the
        // option is set, the box's flags allow annotations and there is a delegate, and the two
        // drawing methods then do nothing.
        if ((renderOptions & kRenderAnnotationMarkup) && (flags_ & VXStrikeBoxMayContainAnnotations) && delegate)
            markup = delegate->annotationLevelsForObject(this);
        // Changes the strikes or the delegate make to the graphics state end with the matching
        // restore and do not reach the attachment.
        context->saveGState();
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
    if ((renderOptions & kRenderBackgrounds) && attachment_)
        attachment_->drawStrikeBoxAttachmentRenderOptions(this, renderOptions);
    if (delegate)
        delegate->didRenderContainer();
}

void VXStrikeBox::setRevisionMarkRanges(const std::vector<VXRevisionMarkRange>& ranges)
{
    revisionMarkRanges_ = ranges;
}

// Draws the bars of one strength and tells whether any of the other strength were passed over, so
// the caller knows if a second pass is needed. The context must already be translated to the box
// origin.
bool VXStrikeBox::drawRevisionMarksContextStrongRenderOptions(pf::GraphicsContext* context, bool strong,
                                                              uint32_t renderOptions)
{
    VXFColorSetFillIn(context, VXFColor_RevisionMarksColorWithStrong(strong, renderOptions));
    bool otherStrength = false;
    for (const VXRevisionMarkRange& mark : revisionMarkRanges_) {
        if (mark.strong != strong) {
            otherStrength = true;
            continue;
        }
        const pf::Range range = VXTextLocationRangeGetRange(mark.range);
        // The bar spans from the line holding the range's start to the line holding its end, each
        // found with an empty range at unified height.
        const std::vector<pf::Rect> first = selectionRects({range.location, 0}, true, true);
        const std::vector<pf::Rect> last = selectionRects({pf::maxRange(range), 0}, false, true);
        // An edge for which no rectangle is found falls back to 0, the box's local origin.
        const double top = first.empty() ? 0 : pf::maxY(first.back());
        const double bottom = last.empty() ? 0 : pf::minY(last.back());
        // From 1 above the bottom of the last line to 3 below the top of the first.
        context->fillRect({{-7, bottom + 1}, {2, (top - 3) - (bottom + 1)}});
    }
    return otherStrength;
}

void VXStrikeBox::drawAnnotationMarkupBackgroundRanges(const std::vector<VXAnnotationMarkupRange>& ranges,
                                                       pf::GraphicsContext* context, uint32_t renderOptions)
{
    for (const VXAnnotationMarkupRange& markup : ranges) {
        const std::vector<pf::Rect> rects = selectionRects(markup.range, true, true);
        if (rects.empty())
            continue;
        // Fills use author colour type 4, while the frames in drawAnnotationMarkupForegroundRanges
        // use type 2.
        VXFColorSetFillIn(context, (renderOptions & kRenderAuthorColours)
                                       ? VXFColor_AuthorColorWithValueAndType(markup.authorColor, 4, renderOptions)
                                       : VXFColor_AnnotationMarkupBackground(renderOptions));
        // The rectangles of a range are gathered in one path and filled once, so places where they
        // overlap are not painted twice.
        context->beginPath();
        for (const pf::Rect& r : rects)
            context->addRect(r);
        context->fillPath();
    }
}

void VXStrikeBox::drawAnnotationMarkupForegroundRanges(const std::vector<VXAnnotationMarkupRange>& ranges,
                                                       pf::GraphicsContext* context, uint32_t renderOptions)
{
    for (const VXAnnotationMarkupRange& markup : ranges) {
        const std::vector<pf::Rect> rects = selectionRects(markup.range, true, true);
        if (rects.empty())
            continue;
        VXFColorSetStrokeIn(context, (renderOptions & kRenderAuthorColours)
                                         ? VXFColor_AuthorColorWithValueAndType(markup.authorColor, 2, renderOptions)
                                         : VXFColor_AnnotationMarkupFrame(renderOptions));
        context->beginPath();
        // The union turns the rectangles of a range over several lines into a common outline, so
        // no frame lines run between touching lines of text.
        CreateUnionPathFromRectArray(rects).addTo(context);
        context->strokePath();
    }
}

void VXStrikeBox::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                 pf::Point translation,
                                                                                 VXRenderingDelegate* delegate)
{
    // The box origin is added to the translation here, as the strikes' positions are relative to
    // the box and the context is not translated.
    if (strikes_)
        strikes_->setupPDFAnchorsAndLinks(context, {translation.x + box_.origin.x, translation.y + box_.origin.y},
                                          delegate);
}

void VXStrikeBox::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                      pf::Point viewTranslation,
                                                                      VXRenderingDelegate* delegate)
{
    const pf::Point moved{viewTranslation.x + box_.origin.x, viewTranslation.y + box_.origin.y};
    if (strikes_)
        strikes_->addViewFeatureZones(zones, moved, delegate);
    // The delegate gets the same moved translation as the strikes, and is asked even when the box
    // has no strikes.
    if (delegate)
        delegate->addViewFeatureZonesForObjectViewTranslation(zones, this, moved);
}

void VXStrikeBox::renderLineNumbersWithAttributesIntoArray(const VXLineNumberingAttributes* attributes,
                                                           pf::MutableArray* renderings)
{
    // The origin is handed over because the strikes know their positions only within the box.
    if (strikes_)
        strikes_->renderLineNumbersWithAttributes(attributes, renderings, box_.origin);
}

void VXStrikeBox::renderGhostInlineIndicatorsWithTranslationBaseDocumentPart(pf::Point translation,
                                                                             const pf::Ref<VXDocumentPart>& basePart,
                                                                             pf::Ref<pf::MutableArray>& indicators)
{
    // The indicators start 10 left of the box: a box at x 72 with no further translation gives 62.
    const pf::Point moved{translation.x + box_.origin.x - 10, translation.y + box_.origin.y};
    if (strikes_)
        strikes_->renderGhostInlineIndicators(moved, basePart, 0, containerOffsetCorrection(), indicators);
}

void VXStrikeBox::clearSpellingMarksRendering()
{
    if (strikes_)
        strikes_->clearSpellingMarksRendering();
}
