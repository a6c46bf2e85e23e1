#pragma once
// The measures the object overlay's bar of action buttons has wherever it
// stands (over the pages or in a rich-text field): square buttons a step
// apart along it, with a rounded frame one button step thick.

constexpr double kOverlayButtonSide = 27;
constexpr double kOverlayButtonStep = 29;
constexpr double kOverlayThickness = 29;
constexpr double kOverlayCornerRadius = 5;
