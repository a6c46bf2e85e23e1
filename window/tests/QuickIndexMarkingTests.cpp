// Marking a word everywhere from the quick index: a table of words and
// options against the occurrences counted apart from the find engine, one
// undo step back to the text as it was, no second mark of a record before a
// word, a search the budget stops, a word met 100,000 times, and the index
// generated from the marks against the pages pdftotext finds the words on
// in tarsin-preview's PDF.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/index/VXQuickIndexMarking.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"

#include "pf/MutableAttributedString.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <set>

namespace {

using doctest::DocumentTest;

// The forms are mixed on purpose: other cases, plurals, and "apple" inside "pineapple", so each
// option changes the count. The closing \r ends the paragraph, keeping the sample's own first
// paragraph apart from these words.
constexpr const char* kWords = "Apple pie and apple tart with pineapple. APPLE sauce and plum jam. "
                               "Plum plums plum; PLUM cake. Fig figs fig, a fig tree.\r";

// Each test gets a freshly opened sample with one empty index. The tests put words in front with
// putInFront, take a mark from markFor, and read the result back out of the main text.
class QuickIndexMarking : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        model_ = document_->documentModel();
        // With the style set's default index style, as a new index has.
        auto attributes = pf::MutableDictionary::create();
        VXStyleSet* styleSet = model_->styleSet();
        // Either the style set or its array of index styles may be null; the index is then made
        // without an "index-style" entry.
        if (VXStyle* style =
                styleSet && styleSet->indexStylesArray() ? styleSet->indexStylesArray()->defaultStyle() : nullptr)
            attributes->setObjectForKey(pf::Ref<pf::Object>(style), QStringLiteral("index-style"));
        index_ = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            model_->textModel()->soup(), pf::AttributedString::create(QStringLiteral("Terms") + QChar(0x0003)).get(),
            attributes.get());
        // The index joins the text model here, before markFor adds records to it.
        model_->textModel()->addDocumentIndex(index_);
    }
    void TearDown() override
    {
        // Google Test runs TearDown even when an ASSERT in SetUp failed, so the document may be
        // null here.
        if (document_)
            document_->close();
    }

    // The words go in front of the sample's text, as one change.
    void putInFront(const QString& words)
    {
        // The new words take the attributes of the text's first character, so the main text must
        // not be empty. The zero-length range at 0 makes the replacement a pure insertion.
        pf::MutableAttributedString* text = model_->mainTextString();
        model_->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
                .get(),
            pf::AttributedString::create(words, pf::Ref<pf::Dictionary>(text->attributesAtIndex(0, nullptr))).get());
        // Closes the insertion's undo group, so that a later undo() takes back the marking alone
        // and leaves these words in place.
        model_->undoManager()->closeAllOpenGroups();
    }

    // Adds a new record on each call, even for a name used before. A test that marks "plum" twice
    // therefore gets two record IDs, and marksOf can tell the marks of one case from those of
    // another.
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
        // A mark is one character in the text with its VXIndexMark object as an attribute at the
        // same index; both are checked, then the record. The marked word starts at the next index,
        // so a second mark wrongly put before the same word would show up in the returned string
        // instead of the word's first letter.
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
    // Borrowed from document_, which has to outlive it.
    VXTarsinDocumentModel* model_ = nullptr;
    pf::Ref<VXIndex> index_;
};

// Counted with Qt's own expressions, apart from the find engine.
int occurrences(const QString& text, const QString& word, VXMatchOptions options)
{
    // Escaped, so that a word with characters special to a regular expression is counted
    // literally.
    QString pattern = QRegularExpression::escape(word);
    // The lookarounds consume nothing, so words parted by a single space are both counted. For
    // "apple", the "e" before it rules out "pineapple", and for "plum" the "s" after it rules out
    // "plums". Without Qt's Unicode option \w covers ASCII only, which suits the ASCII words used
    // here.
    if (options & VXMatchWholeWords)
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
    QRegularExpression expression(pattern, (options & VXMatchIgnoreCase) ? QRegularExpression::CaseInsensitiveOption
                                                                         : QRegularExpression::NoPatternOption);
    int count = 0;
    // The matches do not overlap, and next() in the loop header is what moves on to the following
    // one.
    for (auto it = expression.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// Each round compares three things with the independent count: the number reported, the marks
// found in the text, and the distinct identifications among them. It then undoes the marking, so
// the next case starts from unmarked text.
TEST_F(QuickIndexMarking, EachOccurrenceGetsOneFreshMarkAndOneUndoTakesThemAllBack)
{
    putInFront(QString::fromUtf8(kWords));
    // Within kWords alone the cases give 2, 4, 3, 2, 4, 5, 2 and 0. "apple" matches twice as typed
    // (once inside "pineapple"), four times ignoring case, and three times as a whole word
    // ignoring case. Matches in the sample's own text would add to these, which is why the
    // expected number is computed rather than written down.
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
        // Counted before marking, on text that has none of this case's marks in it yet.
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
        // marksOf returns only the words, so a second pass gathers the identifications. The set
        // folds equal ones together, and its size falls below the number of marks if two share
        // one.
        for (int at = 0; at < text->string().size(); ++at)
            if (auto* m = dynamic_cast<VXIndexMark*>(text->attributeAtIndex(kInlineIndexMarkKey, at, nullptr));
                m && m->recordID() == mark->recordID())
                unique.insert(m->uniqueIdentification());
        EXPECT_EQ(unique.size(), marks.size()) << "each mark its own";
        // Without a match there is no last match to look at. The location is read against the text
        // after marking, where each mark inserted earlier has moved it on by one character. Both
        // sides are lowered because a match may differ from the word in case.
        if (expected > 0) {
            EXPECT_EQ(text->string().mid(int(result.lastMatch.location), int(result.lastMatch.length)).toLower(),
                      word.toLower());
        }

        // Again: every occurrence has its mark already.
        EXPECT_EQ(VXMarkAllOccurrencesOfWord(model_, word, c.options, mark.get()).marked, 0u);

        // The marking's group has to be closed before undo(). If the marks were separate steps, a
        // single undo would leave some of them behind and the comparison with the earlier text
        // would fail.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undo();
        EXPECT_EQ(model_->mainTextString()->string(), before) << "one undo step";
    }
}

TEST_F(QuickIndexMarking, ASearchTheBudgetStopsSaysSoAndMarksNothingMore)
{
    // These words hold "fig" four times ignoring case, so a result of zero marks comes from the
    // stop and not from a lack of matches.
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
    // Ten words of three letters, nine spaces and the \r make 40 characters a paragraph, times
    // 10,000 paragraphs.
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
    // Each mark lengthens the text by exactly one character. The exact totals also rely on the
    // sample having no lowercase whole word "fig" of its own.
    EXPECT_EQ(model_->mainTextString()->length(), uint64_t(before.size()) + 100'000);
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(model_->mainTextString()->string(), before);
}

// The text pdftotext reads on each page of the PDF tarsin-preview makes of
// the package; empty when either program failed.
std::vector<QString> previewPages(const QString& package, const QString& folder)
{
    // The link /proc/self/exe resolves to the running test program, and canonicalPath() gives its
    // folder. The preview program is expected in a "preview" folder beside that one, so moving
    // either build folder breaks this path.
    const QString program =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/../preview/tarsin-preview");
    const QString pdf = folder + QStringLiteral("/preview.pdf");
    QProcess draw;
    draw.start(program, {package, pdf});
    // waitForFinished is also false when the program could not be started or ran past five
    // minutes. The caller's check on the number of pages then ends the test.
    if (!draw.waitForFinished(300000) || draw.exitCode() != 0)
        return {};
    QProcess text;
    // "-layout" keeps an index entry's name and page numbers on one line, as the caller's
    // expression needs; the final "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(120000);
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QChar(u'\f'));
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // piece that is no page. Empty output splits into one empty piece, which is dropped too and
    // leaves no pages.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.pop_back();
    return {pages.begin(), pages.end()};
}

// The page numbers an index line lists after the name: "3, 5–7" is 3, 5,
// 6 and 7.
std::set<int> listedPages(const QString& locators)
{
    std::set<int> pages;
    for (const QString& part : locators.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Accepts a hyphen or an en dash. A single number such as "3" has no dash, so front and
        // back are the same piece and the range is that one page.
        const QStringList ends = part.trimmed().split(QRegularExpression(QStringLiteral("[-\u2013]")));
        const int first = ends.front().toInt(), last = ends.back().toInt();
        // toInt() gives 0 for a piece that is not a number, such as the blank left after a
        // trailing comma, and page > 0 skips it.
        for (int page = first; page > 0 && page <= last; ++page)
            pages.insert(page);
    }
    return pages;
}

// The pages come from two sides: those the index lists, and those whose drawn text holds the word.
// Both are read from the same PDF, made from the saved document.
TEST_F(QuickIndexMarking, TheGeneratedIndexListsThePagesPdftotextFindsTheWordOn)
{
    // Twelve lines to a paragraph, the words on some lines only; enough
    // paragraphs for several pages.
    QString words;
    for (int paragraph = 0; paragraph < 24; ++paragraph) {
        for (int line = 0; line < 12; ++line) {
            // Runs from 0 to 287. "okapi" falls on 7 lines (7, 48, ... 253), "Quokka" on 6 (11,
            // 64, ... 276) and "quokkas" on 4 (20, 87, 154, 221). The plural must be neither
            // marked nor found, as "quokka" is searched as a whole word.
            const int n = paragraph * 12 + line;
            words += QStringLiteral("Line %1 of the long book tells of nothing much at all, ").arg(n);
            if (n % 41 == 7)
                words += QStringLiteral("an okapi, ");
            if (n % 53 == 11)
                words += QStringLiteral("a Quokka, ");
            if (n % 67 == 20)
                words += QStringLiteral("some quokkas, ");
        }
        words += QChar(u'\r');
    }
    putInFront(words);
    const struct {
        const char* word;
        VXMatchOptions options;
    } cases[] = {{"okapi", 0}, {"quokka", VXMatchIgnoreCase | VXMatchWholeWords}};
    uint64_t marked = 0;
    for (const auto& c : cases) {
        pf::Ref<VXIndexMark> mark = markFor(QString::fromUtf8(c.word));
        const uint64_t made = VXMarkAllOccurrencesOfWord(model_, QString::fromUtf8(c.word), c.options, mark.get()).marked;
        ASSERT_GT(made, 0u);
        marked += made;
    }
    // In a window, whose layout gives the marks their pages; the index
    // right after the words, before the sample's own text.
    auto shown = std::make_unique<doctest::PaneWindowFixture>(document_);
    uitest::settle();
    // Each mark inserted among the words pushes their end on by one character. With 7 marks for
    // "okapi" and 6 for "quokka" the index goes 13 characters past words.size(); this holds as
    // long as the sample's own text has neither word.
    const uint64_t after = uint64_t(words.size()) + marked;
    model_->insertIndexAtLocationForDocumentIndex(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(after), 0))
            .get(),
        index_.get());

    // The preview program is a separate process that reads the package from disk, so the index has
    // to be inserted before this save.
    const QString saved = path(QStringLiteral("Indexed.tarsin"));
    ASSERT_TRUE(document_->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                                VXTarsinDocument::kSaveAsOperation, nullptr));
    const std::vector<QString> pages = previewPages(saved, folder());
    // Also stops the test when previewPages returned nothing.
    ASSERT_GT(pages.size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromUtf8(c.word);
        // The index's line: the name, then its pages.
        const QRegularExpression entry(QStringLiteral("^\\s*") + QRegularExpression::escape(word) +
                                           QStringLiteral("[,\\s]+([0-9][0-9,\\s\u2013-]*)$"),
                                       QRegularExpression::MultilineOption);
        std::set<int> listed, found;
        for (size_t page = 0; page < pages.size(); ++page) {
            // A copy, as the index line is cut out of it below while the next case still needs the
            // page whole.
            QString text = pages[page];
            const QRegularExpressionMatch line = entry.match(text);
            if (line.hasMatch()) {
                listed = listedPages(line.captured(1));
                // The index entry itself contains the word. Left in, it would count the index's
                // own page as one where the word occurs.
                text.remove(line.capturedStart(), line.capturedLength());
            }
            // Uses the same options as the marking, so both sides agree on what counts as the
            // word. Page numbers start at 1, the vector at 0.
            if (occurrences(text, word, c.options) > 0)
                found.insert(int(page) + 1);
        }
        // Two empty sets would compare equal, so this keeps the next check from passing when the
        // word was found nowhere.
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(listed, found);
    }
}

} // namespace
