/*
 * Turns a location in one text part into an accessor that pairs the strike container showing it
 * with the transforms from that container to its view. Lookups meet in
 * textFrameAccessorAtLocation, which chooses a route by inline type and table membership: plain
 * text goes to the single view's container or through a page view to its rendering, while cells,
 * in-line boxes and text inlines first find the frame of the surrounding text and ask it for a
 * nested one. The walks over frames and ranges repeat such lookups, stepping by the logical range
 * of the frame just found. Answers about relevance rest on lazily filled caches taken from the
 * frame at offset 0 of the part; they are not refreshed, so a provider has to be made anew after a
 * layout change.
 */
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "text-editing/accessors/VXEditorView.h"

#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/frames/VXLayoutPage.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/annotations/VXAnnotationBubblePage.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "rendering/flachtas/VXRenderedNoteFrame.h"
#include "rendering/page/VXRenderedHooterColumn.h"
#include "strikes/box/VXStrikeBox.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/placed/VXFloatingElementRendering.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXDocumentEditorClient.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGridRecords.h"
#include "structures/citations/VXExternalCitation.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/parts/VXDocumentPart.h"

pf::Ref<VXTextFrameAccessorProviderImp> VXTextFrameAccessorProviderImp::initWithLocationDocumentViewSingleViewDocumentModel(
    const VXDocumentTextRange* location, const VXDocumentPageContainer* documentView,
    const VXStrikeContainerEncloser* singleView, VXDocumentEditor* documentModel)
{
    // Other methods use location_ without a check, so a provider has to be made through here; the
    // constructor itself tests nothing. One of the two views is enough, and documentModel may be
    // null.
    if (!location || (!documentView && !singleView)) {
        VXLog_imp(1, "%s called with nil location or view",
                  "-[VXTextFrameAccessorProviderImp initWithLocation:documentView:singleView:documentModel:]");
        return nullptr;
    }
    return pf::make<VXTextFrameAccessorProviderImp>(location, documentView, singleView, documentModel);
}

pf::Ref<VXTextFrameAccessorProviderImp> VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
    const VXDocumentPageContainer* documentView, VXDocumentEditor* documentModel, const VXDocumentTextRange* location)
{
    // With singleView null, plain locations take the page route in
    // textFrameAccessorForCommonLocation.
    return initWithLocationDocumentViewSingleViewDocumentModel(location, documentView, nullptr, documentModel);
}

// A provider made this way has neither pages nor a model. Annotations, autotitles, citations and
// hyperlinks therefore resolve to nothing, and there is no walk back to earlier frames; plain
// text, table cells and text boxes still work through the enclosed container.
pf::Ref<VXTextFrameAccessorProviderImp> VXTextFrameAccessorProviderImp::initWithSingleViewLocation(
    const VXStrikeContainerEncloser* singleView, const VXDocumentTextRange* location)
{
    return initWithLocationDocumentViewSingleViewDocumentModel(location, nullptr, singleView, nullptr);
}

// The const_cast only lets the reference hold the location. The location is retained, while the
// views and the model are plain pointers that have to outlive the provider.
VXTextFrameAccessorProviderImp::VXTextFrameAccessorProviderImp(const VXDocumentTextRange* location,
                                                               const VXDocumentPageContainer* documentView,
                                                               const VXStrikeContainerEncloser* singleView,
                                                               VXDocumentEditor* documentModel)
    : location_(pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location))),
      documentView_(documentView),
      singleView_(singleView),
      documentModel_(documentModel)
{
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorAtOffset(uint64_t offset)
{
    // The text of a floating box is the floating element's own text, so the inline is stepped out
    // of before the offset is set. The offset then counts in that text, and the lookup does not go
    // through the text box route.
    pf::Ref<VXDocumentTextRange> at = location_;
    if (at->inlineType() == kILT_TextBox && at->documentPart() && at->documentPart()->type() == kDP_FloatingElement)
        at = at->locationBySteppingOutOfInline();
    return textFrameAccessorAtLocation(at->locationBySettingFineOffset(offset).get());
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForInlineAtOffsetWrappable(
    uint64_t offset, bool wrappable)
{
    // Only a wrappable inline may be shown by a frame other than the one at its offset, so only
    // that case takes the route that searches backwards.
    pf::Ref<VXDocumentTextRange> at = location_->locationBySettingFineOffset(offset);
    return wrappable ? textFrameAccessorForWrappableInlineAtLocation(at.get()) : textFrameAccessorAtLocation(at.get());
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorAtLocation(
    const VXDocumentTextRange* location)
{
    if (!location)
        return nullptr;
    // The inline tests come before the table test because an inline can stand inside a cell. The
    // text inline route steps out of the inline and calls this method again for the surrounding
    // text, which may then take the table branch.
    if (location->inlineType() == kILT_Annotation)
        return textFrameAccessorForAnnotationAtTextLocation(location);
    if (location->isTextInline())
        return textFrameAccessorForTextInlineAtLocation(location);
    if (location->inTableCell())
        return textFrameAccessorForTableLocation(location);
    return textFrameAccessorForCommonLocation(location);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::accessorOnPage(const VXDocumentPage* pageView,
                                                                               const VXDocumentTextRange* location)
{
    VXTextShowingPage* page = pageView ? pageView->documentPageRendering() : nullptr;
    if (!page)
        return nullptr;
    // The transforms are joined from the inside out: container to page first, then page to view.
    // The second one is also handed over by itself, so that the accessor knows the page's
    // placement apart from the container's.
    VXAffineTransform toPage;
    VXStrikeContainer* container = page->strikeContainerForDocumentTextLocationTransform(location, &toPage);
    if (!container)
        return nullptr;
    return VXTextFrameAccessorImp::initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
        container, VXAffineTransformConcat(toPage, pageView->documentPageRenderingTransform()),
        pageView->documentPageView(), page, pageView->documentPageRenderingTransform());
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForCommonLocation(
    const VXDocumentTextRange* location)
{
    // The single view wins when both views are given. Its container answers only for its own
    // offsets, the end excluded: with a logical range of 10 to 15, offset 14 is found and 15 gives
    // none. That none is also what ends the loop in allTextFrameAccessors.
    if (singleView_) {
        VXStrikeContainer* container = singleView_->enclosedStrikeContainer();
        if (!container || !VXOffsetInRangeEndExcluded(location->fineOffset(), container->logicalRange()))
            return nullptr;
        // There is no page here, so the accessor carries a null page and an identity-like default
        // transform; textFrameAccessorPreceedingAccessor returns none for such an accessor.
        return VXTextFrameAccessorImp::initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
            container, container->contentTransform(), singleView_->encloserView(), nullptr, VXAffineTransform{});
    }
    return accessorOnPage(pageViewForLocation(location), location);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForTableLocation(
    const VXDocumentTextRange* location)
{
    // The frame is looked up at the table's place in the surrounding text, since the fine offset
    // of a location in a cell counts within the cell. The holder then finds the cell by row group
    // offset and cell index, and gets the inner offset separately.
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline()->locationBySteppingOutOfTable();
    pf::Ref<VXTextFrameAccessorImp> holder = textFrameAccessorForCommonLocation(outside.get());
    if (!holder)
        return nullptr;
    return holder->textFrameForTableCellAtLocationOffsetInsideCell(location->tableOffset(), location->cellIndex(),
                                                                   location->fineOffset());
}

// Of the texts inside inlines, the in-line text box is shown by a frame of
// its own; an autotitle, citation or hyperlink by its pieces in the lines it
// stands in, the first piece that holds the offset inside answering.
pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForTextInlineAtLocation(
    const VXDocumentTextRange* location)
{
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    if (location->inlineType() == kILT_TextBox)
        return textFrameAccessorForTextBoxAtLocation(location);
    // Only the document model knows where the inline begins and ends in the surrounding text;
    // without a model, these inlines have no frame.
    pf::Ref<VXDocumentTextRange> inlineRange =
        documentModel_ ? documentModel_->rangeOfTextInlineAtLocation(location) : nullptr;
    if (!inlineRange)
        return nullptr;
    const pf::Range range = pf::makeRange(inlineRange->fineOffset(), inlineRange->length());
    // Walks the inline piece by piece in the surrounding text. For an inline at 100 of length 30,
    // broken into pieces of 12 and 18, an offset inside of 20 fails at 100, which still reports
    // length 12, and is found at 112. The holder is looked up afresh for each piece because the
    // next one may stand in another column or page.
    for (uint64_t offset = range.location; offset < pf::maxRange(range);) {
        pf::Ref<VXDocumentTextRange> piece = outside->locationBySettingFineOffset(offset);
        pf::Ref<VXTextFrameAccessorImp> holder = textFrameAccessorAtLocation(piece.get());
        if (!holder)
            return nullptr;
        uint64_t length = 0;
        pf::Ref<VXTextFrameAccessorImp> frame =
            holder->textFrameForTextInlineTextAtOffsetOffsetInsideInlineInlineRangeEnclosingLength(
                offset, location->fineOffset(), range, &length);
        if (frame)
            return frame;
        // A piece without length would leave the offset where it is and the loop would not end.
        if (length == 0)
            return nullptr;
        offset += length;
    }
    return nullptr;
}

// A floating box's text is the floating element's own frame; a box in a
// line is a glyph of that line; a box the text wraps around is placed by the
// box of its paragraph's lines, which may stand a frame or two before its
// anchor's.
pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForTextBoxAtLocation(
    const VXDocumentTextRange* location)
{
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    // The offset inside the box becomes the fine offset of the element's text, the same mapping
    // textFrameAccessorAtOffset makes.
    if (location->documentPart() && location->documentPart()->type() == kDP_FloatingElement)
        return textFrameAccessorForCommonLocation(outside->locationBySettingFineOffset(location->fineOffset()).get());
    pf::Ref<VXTextFrameAccessorImp> holder = textFrameAccessorForCommonLocation(outside.get());
    if (!holder)
        return nullptr;
    const uint64_t anchor = location->inlineOffset();
    // The in-line reading is tried first, in the anchor's own frame only, because a glyph of a
    // line stands in the frame that holds its offset.
    if (pf::Ref<VXTextFrameAccessorImp> inLine =
            holder->textFrameForInlineTextBoxAtOffsetWrappableOffsetInsideInline(anchor, false, location->fineOffset()))
        return inLine;
    constexpr int kFramesBeforeTheAnchors = 2;
    pf::Ref<VXTextFrameAccessorImp> frame = holder;
    // Tries the anchor's frame and then at most two before it, so three in all; the walk ends
    // sooner when no earlier frame exists. The anchor offset stays the same throughout, since it
    // is the frame that changes and not the place in the text.
    for (int back = 0; frame && back <= kFramesBeforeTheAnchors; ++back) {
        if (pf::Ref<VXTextFrameAccessorImp> wrapped =
                frame->textFrameForWrappedTextBoxAtOffsetOffsetInsideInline(anchor, location->fineOffset()))
            return wrapped;
        frame = textFrameAccessorPreceedingAccessor(frame.get());
    }
    return nullptr;
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForAnnotationAtTextLocation(
    const VXDocumentTextRange* location)
{
    // The page is found from the place in the text that carries the comment, whereas the bubble on
    // that page is found from the full location, which still names the annotation.
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    return textFrameAccessorForAnnotationInPageViewBubbleLocation(pageViewForLocation(outside.get()), location);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForAnnotationInPageViewBubbleLocation(
    const VXDocumentPage* pageView, const VXDocumentTextRange* location)
{
    // A bubble can only come from a pane, and a pane only from a page view, so once the bubble is
    // known to exist pageView can be used below without another check.
    VXAnnotationsPane* pane = pageView ? pageView->documentPageAnnotationsPane() : nullptr;
    VXAnnotationBubblePage* bubblePage = nullptr;
    VXAnnotationBubble* bubble = pane ? pane->annotationBubbleWithLocationBubblePage(location, &bubblePage) : nullptr;
    if (!bubble)
        return nullptr;
    // The order runs from the inside out: bubble, bubble page, annotations pane, view. The bubble
    // page's step is left out when the pane hands back none.
    VXAffineTransform transform = bubble->contentTransform();
    if (bubblePage)
        transform = VXAffineTransformConcat(transform, bubblePage->contentTransform());
    transform = VXAffineTransformConcat(transform, pageView->documentPageAnnotationsPaneTransform());
    return VXTextFrameAccessorImp::initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
        bubble, transform, pageView->documentPageView(), pageView->documentPageRendering(),
        pageView->documentPageRenderingTransform());
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorForWrappableInlineAtLocation(
    const VXDocumentTextRange* location)
{
    // A floating object may stand in an earlier frame than its anchor.
    pf::Ref<VXTextFrameAccessorImp> accessor = textFrameAccessorAtLocation(location);
    // Returns the nearest frame, going backwards, that holds the inline, or none when the frames
    // run out. The offset is not changed on the way, so the result's logical range need not
    // include it.
    while (accessor && !accessor->containsWrappableInlineForOffset(location->fineOffset()))
        accessor = textFrameAccessorPreceedingAccessor(accessor.get());
    return accessor;
}

uint64_t VXTextFrameAccessorProviderImp::pageIndexForMainOffset(uint64_t offset) const
{
    // Without a document view or planned pages the answer is pf::NotFound, which callers have to
    // test before using it as an index.
    const pf::Array* pages = documentView_ ? documentView_->documentPlannedPages() : nullptr;
    if (!pages || pages->count() == 0)
        return pf::NotFound;
    return planned_page_index_for_offset_with_array(offset, pages);
}

VXDocumentPage* VXTextFrameAccessorProviderImp::pageViewForMainOffset(uint64_t offset) const
{
    const uint64_t index = pageIndexForMainOffset(offset);
    return index == pf::NotFound ? nullptr : documentView_->documentPageForIndex(index);
}

VXDocumentPage* VXTextFrameAccessorProviderImp::pageViewForOffsetInNoteWithRuntimeID(uint64_t offset,
                                                                                      uint64_t runtimeID) const
{
    // A note can run over several columns and pages, so the first of its frames that ends after
    // the offset is taken. With frames ending at 40 and 75, offset 39 gives the first, 40 the
    // second and 75 none. Only the end is compared, which relies on pages and columns being
    // visited in text order.
    const pf::Array* pages = documentView_ ? documentView_->documentPlannedPages() : nullptr;
    for (uint64_t p = 0; pages && p < pages->count(); ++p) {
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(p));
        auto* laidOut = dynamic_cast<VXLayoutPage*>(page);
        // Flachtas are reachable only through a laid-out page, so other planned pages are passed
        // over, as are pages without a frame of this note.
        if (!laidOut || !page->hasNoteFrameOfNoteWithRuntimeID(runtimeID) || !laidOut->flachtas())
            continue;
        for (const pf::Ref<pf::Object>& f : *laidOut->flachtas()) {
            auto* flachta = static_cast<VXPlannedFlachta*>(f.get());
            for (uint64_t c = 0; flachta->columns() && c < flachta->columns()->count(); ++c) {
                auto* column = static_cast<VXPlannedColumn*>(flachta->columns()->objectAtIndex(c));
                VXPlannedNoteFrame* frame = column->plannedNoteFrameForNoteWithRuntimeID(runtimeID);
                // The planned page's index serves as the page view's index too, so the two
                // sequences have to stay in step.
                if (frame && frame->adjustedLogicalEnd() > offset)
                    return documentView_->documentPageForIndex(p);
            }
        }
    }
    return nullptr;
}

VXDocumentPage* VXTextFrameAccessorProviderImp::pageViewForLocation(const VXDocumentTextRange* location) const
{
    // The part comes from location_ and only the offset from the argument, so the argument has to
    // belong to the same part. A location of another part would be looked up in the wrong text.
    if (!documentView_ || !location_->documentPart())
        return nullptr;
    pf::Ref<VXDocumentTextRange> at(const_cast<VXDocumentTextRange*>(location));
    // An offset inside a cell counts from the cell's start and would pick a wrong page; the
    // table's own offset in the surrounding text is needed.
    if (at->inTableCell())
        at = at->locationBySteppingOutOfTable();
    const VXDocumentPart* part = location_->documentPart();
    switch (part->type()) {
    case kDP_MainColumn: return pageViewForMainOffset(at->fineOffset());
    case kDP_Header:
    // The part itself names its page, so the offset plays no role for headers and footers.
    case kDP_Footer: return documentView_->documentPageForIndex(part->pageIndex());
    case kDP_Note:
    case kDP_NoteSymbol: return pageViewForOffsetInNoteWithRuntimeID(at->fineOffset(), part->notePointer().runtimeID);
    case kDP_FloatingElement: return pageViewForFloatingElement(part);
    default: return nullptr;
    }
}

// The page of the element's page range whose rendering shows it.
VXDocumentPage* VXTextFrameAccessorProviderImp::pageViewForFloatingElement(const VXDocumentPart* part) const
{
    // The document view is used unchecked here; pageViewForLocation has tested it before calling.
    const pf::Array* pages = documentView_->documentPlannedPages();
    for (uint64_t p = 0; pages && p < pages->count(); ++p) {
        auto* planned = static_cast<VXPlannedPage*>(pages->objectAtIndex(p));
        // Several pages can share one page range start, so a match only makes the page a
        // candidate. The rendering's floating elements decide, compared by unique ID; a page that
        // has no view or rendering is skipped.
        if (!planned || planned->pageRangeStart() != part->pageRangeStart())
            continue;
        VXDocumentPage* pageView = documentView_->documentPageForIndex(p);
        VXTextShowingPage* page = pageView ? pageView->documentPageRendering() : nullptr;
        const pf::Array* elements = page ? page->textPageFloatingElements() : nullptr;
        for (uint64_t i = 0; elements && i < elements->count(); ++i) {
            auto* element = dynamic_cast<VXFloatingElementRendering*>(elements->objectAtIndex(i));
            if (element && element->identification() == part->uniqueID())
                return pageView;
        }
    }
    return nullptr;
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorProviderImp::textFrameAccessorPreceedingAccessor(
    const VXTextFrameAccessorImp* accessor)
{
    if (!accessor || !documentView_ || !accessor->enclosingRenderedPage())
        return nullptr;
    const VXStrikeContainer* container = accessor->strikeContainer();
    auto* note = dynamic_cast<const VXPrefixedStrikeBox*>(container);
    // Only boxes of the main text and note frames after a note's first can continue an earlier
    // frame. For other containers, a cell or a header for instance, the search ends here.
    if (!dynamic_cast<const VXMainColumnStrikeBox*>(container) && !(note && !note->isFirstFrame()))
        return nullptr;
    bool firstExamined = true;
    // Counts down through page 0 without the unsigned index wrapping: from page index 3 it
    // examines 3, 2, 1 and 0. The accessor's own page comes first because an earlier column may
    // stand on it.
    for (uint64_t index = accessor->enclosingRenderedPage()->textPageIndex() + 1; index-- > 0;) {
        VXDocumentPage* pageView = documentView_->documentPageForIndex(index);
        VXTextShowingPage* page = pageView ? pageView->documentPageRendering() : nullptr;
        if (!page)
            continue;
        VXAffineTransform toPage;
        // The flag tells the page whether it should itself hold the given container. It is true
        // for the first page asked and false for the earlier ones, where the container is not
        // expected.
        VXStrikeContainer* found =
            page->strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(container, &toPage,
                                                                                               firstExamined);
        firstExamined = false;
        if (found)
            return VXTextFrameAccessorImp::initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
                found, VXAffineTransformConcat(toPage, pageView->documentPageRenderingTransform()),
                pageView->documentPageView(), page, pageView->documentPageRenderingTransform());
    }
    return nullptr;
}

pf::Ref<pf::Array> VXTextFrameAccessorProviderImp::allTextFrameAccessors()
{
    auto all = pf::MutableArray::create();
    const bool single = isSingleFrameProvider();
    // With frames covering 0 to 120 and 120 to 200, the lookups are made at 0, 120 and 200, and
    // the walk ends once a lookup finds nothing.
    for (uint64_t offset = 0;;) {
        pf::Ref<VXTextFrameAccessorImp> accessor = textFrameAccessorAtOffset(offset);
        if (!accessor)
            break;
        all->addObject(accessor);
        const pf::Range range = accessor->logicalRange();
        // A lone frame needs no lookup at its end. An empty frame is still added, but it has to
        // end the walk, since the next offset would be the same again.
        if (single || range.length == 0)
            break;
        // The step is taken from the frame's own range and not from the offset asked for, so it
        // lands on the frame's end even if the frame begins earlier.
        offset = range.location + range.length;
    }
    return all;
}

bool VXTextFrameAccessorProviderImp::isSingleFrameProvider() const
{
    // Main text and notes can flow through many frames, and autotitles, citations and hyperlinks
    // can break into pieces, so these give false. The two inline types that are logged are not
    // expected here; they count as single, which limits allTextFrameAccessors to one lookup.
    switch (location_->inlineType()) {
    case kILT_None:
        return location_->inTableCell() || (location_->documentPart() && location_->documentPart()->isHooterType());
    case kILT_Annotation:
    case kILT_TextBox: return true;
    case kILT_InlineElement:
    case kILT_WrappableInline:
        VXLog_imp(1, "%s unexpected inline type %d", "-[VXTextFrameAccessorProviderImp isSingleFrameProvider]",
                  int(location_->inlineType()));
        return true;
    default: return false;
    }
}

const VXStrikeContainer* VXTextFrameAccessorProviderImp::containerAtPartStart()
{
    // The flag is set before the lookup, so a failed lookup is remembered as none and not
    // repeated. The cached accessor keeps the container alive, which makes the returned pointer
    // good for as long as the provider lives.
    if (!validPartStart_) {
        validPartStart_ = true;
        cachePartStart_ = textFrameAccessorAtLocation(location_->locationBySettingFineOffset(0).get());
    }
    return cachePartStart_ ? cachePartStart_->strikeContainer() : nullptr;
}

std::optional<uint64_t> VXTextFrameAccessorProviderImp::inlineIdentification()
{
    // A separate flag is needed because an empty optional is itself a result: the part's first
    // container was none of the three kinds, or it carried no citation or hyperlink.
    if (!validInlineIdentification_) {
        validInlineIdentification_ = true;
        const VXStrikeContainer* container = containerAtPartStart();
        if (auto* autotitle = dynamic_cast<const VXAutotitleStrikeContainer*>(container))
            cacheInlineIdentification_ = autotitle->autotitleIdentification();
        else if (auto* citation = dynamic_cast<const VXCitationStrikeContainer*>(container); citation && citation->citation())
            cacheInlineIdentification_ = citation->citation()->identification();
        else if (auto* link = dynamic_cast<const VXHyperlinkStrikeContainer*>(container); link && link->hyperlink())
            cacheInlineIdentification_ = link->hyperlink()->identification();
    }
    return cacheInlineIdentification_;
}

std::optional<VXGridRect> VXTextFrameAccessorProviderImp::cellGridRect()
{
    // Stays empty when the container at the part's start is not a table cell;
    // isRelevantStrikeContainer then rejects whatever it is given for a cell.
    if (!validGridRect_) {
        validGridRect_ = true;
        if (auto* cell = dynamic_cast<const VXNewTableCellRendering*>(containerAtPartStart()))
            cacheGridRect_ = cell->gridRect();
    }
    return cacheGridRect_;
}

bool VXTextFrameAccessorProviderImp::isRelevantStrikeContainer(const VXStrikeContainer* container)
{
    if (!container)
        return false;
    // Only kILT_None leaves this switch; the other types are decided inside it. Text inlines are
    // compared by identification and not by container, so that later pieces of a broken inline
    // count as well as the first. Without an identification nothing matches.
    switch (location_->inlineType()) {
    case kILT_None: break;
    case kILT_TextBox: return container == containerAtPartStart();
    case kILT_Annotation: {
        auto* bubble = dynamic_cast<const VXAnnotationBubble*>(container);
        return bubble && bubble->location() && bubble->location()->annotationUniqueID() == location_->annotationID();
    }
    case kILT_Autotitle: {
        auto* autotitle = dynamic_cast<const VXAutotitleStrikeContainer*>(container);
        std::optional<uint64_t> id = inlineIdentification();
        return autotitle && id && autotitle->autotitleIdentification() == *id;
    }
    case kILT_Citation: {
        auto* citation = dynamic_cast<const VXCitationStrikeContainer*>(container);
        std::optional<uint64_t> id = inlineIdentification();
        return citation && citation->citation() && id && citation->citation()->identification() == *id;
    }
    case kILT_Hyperlink: {
        auto* link = dynamic_cast<const VXHyperlinkStrikeContainer*>(container);
        std::optional<uint64_t> id = inlineIdentification();
        return link && link->hyperlink() && id && link->hyperlink()->identification() == *id;
    }
    default: return false;
    }
    if (location_->inTableCell()) {
        auto* cell = dynamic_cast<const VXNewTableCellRendering*>(container);
        std::optional<VXGridRect> grid = cellGridRect();
        // Cells in different tables can have equal grid rectangles, so the container must also be
        // the very one found at the cell's start.
        return cell && grid && VXGridRectsEqual(cell->gridRect(), *grid) && container == containerAtPartStart();
    }
    const VXDocumentPart* part = location_->documentPart();
    if (part && part->isNoteType()) {
        // Compared by the note's runtime ID, so continuation frames on later pages belong to the
        // part too.
        auto* frame = dynamic_cast<const VXRenderedNoteFrame*>(container);
        return frame && frame->notePointer().runtimeID == part->notePointer().runtimeID;
    }
    // Columns on other pages have the same class, so only identity with the column found for this
    // part's page settles it.
    if (part && part->isHooterType())
        return dynamic_cast<const VXRenderedHooterColumn*>(container) && container == containerAtPartStart();
    if (location_->isPlain() || (part && part->isMainColumn())) {
        // A single view shows one container and nothing else is relevant. In the document view, by
        // contrast, a main column box on whatever page belongs to the part.
        if (singleView_)
            return container == singleView_->enclosedStrikeContainer();
        return dynamic_cast<const VXMainColumnStrikeBox*>(container) != nullptr;
    }
    return false;
}

namespace {

pf::Rect unitedSelectionInView(const VXTextFrameAccessorImp* accessor, pf::Range range, const VXEditorView* view)
{
    // The rectangles are united in the container's space and converted to the view once at the
    // end. The first one starts the union, so that the zero rectangle at the origin does not
    // become part of it; with no rectangles the result is the zero rectangle, unconverted.
    std::optional<std::vector<pf::Rect>> rects =
        accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true);
    pf::Rect united = pf::ZeroRect;
    bool any = false;
    for (const pf::Rect& r : rects ? *rects : std::vector<pf::Rect>{}) {
        united = any ? pf::rectUnion(united, r) : r;
        any = true;
    }
    return any ? accessor->transRectToView(united, view) : pf::ZeroRect;
}

} // namespace

pf::Rect VXTextFrameAccessorProviderImp::boundsForEdgedRangeInView(VXEdgedRange range, const VXEditorView* view)
{
    if (range.length == 0) {
        // A caret on the trailing edge is measured at the character before it.
        const uint64_t offset = range.location > 0 && !range.leadingEdge ? range.location - 1 : range.location;
        // The adjusted offset only picks the frame; the caret is still measured at range.location.
        // Where one frame ends and the next begins at 120, a trailing caret at 120 is looked up at
        // 119 and drawn in the first frame, a leading one in the second. At location 0 no
        // character comes before, so 0 is used for both edges.
        pf::Ref<VXTextFrameAccessorImp> accessor = textFrameAccessorAtOffset(offset);
        return accessor ? unitedSelectionInView(accessor.get(), pf::makeRange(range.location, 0), view) : pf::ZeroRect;
    }
    pf::Rect result = pf::ZeroRect;
    const uint64_t end = range.location + range.length;
    // Cuts the range at frame borders: 100 to 150 over frames meeting at 120 gives 100 to 120 and
    // 120 to 150. When a frame is missing or shares nothing with the rest, the loop stops, as it
    // could not advance, and the bounds gathered so far are returned.
    for (uint64_t offset = range.location; offset < end;) {
        pf::Ref<VXTextFrameAccessorImp> accessor = textFrameAccessorAtOffset(offset);
        if (!accessor)
            break;
        const pf::Range piece = pf::intersectionRange(pf::makeRange(offset, end - offset), accessor->logicalRange());
        if (piece.length == 0)
            break;
        const pf::Rect rect = unitedSelectionInView(accessor.get(), piece, view);
        result = result.size.width == 0 && result.size.height == 0 ? rect : pf::rectUnion(result, rect);
        offset = piece.location + piece.length;
    }
    return result;
}

pf::Ref<pf::Array> VXTextFrameAccessorProviderImp::allMainFlowContainersForPageView(const VXDocumentPage* pageView)
{
    auto all = pf::MutableArray::create();
    VXTextShowingPage* page = pageView ? pageView->documentPageRendering() : nullptr;
    if (!page)
        return all;
    // Starts at the page's first main text offset and steps by container length. A page starting
    // at 500 with boxes of 300 and 250 is asked at 500, 800 and 1050, and the walk ends when the
    // page shows no container there. Without a rendering the result is an empty array, not null.
    for (uint64_t offset = page->textPageLogicalOffset();;) {
        pf::Ref<VXDocumentTextRange> location = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::mainColumnPart(), pf::makeRange(offset, 0));
        pf::Ref<VXTextFrameAccessorImp> accessor = accessorOnPage(pageView, location.get());
        if (!accessor)
            break;
        const uint64_t length = accessor->strikeContainer()->logicalLength();
        // A container without length would be found again at the same offset forever, so it ends
        // the walk and is not added.
        if (length == 0) {
            VXLog_imp(1, "%s zero length container encountered",
                      "+[VXTextFrameAccessorProviderImp allMainFlowContainersForPageView:]");
            break;
        }
        all->addObject(accessor);
        offset += length;
    }
    return all;
}
