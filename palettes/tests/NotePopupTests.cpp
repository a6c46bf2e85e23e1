// The note popups: their items in menu order, and the value each selects.
#include "palettes/notes/VXNotePopups.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "pf/Array.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// Lists the titles from top to bottom with "|" for a separator. Separators count as items, so a
// position in this list is also the index that the popup uses for its selection.
std::vector<QString> notePopupTitles(const pf::ui::PopUpButton& popup)
{
    std::vector<QString> titles;
    for (int index = 0; index < popup.numberOfItems(); ++index)
        titles.push_back(popup.itemAtIndex(index)->isSeparator ? QStringLiteral("|") : popup.itemAtIndex(index)->title);
    return titles;
}

// The popups need a frame to be constructed; the tests look at items and selection, not at the
// layout.
const pf::Rect kNotePopupFrame = pf::makeRect(0, 0, 200, 24);

class NotePopups : public ::testing::Test {
protected:
    // Runs before each test body, so the application is there before the first popup is made.
    void SetUp() override { uitest::application(); }
};

// Each popup is read right after construction, so its items must come from the constructor alone.
// The setters then take a value object and have to find its row.
TEST_F(NotePopups, EnumerationPopupsListTheirValuesInMenuOrder)
{
    using Titles = std::vector<QString>;
    VXNoteIndexingTypePopup indexing(kNotePopupFrame);
    VXNotePositionPopup position(kNotePopupFrame);
    VXNoteSeperatorPlacementPopup separator(kNotePopupFrame);
    VXNoteSplittingPermissionPopup splitting(kNotePopupFrame);
    VXReferenceNoteSymbolFormatPopup format(kNotePopupFrame);
    EXPECT_EQ(notePopupTitles(indexing),
              (Titles{"Continuous", "Restart Every Page", "Restart Every Page Section", "Restart Every Section"}));
    EXPECT_EQ(notePopupTitles(position),
              (Titles{"Bottom of Page", "Below Text", "End of Section", "End of Page Section", "End of Document"}));
    EXPECT_EQ(notePopupTitles(separator), (Titles{"No line", "Left", "Right", "Centre"}));
    EXPECT_EQ(notePopupTitles(splitting), (Titles{"Nowhere", "Between Paragraphs", "Anywhere"}));
    EXPECT_EQ(notePopupTitles(format), (Titles{"None", "Round Brackets (#)", "Square Brackets [#]", "Dot After #.",
                                               "Dash After #-"}));

    // "End of Document" is last although its value is 2.
    position.setNotePosition(VXNotePosition::notePositionWithValue(2));
    // The row is found by the value it holds and not by using the value as an index: value 2 is on
    // row 4, and reading the popup gives value 2 back.
    EXPECT_EQ(position.indexOfSelectedItem(), 4);
    EXPECT_EQ(position.notePosition(), VXNotePosition::notePositionWithValue(2));
    indexing.setIndexingType(VXNoteIndexingType::restartAtEverySection());
    EXPECT_EQ(indexing.indexOfSelectedItem(), 3);
    // Null clears the selection, and the getter then returns null instead of keeping the last
    // value.
    indexing.setIndexingType(nullptr);
    EXPECT_EQ(indexing.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    EXPECT_EQ(indexing.indexingType(), nullptr);
}

// The 17 rows are three groups of five with a separator between them, at 5 and 11. The groups take
// rows 0 to 4, 6 to 10 and 12 to 16.
TEST_F(NotePopups, TheNoteSymbolFormatPopupGroupsTheFormatsBySuffixAndSelectsAnEqualPair)
{
    VXNoteNoteSymbolFormatPopup popup(kNotePopupFrame);
    const std::vector<QString> titles = notePopupTitles(popup);
    ASSERT_EQ(titles.size(), 17u);
    EXPECT_EQ(titles[0], "None");
    EXPECT_EQ(titles[5], "|");
    EXPECT_EQ(titles[9], "Dot After #. + Tab");
    EXPECT_EQ(titles[11], "|");
    EXPECT_EQ(titles[16], "Dash After #- + Space");

    // The pair combines the dot format with the suffix of value 1, which is the tab. That format
    // is the fourth of its group, so in the group starting at 6 it is on row 6 + 3 = 9.
    const pf::Ref<VXNoteSymbolFormatAndSuffix> made = VXNoteSymbolFormatAndSuffix::formatAndSuffixWithFormatSuffix(
        VXNoteSymbolFormat::dotAfter(), VXNoteSymbolSuffix::noteSymbolSuffixWithValue(1));
    popup.setNoteSymbolFormatAndSuffix(made.get());
    EXPECT_EQ(popup.indexOfSelectedItem(), 9);
    // Compared with isEqual and not by pointer: the popup may give back its own pair, as long as
    // format and suffix agree.
    EXPECT_TRUE(popup.noteSymbolFormatAndSuffix()->isEqual(made.get()));
}

TEST_F(NotePopups, TheSymbolTypePopupGroupsTheScriptsAndTheStreamPopupFollowsItsStreams)
{
    VXNoteSymbolTypePopup types(kNotePopupFrame);
    const std::vector<QString> titles = notePopupTitles(types);
    ASSERT_EQ(titles.size(), 19u);
    EXPECT_EQ(titles[0], "Arabic (1, 2, 3)");
    EXPECT_EQ(titles[1], "|");
    EXPECT_EQ(titles[2], "Asterisk (*, **, ***)");
    EXPECT_EQ(titles[5], "Roman (i, ii, iii)");
    EXPECT_EQ(titles[9], "Latin Caps (A, B, C)");
    types.setNoteSymbolType(VXNoteSymbolType::noteSymbolTypeWithValue(12));
    // Row and value are both 12 here. That is no general rule for these popups, as the position
    // popup has value 2 on row 4.
    EXPECT_EQ(types.indexOfSelectedItem(), 12);

    auto foot = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Footnotes", "nsm1", nullptr, "", 1);
    auto end = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Endnotes", "nsm2", nullptr, "", 1);
    VXNoteStreamPopup streams(kNotePopupFrame);
    // The rows follow the order of the array, so Endnotes comes first although its stream was made
    // second.
    streams.setStreams(pf::Array::withObjects({end, foot}).get());
    EXPECT_EQ(notePopupTitles(streams), (std::vector<QString>{"Endnotes", "Footnotes"}));
    streams.selectItemAtIndex(1);
    // The popup gives back the very stream object it was handed, so row 1 is the same pointer as
    // foot.
    EXPECT_EQ(streams.noteStream(), foot.get());
}

// The popup takes its rows from two sources: the two styles of the set on rows 0 and 1, then a
// separator and the additional style passed to buildMenu on row 3.
TEST_F(NotePopups, TheNoteStylePopupMarksTheOverriddenStyleUntilItIsSetPlainAgain)
{
    // Makes a style that differs from the others in name alone; character and paragraph style are
    // the defaults.
    auto noteStyle = [](const char* name) {
        return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
            QString::fromLatin1(name), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    };
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    auto foot = noteStyle("Footnote");
    auto end = noteStyle("Endnote");
    set->noteStylesArray()->addStyle(foot.get());
    set->noteStylesArray()->addStyle(end.get());
    VXNoteStylePopup popup(kNotePopupFrame);
    // The set is given before buildMenu, which lists the set's styles ahead of the additional
    // ones.
    popup.setStyleSet(set.get());
    auto extra = noteStyle("Private");
    popup.buildMenu(pf::Array::withObjects({pf::Ref<pf::Object>(extra)}).get());
    const std::vector<QString> built = notePopupTitles(popup);
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[2], "|");
    // A style outside the set is named as such by its own naming.
    EXPECT_TRUE(built[3].endsWith(QStringLiteral("Private"))) << qPrintable(built[3]);

    popup.setNoteStyleHasOverrides(end.get(), true);
    EXPECT_EQ(popup.noteStyle(), end.get());
    // Overrides are shown by a "+" after the title of the selected row. The style itself stays the
    // same, so noteStyle still returns end.
    EXPECT_EQ(popup.selectedItem()->title, built[1] + "+");
    popup.setNoteStyleHasOverrides(end.get(), false);
    EXPECT_EQ(popup.selectedItem()->title, built[1]);
    // Comparing all titles with those first built shows that the mark is gone and that no other
    // row was changed or added on the way.
    EXPECT_EQ(notePopupTitles(popup), built);
}

} // namespace
