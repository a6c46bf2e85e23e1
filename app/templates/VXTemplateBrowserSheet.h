#pragma once
// The template browser in a sheet of the preferences window, to pick the
// default template for new or for imported documents: the folder list on a
// side panel beside the grid, Choose and Cancel in the band over the grid.
// Choose (or a double click, or Return) ends it with the selected template;
// Cancel or Escape ends it with none. No template has a menu here.

#include "app/templates/VXFileBrowserController.h"

#include "libraries/templates/VXTemplateID.h"
#include "controls/views/VXSimpleColorView.h"

#include <functional>
#include <memory>

namespace pf::ui {
class Menu;
class Window;
}
class VXBlockBasedButton;
class VXSplitView;

class VXTemplateBrowserSheet : public VXFileBrowserControllerDelegate, public VXSimpleColorViewDelegate {
public:
    static constexpr double kSheetWidth = 720;
    static constexpr double kSheetHeight = 540;
    // The side panel under the folder list, and the band over the grid.
    static constexpr double kSidePanelWidth = 260;
    static constexpr double kTopBandHeight = 60;

    // Selects the template (in its own group, else the group of all
    // templates); none selects the first of all templates.
    explicit VXTemplateBrowserSheet(const VXTemplateID* templateID);
    ~VXTemplateBrowserSheet() override;

    // Runs the sheet modally over the window (none: centred on the screen);
    // answers 1 when a template was chosen and 0 when cancelled.
    int runSheetForWindow(pf::ui::Window* parent);
    // Called once the sheet is up, inside its run (tests).
    std::function<void(VXTemplateBrowserSheet&)> didShow;

    // ---- what the controls do (also for tests) ----
    void chooseButton();
    void cancelButton();
    pf::Ref<VXTemplateID> choosenTemplateID() const { return browserController_.selectedItemID(); }
    bool didChoose() const { return didChoose_; }

    pf::ui::Window* window() const { return window_.get(); }
    VXFileBrowserController& browserController() { return browserController_; }
    VXBlockBasedButton* chooseButtonControl() const { return chooseButton_; }
    VXSplitView* mainSplit() const { return mainSplit_; }
    VXSimpleColorView* backgroundView() const { return backgroundView_; }
    double folderListWidth() const;

    void fileBrowserSelectionChanged(VXFileBrowserController& controller) override;
    void fileBrowserDidDoubleClickItem(VXFileBrowserController& controller) override;
    std::unique_ptr<pf::ui::Menu> menuForItemWithIDBrowserController(const VXTemplateID* templateID,
                                                                     VXFileBrowserController& controller) override;

    // The frame, the side panel on the leading edge and the separators.
    void drawSimpleColorViewInContextRect(VXSimpleColorView& view, pf::GraphicsContext& context,
                                          const pf::Rect& rect) override;

private:
    void makeSheet();
    void end(int code);

    std::unique_ptr<pf::ui::Window> window_;
    // After the window: it lets go of the window's views first.
    VXFileBrowserController browserController_;
    VXSimpleColorView* backgroundView_ = nullptr;
    VXSplitView* mainSplit_ = nullptr;
    VXBlockBasedButton* chooseButton_ = nullptr;
    bool didChoose_ = false;
    bool rtl_ = false;
    int code_ = 0;
};
