// An index of English and Hebrew entries made after a real flow: each entry
// lists the pages its marks were laid out on, as the page breaks of the
// text put them (counted by hand: one page between two breaks).

#include "layout/testing/RealLayoutTestSupport.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/IndexTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace bilingualindextest {
namespace {

// Checks that an index of two records, one English and one Hebrew, names the pages on which the
// real engine put their marks. The fixture prepares the layout and the index's soup models once
// for the suite. The test makes the records, writes a text whose marks name them by soup key,
// loads it into a document model and flows it, and only then inserts the index. That order
// matters, since the page numbers written into the index come from the flow before it.
class BilingualIndexFlowTest : public realflowtest::RealLayoutTest {
protected:
    // A static function hides the base's instead of overriding it, so the base set-up has to be
    // called by hand or the layout would not be prepared.
    static void SetUpTestSuite()
    {
        RealLayoutTest::SetUpTestSuite();
        VXIndex::registerSoupModels();
    }
};

// The record's ID is the only link from a mark to its entry, so it has to be the soup key of a
// record in the index.
pf::Ref<VXIndexMark> markForRecord(const QString& recordID)
{
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        recordID, QString(), VXIndexMarkType::indexMarkTypeWithValue(0), VXIndexMarkScope::indexMarkScopeWithValue(0), 1,
        QString(), QString());
}

TEST_F(BilingualIndexFlowTest, EachEntryListsThePagesOfItsMarks)
{
    auto soup = VXSoup::create();
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        soup.get(), structurestest::styledText(QStringLiteral("Index\u0003")).get(),
        VXIndexStyle::defaultAttributesWithStyleSet(nullptr).get());
    auto apple = VXIndexRecord::indexRecordWithSoup(soup.get());
    apple->setName(structurestest::styledText(QStringLiteral("Apple\u0003")).get());
    index->addRecord(apple.get());
    auto stone = VXIndexRecord::indexRecordWithSoup(soup.get());
    stone->setName(structurestest::styledText(QStringLiteral("אבן\u0003")).get());
    index->addRecord(stone.get());

    // Page 1 marks the apple, page 2 the stone, page 3 both; page 4 holds
    // the index.
    const QChar mark(VXIndexMarkCharacter);
    // Counted from 0, the first mark is at 3 and its break at 4. The Hebrew word takes 5 to 9, its
    // mark 10 and the break 11. "Three" starts at 12, so its two marks are at 17 and 18.
    const QString plain = QStringLiteral("One") + mark + QStringLiteral("\f") + QStringLiteral("שתיים") + mark +
                          QStringLiteral("\fThree") + mark + mark + QStringLiteral("\f");
    auto main = structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
    const QList<std::pair<qsizetype, QString>> marks = {
        {3, apple->soupKey()}, {10, stone->soupKey()}, {17, apple->soupKey()}, {18, stone->soupKey()}};
    for (const auto& [at, record] : marks) {
        // The offsets are written by hand. This stops the test before an attribute lands on an
        // ordinary letter when the text is changed without them.
        ASSERT_EQ(plain.at(at), mark);
        main->addAttributeValueRange(kInlineIndexMarkKey, markForRecord(record), pf::makeRange(uint64_t(at), 1));
    }
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            main.get(), nullptr, nullptr, nullptr, nullptr, soup, pf::Array::withObjects({pf::Ref<pf::Object>(index)}).get(),
            VXStory::storyWithSoup(soup.get()), 0);
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(QString(), delegate_.getDefaultStyleSet().get()).get());
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
        pf::Dictionary::withStringKeys({{kDocumentTextModelKey, textModel}}).get(), nullptr, nullptr));

    model->flowTextAndUpdateXrefs();
    ASSERT_EQ(model->lastFlowPageCount(), 4u);
    // The length less one is the place before the last character, so the closing mark stays behind
    // the inserted index.
    const uint64_t end = model->mainTextString()->length() - 1;
    model->insertIndexAtLocationForDocumentIndex(VXDocumentTextRange::plainLocation(end).get(), index.get());
    // Entries sort by their letters, each under its group letter; pages
    // next to each other join into a range.
    const QString shown = indextest::indexShownText(model->mainTextString());
    // Pages 1 and 3 don't touch and stay apart, while 2 and 3 join. Only the end is compared, so
    // the body text before the index doesn't matter.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Index|A|Apple 1, 3|א|אבן 2-3|\u0003"))) << shown.toStdString();
}

} // namespace
} // namespace bilingualindextest
