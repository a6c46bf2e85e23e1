#pragma once
// The measures the object popovers share: their rows, fields and buttons,
// and the wrap types their wrap buttons stand for.

#include <array>
#include <cstdint>

namespace objectpopover {

inline constexpr double kMargin = 12;
inline constexpr double kRowHeight = 26;
inline constexpr double kFieldHeight = 20;
inline constexpr double kLabelWidth = 70;
inline constexpr double kButtonSide = 24;
// The wrap types of the floating pane's buttons, then of the inline pane's.
inline constexpr std::array<int32_t, 5> kFloatingWrapTypes = {1, 3, 2, 4, 5};
inline constexpr std::array<int32_t, 6> kInlineWrapTypes = {1, 3, 2, 6, 5, 7};
// The interface colour role of separators.
inline constexpr int32_t kSeparatorColorRole = 6;

} // namespace objectpopover
