#pragma once
// The find-set window as far as runs go: a toolbar with the run button and
// the progress display above the run log and its Clear button. The action
// side (set list, action list, editor) is given as a VXFindSetWindowActionList;
// the open documents, front-most first, come from the function the
// application installs. While a run goes on the application is in a modal
// session for this window.

#include "ui/find/sets/VXFindSetRunController.h"
#include "ui/find/sets/VXFindSetRunControllerOwner.h"

#include "pf/ui/Window.h"

#include <functional>
#include <memory>
#include <vector>

class VXFindActionManager;
class VXFindSetLogView;
class VXFindSetManager;
class VXFindSetWindowActionList;
class VXIconButton;
class VXNormalToolbar;
class VXRolloverTextButton;

namespace pf::ui {
class ScrollView;
}

class VXFindSetWindow : public VXFindSetRunControllerOwner {
public:
    using DocumentsProvider = std::function<std::vector<VXFindSetWindowClient*>()>;
    static void setOrderedDocumentsProvider(DocumentsProvider provider);

    // Reads the given stores, the shared ones without.
    explicit VXFindSetWindow(VXFindActionManager* actions = nullptr, VXFindSetManager* sets = nullptr);
    ~VXFindSetWindow() override;
    VXFindSetWindow(const VXFindSetWindow&) = delete;
    VXFindSetWindow& operator=(const VXFindSetWindow&) = delete;

    pf::ui::Window& window() { return *window_; }
    VXFindSetRunController& runControl() { return *runControl_; }
    void setActionList(VXFindSetWindowActionList* list);

    VXNormalToolbar* toolbar() const { return toolbar_; }
    VXIconButton* playButton() const { return playButton_; }
    VXFindSetLogView* logDisplay() const { return logDisplay_; }
    VXRolloverTextButton* logClearButton() const { return logClearButton_; }

    // ---- the run control's owner ----
    int numberOfActionRows() override;
    QStringList selectedActionIDs() override;
    std::optional<QString> currentFindSetID() override;
    pf::Ref<VXFindAction> pullFindActionFromModel() override;
    std::vector<VXFindSetWindowClient*> orderedDocuments() override;
    void runModalSession() override;
    void stopModalSession() override;
    void findSetRunControlsChanged() override;
    void findSetRunLogChanged() override;

private:
    void buildToolbar();
    void buildLog();
    void adjustPlayButton();

    std::unique_ptr<pf::ui::Window> window_;
    std::unique_ptr<VXFindSetRunController> runControl_;
    VXFindSetWindowActionList* actionList_ = nullptr;
    VXNormalToolbar* toolbar_ = nullptr;
    VXIconButton* playButton_ = nullptr;
    pf::ui::ScrollView* logScroller_ = nullptr;
    VXFindSetLogView* logDisplay_ = nullptr;
    VXRolloverTextButton* logClearButton_ = nullptr;
    bool modalSessionRunning_ = false;
};
