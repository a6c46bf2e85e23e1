// Marking a word everywhere from the quick index: a table of words and
// options against the occurrences counted apart from the find engine, one
// undo step back to the text as it was, no second mark of a record before a
// word, a search the budget stops, and a word met 100,000 times.

#include "window/tests/DocumentTestSupport.h"

#include "window/index/VXQuickIndexMarking.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/MutableAttributedString.h"

#include <QRegularExpression>

namespace {

using doctest::DocumentTest;

constexpr const char* kWords = "Apple pie and apple tart with pineapple. APPLE sauce and plum jam. "
                               "Plum plums plum; PLUM cake. Fig figs fig, a fig tree.\r";

class QuickIndexMarking : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        model_ = document_->documentModel();
        index_ = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            model_->textModel()->soup(), pf::AttributedString::create(QStringLiteral("Terms") + QChar(0x0003)).get(),
            nullptr);
        model_->textModel()->addDocumentIndex(index_);
    }
    void TearDown() override
    {
        if (document_)
            document_->close();
    }

    // The words go in front of the sample's text, as one change.
    void putInFront(const QString& words)
    {
        pf::MutableAttributedString* text = model_->mainTextString();
        model_->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
                .get(),
            pf::AttributedString::create(words, pf::Ref<pf::Dictionary>(text->attributesAtIndex(0, nullptr))).get());
        model_->undoManager()->closeAllOpenGroups();
    }

    pf::Ref<VXIndexMark> markFor(const QString& name)
    {
        auto record = VXIndexRecord::indexRecordWithSoup(model_->textModel()->soup());
        record->setName(pf::AttributedString::create(name + QChar(0x0003)).get());
        index_->addRecord(record.get());
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            record->soupKey(), QString(), VXIndexMarkType::indexMarkTypeWithValue(0),
            VXIndexMarkScope::indexMarkScopeWithValue(0), 0, QString(), QString());
    }

    // The record's marks in the main text, each with the word after it.
    std::vector<QString> marksOf(const QString& recordID, int length) const
    {
        std::vector<QString> found;
        const pf::AttributedString* text = model_->mainTextString();
        const QString plain = text->string();
        for (int at = 0; at < plain.size(); ++at)
            if (plain.at(at) == QChar(VXIndexMarkCharacter))
                if (auto* mark = dynamic_cast<VXIndexMark*>(text->attributeAtIndex(kInlineIndexMarkKey, at, nullptr));
                    mark && mark->recordID() == recordID)
                    found.push_back(plain.mid(at + 1, length));
        return found;
    }

    pf::Ref<VXTarsinDocument> document_;
    VXTarsinDocumentModel* model_ = nullptr;
    pf::Ref<VXIndex> index_;
};

// Counted with Qt's own expressions, apart from the find engine.
int occurrences(const QString& text, const QString& word, VXMatchOptions options)
{
    QString pattern = QRegularExpression::escape(word);
    if (options & VXMatchWholeWords)
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
    QRegularExpression expression(pattern, (options & VXMatchIgnoreCase) ? QRegularExpression::CaseInsensitiveOption
                                                                         : QRegularExpression::NoPatternOption);
    int count = 0;
    for (auto it = expression.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

TEST_F(QuickIndexMarking, EachOccurrenceGetsOneFreshMarkAndOneUndoTakesThemAllBack)
{
    putInFront(QString::fromUtf8(kWords));
    const struct {
        const char* word;
        VXMatchOptions options;
    } cases[] = {{"apple", 0},
                 {"apple", VXMatchIgnoreCase},
                 {"apple", VXMatchIgnoreCase | VXMatchWholeWords},
                 {"plum", VXMatchWholeWords},
                 {"plum", VXMatchIgnoreCase | VXMatchWholeWords},
                 {"Plum", VXMatchIgnoreCase},
                 {"fig", VXMatchWholeWords},
                 {"pineapple tart", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromUtf8(c.word);
        const QString before = model_->mainTextString()->string();
        const int expected = occurrences(before, word, c.options);
        pf::Ref<VXIndexMark> mark = markFor(word);
        const VXQuickIndexMarkAllResult result = VXMarkAllOccurrencesOfWord(model_, word, c.options, mark.get());
        EXPECT_FALSE(result.stopped);
        EXPECT_EQ(result.marked, uint64_t(expected));
        const std::vector<QString> marks = marksOf(mark->recordID(), int(word.size()));
        ASSERT_EQ(marks.size(), size_t(expected));
        QSet<QString> unique;
        const pf::AttributedString* text = model_->mainTextString();
        for (const QString& after : marks)
            EXPECT_EQ(after.compare(word, (c.options & VXMatchIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive), 0)
                << after.toStdString();
        for (int at = 0; at < text->string().size(); ++at)
            if (auto* m = dynamic_cast<VXIndexMark*>(text->attributeAtIndex(kInlineIndexMarkKey, at, nullptr));
                m && m->recordID() == mark->recordID())
                unique.insert(m->uniqueIdentification());
        EXPECT_EQ(unique.size(), marks.size()) << "each mark its own";
        if (expected > 0) {
            EXPECT_EQ(text->string().mid(int(result.lastMatch.location), int(result.lastMatch.length)).toLower(),
                      word.toLower());
        }

        // Again: every occurrence has its mark already.
        EXPECT_EQ(VXMarkAllOccurrencesOfWord(model_, word, c.options, mark.get()).marked, 0u);

        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undo();
        EXPECT_EQ(model_->mainTextString()->string(), before) << "one undo step";
    }
}

TEST_F(QuickIndexMarking, ASearchTheBudgetStopsSaysSoAndMarksNothingMore)
{
    putInFront(QString::fromUtf8(kWords));
    const QString before = model_->mainTextString()->string();
    pf::Ref<VXIndexMark> mark = markFor(QStringLiteral("fig"));
    const VXQuickIndexMarkAllResult result =
        VXMarkAllOccurrencesOfWord(model_, QStringLiteral("fig"), VXMatchIgnoreCase, mark.get(), VXRegexWorkBudget{0, 0});
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(result.marked, 0u);
    EXPECT_EQ(model_->mainTextString()->string(), before);
}

TEST_F(QuickIndexMarking, AWordMetAHundredThousandTimesIsMarkedEverywhereAndUndoneInOneStep)
{
    QString words;
    words.reserve(400'000);
    // Ten to a paragraph.
    for (int i = 0; i < 10'000; ++i)
        words += QStringLiteral("fig fig fig fig fig fig fig fig fig fig\r");
    putInFront(words);
    const QString before = model_->mainTextString()->string();
    pf::Ref<VXIndexMark> mark = markFor(QStringLiteral("fig"));
    const VXQuickIndexMarkAllResult result =
        VXMarkAllOccurrencesOfWord(model_, QStringLiteral("fig"), VXMatchWholeWords, mark.get());
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.marked, 100'000u);
    EXPECT_EQ(model_->mainTextString()->length(), uint64_t(before.size()) + 100'000);
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(model_->mainTextString()->string(), before);
}

} // namespace
