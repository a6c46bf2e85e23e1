// Selections kept across a table's restructuring or a deletion from the
// main text, on the sample's table and text: a table of cases each.

#include "multipart-editing/revalidation/VXDocumentTextRangeRevalidation.h"
#include "multipart-editing/tests/MultipartTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/tables/VXNewTableCell.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Checks which place two revalidation functions put a stored selection in once its table or text
// has shrunk, and that they return null when the selection can stay as it is. The fixture finds
// the sample's first table and keeps its row groups and start offset. The table tests then pass a
// shortened row array, and the deletion test passes just the deleted range. The model's text is
// not edited here, so expected offsets are those of the unchanged text.
pf::Ref<VXDocumentTextRange> cellCaret(uint64_t tableOffset, uint64_t cell, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cell, offset), 0));
}

// Offset and length count characters of the main text; a length of 0 makes a caret.
pf::Ref<VXDocumentTextRange> mainRange(uint64_t start, uint64_t length)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(start, length));
}

class Revalidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        const pf::AttributedString* main = doc.model->mainTextString();
        // Each table row is one character of the main text carrying its row group as an attribute.
        // The scan collects the first unbroken run of such characters and stops at the first
        // character after it, so a later table is not mixed in. A table at offsets 40 to 42 would
        // give tableStart 40 and three groups.
        for (uint64_t i = 0; i < main->length(); ++i)
            if (auto* group = pf::as<VXNewTableRowGroup>(main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))) {
                if (groups.empty())
                    tableStart = i;
                groups.push_back(pf::Ref<VXNewTableRowGroup>(group));
            } else if (!groups.empty()) {
                break;
            }
        // The cases need a second row to drop and a second cell to fall back from. A fatal failure
        // here keeps the test body from running.
        ASSERT_GE(groups.size(), 2u);
        ASSERT_GE(groups[0]->cellCount(), 2u);
    }
    // One character per row, so the length of the table's range is its row count.
    pf::Ref<VXDocumentTextRange> table() const { return mainRange(tableStart, groups.size()); }

    OpenedDocument doc;
    // Kept in text order: groups[i] sits at main text offset tableStart + i.
    VXTableRowGroupArray groups;
    uint64_t tableStart = 0;
};

TEST_F(Revalidation, CaretsInCellsOfARestructuredTable)
{
    const uint64_t cells = groups[0]->cellCount();
    const uint64_t firstLength = groups[0]->cellAtIndex(0)->contents()->length();
    // Dropping rows is played by handing over a shorter array; the table range passed with it
    // still has its old length.
    const VXTableRowGroupArray firstRowOnly{groups[0]};
    // With 3 cells in the row, a caret in cell 6 goes to cell 2, the last one. With only the first
    // row left, a caret at tableStart + 1 goes back to tableStart. A caret beyond a cell's text
    // lands at length - 1, before the cell's final character.
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> caret;
        VXTableRowGroupArray rows;
        // none: the caret stays
        pf::Ref<VXDocumentTextRange> expected;
    } cases[] = {
        {"a cell past the row's last", cellCaret(tableStart, cells + 3, 0), groups,
         cellCaret(tableStart, cells - 1, 0)},
        {"a row past the table's last", cellCaret(tableStart + 1, 0, 0), firstRowOnly, cellCaret(tableStart, 0, 0)},
        {"past the cell's text", cellCaret(tableStart, 0, firstLength + 4), groups,
         cellCaret(tableStart, 0, firstLength - 1)},
        {"inside the cell's text", cellCaret(tableStart, 0, 0), groups, nullptr},
        {"in another table", cellCaret(tableStart + groups.size() + 10, 0, 0), groups, nullptr},
        {"outside any table", mainRange(3, 0), groups, nullptr},
    };
    for (const Case& c : cases) {
        pf::Ref<VXDocumentTextRange> got =
            VXLocationByEnsuringValidityAfterModifyingTableInRangeTableRows(c.caret.get(), table().get(), c.rows);
        if (!c.expected)
            EXPECT_EQ(got, nullptr) << c.what;
        else
            EXPECT_TRUE(got && got->isEqualToDocumentTextRange(c.expected.get()))
                << c.what << ": " << (got ? got->description().toStdString() : std::string("none"));
    }
}

TEST_F(Revalidation, AWholeCellSelectionEndsAtTheLastCell)
{
    // An index, not a count: 2 for a row of three cells.
    const uint64_t last = groups[0]->cellCount() - 1;   // one row left
    // This location lies at the table's own level, not inside a cell, so its fine range counts
    // cells instead of characters.
    pf::Ref<VXDocumentTextRange> cells = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableInline(tableStart, 1), 0));
    const VXTableRowGroupArray firstRowOnly{groups[0]};
    pf::Ref<VXDocumentTextRange> wide = cells->locationBySettingFineRange(pf::makeRange(1, last + 5));
    pf::Ref<VXDocumentTextRange> got =
        VXLocationByEnsuringValidityAfterModifyingTableInRangeTableRows(wide.get(), table().get(), firstRowOnly);
    ASSERT_TRUE(got);
    // The start stays and the end is pulled back to the last cell's index. With three cells, last
    // is 2: the range from 1 with length 7 ends at 8, is cut to end at 2, and so keeps length 1.
    EXPECT_EQ(got->fineRange(), pf::makeRange(1, last - 1));
    // This range already ends at the last index, so nothing has to change and null is expected.
    pf::Ref<VXDocumentTextRange> within = cells->locationBySettingFineRange(pf::makeRange(0, last));
    EXPECT_EQ(VXLocationByEnsuringValidityAfterModifyingTableInRangeTableRows(within.get(), table().get(), firstRowOnly),
              nullptr);
}

TEST_F(Revalidation, LocationsAfterADeletionFromTheMainText)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    // Covers offsets 10 to 15; a caret at 12 has lost its surroundings and collapses to 10.
    pf::Ref<VXDocumentTextRange> deleted = mainRange(10, 5);
    EXPECT_TRUE(VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(mainRange(12, 0).get(), deleted.get(), main)
                    ->isEqualToDocumentTextRange(mainRange(10, 0).get()));
    // Null, not 25: the function mends places that became invalid and does not shift those behind
    // the deletion.
    EXPECT_EQ(VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(mainRange(30, 0).get(), deleted.get(), main),
              nullptr);

    // A note whose anchor is gone: its cached place while that exists, else
    // the zero range.
    auto goneNote = [](VXTextLocation cached) {
        // The ID is one no note of the sample is expected to have, so only the cached place can
        // help. The offset 2 inside the note is dropped from the result.
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(999999, cached)), pf::makeRange(2, 0));
    };
    pf::Ref<VXDocumentTextRange> toCached = VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(
        goneNote(VXTextLocationMakePlain(8)).get(), deleted.get(), main);
    ASSERT_TRUE(toCached);
    EXPECT_TRUE(toCached->isEqualToDocumentTextRange(mainRange(8, 0).get()));
    pf::Ref<VXDocumentTextRange> toZero = VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(
        goneNote(VXTextLocationMakePlain(main->length() + 50)).get(), deleted.get(), main);
    ASSERT_TRUE(toZero);
    EXPECT_TRUE(toZero->isEqualToDocumentTextRange(VXDocumentTextRange::zeroRange().get()));

    // A header whose page range began just after the deleted break.
    pf::Ref<VXDocumentTextRange> inHeader = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 15), pf::makeRange(1, 0));
    // The header's page range starts at 15, exactly where the deletion 10 + 5 ends, so the header
    // can no longer be relied on and the caret goes to the main text at 15.
    pf::Ref<VXDocumentTextRange> moved =
        VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(inHeader.get(), deleted.get(), main);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->isEqualToDocumentTextRange(mainRange(15, 0).get()));
    // A range start of 40 does not touch the deletion's end, so the header selection stands.
    pf::Ref<VXDocumentTextRange> laterHeader = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 40), pf::makeRange(1, 0));
    EXPECT_EQ(VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(laterHeader.get(), deleted.get(), main),
              nullptr);
}

} // namespace
