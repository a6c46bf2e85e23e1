// The section and page facets on the flowed sample with a second section
// and a second page-style range: a caret stands for its whole section or
// range, a selection over a break changes both sides, a right-to-left
// paragraph defaults to right-to-left columns, the page palette is told to
// read the shown page type again after the keys that change it and after a
// selection move, and blockers answer neutrally.

#include "editing/text/tests/FacetTestSupport.h"

#include "editing/text/attributes/VXPageEditorImp.h"
#include "editing/text/attributes/VXSectionEditorImp.h"

#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/enums/VXSectionEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"
#include "typesetting/paragraph/attributes/VXEffectivePageAttributes.h"
#include "typesetting/paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/Number.h"

namespace {

using namespace editingtest;

class SectionAndPageEditorTest : public FacetTest {
protected:
    void SetUp() override
    {
        FacetTest::SetUp();
        ASSERT_TRUE(doc_.model);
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
        const uint64_t place = at(QStringLiteral("English.")) + 8;
        select(place, 0);
        editor_->insertBreak(breakCharacter);
        endOfEvent();
        return {place - 3, place + 2};
    }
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
    ASSERT_EQ(columnsAt(before), 1u);
    ASSERT_EQ(columnsAt(after), 1u);
    select(before, 0);
    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(2));
    EXPECT_EQ(columnsAt(before), 2u);
    EXPECT_EQ(columnsAt(0), 2u) << "the whole first section";
    EXPECT_EQ(columnsAt(after), 1u) << "not the next one";

    select(before, after - before);
    sections_->setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInteger(3));
    EXPECT_EQ(columnsAt(before), 3u);
    EXPECT_EQ(columnsAt(after), 3u);

    // The default column order follows the paragraph's direction.
    select(after, 0);
    EXPECT_EQ(sections_->defaultColumnOrder(), VXColumnOrder::leftToRight());
    const uint64_t hebrew = at(QStringLiteral("עמוד"));
    ASSERT_NE(hebrew, pf::NotFound);
    select(hebrew, 0);
    EXPECT_EQ(sections_->defaultColumnOrder(), VXColumnOrder::rightToLeft());

    pf::Ref<VXSectionEditorImp> blocker = VXSectionEditorImp::blockerEditorWithOwner(editor_.get());
    pf::Ref<pf::Array> overridden;
    pf::Ref<pf::Array> styles = blocker->getSelectedSectionStyles(&overridden);
    ASSERT_TRUE(styles && overridden);
    EXPECT_EQ(styles->count(), 0u);
    EXPECT_FALSE(blocker->getCurrentSectionAttributes());
    ASSERT_TRUE(sections_->getSelectedSectionStyles(nullptr));
    EXPECT_EQ(sections_->getSelectedSectionStyles(nullptr)->count(), 1u);
}

TEST_F(SectionAndPageEditorTest, PageAttributesCoverTheRangeAndTheShownPageTypeIsReadAgain)
{
    const auto [before, after] = splitWith(VXPageStyleBreakCharacter);
    select(before, 0);
    const pf::Range range = pages_->effectiveSelectionRange();
    EXPECT_EQ(range.location, 0u);
    EXPECT_EQ(pf::maxRange(range), after - 1) << "up to just after the page-style break";
    pages_->displayedPageType();
    ASSERT_FALSE(pages_->shouldReadDisplayedPageType());

    pages_->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(true));
    EXPECT_TRUE(pages_->shouldReadDisplayedPageType());
    EXPECT_TRUE(attributesAt(0)->objectForKey(kDifferentFirstPageOverride));
    EXPECT_TRUE(attributesAt(before)->objectForKey(kDifferentFirstPageOverride));
    EXPECT_FALSE(attributesAt(after)->objectForKey(kDifferentFirstPageOverride)) << "the next range keeps its own";
    EXPECT_EQ(pages_->displayedPageType(), 1);
    EXPECT_FALSE(pages_->shouldReadDisplayedPageType());
    select(after, 0);
    EXPECT_TRUE(pages_->shouldReadDisplayedPageType()) << "a selection move asks again";
    EXPECT_TRUE(pages_->getCurrentPageAttributes());

    pf::Ref<VXPageEditorImp> blocker = VXPageEditorImp::blockerEditorWithOwner(editor_.get());
    const QByteArray package = packageBytes();
    blocker->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(false));
    EXPECT_EQ(packageBytes(), package);
    EXPECT_FALSE(blocker->getCurrentPageAttributes());
}

} // namespace
