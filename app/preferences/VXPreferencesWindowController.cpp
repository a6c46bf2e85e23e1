/*
 * Builds the preferences window the first time it is shown and refreshes its panes when
 * notifications report changes made elsewhere. The constructor subscribes to those notifications;
 * showWindow then makes the window, the button row and nine pane views, and after that fills the
 * panes' controls. The controller owns the window, and each pane's view is handed to its toolbar
 * item, so toolbar_ and the control members are plain pointers into views owned elsewhere.
 * shownText_ ties filling to closing: showInField records the text a field was given, and
 * windowWillClose compares against it to find edits not yet sent.
 */
#include "app/preferences/VXPreferencesWindowController.h"

#include "app/controller/VXTarsinDocumentController.h"
#include "app/preferences/VXPreferencesToolbar.h"
#include "app/preferences/VXPreferencesToolbarItem.h"
#include "libraries/access/VXCloudManager.h"
#include "libraries/assets/VXAssetRepo.h"
#include "libraries/languages/VXTextLanguageRegistry.h"
#include "libraries/markers/VXMarkersManager.h"
#include "libraries/tags/VXTagManager.h"
#include "libraries/templates/VXTemplateManager.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"
#include "pf/ui/Timer.h"

#include <iterator>
namespace {

// The title is the key given to VXLocalizedString when the button is made; the icon and identifier
// are used untranslated. All three are read as Latin-1 or plain literals, so keep them ASCII.
struct PrefsPaneEntry {
    const char* icon;
    const char* title;
    const char* identifier;
};

// The panes with buttons, in their order.
const PrefsPaneEntry kPrefsPanes[] = {{"pref_icon_general", "General", "general"},
                                      {"pref_icon_appearance", "Appearance", "apperance"},
                                      {"pref_icon_open_and_save", "Open & Save", "openandsave"},
                                      {"pref_icon_document_setup", "Document Setup", "docsetup"},
                                      {"pref_icon_typography", "Typography", "typography"},
                                      {"pref_icon_hyphenation", "Hyphenation", "hyphenation"},
                                      {"pref_icon_language", "Language", "language"},
                                      {"pref_icon_tags_and_markers", "Tags & Markers", "tags&markers"},
                                      {"pref_icon_cloud_sync", "Library Folder", "cloud-sync"}};

} // namespace

// Positions here do not match kPrefsPanes from "styles" on: "typography" is 5 in this list but 4
// in the table. Look a pane up by its identifier, not by carrying an index across.
const QStringList& VXPreferencesWindowController::paneIdentifiers()
{
    static const QStringList identifiers = {QStringLiteral("general"),     QStringLiteral("apperance"),
                                            QStringLiteral("openandsave"), QStringLiteral("docsetup"),
                                            QStringLiteral("styles"),      QStringLiteral("typography"),
                                            QStringLiteral("hyphenation"), QStringLiteral("language"),
                                            QStringLiteral("tags&markers"), QStringLiteral("cloud-sync")};
    return identifiers;
}

// No window is made here, so a notification can arrive while window_ and the control pointers are
// still null.
VXPreferencesWindowController::VXPreferencesWindowController()
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // The templates shown in the Open & Save pane follow the library and the
    // stored choice.
    observers_.push_back(center.addObserver(VXTemplateManager::customTemplateChangedNotificationName(), nullptr,
                                            [this](const pf::Notification&) { adjustOpenAndSave(); }));
    observers_.push_back(center.addObserver(VXTarsinDocumentControllerDidChangeDefaultTemplate, nullptr,
                                            [this](const pf::Notification&) { adjustOpenAndSave(); }));
    observers_.push_back(center.addObserver(VXHyphenationManager::hyphenationDictionariesChangedNotificationName(), nullptr,
                                            [this](const pf::Notification&) { hyphenationDictionariesChanged(); }));
    // Both names share one handler, which captures this and not the loop's name, a reference that
    // ends with the loop.
    for (const QString& name : {VXTextLanguageManagerLanguageListChangedNotification,
                                VXTextLanguageManagerInputMethodListChangedNotification})
        observers_.push_back(center.addObserver(name, nullptr, [this](const pf::Notification&) { languageListChanged(); }));
    observers_.push_back(center.addObserver(VXTagManager::tagListChangedNotificationName(), nullptr,
                                            [this](const pf::Notification&) { tagListChangedNotification(); }));
    observers_.push_back(center.addObserver(VXMarkersManager::markersDidChangeNotificationName(), nullptr,
                                            [this](const pf::Notification&) { markersDidChangeNotification(); }));
    // The library folder pane follows the libraries, the switch and the
    // shared folder's availability, a while after the last change.
    for (const QString& name : {VXAssetRepo::repoChangedNotificationName(), VXCloudManager::cloudSyncStatusChangedNotificationName(),
                                VXCloudManager::cloudAvailabilityStatusChangedNotificationName()})
        observers_.push_back(center.addObserver(name, nullptr, [this](const pf::Notification&) {
            // Before the first showing there is nothing to refresh, and windowDidLoad calls
            // adjustCloudSync itself, so a change missed here is not lost.
            if (window_)
                triggerCloudSyncAdjust();
        }));
}

// The handlers hold a bare this, so they must be removed before the controller goes. This body
// runs before the members are destroyed, so the window still exists while the tokens are handed
// back.
VXPreferencesWindowController::~VXPreferencesWindowController()
{
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// Later calls find window_ set and skip both loading and centring, so the panes are built once.
void VXPreferencesWindowController::showWindow()
{
    if (!window_) {
        loadWindow();
        // First shown in the middle of the screen, whole, at its pane's height.
        VXCentreWindowOnMainScreen(*window_);
    }
    window_->makeKeyAndShow();
}

void VXPreferencesWindowController::loadWindow()
{
    // Read before anything is built, because the toolbar takes it in its constructor and pane
    // layout depends on it.
    rtl_ = pf::ui::Appearance::interfaceIsRTL();
    // 72 + 100 = 172: the button row takes y from 100 to 172, the top of the window, and leaves
    // 100 below it for a pane to start with.
    const double height = kToolbarHeight + 100;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(200, 200, kPaneWidth, height),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               VXLocalizedString("Preferences"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kPaneWidth, height));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    // The content view owns the toolbar. The cast relies on addSubview answering the very view it
    // was given.
    toolbar_ = static_cast<VXPreferencesToolbar*>(content->addSubview(std::make_unique<VXPreferencesToolbar>(
        pf::makeRect(0, 100, kPaneWidth, kToolbarHeight), rtl_)));
    // Commits pending edits while the fields still exist, then answers true, so an edit does not
    // hold the window open.
    window_->shouldClose = [this] {
        windowWillClose();
        return true;
    };
    // Escape closes it, as its close box does (a field's edit is sent first,
    // as the close box sends it).
    VXAnswerReturnAndEscape(*window_, nullptr, [this] { window_->close(); });
    // Comes last because setupToolbar, its first step, needs toolbar_.
    windowDidLoad();
}

// setupToolbar must stay first: it makes the panes whose controls the later calls fill. Open &
// Save and Library Folder are filled by the same adjust methods that their notifications lead to.
void VXPreferencesWindowController::windowDidLoad()
{
    setupToolbar();
    loadAppearancePane();
    loadGeneralPane();
    adjustOpenAndSave();
    loadDocumentSetupPane();
    loadTypographyPane();
    loadHyphenationPane();
    loadLanguagePane();
    loadTagsAndMarkersPane();
    adjustCloudSync();
}

// Views and table entries are paired by position alone: panes[4], from makeTypographyPane, gets
// the fifth entry, "typography". The loop runs to the table's length, so a pane added or moved in
// one array must be added or moved in the other.
void VXPreferencesWindowController::setupToolbar()
{
    std::unique_ptr<pf::ui::View> panes[] = {makeGeneralPane(), makeAppearancePane(), makeOpenAndSavePane(), makeDocumentSetupPane(),
                                             makeTypographyPane(),    makeHyphenationPane(),
                                             makeLanguagePane(), makeTagsAndMarkersPane(), makeLibraryFolderPane()};
    std::vector<std::unique_ptr<VXPreferencesToolbarItem>> items;
    for (size_t i = 0; i < std::size(kPrefsPanes); ++i) {
        const PrefsPaneEntry& entry = kPrefsPanes[i];
        // Moving the view out leaves panes[i] null; the item now owns it.
        items.push_back(std::make_unique<VXPreferencesToolbarItem>(std::move(panes[i]), QString::fromLatin1(entry.icon),
                                                                   VXLocalizedString(entry.title),
                                                                   QString::fromLatin1(entry.identifier)));
    }
    toolbar_->setItems(std::move(items));
}

// Use this rather than setStringValue for a field whose edits are to be committed on closing. Text
// set directly leaves the old record behind, and windowWillClose would take the difference for
// typing.
void VXPreferencesWindowController::showInField(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    // One record per field, replaced at each showing. It holds the text passed in, not what the
    // field reports back.
    shownText_[field] = text;
}

// A field shown "10" that now reads "12" gets didEndEditing; one still reading "10" is skipped.
// The handler may call showInField during the loop: writing to a std::map leaves its iterators
// valid, which a hash map or vector would not promise. If a handler leaves text and record
// different, the field is sent again at the next close.
void VXPreferencesWindowController::windowWillClose()
{
    // A field typed into and not yet left sends its action, so its value is
    // stored; the others hold what they were shown.
    for (const auto& [field, shown] : shownText_)
        if (field->stringValue() != shown && field->didEndEditing)
            field->didEndEditing();
    // The table pointer starts null, so a call before the window is loaded passes over an empty
    // map and stops here.
    if (tags_tagsTable_)
        endEditingTagRows();
}
