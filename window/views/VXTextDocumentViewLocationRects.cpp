// Where a text location stands on the pages in view: the rectangles of a
// caret or a range, piece by piece over the columns and pages that show it,
// for the redraw of a typing change and the input method's candidate window.

#include "window/views/VXTextDocumentView.h"

#include "window/pages/VXPageEditorView.h"
#include "window/pages/VXPageView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "strikes/base/VXStrikeContainer.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/ui/Window.h"

#include <algorithm>

namespace {

// The page view an accessor draws into; none for a view that is not one of
// this document view's pages.
VXPageView* locationRectsPageViewOfAccessor(const VXTextFrameAccessor& accessor)
{
    auto* editorView = dynamic_cast<VXPageEditorView*>(accessor.view());
    return editorView ? dynamic_cast<VXPageView*>(editorView->view()) : nullptr;
}

} // namespace

pf::Rect VXTextDocumentView::pageViewRectToDocumentView(const VXPageView& pageView, const pf::Rect& rect) const
{
    // Page views stand directly in this view and are not flipped: their y
    // grows upwards from their bottom edge.
    const pf::Rect frame = pageView.frame();
    return pf::makeRect(frame.origin.x + rect.origin.x, frame.origin.y + frame.size.height - pf::maxY(rect),
                        rect.size.width, rect.size.height);
}

pf::Rect VXTextDocumentView::boundingRectForLocation(const VXDocumentTextRange* location,
                                                      std::vector<VXLocationRect>* region, bool forRefresh)
{
    if (!location || !location->isTextLocation() || !owner_)
        return pf::ZeroRect;
    pf::Ref<VXTextFrameAccessorProviderImp> provider =
        VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(this, owner_->documentModel(),
                                                                                 location);
    if (!provider)
        return pf::ZeroRect;
    pf::Rect answer = pf::nullRect();
    // A rectangle of the accessor's container goes into its page view and
    // into this view.
    const auto take = [&](const VXTextFrameAccessor& accessor, const pf::Rect& inContainer) {
        VXPageView* page = locationRectsPageViewOfAccessor(accessor);
        if (!page)
            return;
        const pf::Rect inPage = accessor.transRectToView(inContainer, nullptr);
        if (region)
            region->push_back({page, inPage});
        answer = pf::rectUnion(answer, pageViewRectToDocumentView(*page, inPage));
    };
    const pf::Range fine = location->fineRange();
    if (fine.length == 0) {
        pf::Ref<VXTextFrameAccessor> accessor = provider->textFrameAccessorAtOffset(fine.location);
        if (!accessor || !accessor->strikeContainer())
            return pf::ZeroRect;
        const std::optional<std::vector<pf::Rect>> rects =
            accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(fine, true, true);
        if (rects && !rects->empty())
            take(*accessor, rects->front());
        return pf::rectIsNull(answer) ? pf::ZeroRect : answer;
    }
    const uint64_t end = pf::maxRange(fine);
    uint64_t at = fine.location;
    while (at < end) {
        pf::Ref<VXTextFrameAccessor> accessor = provider->textFrameAccessorAtOffset(at);
        if (!accessor || !accessor->strikeContainer())
            break;
        const pf::Range shown = accessor->logicalRange();
        const uint64_t pieceEnd = std::min(end, pf::maxRange(shown));
        // A frame that shows nothing at or after the offset ends the walk
        // instead of asking for the same frame again.
        if (pieceEnd <= at)
            break;
        const pf::Range piece = pf::makeRange(at, pieceEnd - at);
        if (forRefresh) {
            take(*accessor, accessor->strikeContainer()->refreshRectForRange(piece));
        } else if (const std::optional<std::vector<pf::Rect>> rects =
                       accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(piece, true, true)) {
            for (const pf::Rect& rect : *rects)
                take(*accessor, rect);
        }
        at = pieceEnd;
    }
    return pf::rectIsNull(answer) ? pf::ZeroRect : answer;
}

pf::Rect VXTextDocumentView::rectForCharacterRangeInView(pf::Range range, pf::Range* actualRange) const
{
    if (actualRange)
        *actualRange = range;
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current)
        return pf::ZeroRect;
    const uint64_t length = current->textLength();
    const pf::Range inText = pf::makeRange(std::min(range.location, length), 0);
    pf::Ref<VXTextFrameAccessor> accessor = current->textFrameAccessorAtOffset(inText.location);
    if (!accessor || !accessor->strikeContainer())
        return pf::ZeroRect;
    const uint64_t rangeEnd = std::min(range.location > length ? length : range.location + range.length, length);
    const pf::Range asked = pf::makeRange(inText.location, rangeEnd - inText.location);
    const std::optional<std::vector<pf::Rect>> rects =
        accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(asked, true, true);
    if (!rects || rects->empty())
        return pf::ZeroRect;
    auto* editorView = dynamic_cast<VXPageEditorView*>(accessor->view());
    pf::ui::View* shownIn = editorView ? editorView->view() : nullptr;
    if (!shownIn)
        return pf::ZeroRect;
    const pf::Rect inPage = accessor->transRectToView(rects->front(), nullptr);
    if (auto* page = dynamic_cast<VXPageView*>(shownIn); page && page->superview() == this)
        return pageViewRectToDocumentView(*page, inPage);
    // Another view (a text box's, say): through the screen.
    const pf::Rect onScreen = shownIn->convertRectToScreen(inPage);
    const pf::Point a = convertPointFromScreen(onScreen.origin);
    const pf::Point b = convertPointFromScreen({pf::maxX(onScreen), pf::maxY(onScreen)});
    return pf::standardizeRect(pf::makeRect(a.x, a.y, b.x - a.x, b.y - a.y));
}

pf::Rect VXTextDocumentView::firstRectForCharacterRange(pf::Range range, pf::Range* actualRange) const
{
    const pf::Rect inView = rectForCharacterRangeInView(range, actualRange);
    if (!window() || inView == pf::ZeroRect)
        return pf::ZeroRect;
    return convertRectToScreen(inView);
}

pf::Rect VXTextDocumentView::firstRectForMarkedText() const
{
    // The composition's start while one is under way, else the caret's (or
    // the selection's start): where the candidate window goes.
    const pf::Range marked = markedRange();
    const pf::Range range = marked.location != pf::NotFound && marked.length > 0 ? marked : selectedRange();
    if (range.location == pf::NotFound)
        return pf::ZeroRect;
    return rectForCharacterRangeInView(range, nullptr);
}
