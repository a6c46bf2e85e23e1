// The statistics palette: which counts it shows in which field, in which
// colour, and when it asks its front client to count.
#include "palettes/statistics/VXStatisticsPalette.h"

#include "pf/UserDefaults.h"
#include "controls/colors/VXInterfaceColors.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every request gets the same counts back whatever options come with it, so a test that changes
// options must look at lastOptions, not at the numbers shown.
class CountingStatisticsClient : public VXStatisticsPaletteClient {
public:
    void collectDocumentStatisticsOptions(VXDocumentStatistics* statistics, uint64_t options) override
    {
        *statistics = counts;
        lastOptions = options;
        ++requests;
    }
    VXDocumentStatistics counts;
    uint64_t lastOptions = 0;
    int requests = 0;
};

class StatisticsPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // The expected strings use the comma as group separator, so the locale is pinned to US
        // English here and put back to the system's in TearDown.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Stored options go to a file in this test's temporary folder, so neither an earlier test
        // nor the user's own settings decide which options are on.
        defaults_ = pf::UserDefaults::withPath(dir_.filePath("defaults.ini"));
        palette_ = std::make_unique<VXStatisticsPalette>(defaults_.get());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    static bool shownEnabled(const VXStatisticsField& field)
    {
        return VXFColorsEqual(field.textColor, VXFColor_ControlLabel(false, false, false, false));
    }

    // Members are destroyed in reverse order: the palette goes before the defaults it was given as
    // a raw pointer, and the defaults before the folder of their file.
    QTemporaryDir dir_;
    pf::Ref<pf::UserDefaults> defaults_;
    std::unique_ptr<VXStatisticsPalette> palette_;
    CountingStatisticsClient client_;
};

TEST_F(StatisticsPalette, CountStringsGroupDigitsAndAddTheSelectionOnlyWhenThereIsOne)
{
    struct Case {
        uint64_t document, selection;
        const char* expected;
    };
    for (const Case& c : {Case{12345, 67, "12,345 (67)"}, Case{12345, 0, "12,345"}, Case{0, 0, "0"},
                          Case{1234567, 1000, "1,234,567 (1,000)"}})
        EXPECT_EQ(palette_->countStringWithDocumentCountSelectionCount(c.document, c.selection), c.expected)
            << c.document << " " << c.selection;
}

TEST_F(StatisticsPalette, EachFieldShowsItsCountAndOnlyTextCountsShowTheSelection)
{
    // The values are positional: characters, words, lines and paragraphs, the selection's
    // characters, words and paragraphs, then notes with their characters and words, tables,
    // images, citations, hyperlinks and autotitles. All differ, so a field wired to the wrong
    // count shows up.
    client_.counts = {12345, 2000, 300, 40, 67, 8, 2, 5, 1500, 250, 3, 4, 6, 7, 9};
    palette_->setActivated(true);
    palette_->registerFrontClient(&client_);
    EXPECT_EQ(palette_->general_characters().stringValue, "12,345 (67)");
    EXPECT_EQ(palette_->general_words().stringValue, "2,000 (8)");
    EXPECT_EQ(palette_->general_paragraphs().stringValue, "40 (2)");
    EXPECT_EQ(palette_->general_lines().stringValue, "300");
    EXPECT_EQ(palette_->notes_noteCount().stringValue, "5");
    EXPECT_EQ(palette_->notes_characters().stringValue, "1,500");
    EXPECT_EQ(palette_->notes_words().stringValue, "250");
    EXPECT_EQ(palette_->more_tables().stringValue, "3");
    EXPECT_EQ(palette_->more_images().stringValue, "4");
    EXPECT_EQ(palette_->more_citations().stringValue, "6");
    EXPECT_EQ(palette_->more_hyperlinks().stringValue, "7");
    EXPECT_EQ(palette_->more_autotitles().stringValue, "9");
    EXPECT_TRUE(shownEnabled(palette_->more_autotitles()));
}

TEST_F(StatisticsPalette, WithoutAClientOrWhileDisabledTheFieldsAreDimmed)
{
    client_.counts.characters = 10;
    palette_->setActivated(true);
    palette_->registerFrontClient(&client_);
    palette_->setPaletteEnabled(false);
    // Disabling changes the colour and keeps the count, while losing the client further down also
    // puts the counts back to 0.
    EXPECT_EQ(palette_->general_characters().stringValue, "10");
    EXPECT_FALSE(shownEnabled(palette_->general_characters()));

    palette_->setPaletteEnabled(true);
    EXPECT_TRUE(shownEnabled(palette_->general_characters()));
    palette_->registerFrontClient(nullptr);
    EXPECT_EQ(palette_->general_characters().stringValue, "0");
    EXPECT_FALSE(shownEnabled(palette_->general_words()));
}

TEST_F(StatisticsPalette, OnlyTheSelectedPaletteAsksForCountsAndOnlyForItsFrontClient)
{
    palette_->registerFrontClient(&client_);
    // On a selected palette changing an option causes a recount. Here the palette is not selected
    // yet, so neither this nor the registration may reach the client.
    palette_->setDoesIncludePunctuation(false);
    EXPECT_EQ(client_.requests, 0);

    client_.counts.words = 3;
    palette_->willBecomeSelectedPalette();
    EXPECT_EQ(client_.requests, 1);
    EXPECT_EQ(palette_->general_words().stringValue, "3");

    // This client is not the front one, so adjusting for it asks nothing and its resignation must
    // not unseat client_.
    CountingStatisticsClient other;
    palette_->adjustForClient(&other);
    palette_->resignFrontClient(&other);
    EXPECT_EQ(other.requests, 0);
    EXPECT_EQ(palette_->frontClient(), &client_);
    // Registering the client that is already in front is no change, so the request count stays at
    // 1.
    palette_->registerFrontClient(&client_);
    EXPECT_EQ(client_.requests, 1);

    palette_->didResignSelectedPalette();
    palette_->adjust();
    EXPECT_EQ(client_.requests, 1);
}

TEST_F(StatisticsPalette, OptionsFollowTheDefaultsAndRecountWhenChanged)
{
    palette_->setActivated(true);
    palette_->registerFrontClient(&client_);
    // Three option bits are on at first, 1 + 2 + 4 = 7. Switching blanks off leaves 6, so blanks
    // has the value 1, and breaks and punctuation share the 2 and the 4.
    EXPECT_EQ(client_.lastOptions, 7u);
    // Only the increase is compared, so the test does not depend on how many requests activation
    // and registration made between them.
    const int before = client_.requests;
    palette_->setDoesIncludeBlanks(false);
    EXPECT_EQ(client_.requests, before + 1);
    EXPECT_EQ(client_.lastOptions, 6u);
    EXPECT_FALSE(defaults_->boolForKey(VXStatisticsDoesIncludeBlanksKey));
    palette_->setDoesIncludeBreaks(false);
    palette_->setDoesIncludePunctuation(false);
    EXPECT_EQ(client_.lastOptions, 0u);
    // A new palette over the same defaults starts from what was stored.
    VXStatisticsPalette again(defaults_.get());
    EXPECT_EQ(again.statisticsOptions(), 0u);
}

} // namespace
