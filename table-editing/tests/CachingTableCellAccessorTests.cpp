// Batched edits of table cells in a text: one row-group copy per stretch of
// edits, the text's own row group edited, rendered edits stored back.

#include "table-editing/access/VXCachingTableCellAccessor.h"

#include "structures/testing/TableTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

// Initializes the character database once, before the first test runs.
class TableEditingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXUDB_Initialize(); }
};
// Registered during static initialization, ahead of the tests. GoogleTest takes ownership of the
// environment, so it must not be deleted here; the variable exists only to make the call happen.
[[maybe_unused]] auto* const tableEditingEnvironment = ::testing::AddGlobalTestEnvironment(new TableEditingEnvironment);

// "x", a table of two row groups (a|b, c|d), "y".
pf::Ref<pf::MutableAttributedString> textWithTable(VXTableRowGroupArray* rowGroups)
{
    *rowGroups = tabletest::makeTextTable(tabletest::makeDefinition(nullptr), {{"a", "b"}, {"c", "d"}});
    // Each row group takes up one character: "x" is at offset 0, the row groups at 1 and 2, and
    // "y" at 3. The locations in the tests rest on this.
    auto text = pf::MutableAttributedString::create("x");
    text->appendAttributedString(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(*rowGroups, nullptr).get());
    text->appendAttributedString(pf::AttributedString::create("y").get());
    return text;
}

// Gives null when the offset holds no row group. It reads the text anew on each call, so a test
// sees what is stored at that moment.
VXNewTableRowGroup* rowGroupAt(const pf::MutableAttributedString* text, uint64_t offset)
{
    return dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
}

} // namespace

TEST(CachingTableCellAccessor, EditsInOneRowGroupCopyItOnceAndChangeTheTextsOwnRowGroup)
{
    VXTableRowGroupArray original;
    auto text = textWithTable(&original);
    auto accessor = VXCachingTableCellAccessor::initWithContainerString(text.get());
    // Offset 1 is the first row group and the next number picks the cell, so this is "a" and (1,
    // 1, 0) is "b".
    VXNewTableCell* a = accessor->editableTableCellForTextLocation(VXTextLocationMakeTableCell(1, 0, 0));
    ASSERT_TRUE(a);
    // Replaces only the first character, and the checks below compare only the start of the
    // contents, so anything that follows the letter does not matter.
    a->contents()->replaceCharactersInRangeWithAttributedString(pf::makeRange(0, 1), pf::AttributedString::create("A").get());
    VXNewTableCell* b = accessor->editableTableCellForTextLocation(VXTextLocationMakeTableCell(1, 1, 0));
    ASSERT_TRUE(b);
    b->contents()->replaceCharactersInRangeWithAttributedString(pf::makeRange(0, 1), pf::AttributedString::create("B").get());
    // Two cells of one row group were edited, yet the count is 1: the second request reused the
    // first copy.
    EXPECT_EQ(accessor->rowGroupCopies(), 1u);
    // The next row group of the same table is copied in its turn.
    VXNewTableCell* d = accessor->editableTableCellForTextLocation(VXTextLocationMakeTableCell(2, 1, 0));
    ASSERT_TRUE(d);
    d->contents()->replaceCharactersInRangeWithAttributedString(pf::makeRange(0, 1), pf::AttributedString::create("D").get());
    EXPECT_EQ(accessor->rowGroupCopies(), 2u);
    // The checks on the text come after the flush, which ends the batch; the second row group's
    // edit has no later request to follow it.
    accessor->flush();

    EXPECT_TRUE(rowGroupAt(text.get(), 1)->cellAtIndex(0)->contents()->string().startsWith("A"));
    EXPECT_TRUE(rowGroupAt(text.get(), 1)->cellAtIndex(1)->contents()->string().startsWith("B"));
    EXPECT_TRUE(rowGroupAt(text.get(), 2)->cellAtIndex(1)->contents()->string().startsWith("D"));
    // The unedited neighbour of "d" must come through the copy unchanged.
    EXPECT_TRUE(rowGroupAt(text.get(), 2)->cellAtIndex(0)->contents()->string().startsWith("c"));
    // The row groups the text held before are untouched.
    EXPECT_TRUE(original[0]->cellAtIndex(0)->contents()->string().startsWith("a"));
    // A location that is not in a cell names none.
    EXPECT_FALSE(accessor->editableTableCellForTextLocation(VXTextLocationMakePlain(0)));
}

TEST(CachingTableCellAccessor, RenderedEditsAreStoredBackInModelForm)
{
    VXTableRowGroupArray original;
    auto text = textWithTable(&original);
    auto accessor = VXCachingTableCellAccessor::initWithContainerString(text.get());
    QString seen;
    accessor->modifyRenderedCellContentsForTextLocationModificationBlock(
        VXTextLocationMakeTableCell(2, 0, 0), [&](pf::MutableAttributedString* contents) {
            // Kept outside the block, so that what the block was given can be checked after the
            // flush.
            seen = contents->string();
            contents->replaceCharactersInRangeWithAttributedString(pf::makeRange(0, 1),
                                                                  pf::AttributedString::create("C").get());
        });
    accessor->flush();
    EXPECT_TRUE(seen.startsWith("c"));
    // Reads the cell from the text and not from the block's string, which shows that the edit was
    // stored.
    EXPECT_TRUE(rowGroupAt(text.get(), 2)->cellAtIndex(0)->contents()->string().startsWith("C"));
}
