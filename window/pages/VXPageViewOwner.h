#pragma once
// What a page view asks of the pane that owns the document view: the model,
// the drawing colours, the selection its annotations pane marks, what the
// bubbles and the ghost inline indicators do when clicked, and the header or
// footer edited in place on the page.

#include "attributes/colors/VXFColor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAnnotationLocation;
class VXPageView;
class VXRenderingDelegate;
class VXTarsinDocumentModel;

// What a page view asks of the pane that owns the document view.
class VXPageViewOwner {
public:
    virtual ~VXPageViewOwner() = default;
    virtual VXTarsinDocumentModel* documentModel() = 0;
    virtual VXRenderingDelegate* renderingDelegate() { return nullptr; }
    // Fills the page views in the light appearance.
    virtual VXFColor screenBackgroundColor() { return VXFColorMakeGray(0.5, 1); }
    virtual bool pageViewShouldDrawFocused(VXPageView&) { return false; }
    // The editor's selection, which the annotations pane marks; none
    // without an editor.
    virtual pf::Ref<VXDocumentTextRange> currentDocumentTextRangeForPageView(VXPageView&) { return nullptr; }
    // ---- the bubbles of the annotations pane ----
    // A click on a change's bubble selects the change; the buttons accept
    // or reject it.
    virtual void selectAnnotationLocation(const VXAnnotationLocation* location) { (void)location; }
    virtual void acceptAnnotationLocation(const VXAnnotationLocation* location) { (void)location; }
    virtual void rejectAnnotationLocation(const VXAnnotationLocation* location) { (void)location; }
    // The text of the comment being edited, which its bubble shows in place
    // of the stored one, with that comment's identifier; none when no
    // comment is being edited.
    virtual pf::Ref<pf::AttributedString> getOverridingAnnotation(uint64_t* annotationID)
    {
        (void)annotationID;
        return nullptr;
    }
    // A click on a lit indicator of hidden inline objects (point in the
    // page view): the objects there to pick from.
    virtual void popupGhostInlineIndicatorForLocationAtPointForPageView(const VXDocumentTextRange* location,
                                                                        pf::Point point, VXPageView& pageView)
    {
        (void)location;
        (void)point;
        (void)pageView;
    }
    // ---- the header or footer edited in place on the page ----
    // Whether the page shows its editing overlay.
    virtual bool pageShouldDisplayHooterEditingUI(VXPageView&) { return false; }
    virtual void setHooterOverrideHeightAutoHeight(double height, bool autoHeight)
    {
        (void)height;
        (void)autoHeight;
    }
    virtual void acceptHooter() {}
    virtual void rejectHooter() {}
    // An insert command of the overlay's strip, for the text being edited.
    virtual void performHooterInsertAction(const QString& action, const QString& argument)
    {
        (void)action;
        (void)argument;
    }
};
