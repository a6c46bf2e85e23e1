#pragma once
// New from Template: the template browser (the folder list beside the grid
// of the chosen folder's templates with their pictures) in a window of its
// own, with Open and Cancel, a menu per template (open it, make it the
// default, delete one of the person's own) and, when it answers New, a box
// that turns the browser off for New. Opening makes an untitled copy of the
// template. The window keeps its frame for each arrangement of screens, the
// folder list's share of its width, and the last template opened.

#include "app/templates/VXFileBrowserController.h"

#include "libraries/templates/VXTemplateID.h"
#include "controls/views/VXSimpleColorView.h"

#include <QString>

#include <functional>
#include <memory>

namespace pf::ui {
class Menu;
class Window;
}
class VXBlockBasedButton;
class VXCheckboxButton;
class VXSplitView;
class VXTarsinDocumentController;

class VXOpenTemplateWindow : public VXFileBrowserControllerDelegate, public VXSimpleColorViewDelegate {
public:
    inline static const QString kSkipTemplateBrowserKey = QStringLiteral("skip-template-browser");
    static bool skipTemplateBrowser();
    static void setSkipTemplateBrowser(bool skip);

    static QString configurationKey() { return QStringLiteral("open-template-window-configuration"); }
    static QString mainSplitRatioKey() { return QStringLiteral("main-split-ratio"); }
    static QString lastChosenTemplateIDKey() { return QStringLiteral("VXOpenTemplateWindowLastChosenTemplateID"); }
    static QString lastChosenGroupKey() { return QStringLiteral("VXOpenTemplateWindowLastChosenFolderID"); }
    static QString defaultTemplateWhenLastChosenKey()
    {
        return QStringLiteral("VXOpenTemplateWindowDefaultTemplateIDWhenLastSaved");
    }
    static constexpr double kDefaultSplitPosition = 250;

    static pf::Ref<VXTemplateID> lastChosenTemplateID();
    static QString lastChosenGroup();
    static pf::Ref<VXTemplateID> defaultTemplateWhenLastChosen();
    // A missing argument leaves its stored value; a template also stores
    // the default template of the moment.
    static void setLastChosenTemplateIDSubfolderID(const VXTemplateID* templateID, const QString& subfolderID);
    // The template to preselect: the last one opened while the default is
    // still the one of that moment (in its folder), else the default.
    static pf::Ref<VXTemplateID> lastChosenTemplateIDFolder(QString* folderID);

    explicit VXOpenTemplateWindow(VXTarsinDocumentController& controller);
    ~VXOpenTemplateWindow() override;

    // Reads the library again and shows the window in front, with the box
    // for New when asked.
    void show(bool showDontShowAgain = false);
    // Shows it (with the box) when the library holds a template; false
    // otherwise.
    bool showIfAnyTemplate();
    void orderOut();
    bool isVisible() const;
    // Stores the frame under the current screens' key and the split's
    // proportion; nothing when the window was never made.
    void saveConfiguration();
    // Sent when the window appears (the welcome window goes), and when the
    // person dismissed it without choosing.
    std::function<void()> didShow;
    std::function<void()> didCancel;

    // ---- what the controls do (also for tests) ----
    void openButton();
    void cancelButton();
    void deleteTemplateButton();
    void openTemplateWithID(const VXTemplateID* templateID);
    void setDefaultWithID(const VXTemplateID* templateID);
    void deleteTemplateWithID(const VXTemplateID* templateID);

    pf::ui::Window* window() const { return window_.get(); }
    VXFileBrowserController& browserController() { return browserController_; }
    VXSplitView* mainSplit() const { return mainSplit_; }
    VXBlockBasedButton* openButtonControl() const { return openButton_; }
    VXCheckboxButton* dontShowAgainCheckbox() const { return dontShowAgainCheckbox_; }
    double lastMainSplitProportion() const { return lastMainSplitProportion_; }
    double folderListWidth() const;

    void fileBrowserSelectionChanged(VXFileBrowserController& controller) override;
    void fileBrowserDidDoubleClickItem(VXFileBrowserController& controller) override;
    std::unique_ptr<pf::ui::Menu> menuForItemWithIDBrowserController(const VXTemplateID* templateID,
                                                                     VXFileBrowserController& controller) override;
    // The panes fill the window over the row of buttons, which keeps to the
    // trailing edge (the box to the leading one).
    bool simpleColorViewResizeSubviewsWithOldSize(VXSimpleColorView& view, pf::Size oldSize) override;

private:
    void makeWindow();
    void setShowDontShowAgain(bool show);
    void selectInCurrentFolder(const VXTemplateID* templateID);
    pf::ui::View* folderPane() const;

    VXTarsinDocumentController& controller_;
    std::unique_ptr<pf::ui::Window> window_;
    // After the window: it lets go of the window's views first.
    VXFileBrowserController browserController_;
    VXSplitView* mainSplit_ = nullptr;
    VXSimpleColorView* background_ = nullptr;
    VXBlockBasedButton* openButton_ = nullptr;
    VXBlockBasedButton* cancelButton_ = nullptr;
    VXCheckboxButton* dontShowAgainCheckbox_ = nullptr;
    bool showDontShowAgain_ = false;
    double lastMainSplitProportion_ = 0;
    bool rtl_ = false;
};
