#pragma once
// The page inspector: the page attributes of the page range at the target
// editor's selection. Whether the first page and the odd and even pages
// differ, each kind of page in a tab of its own (the odd tab stands for all
// pages while odd and even are alike), the page-number system, a restart of
// page counting with its start number, on which page the range starts, and
// a button that opens the margins and orientation panel, whose owner the
// inspector is. Every change goes to the target editor as
// one attribute key and value; the editor applies it with undo and has the
// inspector read it again.
//
// Without a target editor every control is off and shows the default page
// style. Choosing a tab asks the editor to show a page of that kind; when
// the editor says so, the inspector follows the kind of page it shows.

#include "palettes/page-panels/VXMarginsAndOrientationPanel.h"
#include "palettes/page/VXSpreadPartAttributesUIController.h"
#include "palettes/tabs/VXTabView.h"

#include "text-editing/attributes/VXEditUIProvider.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
}
class VXBlockBasedButton;
class VXCheckboxButton;
class VXPageMarginsAndOrientation;
class VXPageNumberTypePopup;
class VXPageStartOnPopup;

class VXPageAttributesUIController : public VXTabViewDelegate, public VXSpreadPartAttributesUIControllerOwner,
                                     public VXMarginsAndOrientationPanelOwner {
public:

    VXPageAttributesUIController();
    ~VXPageAttributesUIController() override;
    VXPageAttributesUIController(const VXPageAttributesUIController&) = delete;
    VXPageAttributesUIController& operator=(const VXPageAttributesUIController&) = delete;

    // The controls, made on the first request; their owner is whoever shows
    // them, or this controller while none does.
    pf::ui::View* surface();

    VXPageAttributesUIClient* targetEditor() const { return targetEditor_; }
    void setTargetEditor(VXPageAttributesUIClient* editor) { targetEditor_ = editor; }
    // Editing is allowed only with a target editor and the flag on.
    bool isEnabled() const { return targetEditor_ && enabled_; }
    // The target edits a page style rather than a page range.
    bool editsPageStyle() const { return targetEditor_ && targetEditor_->editsPageStyle(); }
    // Adjusts only when the flag changes.
    void setEnabled(bool enabled);
    void adjust();
    void adjustToPageType(int32_t pageType);
    // 0 first page, 1 odd (or all) pages, 2 even pages.
    int32_t currentPageType() const;
    static int32_t pageTypeWithTabIdentification(const QString& identifier);

    // ---- the actions, one per control ----
    void differentFirstPageAction();
    void differentOddAndEvenAction();
    void numberTypeAction();
    void restartCountingAction();
    void countingOriginAction();
    void pageRangeStartsAction();
    void marginsAndOrientationAction();
    // Makes the panel the first time, then shows it.
    void showMarginsAndOrientationPanel();
    void tabViewDidSelectTabViewItem(VXTabView& tabView, VXTabViewItem& item) override;
    void setCurrentPageAttributeValueForSpreadPartAttributesUIController(
        const QString& key, const pf::Ref<pf::Object>& value, VXSpreadPartAttributesUIController& controller) override;

    // ---- the margins panel's owner ----
    pf::Ref<VXPageMarginsAndOrientation> getCurrentMarginsAndOrientation() override;
    // Sent to the target editor as the page's margins override.
    void setCurrentMarginsAndOrientation(const pf::Ref<VXPageMarginsAndOrientation>& value) override;
    bool marginsAndOrientationsPanelEnabled() override { return isEnabled(); }
    std::optional<pf::Size> currentPageSizeForMargins() override
    {
        return targetEditor_ ? targetEditor_->currentPageSize() : std::nullopt;
    }

    // ---- the controls, for the tests ----
    VXCheckboxButton* differentFirstPageCheckbox() { return surface(), differentFirst_; }
    VXCheckboxButton* differentOddAndEvenCheckbox() { return surface(), differentOddEven_; }
    VXPageNumberTypePopup* numberTypePopup() { return surface(), numberType_; }
    VXCheckboxButton* restartCountingCheckbox() { return surface(), restart_; }
    pf::ui::TextField* countingOriginField() { return surface(), origin_; }
    VXPageStartOnPopup* pageRangeStartsPopup() { return surface(), rangeStarts_; }
    VXBlockBasedButton* marginsAndOrientationButton() { return surface(), marginsButton_; }
    // Null until the button first opens it.
    VXMarginsAndOrientationPanel* marginsAndOrientationPanel() const { return marginsPanel_.get(); }
    VXTabView* tabView() { return surface(), tabView_; }
    VXSpreadPartAttributesUIController& firstAttributesUIController() { return first_; }
    VXSpreadPartAttributesUIController& oddAttributesUIController() { return odd_; }
    VXSpreadPartAttributesUIController& evenAttributesUIController() { return even_; }

private:
    void buildSurface();
    void setupTabView();
    pf::Ref<VXEffectivePageAttributes> currentPageAttributes() const;
    void adjustToAttributes(const VXEffectivePageAttributes* attributes, bool enable);
    void adjustSpreadPartTabs(bool differentFirstPage, bool differentOddEven);
    void send(const QString& key, const pf::Ref<pf::Object>& value);
    void showText(pf::ui::TextField* field, const QString& text);
    bool isUnchanged(const pf::ui::TextField* field) const;

    VXPageAttributesUIClient* targetEditor_ = nullptr;
    bool enabled_ = true;
    std::unique_ptr<VXMarginsAndOrientationPanel> marginsPanel_;
    VXSpreadPartAttributesUIController first_{this};
    VXSpreadPartAttributesUIController odd_{this};
    VXSpreadPartAttributesUIController even_{this};
    std::unique_ptr<pf::ui::View> keptSurface_;
    pf::ui::View* surface_ = nullptr;
    VXCheckboxButton* differentFirst_ = nullptr;
    VXCheckboxButton* differentOddEven_ = nullptr;
    VXTabView* tabView_ = nullptr;
    VXPageNumberTypePopup* numberType_ = nullptr;
    VXCheckboxButton* restart_ = nullptr;
    pf::ui::TextField* origin_ = nullptr;
    VXPageStartOnPopup* rangeStarts_ = nullptr;
    VXBlockBasedButton* marginsButton_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
