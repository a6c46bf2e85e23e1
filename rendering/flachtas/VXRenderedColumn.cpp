/*
 * Draws one column of a page and answers hit tests and lookups on it, treating it as a main text
 * box plus five arrays of note frames that share the column's own space. Points, rectangles and
 * translations arrive in the enclosing space, so methods shift them by the bounds' origin before
 * passing work to the boxes. Notes are reached through one traversal whose visitor can stop it
 * early; the main frame is handled separately and may be none. Drawing and hit tests use the box
 * origins that positionSubContainers sets, so layout has to come first. The main text's offsets
 * come from the range set on the column, else from the main frame, else from the nominal offset.
 */
#include "rendering/flachtas/VXRenderedColumn.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "strikes/lines/VXLineStrike.h"

#include "document/flow/VXRenderedPage.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

#include <utility>

namespace {

// Width of the band beside a bibliography column; it lies wholly outside the column's bounds, so
// it takes no room from the text.
constexpr double kBibliographyMarkWidth = 7;

// minus goes into the space that starts at the origin and movedBy comes back out: with origin (50,
// 100), the point (60, 130) becomes (10, 30) and returns to (60, 130).
pf::Point minus(pf::Point p, pf::Point origin) { return {p.x - origin.x, p.y - origin.y}; }
pf::Point movedBy(pf::Point p, pf::Point origin) { return {p.x + origin.x, p.y + origin.y}; }

// The two spaces differ by a translation alone, so the size is left as it is.
pf::Rect movedInto(pf::Rect rect, pf::Point origin)
{
    rect.origin = minus(rect.origin, origin);
    return rect;
}

} // namespace

// The named arrays are packed in the order of the NoteKind enum, because noteFrames_ is indexed
// with it. Swapping two here would lay out one kind of note as another.
pf::Ref<VXRenderedColumn> VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
    pf::Rect bounds, uint32_t flags, pf::Ref<VXBackgroundColor> backgroundColor,
    pf::Ref<VXMainColumnStrikeBox> mainFrame, const VXColumnNoteFrames& noteFrames, uint64_t nominalLogicalOffset)
{
    return pf::make<VXRenderedColumn>(
        bounds, flags, std::move(backgroundColor), std::move(mainFrame),
        std::array<pf::Ref<pf::Array>, 5>{noteFrames.footnoteFrames, noteFrames.bottomnoteFrames,
                                          noteFrames.sectionNoteFrames, noteFrames.pageRangeNoteFrames,
                                          noteFrames.documentNoteFrames},
        nominalLogicalOffset);
}

VXRenderedColumn::VXRenderedColumn(pf::Rect bounds, uint32_t flags, pf::Ref<VXBackgroundColor> backgroundColor,
                                   pf::Ref<VXMainColumnStrikeBox> mainFrame,
                                   std::array<pf::Ref<pf::Array>, 5> noteFrames, uint64_t nominalLogicalOffset)
    : bounds_(bounds), flags_(flags), backgroundColor_(std::move(backgroundColor)), mainFrame_(std::move(mainFrame)),
      nominalLogicalOffset_(nominalLogicalOffset)
{
    // A missing array reads as an empty one, so every traversal can walk all five.
    for (size_t i = 0; i < noteFrames.size(); ++i)
        noteFrames_[i] = noteFrames[i] ? noteFrames[i] : pf::Ref<pf::Array>(pf::Array::create());
}

// Walks the five arrays in NoteKind order and skips elements that are not note frames. The visitor
// returns true to go on; false leaves both loops at once, not just the current array.
template <typename Visit> void VXRenderedColumn::forEachNoteFrame(Visit visit) const
{
    for (const pf::Ref<pf::Array>& frames : noteFrames_)
        for (uint64_t i = 0; i < frames->count(); ++i)
            if (auto* frame = dynamic_cast<VXRenderedNoteFrame*>(frames->objectAtIndex(i)))
                if (!visit(frame))
                    return;
}

// Answers the first frame with this ID in traversal order, or none.
VXRenderedNoteFrame* VXRenderedColumn::noteFrameForNoteRuntimeID(uint64_t runtimeID) const
{
    VXRenderedNoteFrame* found = nullptr;
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        if (frame->notePointer().runtimeID == runtimeID)
            found = frame;
        // Going on only while nothing is found ends the walk at the first match, so a later frame
        // of the same note can't replace it.
        return found == nullptr;
    });
    return found;
}

// Leads from the column's space to its flachta's. Just the translation is filled in, and it is
// built anew on each call, so it follows setBoundsOrigin.
VXAffineTransform VXRenderedColumn::contentTransform() const
{
    VXAffineTransform transform;
    transform.tx = bounds_.origin.x;
    transform.ty = bounds_.origin.y;
    return transform;
}

// The explicit range wins over the frame's own offset, which may start at 0 for a page column. The
// nominal offset is the last resort, giving a column without main text a place in the text.
uint64_t VXRenderedColumn::logicalOffset() const
{
    if (mainTextRange_)
        return mainTextRange_->location;
    return mainFrame_ ? mainFrame_->logicalOffset() : nominalLogicalOffset_;
}

// Follows the same preference as logicalOffset so that the two describe one range. Without a range
// or a frame the length is 0, as the nominal offset has no length to go with it.
uint64_t VXRenderedColumn::logicalLength() const
{
    if (mainTextRange_)
        return mainTextRange_->length;
    return mainFrame_ ? mainFrame_->logicalLength() : 0;
}

void VXRenderedColumn::setMainTextRange(pf::Range range) { mainTextRange_ = range; }

// To be asked before moveTextOffsetsBy, which does not check it. A column without a main frame, or
// whose frame has no array of wrapped objects, can move.
bool VXRenderedColumn::canMoveTextOffsets() const
{
    const pf::Array* inlines = mainFrame_ ? mainFrame_->wrappableInlines() : nullptr;
    return !inlines || inlines->count() == 0;
}

// Shifts the column by a signed delta after an edit earlier in the text. With nominal offset 100,
// delta -5 and two lines of lengths 20 and 30, the lines are set to 95 and 115 and the running
// offset ends at 145; a stack starting at 0 then gets length 145.
void VXRenderedColumn::moveTextOffsetsBy(int64_t delta)
{
    // The sum is done in signed arithmetic so that a negative delta reads as a step back. This
    // must come before the lines are placed, since they count from the new value.
    nominalLogicalOffset_ = uint64_t(int64_t(nominalLogicalOffset_) + delta);
    if (mainTextRange_)
        mainTextRange_->location = uint64_t(int64_t(mainTextRange_->location) + delta);
    if (!mainFrame_)
        return;
    // The frame's shown range moves apart from the lines below, and does so even when there is no
    // strike stack to update.
    mainFrame_->moveShownTextRangeBy(delta);
    // The lines take their places from the column's new start (set, not
    // moved: another rendering of the page may have placed them already),
    // and the stack, which counts from the text's start, ends at the last.
    VXStrike* stack = mainFrame_->strikes();
    if (!stack)
        return;
    // Each line takes the running offset and returns the length to add for the next one. The loop
    // ends at the first index without a line.
    uint64_t offset = nominalLogicalOffset_;
    for (uint64_t i = 0; VXLineStrike* line = mainFrame_->lineStrikeForLineIndex(i); ++i)
        offset += line->setLogicalOffset(offset);
    // The stack keeps its own start and just its length is recomputed. The comparison gives length
    // 0 when the lines end at or before that start, where the unsigned subtraction would wrap to a
    // huge value.
    const uint64_t start = stack->logicalOffset();
    stack->setLogicalRange({start, offset > start ? offset - start : 0});
}

// Places the boxes from their heights, so these must be final before the call. In a column 700
// high with main text of 500, footnotes of 30 and 20 and a section note of 40, the main frame
// stands at y 200, the footnotes at 20 and 0, and the section note at 160.
void VXRenderedColumn::positionSubContainers()
{
    const double height = bounds_.size.height;
    double top = 0;
    if (mainFrame_) {
        top = mainFrame_->box().size.height;
        mainFrame_->setBoxOrigin({0, height - top});
    }
    // Footnotes stand at the column's foot, the last one lowest.
    const pf::Array* footnotes = noteFrames_[Footnotes].get();
    // Walking backwards puts the last footnote at 0 and lifts each earlier one by the heights
    // below it. The test decrements after comparing, so the unsigned index stops at 0 and an empty
    // array is skipped.
    double bottom = 0;
    for (uint64_t i = footnotes->count(); i-- > 0;)
        if (auto* frame = dynamic_cast<VXRenderedNoteFrame*>(footnotes->objectAtIndex(i))) {
            frame->setBoxOrigin({0, bottom});
            bottom += frame->box().size.height;
        }
    // The other notes follow the main text downwards.
    for (NoteKind kind : {SectionNotes, PageRangeNotes, DocumentNotes, Bottomnotes}) {
        const pf::Array* frames = noteFrames_[kind].get();
        for (uint64_t i = 0; i < frames->count(); ++i)
            if (auto* frame = dynamic_cast<VXRenderedNoteFrame*>(frames->objectAtIndex(i))) {
                // The height is added first because an origin is a box's lower edge in y-up space.
                // top runs on from one kind to the next, so bottom notes end up below document
                // notes although they come second in traversals.
                top += frame->box().size.height;
                frame->setBoxOrigin({0, height - top});
            }
    }
}

// Expects the context to be translated to the column already, which is why the rectangle starts at
// (0, 0) and not at the bounds' origin.
void VXRenderedColumn::drawBackground(pf::GraphicsContext* context, uint32_t renderOptions)
{
    if (!backgroundColor_ || !backgroundColor_->isDrawn() || !backgroundColor_->color())
        return;
    bool dark = renderOptions & VXRenderOptionDarkAppearance;
    VXFColorSetFillIn(context, backgroundColor_->color()->fColorForDarkModeForForeground(dark, false));
    context->fillRect(pf::makeRect(0, 0, bounds_.size.width, bounds_.size.height));
}

void VXRenderedColumn::drawBibliographyMark(pf::GraphicsContext* context, uint32_t renderOptions)
{
    // The end colour always lies next to the column.
    const bool rightSide = flags_ & VXRenderedColumnRightToLeft;
    VXFColor start = VXFColor_BibliographyMarkGradientStart(renderOptions);
    VXFColor end = VXFColor_BibliographyMarkGradientEnd(renderOptions);
    if (rightSide)
        std::swap(start, end);
    // A right-to-left column has its mark past the right edge, others to the left of x 0. In a
    // column 200 wide the band covers 200 to 207 or -7 to 0.
    double x = rightSide ? bounds_.size.width : -kBibliographyMarkWidth;
    // Starting at -1 with 2 added to the height lets the band reach one point past the column at
    // both ends.
    MYCGContextDrawGradientInRect(context, start, end, true,
                                  pf::makeRect(x, -1, kBibliographyMarkWidth, bounds_.size.height + 2));
}

// Paints from back to front: background, main text, then notes. The translation made here is still
// in force on return, hence the caller's duty to restore the state.
void VXRenderedColumn::renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                                         uint32_t renderOptions,
                                                                         VXRenderingDelegate* delegate)
{
    context->translate(bounds_.origin.x, bounds_.origin.y);
    // The rectangle has to follow the context into the column's space, or the boxes would compare
    // it with their own places in the wrong coordinates.
    rect = movedInto(rect, bounds_.origin);
    // The bibliography mark needs the on-screen option as well as the background option, so a
    // background drawn for other output leaves it out.
    if (renderOptions & VXRenderOptionPageBackground) {
        drawBackground(context, renderOptions);
        if ((renderOptions & VXRenderOptionOnScreen) && (flags_ & VXRenderedColumnBibliography))
            drawBibliographyMark(context, renderOptions);
    }
    // The owner hears of the main text even when the column has none.
    pf::Ref<VXDocumentPart> mainPart = VXDocumentPart::mainColumnPart();
    // Saving around each box keeps its changes to the context from reaching the next one. The
    // delegate's calls lie inside the same pair, so state it sets for a part ends with that part.
    context->saveGState();
    if (delegate)
        delegate->willRenderDocumentPart(mainPart.get());
    if (mainFrame_)
        mainFrame_->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
    if (delegate)
        delegate->didRenderDocumentPart(mainPart.get());
    context->restoreGState();
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(frame->notePointer());
        context->saveGState();
        if (delegate)
            delegate->willRenderDocumentPart(part.get());
        frame->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
        if (delegate)
            delegate->didRenderDocumentPart(part.get());
        context->restoreGState();
        return true;
    });
}

// Notes are tried first and the main text takes whatever they don't claim. A column with neither
// still answers a range in the main part, with a default edge.
pf::Ref<VXDocumentTextRange> VXRenderedColumn::documentLocationAtPoint(pf::Point point) const
{
    const pf::Point p = minus(point, bounds_.origin);
    VXRenderedNoteFrame* hit = nullptr;
    VXRenderedNoteFrame* nearest = nullptr;
    double nearestDelta = 0;
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        // Only the height decides, so a click in the margin beside a note counts as in it. For a
        // box from y 10 to 30, 10 and 30 themselves miss while 10.5 hits.
        const pf::Rect& box = frame->box();
        // Strictly inside the band: a click on its top edge belongs to the text above.
        if (p.y > box.origin.y && p.y < box.origin.y + box.size.height) {
            hit = frame;
            return false;
        }
        // Kept for columns without main text. The strict comparison lets the earlier frame win
        // when two are equally near.
        double delta = VXClosestEdgeDelta(p, box);
        if (!nearest || delta < nearestDelta) {
            nearest = frame;
            nearestDelta = delta;
        }
        return true;
    });
    // With a main frame present a miss belongs to the main text, however close a note is; without
    // one the nearest note takes the click.
    if (!hit && !mainFrame_)
        hit = nearest;
    if (hit) {
        // Just a note's first frame is asked about its symbol. A click on the symbol yields the
        // symbol's part, other clicks the note's text.
        pf::Ref<VXDocumentPart> part = hit->isFirstFrame() && hit->clickIsInsideSymbol(p)
                                           ? VXDocumentPart::documentPartWithNoteSymbolPointer(hit->notePointer())
                                           : VXDocumentPart::documentPartWithNotePointer(hit->notePointer());
        return VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(part,
                                                                                      hit->textLocationEdgeAtPoint(p));
    }
    VXTextLocationEdge edge;
    if (mainFrame_)
        edge = mainFrame_->textLocationEdgeAtPoint(p);
    return VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(),
                                                                                  edge);
}

// Appends to the caller's array: the main text first, then the notes in traversal order. The main
// range comes from the column's offsets, not the frame's, so that it is right for page columns
// too.
void VXRenderedColumn::collectDocumentTextRanges(pf::MutableArray* ranges) const
{
    if (mainFrame_)
        ranges->addObject(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMakeFromNSRange({logicalOffset(), logicalLength()})));
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        ranges->addObject(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::documentPartWithNotePointer(frame->notePointer()),
            VXTextLocationRangeMakeFromNSRange(frame->logicalRange())));
        return true;
    });
}

void VXRenderedColumn::clearSpellingMarksRendering()
{
    if (mainFrame_)
        mainFrame_->clearSpellingMarksRendering();
    forEachNoteFrame([](VXRenderedNoteFrame* frame) {
        frame->clearSpellingMarksRendering();
        return true;
    });
}

// The boxes know their places in the column alone, so the column's origin is added to the
// translation before they get it.
void VXRenderedColumn::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                           pf::Point viewTranslation,
                                                                           VXRenderingDelegate* delegate)
{
    const pf::Point moved = movedBy(viewTranslation, bounds_.origin);
    if (mainFrame_)
        mainFrame_->addViewFeatureZonesViewTranslationRenderingDelegate(zones, moved, delegate);
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        frame->addViewFeatureZonesViewTranslationRenderingDelegate(zones, moved, delegate);
        return true;
    });
}

void VXRenderedColumn::renderGhostInlineIndicatorsWithTranslation(pf::Point translation,
                                                                  pf::Ref<pf::MutableArray>& indicators)
{
    const pf::Point moved = movedBy(translation, bounds_.origin);
    if (mainFrame_)
        mainFrame_->renderGhostInlineIndicatorsWithTranslationBaseDocumentPart(moved, VXDocumentPart::mainColumnPart(),
                                                                               indicators);
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        frame->renderGhostInlineIndicatorsWithTranslationBaseDocumentPart(
            moved, VXDocumentPart::documentPartWithNotePointer(frame->notePointer()), indicators);
        return true;
    });
}

// The flag set at creation spares columns without links the walk through their boxes. If it is
// missing, links in the main text and notes alike are passed over.
void VXRenderedColumn::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                      pf::Point translation,
                                                                                      VXRenderingDelegate* delegate)
{
    if (!(flags_ & VXRenderedColumnHasLinks))
        return;
    const pf::Point here = {translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    if (mainFrame_)
        mainFrame_->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, here, delegate);
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        frame->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, here, delegate);
        return true;
    });
}

// Finds the box by the location's part, then asks that box. Parts other than main text and notes
// give false, as does a note that has no frame in this column.
bool VXRenderedColumn::pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                                            const VXDocumentTextRange* location) const
{
    if (!location || !location->documentPart())
        return false;
    const VXStrikeBox* box = nullptr;
    if (location->documentPart()->type() == kDP_MainColumn)
        box = mainFrame_.get();
    else if (location->documentPart()->type() == kDP_Note)
        box = noteFrameForNoteRuntimeID(location->documentPart()->notePointer().runtimeID);
    // A caller wanting just descent and ascent may pass no point, and the box then gets none
    // either.
    pf::Point inBox;
    if (!box || !box->pointDescentAscentForTextLocation(point ? &inBox : nullptr, descent, ascent,
                                                        location->location()))
        return false;
    // Adds the box's origin but not the column's: a caret at (5, 12) in a box at (0, 200) gives
    // (5, 212). The caller's point is written only on success.
    if (point)
        *point = {inBox.x + box->box().origin.x, inBox.y + box->box().origin.y};
    return true;
}

// Without a main frame the answer is no array at all, not an empty one, so callers must check it.
pf::Ref<pf::Array> VXRenderedColumn::mainFlowContainers() const
{
    if (!mainFrame_)
        return nullptr;
    auto containers = pf::MutableArray::create();
    containers->addObject(mainFrame_);
    return containers;
}

// Without a provider the marks already set stay as they are; clearRevisionMarks is what removes
// them. Each box is given the answer for its own part and range, so this must be called again when
// those ranges change.
void VXRenderedColumn::renderRevisionMarks(VXRevisionMarksInfoProvider* provider)
{
    if (!provider)
        return;
    if (mainFrame_)
        mainFrame_->setRevisionMarkRanges(provider->revisionMarksRangesForDocumentTextRange(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMakeFromNSRange({logicalOffset(), logicalLength()}))
                .get()));
    forEachNoteFrame([&](VXRenderedNoteFrame* frame) {
        frame->setRevisionMarkRanges(provider->revisionMarksRangesForDocumentTextRange(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::documentPartWithNotePointer(frame->notePointer()),
                VXTextLocationRangeMakeFromNSRange(frame->logicalRange()))
                .get()));
        return true;
    });
}

void VXRenderedColumn::clearRevisionMarks()
{
    if (mainFrame_)
        mainFrame_->setRevisionMarkRanges({});
    forEachNoteFrame([](VXRenderedNoteFrame* frame) {
        frame->setRevisionMarkRanges({});
        return true;
    });
}

namespace {

// Half-open: location 100 with length 50 holds 100 and 149 but not 150, so an offset where two
// columns meet belongs to the later one. An empty range holds nothing.
bool columnRangeHoldsOffset(pf::Range range, uint64_t offset)
{
    return range.location <= offset && offset < range.location + range.length;
}

} // namespace

// The transform is both input and output: it comes in as the way from the flachta's space outwards
// and is changed only when a box is found.
VXStrikeContainer* VXRenderedColumn::strikeContainerForDocumentTextLocationTransform(
    const VXDocumentTextRange* location, VXAffineTransform* transform) const
{
    if (!location || !location->documentPart())
        return nullptr;
    const uint64_t offset = location->fineOffset();
    VXStrikeContainer* found = nullptr;
    if (location->documentPart()->type() == kDP_Note) {
        VXRenderedNoteFrame* frame = noteFrameForNoteRuntimeID(location->documentPart()->notePointer().runtimeID);
        // Finding the note is not enough: its frame must also show the offset, as the note's text
        // may reach beyond what this frame shows.
        if (frame && columnRangeHoldsOffset(frame->logicalRange(), offset))
            found = frame;
    }
    // The main frame's lines keep their offsets in the whole text: the
    // column's own range says what it shows.
    if (!found && mainFrame_ && location->isPlain() && columnRangeHoldsOffset({logicalOffset(), logicalLength()}, offset))
        found = mainFrame_.get();
    // Both are translations in the plain case and add up: a column at (50, 0) with an incoming
    // (10, 20) gives (60, 20).
    if (found && transform)
        *transform = VXAffineTransformConcat(contentTransform(), *transform);
    return found;
}

// Looks for the box of the same kind in this column. Searching columns 3, 2, 1 for the box before
// the one in column 2, column 3 leaves the flag set, column 2 clears it and answers none, and
// column 1 returns its box. The flag pointer is read without a check, so it must be given.
VXStrikeContainer* VXRenderedColumn::strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
    const VXStrikeContainer* container, VXAffineTransform* transform, bool* shouldContainContainer) const
{
    VXStrikeContainer* mine = nullptr;
    if (dynamic_cast<const VXMainColumnStrikeBox*>(container))
        mine = mainFrame_.get();
    else if (auto* note = dynamic_cast<const VXRenderedNoteFrame*>(container))
        mine = noteFrameForNoteRuntimeID(note->notePointer().runtimeID);
    else
        return nullptr;
    if (*shouldContainContainer) {
        // Compares identity, not content: another frame of the same note has the same ID but must
        // not clear the flag.
        if (mine == container)
            *shouldContainContainer = false;
        return nullptr;
    }
    if (mine && transform)
        *transform = VXAffineTransformConcat(contentTransform(), *transform);
    return mine;
}
