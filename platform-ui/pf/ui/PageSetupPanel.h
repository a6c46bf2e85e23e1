#pragma once
// The page setup panel: the paper's size, chosen from the common sizes or
// typed as a width and height in inches, and its orientation, for the whole
// document or, where the caller offers it, the section at the caret. A size
// out of bounds is refused with a message and the panel stays open.

#include <QString>

#include <optional>
#include <vector>

namespace pf::ui {

class Window;

struct PaperChoice {
    // The sheet in points, as it stands in portrait.
    double width = 595;
    double height = 842;
    bool landscape = false;
    // Whether the panel offers "This section" beside "Whole document", and
    // which of them applies (shown first, then chosen).
    bool offersSection = false;
    bool thisSection = false;
};

struct PaperPreset {
    const char* name;
    double width;
    double height;
};

// The sizes the panel lists before "Custom", in points.
const std::vector<PaperPreset>& paperPresets();

// The sides the panel takes, in inches; a PDF page is at most 200 in a side.
inline constexpr double kSmallestPaperSideInches = 0.5;
inline constexpr double kLargestPaperSideInches = 200;

// A side typed in inches ("6", "8.5", "8,5 in"), in points; nothing when it
// is no number or out of bounds.
std::optional<double> paperSideFromInches(const QString& text);

// Runs the panel over the window; false when the person cancelled.
bool runPageSetupPanel(Window* parent, PaperChoice* choice);

} // namespace pf::ui
