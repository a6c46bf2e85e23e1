/*
 * Runs the window for starting a document from a template and remembers the choice, the window's
 * frame and its split in the user defaults. The window is built on first show, then hidden and
 * shown again. Showing reloads the templates and afterwards preselects one; opening hides the
 * window, reads the browser's selection, stores it and hands the template's file to the document
 * controller. Menu actions select their template first. Opening and the delete alert are put off
 * until the event that asked for them is over.
 */
#include "app/templates/VXOpenTemplateWindow.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "libraries/assets/VXAssetItem.h"
#include "libraries/templates/VXTemplateManager.h"
#include "controls/additions/VXScreenAdditions.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXSimpleColorView.h"
#include "window/container/VXSplitView.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

constexpr double kTemplateWindowWidth = 720;
constexpr double kTemplateWindowHeight = 540;
constexpr double kTemplateButtonBarHeight = 56;

// "{{x, y}, {w, h}}" as a rectangle; none for anything else.
std::optional<pf::Rect> templateWindowFrameFromString(const QString& text)
{
    static const QRegularExpression numbers(QStringLiteral(
        R"(^\{\{(-?[0-9.]+), (-?[0-9.]+)\}, \{([0-9.]+), ([0-9.]+)\}\}$)"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const pf::Rect frame = pf::makeRect(match.captured(1).toDouble(), match.captured(2).toDouble(),
                                        match.captured(3).toDouble(), match.captured(4).toDouble());
    if (frame.size.width < 1 || frame.size.height < 1)
        return std::nullopt;
    return frame;
}

pf::Ref<pf::Dictionary> storedTemplateWindowConfiguration()
{
    return pf::UserDefaults::standard()->dictionaryForKey(VXOpenTemplateWindow::configurationKey());
}

} // namespace

bool VXOpenTemplateWindow::skipTemplateBrowser()
{
    return pf::UserDefaults::standard()->boolForKey(kSkipTemplateBrowserKey);
}

void VXOpenTemplateWindow::setSkipTemplateBrowser(bool skip)
{
    pf::UserDefaults::standard()->setBoolForKey(skip, kSkipTemplateBrowserKey);
}

// ---- the last choice ----

pf::Ref<VXTemplateID> VXOpenTemplateWindow::lastChosenTemplateID()
{
    const QString stored = pf::UserDefaults::standard()->stringForKey(lastChosenTemplateIDKey());
    return stored.isEmpty() ? nullptr : VXTemplateID::templateIDWithStringRepresentation(stored);
}

QString VXOpenTemplateWindow::lastChosenGroup()
{
    return pf::UserDefaults::standard()->stringForKey(lastChosenGroupKey());
}

pf::Ref<VXTemplateID> VXOpenTemplateWindow::defaultTemplateWhenLastChosen()
{
    const QString stored = pf::UserDefaults::standard()->stringForKey(defaultTemplateWhenLastChosenKey());
    return stored.isEmpty() ? nullptr : VXTemplateID::templateIDWithStringRepresentation(stored);
}

// Stores the default template of the moment next to the choice, which lets
// lastChosenTemplateIDFolder() notice a later change of default. A null template or an empty group
// leaves the earlier entry as it was.
void VXOpenTemplateWindow::setLastChosenTemplateIDSubfolderID(const VXTemplateID* templateID, const QString& subfolderID)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    if (templateID) {
        defaults->setStringForKey(templateID->stringRepresentation(), lastChosenTemplateIDKey());
        defaults->setStringForKey(VXTarsinDocumentController::defaultTemplateID()->stringRepresentation(),
                                  defaultTemplateWhenLastChosenKey());
    }
    if (!subfolderID.isEmpty())
        defaults->setStringForKey(subfolderID, lastChosenGroupKey());
}

// The last choice holds just as long as the default is the one it was made under. If A was opened
// while D was the default, A is offered again; once E becomes the default, E is offered and the
// folder is cleared, so that the browser looks in E's own group. The folder pointer may be null.
pf::Ref<VXTemplateID> VXOpenTemplateWindow::lastChosenTemplateIDFolder(QString* folderID)
{
    const pf::Ref<VXTemplateID> last = lastChosenTemplateID();
    const pf::Ref<VXTemplateID> defaultNow = VXTarsinDocumentController::defaultTemplateID();
    const pf::Ref<VXTemplateID> defaultThen = defaultTemplateWhenLastChosen();
    if (last && defaultThen && defaultThen->isEqualToTemplateID(defaultNow.get())) {
        if (folderID)
            *folderID = lastChosenGroup();
        return last;
    }
    if (folderID)
        folderID->clear();
    return defaultNow;
}

// ---- the window ----

VXOpenTemplateWindow::VXOpenTemplateWindow(VXTarsinDocumentController& controller) : controller_(controller)
{
    // Callbacks can arrive from here on, before makeWindow() has run, which is why
    // fileBrowserSelectionChanged() checks for its button.
    browserController_.setDelegate(this);
}

VXOpenTemplateWindow::~VXOpenTemplateWindow()
{
    // The view would otherwise keep this object as its delegate while the window is taken down.
    if (background_)
        background_->setDelegate(nullptr);
}

bool VXOpenTemplateWindow::isVisible() const { return window_ && window_->isVisible(); }

void VXOpenTemplateWindow::orderOut()
{
    if (window_)
        window_->orderOut();
}

pf::ui::View* VXOpenTemplateWindow::folderPane() const
{
    // Measured from the leading side: the folder list stands at the right
    // in a right-to-left interface.
    return mainSplit_ ? mainSplit_->leadingPane(rtl_) : nullptr;
}

double VXOpenTemplateWindow::folderListWidth() const
{
    const pf::ui::View* pane = folderPane();
    return pane ? pane->frame().size.width : 0;
}

// Builds the window once; later calls return at once. The order matters: the split view and
// buttons exist before the layout delegate is set, the delegate is set before the frame, and the
// frame before the divider.
void VXOpenTemplateWindow::makeWindow()
{
    if (window_)
        return;
    rtl_ = pf::ui::Appearance::interfaceIsRTL();
    const double w = kTemplateWindowWidth, h = kTemplateWindowHeight;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, w, h),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable |
                                                   pf::ui::Window::Resizable,
                                               QStringLiteral("New from Template"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, w, h));
    background->setBackgroundColorType(11);
    background_ = static_cast<VXSimpleColorView*>(window_->setContentView(std::move(background)));
    pf::ui::View* content = background_;
    // Mirrors a rectangle given from the leading side: in a right-to-left window 720 wide, x 20
    // with a width of 240 becomes 720 - 20 - 240 = 460.
    const auto place = [this, w](double x, double y, double width, double height) {
        return pf::makeRect(rtl_ ? w - x - width : x, y, width, height);
    };

    mainSplit_ = static_cast<VXSplitView*>(content->addSubview(std::make_unique<VXSplitView>(
        pf::makeRect(0, kTemplateButtonBarHeight, w, h - kTemplateButtonBarHeight), true)));
    browserController_.addPanesToSplitView(*mainSplit_, rtl_, kDefaultSplitPosition, false);

    auto box = std::make_unique<VXCheckboxButton>(place(20, 16, 240, 22), QStringLiteral("Skip this window for New"));
    // A press changes just the box; the setting is written by openButton(), so cancelling leaves
    // it alone.
    box->setAction([this](VXBlockBasedButton&) { dontShowAgainCheckbox_->setOn(!dontShowAgainCheckbox_->isOn()); });
    dontShowAgainCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
    // The flag may have been set before the box existed.
    dontShowAgainCheckbox_->setHidden(!showDontShowAgain_);
    openButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(w - 120, 14, 100, 26), QStringLiteral("Open"), true,
        [this] { pf::ui::Application::shared()->performLater([this] { openButton(); }); })));
    cancelButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(w - 230, 14, 100, 26), QStringLiteral("Cancel"), false, [this] { cancelButton(); })));
    VXAnswerReturnAndEscape(
        *window_, [this] { pf::ui::Application::shared()->performLater([this] { openButton(); }); },
        [this] { cancelButton(); });
    // Answering false keeps the window from really closing; it is hidden and used again at the
    // next show.
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };

    // The frame and split of the last run under the same screens.
    const pf::Ref<pf::Dictionary> stored = storedTemplateWindowConfiguration();
    std::optional<pf::Rect> frame;
    if (stored) {
        // The frame is stored per screen arrangement, the split ratio once for all of them.
        // Without a stored ratio the present value stays.
        frame = templateWindowFrameFromString(pf::stringValue(stored->objectForKey(VXCurrentScreenConfigurationKey())));
        lastMainSplitProportion_ = pf::doubleValue(stored->objectForKey(mainSplitRatioKey()), lastMainSplitProportion_);
    }
    // From here a change of size lays out the subviews through this object, which the restored
    // frame below relies on. The layout uses the buttons and the box without a check, so they must
    // have been made.
    background_->setDelegate(this);
    if (frame)
        window_->setContentRect(*frame);
    else
        VXCenterOnVisibleFrameMinusPalettes(*window_);
    // Read after the frame is set, as the ratio applies to the real width: 0.25 of 960 is a list
    // of 240. The divider is placed from the left, so in a right-to-left interface the list's
    // width and the divider's own are taken off 960.
    const double splitWidth = mainSplit_->bounds().size.width;
    const double folderWidth = lastMainSplitProportion_ > 0 ? lastMainSplitProportion_ * splitWidth : kDefaultSplitPosition;
    mainSplit_->setPositionOfDivider(rtl_ ? splitWidth - VXSplitView::kDividerThickness - folderWidth : folderWidth);
    browserController_.fileBrowser()->adjustSize();
}

void VXOpenTemplateWindow::saveConfiguration()
{
    if (!window_)
        return;
    // Works on a copy of what is stored, so frames kept for other screen arrangements survive.
    const pf::Ref<pf::Dictionary> stored = storedTemplateWindowConfiguration();
    pf::Ref<pf::MutableDictionary> configuration = stored ? stored->mutableCopy() : pf::make<pf::MutableDictionary>();
    configuration->setObjectForKey(pf::str(pf::stringFromRect(window_->contentRect())), VXCurrentScreenConfigurationKey());
    const double splitWidth = mainSplit_->bounds().size.width;
    // A split view without width would mean dividing by zero; the last known ratio is written
    // instead.
    if (splitWidth > 0)
        lastMainSplitProportion_ = folderListWidth() / splitWidth;
    configuration->setObjectForKey(pf::numDouble(lastMainSplitProportion_), mainSplitRatioKey());
    pf::UserDefaults::standard()->setObjectForKey(configuration, configurationKey());
}

void VXOpenTemplateWindow::setShowDontShowAgain(bool show)
{
    showDontShowAgain_ = show;
    if (dontShowAgainCheckbox_)
        dontShowAgainCheckbox_->setHidden(!show);
}

// The window is made before the reload, so that its panes are there to be filled, and the reload
// comes before the selection, which is looked up in the new rows.
void VXOpenTemplateWindow::show(bool showDontShowAgain)
{
    setShowDontShowAgain(showDontShowAgain);
    makeWindow();
    // Read the library again: the browser reloads on the news.
    VXTemplateManager::sharedManager()->didModifyTemplates();
    QString folder;
    const pf::Ref<VXTemplateID> preselected = lastChosenTemplateIDFolder(&folder);
    browserController_.selectItemWithIDInSubfolderWithID(preselected.get(), folder);
    // The box shows what New does now, so leaving it as it stands changes
    // nothing.
    dontShowAgainCheckbox_->setOn(skipTemplateBrowser());
    window_->makeKeyAndShow();
    browserController_.focusOnBrowser();
    if (didShow)
        didShow();
}

// Tells whether the window was shown. The templates are read afresh before the first group, the
// one of all templates, is checked; when it is empty no window is made.
bool VXOpenTemplateWindow::showIfAnyTemplate()
{
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    templates->didModifyTemplates();
    const auto groups = templates->allGroups();
    if (groups.empty() || groups.front()->items().empty())
        return false;
    show(true);
    return true;
}

// ---- actions ----

void VXOpenTemplateWindow::cancelButton()
{
    orderOut();
    if (didCancel)
        didCancel();
}

void VXOpenTemplateWindow::openButton()
{
    orderOut();
    // Written even when no template is selected and nothing opens below; while the box is hidden
    // the setting is left alone.
    if (showDontShowAgain_ && dontShowAgainCheckbox_)
        setSkipTemplateBrowser(dontShowAgainCheckbox_->isOn());
    const pf::Ref<VXTemplateID> chosen = browserController_.selectedItemID();
    if (!chosen)
        return;
    // The group is stored too, so that a template picked under all templates is offered there
    // again and not in its own group.
    setLastChosenTemplateIDSubfolderID(chosen.get(), browserController_.selectedSubfolderID());
    pf::Ref<VXAssetItem> asset = VXTemplateManager::sharedManager()->assetItemForTemplateID(chosen.get());
    if (asset)
        controller_.openNewDocumentFromTemplateAtPath(asset->rawURL());
}

// A menu can be asked for on a template that is not selected. Passing the current group keeps the
// folder list where it is instead of moving it to the template's own group.
void VXOpenTemplateWindow::selectInCurrentFolder(const VXTemplateID* templateID)
{
    browserController_.selectItemWithIDInSubfolderWithID(templateID, browserController_.selectedSubfolderID());
}

void VXOpenTemplateWindow::openTemplateWithID(const VXTemplateID* templateID)
{
    selectInCurrentFolder(templateID);
    // The template to open is taken from the selection, which is why that is set first.
    openButton();
}

void VXOpenTemplateWindow::setDefaultWithID(const VXTemplateID* templateID)
{
    selectInCurrentFolder(templateID);
    // A default that differs from the one stored with the last choice makes
    // lastChosenTemplateIDFolder() offer the new default at the next show.
    VXTarsinDocumentController::setDefaultTemplateID(templateID);
}

void VXOpenTemplateWindow::deleteTemplateWithID(const VXTemplateID* templateID)
{
    selectInCurrentFolder(templateID);
    deleteTemplateButton();
}

void VXOpenTemplateWindow::deleteTemplateButton()
{
    const pf::Ref<VXTemplateID> chosen = browserController_.selectedItemID();
    // Checked here as well as in the menu, because this method goes by the selection and not by
    // the menu's item.
    if (!chosen || !chosen->isCustomTemplate())
        return;
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = QStringLiteral("Are you sure you want to delete \"%1\"?")
                            .arg(templates->localizedTemplateNameForID(chosen.get()));
    alert.informativeText = QStringLiteral("You cannot undo this operation");
    alert.buttons = {QStringLiteral("Delete Template"), QStringLiteral("Cancel")};
    // The answer is compared with the index of Delete Template in the list above, so that button
    // must stay first. The counted reference keeps the identifier alive while the alert runs.
    if (alert.runModal(window_.get()) == 0)
        templates->deleteTemplateWithID(chosen.get());
}

// Places the views for the new size and answers true, or false for a view it does not handle. The
// positions repeat those in makeWindow(), so change both together. In a window 900 wide the Open
// button starts at 780, or at 20 when mirrored.
bool VXOpenTemplateWindow::simpleColorViewResizeSubviewsWithOldSize(VXSimpleColorView& view, pf::Size)
{
    if (&view != background_ || !mainSplit_)
        return false;
    const double w = view.bounds().size.width, h = view.bounds().size.height;
    const auto place = [this, w](double x, double y, double width, double height) {
        return pf::makeRect(rtl_ ? w - x - width : x, y, width, height);
    };
    // The split view keeps the folder list's width by its own rule.
    mainSplit_->setFrame(pf::makeRect(0, kTemplateButtonBarHeight, w, std::max(0.0, h - kTemplateButtonBarHeight)));
    openButton_->setFrame(place(w - 120, 14, 100, 26));
    cancelButton_->setFrame(place(w - 230, 14, 100, 26));
    dontShowAgainCheckbox_->setFrame(place(20, 16, 240, 22));
    return true;
}

// ---- the browser's delegate ----

void VXOpenTemplateWindow::fileBrowserSelectionChanged(VXFileBrowserController& controller)
{
    if (openButton_)
        openButton_->setEnabled(controller.selectedItem() != nullptr);
}

void VXOpenTemplateWindow::fileBrowserDidDoubleClickItem(VXFileBrowserController&)
{
    pf::ui::Application::shared()->performLater([this] { openButton(); });
}

std::unique_ptr<pf::ui::Menu> VXOpenTemplateWindow::menuForItemWithIDBrowserController(const VXTemplateID* templateID,
                                                                                     VXFileBrowserController&)
{
    if (!templateID)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    // The menu item holds a reference to a non-const object, hence the cast; that reference keeps
    // the identifier alive as long as the item needs it.
    const pf::Ref<VXTemplateID> chosen(const_cast<VXTemplateID*>(templateID));
    const auto add = [&](const QString& title, void (VXOpenTemplateWindow::*action)(const VXTemplateID*)) {
        // Reads the identifier back from the item and captures a counted reference, so it is still
        // there when the action runs after the menu has gone. The window object itself must still
        // exist then.
        pf::ui::MenuItem* item = menu->addItemWithTitle(title, [this, action](pf::ui::MenuItem& item) {
            const pf::Ref<VXTemplateID> target(dynamic_cast<VXTemplateID*>(item.representedObject.get()));
            // After the menu has gone: opening and the alert take the loop.
            pf::ui::Application::shared()->performLater([this, action, target] { (this->*action)(target.get()); });
        });
        item->representedObject = chosen;
    };
    add(QStringLiteral("Open Template"), &VXOpenTemplateWindow::openTemplateWithID);
    add(QStringLiteral("Make Default"), &VXOpenTemplateWindow::setDefaultWithID);
    if (templateID->isCustomTemplate())
        add(QStringLiteral("Delete Template"), &VXOpenTemplateWindow::deleteTemplateWithID);
    return menu;
}
