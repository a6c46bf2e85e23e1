// The marks of misspelled words handed to the lines that show them, on the
// flowed sample: two words of one line share one array, a word broken over
// two lines gives each its part, a note's first line shifts its marks past
// the note's number, and a line keeps its old marks until they are taken
// away. The marks' offsets count from the line's first laid-out character.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/accessors/VXLineCoordinateOrigin.h"
#include "text-editing/spelling/VXSpellingMarkRenderer.h"
#include "text-editing/testing/ModelEditorOwner.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/lines/VXLineStrike.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace editingtest;
using Marks = std::vector<std::pair<uint64_t, uint64_t>>;

// Sets misspelling marks on the text by hand, lets VXSpellingMarkRenderer hand them to the
// laid-out lines, and reads each line's array back. Text offsets reach a line in two steps: the
// container's origin is taken off, then the line's own offset correction accounts for laid-out
// characters that the text does not have, such as a note's number. The tests compare the pairs
// found on the lines with pairs worked out from the text. Marks in the text and marks on a line
// are separate, so a change in the text shows only after a new rendering.
struct ShownLine {
    VXLineStrike* strike = nullptr;
    // The end is the offset just past the line, so it equals the start of a line that follows
    // directly.
    uint64_t start = 0, end = 0;   // in the part's text
};

// Finds the line that shows an offset of the part's text. The strike stays null when there is no
// frame, container or line there, so callers check it before using the range.
ShownLine lineAt(VXTextFrameAccessorProvider* provider, uint64_t offset)
{
    ShownLine line;
    pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(offset);
    VXStrikeContainer* container = frame ? frame->strikeContainer() : nullptr;
    if (!container)
        return line;
    const int64_t origin = VXLineCoordinateOrigin(container);
    int64_t oc = 0, lc = 0;
    // The container counts from its own origin, so the offset is shifted before the call. The two
    // corrections come back for the line that was found.
    line.strike = container->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t(int64_t(offset) - origin), &oc, &lc);
    if (!line.strike)
        return line;
    const int64_t first = int64_t(line.strike->logicalOffset()) + origin;
    // A line at the very start of the text stays at 0, because taking a positive correction off
    // would fall below zero, which the unsigned field cannot hold. With first at 120, a laid-out
    // length of 60 and no corrections, the line covers 120 to 180.
    line.start = uint64_t(first == 0 ? 0 : first - oc);
    line.end = uint64_t(int64_t(line.start) + int64_t(line.strike->logicalLength()) + lc);
    return line;
}

// Lists a line's marks as start and end pairs, the end being one past the last character. A null
// line and a line without a mark array both give an empty list, so the tests assert the line
// first.
Marks marksOf(const VXLineStrike* line)
{
    Marks marks;
    auto* array = line ? dynamic_cast<VXSpellingMarkArray*>(line->spellingMarks()) : nullptr;
    if (!array)
        return marks;
    for (uint64_t i = 0; i < array->count(); ++i)
        marks.emplace_back(array->markAtIndex(i).startOffset, array->markAtIndex(i).endOffset);
    return marks;
}

class SpellingMarkRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = VXTextEditor::initWithOwner(owner_.get());
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, false, true, true);
        editor_->startWorking();
        // The owner gives a provider for the part it shows at that moment. The note test changes
        // the part and asks for another one.
        provider_ = owner_->textFrameAccessorProviderForTextEditor(editor_.get());
        ASSERT_TRUE(provider_);
    }
    VXString* text() const { return doc_.model->textWrapper(); }
    void render(pf::Range range, bool removeFirst)
    {
        auto renderer = VXSpellingMarkRenderer::initWithTextFrameAccessorProviderTextRange(
            provider_.get(), text()->attributedString(), range);
        // Rendering alone does not clear a line, so marks already taken out of the text would stay
        // on show without this step.
        if (removeFirst)
            renderer->removeRenderingAndInvalidate();
        renderer->renderMarks();
    }

    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
    pf::Ref<VXTextFrameAccessorProvider> provider_;
};

TEST_F(SpellingMarkRendererTest, WordsOfOneLineShareAnArrayAndAWordOverTwoLinesIsSplit)
{
    const QString all = text()->getString();
    const uint64_t sentence = uint64_t(all.indexOf(QStringLiteral("This page is written")));
    const ShownLine line = lineAt(provider_.get(), sentence);
    ASSERT_TRUE(line.strike);
    // "This page is written" is 20 characters long, with "page" at 5 to 9 and "written" at 13 to
    // 20, so both words must fit before the line's end.
    ASSERT_LE(sentence + 20, line.end) << "the sentence starts a line that holds these words";

    setMisspelledRangePassOn(text(), pf::makeRange(sentence + 5, 4), true);    // "page"
    setMisspelledRangePassOn(text(), pf::makeRange(sentence + 13, 7), true);   // "written"
    const pf::Range paragraph = text()->getParagraphRangeAtOffset(sentence);
    render(paragraph, true);
    // If the line starts with the sentence, the pairs are 5 to 9 and 13 to 20.
    EXPECT_EQ(marksOf(line.strike), (Marks{{sentence + 5 - line.start, sentence + 9 - line.start},
                                           {sentence + 13 - line.start, sentence + 20 - line.start}}));

    // Taken out of the text, the marks stay on the line until removed.
    removeSpellingMarksInRange(text(), paragraph);
    render(paragraph, false);
    EXPECT_EQ(marksOf(line.strike).size(), 2u);
    render(paragraph, true);
    EXPECT_TRUE(marksOf(line.strike).empty());

    // An empty range does nothing.
    setMisspelledRangePassOn(text(), pf::makeRange(sentence + 5, 4), true);
    // "page" is marked in the text again, but a range of length 0 covers no line, so the mark does
    // not reach it.
    render(pf::makeRange(sentence, 0), true);
    EXPECT_TRUE(marksOf(line.strike).empty());

    // The first paragraph with more than one line: a word over the break.
    uint64_t offset = 0;
    ShownLine first, second;
    // Walks line by line until two lines touch and lie in one paragraph.
    while (offset < text()->length()) {
        first = lineAt(provider_.get(), offset);
        ASSERT_TRUE(first.strike) << offset;
        second = lineAt(provider_.get(), first.end);
        if (second.strike && second.start == first.end &&
            text()->getParagraphRangeAtOffset(first.start) == text()->getParagraphRangeAtOffset(second.start))
            break;
        // Moves on by at least one character, so a line with no length cannot hold the loop in
        // place.
        offset = std::max(first.end, offset + 1);
    }
    ASSERT_LT(offset, text()->length()) << "the sample has a paragraph of two lines";
    // Clears the mark left on "page", which would otherwise be rendered too if this is the same
    // paragraph.
    removeSpellingMarksInRange(text(), pf::makeRange(0, text()->length()));
    // Three characters on each side of the break. For a first line from 200 to 260 the mark runs
    // from 257 to 263, giving 57 to 60 on the first line and 0 to 3 on the second.
    setMisspelledRangePassOn(text(), pf::makeRange(first.end - 3, 6), true);
    render(text()->getParagraphRangeAtOffset(first.start), true);
    const uint64_t firstLength = first.end - first.start;
    EXPECT_EQ(marksOf(first.strike), (Marks{{firstLength - 3, firstLength}}));
    EXPECT_EQ(marksOf(second.strike), (Marks{{0, 3}}));
}

TEST_F(SpellingMarkRendererTest, ANotesFirstLineShiftsItsMarksPastTheNumber)
{
    const pf::AttributedString* main = doc_.model->mainTextString();
    // The note hangs as an attribute on its placeholder character in the main text, and the offset
    // of that character also goes into the note pointer below.
    const qsizetype anchor = main->string().indexOf(QChar(VXNoteCharacter));
    ASSERT_GE(anchor, 0);
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(anchor), nullptr));
    ASSERT_TRUE(note);
    // Must be set before the provider is asked for, so that offsets are counted in the note's text
    // and not in the main text.
    owner_->part = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(uint64_t(anchor))));
    pf::Ref<VXString> noteText = doc_.model->textWrapperForDocumentPartUnsafeTemp(owner_->part.get(), false);
    ASSERT_TRUE(noteText);
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForTextEditor(editor_.get());
    ASSERT_TRUE(provider);

    const uint64_t word = uint64_t(noteText->getString().indexOf(QStringLiteral("footnote")));
    pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(word);
    ASSERT_TRUE(frame && frame->strikeContainer());
    int64_t oc = 0, lc = 0;
    const int64_t origin = VXLineCoordinateOrigin(frame->strikeContainer());
    VXLineStrike* line = frame->strikeContainer()->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(
        uint64_t(int64_t(word) - origin), &oc, &lc);
    ASSERT_TRUE(line);
    // The shift is expected on the line at offset 0 of the note, so the test is of use only if the
    // word is there.
    ASSERT_EQ(int64_t(line->logicalOffset()) + origin, 0) << "the word is on the note's first line";

    setMisspelledRangePassOn(noteText.get(), pf::makeRange(word, 8), true);
    auto renderer = VXSpellingMarkRenderer::initWithTextFrameAccessorProviderTextRange(
        provider.get(), noteText->attributedString(), noteText->getParagraphRangeAtOffset(word));
    renderer->removeRenderingAndInvalidate();
    renderer->renderMarks();
    // With the word at 10 and a correction of 2, the mark runs from 12 to 20 on the line.
    EXPECT_EQ(marksOf(line), (Marks{{word + uint64_t(oc), word + 8 + uint64_t(oc)}}));
    // With a correction of 0 the comparison above would hold without any shift, so this makes sure
    // there was one.
    EXPECT_GT(oc, 0) << "the laid-out line starts with the note's number";
}

} // namespace
