// The section and page facets on the flowed sample with a second section
// and a second page-style range: a caret stands for its whole section or
// range, a selection over a break changes both sides, a right-to-left
// paragraph defaults to right-to-left columns, the page palette is told to
// read the shown page type again after the keys that change it and after a
// selection move, and blockers answer neutrally.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/attributes/VXPageEditorImp.h"
#include "text-editing/attributes/VXSectionEditorImp.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/Number.h"

namespace {

using namespace editingtest;

// Runs the section and page facets on an editor over the sample document and reads the outcome
// from the text's attributes, the package bytes and the test owner. The fixture registers both
// facets before editing starts; the tests then split the text with a break character and work with
// one offset on each side of it. A facet acts on the current selection, so the caret has to be
// placed before an attribute is set or read. Counters on the shared owner are compared with a
// value taken just before the step.
class SectionAndPageEditorTest : public FacetTest {
protected:
    void SetUp() override
    {
        FacetTest::SetUp();
        ASSERT_TRUE(doc_.model);
        // The facets take the editor as their owner, so the base SetUp, which provides it, has to
        // run first.
        sections_ = VXSectionEditorImp::editorWithOwner(editor_.get());
        pages_ = VXPageEditorImp::editorWithOwner(editor_.get());
        editor_->setAttributeEditorForKey(sections_, VXSectionAttributesEditorKey);
        editor_->setAttributeEditorForKey(pages_, VXPageAttributesEditorKey);
        startEditing();
    }
    // Breaks the text after "English." with the break character; answers
    // an offset on each side.
    std::pair<uint64_t, uint64_t> splitWith(char16_t breakCharacter)
    {
        // "English." is eight characters long, so this is the offset just after the full stop.
        const uint64_t place = at(QStringLiteral("English.")) + 8;
        select(place, 0);
        editor_->insertBreak(breakCharacter);
        endOfEvent();
        // The break takes the offset place itself. The first answer lies inside "English"; the
        // second is the second character after the break, so after - 1 is the first character of
        // the following section or range. Several checks below rely on that.
        return {place - 3, place + 2};
    }
    // Moves the caret to the offset and leaves it there, so a test must select again before it
    // sets an attribute elsewhere.
    uint64_t columnsAt(uint64_t offset)
    {
        select(offset, 0);
        return sections_->getCurrentSectionAttributes()->columnCount();
    }

    pf::Ref<VXSectionEditorImp> sections_;
    pf::Ref<VXPageEditorImp> pages_;
};

TEST_F(SectionAndPageEditorTest, ACaretStandsForItsSectionAndASelectionOverABreakForBoth)
{
    const auto [before, after] = splitWith(VXSectionBreakCharacter);
    // Both sides start with one column, so a later 2 or 3 can only come from the change under
    // test.
    ASSERT_EQ(columnsAt(before), 1u);
    ASSERT_EQ(columnsAt(after), 1u);
    // The last columnsAt call left the caret in the second section; without this line the change
    // would go there.
    select(before, 0);
    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(2));
    EXPECT_EQ(columnsAt(before), 2u);
    EXPECT_EQ(columnsAt(0), 2u) << "the whole first section";
    EXPECT_EQ(columnsAt(after), 1u) << "not the next one";

    // The selection runs from three characters before the break to two after its offset, five in
    // all, and so touches both sections.
    select(before, after - before);
    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(3));
    EXPECT_EQ(columnsAt(before), 3u);
    EXPECT_EQ(columnsAt(after), 3u);

    // The default column order follows the paragraph's direction.
    select(after, 0);
    EXPECT_EQ(sections_->defaultColumnOrder(), VXColumnOrder::leftToRight());
    // A search that finds nothing gives NotFound, which must not be used as a caret offset.
    const uint64_t hebrew = at(QStringLiteral("עמוד"));
    ASSERT_NE(hebrew, pf::NotFound);
    select(hebrew, 0);
    EXPECT_EQ(sections_->defaultColumnOrder(), VXColumnOrder::rightToLeft());

    // The blocker is made for the same editor but not registered with it, so sections_ stays the
    // facet in use.
    pf::Ref<VXSectionEditorImp> blocker = VXSectionEditorImp::blockerEditorWithOwner(editor_.get());
    pf::Ref<pf::Array> overridden;
    pf::Ref<pf::Array> styles = blocker->getSelectedSectionStyles(&overridden);
    ASSERT_TRUE(styles && overridden);
    // A blocker answers the styles with an empty array and the attributes with null, so callers
    // have to handle both forms of "nothing".
    EXPECT_EQ(styles->count(), 0u);
    EXPECT_FALSE(blocker->getCurrentSectionAttributes());
    // The out parameter may be null. The caret still stands in the Hebrew paragraph, inside a
    // single section, so exactly one style is answered.
    ASSERT_TRUE(sections_->getSelectedSectionStyles(nullptr));
    EXPECT_EQ(sections_->getSelectedSectionStyles(nullptr)->count(), 1u);
}

TEST_F(SectionAndPageEditorTest, PageAttributesCoverTheRangeAndTheShownPageTypeIsReadAgain)
{
    const auto [before, after] = splitWith(VXPageStyleBreakCharacter);
    select(before, 0);
    // The selection is only a caret, yet the effective range is the whole page-style range around
    // it.
    const pf::Range range = pages_->effectiveSelectionRange();
    EXPECT_EQ(range.location, 0u);
    // With the break at offset p, after is p + 2. The range ends at p + 1, which is after - 1, so
    // the break character belongs to the range it closes.
    EXPECT_EQ(pf::maxRange(range), after - 1) << "up to just after the page-style break";
    // Called for its side effect: reading the shown page type clears the flag that asks for a new
    // reading.
    pages_->displayedPageType();
    ASSERT_FALSE(pages_->shouldReadDisplayedPageType());

    pages_->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(true));
    EXPECT_TRUE(pages_->shouldReadDisplayedPageType());
    // The override is stored on the text itself, so it is looked for at the start of the range as
    // well as near its end.
    EXPECT_TRUE(attributesAt(0)->objectForKey(kDifferentFirstPageOverride));
    EXPECT_TRUE(attributesAt(before)->objectForKey(kDifferentFirstPageOverride));
    EXPECT_FALSE(attributesAt(after)->objectForKey(kDifferentFirstPageOverride)) << "the next range keeps its own";
    // This test gives the owner no page container, and the answer is then page type 1. The reading
    // clears the flag again.
    EXPECT_EQ(pages_->displayedPageType(), 1);
    EXPECT_FALSE(pages_->shouldReadDisplayedPageType());
    select(after, 0);
    EXPECT_TRUE(pages_->shouldReadDisplayedPageType()) << "a selection move asks again";
    EXPECT_TRUE(pages_->getCurrentPageAttributes());

    pf::Ref<VXPageEditorImp> blocker = VXPageEditorImp::blockerEditorWithOwner(editor_.get());
    const QByteArray package = packageBytes();
    // The value differs from the one set above, so a blocker that let it through would change the
    // package bytes.
    blocker->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(false));
    EXPECT_EQ(packageBytes(), package);
    // A blocker shows the default page style.
    pf::Ref<VXEffectivePageAttributes> neutral = blocker->getCurrentPageAttributes();
    // Unlike the section blocker, which answers null, the page blocker gives usable attributes.
    ASSERT_TRUE(neutral);
    ASSERT_TRUE(neutral->marginsAndOrientation());
    EXPECT_TRUE(neutral->marginsAndOrientation()->isEqual(VXPageStyle::defaultPageStyle()->marginsAndOrientation()));
    EXPECT_EQ(blocker->displayedPageType(), 1);
}

// The pages measure a header or footer by its text while its automatic
// height is on, so a height given from the palette turns it off in the same
// undo step; any other page key leaves the automatic heights alone.
TEST_F(SectionAndPageEditorTest, AHeightGivenToTheRangeTurnsItsAutomaticHeightOffInTheSameUndoStep)
{
    const auto [before, after] = splitWith(VXPageStyleBreakCharacter);
    select(before, 0);
    endOfEvent();
    // Three page types with a header and a footer each make six cases, and each is undone before
    // the next. The tests below read type 1 through oddAttributes and type 2 through
    // evenAttributes.
    for (int pageType : {0, 1, 2}) {
        for (bool header : {true, false}) {
            SCOPED_TRACE(QStringLiteral("page type %1, %2").arg(pageType).arg(header ? "header" : "footer").toStdString());
            const QString heightKey = hooterHeightOverrideKeyForPageTypeHeader(pageType, header);
            const QString automaticKey = hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header);
            const QByteArray package = packageBytes();
            pages_->setCurrentPageAttribute(heightKey, VXFloat::floatWithNumber(36));
            endOfEvent();
            // The start of the range and an offset near its end stand for the whole of it.
            for (uint64_t offset : {uint64_t(0), before}) {
                auto* height = pf::as<VXFloat>(attributesAt(offset)->objectForKey(heightKey));
                ASSERT_TRUE(height);
                EXPECT_EQ(height->vxfloatValue(), 36);
                // The switch must be stored as an explicit no. A key that was merely absent would
                // give null here and fail.
                EXPECT_EQ(attributesAt(offset)->objectForKey(automaticKey), VXBool::no());
            }
            EXPECT_FALSE(attributesAt(after)->objectForKey(automaticKey)) << "the next range keeps its own";
            undo()->undo();
            EXPECT_EQ(packageBytes(), package) << "one undo takes the height and the switch back";
        }
    }
    // A key that is not a height sets only itself.
    pages_->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(true));
    // The six cases above were undone, so an automatic height key found now could only come from
    // the key just set.
    for (int pageType : {0, 1, 2})
        for (bool header : {true, false})
            EXPECT_FALSE(attributesAt(before)->objectForKey(hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header)));
}

// The page view as the page facet asks it.
class RecordingPageContainer : public VXRenderedPageContainer {
public:
    // Records the range start it was asked about and answers with the preset type, so a test can
    // check both the question and the use of the answer.
    int32_t displayedPageTypeForPageRangeStartingAt(uint64_t rangeStart) override
    {
        asked.push_back(rangeStart);
        return shown;
    }
    // Only records the request; the shown type stays as it was.
    void displayPageOfTypeForPageRangeStartingAt(int32_t pageType, uint64_t rangeStart) override
    {
        shownRequests.push_back({pageType, rangeStart});
    }
    // Differs from the 1 that is answered without a container, so a 2 can only have come from
    // here.
    int32_t shown = 2;
    std::vector<uint64_t> asked;
    std::vector<std::pair<int32_t, uint64_t>> shownRequests;
};

TEST_F(SectionAndPageEditorTest, TheShownPageTypeAndTheEditedHeadersHeightComeFromTheOwner)
{
    const auto [before, after] = splitWith(VXPageStyleBreakCharacter);
    RecordingPageContainer container;
    // The owner holds a plain pointer to this local object, so it has to be reset before the test
    // ends.
    owner_->pageContainer = &container;
    select(after, 0);
    EXPECT_EQ(pages_->displayedPageType(), 2);
    ASSERT_EQ(container.asked.size(), 1u);
    // The caret is at after, but the container is asked with the start of the range, one character
    // earlier, just behind the break.
    EXPECT_EQ(container.asked[0], after - 1) << "asked for the range that holds the caret";
    pages_->setDisplayedPageType(0);
    // Setting the type is passed on to the container as a request, again with the start of the
    // range and not the caret.
    ASSERT_EQ(container.shownRequests.size(), 1u);
    EXPECT_EQ(container.shownRequests[0], (std::pair<int32_t, uint64_t>{0, after - 1}));

    // While the even-page header is edited, its height key sets the
    // header's height override and leaves the text alone.
    pages_->setCurrentPageAttribute(kDifferentOddAndEvenPagesOverride, pf::Number::withBool(true));
    const QString evenHeader = hooterHeightOverrideKeyForPageTypeHeader(2, true);
    // This key tells the page facet which header is being edited. A height set under the same key
    // then goes to the owner instead of the text.
    owner_->hooterHeightKey = evenHeader;
    owner_->hooterHeight = 20;
    const QByteArray package = packageBytes();
    pages_->setCurrentPageAttribute(evenHeader, VXFloat::floatWithNumber(44));
    // The height moves from 20 to 44 on the owner and its automatic height goes off, while the
    // package bytes stay the same.
    EXPECT_EQ(owner_->hooterHeight, 44);
    EXPECT_FALSE(owner_->hooterAutoHeight);
    EXPECT_EQ(packageBytes(), package);
    // The document does not hold the 44, so the effective attributes must take it from the owner.
    pf::Ref<VXEffectivePageAttributes> current = pages_->getCurrentPageAttributes();
    VXSpreadPartAttributes* even = current->evenAttributes();
    // The page attributes may have no even part; the check turns that into a failed assertion
    // instead of a null dereference.
    VXFloat* shown = even ? even->headerHeight() : nullptr;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->vxfloatValue(), 44) << "the palette shows the height in force";
    // Any other key is a page attribute; the owner then checks its header.
    const int checks = owner_->hooterChecks;
    pages_->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(true));
    // Exactly one check by the owner is expected for one page attribute.
    EXPECT_EQ(owner_->hooterChecks, checks + 1);
    EXPECT_TRUE(attributesAt(after)->objectForKey(kDifferentFirstPageOverride));
    // The owner is a fixture member and outlives the local container, so both the key and the
    // pointer are taken back here.
    owner_->hooterHeightKey.clear();
    owner_->pageContainer = nullptr;
}

TEST_F(SectionAndPageEditorTest, SectionStylesAreSavedAndCreatedFromTheSectionsOverrides)
{
    const auto [before, after] = splitWith(VXSectionBreakCharacter);
    select(before, 0);
    // The style object is kept to compare identities later: the new style must be a different
    // object, while saving must change this one in place.
    auto* style = pf::as<VXSectionStyle>(attributesAt(before)->objectForKey(kSectionStyleKey));
    ASSERT_TRUE(style);
    // Without overrides a save beeps.
    const int beeps = owner_->beeps;
    // An empty name says that there are no overrides to save; once one is set, the name of the
    // section's style is answered.
    EXPECT_TRUE(sections_->getSaveSectionStyleChangesStyleName().isEmpty());
    sections_->saveSectionStyleChanges(QString());
    EXPECT_EQ(owner_->beeps, beeps + 1);

    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(3));
    EXPECT_EQ(sections_->getSaveSectionStyleChangesStyleName(), style->styleName());
    // A new style: a copy named after the base, on this section only.
    VXStyleSet* set = doc_.model->styleEnvironment()->styleSet();
    const size_t count = set->sectionStylesArray()->count();
    // The new style takes in the override of the section at the caret, which is why its column
    // count is 3.
    pf::Ref<VXSectionStyle> made = sections_->createNewSectionStyle(QStringLiteral("Three columns"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Three columns"));
    EXPECT_EQ(made->columnCount()->longLongValue(), 3);
    EXPECT_EQ(set->sectionStylesArray()->count(), count + 1);
    // The section must point at the very object that was returned, not at an equal copy.
    EXPECT_EQ(attributesAt(before)->objectForKey(kSectionStyleKey), made.get());
    // Its identity is compared, so the second section must still use the style object it had
    // before.
    EXPECT_EQ(attributesAt(after)->objectForKey(kSectionStyleKey), style) << "the next section keeps its style";
    // Saved into the style: the second section's override goes into it.
    select(after, 0);
    // The caret is now in the second section, so the 2 becomes an override there and leaves the
    // new style of the first section alone.
    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(2));
    sections_->saveSectionStyleChanges(QStringLiteral("Two columns"));
    // Saving under another name renames the same object and puts the override into it; no second
    // style is needed for that.
    EXPECT_EQ(style->styleName(), QStringLiteral("Two columns"));
    EXPECT_EQ(style->columnCount()->longLongValue(), 2);
}

TEST_F(SectionAndPageEditorTest, APageStyleKeepsItsHeaderWithTrackedInsertionsAccepted)
{
    const auto [before, after] = splitWith(VXPageStyleBreakCharacter);
    select(after, 0);
    auto* style = pf::as<VXPageStyle>(attributesAt(after)->objectForKey(kPageStyleKey));
    ASSERT_TRUE(style);
    // A header text of which one word was typed with changes tracked.
    pf::MutableAttributedString* main = doc_.model->textWrapper()->attributedString();
    // The header borrows its attributes from a sentence of the document, so it carries a character
    // style, a paragraph style and a direction that really occur there.
    pf::Ref<pf::Dictionary> around(main->attributesAtIndex(at(sample::kEnglishSentence), nullptr));
    auto plainAttributes = pf::MutableDictionary::create();
    // Keys that the sentence does not have are skipped, so no null value is put into the
    // dictionary.
    for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, xml_direction})
        if (pf::Object* value = around->objectForKey(key))
            plainAttributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    // A copy takes the insertion mark, so the text around the tracked word stays unmarked.
    auto inserted = plainAttributes->mutableCopy();
    inserted->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
                                  VXCharacterInsertionDeletionTypeInsertion, false, doc_.model->changeAuthor(), 10, false,
                                  nullptr, nullptr),
                              kCharacterInsertionKey);
    // "Chapter " fills offsets 0 to 7, the tracked "two" 8 to 10, and the closing U+0003 is at 11.
    auto header = pf::MutableAttributedString::create(QStringLiteral("Chapter "), pf::Ref<pf::Dictionary>(plainAttributes));
    header->appendAttributedString(pf::AttributedString::create(QStringLiteral("two"), pf::Ref<pf::Dictionary>(inserted)).get());
    header->appendAttributedString(
        pf::AttributedString::create(QString(QChar(0x0003)), pf::Ref<pf::Dictionary>(plainAttributes)).get());
    const QString oddHeader = hooterTextOverrideKeyForPageTypeHeader(1, true);
    // The caret is in the second range, so the header becomes an override there, still with its
    // tracked word.
    pages_->setCurrentPageAttribute(oddHeader, header);
    ASSERT_TRUE(attributesAt(after)->objectForKey(oddHeader));
    EXPECT_EQ(pages_->getSavePageStyleChangesStyleName(), style->styleName());

    const int flushes = owner_->hooterFlushes;
    // Creating the style flushes the owner's header edits exactly once, so text still being typed
    // is not left out of the new style.
    pf::Ref<VXPageStyle> made = pages_->createNewPageStyle(QStringLiteral("Chapters"));
    ASSERT_TRUE(made);
    EXPECT_EQ(owner_->hooterFlushes, flushes + 1) << "pending header edits go in first";
    ASSERT_TRUE(made->oddAttributes() && made->oddAttributes()->headerText());
    const pf::AttributedString* kept = made->oddAttributes()->headerText();
    EXPECT_EQ(kept->string(), QStringLiteral("Chapter two\u0003"));
    // Every character is looked at, since a mark left on even one of them would carry a tracked
    // change into the style.
    for (uint64_t i = 0; i < kept->length(); ++i)
        EXPECT_FALSE(kept->attributeAtIndex(kCharacterInsertionKey, i, nullptr)) << i;
    EXPECT_EQ(attributesAt(after)->objectForKey(kPageStyleKey), made.get());
    // Only the range at the caret is moved to the new style.
    EXPECT_NE(attributesAt(before)->objectForKey(kPageStyleKey), made.get()) << "the first range keeps its own";

    // Saving into the style also stores the accepted text.
    select(before, 0);
    // The header with its tracked word is set on the first range too, so the save below starts
    // from the same kind of text as the creation above.
    pages_->setCurrentPageAttribute(oddHeader, header);
    pages_->savePageStyleChanges(QString());
    auto* first = pf::as<VXPageStyle>(attributesAt(before)->objectForKey(kPageStyleKey));
    ASSERT_TRUE(first && first->oddAttributes() && first->oddAttributes()->headerText());
    EXPECT_EQ(first->oddAttributes()->headerText()->string(), QStringLiteral("Chapter two\u0003"));
    // Offset 8 is the "t" of "two", the first character that carried the insertion mark.
    EXPECT_FALSE(first->oddAttributes()->headerText()->attributeAtIndex(kCharacterInsertionKey, 8, nullptr));
}

} // namespace
