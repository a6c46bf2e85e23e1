#pragma once
// What the object popovers' tests share.

#include "pf/ui/Slider.h"
#include "pf/ui/View.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace objectpopovertest {

// Indices into a popover's allAlignmentButtons: the floating pane's wrap
// buttons, then the inline pane's.
enum { WafLeft, WafBoth, WafRight, WafBigger, WafSkip, WaiLeft, WaiBoth, WaiRight, WaiSkipLeft, WaiSkipCenter, WaiSkipRight };

// Every control of the editor view sits inside it, no two of the same
// parent overlap, and the wrap buttons fit their pane.
inline void expectControlsSitApart(pf::ui::View* root, pf::ui::View* wrapPane, pf::ui::View* inlinePane,
                                   pf::ui::View* floatingPane)
{
    ASSERT_TRUE(root);
    auto inside = [](const pf::Rect& inner, const pf::Rect& outer) {
        return pf::minX(inner) >= pf::minX(outer) && pf::minY(inner) >= pf::minY(outer) &&
               pf::maxX(inner) <= pf::maxX(outer) && pf::maxY(inner) <= pf::maxY(outer);
    };
    auto overlap = [](const pf::Rect& a, const pf::Rect& b) {
        return pf::minX(a) < pf::maxX(b) && pf::minX(b) < pf::maxX(a) && pf::minY(a) < pf::maxY(b) &&
               pf::minY(b) < pf::maxY(a);
    };
    const pf::Rect bounds = pf::makeRect(0, 0, root->frame().size.width, root->frame().size.height);
    const auto& views = root->subviews();
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_TRUE(inside(views[i]->frame(), bounds)) << i;
        for (size_t j = i + 1; j < views.size(); ++j)
            EXPECT_FALSE(overlap(views[i]->frame(), views[j]->frame())) << i << " and " << j;
    }
    const pf::Rect paneBounds = pf::makeRect(0, 0, wrapPane->frame().size.width, wrapPane->frame().size.height);
    for (pf::ui::View* pane : {inlinePane, floatingPane})
        for (const auto& each : pane->subviews())
            EXPECT_TRUE(inside(each->frame(), paneBounds));
}

// The desktop's slider inside one of ours, to press keys on as a person does.
inline QSlider* nativeSlider(pf::ui::Slider* slider)
{
    return slider ? slider->nativeWidget()->findChild<QSlider*>() : nullptr;
}

} // namespace objectpopovertest
