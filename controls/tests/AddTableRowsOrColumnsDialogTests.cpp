/*
 * Runs the dialog for adding table rows or columns over a defaults store in a temporary folder,
 * and checks what it shows and what it returns. Every run goes through one helper, which hooks the
 * dialog's shown callback, notes the controls, applies the test's changes and presses a button, so
 * that the modal run ends by itself. Runs within a test share the store: what one confirms, the
 * next one shows. A cancelled run therefore serves to read the stored values back.
 */
#include "controls/panels/VXAddTableRowsOrColumnsDialog.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Shown {
    QString count;
    // No popup index is -2, so a callback that never ran cannot pass for a real selection.
    int rowsOrColumns = -2;
    int place = -2;
};

// Runs the dialog over the defaults; once it is up, notes what it shows,
// lets `steps` change its controls, and presses Add (or Cancel).
VXAddTableRowsOrColumnsDetails runDialog(pf::UserDefaults* defaults, Shown& shown,
                                         std::function<void(VXAddTableRowsOrColumnsDialog&)> steps, bool add = true)
{
    VXAddTableRowsOrColumnsDialog dialog(defaults);
    dialog.didShow = [&shown, steps, add](VXAddTableRowsOrColumnsDialog& d) {
        // Noted before the steps run, so these are the values the dialog came up with and not the
        // ones the test sets.
        shown = {d.countField()->stringValue(), d.rowsOrColumnsPopup()->indexOfSelectedItem(),
                 d.insertionPlacePopup()->indexOfSelectedItem()};
        steps(d);
        if (add)
            d.addRowsColumnsButton();
        else
            d.cancelButton();
    };
    return dialog.run();
}

class AddTableRowsOrColumnsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        ASSERT_TRUE(dir_.isValid());
        defaults_ = pf::UserDefaults::withPath(dir_.filePath("defaults.ini"));
    }
    // Declared before the store, so it is destroyed after it: the folder is still there while the
    // store is released.
    QTemporaryDir dir_;
    pf::Ref<pf::UserDefaults> defaults_;
};

} // namespace

TEST_F(AddTableRowsOrColumnsDialogTest, FirstRunOffersOneRowAboveAndLaterRunsTheLastConfirmedDetails)
{
    Shown shown;
    auto details = runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog& d) {
        d.countField()->setStringValue("3");
        d.rowsOrColumnsPopup()->selectItemAtIndex(1);
        d.insertionPlacePopup()->selectItemAtIndex(1);
    });
    EXPECT_EQ(shown.count, "1");
    EXPECT_EQ(shown.rowsOrColumns, 0);
    EXPECT_EQ(shown.place, 0);
    EXPECT_EQ(details.count, 3u);
    EXPECT_FALSE(details.addRows);
    EXPECT_EQ(details.insertionPlace, 1);

    details = runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog&) {});
    EXPECT_EQ(shown.count, "3");
    EXPECT_EQ(shown.rowsOrColumns, 1);
    EXPECT_EQ(shown.place, 1);
    EXPECT_EQ(details.count, 3u);
}

TEST_F(AddTableRowsOrColumnsDialogTest, ACountBelowOneIsReturnedAndStoredAsOne)
{
    for (const char* typed : {"0", "-4", "", "many"}) {
        SCOPED_TRACE(typed);
        Shown shown;
        auto details = runDialog(defaults_.get(), shown, [typed](VXAddTableRowsOrColumnsDialog& d) {
            // A valid 7 comes first, so a result of 1 shows that bad text does not fall back to
            // the count the field held before.
            d.countField()->setStringValue("7");
            d.countField()->setStringValue(typed);
        });
        EXPECT_EQ(details.count, 1u);
        EXPECT_TRUE(details.addRows);
        runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog&) {}, false);
        EXPECT_EQ(shown.count, "1");
    }
}

TEST_F(AddTableRowsOrColumnsDialogTest, CancelReturnsNothingAndKeepsTheStoredDetails)
{
    Shown shown;
    runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog& d) { d.countField()->setStringValue("5"); });
    auto details = runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog& d) {
        d.countField()->setStringValue("9");
        d.rowsOrColumnsPopup()->selectItemAtIndex(1);
    }, false);
    // A count of 0 is how the caller tells a cancelled run, since a confirmed count is at least 1.
    EXPECT_EQ(details.count, 0u);
    runDialog(defaults_.get(), shown, [](VXAddTableRowsOrColumnsDialog&) {}, false);
    EXPECT_EQ(shown.count, "5");
    EXPECT_EQ(shown.rowsOrColumns, 0);
}
