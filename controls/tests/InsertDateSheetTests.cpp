/*
 * Runs the insert-date sheet against a throwaway settings file and checks what it offers, what
 * Insert stores and what Cancel leaves alone. The fixture gives every test fresh defaults, and
 * runSheet takes them through one show, choose and close cycle, so a later call in the same test
 * sees what an earlier one stored. The title test skips the run and prepares the sheet directly
 * with a fixed date.
 */
#include "controls/panels/VXInsertDateSheet.h"

#include "structures/objects/VXInlineDate.h"
#include "pf/String.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts at -2 so that a sheet that never showed differs from one that showed with nothing
// selected, which reads -1.
struct Offered {
    int32_t type = -2;
    int format = -2;
};

// Runs the sheet over the defaults; once it is up, notes what it offers,
// lets `steps` choose, and presses Insert (or Cancel).
Offered runSheet(pf::UserDefaults* defaults, std::function<void(VXInsertDateSheet&)> steps, bool insert, bool* inserted = nullptr)
{
    Offered offered;
    VXInsertDateSheet sheet(defaults);
    // Must be set before run(), since this callback is what closes the sheet.
    sheet.didShow = [&](VXInsertDateSheet& s) {
        // Read before steps changes the selection, so these are the sheet's own offers.
        offered = {s.getDateType(), s.dateFormatPopup()->indexOfSelectedItem()};
        steps(s);
        insert ? s.insert() : s.cancel();
    };
    const bool result = sheet.run();
    if (inserted)
        *inserted = result;
    return offered;
}

class InsertDateSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        ASSERT_TRUE(dir_.isValid());
        defaults_ = pf::UserDefaults::withPath(dir_.filePath("defaults.ini"));
    }
    // Declared before defaults_ and so destroyed after it: the folder still exists when the
    // fixture drops its reference.
    QTemporaryDir dir_;
    pf::Ref<pf::UserDefaults> defaults_;
};

} // namespace

TEST_F(InsertDateSheetTest, FirstUseOffersTheCreationDateInTheLongFormatAndInsertKeepsTheChoice)
{
    QString format;
    bool inserted = false;
    Offered offered = runSheet(defaults_.get(), [&](VXInsertDateSheet& s) {
        s.selectDateTypeRow(1);
        s.dateFormatPopup()->selectItemAtIndex(2);
        format = s.getDateFormat();
    }, true, &inserted);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(offered.type, VXInlineDate::DateTypeDocumentCreation);
    EXPECT_EQ(offered.format, 0);
    // The pattern itself is handed on, the placeholder stored.
    EXPECT_EQ(format, VXInlineDate::formatStringForTime());
    EXPECT_EQ(defaults_->stringForKey(VXInsertDateSheet::DefaultDateFormatKey), VXInsertDateSheet::FormatPlaceholders[2]);

    // Row 1 of the first run comes back here as document opening. Row 2 is chosen only after the
    // offer was noted, and is then cancelled.
    offered = runSheet(defaults_.get(), [](VXInsertDateSheet& s) { s.selectDateTypeRow(2); }, false, &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(offered.type, VXInlineDate::DateTypeDocumentOpening);
    EXPECT_EQ(offered.format, 2);
    // Cancel remembered nothing.
    offered = runSheet(defaults_.get(), [](VXInsertDateSheet&) {}, false);
    EXPECT_EQ(offered.type, VXInlineDate::DateTypeDocumentOpening);
}

TEST_F(InsertDateSheetTest, UnknownStoredChoicesLeaveTheSheetAsItWas)
{
    defaults_->setIntegerForKey(7, VXInsertDateSheet::DefaultDateTypeKey);
    defaults_->setObjectForKey(pf::String::make("a format of another version"), VXInsertDateSheet::DefaultDateFormatKey);
    const Offered offered = runSheet(defaults_.get(), [](VXInsertDateSheet&) {}, false);
    EXPECT_EQ(offered.type, -1);
    EXPECT_EQ(offered.format, -1);
}

TEST_F(InsertDateSheetTest, FormatTitlesShowTheDateInEachFormat)
{
    // Copies the current default locale, so it has to be taken before setDefault.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    VXInsertDateSheet sheet(defaults_.get());
    // Minute 5 and second 9 make the time title show its zero padding.
    sheet.prepareForShow(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
    ASSERT_EQ(sheet.dateFormatPopup()->numberOfItems(), 3);
    EXPECT_EQ(sheet.dateFormatPopup()->itemAtIndex(0)->title, "Long date (Donnerstag, 29. Februar 2024)");
    EXPECT_EQ(sheet.dateFormatPopup()->itemAtIndex(1)->title, "Short date (29.02.24)");
    EXPECT_EQ(sheet.dateFormatPopup()->itemAtIndex(2)->title, "Time (13:05:09)");
    QLocale::setDefault(previous);
}
