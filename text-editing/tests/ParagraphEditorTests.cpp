// The paragraph facet on the flowed sample: a ruler drag of ten changes is
// one undo step (without the bracket, ten), a selection ending inside a
// paragraph changes that whole paragraph, the ignored style takes only a
// direction, a style chosen at a caret brings its character style to the
// typing attributes, the selected tab stop resets when the selection moves,
// and pasted paragraph attributes cover the selected paragraphs.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/attributes/VXParagraphEditorImp.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXOptional.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Null.h"

namespace {

using namespace editingtest;

// Drives the paragraph facet through a working editor. The fixture hangs the facet on the editor
// under its key; the tests select text, change attributes or styles through the facet, and read
// the result back from the attributes of the model's text. Undo is counted by stepping back until
// the package has its former bytes. A change covers whole paragraphs even where the selection
// covers part of one, while a caret also lets a style reach the typing attributes.
class ParagraphEditorTest : public FacetTest {
protected:
    void SetUp() override
    {
        // A failed assertion in the base's SetUp returns from that function only, so the model is
        // checked here before the facet is made.
        FacetTest::SetUp();
        ASSERT_TRUE(doc_.model);
        facet_ = VXParagraphEditorImp::editorWithOwner(editor_.get());
        editor_->setAttributeEditorForKey(facet_, VXParagraphAttributesEditorKey);
        startEditing();
    }
    // Answers -1 where no alignment resolves, a value that none of the tests sets.
    int alignmentAt(uint64_t offset) const
    {
        auto* alignment = pf::as<VXParagraphAlignment>(resolveParagraphAttribute(attributesAt(offset), xml_alignment));
        return alignment ? alignment->value() : -1;
    }
    pf::Ref<pf::Object> alignment(int value) const
    {
        return pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value));
    }
    // Ten alignment changes, each in an event of its own, as a drag sends them.
    void drag()
    {
        for (int i = 0; i < 10; ++i) {
            // The values run 1, 2, 3, 1 and so on, so each change differs from the one before it
            // and none is a mere repeat.
            facet_->setCurrentParagraphAttribute(xml_alignment, alignment(1 + i % 3));
            endOfEvent();
        }
    }
    // Undoes at least once and answers how many steps brought the original bytes back, or -1 after
    // 20 tries. The steps stay undone, so on success the document is at its original state for
    // whatever follows.
    int stepsBackTo(const QByteArray& original)
    {
        for (int steps = 1; steps <= 20; ++steps) {
            undo()->undo();
            if (packageBytes() == original)
                return steps;
        }
        return -1;
    }

    pf::Ref<VXParagraphEditorImp> facet_;
};

TEST_F(ParagraphEditorTest, ARulerDragIsOneUndoStepAndLooseChangesAreOneEach)
{
    const QByteArray before = packageBytes();
    select(at(QStringLiteral("written")), 0);
    facet_->startContinuesChanges();
    drag();
    facet_->finishContinuesChanges();
    // The last of the ten changes is the one that stays: i = 9 gives 1 + 0 = 1.
    EXPECT_EQ(alignmentAt(at(QStringLiteral("written"))), 1 + 9 % 3);
    EXPECT_EQ(stepsBackTo(before), 1);

    // The count above has already undone the bracketed drag, so this one starts from the same
    // bytes.
    drag();
    EXPECT_EQ(stepsBackTo(before), 10);
}

TEST_F(ParagraphEditorTest, ASelectionEndingInsideAParagraphChangesItWhole)
{
    const uint64_t english = at(QStringLiteral("English."));
    const pf::Range first = doc_.model->textWrapper()->getParagraphRangeAtOffset(english);
    // The end of a paragraph's range is the first offset of the next paragraph, since the range
    // takes in the break.
    const uint64_t next = pf::maxRange(first);
    const pf::Range second = doc_.model->textWrapper()->getParagraphRangeAtOffset(next);
    // The selection is to end two characters into this paragraph, so it must be long enough for
    // that to be well inside it.
    ASSERT_GT(second.length, 4u);
    // Read before the change, at the first offset after the second paragraph, to show later that
    // the change stops there.
    const int untouched = alignmentAt(pf::maxRange(second));
    // Starts in the middle of the first paragraph and ends in the middle of the second. With
    // english at 30 and next at 40 the length is 12.
    select(english, next + 2 - english);
    facet_->setCurrentParagraphAttribute(xml_alignment, alignment(3));
    // This offset lies before the selection's start, so it shows the first paragraph changed as a
    // whole too.
    EXPECT_EQ(alignmentAt(first.location), 3);
    EXPECT_EQ(alignmentAt(pf::maxRange(second) - 1), 3) << "the whole second paragraph";
    EXPECT_EQ(alignmentAt(pf::maxRange(second)), untouched);

    // Copied from there, pasted at a caret in another paragraph: that one
    // takes them whole.
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithName(QStringLiteral("paragraph test"));
    pasteboard->clear();
    facet_->copyRelevantAttributesToPasteboard(pasteboard.get(), VXParagraphAttributesEditorKey);
    const uint64_t later = pf::maxRange(second) + 1;
    // If this paragraph had the alignment already, the paste would prove nothing.
    ASSERT_NE(alignmentAt(later), 3);
    select(later, 0);
    ASSERT_TRUE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXParagraphAttributesEditorKey));
    const pf::Range third = doc_.model->textWrapper()->getParagraphRangeAtOffset(later);
    EXPECT_EQ(alignmentAt(third.location), 3);
    EXPECT_EQ(alignmentAt(pf::maxRange(third) - 1), 3);
    // Data of the right type whose content is no set of paragraph attributes has to be refused,
    // not pasted as empty attributes.
    pasteboard->setDataForType(QByteArrayLiteral("<not/>"), VXTarsinParagraphAttributesPasteboardType);
    EXPECT_FALSE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXParagraphAttributesEditorKey));
}

TEST_F(ParagraphEditorTest, TheIgnoredStyleTakesADirectionButNoOtherAttribute)
{
    const uint64_t word = at(QStringLiteral("written"));
    auto* style = pf::as<VXParagraphStyle>(attributesAt(word)->objectForKey(xml_paragraph_style));
    ASSERT_TRUE(style);
    // The style ignored is the one the paragraph at the caret already has, so the facet now treats
    // that paragraph as having no style.
    facet_->setIgnoredStyleName(style, QStringLiteral("<use surrounding>"));
    select(word, 0);
    EXPECT_FALSE(facet_->paragraphAttributes());
    EXPECT_TRUE(facet_->canHaveNullParagraphStyle());
    const int before = alignmentAt(word);
    // The value is chosen to differ from the present one, 2 for 1 and 1 for anything else;
    // otherwise a refused change would look like an applied one.
    facet_->setCurrentParagraphAttribute(xml_alignment, alignment(before == 1 ? 2 : 1));
    EXPECT_EQ(alignmentAt(word), before);
    facet_->setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()));
    EXPECT_EQ(resolveParagraphAttribute(attributesAt(word), xml_direction), VXParagraphDirection::rightToLeft());
    pf::Ref<pf::Array> overridden;
    pf::Ref<pf::Array> styles = facet_->getSelectedParagraphStyles(&overridden);
    ASSERT_TRUE(styles);
    ASSERT_EQ(styles->count(), 1u);
    // An ignored style is still listed, as one null object, so the array is not empty.
    EXPECT_TRUE(pf::isNull(styles->objectAtIndex(0)));
}

TEST_F(ParagraphEditorTest, AStyleChosenAtACaretBringsItsCharacterStyleToTheTypingAttributes)
{
    const uint64_t word = at(QStringLiteral("written"));
    auto* base = pf::as<VXParagraphStyle>(attributesAt(word)->objectForKey(xml_paragraph_style));
    auto* characterStyle = pf::as<VXCharacterStyle>(attributesAt(word)->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(base && characterStyle);
    // Both styles are fresh copies of those on the word, so the pointer comparisons below can tell
    // them from what was there before.
    pf::Ref<VXCharacterStyle> marked = VXCharacterStyle::initWithCharacterStyleUniqueID(characterStyle, true);
    marked->setName(QStringLiteral("Marked"));
    pf::Ref<VXParagraphStyle> quote = VXParagraphStyle::initWithParagraphStyleUniqueID(base, true);
    quote->setName(QStringLiteral("Quote"));
    // The paragraph style carries its character style wrapped in a VXOptional, not as the bare
    // style.
    quote->setAttributeForKey(VXOptional::initWithObject(marked).get(), xml_x_associated_character_style);

    select(word + 2, 0);
    facet_->setCurrentParagraphStyleSmartCharacterStyleApplication(quote.get(), false);
    EXPECT_EQ(attributesAt(word)->objectForKey(xml_paragraph_style), quote.get());
    // A caret has no characters to restyle, so the character style waits in the typing attributes.
    // The q typed next takes it from there and lands at word + 2.
    EXPECT_EQ(editor_->nullStyle()->objectForKey(kCharacterStyleKey), marked.get());
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("q"), nullptr);
    EXPECT_EQ(attributesAt(word + 2)->objectForKey(kCharacterStyleKey), marked.get());

    // Blocked styles are not applied.
    facet_->setBlockStyles(true);
    // base is the style the paragraph had at first, so the check after this would fail if the
    // block let it through.
    facet_->setCurrentParagraphStyleSmartCharacterStyleApplication(base, false);
    EXPECT_EQ(attributesAt(word)->objectForKey(xml_paragraph_style), quote.get());
}

TEST_F(ParagraphEditorTest, TheSelectedTabResetsWhenTheSelectionMovesAndBlockersAnswerNeutrally)
{
    select(at(QStringLiteral("written")), 0);
    facet_->setSelectedTab(3);
    EXPECT_EQ(facet_->getSelectedTab(), 3u);
    select(at(QStringLiteral("English.")), 0);
    // The index belongs to the tab stops at the old caret, so it goes back to 0 once the selection
    // moves elsewhere.
    EXPECT_EQ(facet_->getSelectedTab(), 0u);
    // Only a band is checked here, above 4 and below 40, unlike the blocker's fixed 12 below.
    EXPECT_GT(facet_->getAverageTextHeight(), 4.0);
    EXPECT_LT(facet_->getAverageTextHeight(), 40.0);
    EXPECT_TRUE(facet_->getParagraphTextFrameAccessor());

    // The blocker is called directly and is not hung on the editor, where facet_ keeps its place.
    // Its setters leave the package and its own state alone: the tab set to 2 still reads 0.
    pf::Ref<VXParagraphEditorImp> blocker = VXParagraphEditorImp::blockerEditorWithOwner(editor_.get());
    const QByteArray before = packageBytes();
    blocker->setCurrentParagraphAttribute(xml_alignment, alignment(3));
    blocker->setSelectedTab(2);
    EXPECT_EQ(packageBytes(), before);
    EXPECT_EQ(blocker->getSelectedTab(), 0u);
    EXPECT_FALSE(blocker->paragraphAttributes());
    EXPECT_FALSE(blocker->getSelectedParagraphStyles(nullptr));
    EXPECT_EQ(blocker->getAverageTextHeight(), 12.0);
    EXPECT_FALSE(blocker->canEditParagraphStyles());
}

TEST_F(ParagraphEditorTest, CreatingAStyleFromAPrivateStyleAddsThatStyleUnderItsOwnName)
{
    const uint64_t word = at(QStringLiteral("written"));
    auto* base = pf::as<VXParagraphStyle>(attributesAt(word)->objectForKey(xml_paragraph_style));
    ASSERT_TRUE(base);
    pf::Ref<VXParagraphStyle> privateStyle = VXParagraphStyle::initWithParagraphStyleUniqueID(base, true);
    privateStyle->setName(QStringLiteral("Private one"));
    select(word, 0);
    facet_->setCurrentParagraphStyleSmartCharacterStyleApplication(privateStyle.get(), false);
    VXStyleSetStyleArray* setStyles = doc_.model->styleEnvironment()->styleSet()->paragraphStylesArray();
    // Putting a style on a paragraph does not add it to the set, so its presence there later is
    // the work of createNewParagraphStyle.
    ASSERT_FALSE(setStyles->containsStyle(privateStyle.get()));

    pf::Ref<VXParagraphStyle> made = facet_->createNewParagraphStyle(QStringLiteral("Given name"));
    // The private style itself joins the set, so no copy is made and the name passed in goes
    // unused.
    EXPECT_EQ(made.get(), privateStyle.get());
    EXPECT_EQ(made->styleName(), QStringLiteral("Private one"));
    EXPECT_TRUE(setStyles->containsStyle(privateStyle.get()));

    // From a style of the set, a copy under the name given.
    select(at(QStringLiteral("English.")), 0);
    auto* setStyle = pf::as<VXParagraphStyle>(attributesAt(at(QStringLiteral("English.")))->objectForKey(xml_paragraph_style));
    ASSERT_TRUE(setStyles->containsStyle(setStyle));
    pf::Ref<VXParagraphStyle> copy = facet_->createNewParagraphStyle(QStringLiteral("Copied"));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), setStyle);
    EXPECT_EQ(copy->styleName(), QStringLiteral("Copied"));
    // Besides joining the tests' view of the styles, the copy replaces the set's style on the
    // paragraph at the caret.
    EXPECT_EQ(attributesAt(at(QStringLiteral("English.")))->objectForKey(xml_paragraph_style), copy.get());
}

} // namespace
