// The sides the page setup panel takes: numbers of inches within half an
// inch and 200 inches, in points; anything else is refused.

#include "pf/ui/PageSetupPanel.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

using pf::ui::paperSideFromInches;

// A null optional in the table stands for a refusal. An accepted side is the inches times 72, so
// 8.5 gives 612, whether typed with spaces round it or with a decimal comma.
TEST(PageSetupPanel, SidesAreInchesWithinTheBoundsAndOthersAreRefused)
{
    const struct {
        const char* typed;
        std::optional<double> points;
    } cases[] = {
        {"6", 432},      {" 8.5 ", 612},    {"8,5", 612},       {"9 in", 648},  {"0.5", 36},
        {"200", 14400},  {"0", std::nullopt}, {"-3", std::nullopt}, {"0.49", std::nullopt},
        {"200.01", std::nullopt}, {"250", std::nullopt}, {"", std::nullopt}, {"six", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e400", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> points = paperSideFromInches(QString::fromUtf8(c.typed));
        // Acceptance is compared first and the values only when both exist, so a wrong refusal is
        // reported instead of reading an empty optional.
        EXPECT_EQ(points.has_value(), c.points.has_value()) << c.typed;
        if (points && c.points)
            EXPECT_DOUBLE_EQ(*points, *c.points) << c.typed;
    }
}

TEST(PageSetupPanel, EveryListedSizeIsOneThePanelTakes)
{
    for (const pf::ui::PaperPreset& preset : pf::ui::paperPresets()) {
        // Presets are held in points, and dividing by 72 gives the inches the function reads. Only
        // acceptance is checked, not the points that come back.
        EXPECT_TRUE(paperSideFromInches(QString::number(preset.width / 72))) << preset.name;
        EXPECT_TRUE(paperSideFromInches(QString::number(preset.height / 72))) << preset.name;
        EXPECT_LE(preset.width, preset.height) << preset.name << " stands in portrait";
    }
}
