// The frames of a hyperlink's display text: a link long enough to break
// over two lines is found piece by piece, each offset inside it in the piece
// that holds it, placed inside the outer line's box for the link; the
// provider of the link takes its own pieces as relevant and nothing else.

#include "editing/text/tests/EditingTestSupport.h"

#include "editing/text/accessors/VXTextFrameAccessorProvider.h"
#include "editing/text/testing/ModelEditorOwner.h"

#include "model/structures/objects/VXHyperlink.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Gives the caret at an offset in view coordinates, so that it can be compared with boxes from
// another provider. The zero-length range asks for a caret rather than a selection, and having no
// rectangle at all gives the zero rect.
pf::Rect caretInView(const VXTextFrameAccessorImp* frame, uint64_t offset, const VXEditorView* view)
{
    std::optional<std::vector<pf::Rect>> rects =
        frame->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 0), true, true);
    if (!rects || rects->empty())
        return pf::ZeroRect;
    return frame->transRectToView(rects->front(), view);
}

TEST(InlineTextFrames, AHyperlinkOverTwoLinesGivesEachOffsetThePieceThatHoldsIt)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    // The owner keeps raw pointers into the opened document, so the document is declared first:
    // locals are destroyed in reverse order and it outlives both owner and editor.
    ModelEditorOwner owner(doc.model.get(), doc.documentView.get());
    pf::Ref<VXTextEditor> editor = VXTextEditor::initWithOwner(&owner);
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc.model->textWrapper(), true, false, true, true);
    editor->startWorking();

    QString display;
    // 24 repeats of 13 characters make 312, meant to be wider than one line; the check that the
    // first and last pieces differ confirms it.
    for (int i = 0; i < 24; ++i)
        display += QStringLiteral("linked words ");
    // "English." has 8 characters, so the place is just behind its full stop.
    const uint64_t place = uint64_t(doc.model->mainTextString()->string().indexOf(QStringLiteral("English."))) + 8;
    editor->setSelectedRange(pf::makeRange(place, 0));
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(display, pf::Ref<pf::Dictionary>(editor->nullStyle())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    editor->insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        link->modelString(editor->nullStyle()).get(), false, false, true, false, false);
    ASSERT_EQ(doc.model->mainTextString()->string().at(qsizetype(place)), QChar(VXHyperlinkCharacter));

    // The location names the link by its place in the main text and starts at offset 0 inside it.
    VXTextLocation inside = VXTextLocationMakeAutotitle(place, 0);
    inside.inlineLocationType = kILT_Hyperlink;
    pf::Ref<VXDocumentTextRange> at =
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), inside);
    // Two offsets are in play from here on: the inline offset finds the link in the main text, and
    // the fine offset counts within its display text. The link's provider is asked with the second
    // kind, starting at 0.
    ASSERT_EQ(at->inlineOffset(), place);
    ASSERT_EQ(at->fineOffset(), 0u);
    pf::Ref<VXTextFrameAccessorProviderImp> provider =
        VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(doc.documentView.get(), doc.model.get(),
                                                                                at.get());
    ASSERT_TRUE(provider);
    const VXEditorView* view = doc.documentView->view();

    // The outer line's box of the whole link, from the main text's provider.
    pf::Ref<VXTextFrameAccessorProvider> mainText = owner.textFrameAccessorProviderForTextEditor(editor.get());
    // The length is one more than the display text, 313 here.
    const pf::Rect linkBox =
        mainText->boundsForEdgedRangeInView(VXEdgedRangeMake(place, uint64_t(display.size()) + 1, true), view);
    ASSERT_GT(linkBox.size.width, 0);

    pf::Ref<VXTextFrameAccessorImp> first = provider->textFrameAccessorAtOffset(0);
    pf::Ref<VXTextFrameAccessorImp> last = provider->textFrameAccessorAtOffset(uint64_t(display.size()) - 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    // Without a real break the loop below would test a single piece and prove little.
    EXPECT_NE(first->strikeContainer(), last->strikeContainer()) << "the link breaks over two lines";
    // Steps of 7 visit 0, 7 and so on up to 308, 45 offsets in all. As 7 and 13 share no factor,
    // they fall on varying places in the repeated phrase.
    for (uint64_t offset = 0; offset < uint64_t(display.size()); offset += 7) {
        SCOPED_TRACE(offset);
        pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(offset);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(dynamic_cast<VXHyperlinkStrikeContainer*>(frame->strikeContainer()));
        // With the end excluded, an offset at the break belongs to the piece that starts there,
        // not to the one that ends there.
        EXPECT_TRUE(VXOffsetInRangeEndExcluded(offset, frame->logicalRange()));
        EXPECT_TRUE(provider->isRelevantStrikeContainer(frame->strikeContainer()));
        const pf::Rect caret = caretInView(frame.get(), offset, view);
        // Half a unit of slack absorbs rounding between the two ways of measuring. Vertically the
        // middle of the caret is compared, so a caret slightly taller than the box still passes.
        EXPECT_GE(caret.origin.x, pf::minX(linkBox) - 0.5);
        EXPECT_LE(caret.origin.x, pf::maxX(linkBox) + 0.5);
        EXPECT_GE(pf::midY(caret), pf::minY(linkBox) - 0.5);
        EXPECT_LE(pf::midY(caret), pf::maxY(linkBox) + 0.5);
    }
    // Different containers alone would not show that the pieces are placed apart; differing
    // vertical positions do.
    EXPECT_NE(caretInView(first.get(), 0, view).origin.y,
              caretInView(last.get(), uint64_t(display.size()) - 1, view).origin.y);

    // The main text's frame at the link's own place is the nearest candidate for a mix-up, yet it
    // belongs to the outer text and must be refused.
    pf::Ref<VXTextFrameAccessorImp> column = mainText->textFrameAccessorAtOffset(place);
    ASSERT_TRUE(column);
    EXPECT_FALSE(provider->isRelevantStrikeContainer(column->strikeContainer()));
    // Offset 362 lies beyond the 312 characters, and the provider must answer null instead of the
    // last piece.
    EXPECT_FALSE(provider->textFrameAccessorAtOffset(uint64_t(display.size()) + 50)) << "past the display text";
}

} // namespace
