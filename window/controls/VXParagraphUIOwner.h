#pragma once
// What a margin ruler edits, as its delegate names it: the paragraph and
// list facets of the text being edited and the zoom of the view.

#include "pf/Geometry.h"

class VXListAttributesUIClient;
class VXParagraphAttributesUIClient;

namespace pf::ui {
class View;
}

// What the ruler edits: the paragraph facet of the text being edited (none
// when nothing is editable), its list facet, and the zoom of the view.
class VXParagraphUIOwner {
public:
    virtual ~VXParagraphUIOwner() = default;
    virtual VXParagraphAttributesUIClient* getParagraphAttributesEditor() = 0;
    virtual VXListAttributesUIClient* getListAttributesEditor() = 0;
    virtual double getViewZoomPercent() = 0;
    // The view over which the guide line of a drag is drawn, and the part of
    // it the guide covers (in its coordinates); none for no guide.
    virtual pf::ui::View* getRulerOverlayTargetAndRect(pf::Rect*) { return nullptr; }
};
