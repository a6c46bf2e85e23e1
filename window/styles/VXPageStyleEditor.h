#pragma once
// The modal editor of one page style: a picture of the page (VXPageWidget)
// whose margin lines are dragged or moved with the arrow keys, beside the
// page inspector's controls (different first page, different odd and even
// pages, a tab per kind of page with its header and footer switches, the
// page-number system, and the margins and orientation panel). The picture
// shows the kind of page whose tab is chosen, on the user's paper. It works
// on a private copy of the style that goes into the style only on Save;
// while it runs it is the page palette's client too. What belongs to a page
// range alone (a restart of counting, the page it starts on) stays off. A
// style of a locked set shows but does not change: each change shows the
// alert.

#include "window/styles/VXPageWidget.h"
#include "window/styles/VXWindowedStyleEditor.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

class VXPageAttributesUIController;

class VXPageStyleEditor : public VXWindowedStyleEditor, public VXPageAttributesUIClient, public VXPageWidgetOwner {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXPageStyleEditor(VXPageStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXPageStyleEditor() override;
    // Makes the style-set session open this editor for page styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;

    // ---- VXPageAttributesUIClient (the embedded controls and the page palette) ----
    pf::Ref<VXEffectivePageAttributes> getCurrentPageAttributes() override;
    // The single entry of every change: into the working copy, refused
    // with the alert for a locked set.
    void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    int32_t displayedPageType() override { return displayedPageType_; }
    // The picture follows the chosen tab.
    void setDisplayedPageType(int32_t pageType) override;
    bool shouldReadDisplayedPageType() const override { return false; }
    std::optional<pf::Size> currentPageSize() override;
    bool editsPageStyle() const override { return true; }

    // ---- VXPageWidgetOwner ----
    void setMarginsForPageWidget(const VXPageMargins& margins, VXPageWidget& widget) override;
    void setHooterHeightForPageWidget(bool header, double height, bool autoHeight, VXPageWidget& widget) override;
    // A dropped image, as the image controls' Choose button gives it.
    void setBackgroundImageForPageWidget(VXPageBackgroundImage* image, VXPageWidget& widget) override;
    // The colour well's choice, for the kind of page the picture shows.
    void setBackgroundColorForPageWidget(VXColor* color, VXPageWidget& widget) override;

    // ---- for the tests ----
    VXPageStyle* workingCopy() const { return working_.get(); }
    VXPageWidget* pageWidget() const { return pageWidget_; }
    VXPageAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }
    // The paper the picture shows, portrait (the user's paper unless set).
    void setPaperSize(pf::Size paper);
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXPageStyleEditor&)> didShow;

    const char* className() const override { return "VXPageStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    void adjustPageWidget();
    // The kind of page the picture shows: the chosen tab's, or all pages
    // when the style does not tell that kind apart.
    int32_t shownPageType();
    pf::Ref<VXPageMarginsAndOrientation> currentMarginsAndOrientation() const;

    pf::Ref<VXPageStyle> original_;
    pf::Ref<VXPageStyle> working_;
    pf::Size paper_;
    int32_t displayedPageType_ = 1;
    VXPageWidget* pageWidget_ = nullptr;
    std::unique_ptr<VXPageAttributesUIController> attributeWidgets_;
};
