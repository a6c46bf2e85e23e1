// Insert Table… in a pane on Qt's offscreen platform: the sheet opens on the
// document's default table options, Insert keeps the choice as the new
// defaults and puts the table at the caret in one undo step, Cancel leaves
// the document as it was.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

using doctest::PaneWindowFixture;

class InsertTablePane : public doctest::DocumentTest {
protected:
    // Qt needs its application object before any widget exists, so it is brought up here, ahead of
    // the test body that builds the pane's window.
    void SetUp() override { uitest::application(); }
};

// The tables of the main text, in order: each its first offset.
std::vector<uint64_t> tableOffsets(VXTarsinDocumentModel* model)
{
    // Neighbouring offsets that carry the row-group attribute count as one table: with the
    // attribute on 3, 4, 5 and 9 the result is {3, 9}. Two tables with no character between them
    // would therefore be counted as one.
    std::vector<uint64_t> offsets;
    const pf::AttributedString* text = model->mainTextString();
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)) {
            offsets.push_back(i);
            // Stops on the last offset of the run, so that the outer loop's own step moves to the
            // first offset after it.
            while (i + 1 < text->length() && text->attributeAtIndex(kInlineTableRowGroupKey, i + 1, nullptr))
                ++i;
        }
    return offsets;
}

TEST_F(InsertTablePane, TheSheetOpensOnTheDefaultsAndInsertKeepsTheChoiceAndPutsTheTableAtTheCaret)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    VXTarsinDocumentModel* model = fixture.model();
    // The last style and its last template are taken, so that with more than one of them a sheet
    // that simply opened on the first entry would fail the comparison below.
    VXStyleSetStyleArray* styles = model->styleEnvironment()->styleSet()->tableStylesArray();
    ASSERT_TRUE(styles && styles->count() > 0);
    auto* style = dynamic_cast<VXTableStyle*>(styles->styleAtIndex(styles->count() - 1));
    ASSERT_TRUE(style && style->templates() && style->templates()->count() > 0);
    auto* lastTemplate = pf::as<VXTableTemplate>(style->templates()->objectAtIndex(style->templates()->count() - 1));
    // These options differ from the ones chosen later (4 rows, 5 columns and rtl here, then 2, 3
    // and ltr), so a value that was not read from the defaults, or not written back to them, shows
    // up.
    model->setDefaultTableOptions(pf::Dictionary::withStringKeys({{kDefaultTableStyleKey, pf::str(style->styleName())},
                                                                  {kDefaultTableTemplateKey, pf::str(lastTemplate->name())},
                                                                  {kDefaultTableRowCountKey, pf::num(4)},
                                                                  {kDefaultTableColumnCountKey, pf::num(5)},
                                                                  {kDefaultTableDirectionKey, pf::str("rtl")}}));
    // An empty range at offset 0 of the main column puts the caret in front of all text. The check
    // that the first table after the insertion starts at 0 depends on it.
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0))
            .get(),
        1));
    ASSERT_TRUE(pane.validateInsertTable());
    const std::vector<uint64_t> before = tableOffsets(model);
    // Taken after the defaults and the caret are set, so that those two steps do not count as
    // changes made by the cancelled sheet.
    const uint64_t changes = model->changeCount();

    // Cancel, after a look at what the sheet offers.
    EXPECT_FALSE(pane.performInsertTable([&](VXInsertTableSheet& sheet) {
        // The callback works on the sheet as a user would, and its last call, cancel or
        // insertTable, decides whether performInsertTable returns false or true.
        EXPECT_EQ(sheet.tableStyle(), style);
        EXPECT_EQ(sheet.tableTemplate(), lastTemplate);
        EXPECT_EQ(sheet.columnsField()->stringValue(), QStringLiteral("5"));
        EXPECT_EQ(sheet.rowsField()->stringValue(), QStringLiteral("4"));
        EXPECT_EQ(sheet.tableDirection(), VXParagraphDirection::rightToLeft());
        sheet.cancel();
    }));
    EXPECT_EQ(model->changeCount(), changes) << "Cancel changes nothing";
    EXPECT_EQ(tableOffsets(model), before);

    // Three columns of two rows, left to right.
    EXPECT_TRUE(pane.performInsertTable([](VXInsertTableSheet& sheet) {
        sheet.rowsAction(2);
        sheet.columnsAction(3);
        sheet.setTableDirection(VXParagraphDirection::leftToRight());
        sheet.insertTable();
    }));
    const std::vector<uint64_t> after = tableOffsets(model);
    // Has to stop the test on a mismatch: with no table at all, reading after[0] would run past
    // the end of an empty vector.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[0], 0u) << "the table stands at the caret";
    auto groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), 0);
    ASSERT_FALSE(groups.empty());
    // Rows are summed because one table may come back as several row groups. The width must be 3
    // in each group, while only the heights together have to make 2.
    int64_t rows = 0;
    for (const auto& group : groups) {
        EXPECT_EQ(group->gridSize().width, 3);
        rows += group->gridSize().height;
    }
    EXPECT_EQ(rows, 2);
    const pf::Dictionary* defaults = model->defaultTableOptions();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(pf::doubleValue(defaults->objectForKey(kDefaultTableRowCountKey)), 2.0);
    EXPECT_EQ(pf::doubleValue(defaults->objectForKey(kDefaultTableColumnCountKey)), 3.0);
    // Style and template were not touched in the second sheet, so the stored defaults must still
    // name the ones it opened on.
    EXPECT_EQ(pf::stringValue(defaults->objectForKey(kDefaultTableStyleKey)), style->styleName());
    EXPECT_EQ(pf::stringValue(defaults->objectForKey(kDefaultTableTemplateKey)), lastTemplate->name());
    EXPECT_EQ(pf::stringValue(defaults->objectForKey(kDefaultTableDirectionKey)), QStringLiteral("ltr"));

    // Only the table offsets are compared after the undo; what happens to the stored default
    // options is not tested here.
    fixture.document()->undo();
    EXPECT_EQ(tableOffsets(model), before) << "one undo takes the table back";
}

} // namespace
