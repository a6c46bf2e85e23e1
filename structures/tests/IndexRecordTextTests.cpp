// An index's records written as indented text and read back: the written
// text of a known tree against a committed file, the reading of line ends,
// indents and limits, and the adding of records that are not there yet.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexRecordText.h"

#include "foundation/undo/VXUndoManager.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace structurestest;

namespace {

// Gives each test a fresh soup with an undo manager, plus helpers to build a tree of records and
// flatten it again. The tests run the round trip in pieces: records are written as text, text is
// parsed into levelled lines, and lines are added to an index, where names already present under
// the same parent are reused. A parse reports either a failure with no lines, or lines with a list
// of adjustments, so the tests check the failure before they use the lines.
class IndexRecordTextTest : public ::testing::Test {
protected:
    void SetUp() override { soup_->setUndoManager(undo_.get()); }

    pf::Ref<VXIndex> newIndex()
    {
        return VXIndex::indexWithSoupNameIndexDisplayAttributes(
            soup_.get(), styledText(QStringLiteral("Names") + eotString()).get(), nullptr);
    }

    // The name is stored with its end-of-text mark, so an empty name still holds that mark. The
    // record is returned so that a test can hang further records under it.
    pf::Ref<VXIndexRecord> record(const QString& name, VXIndexRecordContainer* parent)
    {
        auto made = VXIndexRecord::indexRecordWithSoup(soup_.get());
        made->setName(styledText(name + eotString()).get());
        parent->addRecord(made.get());
        return made;
    }

    // The tree as (level, name) pairs in stored order.
    static std::vector<std::pair<int, QString>> tree(const VXIndexRecordContainer* container, int level = 0)
    {
        // Depth first: a record comes before its own records, and those before its next sibling.
        // An alpha holding shared gives (0, alpha), (1, shared).
        std::vector<std::pair<int, QString>> found;
        pf::Ref<pf::Array> records = container->records();
        // A container without records may answer null, so the pointer is tested before the count.
        for (size_t i = 0; records && i < records->count(); ++i) {
            auto* child = dynamic_cast<VXIndexRecord*>(records->objectAtIndex(i));
            QString name = child->name()->string();
            // Drops the end-of-text mark that every stored name ends in, leaving the bare name to
            // compare.
            name.chop(1);
            found.emplace_back(level, name);
            for (auto& below : tree(child, level + 1))
                found.push_back(std::move(below));
        }
        return found;
    }

    static QString fixture()
    {
        // The path hangs on an environment variable; if it is unset the path starts at the root
        // and the open fails. The file is read without text translation, so its carriage returns
        // arrive as they are.
        QFile file(qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/structures/tests/fixtures/index-records.txt"));
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns a string. After a failed open the text is empty and the callers' comparisons
        // fail too.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return QString::fromUtf8(file.readAll());
    }

    // Declared before the soup so that it is destroyed after it: the soup is given only a plain
    // pointer.
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
};

TEST_F(IndexRecordTextTest, SiblingsSortCaseInsensitivelyAndAnUnnamedRecordIsSkippedWithItsRecordsWritten)
{
    auto index = newIndex();
    record(QStringLiteral("beta"), index.get());
    auto unnamed = record(QString(), index.get());
    record(QStringLiteral("zeta"), unnamed.get());
    auto alpha = record(QStringLiteral("Alpha"), index.get());
    record(QStringLiteral("gamma"), alpha.get());
    // A tab means a level and a line end means the next record, so inside a name both are written
    // as spaces.
    record(QStringLiteral("with\ttab and\nline end"), alpha.get());
    // The unnamed record gives no line, but zeta keeps the single tab of its own level and so
    // follows beta in the text.
    EXPECT_EQ(VXIndexRecordsAsIndentedText(index.get()),
              QStringLiteral("Alpha\r\tgamma\r\twith tab and line end\rbeta\r\tzeta\r"));
}

TEST_F(IndexRecordTextTest, ATreeIsWrittenAsTheCommittedFileAndReadBackAsTheSameTree)
{
    // Made out of order: the text is sorted.
    auto index = newIndex();
    auto hebrew = record(QStringLiteral("עברית"), index.get());
    record(QStringLiteral("שורש"), hebrew.get());
    auto ecole = record(QStringLiteral("École"), index.get());
    record(QStringLiteral("classe"), ecole.get());
    record(QStringLiteral("beta"), index.get());
    auto alpha = record(QStringLiteral("Alpha"), index.get());
    record(QStringLiteral("Ωmega"), alpha.get());
    auto gamma = record(QStringLiteral("gamma"), alpha.get());
    record(QStringLiteral("delta"), gamma.get());
    const QString text = VXIndexRecordsAsIndentedText(index.get());
    EXPECT_EQ(text, fixture());

    auto again = newIndex();
    // The file is parsed, not the text just made, so reading is tested against the committed
    // bytes.
    const VXIndexRecordTextParse parse = VXParseIndexRecordText(fixture());
    ASSERT_TRUE(parse.failure.isEmpty());
    EXPECT_TRUE(parse.adjustments.isEmpty());
    EXPECT_EQ(VXAddIndexRecordTextLines(again.get(), soup_.get(), parse.lines), 9u);
    EXPECT_EQ(VXIndexRecordsAsIndentedText(again.get()), text);
    // Read a second time, the file adds nothing.
    EXPECT_EQ(VXAddIndexRecordTextLines(again.get(), soup_.get(), parse.lines), 0u);
    // Counts the tree itself, since a returned 0 alone would not show that no record was doubled.
    EXPECT_EQ(tree(again.get()).size(), 9u);
}

TEST_F(IndexRecordTextTest, LinesAreReadWhateverTheirEndsWithEmptyAndTabOnlyLinesSkippedAndDeepLinesKept)
{
    using Lines = std::vector<std::pair<uint64_t, QString>>;
    // Each case gives the levels after correction and the number of lines that had to be moved.
    // Indents are judged against earlier ones: after "a", a "b" with three tabs goes to level 1, a
    // "c" with three tabs becomes its sibling, and a "d" with one tab is there already, making two
    // adjustments. With four tabs "c" would go below "b", to level 2.
    const struct {
        const char* name;
        QString text;
        Lines lines;
        int adjustments;
    } cases[] = {
        {"carriage returns", QStringLiteral("a\r\tb\rc"), {{0, "a"}, {1, "b"}, {0, "c"}}, 0},
        {"line feeds", QStringLiteral("a\n\tb\nc\n"), {{0, "a"}, {1, "b"}, {0, "c"}}, 0},
        {"CR LF", QStringLiteral("a\r\n\tb\r\nc\r\n"), {{0, "a"}, {1, "b"}, {0, "c"}}, 0},
        {"empty and tab-only lines", QStringLiteral("\r\na\r\r\t\t\n\tb\n\n"), {{0, "a"}, {1, "b"}}, 0},
        {"a first line with one tab", QStringLiteral("\ta"), {{0, "a"}}, 1},
        {"a first line with two tabs", QStringLiteral("\t\ta\r\t\tb"), {{0, "a"}, {0, "b"}}, 2},
        {"a child three levels in", QStringLiteral("a\r\t\t\tb\r\t\t\tc\r\td"), {{0, "a"}, {1, "b"}, {1, "c"}, {1, "d"}}, 2},
        {"back out past a deep line", QStringLiteral("a\r\t\t\tb\r\t\t\t\tc\rd"), {{0, "a"}, {1, "b"}, {2, "c"}, {0, "d"}}, 2},
        {"spaces are part of the name", QStringLiteral("  a \r\t b"), {{0, "  a "}, {1, " b"}}, 0},
        {"a tab within a name", QStringLiteral("a\tb\r\tc\u2028d"), {{0, "a b"}, {1, "c d"}}, 0},
        {"nothing but blanks", QStringLiteral("\r\n\t\r\t\t\n"), {}, 0},
    };
    for (const auto& c : cases) {
        const VXIndexRecordTextParse parse = VXParseIndexRecordText(c.text);
        // Text with nothing but blanks gives no lines, and that is not a failure.
        EXPECT_TRUE(parse.failure.isEmpty()) << c.name;
        Lines got;
        for (const auto& line : parse.lines)
            got.emplace_back(line.level, line.name);
        EXPECT_EQ(got, c.lines) << c.name;
        EXPECT_EQ(parse.adjustments.size(), c.adjustments) << c.name;
    }
}

TEST_F(IndexRecordTextTest, TheLimitsRefuseTheWholeTextOrKeepADeepLineAtTheDeepestLevel)
{
    // A staircase past the levels taken: the lines below the deepest stay there.
    QString stairs;
    // Each line has one tab more than the line before. Levels run from 0 to the maximum less one,
    // so the last three lines are too deep, giving three adjustments and four lines at the deepest
    // level.
    for (uint64_t level = 0; level < kVXIndexRecordTextMaximumDepth + 3; ++level)
        stairs += QString(qsizetype(level), QLatin1Char('\t')) + QStringLiteral("r%1\r").arg(level);
    VXIndexRecordTextParse parse = VXParseIndexRecordText(stairs);
    ASSERT_TRUE(parse.failure.isEmpty());
    ASSERT_EQ(parse.lines.size(), kVXIndexRecordTextMaximumDepth + 3);
    EXPECT_EQ(parse.lines.back().level, kVXIndexRecordTextMaximumDepth - 1);
    EXPECT_EQ(parse.adjustments.size(), 3);
    auto index = newIndex();
    // The names all differ, so lines pushed onto the same level still become separate records.
    EXPECT_EQ(VXAddIndexRecordTextLines(index.get(), soup_.get(), parse.lines), kVXIndexRecordTextMaximumDepth + 3);
    const auto added = tree(index.get());
    EXPECT_EQ(added.back().first, int(kVXIndexRecordTextMaximumDepth) - 1);
    EXPECT_EQ(added[added.size() - 2].first, int(kVXIndexRecordTextMaximumDepth) - 1);

    const QString longName(qsizetype(kVXIndexRecordTextMaximumNameLength + 1), QLatin1Char('x'));
    // The failure counts lines from 1, and the valid first line is thrown away with the rest. The
    // check after it shows that a name of exactly 1000 characters is still taken.
    parse = VXParseIndexRecordText(QStringLiteral("a\r\t") + longName);
    EXPECT_EQ(parse.failure, QStringLiteral("line 2 names a record longer than 1000 characters"));
    EXPECT_TRUE(parse.lines.empty());
    EXPECT_TRUE(VXParseIndexRecordText(QStringLiteral("a\r\t") + longName.left(1000)).failure.isEmpty());

    QString many;
    // The loop runs once past the maximum. All names are the same, so the limit counts lines, not
    // different names.
    for (uint64_t i = 0; i <= kVXIndexRecordTextMaximumRecords; ++i)
        many += QStringLiteral("r\n");
    parse = VXParseIndexRecordText(many);
    EXPECT_EQ(parse.failure, QStringLiteral("the text names more than 100000 records"));
    EXPECT_TRUE(parse.lines.empty());
}

TEST_F(IndexRecordTextTest, NamesAreMatchedAmongTheParentsOwnRecordsOnly)
{
    auto index = newIndex();
    auto alpha = record(QStringLiteral("alpha"), index.get());
    record(QStringLiteral("shared"), alpha.get());
    auto beta = record(QStringLiteral("beta"), index.get());
    auto deeper = record(QStringLiteral("inner"), beta.get());
    record(QStringLiteral("deep"), deeper.get());
    // "shared" is under alpha, "deep" deeper under beta: both are new
    // under beta; "alpha" itself is found.
    const VXIndexRecordTextParse parse =
        VXParseIndexRecordText(QStringLiteral("beta\r\tshared\r\tdeep\r\tinner\ralpha\r\tshared\r"));
    // Found are beta, its inner, alpha and alpha's shared; made are shared and deep directly under
    // beta.
    EXPECT_EQ(VXAddIndexRecordTextLines(index.get(), soup_.get(), parse.lines), 2u);
    // Stored order, not sorted: new records go after inner, and alpha stays first although the
    // text names it last.
    const std::vector<std::pair<int, QString>> expected = {
        {0, "alpha"}, {1, "shared"}, {0, "beta"}, {1, "inner"}, {2, "deep"}, {1, "shared"}, {1, "deep"}};
    EXPECT_EQ(tree(index.get()), expected);
}

} // namespace
