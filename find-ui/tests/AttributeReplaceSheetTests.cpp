// The attribute-replace sheet on Qt's offscreen platform over a small
// document: its rows grouped by area, what a selection shows, the
// replacement a popup gives every selected row, OK enabled only while some
// row has one, and a replacement applied through the document model that
// changes only the runs of the chosen combination, undone in one step.

#include "find-ui/strip/VXAttributeReplaceSheet.h"
#include "foundation/undo/VXUndoManager.h"

#include "find-ui/strip/VXAttributeReplaceItemCellView.h"

#include "controls/views/VXLabelView.h"
#include "palettes/character/VXCharacterStylePopups.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Supplies the style set and the language that the document model asks for when it needs defaults.
// The fixture fills the set, registers the delegate, builds a three-paragraph document, collects
// its attribute combinations and hands them to a sheet. The tests then act on the sheet through
// its tables and popups and read the result from the same combination items. Only the OK test
// carries the choices on into the document model.
class SheetStylesDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return set; }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }
    pf::Ref<VXStyleSet> set;
};

// Asks the sheet for the row's cell, as the table would, and puts the row's kind in front of the
// title: "# " for an area title, "= " for a row drawn plain, nothing for a row still waiting. The
// header test comes first, so a header is marked "# " whatever its clear state.
QString rowTitle(VXAttributeReplaceSheet& sheet, VXNewTableView& table, uint64_t row)
{
    std::unique_ptr<VXNewTableViewCellView> cell = sheet.cellViewForRowIndexTableView(row, table);
    auto* content = dynamic_cast<VXAttributeReplaceItemCellView*>(cell->contentView());
    // A cell with other content gives a marker text, so the comparison fails with something
    // readable instead of a null access.
    if (!content)
        return QStringLiteral("<no cell>");
    return (content->isSectionHeader() ? QStringLiteral("# ") : content->isClear() ? QStringLiteral("= ") : QString())
           + content->title();
}

QStringList rowTitles(VXAttributeReplaceSheet& sheet, VXNewTableView& table)
{
    QStringList titles;
    for (uint64_t row = 0; row < sheet.rowCountInTableView(table); ++row)
        titles << rowTitle(sheet, table, row);
    return titles;
}

// Selects the first item with that title and then calls the popup's action by hand. The order
// matters: the owner learns of a choice through the action and must find the new item selected by
// then. A title that isn't there records a failure and leaves the popup as it was, while the test
// goes on.
void choose(pf::ui::PopUpButton& popup, const QString& title)
{
    for (int i = 0; i < popup.numberOfItems(); ++i)
        if (popup.itemAtIndex(i)->title == title) {
            popup.selectItemAtIndex(i);
            popup.action(popup);
            return;
        }
    ADD_FAILURE() << "no item " << title.toStdString();
}

QString styleNameAt(VXTarsinDocumentModel& model, const QString& key, uint64_t index)
{
    auto* style = dynamic_cast<VXStyle*>(model.mainTextString()->attributeAtIndex(key, index, nullptr));
    return style ? style->styleName() : QStringLiteral("<none>");
}

// "One" plain, "Two" in Strong, "Three" plain in a Quote paragraph; the
// style set also has Emphasis.
class AttributeReplaceSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // The styles go into the set before the delegate is registered and before the model is
        // made from text using that set, so the lookups by name further down find them.
        delegate_.set = structurestest::textModelStyleSet(QStringLiteral("Sheet Set"));
        strong_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Strong"));
        emphasis_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
        quote_ = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
        delegate_.set->characterStylesArray()->addStyle(strong_.get());
        delegate_.set->characterStylesArray()->addStyle(emphasis_.get());
        delegate_.set->paragraphStylesArray()->addStyle(quote_.get());
        VXEditGlobalDelegateManager::setDelegate(&delegate_);

        model_ = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(QStringLiteral("One\rTwo\rThree"), delegate_.set.get()).get());
        pf::MutableAttributedString* main = model_->mainTextString();
        // The style is looked up in the model's own set instead of using strong_, so the attribute
        // holds the object that the model knows by that name. In "One\rTwo\rThree" the breaks are
        // at 3 and 7, so "Two" covers 4 to 6 and "Three" starts at 8.
        main->addAttributeValueRange(kCharacterStyleKey, model_->styleSet()->characterStylesArray()->styleWithName("Strong"),
                                     pf::makeRange(4, 3));
        main->addAttributeValueRange(xml_paragraph_style,
                                     model_->styleSet()->paragraphStylesArray()->styleWithName("Quote"),
                                     pf::makeRange(8, main->length() - 8));
        // Building the document may leave undo actions behind. Open groups are closed first and
        // the history is then emptied, so a later test can take "nothing left to undo" as proof of
        // a single step.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undoManager()->removeAllActions();

        // The combinations are read from the text as it stands, so this has to follow the
        // attribute changes above. It fills both arrays; no progress indicator is needed.
        model_->collectAttributeReplaceItemsForCharactersParagraphsProgressIndicator(&characters_, &paragraphs_, nullptr);
        sheet_ = VXAttributeReplaceSheet::create();
        sheet_->setCharacterCombinationsParagraphCombinationsStyleSet(characters_, paragraphs_,
                                                                      pf::Ref<VXStyleSet>(model_->styleSet()));
    }
    // The manager was given the address of a member, so it must let go of it before the fixture is
    // destroyed.
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    // The row of the combination with that title.
    uint64_t rowTitled(VXNewTableView& table, const QString& title)
    {
        // Matching the end of the title finds a row with or without the "= " mark. Area titles are
        // skipped. When nothing matches, the failure is recorded and 0 is returned, which in a
        // filled table is an area title.
        for (uint64_t row = 0; row < sheet_->rowCountInTableView(table); ++row)
            if (rowTitle(*sheet_, table, row).endsWith(title) && !rowTitle(*sheet_, table, row).startsWith("# "))
                return row;
        ADD_FAILURE() << "no row " << title.toStdString();
        return 0;
    }

    // Declared first and so destroyed last, after the model and the sheet that were built while it
    // was registered.
    SheetStylesDelegate delegate_;
    pf::Ref<VXCharacterStyle> strong_, emphasis_;
    pf::Ref<VXParagraphStyle> quote_;
    pf::Ref<VXTarsinDocumentModel> model_;
    // The sheet works on these same arrays, so the tests can read here the replacements that its
    // popups set.
    pf::Ref<VXAttributeReplaceItemArray> characters_, paragraphs_;
    pf::Ref<VXAttributeReplaceSheet> sheet_;
};

} // namespace

TEST(AttributeReplaceSheetAreas, EachAreaHasItsTitle)
{
    const QStringList expected = {"Document Text", "Auto-title Configuration", "Note Streams", "Index",
                                  "Style Set",     "Document Styles",          "Bibliography Style Mappings", ""};
    QStringList titles;
    // Area 7 lies past the last named area and must give an empty title.
    for (int32_t area = 0; area <= 7; ++area)
        titles << VXAttributeReplaceSheet::areaTitle(area);
    EXPECT_EQ(titles, expected);
}

TEST_F(AttributeReplaceSheetTest, RowsGroupByAreaAndAreaTitlesAreNeverSelected)
{
    VXNewTableView& table = *sheet_->characterCombinationsTable();
    const QStringList titles = rowTitles(*sheet_, table);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front(), "# Document Text");
    EXPECT_TRUE(titles.filter("Strong").size() == 1) << titles.join(" | ").toStdString();
    EXPECT_EQ(sheet_->indentLevelForRowTableView(0, table), 0u);
    EXPECT_EQ(sheet_->indentLevelForRowTableView(1, table), 1u);
    EXPECT_EQ(sheet_->rowHeightForRowIndexFittingWidthTableView(1, 100, table), 17);

    // Every area title starts a group: the areas of the items in between agree.
    int32_t lastArea = -1;
    // Starting from -1 makes the first item count as a change of area, so its title is looked for
    // as well.
    for (uint64_t i = 0; i < characters_->count(); ++i) {
        if (characters_->objectAtIndex(i)->area() != lastArea)
            EXPECT_TRUE(titles.contains("# " + VXAttributeReplaceSheet::areaTitle(characters_->objectAtIndex(i)->area())));
        lastArea = characters_->objectAtIndex(i)->area();
    }

    // Row 0 is an area title. Selecting it must leave the selection empty and show the same state
    // as no selection, with both character popups disabled.
    table.setSelectionNotify({0}, true);
    EXPECT_TRUE(table.selection().empty());
    EXPECT_EQ(sheet_->characterCombinationTitle()->text(), "nothing selected");
    EXPECT_FALSE(sheet_->characterStylePopupButton()->isEnabled());
    EXPECT_FALSE(sheet_->characterStyleVariationPopupButton()->isEnabled());
}

TEST_F(AttributeReplaceSheetTest, ASelectionShowsItsCombinationAndOKFollowsTheReplacements)
{
    VXNewTableView& table = *sheet_->characterCombinationsTable();
    EXPECT_FALSE(sheet_->okButtonEnabled()) << "nothing to replace yet";

    const uint64_t strong = rowTitled(table, "Strong (Base)");
    table.setSelectionNotify({strong}, true);
    EXPECT_EQ(sheet_->characterCombinationTitle()->text(), "Strong (Base)");
    EXPECT_EQ(sheet_->characterStyleDescription()->text(), strong_->summeryForVariation(0));
    EXPECT_TRUE(sheet_->characterStylePopupButton()->isEnabled());
    // The variation popup depends on the replacement style, not on the style being replaced: this
    // row already has a style and a variation, yet the popup stays off until a new style is
    // chosen.
    EXPECT_FALSE(sheet_->characterStyleVariationPopupButton()->isEnabled()) << "no replacement style yet";

    choose(*sheet_->characterStylePopupButton(), "Emphasis");
    EXPECT_TRUE(sheet_->okButtonEnabled());
    EXPECT_TRUE(sheet_->characterStyleVariationPopupButton()->isEnabled());
    EXPECT_EQ(rowTitle(*sheet_, table, strong), "= Strong (Base)") << "a replaced row is drawn plain";
    // Items have no entry for area titles. With the one title at row 0 above it, a row's item
    // index is the row minus one, so row 2 would be item 1.
    VXAttributeReplaceItem* item = characters_->objectAtIndex(strong - 1);
    ASSERT_TRUE(item->hasReplacement());
    auto* style = dynamic_cast<VXCharacterStyle*>(item->replacementAttributes()->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->styleName(), "Emphasis");
    // Choosing a style alone also puts a variation into the replacement.
    EXPECT_TRUE(item->replacementAttributes()->objectForKey(kCharacterStyleVariationKey));

    // This choice removes the replacement altogether. OK then goes off again, since no other row
    // has one.
    choose(*sheet_->characterStylePopupButton(), "Don't Replace");
    EXPECT_FALSE(item->hasReplacement());
    EXPECT_FALSE(sheet_->okButtonEnabled()) << "all rows back to no replacement";
}

TEST_F(AttributeReplaceSheetTest, SeveralRowsTakeOneChoiceTogether)
{
    VXNewTableView& table = *sheet_->paragraphCombinationsTable();
    VXIndexSet items;
    for (uint64_t row = 0; row < sheet_->rowCountInTableView(table); ++row)
        if (!rowTitle(*sheet_, table, row).startsWith("# "))
            items.insert(row);
    // With a single item the title would be that item's own, so the count text below needs at
    // least two rows.
    ASSERT_GE(items.size(), 2u);
    VXIndexSet withTitle = items;
    // The area title at row 0 is added on purpose: it must be dropped while the other rows stay
    // selected.
    withTitle.insert(0);
    table.setSelectionNotify(withTitle, true);
    EXPECT_EQ(table.selection(), items);
    EXPECT_EQ(sheet_->paragraphCombinationTitle()->text(), QStringLiteral("%1 items selected").arg(items.size()));
    EXPECT_TRUE(sheet_->paragraphCombinationDescription()->text().isEmpty());

    choose(*sheet_->paragraphStylePopupButton(), "Quote");
    // The second choice must add to the replacement and not take its place; the loop below expects
    // both the style and the direction in every item.
    choose(*sheet_->paragraphDirectionPopupButton(), VXParagraphDirection::rightToLeft()->stringDescription());
    for (uint64_t i = 0; i < paragraphs_->count(); ++i) {
        const pf::Dictionary* replacement = paragraphs_->objectAtIndex(i)->replacementAttributes();
        ASSERT_TRUE(replacement);
        auto* style = dynamic_cast<VXParagraphStyle*>(replacement->objectForKey(xml_paragraph_style));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->styleName(), "Quote");
        EXPECT_EQ(replacement->objectForKey(xml_direction), VXParagraphDirection::rightToLeft());
    }
}

TEST_F(AttributeReplaceSheetTest, OKReplacesOnlyTheChosenCombinationInOneUndoStepAndCancelNothing)
{
    VXNewTableView& table = *sheet_->characterCombinationsTable();
    table.setSelectionNotify({rowTitled(table, "Strong (Base)")}, true);
    choose(*sheet_->characterStylePopupButton(), "Emphasis");

    // Cancel first: the document side does nothing.
    QTimer::singleShot(0, [&] { sheet_->cancelButton(); });
    // The button press queued above can run only once events are handled, which happens while the
    // sheet is up. Queued after this call it would come too late, as the call waits for the sheet
    // to end.
    EXPECT_FALSE(sheet_->runSheetForWindow(nullptr));
    EXPECT_FALSE(sheet_->window()->isVisible());

    QTimer::singleShot(0, [&] { sheet_->okButton(); });
    // Nothing is chosen again after the cancel, so the Emphasis choice has to survive a cancelled
    // run.
    ASSERT_TRUE(sheet_->runSheetForWindow(nullptr));
    // The sheet returns its combinations with the untouched ones still among them. Dropping those
    // leaves the one character item and no paragraph item for the model to work on.
    sheet_->characterCombinations()->removeNonReplacedItems();
    sheet_->paragraphCombinations()->removeNonReplacedItems();
    EXPECT_EQ(sheet_->characterCombinations()->count(), 1u);
    EXPECT_EQ(sheet_->paragraphCombinations()->count(), 0u);
    // Read before the replacement, so the plain runs are compared with what they really had
    // instead of a fixed name.
    const QString plainStyle = styleNameAt(*model_, kCharacterStyleKey, 0);
    model_->replaceCharacterStylesParagraphStylesProgressIndicator(sheet_->characterCombinations(),
                                                                   sheet_->paragraphCombinations(), nullptr);

    // Index 4 is the start of "Two", 0 lies in "One" and 9 in "Three". Only the first may change,
    // and the Quote paragraph at 9 keeps its style.
    EXPECT_EQ(styleNameAt(*model_, kCharacterStyleKey, 4), "Emphasis");
    EXPECT_EQ(styleNameAt(*model_, kCharacterStyleKey, 0), plainStyle);
    EXPECT_EQ(styleNameAt(*model_, kCharacterStyleKey, 9), plainStyle);
    EXPECT_EQ(styleNameAt(*model_, xml_paragraph_style, 9), "Quote");

    // The replacement's group must be closed before it can be undone as a whole. After one undo
    // Strong is back and nothing more can be undone, so the replacement was one step.
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(styleNameAt(*model_, kCharacterStyleKey, 4), "Strong");
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
}

TEST_F(AttributeReplaceSheetTest, RowTitlesAreBoldUntilReplacedAndTheSheetMirrors)
{
    using Cell = VXAttributeReplaceItemCellView;
    // The arguments are, in order: section header, dark mode, clear, selected. This is a header in
    // dark mode with the selection on it.
    const VXAttributeReplaceTitleAttributes header =
        Cell::titleTextAttributesForSectionHeaderDarkModeIsClearSelected(true, true, false, true);
    EXPECT_EQ(header.colorRole, 36);
    EXPECT_EQ(header.colorFlags, 2u) << "a title is never drawn selected";
    EXPECT_TRUE(header.bold);
    const VXAttributeReplaceTitleAttributes waiting =
        Cell::titleTextAttributesForSectionHeaderDarkModeIsClearSelected(false, false, false, true);
    EXPECT_EQ(waiting.colorRole, 35);
    EXPECT_EQ(waiting.colorFlags, 4u);
    EXPECT_TRUE(waiting.bold);
    // The third argument marks a row that has its replacement, and that alone takes the bold away.
    EXPECT_FALSE(Cell::titleTextAttributesForSectionHeaderDarkModeIsClearSelected(false, false, true, false).bold);

    EXPECT_FALSE(sheet_->characterCombinationsTable()->isRTL());
    const double width = sheet_->window()->contentRect().size.width;
    const double ltrX = sheet_->characterStylePopupButton()->frame().origin.x;
    // The direction is a global setting that the sheet reads when it is created. It is switched on
    // for just that call and back at once, so later sheets in the same process aren't mirrored.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    pf::Ref<VXAttributeReplaceSheet> mirrored = VXAttributeReplaceSheet::create();
    pf::ui::Appearance::setInterfaceIsRTL(false);
    EXPECT_TRUE(mirrored->characterCombinationsTable()->isRTL());
    const pf::Rect popup = mirrored->characterStylePopupButton()->frame();
    // The gap on the left becomes the gap on the right. In a window 600 wide, a popup 200 wide at
    // x 20 would move to 600 - 20 - 200 = 380.
    EXPECT_EQ(popup.origin.x, width - ltrX - popup.size.width);
}

TEST(AttributeReplaceSheetRows, ACombinationWithoutStyleSaysSoAndEachAreaChangeStartsAGroup)
{
    uitest::application();
    pf::Ref<VXStyleSet> set = structurestest::textModelStyleSet(QStringLiteral("Rows Set"));
    auto characters = VXAttributeReplaceItemArray::create();
    // Bold is the only attribute, so the combination has no character style for the sheet to
    // describe.
    auto bold = pf::Dictionary::withStringKeys({{QStringLiteral("bold"), pf::Ref<pf::Object>(pf::Number::withBool(true))}});
    // The same combination in the main text and in the index, with an
    // area between them.
    for (int32_t area : {0, 2, 3})
        characters->addAttributeReplaceItem(
            VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(bold.get(), area, set.get()).get());
    pf::Ref<VXAttributeReplaceSheet> sheet = VXAttributeReplaceSheet::create();
    sheet->setCharacterCombinationsParagraphCombinationsStyleSet(characters, VXAttributeReplaceItemArray::create(), set);
    VXNewTableView& table = *sheet->characterCombinationsTable();
    const QStringList titles = rowTitles(*sheet, table);
    // Three items in three different areas give three titles and three items: titles at rows 0, 2
    // and 4, items at 1, 3 and 5. Equal attributes don't merge across areas, and area 1, which has
    // no item, gets no title.
    ASSERT_EQ(titles.size(), 6);
    EXPECT_EQ(titles[0], "# Document Text");
    EXPECT_EQ(titles[2], "# Note Streams");
    EXPECT_EQ(titles[4], "# Index");
    EXPECT_EQ(rowTitles(*sheet, *sheet->paragraphCombinationsTable()), QStringList());

    // Row 5 is the Index item. Three titles stand above it, so it is item 2; taking one off the
    // row would be right only inside the first group.
    table.setSelectionNotify({5}, true);
    EXPECT_EQ(sheet->characterStyleDescription()->text(), "No Character Style applied");
    EXPECT_EQ(sheet->characterCombinationTitle()->text(), titles[5]);
}
