// The redraw of a typing change. A keystroke changes one paragraph; when
// its lines keep their place, only their rectangles are drawn again, and
// when they grow or shrink (a Return, a line more), the paragraph's page
// from the paragraph down and the pages in sight whose text moved. Anything
// else redraws the pages in sight.

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/revisions/VXAnnotationCollection.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "window/pages/VXPageView.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <algorithm>
#include <cmath>

namespace {

// The objects of a paragraph whose change may move text beyond it (inline
// elements, bookmarks, notes, numbered titles), in text order; a table row
// in the paragraph aborts. notesOnly says whether every one is a note.
std::vector<pf::Ref<pf::Object>> collectTypingRelevantInlines(const pf::AttributedString& text, pf::Range range,
                                                              bool& abort, bool& notesOnly)
{
    abort = false;
    notesOnly = true;
    std::vector<pf::Ref<pf::Object>> found;
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range), text.length());
    uint64_t at = range.location;
    while (at < end) {
        pf::Range run{};
        const pf::Dictionary* attributes = text.attributesAtIndexLongestEffectiveRangeInRange(at, &run, range);
        if (attributes) {
            if (attributes->objectForKey(kInlineTableRowGroupKey)) {
                abort = true;
                return {};
            }
            for (const QString* key : {&kInlineElementObjectKey, &kInlineBookmarkKey, &kInlineNoteKey, &kInlineAutotitleKey})
                if (pf::Object* value = attributes->objectForKey(*key)) {
                    found.emplace_back(value);
                    notesOnly = notesOnly && key == &kInlineNoteKey;
                }
        }
        at = std::max(at + 1, pf::maxRange(run));
    }
    return found;
}

bool typingInlinesEqual(const std::vector<pf::Ref<pf::Object>>& a, const std::vector<pf::Ref<pf::Object>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const pf::Ref<pf::Object>& x, const pf::Ref<pf::Object>& y) {
                          return x.get() == y.get() || (x && y && x->isEqual(y.get()));
                      });
}

// Equal to a tenth of a point: a change below it moves no pixel.
bool typingRectsEqualToATenth(const pf::Rect& a, const pf::Rect& b)
{
    if (a == b)
        return true;
    const auto tenth = [](double v) { return std::round(v * 10); };
    return tenth(a.origin.x) == tenth(b.origin.x) && tenth(a.origin.y) == tenth(b.origin.y) &&
           tenth(a.size.width) == tenth(b.size.width) && tenth(a.size.height) == tenth(b.size.height);
}

bool typingPieceOnPage(const std::vector<VXTextDocumentView::VXLocationRect>& pieces, const VXPageView* page)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [page](const VXTextDocumentView::VXLocationRect& piece) { return piece.pageView == page; });
}

} // namespace

VXTextDocumentView::VXTypingParagraph VXTextDocumentView::typingParagraph(bool forRefresh)
{
    VXTypingParagraph typing;
    VXMultipartEditor* editor = keyboardEditor();
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModel() : nullptr;
    if (!editor || !model)
        return typing;
    pf::Ref<VXDocumentTextRange> caret = editor->currentDocumentTextRange();
    if (caret) {
        const VXInlineLocationType type = caret->inlineType();
        if (type == kILT_Autotitle || type == kILT_Citation || type == kILT_Hyperlink)
            caret = caret->locationBySteppingOutOfInline();
    }
    if (!caret || caret->fineRange().length != 0 || !caret->isTextLocation())
        return typing;
    pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(caret.get());
    if (!text)
        return typing;
    typing.caret = caret;
    typing.paragraph = rangeOfParagraphAtOffset(text.get(), caret->fineRange().location);
    pf::Ref<VXDocumentTextRange> whole = caret->locationBySettingFineRange(typing.paragraph);
    typing.rect = boundingRectForLocation(whole.get(), &typing.pieces, forRefresh);
    if (typing.rect == pf::ZeroRect)
        return typing;
    typing.valid = true;
    typing.hasAnnotations =
        probeForAnnotationsInRangeAutotitleConfiguration(text.get(), typing.paragraph, model->autotitleConfiguration());
    typing.inlines =
        collectTypingRelevantInlines(*text, typing.paragraph, typing.inlinesAbort, typing.inlinesAreNotes);
    return typing;
}

pf::Rect VXTextDocumentView::currTypingParagraphRect(bool forRefresh)
{
    const VXTypingParagraph typing = typingParagraph(forRefresh);
    return typing.valid ? typing.rect : pf::nullRect();
}

std::vector<VXTextDocumentView::VXTypingPageState> VXTextDocumentView::typingPageStates() const
{
    std::vector<VXTypingPageState> states;
    const pf::Range visible = visiblePageIndexesRange();
    for (uint64_t i = visible.location; i < pf::maxRange(visible) && i < pageCount(); ++i)
        if (const VXPlannedPage* plan = getPageViewWithIndex(i)->pagePlan())
            states.push_back({i, plan->logicalOffset(), plan->logicalLength()});
    return states;
}

uint64_t VXTextDocumentView::mainTextEndOfPlannedPages() const
{
    const pf::Array* planned = documentPlannedPages();
    if (!planned || planned->count() == 0)
        return 0;
    const auto* last = static_cast<const VXPlannedPage*>(planned->objectAtIndex(planned->count() - 1));
    return last->logicalOffset() + last->logicalLength();
}

void VXTextDocumentView::wrapTypingChangeWithType(int32_t kind, const std::function<void()>& block)
{
    // A change inside another one is redrawn with it.
    if (inhibitPageRefresh_) {
        block();
        return;
    }
    const VXTypingParagraph before = typingParagraph(false);
    bool endFlag = false;
    std::vector<VXTypingPageState> pagesBefore;
    uint64_t pageCountBefore = 0;
    uint64_t mainEndBefore = 0;
    if (before.valid) {
        endFlag = before.caret->fineRange().location + 1 == pf::maxRange(before.paragraph);
        if (!before.hasAnnotations && !before.inlinesAbort) {
            inhibitPageRefresh_ = true;
            pagesBefore = typingPageStates();
            pageCountBefore = pageCount();
            mainEndBefore = mainTextEndOfPlannedPages();
        }
    }
    try {
        block();
    } catch (...) {
        inhibitPageRefresh_ = false;
        refreshAllPages();
        throw;
    }
    if (!inhibitPageRefresh_)
        return;
    const bool limited = redrawAfterTypingChange(kind, before, endFlag, pagesBefore, pageCountBefore, mainEndBefore);
    inhibitPageRefresh_ = false;
    if (!limited)
        refreshAllPages();
}

bool VXTextDocumentView::redrawAfterTypingChange(int32_t kind, const VXTypingParagraph& before, bool endFlag,
                                                 const std::vector<VXTypingPageState>& pagesBefore,
                                                 uint64_t pageCountBefore, uint64_t mainEndBefore)
{
    const VXTypingParagraph after = typingParagraph(false);
    if (!after.valid)
        return false;
    const uint64_t caretBefore = before.caret->fineRange().location;
    const uint64_t caretAfter = after.caret->fineRange().location;
    // A forward deletion that joined two paragraphs.
    if (kind == 2 && endFlag && caretAfter == caretBefore)
        return false;
    const VXDocumentPart* partBefore = before.caret->documentPart();
    const VXDocumentPart* partAfter = after.caret->documentPart();
    const bool samePart = partBefore && partAfter && partBefore->isEqual(partAfter);
    if (!samePart || after.hasAnnotations || after.inlinesAbort)
        return false;
    const std::vector<VXPageView*> visible = visibleSubviews();
    const auto inSight = [&visible](const VXPageView* page) {
        return std::find(visible.begin(), visible.end(), page) != visible.end();
    };

    // The lines kept their place, and the pages in sight show the text they
    // showed (a contents list that follows a title would not): only the
    // lines are drawn again.
    if (after.paragraph.location == before.paragraph.location && typingInlinesEqual(before.inlines, after.inlines) &&
        typingRectsEqualToATenth(before.rect, after.rect)) {
        if (!typingPagesShowTheSameText(before, pagesBefore, pageCountBefore, mainEndBefore))
            return false;
        std::vector<VXLocationRect> refresh;
        pf::Ref<VXDocumentTextRange> whole = after.caret->locationBySettingFineRange(after.paragraph);
        boundingRectForLocation(whole.get(), &refresh, true);
        bool marked = false;
        for (const VXLocationRect& piece : refresh) {
            if (!inSight(piece.pageView))
                continue;
            piece.pageView->setNeedsDisplayInRect(pf::insetRect(pf::integralRect(piece.rect), -1, -1));
            marked = true;
        }
        return marked;
    }

    // The paragraph grew or shrank in the main text: everything before it
    // stays where it was. Its notes go with it: they stand on its pages or
    // later ones, so those pages in sight are drawn whole (a note that moved
    // or split changes their note areas while their main text only moves),
    // and the pages before it and the background behind the pages stay.
    const bool plainMainText = partBefore->isMainColumn() && before.caret->isPlain() && after.caret->isPlain();
    const bool onlyNotes = before.inlinesAreNotes && after.inlinesAreNotes;
    if (!plainMainText || after.paragraph.location < before.paragraph.location || !onlyNotes ||
        pageCount() != pageCountBefore)
        return false;
    const bool withNotes = !before.inlines.empty() || !after.inlines.empty();
    const uint64_t changeStart = before.paragraph.location;
    const int64_t delta = int64_t(mainTextEndOfPlannedPages()) - int64_t(mainEndBefore);
    // The pages in sight now and before (a scroll may have moved them).
    std::vector<uint64_t> indexes;
    for (const VXTypingPageState& state : pagesBefore)
        indexes.push_back(state.pageIndex);
    for (const VXPageView* page : visible)
        indexes.push_back(page->pageIndex());
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (const uint64_t index : indexes) {
        if (index >= pageCount())
            continue;
        VXPageView& page = *getPageViewWithIndex(index);
        const VXPlannedPage* plan = page.pagePlan();
        const auto was = std::find_if(pagesBefore.begin(), pagesBefore.end(),
                                      [index](const VXTypingPageState& state) { return state.pageIndex == index; });
        if (!plan || was == pagesBefore.end()) {
            page.setNeedsDisplay();
            continue;
        }
        const uint64_t offset = plan->logicalOffset();
        const uint64_t length = plan->logicalLength();
        if (was->offset + was->length <= changeStart) {
            // Before the paragraph.
            if (offset != was->offset || length != was->length)
                page.setNeedsDisplay();
        } else if (was->offset <= changeStart) {
            // The paragraph's first page.
            if (offset != was->offset || !redrawTypingPageFromParagraphDown(page, before, after, length != was->length))
                page.setNeedsDisplay();
        } else if (withNotes || typingPieceOnPage(before.pieces, &page) || typingPieceOnPage(after.pieces, &page) ||
                   int64_t(offset) != int64_t(was->offset) + delta || length != was->length) {
            // The paragraph goes on here, its notes may, or the page shows
            // other text now.
            page.setNeedsDisplay();
        }
    }
    return true;
}

bool VXTextDocumentView::typingPagesShowTheSameText(const VXTypingParagraph& before,
                                                     const std::vector<VXTypingPageState>& pagesBefore,
                                                     uint64_t pageCountBefore, uint64_t mainEndBefore) const
{
    if (pageCount() != pageCountBefore)
        return false;
    const VXDocumentPart* part = before.caret->documentPart();
    const bool mainText = part && part->isMainColumn() && before.caret->isPlain();
    const int64_t delta = int64_t(mainTextEndOfPlannedPages()) - int64_t(mainEndBefore);
    // Outside the main text its pages keep their stretches exactly; in it,
    // the pages before the paragraph keep theirs, those after it move by
    // the change, and those that show it hold the change between them.
    const uint64_t paragraphStart = before.paragraph.location;
    const uint64_t paragraphEnd = pf::maxRange(before.paragraph);
    int64_t heldBefore = 0;
    int64_t heldAfter = 0;
    bool first = true;
    for (const VXTypingPageState& was : pagesBefore) {
        const VXPlannedPage* plan = was.pageIndex < pageCount() ? getPageViewWithIndex(was.pageIndex)->pagePlan() : nullptr;
        if (!plan)
            return false;
        const uint64_t offset = plan->logicalOffset();
        const uint64_t length = plan->logicalLength();
        const bool showsParagraph = was.offset < paragraphEnd && was.offset + was.length > paragraphStart;
        if (!mainText || was.offset + was.length <= paragraphStart) {
            if (offset != was.offset || length != was.length)
                return false;
        } else if (!showsParagraph) {
            if (int64_t(offset) != int64_t(was.offset) + delta || length != was.length)
                return false;
        } else {
            if (first && offset != was.offset)
                return false;
            first = false;
            heldBefore += int64_t(was.length);
            heldAfter += int64_t(length);
        }
    }
    return heldAfter == heldBefore + (mainText && !first ? delta : 0);
}

bool VXTextDocumentView::redrawTypingPageFromParagraphDown(VXPageView& page, const VXTypingParagraph& before,
                                                           const VXTypingParagraph& after, bool pageTextChanged)
{
    // Page views grow upwards: the paragraph's top is its highest edge.
    double top = -1;
    for (const std::vector<VXLocationRect>* pieces : {&before.pieces, &after.pieces})
        for (const VXLocationRect& piece : *pieces)
            if (piece.pageView == &page)
                top = std::max(top, pf::maxY(piece.rect));
    if (top < 0)
        return false;
    const pf::Rect bounds = page.bounds();
    page.setNeedsDisplayInRect(pf::makeRect(0, 0, bounds.size.width, std::ceil(top) + 2));
    // Columns of the page after the paragraph's, which take the lines it
    // pushes on; and, when the page shows another stretch of text now, the
    // part above the main text (its header may name what the page shows).
    const uint64_t changeStart = before.paragraph.location;
    double mainTop = -1;
    pf::Ref<pf::Array> frames = VXTextFrameAccessorProviderImp::allMainFlowContainersForPageView(&page);
    for (size_t i = 0; frames && i < frames->count(); ++i) {
        const auto* frame = dynamic_cast<const VXTextFrameAccessor*>(frames->objectAtIndex(i));
        if (!frame)
            continue;
        const pf::Size size = frame->textFrameSize();
        const pf::Rect inPage = frame->transRectToView(pf::makeRect(0, 0, size.width, size.height), nullptr);
        mainTop = std::max(mainTop, pf::maxY(inPage));
        if (frame->logicalRange().location > changeStart)
            page.setNeedsDisplayInRect(pf::insetRect(pf::integralRect(inPage), -1, -1));
    }
    if (pageTextChanged && mainTop >= 0 && mainTop < bounds.size.height)
        page.setNeedsDisplayInRect(pf::makeRect(0, std::floor(mainTop) - 1, bounds.size.width,
                                                bounds.size.height - std::floor(mainTop) + 1));
    return true;
}
