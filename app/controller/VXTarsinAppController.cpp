/*
 * Runs the commands that belong to the application rather than to one document, and hands the
 * opening of files to the document controller it is built with. The constructor makes itself the
 * shared instance and that controller's back pointer, registers the defaults and gives the
 * find-set window a provider of open documents; the destructor undoes these links, so the document
 * controller must outlive it. The menu builders fill menus passed to them from the current state,
 * and their items call back into the commands here. Failures go to the document controller's
 * presentError when one is set.
 */
#include "app/controller/VXTarsinAppController.h"

#include "app/controller/VXTarsinDocumentController.h"
#include "docx/scan/VXDocxCitationScanning.h"
#include "libraries/references/VXReferenceManager.h"
#include "pf/Dispatch.h"
#include "pf/ui/Alert.h"

#include <QFileInfo>
#include "app/preferences/VXPreferencesWindowController.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "app/documents/VXOpenedDocument.h"
#include "find-ui/sets/VXFindSetWindow.h"
#include "window/document/VXTarsinDocument.h"

#include "text-editing/typing/VXTextEditor.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "foundation/logging/VXLog.h"
#include "libraries/assets/VXAssetItem.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"
#include "libraries/templates/VXTemplateID.h"
#include "libraries/templates/VXTemplateItem.h"
#include "libraries/templates/VXTemplateManager.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"

namespace {

// Not owned: the constructor sets it, and the destructor clears it while it still points at the
// instance going away.
VXTarsinAppController* sharedController_ = nullptr;

const QString kFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");
// Pages drop the marks of a spelling mode that is off.
const QString kRequestPageRefreshNotification = QStringLiteral("VXTextDocumentViewRequestPageRefreshNotification");

// The quotes of an earlier edition's keys, once; without them the US
// English style, turned off. Either way the style's identifier is written,
// so later launches leave the person's choice alone.
void migrateTypographerQuotes()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    const QString idKey = VXTypographerQuotesTypePopupModel::optionsIDDefaultsKey();
    // A stored identifier ends the work at once, so quotes chosen since are not overwritten. Both
    // branches below write it as their last step.
    if (defaults->objectForKey(idKey))
        return;
    const QString olderID = defaults->stringForKey(QStringLiteral("TypographerQuotes_SetID"));
    if (!olderID.isNull()) {
        VXTextEditor::setDefaultTypographeQuotesOptions(
            VXTypographerQuotesOptions::initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
                defaults->stringForKey(QStringLiteral("TypographerQuotes_Secondary_Open")),
                defaults->stringForKey(QStringLiteral("TypographerQuotes_Secondary_Close")),
                defaults->stringForKey(QStringLiteral("TypographerQuotes_Primery_Open")),
                defaults->stringForKey(QStringLiteral("TypographerQuotes_Primery_Close")))
                .get());
        VXTextEditor::setTypographerQuotesEnabled(defaults->boolForKey(QStringLiteral("VXTypographersQuotes_Enabled")));
        defaults->setStringForKey(olderID, idKey);
        return;
    }
    const QString identifier = VXLocalizedString("englishUS_id");
    VXTextEditor::setDefaultTypographeQuotesOptions(VXTypographerQuotesTypePopupModel::optionsForOptionsID(identifier).get());
    VXTextEditor::setTypographerQuotesEnabled(false);
    defaults->setStringForKey(identifier, idKey);
}

void setSpellAsYouTypeMode(int32_t mode)
{
    // Choosing the mode already in force does nothing and posts no refresh.
    if (VXTextEditor::defaultSpellAsYouTypeMode() == mode)
        return;
    VXTextEditor::setDefaultSpellAsYouTypeMode(mode);
    // Going from 1 or 2 to 0 asks the pages to refresh; a change between 1 and 2, or up from 0,
    // posts nothing here.
    if (mode == 0)
        pf::NotificationCenter::defaultCenter().postNotification(kRequestPageRefreshNotification, nullptr);
}

// The document item runs once the menu has closed: what it opens runs its
// own loop.
pf::ui::MenuItem* addLaterItem(pf::ui::Menu& menu, const QString& title, std::function<void()> action)
{
    // The item keeps the action for the next choice, as the captured copy is const and cannot be
    // moved out. Without a shared application there is no loop to wait for, so the action runs
    // directly.
    return menu.addItemWithTitle(title, [action = std::move(action)](pf::ui::MenuItem&) {
        if (pf::ui::Application* application = pf::ui::Application::shared())
            application->performLater(action);
        else
            action();
    });
}

} // namespace

VXTarsinAppController::VXTarsinAppController(VXTarsinDocumentController& documents) : documents_(documents)
{
    // A second instance is logged and still takes over as the shared one. The pointer tests in the
    // destructor then keep the older one from clearing the newer one's links.
    if (sharedController_)
        VXLog_imp(1, "Don't make two copies of myself!");
    sharedController_ = this;
    documents_.applicationController = this;
    registerDefaults();
    // The key RTL_OFF is looked up like any other text: a translation that maps it to RTL_ON turns
    // this true, any other result leaves it false.
    interfaceIsRTL_ = VXLocalizedString("RTL_OFF") == QLatin1String("RTL_ON");
    // The provider captures this, which is why the destructor resets it: the window may be asked
    // for its documents after the controller is gone.
    VXFindSetWindow::setOrderedDocumentsProvider([this] { return orderedFindSetClients(); });
}

VXTarsinAppController::~VXTarsinAppController()
{
    if (sharedController_ == this)
        sharedController_ = nullptr;
    if (documents_.applicationController == this)
        documents_.applicationController = nullptr;
    VXFindSetWindow::setOrderedDocumentsProvider(nullptr);
}

VXTarsinAppController* VXTarsinAppController::sharedController()
{
    // With no instance the message is logged and null is returned, so callers have to be ready for
    // null.
    if (!sharedController_)
        VXLog_imp(1, "VXTarsinAppController should be created by loading the main nib. Something went wrong!");
    return sharedController_;
}

void VXTarsinAppController::showPreferences()
{
    if (!preferences_)
        preferences_ = std::make_unique<VXPreferencesWindowController>();
    preferences_->showWindow();
}

void VXTarsinAppController::showFindSetWindow()
{
    VXFindSetWindow& window = VXFindSetWindow::sharedWindow();
    // Documents opened before the window was made join it now; later ones
    // join as they open.
    for (const auto& open : documents_.documents())
        window.runControl().registerClient(open->document());
    window.showWindow();
}

std::vector<VXFindSetWindowClient*> VXTarsinAppController::orderedFindSetClients() const
{
    // The main document window first, then the others, newest first.
    std::vector<VXFindSetWindowClient*> ordered;
    const auto& open = documents_.documents();
    // Walks from the end because new documents are appended. With A, B and C opened in that order
    // and B in the main window, C is pushed, B is put in front and A is pushed: B, C, A.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        pf::ui::Window* window = (*it)->textEditorWindow();
        VXFindSetWindowClient* client = (*it)->document();
        if (window && window->isMainWindow())
            ordered.insert(ordered.begin(), client);
        else
            ordered.push_back(client);
    }
    return ordered;
}

int64_t VXTarsinAppController::quickViewPreviewLimit()
{
    const int64_t stored = pf::UserDefaults::standard()->integerForKey(VXQuickViewPreviewLimitKey);
    // Since 0 reads back as the default count, it cannot be used to ask for no pages.
    return stored == 0 ? int64_t(VXDefaultPreviewPageCount) : stored;
}

void VXTarsinAppController::setQuickViewPreviewLimit(int64_t limit)
{
    // The preview programs read this same file.
    pf::UserDefaults::standard()->setIntegerForKey(limit, VXQuickViewPreviewLimitKey);
}

void VXTarsinAppController::registerDefaults()
{
    auto names = pf::MutableArray::create();
    names->addObject(pf::str(VXLocalizedString("Title")));
    names->addObject(pf::str(VXLocalizedString("Subject")));
    names->addObject(pf::str(VXLocalizedString("Author")));
    // Three named variables and seventeen numbered ones make the twenty names. The numbers follow
    // the position: "Variable #4" stands at index 3, right after the three names.
    for (int number = 4; number <= 20; ++number)
        names->addObject(pf::str(VXLocalizedString("Variable #%1").arg(number)));
    // New (Control+N) makes a document at once, as a Linux writer expects;
    // the shipped templates and the person's own are browsed by Browse
    // Templates (Control+Shift+N) until the preference says otherwise.
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys({{VXCustomVariableNamesKey, names},
                                        {VXOpenTemplateWindow::kSkipTemplateBrowserKey, pf::num(1)}})
            .get());
    migrateTypographerQuotes();
}

// ---- menus ----

void VXTarsinAppController::buildShowMenuInMenu(pf::ui::Menu& menu, VXTarsinDocument* target)
{
    for (const VXDocumentViewOptionCommand& command : VXTarsinDocument::documentViewOptionCommands()) {
        // The window's own parts stand in the View menu itself.
        if (command.options != VXDocumentViewOptionCommand::Options::Document)
            continue;
        // The action holds a reference to the command and a bare pointer to the target, so both
        // the command table and the document have to outlive the menu.
        pf::ui::MenuItem* item = menu.addItemWithTitle(QString::fromUtf8(command.title), [target, &command](pf::ui::MenuItem&) {
            if (target)
                target->performViewOptionCommand(command);
        });
        if (!target) {
            item->enabled = false;
        } else {
            // Enabled and state come from one validation, made while the menu is filled. A menu
            // that is kept has to be filled again to show a change.
            const VXDocumentCommandValidation validation = target->validateDocumentCommand(QString::fromLatin1(command.action));
            item->enabled = validation.enabled;
            item->state = validation.state == VXDocumentCommandValidation::State::On      ? pf::ui::ItemState::On
                          : validation.state == VXDocumentCommandValidation::State::Mixed ? pf::ui::ItemState::Mixed
                                                                                          : pf::ui::ItemState::Off;
        }
        // Reached for document options alone, so a window option that ends a group adds no
        // separator here.
        if (command.endsGroup)
            menu.addSeparator();
    }
}

std::unique_ptr<pf::ui::Menu> VXTarsinAppController::makeShowMenuWithTarget(VXTarsinDocument* target)
{
    auto menu = std::make_unique<pf::ui::Menu>(QStringLiteral("Show"));
    buildShowMenuInMenu(*menu, target);
    return menu;
}

void VXTarsinAppController::buildOpenTemplateSubmenu(pf::ui::Menu& menu)
{
    // Emptied first, so the same menu can be filled again after the library has changed.
    menu.removeAllItems();
    addLaterItem(menu, VXLocalizedString("Browse"), [this] { tarsinOpenTemplate(nullptr); });
    menu.addSeparator();
    for (const pf::Ref<VXTemplateItemGroup>& group : VXTemplateManager::sharedManager()->allGroups()) {
        auto groupItem = std::make_unique<pf::ui::MenuItem>(group->groupName());
        groupItem->submenu = std::make_unique<pf::ui::Menu>(group->groupName());
        for (const pf::Ref<VXTemplateItem>& item : group->items()) {
            // Captured by value, this reference keeps the identifier alive for the action after
            // the loop has moved on; get() lends it to the call.
            pf::Ref<VXTemplateID> templateID(item->templateID());
            addLaterItem(*groupItem->submenu, item->templateName(),
                         [this, templateID] { tarsinOpenTemplate(templateID.get()); })
                ->representedObject = templateID;
        }
        menu.addItem(std::move(groupItem));
    }
}

QString VXTarsinAppController::alternateNewTitle()
{
    return VXOpenTemplateWindow::skipTemplateBrowser() ? VXLocalizedString("Browse Templates")
                                                       : VXLocalizedString("New with Default");
}

void VXTarsinAppController::newFromDefault()
{
    // Reads the same preference as alternateNewTitle, but at the moment of the choice: title and
    // action agree as long as the menu was filled after the preference last changed.
    if (VXOpenTemplateWindow::skipTemplateBrowser()) {
        tarsinOpenTemplate(nullptr);
        return;
    }
    documents_.openNewDocumentFromTemplateAtPath(VXTarsinDocumentController::defaultTemplatePath());
}

void VXTarsinAppController::tarsinOpenTemplate(const VXTemplateID* templateID)
{
    // No identifier means browsing. A false answer from showTemplateBrowser is taken as having
    // nothing to show; with no browser set, the command ends quietly.
    if (!templateID) {
        // The browser shows only when there are templates: without any,
        // the person is told so rather than shown nothing.
        if (documents_.showTemplateBrowser && !documents_.showTemplateBrowser() && documents_.presentError)
            documents_.presentError(VXLocalizedString("No templates were found."),
                                    VXLocalizedString("Templates saved with Save As Template, and those installed "
                                                      "with the program, are listed here."));
        return;
    }
    const pf::Ref<VXAssetItem> asset = VXTemplateManager::sharedManager()->assetItemForTemplateID(templateID);
    if (!asset) {
        // This error has a reason but an empty description, the case in which errorForOperation
        // joins the two. In English the person reads "Could not open the template. The template is
        // no longer in the library."
        presentErrorForOperation(pf::Error::make(QStringLiteral("VXTemplateErrorDomain"), 1, QString(),
                                                 pf::Dictionary::withStringKeys(
                                                     {{kFailureReasonKey, pf::str(VXLocalizedString(
                                                                              "The template is no longer in the library."))}}))
                                     .get(),
                                 VXLocalizedString("Could not open the template."));
        return;
    }
    documents_.openNewDocumentFromTemplateAtPath(asset->rawURL());
}

void VXTarsinAppController::addSpellingItems(pf::ui::Menu& menu)
{
    const struct {
        const char* title;
        int32_t mode;
        void (*choose)();
    } modes[] = {{"Don't Check Spelling", 0, &dontCheckSpelling},
                 {"Check Spelling per Word", 1, &checkSpellingPerWord},
                 {"Check Spelling per Paragraph", 2, &checkSpellingPerParagraph}};
    const int32_t current = VXTextEditor::defaultSpellAsYouTypeMode();
    for (const auto& entry : modes) {
        // Copied out of the row, because the table is local and gone by the time the item is
        // chosen.
        const auto choose = entry.choose;
        pf::ui::MenuItem* item =
            menu.addItemWithTitle(VXLocalizedString(entry.title), [choose](pf::ui::MenuItem&) { choose(); });
        // Another mode leaves every item unchecked.
        item->state = entry.mode == current ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    }
}

void VXTarsinAppController::importDOC()
{
    pf::ui::OpenPanelOptions options;
    options.title = VXLocalizedString("Import Word Document");
    options.types = {{QStringLiteral("Word Document"), {QStringLiteral("docx"), QStringLiteral("doc")}}};
    // An empty path means that no file was chosen. Any other goes the way of the open panel's
    // files: it comes forward if already open, else it is read and joins the recent documents.
    const QString path = pf::ui::runOpenPanel(nullptr, options);
    if (!path.isEmpty())
        documents_.openDocumentAtPath(path);
}

void VXTarsinAppController::importOPML()
{
    pf::ui::OpenPanelOptions options;
    options.title = VXLocalizedString("Import OPML");
    options.types = {{QStringLiteral("OPML"), {QStringLiteral("opml")}}};
    const QString path = pf::ui::runOpenPanel(nullptr, options);
    if (!path.isEmpty())
        documents_.openDocumentAtPath(path);
}

void VXTarsinAppController::scanWordDocumentCitations(bool unscan)
{
    pf::ui::OpenPanelOptions options;
    options.title = VXLocalizedString(unscan ? "Unscan Citations in Word Document" : "Scan Citations in Word Document");
    options.types = {{QStringLiteral("Word Document"), {QStringLiteral("docx")}}};
    const QString path = pf::ui::runOpenPanel(nullptr, options);
    if (path.isEmpty())
        return;
    // Read here, before the work is queued. The worker gets copies of the path, the library's path
    // and the flag, and does not capture this controller.
    const QString library = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    pf::dispatchAsyncGlobal([path, library, unscan] {
        VXDocxCitationScanOutcome outcome;
        if (unscan) {
            outcome = VXUnscanDocxCitations(path);
        } else {
            // Made and destroyed inside the worker, so the scan shares no manager object with the
            // main thread. Unscanning needs no library.
            VXLocalReferenceLibraryManager manager(library);
            outcome = VXScanDocxCitations(path, manager, QStringLiteral("apa"));
        }
        // The alert has to run on the main thread, and the outcome is copied into this block
        // because the worker's own variable is gone by then.
        pf::dispatchAsyncMain([outcome] {
            pf::ui::Alert alert;
            alert.style = outcome.written ? pf::ui::Alert::Style::Informational : pf::ui::Alert::Style::Warning;
            alert.messageText = outcome.written ? QStringLiteral("Written as “%1”.").arg(QFileInfo(outcome.path).fileName())
                                                : QStringLiteral("Nothing was written.");
            alert.informativeText = outcome.message;
            alert.buttons = {QStringLiteral("OK")};
            alert.runModal(nullptr);
        });
    });
}

// ---- spelling while typing ----

void VXTarsinAppController::dontCheckSpelling() { setSpellAsYouTypeMode(0); }
void VXTarsinAppController::checkSpellingPerWord() { setSpellAsYouTypeMode(1); }
void VXTarsinAppController::checkSpellingPerParagraph() { setSpellAsYouTypeMode(2); }

// ---- errors ----

pf::Ref<pf::Error> VXTarsinAppController::errorForOperation(const pf::Error* error, const QString& operation)
{
    if (!error)
        return nullptr;
    const QString description = pf::stringValue(error->userInfo()->objectForKey(pf::LocalizedDescriptionKey));
    const QString reason = pf::stringValue(error->userInfo()->objectForKey(kFailureReasonKey));
    // The given error is handed back as it is when it has a description, or when there is no
    // reason to add. The cast is there because Ref takes a pointer that is not const. A reason
    // without a description is the one case that makes a new error.
    if (!description.isEmpty() || reason.isEmpty())
        return pf::Ref<pf::Error>(const_cast<pf::Error*>(error));
    return pf::Error::make(error->domain(), error->code(), QStringLiteral("%1 %2").arg(operation, reason));
}

void VXTarsinAppController::presentErrorForOperation(const pf::Error* error, const QString& operation)
{
    const pf::Ref<pf::Error> shown = errorForOperation(error, operation);
    // A missing error gives a null result above, so nothing is told for it.
    if (shown && documents_.presentError)
        documents_.presentError(shown->localizedDescription(), QString());
}
