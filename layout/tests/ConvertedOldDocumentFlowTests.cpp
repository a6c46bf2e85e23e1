// Old documents that kept their pages as page models, converted while they
// are read (the old layout finding where each page began) and flowed by a
// document model on the real engine: the flow makes as many pages as the
// old document had, each beginning at the character its old page began
// with and numbered as it was.

#include "layout/pages/VXPlannedColumn.h"
#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/RealLayoutTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/testing/OldTextModelFixtures.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include <gtest/gtest.h>

namespace convertedoldflowtest {
namespace {

using namespace oldtextmodelfixture;

// A page of letter paper with one column; a page that starts a new count
// numbers itself from `origin`.
LD countingPageModel(int index, std::optional<int> origin)
{
    return LD::object({{"VXPageModel", 1}},
                      {{LD::rect(0, 0, 612, 792)}, {LD::rect(72, 72, 468, 648)}, {LD::scalar('i', index)}, {LD::scalar('c', 0)},
                       {LD::array({LD::object({{"VXColumnModel", 0}}, {{LD::rect(72, 90, 468, 600)}})})},
                       {LD::dictionary({})}, {LD::scalar('c', origin ? 1 : 0)}, {LD::scalar('i', origin.value_or(0))}});
}

// What the registered old layout answered while the document converted.
struct RecordedOldLayout {
    static inline VXOldPageLayoutFunction real = nullptr;
    static inline std::optional<std::vector<uint64_t>> offsets;
    static std::optional<std::vector<uint64_t>> layout(VXTextModel* model, VXTarsinDocumentInfo* info)
    {
        offsets = real(model, info);
        return offsets;
    }
};

class ConvertedOldDocumentFlowTest : public realflowtest::RealLayoutTest {
protected:
    static void SetUpTestSuite()
    {
        RealLayoutTest::SetUpTestSuite();
        VXTarsinDocumentFormat::registerShared();
    }
    void SetUp() override
    {
        RealLayoutTest::SetUp();
        ASSERT_TRUE(VXOldPageLayout());
        RecordedOldLayout::real = VXOldPageLayout();
        RecordedOldLayout::offsets.reset();
        VXSetOldPageLayoutFunction(&RecordedOldLayout::layout);
    }
};

// Old pages of a few paragraphs each, every one ended by a page break. The
// page models decide which breaks become page-style breaks: only where the
// page attributes change (a new count starts, or ends).
TEST_F(ConvertedOldDocumentFlowTest, AConvertedDocumentFlowsToTheOldPagesWithTheirNumbers)
{
    struct Case {
        const char* name;
        int textModelVersion;
        bool bigEndian;
        std::vector<std::optional<int>> counts;   // per old page: the origin of a new count
        QStringList numbers;                      // the old pages' numbers
        QString breaks;                           // what ends each old page but the last
    };
    const QChar page(VXPageBreakCharacter), style(VXPageStyleBreakCharacter);
    const Case cases[] = {
        {"one run of page attributes keeps the page breaks", 4, false, {{}, {}, {}}, {"1", "2", "3"}, QString(page) + page},
        {"a new count on the third page and its end", 2, true, {{}, {}, 5, {}}, {"1", "2", "5", "6"},
         QString(page) + style + style},
        {"the first page starts the count", 0, false, {3, {}}, {"3", "4"}, QString(style)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString string;
        std::vector<uint64_t> oldStarts;
        std::vector<LD> models;
        for (size_t p = 0; p < c.counts.size(); ++p) {
            oldStarts.push_back(uint64_t(string.size()));
            string += QStringLiteral("Page %1 begins here.\rA second paragraph of the page, long enough to wrap over "
                                     "more than one line of the column at this size of type.\r")
                          .arg(p + 1);
            string += QStringLiteral("עמוד %1 בעברית.").arg(p + 1);
            string += p + 1 < c.counts.size() ? page : QChar(0x0003);
            models.push_back(countingPageModel(int(p), c.counts[p]));
        }
        const LD text = LD::attributed(string, {LD::dictionary({})}, {{uint64_t(string.size()), 0}});
        const LD textModel = oldTextModel(c.textModelVersion, text, LD::array(std::move(models)));
        const QByteArray bytes = writeTypedStreamFixture(
            LD::dictionary({LD::string("textModel"), LD::bytes(writeTypedStreamFixture(textModel, c.bigEndian)),
                            LD::string("printInfo"), LD::bytes(oldPrintInfoBytes(pf::Size{612, 792}))}),
            c.bigEndian);

        pf::Ref<pf::Error> error;
        pf::Ref<pf::MutableDictionary> converted = VXDocumentDictionaryWithOldData(bytes, &error);
        ASSERT_TRUE(converted) << (error ? error->localizedDescription().toStdString() : std::string());
        ASSERT_TRUE(RecordedOldLayout::offsets) << "the old layout ran";
        EXPECT_EQ(*RecordedOldLayout::offsets, oldStarts) << "each old page began after its page break";

        pf::Ref<VXTarsinDocumentModel> model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(QString(), delegate_.getDefaultStyleSet().get()).get());
        ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(converted.get(), nullptr, nullptr));
        const QString convertedText = model->documentAttributedString()->string();
        QString endings;
        for (size_t p = 1; p < oldStarts.size(); ++p)
            endings += convertedText[qsizetype(oldStarts[p] - 1)];
        EXPECT_EQ(endings, c.breaks);

        model->flowTextAndUpdateXrefs();
        const pf::Array* pages = model->plannedPages();
        ASSERT_EQ(model->lastFlowPageCount(), oldStarts.size());
        ASSERT_EQ(pages->count(), oldStarts.size());
        for (size_t p = 0; p < pages->count(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p);
            VXPlannedPageImp* planned = flowtest::pageAt(pages, p);
            EXPECT_EQ(planned->logicalOffset(), oldStarts[p]);
            EXPECT_EQ(planned->pageNumberString(), c.numbers.value(qsizetype(p)));
            const std::vector<VXPlannedColumn*> columns = flowtest::columnsOf(planned);
            ASSERT_FALSE(columns.empty());
            const std::vector<VXLineStrike*> lines = flowtest::mainLinesOf(columns.front());
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front()->logicalOffset(), oldStarts[p]) << "the old page's first character opens the page";
        }
    }
}

} // namespace
} // namespace convertedoldflowtest
