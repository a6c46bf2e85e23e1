#pragma once
// The run log under the find-set window's editor: one row per line, oldest
// at the top, in four columns (the icon of an action's line, the time, the
// title, the count), read from the run control.

#include "pf/ui/View.h"

class VXFindSetRunController;

class VXFindSetLogView : public pf::ui::View {
public:
    static constexpr double kRowHeight = 18;

    explicit VXFindSetLogView(const pf::Rect& frame) : View(frame) {}

    void setRunController(const VXFindSetRunController* controller) { controller_ = controller; }
    // Takes the height of the rows (at least the given one) and redraws.
    void reloadDataWithMinimumHeight(double minimumHeight);
    // The last row's rectangle, empty without rows.
    pf::Rect lastRowRect() const;

    bool isFlipped() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    const VXFindSetRunController* controller_ = nullptr;
};
