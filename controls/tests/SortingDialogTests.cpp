/*
 * Runs the sorting dialog for real, but operated by code: a callback fires when the dialog is up,
 * performs the steps of a test, and then presses Sort or Cancel so that the run can return. Each
 * test builds its options from the defaults, inspects the controls and the dialog's working
 * options from inside the steps, and checks the returned options afterwards. Cancel returns null.
 * Throughout, the tests tell apart what a control shows from what the options store.
 */
#include "controls/panels/VXSortingDialog.h"
#include "structure-operations/sorting/VXSortingOptions.h"
#include "controls/tables/VXTableView.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Builds a changed set of options starting from the ascending defaults, so a test names only the
// values it cares about.
pf::Ref<VXSortingOptions> optionsWith(std::function<void(VXSortingOptions::Values&)> change)
{
    return VXSortingOptions::defaultAscendingSortOptions()->sortingOptionsBySetting(change);
}

// Runs the dialog on the options; `steps` acts in it once it is up, then
// presses Sort (or Cancel). Answers what the dialog handed back.
pf::Ref<VXSortingOptions> runDialog(VXSortingDialog& dialog, const VXSortingOptions* options, bool table,
                              std::function<void(VXSortingDialog&)> steps, bool sort = true)
{
    // The callback has to be set before the dialog runs, because the run returns only after one of
    // the buttons has ended it. An ASSERT that fails inside `steps` leaves just that function, so
    // the button is still pressed and the test does not hang.
    dialog.didShow = [steps, sort](VXSortingDialog& d) {
        steps(d);
        if (sort)
            d.sortButton();
        else
            d.cancelButton();
    };
    return dialog.runDialogWithSortingOptionsForTable(options, table);
}

QString selectedTitle(pf::ui::PopUpButton* popup)
{
    // A popup without a selection gives an empty string instead of a null access.
    return popup->selectedItem() ? popup->selectedItem()->title : QString();
}

void chooseItem(pf::ui::PopUpButton* popup, const QString& title, VXSortingDialog& dialog,
            void (VXSortingDialog::*action)())
{
    for (int i = 0; i < popup->numberOfItems(); ++i)
        if (popup->itemAtIndex(i)->title == title) {
            // The item is selected first and the action is then called by hand, as the action
            // reads the popup's current choice.
            popup->selectItemAtIndex(i);
            (dialog.*action)();
            return;
        }
    // A missing title is recorded as a failure without stopping, so the dialog still reaches its
    // closing button.
    ADD_FAILURE() << "no item " << title.toStdString();
}

} // namespace

TEST(SortingDialog, TheItemKindFitsTheSelectionAndCancelHandsBackNothing)
{
    uitest::application();
    VXSortingDialog dialog;
    // Paragraphs make no sense for a table selection: the dialog shows "Table rows" instead,
    // offers two kinds only, and returns the replaced kind even though no step touched it.
    auto paragraphs = optionsWith([](auto& v) { v.sortItemDelimterType = VXSortItemParagraph; });
    QString shown;
    auto result = runDialog(dialog, paragraphs.get(), true, [&](VXSortingDialog& d) {
        shown = selectedTitle(d.sortDelimiterPopupButton());
        EXPECT_EQ(d.sortDelimiterPopupButton()->numberOfItems(), 2);
    });
    EXPECT_EQ(shown, "Table rows");
    EXPECT_EQ(result->sortItemDelimterType(), VXSortItemTableRow);

    // The reverse case: a table kind without a table falls back to "Paragraphs".
    auto columns = optionsWith([](auto& v) { v.sortItemDelimterType = VXSortItemTableColumn; });
    result = runDialog(dialog, columns.get(), false, [&](VXSortingDialog& d) {
        shown = selectedTitle(d.sortDelimiterPopupButton());
        d.sortOrderDescending();
        d.sortMethodRadioButton(1);
    }, false);
    EXPECT_EQ(shown, "Paragraphs");
    EXPECT_EQ(result, nullptr);
    // The steps switched to descending before Cancel, yet the options passed in are still
    // ascending, so the dialog works on its own copy.
    EXPECT_TRUE(columns->sortAscending());
}

TEST(SortingDialog, CustomEntriesStartUsableAndAnEmptyOneIsRefused)
{
    uitest::application();
    VXSortingDialog dialog;
    int beeps = 0;
    dialog.beep = [&] { ++beeps; };
    // The stored custom delimiter starts out empty, which makes the dialog supply a usable one, a
    // space, when Custom is chosen.
    auto options = optionsWith([](auto& v) { v.customSortItemDelimiter.clear(); });
    auto result = runDialog(dialog, options.get(), false, [&](VXSortingDialog& d) {
        EXPECT_TRUE(d.sortDelimiterTextField()->isHidden());
        chooseItem(d.sortDelimiterPopupButton(), "Custom", d, &VXSortingDialog::sortDelimiterPopup);
        EXPECT_FALSE(d.sortDelimiterTextField()->isHidden());
        EXPECT_EQ(d.sortDelimiterTextField()->stringValue(), " ");
        // The refused entry is replaced by the last usable one in both the field and the options,
        // and the dialog remains open. The helper then presses Sort a second time, with ";" in the
        // field.
        d.sortDelimiterTextField()->setStringValue("");
        // Sort reads the field, refuses the empty entry, says why and stays.
        d.sortButton();
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(d.sortDelimiterTextField()->stringValue(), " ");
        EXPECT_TRUE(d.sortDelimiterTextField()->refusal().contains("between the items"));
        EXPECT_EQ(d.options()->values().customSortItemDelimiter, " ");
        d.sortDelimiterTextField()->setStringValue(";");
    });
    EXPECT_EQ(result->sortItemDelimterType(), VXSortItemCustomDelimited);
    EXPECT_EQ(result->values().customSortItemDelimiter, ";");
}

TEST(SortingDialog, TheLanguageStaysShownWhileTheNumericMethodDisablesIt)
{
    uitest::application();
    VXSortingDialog dialog;
    const QStringList languages = VXSortingDialog::languageList();
    ASSERT_FALSE(languages.isEmpty());
    auto options = optionsWith([&](auto& v) { v.languageIdentifier = languages.first(); });
    auto result = runDialog(dialog, options.get(), false, [&](VXSortingDialog& d) {
        // The index is remembered before the method changes, to prove that disabling the popup
        // does not move its selection.
        const int shown = d.languagePopupButton()->indexOfSelectedItem();
        EXPECT_GE(shown, 0);
        d.sortMethodRadioButton(1);
        EXPECT_FALSE(d.languagePopupButton()->isEnabled());
        EXPECT_EQ(d.languagePopupButton()->indexOfSelectedItem(), shown);
        EXPECT_TRUE(d.numericButton()->isOn());
        EXPECT_FALSE(d.alphabeticButton()->isOn());
    });
    // The language survives in the result as well, although the numeric method was chosen.
    EXPECT_TRUE(result->numeric());
    EXPECT_EQ(result->values().languageIdentifier, languages.first());
}

TEST(SortingDialog, SecondarySortIsForParagraphsAndAnUnlistedPrefixIsCustom)
{
    uitest::application();
    VXSortingDialog dialog;
    auto options = optionsWith([](auto& v) {
        v.secondarySortActive = true;
        // This prefix is not among the popup's items, so the dialog shows "Custom" and puts the
        // prefix into the text field.
        v.secondarySortPrefix = "--";
    });
    auto result = runDialog(dialog, options.get(), false, [&](VXSortingDialog& d) {
        EXPECT_EQ(selectedTitle(d.secondaryPrefixPopupButton()), "Custom");
        EXPECT_FALSE(d.secondaryPrefixTextField()->isHidden());
        EXPECT_EQ(d.secondaryPrefixTextField()->stringValue(), "--");
        chooseItem(d.sortDelimiterPopupButton(), "Words", d, &VXSortingDialog::sortDelimiterPopup);
        EXPECT_FALSE(d.secondarySortCheckboxButton()->isEnabled());
        EXPECT_FALSE(d.secondaryPrefixPopupButton()->isEnabled());
        // While words are sorted the popup falls back to its first item, but that is display only:
        // the options keep the active flag and "--", ready for a return to paragraphs.
        EXPECT_EQ(d.secondaryPrefixPopupButton()->indexOfSelectedItem(), 0);
        EXPECT_TRUE(d.secondaryPrefixTextField()->isHidden());
        EXPECT_TRUE(d.options()->values().secondarySortActive);
        EXPECT_EQ(d.options()->values().secondarySortPrefix, "--");
        chooseItem(d.sortDelimiterPopupButton(), "Paragraphs", d, &VXSortingDialog::sortDelimiterPopup);
        // A listed prefix needs no text field, so choosing one hides it.
        chooseItem(d.secondaryPrefixPopupButton(), "#", d, &VXSortingDialog::secondaryItemPrefixPopup);
        EXPECT_TRUE(d.secondaryPrefixTextField()->isHidden());
    });
    EXPECT_EQ(result->values().secondarySortPrefix, "#");
    // Choosing Custom starts from "~".
    result = runDialog(dialog, result.get(), false, [&](VXSortingDialog& d) {
        chooseItem(d.secondaryPrefixPopupButton(), "Custom", d, &VXSortingDialog::secondaryItemPrefixPopup);
        EXPECT_EQ(d.secondaryPrefixTextField()->stringValue(), "~");
    });
    EXPECT_EQ(result->values().secondarySortPrefix, "~");
}

TEST(SortingDialog, TheIgnoreListAndTheBracketsFollowTheirCheckboxes)
{
    uitest::application();
    VXSortingDialog dialog;
    auto options = optionsWith([](auto& v) {
        v.ignoreActive = false;
        v.ignoreList = {"the ", "a "};
        v.ignoreEnclosure = nullptr;
    });
    auto result = runDialog(dialog, options.get(), false, [&](VXSortingDialog& d) {
        EXPECT_FALSE(d.ignoreList()->isEnabled());
        // A disabled list refuses selection even for a row that exists.
        EXPECT_FALSE(d.ignoreList()->setSelectedRowNotify(0, false));
        d.sortIgnoringListAddButton();  // off: nothing
        EXPECT_EQ(d.options()->values().ignoreList.size(), 2);
        // From here on the list is active; the same Add button that did nothing before now opens
        // an editor for a new entry.
        d.ignoringCheckboxButton()->handleClick();
        EXPECT_TRUE(d.ignoreList()->isEnabled());
        d.sortIgnoringListAddButton();
        ASSERT_NE(d.ignoreEditor(), nullptr);
        // The text is only typed, not confirmed. Delete first commits it, giving "the ", "a ",
        // "der ", and then removes the selected row 0.
        d.ignoreEditor()->setStringValue("der ");
        d.ignoreList()->setSelectedRowNotify(0, false);
        d.sortIgnoringListDeleteButton();  // ends the edit, then deletes "the "
        EXPECT_EQ(d.options()->values().ignoreList, (QStringList{"a ", "der "}));
        EXPECT_FALSE(d.alsoIgnorePopupButton()->isEnabled());
        EXPECT_FALSE(d.removeEnclosingCheckboxButton()->isEnabled());
        // Turning the brackets on picks "( )" to begin with. Until then the enclosure is null, and
        // both controls that depend on it are disabled.
        d.alsoIgnoreCheckboxButton()->handleClick();
        EXPECT_EQ(selectedTitle(d.alsoIgnorePopupButton()), "( )");
        EXPECT_TRUE(d.removeEnclosingCheckboxButton()->isEnabled());
        chooseItem(d.alsoIgnorePopupButton(), "[ ]", d, &VXSortingDialog::alsoIgnorePopup);
        // One click turns this off, which shows that it was on beforehand.
        d.removeEnclosingCheckboxButton()->handleClick();
    });
    EXPECT_TRUE(result->values().ignoreActive);
    EXPECT_EQ(result->values().ignoreList, (QStringList{"a ", "der "}));
    ASSERT_NE(result->values().ignoreEnclosure, nullptr);
    EXPECT_EQ(result->values().ignoreEnclosure->value(), 1);
    EXPECT_FALSE(result->values().removeIgnoreEnclosure);
}
