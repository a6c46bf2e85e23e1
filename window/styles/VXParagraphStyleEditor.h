#pragma once
// The modal editor of one paragraph style: its name and every attribute
// the paragraph inspector edits, with a sample paragraph under a margin
// ruler and a tab well that show each change at once. It works on a private
// copy of the style that goes into the style only on Save, and while it runs
// it is the paragraph palette's client as well as the target of its own
// embedded paragraph controls. The direction those controls choose turns
// the sample around; it is a setting of the sample, not of the style. A
// style of a locked set shows but does not change.

#include "window/styles/VXWindowedStyleEditor.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXTabWell.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <functional>
#include <memory>

class VXParagraphAttributesUIController;
class VXTarsinPreviewView;

// The user defaults of the sample paragraph.
inline const QString VXParagraphStylePreviewSampleTextKey = QStringLiteral("ParagraphStylePreviewSampleText");
inline const QString VXParagraphStylePreviewDirectionKey = QStringLiteral("ParagraphStylePreviewDirection");

class VXParagraphStyleEditor : public VXWindowedStyleEditor,
                               public VXParagraphAttributesUIClient,
                               public VXParagraphUIOwner,
                               public VXMarginRulerViewDelegate,
                               public VXTabWellDelegate {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXParagraphStyleEditor(VXParagraphStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXParagraphStyleEditor() override;
    // Makes the style-set session open this editor for paragraph styles.
    static void registerWithStyleSetEditor();
    // The sample's defaults: the pangram, left to right.
    static void registerDefaults();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;
    // The style's associated character style, or a placeholder made once
    // for the style under edit when it names none.
    VXCharacterStyle* associatedCharacterStyle();

    // ---- VXParagraphAttributesUIClient: the palette, the embedded
    // controls and the ruler edit the working copy through these ----
    VXDocumentStyleEnvironment* styleEnvironment() const { return environment_.get(); }
    VXDocumentStyleEnvironment* styleEnvironment() override { return environment_.get(); }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    pf::Ref<pf::Dictionary> paragraphAttributes() override;
    // The direction goes to the sample only; any other value into the
    // working copy (none removes the key), refused for a locked set.
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override;
    double getCurrentViewScale() override { return 1; }
    double getAverageTextHeight() override;
    uint64_t getSelectedTab() override { return selectedTab_; }
    void setSelectedTab(uint64_t tab) override;
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }
    bool editingEnabled() override { return true; }

    // ---- VXParagraphUIOwner, VXMarginRulerViewDelegate, VXTabWellDelegate ----
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() override { return this; }
    VXListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    double getViewZoomPercent() override { return 100; }
    pf::ui::View* getRulerOverlayTargetAndRect(pf::Rect* rect) override;
    VXParagraphUIOwner* paragraphUIOwnerForMarginRuler(VXMarginRulerView&) override { return this; }
    int32_t defaultTabTypeForMarginRuler(VXMarginRulerView&) override;
    void setDefaultTabForMarginRuler(int32_t type, VXMarginRulerView&) override;
    void populateRulerWithTabOfType(int32_t typeValue) override;

    // ---- for the window's layout and the tests ----
    VXParagraphStyle* workingCopy() const { return working_.get(); }
    VXTarsinPreviewView* previewView() const { return previewView_; }
    VXMarginRulerView* marginRuler() const { return marginRuler_; }
    VXTabWell* tabWell() const { return tabWell_; }
    VXParagraphAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXParagraphStyleEditor&)> didShow;

    const char* className() const override { return "VXParagraphStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    // The sample's text and direction, kept between sessions.
    void storeSampleSettings() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    void awakeFromNib();

    pf::Ref<VXParagraphStyle> original_;
    pf::Ref<VXParagraphStyle> working_;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    uint64_t selectedTab_ = 0;
    pf::Ref<VXCharacterStyle> associatedCharacterStyleForNone_;
    std::unique_ptr<VXParagraphAttributesUIController> attributeWidgets_;
    VXTarsinPreviewView* previewView_ = nullptr;
    VXMarginRulerView* marginRuler_ = nullptr;
    VXTabWell* tabWell_ = nullptr;
};
