/*
 * Owns the open documents and carries them from opening to closing. Paths, templates, kept copies,
 * imports and drops lead to addDocument, which stores the document, makes its window, installs its
 * menus and tells documentDidOpen; closeDocument takes it out again and reports when none is left.
 * The rest builds the menus of a window, most of which refill on update and are validated against
 * the document and the pane in front. Many actions wait in performLater until the menu has closed.
 * Saving as a template passes its choices through static pending values, from the sheet to the
 * step after the write.
 */
#include "app/controller/VXTarsinDocumentController.h"
#include "window/controls/VXDocumentAuxHeader.h"
#include "app/preferences/VXAutoExpanderPanel.h"

#include "app/controller/VXRecentDocuments.h"
#include "app/controller/VXTarsinAppController.h"
#include "app/startup/VXTarsinApplicationDelegate.h"
#include "app/network/VXGA4Event.h"
#include "app/network/VXSupportDialog.h"
#include "app/network/VXTarsinUpdateManager.h"
#include "app/support/VXAboutPanel.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "app/templates/VXSaveTemplateSheet.h"
#include "app/templates/VXTemplatePreviewWriter.h"

#include "docx/formats/VXExportFormats.h"
#include "window/aspect/VXHyperlinkOpening.h"
#include "window/imports/VXImportPanels.h"
#include "window/views/VXTextDocumentView.h"
#include "window/views/VXCommandTable.h"
#include "window/document/VXKeptCopies.h"
#include "window/document/VXTarsinDocumentErrors.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXNewPageStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/styles/VXStyleSetsWindow.h"
#include "controls/panels/VXSortingDialog.h"
#include "find-ui/sets/VXFindSetWindow.h"
#include "table-editing/editor/VXTableCommandItems.h"
#include "table-editing/editor/VXTableCommands.h"
#include "attributes/interface/VXLocalization.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXAspectConfiguration.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/enums/VXSettingsEnums.h"

#include "libraries/assets/VXAssetItem.h"
#include "libraries/templates/VXTemplateID.h"
#include "libraries/templates/VXTemplateManager.h"

#include "pf/GraphicsContext.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"
#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/notes/VXNoteManager.h"
#include "window/document/VXTarsinDocument.h"
#include "app/documents/VXOpenedDocument.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/aspect/VXDocumentAspect.h"
#include "pf/ui/MenuBar.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cstdio>

namespace {

const QString kDocumentTypeName = QStringLiteral("Tarsin Document");
const QString kDefaultTemplateKey = QStringLiteral("VXTarsinDocumentControllerDefaultTemplateID:51");
const QString kDefaultImportTemplateKey = QStringLiteral("VXTarsinDocumentControllerDefaultImportTemplateID:51");
const QString kDocumentExtension = QStringLiteral("tarsin");

// The nominal zoom values that stand for the fitting zooms.
constexpr double kFitWidth = 1;
constexpr double kFitPage = 2;

} // namespace

const std::vector<double>& VXTarsinDocumentController::zoomPresets()
{
    // The order matters: nextZoomPreset walks the list forwards or backwards and takes the first
    // value that fits, so the percentages have to rise from front to back.
    static const std::vector<double> presets = {25, 50, 75, 100, 125, 150, 200, 300, 400};
    return presets;
}

// Finds the nearest preset that is more than half a point away in the direction asked for. From
// 110 it steps in to 125 and out to 100; from 100.3 it steps out to 75, since 100 is too close to
// count as a step.
double VXTarsinDocumentController::nextZoomPreset(double actualZoom, bool zoomIn)
{
    const std::vector<double>& presets = zoomPresets();
    // A little tolerance, so that a fitted 99.97 % steps on to 125 %.
    if (zoomIn) {
        for (double preset : presets)
            if (preset > actualZoom + 0.5)
                return preset;
        // No preset lies beyond 400, so zooming in at 400 answers 400 again and the zoom stays
        // put.
        return presets.back();
    }
    for (auto it = presets.rbegin(); it != presets.rend(); ++it)
        if (*it < actualZoom - 0.5)
            return *it;
    // The same at the lower end: zooming out at 25 answers 25.
    return presets.front();
}

VXTarsinDocumentController::VXTarsinDocumentController()
{
    // The default way of telling an error is one alert with an OK button. Callers test
    // presentError before they use it, so it may be replaced or emptied.
    presentError = [](const QString& message, const QString& reason) {
        pf::ui::Alert alert;
        alert.messageText = message;
        alert.informativeText = reason;
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal();
    };
    // This hook and the three below are set on classes, not on objects, so they serve the whole
    // process: a second controller would take them over from the first.
    VXTarsinDocument::setSavePathChooser(&VXTarsinDocumentController::chooseSavePath);
    // Documents dropped on the pages open as if chosen in the open panel.
    VXTextDocumentView::setDroppedDocumentOpener([this](const QStringList& paths) { openDroppedDocuments(paths); });
    VXTarsinDocument::setExportedOutlineOpener(
        [this](const QString& path, bool saved, const QString& displayName) { return openExportedOutline(path, saved, displayName); });
    // Counted by the usage statistics, which send nothing without consent.
    VXTarsinDocument::didWriteDocument() = [](const QString& format) {
        VXGA4Event::sendEventNamed(QStringLiteral("document_save"), QStringLiteral("dformat"), format);
    };
}

VXTarsinDocumentController::~VXTarsinDocumentController()
{
    // Takes back the two hooks that captured this, since the pages and documents could otherwise
    // call into a destroyed controller. The save-path chooser and the write counter capture
    // nothing and may stay.
    VXTextDocumentView::setDroppedDocumentOpener(nullptr);
    VXTarsinDocument::setExportedOutlineOpener(nullptr);
}

void VXTarsinDocumentController::tellError(const QString& message, const pf::Error* error)
{
    // A missing error gives an empty reason, so the message then stands alone.
    if (presentError)
        presentError(message, error ? VXErrorReason(error) : QString());
}

// Answers true when the document is open afterwards, whether it was open before or has just been
// read, and false when it could not be read.
bool VXTarsinDocumentController::openDocumentAtPath(const QString& path)
{
    // Made absolute so that a relative and a full path to one file compare equal. Symbolic links
    // are not resolved by this: a link and its target remain two different paths.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Both openedPath and path are tried, and a match with either brings the window forward
    // instead of reading the file a second time.
    for (const auto& open : documents_)
        if (open->openedPath() == absolute || open->path() == absolute) {
            // One window for each document: the open one comes forward.
            open->window()->show();
            // Returns before noteOpened, so bringing a document forward changes neither its place
            // in the recent list nor its recorded moment.
            return true;
        }
    pf::Ref<pf::Error> error;
    std::unique_ptr<VXOpenedDocument> document = VXOpenedDocument::openAtPath(path, &error);
    if (!document)
        return false;
    // Taken before the move below: once addDocument has the document, this pointer is empty.
    const QString opened = document->openedPath();
    addDocument(std::move(document));
    // Noted after the file has been read, so a path that does not open is not put into the recent
    // list.
    VXRecentDocuments::noteOpened(opened);
    // Lower case, so that "Report.DOCX" and "report.docx" are counted as the same format.
    VXGA4Event::sendEventNamed(QStringLiteral("document_load"), QStringLiteral("dformat"),
                               QFileInfo(opened).suffix().toLower());
    return true;
}

namespace {

// A drop of more documents than this asks whether to open them all; they
// open this many at a time.
constexpr qsizetype kDroppedDocumentsOpenedUnasked = 10;
constexpr qsizetype kDroppedDocumentsOpenedAtOnce = 4;

} // namespace

void VXTarsinDocumentController::openDroppedDocuments(const QStringList& paths)
{
    // Ten documents open without a question, eleven bring it up.
    if (paths.size() > kDroppedDocumentsOpenedUnasked) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("Open %1 documents?").arg(paths.size());
        alert.informativeText = QStringLiteral("Each document opens in a window of its own.");
        alert.buttons = {QStringLiteral("Open"), QStringLiteral("Cancel")};
        // runModal answers with the index of the button: 0 is Open. Any other answer drops the
        // whole batch, not just the paths beyond the tenth.
        if (alert.runModal() != 0)
            return;
    }
    // Paths still waiting mean that another round is already scheduled. The new ones are then just
    // appended and that round reaches them; starting a second chain would open more documents at
    // once than the limit allows.
    const bool opening = !droppedDocumentsToOpen_.isEmpty();
    droppedDocumentsToOpen_ << paths;
    if (!opening)
        openNextDroppedDocuments();
}

void VXTarsinDocumentController::openNextDroppedDocuments()
{
    // Eleven paths open in rounds of 4, 4 and 3. takeFirst removes a path before it is opened, so
    // one that fails is not tried again and does not hold up those behind it.
    for (qsizetype n = 0; n < kDroppedDocumentsOpenedAtOnce && !droppedDocumentsToOpen_.isEmpty(); ++n)
        openDocumentAtPath(droppedDocumentsToOpen_.takeFirst());
    // Going back to the main loop between rounds lets the application deal with other events while
    // a long list is opened.
    if (!droppedDocumentsToOpen_.isEmpty())
        pf::ui::Application::shared()->performLater([this] { openNextDroppedDocuments(); });
}

namespace {

// The template stored under the key; the blank one when none is, or what is
// stored does not read.
pf::Ref<VXTemplateID> storedTemplateIDForKey(const QString& key)
{
    const QString stored = pf::UserDefaults::standard()->stringForKey(key);
    // An empty string counts as nothing stored. A string that cannot be turned into an identifier
    // gives null as well, so both cases meet in the fallback on the next line.
    pf::Ref<VXTemplateID> templateID = stored.isEmpty() ? nullptr : VXTemplateID::templateIDWithStringRepresentation(stored);
    return templateID ? templateID : VXTemplateManager::blankTemplateID();
}

void storeTemplateIDForKey(const VXTemplateID* templateID, const QString& key, const QString& notification)
{
    // No identifier removes the key, which sends storedTemplateIDForKey back to the blank
    // template.
    if (templateID)
        pf::UserDefaults::standard()->setStringForKey(templateID->stringRepresentation(), key);
    else
        pf::UserDefaults::standard()->removeObjectForKey(key);
    // Posted after the store, for a new value and for a removed one alike, so an observer that
    // reads the default in answer gets the new state.
    pf::NotificationCenter::defaultCenter().postNotification(notification, nullptr);
}

// The file of the first template the library holds.
QString firstTemplatePath(std::initializer_list<pf::Ref<VXTemplateID>> templateIDs)
{
    // Without a library (programs that only read documents) there is none.
    if (!VXTemplateManager::concreteSubclass())
        return {};
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    // Tries the identifiers in the order given. A library entry is not enough, its file has to
    // exist too, so an entry whose file was deleted is passed over. When nothing fits, the path is
    // empty, which openNewDocumentFromTemplateAtPath takes as a request for a plain untitled
    // document.
    for (const pf::Ref<VXTemplateID>& templateID : templateIDs)
        if (pf::Ref<VXAssetItem> item = templates->assetItemForTemplateID(templateID.get()))
            if (QFileInfo::exists(item->rawURL()))
                return item->rawURL();
    return {};
}

} // namespace

pf::Ref<VXTemplateID> VXTarsinDocumentController::defaultTemplateID() { return storedTemplateIDForKey(kDefaultTemplateKey); }

void VXTarsinDocumentController::setDefaultTemplateID(const VXTemplateID* templateID)
{
    storeTemplateIDForKey(templateID, kDefaultTemplateKey, VXTarsinDocumentControllerDidChangeDefaultTemplate);
}

pf::Ref<VXTemplateID> VXTarsinDocumentController::defaultImportTemplateID()
{
    return storedTemplateIDForKey(kDefaultImportTemplateKey);
}

void VXTarsinDocumentController::setDefaultImportTemplateID(const VXTemplateID* templateID)
{
    storeTemplateIDForKey(templateID, kDefaultImportTemplateKey, VXTarsinDocumentControllerDidChangeDefaultImportTemplate);
}

QString VXTarsinDocumentController::defaultTemplatePath()
{
    // A default template that is gone gives way to the blank one.
    return firstTemplatePath({defaultTemplateID(), VXTemplateManager::blankTemplateID()});
}

QString VXTarsinDocumentController::defaultImportTemplatePath()
{
    // When the import template's file is gone, the ordinary default template stands in for it, and
    // after that the blank one.
    return firstTemplatePath({defaultImportTemplateID(), defaultTemplateID(), VXTemplateManager::blankTemplateID()});
}

bool VXTarsinDocumentController::offerKeptCopies()
{
    // Turns true once one copy has been opened, so the caller can tell whether there is a window
    // already or one still has to be made.
    bool opened = false;
    for (const VXKeptCopy& copy : VXKeptCopies::leftBehind(VXTarsinDocument::processIsRunning)) {
        pf::ui::Alert offer;
        offer.style = pf::ui::Alert::Style::Informational;
        offer.messageText = QStringLiteral("Recover the unsaved changes of “%1”?").arg(copy.displayName());
        const QString when = QLocale().toString(QDateTime::fromSecsSinceEpoch(copy.keptAt), QLocale::ShortFormat);
        offer.informativeText =
            QStringLiteral("Tarsin ended without saving them; they were kept at %1. Recover opens them in a window, "
                           "Discard deletes them.")
                .arg(when);
        // Escape answers the last button: it keeps the copy for the next start.
        offer.buttons = {QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")};
        // The answer is the button's index: 0 recovers, 1 discards. Anything else leaves the copy
        // where it is, so an unexpected answer loses no changes.
        const int answer = offer.runModal(nullptr);
        if (answer == 1) {
            VXKeptCopies::remove(copy.path);
            VXLog_imp(2, "the kept changes of %@ were discarded", copy.displayName());
            continue;
        }
        if (answer != 0)
            continue;   // offered again at the next start
        pf::Ref<pf::Error> error;
        std::unique_ptr<VXOpenedDocument> document = VXOpenedDocument::openKeptCopy(copy, &error);
        if (!document) {
            // openKeptCopy can fail without filling in an error. The log then gets this stock
            // reason, while tellError below shows the message with no reason.
            const QString reason = error ? VXErrorReason(error.get()) : QStringLiteral("It does not read.");
            // Not offered again, and not deleted.
            const QString aside = VXKeptCopies::setAside(copy.path);
            // An empty result from setAside means there is no new place to name, so the log gives
            // the copy's present path.
            VXLog_imp(1, "the kept changes of %@ could not be recovered (%@), set aside in %@", copy.displayName(), reason,
                      aside.isEmpty() ? copy.path : aside);
            tellError(QStringLiteral("The kept changes of “%1” could not be recovered.").arg(copy.displayName()),
                      error.get());
            continue;
        }
        addDocument(std::move(document));
        opened = true;
    }
    return opened;
}

// Makes a new document from a template, or a plain untitled one when the path is empty. Failure is
// the return value alone: nothing is added to the open documents and no window appears.
bool VXTarsinDocumentController::openNewDocumentFromTemplateAtPath(const QString& templatePath)
{
    pf::Ref<pf::Error> error;
    // Each new document is a copy of its own, untitled: a template opened
    // twice gives two documents.
    std::unique_ptr<VXOpenedDocument> document =
        templatePath.isEmpty() ? VXOpenedDocument::newUntitled() : VXOpenedDocument::openAtPath(templatePath, &error);
    if (!document)
        return false;
    // Unlike openDocumentAtPath this does not call noteOpened, so templates used for new documents
    // stay out of the recent list.
    addDocument(std::move(document));
    return true;
}

bool VXTarsinDocumentController::openExportedOutline(const QString& path, bool saved, const QString& displayName)
{
    // A saved outline is an ordinary document and takes the ordinary way, with the check for one
    // already open and the entry in the recent list.
    if (saved)
        return openDocumentAtPath(path);
    // The file is a template: it opens as a new untitled document, which
    // shows the outline's name until it is saved.
    pf::Ref<pf::Error> error;
    std::unique_ptr<VXOpenedDocument> document = VXOpenedDocument::openAtPath(path, &error);
    if (!document)
        return false;
    // Set before addDocument makes the window, so that the window's first title can already carry
    // the outline's name.
    document->document()->setUntitledDisplayName(displayName);
    addDocument(std::move(document));
    return true;
}

void VXTarsinDocumentController::newDocument()
{
    // Goes on to the default template when the preference skips the browser, when no browser is
    // set, or when the browser answers that it did not show. New therefore still makes a document
    // where there are no templates to browse.
    if (!VXOpenTemplateWindow::skipTemplateBrowser() && showTemplateBrowser && showTemplateBrowser())
        return;
    openNewDocumentFromDefaultTemplate();
}

bool VXTarsinDocumentController::openNewDocumentFromDefaultTemplate()
{
    return openNewDocumentFromTemplateAtPath(defaultTemplatePath());
}

bool VXTarsinDocumentController::openNewDocumentWithText(const QString& text)
{
    if (!openNewDocumentFromDefaultTemplate())
        return false;
    // addDocument appends, so the last entry is the document just opened. The return above matters
    // here: after a failed opening the last entry would be some other document, and the text would
    // go into it.
    documents_.back()->pasteText(text);
    return true;
}

// Takes ownership and puts the document into use. The order is fixed: callbacks first, then the
// list, then the window, then the menus, which need the window, and last the word to
// documentDidOpen, when the document is complete.
void VXTarsinDocumentController::addDocument(std::unique_ptr<VXOpenedDocument> document)
{
    document->didClose = [this](VXOpenedDocument& closed) {
        // After the window's own close has run.
        VXOpenedDocument* gone = &closed;
        // closeDocument destroys the very object whose callback is running here. Putting it off
        // lets the calls still on the stack return before the document and its window go.
        pf::ui::Application::shared()->performLater([this, gone] { closeDocument(*gone); });
    };
    VXOpenedDocument* asking = document.get();
    // The controller's own confirmAddress decides when it is set; otherwise the question is asked
    // over this document's window. It is looked up at each question, so it may be set after the
    // document was opened.
    document->confirmAddress = [this, asking](const QString& address, const QString& scheme) {
        return confirmAddress ? confirmAddress(address, scheme)
                              : VXAskToOpenAddress(address, scheme, asking->textEditorWindow());
    };
    // A reference to the object itself, taken because the pointer is empty after the move into the
    // list. The object does not move when the list grows.
    VXOpenedDocument& shown = *document;
    documents_.push_back(std::move(document));
    shown.makeWindowAndShow();
    installMenus(shown);
    // Asks for the window without making it: opening a document should not create it.
    // showFindSetWindow registers the documents that were open before.
    if (VXFindSetWindow* findSets = VXFindSetWindow::sharedWindowIfMade())
        findSets->runControl().registerClient(shown.document());
    if (documentDidOpen)
        documentDidOpen();
}

void VXTarsinDocumentController::runOpenPanel()
{
    pf::ui::OpenPanelOptions options;
    options.title = QStringLiteral("Open");
    options.types = {{kDocumentTypeName, {kDocumentExtension}}};
    options.canChoosePackages = true;
    // An empty path means that nothing was chosen. The result of opening is not looked at here.
    const QString path = pf::ui::runOpenPanel(nullptr, options);
    if (!path.isEmpty())
        openDocumentAtPath(path);
}

void VXTarsinDocumentController::runImportPanel(bool rtf)
{
    // Both panels are made at the first import and live on, so the same two objects serve the
    // imports that follow.
    static VXRTFImportPanel rtfPanel;
    static VXPlainTextImportPanel plainTextPanel;
    // The cast on one side gives the two branches a common type; the two panel classes do not
    // convert to each other.
    VXImportPanel& panel = rtf ? static_cast<VXImportPanel&>(rtfPanel) : plainTextPanel;
    if (!panel.run())
        return;
    // The encoding holds for this one file; automatic detection forces none.
    const auto force = rtf ? &VXTarsinDocument::setTempRTFEncoding : &VXTarsinDocument::setTempPlainTextEncoding;
    force(uint32_t(panel.encoding()) == VXTarsinDocument::kNoForcedEncoding ? VXTarsinDocument::kNoForcedEncoding
                                                                             : uint32_t(panel.encoding()));
    openDocumentAtPath(panel.filename());
    // Reset whether or not the file opened. The forced encoding is a setting of the document
    // class, not of this one document, so left in place it would apply to the next file read.
    force(VXTarsinDocument::kNoForcedEncoding);
}

bool VXTarsinDocumentController::saveDocument(VXOpenedDocument& document)
{
    // The document tells of a failure itself; an untitled one asks for a place.
    document.document()->saveDocument();
    return true;
}

void VXTarsinDocumentController::runSaveAsPanel(VXOpenedDocument& document) { document.document()->saveDocumentAs(); }

// Answers the path a document is to be written to, or an empty one when there is none to write. It
// is installed as the documents' path chooser and is static, so it works from the document alone.
QString VXTarsinDocumentController::chooseSavePath(VXTarsinDocument* document, bool forTemplate)
{
    if (forTemplate)
        return chooseTemplatePath(document);
    pf::ui::SavePanelOptions options;
    options.title = forTemplate ? QStringLiteral("Save As Template") : QStringLiteral("Save As");
    // A document without a file has an empty URL, and the folder is then left to the panel.
    const QString current = document->fileURL();
    options.directory = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    options.name = document->displayName();
    // An import (or an older document opened as a copy) is offered the
    // name and folder of the file it came from; a new document from a
    // template is not offered the template's.
    const QString original = document->originalFilePath();
    // For an import of /docs/report.v2.rtf the panel proposes the folder /docs and the name
    // report.v2: completeBaseName cuts just the last suffix. Once the document has a file of its
    // own, that file's folder is kept instead.
    if (current.isEmpty() && !original.isEmpty() && !document->openedFromTemplate()) {
        options.directory = QFileInfo(original).absolutePath();
        options.name = QFileInfo(original).completeBaseName();
    }
    options.types = {forTemplate ? pf::ui::FileType{QStringLiteral("Tarsin Template"), {QStringLiteral("tartem")}}
                                 : pf::ui::FileType{kDocumentTypeName, {kDocumentExtension}}};
    const QString path = pf::ui::runSavePanel(document->textEditorWindow(), options);
    // Noted when the path is chosen, before the document is written there. Until the file exists,
    // VXRecentDocuments::paths leaves the entry out.
    if (!path.isEmpty())
        VXRecentDocuments::noteOpened(path);
    return path;
}

// Runs the template sheet and answers the path to write, or an empty one to stop. What the sheet
// decided beside the path is left in the pending values, where saveAsTemplate picks it up after
// the write.
QString VXTarsinDocumentController::chooseTemplatePath(VXTarsinDocument* document)
{
    // Cleared before the sheet runs, so that a default chosen in an earlier run cannot be applied
    // after this one is cancelled or saved elsewhere.
    pendingDefaultTemplate() = nullptr;
    // A document made from a template proposes that template's name and
    // folder.
    pf::Ref<VXTemplateID> original;
    // Stays null for a document that did not come from a template, and the sheet is then given no
    // original to propose.
    if (document->openedFromTemplate() && !document->originalFilePath().isEmpty())
        original = VXTemplateManager::sharedManager()->templateIDFromPath(document->originalFilePath());
    // Without a model one page is assumed, so the sheet still has a page to offer.
    const uint64_t pages = document->documentModel() ? document->documentModel()->lastFlowPageCount() : 1;
    // The well shows the page chosen as the pane draws it.
    const auto pagePicture = [document](uint64_t index) -> pf::Ref<VXImageData> {
        std::unique_ptr<pf::GraphicsContext> page = document->previewForPageAtIndex(index);
        // The picture takes the way through a PNG file. The folder and the file in it are deleted
        // when this function returns, so the image data has to be read by then.
        QTemporaryDir folder;
        const QString png = folder.filePath(QStringLiteral("page.png"));
        // A page that cannot be drawn, a temporary folder that could not be made and a failed
        // write all end the same way: no picture, and the sheet goes on.
        if (!page || !folder.isValid() || !page->writePNG(png))
            return nullptr;
        return VXImageData::initWithFilePath(png);
    };
    VXSaveTemplateSheet sheet(QFileInfo(document->displayName()).completeBaseName(), original.get(), pages, pagePicture);
    const VXSaveTemplateSheet::Result result = sheet.runSheetForWindow(document->textEditorWindow());
    // Kept before the result code is looked at, so it is set even after a cancel. saveAsTemplate
    // clears it at its end in either case.
    pendingTemplatePreview() = result.preview;
    // A place outside the library needs no library entry. pendingDefaultTemplate stays null on
    // this way, so such a template does not become the default here.
    if (result.code == VXSaveTemplateSheet::SaveElsewhere) {
        pendingTemplatePath() = result.path;
        return result.path;
    }
    // Any other code is taken as a cancel, and the empty path tells the document not to write.
    if (result.code != VXSaveTemplateSheet::Save)
        return {};
    pf::Ref<VXAssetItem> item = VXTemplateManager::sharedManager()->makeAssetItemForTemplateID(result.templateID.get());
    // Told here, because the empty path returned below looks the same as a cancel to whoever
    // asked.
    if (!item) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("Could not save document as template.");
        alert.informativeText = QStringLiteral("The template library's folder could not be made.");
        alert.runModal(document->textEditorWindow());
        return {};
    }
    // Just noted for now. saveAsTemplate makes it the default after a successful write; doing it
    // here would leave New with a default that does not exist if the write failed.
    if (result.makeDefault)
        pendingDefaultTemplate() = result.templateID;
    pendingTemplatePath() = item->rawURL();
    return item->rawURL();
}

// The pending path, picture and default are statics made at first use. They carry the sheet's
// choices past the document's own save, which takes nothing but a path from the chooser. There is
// one set for the process, so they hold one save at a time.
QString& VXTarsinDocumentController::pendingTemplatePath()
{
    static QString pending;
    return pending;
}

VXTemplatePreviewChoice& VXTarsinDocumentController::pendingTemplatePreview()
{
    static VXTemplatePreviewChoice pending;
    return pending;
}

pf::Ref<VXTemplateID>& VXTarsinDocumentController::pendingDefaultTemplate()
{
    static pf::Ref<VXTemplateID> pending;
    return pending;
}

void VXTarsinDocumentController::saveAsTemplate(VXOpenedDocument& document)
{
    // chooseTemplatePath fills this in while the document is being saved. Emptied first, it stays
    // empty if the chooser does not get that far, and the steps below then leave the picture
    // alone.
    pendingTemplatePath().clear();
    const bool saved = document.document()->tarsinSaveAsTemplate();
    if (saved) {
        // The picture the sheet asked for is what the browser shows for
        // it; a template without one shows the generic icon.
        QString written = pendingTemplatePath();
        // A path chosen without the package extension gets it here, so that the picture goes to
        // the package's full name: "letter" becomes "letter", a dot and the extension. A path that
        // already ends in it is left as it is.
        if (!written.isEmpty() && QFileInfo(written).suffix() != VXTemplatePackageExtension)
            written += QLatin1Char('.') + VXTemplatePackageExtension;
        // A picture that cannot be written is logged and does not undo the save: the template is
        // still announced and may still become the default.
        if (!written.isEmpty() && !VXTemplatePreviewWriter::writePreviewIntoPackage(written, pendingTemplatePreview()))
            VXLog_imp(1, "the template's picture was not written into %s", written);
        // The new template is offered by the browser, and by New when it
        // became the default.
        VXTemplateManager::sharedManager()->didModifyTemplates();
        // Comes after didModifyTemplates, so that the library has been told of the new template
        // before the change of default is posted and observers look it up.
        if (pendingDefaultTemplate())
            setDefaultTemplateID(pendingDefaultTemplate().get());
    }
    // Cleared after success and failure alike, so nothing of this save reaches the next one and
    // the picture is not held on to.
    pendingDefaultTemplate() = nullptr;
    pendingTemplatePath().clear();
    pendingTemplatePreview() = VXTemplatePreviewChoice();
}

void VXTarsinDocumentController::revertDocument(VXOpenedDocument& document)
{
    pf::Ref<pf::Error> error;
    // A failure is told when revert gave an error for it. False without an error passes quietly.
    if (!document.revert(&error) && error)
        tellError(QStringLiteral("The document “%1” could not be reverted.").arg(document.displayNameForWindow()),
                  error.get());
}

void VXTarsinDocumentController::showStyleSetsForDocument(VXOpenedDocument& document)
{
    // The window is shared by the documents, so all the open ones join it, not just the one it is
    // then shown for.
    for (const auto& open : documents_)
        open->joinStyleSets();
    VXStyleSetsWindow::sharedWindow().showForDocument(&document);
}

void VXTarsinDocumentController::performClose(VXOpenedDocument& document)
{
    // The window's own close asks (VXOpenedDocument::windowShouldClose) and,
    // once closed, has the document closed here.
    if (document.window())
        document.window()->window().close();
    else
        closeDocument(document);
}

void VXTarsinDocumentController::quit()
{
    // A copy of the pointers, because closeDocument erases from documents_ while the loop runs and
    // would invalidate an iterator over it.
    std::vector<VXOpenedDocument*> open;
    for (const auto& document : documents_)
        open.push_back(document.get());
    for (VXOpenedDocument* document : open) {
        // Brings the window forward before the question about its changes, so that the person sees
        // which document is meant.
        if (document->document()->hasChangesNotSavedByPerson() && document->window())
            document->window()->show();
        // One refusal ends the quitting. The documents before it in the list are closed by then
        // and stay closed; this one and those behind it stay open.
        if (!document->document()->canCloseDocument())
            return;
        // Closed directly, since canCloseDocument has just asked. Going through performClose would
        // ask about the same document again.
        closeDocument(*document);
    }
    // With no document open the loop does nothing, and this call alone passes the wish to quit on.
    if (lastWindowClosed)
        lastWindowClosed();
}

void VXTarsinDocumentController::keepChangesForSessionEnd()
{
    // Goes through the open documents without a question and without closing one, so the list
    // stays as it is.
    for (const auto& document : documents_)
        document->document()->keepChangesAtSessionEnd();
}

void VXTarsinDocumentController::endSession()
{
    // The windows are not closed here: a question or a panel may be open
    // over one of them, inside its own loop. Ending the program ends those
    // loops too, and the documents go once the main loop has returned.
    if (lastWindowClosed)
        lastWindowClosed();
}

// The one place where a document leaves the list and is destroyed. It asks nothing: callers have
// settled the question of unsaved changes before.
void VXTarsinDocumentController::closeDocument(VXOpenedDocument& document)
{
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [&document](const auto& open) { return open.get() == &document; });
    // Searched by address. A document that is no longer in the list is left alone.
    if (it == documents_.end())
        return;
    // Moved out before the entry is erased, so that the document lives through the steps below
    // while code called from them already sees a list without it.
    std::unique_ptr<VXOpenedDocument> closing = std::move(*it);
    documents_.erase(it);
    // Emptied before the window is hidden and destroyed, so that neither step can call back and
    // schedule a second closing of a document that is gone by then.
    closing->didClose = nullptr;
    // Unregistered while the document still exists, as the find sets hold it by pointer. A window
    // that was not made has no clients, and it is not made for this.
    if (VXFindSetWindow* findSets = VXFindSetWindow::sharedWindowIfMade())
        findSets->runControl().unregisterClient(closing->document());
    if (closing->window())
        closing->window()->window().orderOut();
    // Destroyed before the last test, so that lastWindowClosed runs when the document and its
    // window are really gone.
    closing.reset();
    if (documents_.empty() && lastWindowClosed)
        lastWindowClosed();
}

// ---- Menus ----

namespace {

// A menu that fills itself again each time it opens.
class VXUpdatingMenu : public pf::ui::Menu {
public:
    VXUpdatingMenu(const QString& title, std::function<void(pf::ui::Menu&)> fill)
        : Menu(title), fill_(std::move(fill))
    {
        // Filled at once, so the items and their keys are there before the menu is first opened.
        // The title and fill_ are set by then, since the initializers run before this body.
        update();
    }
    void update() override
    {
        // Old items go first, or each opening would add the whole list again. A pointer to an item
        // must therefore not be kept past an update.
        removeAllItems();
        fill_(*this);
    }

private:
    std::function<void(pf::ui::Menu&)> fill_;
};

// Adds an item and returns it so that callers can set its state or title. The menu owns the item,
// and the pointer is good until the menu is refilled.
pf::ui::MenuItem* addItem(pf::ui::Menu& menu, const QString& title, const QString& key, std::function<void()> action,
                          bool enabled = true)
{
    pf::ui::MenuItem* item = menu.addItemWithTitle(title, [action](pf::ui::MenuItem&) { action(); });
    item->keyEquivalent = key;
    item->enabled = enabled;
    return item;
}

pf::ui::ItemState itemStateOf(VXDocumentCommandValidation::State state)
{
    // Off leaves the switch and shares the return at the end, which also gives an answer for a
    // value outside the enumeration.
    switch (state) {
    case VXDocumentCommandValidation::State::On:
        return pf::ui::ItemState::On;
    case VXDocumentCommandValidation::State::Mixed:
        return pf::ui::ItemState::Mixed;
    case VXDocumentCommandValidation::State::Off:
        break;
    }
    return pf::ui::ItemState::Off;
}

// A command's item: its title and key are the command table's row.
pf::ui::MenuItem* addCommandItem(pf::ui::Menu& menu, VXCommand command, std::function<void()> action, bool enabled = true)
{
    return addItem(menu, VXCommandTitle(command), VXCommandKeyEquivalent(command), std::move(action), enabled);
}

// An item holding a submenu that the function fills.
pf::ui::MenuItem* addSubmenuItem(pf::ui::Menu& menu, const QString& title, const std::function<void(pf::ui::Menu&)>& fill)
{
    // The submenu is a plain menu, filled once, here. It follows changes because the updating menu
    // around it makes the whole item anew at each refill.
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->submenu = std::make_unique<pf::ui::Menu>(title);
    fill(*item->submenu);
    return menu.addItem(std::move(item));
}

// The item of a row that lists the program's values: a submenu of the
// row's title, which the function fills with one entry for each value.
pf::ui::MenuItem* addListItem(pf::ui::Menu& menu, VXCommand command, const std::function<void(pf::ui::Menu&)>& fill)
{
    return addSubmenuItem(menu, VXCommandTitle(command), fill);
}

// A document command's item, as the document validates it (by the row's
// selector).
pf::ui::MenuItem* addDocumentItem(pf::ui::Menu& menu, VXTarsinDocument* document, VXCommand command,
                                  std::function<void()> perform)
{
    // Asked once for each item; the answer gives the enabled flag, the title and the check mark
    // together, so the three agree with each other.
    const VXDocumentCommandValidation validation = document->validateDocumentCommand(VXCommandSelector(command));
    pf::ui::MenuItem* item = addCommandItem(menu, command, std::move(perform), validation.enabled);
    // A title from the document takes the place of the table's, for commands whose wording follows
    // the document's state. An empty one leaves the row's title.
    if (!validation.title.isEmpty())
        item->title = validation.title;
    item->state = itemStateOf(validation.state);
    return item;
}

// A document view option's item: its title is the option's, as the
// document validates it.
pf::ui::MenuItem* addViewOptionItem(pf::ui::Menu& menu, VXTarsinDocument* document, const QString& action,
                                    const QString& title, std::function<void()> perform)
{
    // Looked up by the option's action rather than by a row of the command table. Such items have
    // no key equivalent, hence the empty string below.
    const VXDocumentCommandValidation validation = document->validateDocumentCommand(action);
    pf::ui::MenuItem* item =
        addItem(menu, validation.title.isEmpty() ? title : validation.title, QString(), std::move(perform), validation.enabled);
    item->state = itemStateOf(validation.state);
    return item;
}

// The export formats, each validated by the document.
void fillExportMenu(pf::ui::Menu& menu, VXOpenedDocument* doc)
{
    for (const VXExportFormat& format : VXExportFormats()) {
        // Copied out, so the action holds a value rather than a reference into the list of
        // formats.
        const VXExportFormatID id = format.id;
        // The save panel runs its own loop: it starts once the menu has closed.
        addViewOptionItem(menu, doc->document(), QString::fromLatin1(format.command), QString::fromUtf8(format.menuTitle),
                          [doc, id] {
                              pf::ui::Application::shared()->performLater([doc, id] { doc->document()->runExport(id); });
                          });
    }
    // Not a file format: the outline becomes a new document of our own.
    addDocumentItem(menu, doc->document(), VXCommand::ExportOutline, [doc] {
        pf::ui::Application::shared()->performLater([doc] { doc->document()->tarsinExportOutline(); });
    });
}

} // namespace

// Fills the menu bar of a new window and gives its toolbar the menus and commands it shares with
// the bar. The window must have been made, and the actions keep the document as a bare pointer, so
// they must not be used after it is destroyed.
void VXTarsinDocumentController::installMenus(VXOpenedDocument& document)
{
    pf::ui::MenuBar* bar = document.window()->menuBar();
    bar->addMenu(makeFileMenu(document));
    bar->addMenu(makeEditMenu(document));
    bar->addMenu(makeViewMenu(document));
    bar->addMenu(makeSortMenu(document));
    bar->addMenu(makeInsertMenu(document));
    // Without an application delegate the Format, Style and palettes menus are left out, and the
    // others are installed as usual.
    if (VXTarsinApplicationDelegate::sharedInstance())
        bar->addMenu(makeFormatMenu(document));
    // The streams of the pane in front, as the note manager lists them.
    bar->addMenu(std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::InsertNote), [](pf::ui::Menu& menu) {
        VXNoteManager::sharedManager().buildMenu(menu);
    }));
    bar->addMenu(makeTableMenu(document));
    bar->addMenu(makeBibliographyMenu(document));
    if (VXTarsinApplicationDelegate::sharedInstance()) {
        // Editors report to the style managers through the delegate only.
        bar->addMenu(makeStyleMenu(document));
        bar->addMenu(makePalettesMenu());
    }
    bar->addMenu(makeHelpMenu());
    // Told after the last menu has been added, when the bar is complete.
    document.window()->menusDidChange();
    // The toolbar's pull-down items: the menu bar's menus of the same
    // commands, validated as they open.
    VXOpenedDocument* doc = &document;
    // Answers a new menu that the caller owns, or null for an identifier that has none. The
    // strings are the toolbar's own names for its items: changing one here would leave that item
    // without its menu.
    document.window()->setToolbarItemMenuMaker([this, doc](const QString& identifier) -> std::unique_ptr<pf::ui::Menu> {
        if (identifier == QLatin1String("sort"))
            return makeSortMenu(*doc);
        // Export and the cases below wrap a filling function in an updating menu, so the toolbar
        // offers what the menu bar offers and cannot drift away from it.
        if (identifier == QLatin1String("export"))
            return std::make_unique<VXUpdatingMenu>(QStringLiteral("Export"),
                                                    [doc](pf::ui::Menu& menu) { fillExportMenu(menu, doc); });
        if (identifier == QLatin1String("show"))
            return std::make_unique<VXUpdatingMenu>(QStringLiteral("Show"), [doc](pf::ui::Menu& menu) {
                VXTarsinAppController::buildShowMenuInMenu(menu, doc->document());
            });
        if (identifier == QLatin1String("break"))
            return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::InsertBreak), [doc](pf::ui::Menu& menu) {
                VXTarsinApplicationDelegate::buildBreaksMenu(menu, doc);
            });
        if (identifier == QLatin1String("autotitle"))
            return std::make_unique<VXUpdatingMenu>(QStringLiteral("Auto-title"), [](pf::ui::Menu& menu) {
                VXAutotitlePalette::sharedPalette().buildInsertAutotitleMenuInMenu(menu);
            });
        if (identifier == QLatin1String("note"))
            return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::InsertNote),
                                                    [](pf::ui::Menu& menu) { VXNoteManager::sharedManager().buildMenu(menu); });
        return nullptr;
    });
    // The toolbar's items of File and Palettes commands, as those menus run
    // and validate them.
    VXTarsinDocumentWindow::ToolbarCommandRunner runner;
    // The runner knows three commands. Any other is off here and does nothing in perform, so a new
    // toolbar command of this kind needs a case in both switches.
    runner.validate = [doc](VXCommand command) {
        switch (command) {
        case VXCommand::PrintDocument:
            return doc->document()->validateDocumentCommand(VXCommandSelector(command)).enabled;
        case VXCommand::SaveDocument:
            // On without asking the document, just as Save in the File menu is.
            return true;
        case VXCommand::TogglePalettes:
            return VXTarsinApplicationDelegate::sharedInstance() != nullptr;
        default:
            return false;
        }
    };
    runner.perform = [this, doc](VXCommand command) {
        switch (command) {
        case VXCommand::PrintDocument:
            doc->document()->printShowingPrintPanel(true);
            break;
        case VXCommand::SaveDocument:
            saveDocument(*doc);
            break;
        case VXCommand::TogglePalettes:
            if (VXTarsinApplicationDelegate::sharedInstance())
                VXTarsinApplicationDelegate::togglePalettes();
            break;
        default:
            break;
        }
    };
    document.window()->setToolbarCommandRunner(std::move(runner));
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeFileMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    // The fill function runs now and again at each update, so what it reads is current each time
    // the menu opens. It holds this controller and the document by pointer, and the menu must not
    // outlive either.
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("&File"), [this, doc](pf::ui::Menu& menu) {
        addCommandItem(menu, VXCommand::NewDocument,
                       [this] { pf::ui::Application::shared()->performLater([this] { newDocument(); }); });
        // Without an application controller the alternate New and the template submenu give way to
        // a plain browser command, and the Word, OPML and citation items further down are left
        // out.
        if (VXTarsinAppController* application = applicationController) {
            // What New does not: the default template while New browses, the
            // browser while New skips it.
            addCommandItem(menu, VXOpenTemplateWindow::skipTemplateBrowser() ? VXCommand::BrowseTemplates : VXCommand::NewWithDefault,
                           [application] {
                               pf::ui::Application::shared()->performLater([application] { application->newFromDefault(); });
                           });
            addListItem(menu, VXCommand::NewFromTemplate,
                        [application](pf::ui::Menu& templates) { application->buildOpenTemplateSubmenu(templates); });
        } else {
            addCommandItem(menu, VXCommand::ShowTemplateBrowser, [this] {
                pf::ui::Application::shared()->performLater([this] {
                    // Tested when the action runs, not when the menu is filled, so the item does
                    // nothing when no browser is set at that moment.
                    if (showTemplateBrowser)
                        showTemplateBrowser();
                });
            });
        }
        addCommandItem(menu, VXCommand::OpenDocument, [this] { runOpenPanel(); });
        addCommandItem(menu, VXCommand::ImportRTF, [this] {
            pf::ui::Application::shared()->performLater([this] { runImportPanel(true); });
        });
        addCommandItem(menu, VXCommand::ImportPlainText, [this] {
            pf::ui::Application::shared()->performLater([this] { runImportPanel(false); });
        });
        if (VXTarsinAppController* application = applicationController) {
            addCommandItem(menu, VXCommand::ImportWordDocument, [application] {
                pf::ui::Application::shared()->performLater([application] { application->importDOC(); });
            });
            addCommandItem(menu, VXCommand::ImportOPML, [application] {
                pf::ui::Application::shared()->performLater([application] { application->importOPML(); });
            });
            addCommandItem(menu, VXCommand::ScanWordDocumentCitations, [application] {
                pf::ui::Application::shared()->performLater([application] { application->scanWordDocumentCitations(false); });
            });
            addCommandItem(menu, VXCommand::UnscanWordDocumentCitations, [application] {
                pf::ui::Application::shared()->performLater([application] { application->scanWordDocumentCitations(true); });
            });
        }
        addListItem(menu, VXCommand::OpenRecentDocument, [this](pf::ui::Menu& recent) {
            // Read afresh at each fill, so files deleted in the meantime are gone from the list.
            // The actions copy their path, because this list ends with the function.
            const QStringList paths = VXRecentDocuments::paths();
            for (const QString& path : paths)
                addItem(recent, QFileInfo(path).fileName(), QString(), [this, path] {
                    pf::ui::Application::shared()->performLater([this, path] { openDocumentAtPath(path); });
                });
            if (!paths.isEmpty())
                recent.addSeparator();
            // On while at least one entry is shown above it; with an empty list the item stands
            // there alone and off.
            addCommandItem(recent, VXCommand::ClearRecentDocuments, [] { VXRecentDocuments::clear(); }, !paths.isEmpty());
        });
        menu.addSeparator();
        // Put off because closing can bring up a question and in the end takes away the window
        // that holds this menu.
        addCommandItem(menu, VXCommand::CloseDocument,
                       [this, doc] { pf::ui::Application::shared()->performLater([this, doc] { performClose(*doc); }); });
        addCommandItem(menu, VXCommand::SaveDocument, [this, doc] { saveDocument(*doc); });
        addCommandItem(menu, VXCommand::SaveDocumentAs, [this, doc] { runSaveAsPanel(*doc); });
        addCommandItem(menu, VXCommand::SaveAsTemplate,
                       [this, doc] { pf::ui::Application::shared()->performLater([this, doc] { saveAsTemplate(*doc); }); });
        menu.addItem(makeExportSubmenuItem(*doc));
        addDocumentItem(menu, doc->document(), VXCommand::PrintDocument, [doc] {
            // The print dialog runs its own loop: it starts once the menu has closed.
            pf::ui::Application::shared()->performLater([doc] { doc->document()->printShowingPrintPanel(true); });
        });
        addDocumentItem(menu, doc->document(), VXCommand::ShowDocumentSetup, [doc] {
            // The sheet runs its own loop: it starts once the menu has closed.
            pf::ui::Application::shared()->performLater([doc] { doc->document()->tarsinShowDocumentSetup(); });
        });
        addDocumentItem(menu, doc->document(), VXCommand::ShowPageSetup, [doc] {
            pf::ui::Application::shared()->performLater([doc] { doc->document()->runPageLayout(); });
        });
        // Revert needs a file to go back to and changes to give up. An untitled document has an
        // empty path, so its item is off even after typing.
        addCommandItem(menu, VXCommand::RevertDocumentToSaved,
                       [this, doc] { pf::ui::Application::shared()->performLater([this, doc] { revertDocument(*doc); }); },
                       !doc->path().isEmpty() && doc->document()->hasChangesNotSavedByPerson());
        // A static call, so it needs no delegate instance. Its items come after Revert and before
        // the separator above Quit.
        VXTarsinApplicationDelegate::setupFileMenuItems(menu, *this);
        menu.addSeparator();
        // quit destroys documents together with their windows and menus, so it must not run inside
        // the action of one of those menus.
        addCommandItem(menu, VXCommand::Quit, [this] { pf::ui::Application::shared()->performLater([this] { quit(); }); });
    });
}

std::unique_ptr<pf::ui::MenuItem> VXTarsinDocumentController::makeExportSubmenuItem(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    auto item = std::make_unique<pf::ui::MenuItem>(VXCommandTitle(VXCommand::ExportDocument));
    item->submenu = std::make_unique<pf::ui::Menu>(QStringLiteral("Export"));
    // Shares its filling with the toolbar's Export menu. The submenu does not update by itself:
    // the File menu asks for a new one at each refill, and so the formats are validated again.
    fillExportMenu(*item->submenu, doc);
    return item;
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeStyleMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("St&yle"), [doc](pf::ui::Menu& menu) {
        // The paragraph at the caret as a heading of a level, or body text.
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        // Off without a pane and while a sheet blocks the document. Testing the pane first also
        // protects the calls below: after "editable &&" aspect is known not to be null.
        const bool editable = aspect && !doc->document()->sheetBlocking();
        // The position in this list is the level handed to applyHeadingLevel: 0 for body text, 1
        // to 4 for the headings. Reordering the entries would apply the wrong level.
        const VXCommand levels[] = {VXCommand::ApplyBodyText, VXCommand::ApplyHeading1, VXCommand::ApplyHeading2,
                                    VXCommand::ApplyHeading3, VXCommand::ApplyHeading4};
        for (int level = 0; level < int(std::size(levels)); ++level)
            addCommandItem(menu, levels[level],
                           [doc, level] {
                               // The pane is looked up again instead of capturing aspect, since
                               // another pane may be in front, or the window gone, when the action
                               // runs.
                               if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                   current->applyHeadingLevel(level);
                           },
                           editable && aspect->canApplyHeadingLevel(level));
        // The sheet runs its own loop: the pane opens it once the menu has closed.
        addCommandItem(menu, VXCommand::EditAutotitleConfiguration,
                       [doc] {
                           if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                               current->editAutotitleConfiguration();
                       },
                       editable && aspect->canEditAutotitleConfiguration());
        menu.addSeparator();
        // The four style lists come from shared managers, which are given the menu and not the
        // document.
        addListItem(menu, VXCommand::ApplyParagraphStyle, [](pf::ui::Menu& styles) {
            VXNewParagraphStyleManager::sharedManager()->copyItemsInto(styles);
        });
        addListItem(menu, VXCommand::ApplyCharacterStyle, [](pf::ui::Menu& styles) {
            VXNewCharacterStyleManager::sharedManager()->copyItemsInto(styles);
        });
        addListItem(menu, VXCommand::ApplySectionStyle,
                    [](pf::ui::Menu& styles) { VXSectionStyleManager::sharedManager()->copyItemsInto(styles); });
        addListItem(menu, VXCommand::ApplyPageStyle,
                    [](pf::ui::Menu& styles) { VXNewPageStyleManager::sharedManager()->copyItemsInto(styles); });
        // The editor runs its own loop: it starts once the menu has closed.
        addCommandItem(menu, VXCommand::EditListStyle,
                       [] { pf::ui::Application::shared()->performLater([] { VXNewListStyleManager::sharedManager()->editListStyle(); }); },
                       editable && VXNewListStyleManager::sharedManager()->canEditListStyle());
        menu.addSeparator();
        // The sheet runs its own loop: it starts once the menu has closed.
        addDocumentItem(menu, doc->document(), VXCommand::ShowStyleReplaceSheet, [doc] {
            pf::ui::Application::shared()->performLater([doc] { doc->document()->tarsinShowStyleReplaceSheet(); });
        });
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makePalettesMenu()
{
    return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::ShowPalette), [](pf::ui::Menu& menu) {
        // Asked for at each fill. Without a delegate the menu is simply left empty.
        if (VXTarsinApplicationDelegate* delegate = VXTarsinApplicationDelegate::sharedInstance())
            delegate->buildPalettesMenu(menu);
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeHelpMenu()
{
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("&Help"), [this](pf::ui::Menu& menu) {
        addCommandItem(menu, VXCommand::ShowAbout, [] { VXAboutPanel::sharedPanel().show(); });
        // Offered when the program has set a welcome window. The test is repeated at each fill, so
        // the item can appear after this menu was installed.
        if (showWelcomeWindow)
            addCommandItem(menu, VXCommand::ShowWelcome, [this] { showWelcomeWindow(); });
        menu.addSeparator();
        // The alerts and the dialog come once the menu has closed.
        addCommandItem(menu, VXCommand::CheckForUpdates, [] {
            pf::ui::Application::shared()->performLater([] { VXTarsinUpdateManager::sharedManager().checkForUpdates(true); });
        });
        addCommandItem(menu, VXCommand::ShowSupport, [] {
            pf::ui::Application::shared()->performLater([] { VXSupportDialog::runSupportDialog(); });
        });
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeEditMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("&Edit"), [this, doc](pf::ui::Menu& menu) {
        // The rows of the command table, as the pane validates them.
        const std::optional<VXCommand> commands[] = {VXCommand::Undo, VXCommand::Redo,  std::nullopt,
                                                     VXCommand::Cut,  VXCommand::Copy,  VXCommand::Paste,
                                                     VXCommand::SelectAll};
        // Serves the validations of this fill and is not captured: the actions ask the window for
        // its front pane again.
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        for (const std::optional<VXCommand>& entry : commands) {
            // An entry without a command stands for a separator, so the table shows the menu as it
            // will look.
            if (!entry) {
                menu.addSeparator();
                continue;
            }
            const VXCommand command = *entry;
            addCommandItem(menu, command,
                           [doc, command] {
                               if (VXDocumentAspect* current = doc->window()->currentAspect())
                                   current->performEditCommand(command);
                           },
                           aspect && aspect->validateEditCommand(command));
        }
        menu.addSeparator();
        // Joins two enumerations: the first gives the title and the key, the second is what the
        // window understands. Find commands go to the window and not to a pane, so here it is the
        // window that is tested for null and asked.
        const struct {
            VXCommand id;
            VXFindCommand command;
        } findCommands[] = {{VXCommand::ShowFindPanel, VXFindCommand::ShowFindPanel},
                            {VXCommand::FindNext, VXFindCommand::FindNext},
                            {VXCommand::FindPrevious, VXFindCommand::FindPrevious},
                            {VXCommand::UseSelectionForFind, VXFindCommand::UseSelectionForFind},
                            {VXCommand::ScrollToSelection, VXFindCommand::ScrollToSelection}};
        VXTarsinDocumentWindow* window = doc->window();
        for (const auto& entry : findCommands) {
            const VXFindCommand command = entry.command;
            addCommandItem(menu, entry.id,
                           [doc, command] {
                               if (VXTarsinDocumentWindow* w = doc->window())
                                   w->performFindCommand(command);
                           },
                           window && window->validateFindCommand(command));
        }
        menu.addSeparator();
        // The static function is passed as it is: the spelling mode is one setting for the editor,
        // so the list needs neither this document nor an application controller.
        addListItem(menu, VXCommand::SetSpellingWhileTyping, &VXTarsinAppController::addSpellingItems);
        // The misspellings and the comments of the pane in front.
        // Delete All Comments asks first: its question comes once the menu
        // has closed.
        for (const VXCommand command : {VXCommand::NextMisspelling, VXCommand::GoToPreviousComment,
                                        VXCommand::GoToNextComment, VXCommand::DeleteAllComments})
            addCommandItem(menu, command,
                           [doc, command] {
                               // One closure for both ways of running it. Moving to a misspelling
                               // or a comment happens at once; the deletion waits in performLater,
                               // and the pane is looked up when the closure runs.
                               auto perform = [doc, command] {
                                   if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                       current->performEditCommand(command);
                               };
                               if (command == VXCommand::DeleteAllComments)
                                   pf::ui::Application::shared()->performLater(perform);
                               else
                                   perform();
                           },
                           aspect && aspect->validateEditCommand(command));
        // The spelling panel, for this document's window.
        addCommandItem(menu, VXCommand::ShowSpellingPanel, [doc] {
            if (VXTarsinDocumentWindow* window = doc->window())
                window->showSpellingPanel();
        });
        if (applicationController)
            addListItem(menu, VXCommand::AutoExpander, [doc](pf::ui::Menu& expander) {
                VXDocumentAspect* front = doc->window() ? doc->window()->currentAspect() : nullptr;
                // Stays empty when the pane in front has no selection to make a snippet from; the
                // panel's builder receives the empty function and no action.
                std::function<void()> create;
                if (front && front->canCreateSnippetFromSelection())
                    create = [doc] {
                        if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                            current->createSnippetFromSelection();
                    };
                VXAutoExpanderPanel::sharedPanel()->buildAutoExpanderMenu(expander, std::move(create));
            });
        if (VXTarsinAppController* application = applicationController)
            // The window comes once the menu has closed.
            addCommandItem(menu, VXCommand::ShowFindSets, [application] {
                pf::ui::Application::shared()->performLater([application] { application->showFindSetWindow(); });
            });
        addCommandItem(menu, VXCommand::EditStyleSets, [this, doc] { showStyleSetsForDocument(*doc); });
        if (VXTarsinAppController* application = applicationController) {
            // Sets Preferences apart from the document's own commands. Both the separator and the
            // item are missing without an application controller.
            menu.addSeparator();
            // The window is shown once the menu has closed.
            addCommandItem(menu, VXCommand::ShowPreferences, [application] {
                pf::ui::Application::shared()->performLater([application] { application->showPreferences(); });
            });
        }
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeSortMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("S&ort"), [doc](pf::ui::Menu& menu) {
        // A row without an id is a separator. The sort command written in such a row is a filler
        // that is not read, since the loop goes on before it gets there.
        const struct {
            std::optional<VXCommand> id;
            VXSortCommand command;
        } commands[] = {{VXCommand::RepeatLastSort, VXSortCommand::RepeatLastSort},
                        {std::nullopt, VXSortCommand::RepeatLastSort},
                        {VXCommand::SortAscending, VXSortCommand::SortAscending},
                        {VXCommand::SortDescending, VXSortCommand::SortDescending},
                        {std::nullopt, VXSortCommand::RepeatLastSort},
                        {VXCommand::AdvancedSort, VXSortCommand::AdvancedSort}};
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        for (const auto& entry : commands) {
            if (!entry.id) {
                menu.addSeparator();
                continue;
            }
            const VXSortCommand command = entry.command;
            // The dialog runs its own loop: it starts once the menu has closed.
            addCommandItem(menu, *entry.id,
                    [doc, command] {
                        pf::ui::Application::shared()->performLater([doc, command] {
                            if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                current->performSortCommand(command, &VXSortingDialog::sharedDialog());
                        });
                    },
                    aspect && aspect->validateSortCommand(command));
        }
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeInsertMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::OpenInsertMenuItem), [doc](pf::ui::Menu& menu) {
        // Each row pairs a command with the pane's method that allows it and the one that runs it,
        // both without arguments and answering a bool. A new insert command of that form needs one
        // more row and no code below.
        const struct {
            VXCommand id;
            bool (VXDocumentAspect::*validate)();
            bool (VXDocumentAspect::*perform)();
        } commands[] = {{VXCommand::InsertDate, &VXDocumentAspect::validateInsertDate, &VXDocumentAspect::performInsertDate},
                        {VXCommand::InsertHyperlink, &VXDocumentAspect::validateInsertHyperlink,
                         &VXDocumentAspect::performInsertHyperlink},
                        {VXCommand::InsertBookmark, &VXDocumentAspect::validateInsertBookmark,
                         &VXDocumentAspect::performInsertBookmark},
                        {VXCommand::InsertStoryPoint, &VXDocumentAspect::validateInsertStoryPoint,
                         &VXDocumentAspect::performInsertStoryPoint},
                        {VXCommand::InsertPicture, &VXDocumentAspect::validateInsertPicture,
                         &VXDocumentAspect::performInsertPicture},
                        {VXCommand::InsertEquation, &VXDocumentAspect::validateInsertEquation,
                         &VXDocumentAspect::performInsertEquation},
                        {VXCommand::InsertCrossReference, &VXDocumentAspect::validateInsertCrossReference,
                         &VXDocumentAspect::performInsertCrossReference},
                        {VXCommand::InsertIndex, &VXDocumentAspect::validateInsertIndex, &VXDocumentAspect::performInsertIndex},
                        {VXCommand::InsertTableOfContents, &VXDocumentAspect::validateInsertTableOfContents,
                         &VXDocumentAspect::performInsertTableOfContents},
                        {VXCommand::InsertTextBox, &VXDocumentAspect::validateInsertTextBox,
                         &VXDocumentAspect::performInsertTextBox},
                        {VXCommand::MakeSectionFromSelection, &VXDocumentAspect::validateMakeSectionFromSelection,
                         &VXDocumentAspect::performMakeSectionFromSelection},
                        {VXCommand::TextToTable, &VXDocumentAspect::validateTextToTable,
                         &VXDocumentAspect::performTextToTable},
                        {VXCommand::AddComment, &VXDocumentAspect::validateAddComment,
                         &VXDocumentAspect::performAddComment}};
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        for (const auto& entry : commands) {
            // Copied from the row, because the table is local to this fill and the action runs
            // long after it.
            const auto perform = entry.perform;
            // The command's sheet runs its own loop: it starts once the menu
            // has closed.
            addCommandItem(menu, entry.id,
                    [doc, perform] {
                        pf::ui::Application::shared()->performLater([doc, perform] {
                            // The null test counts twice over here: calling through a member
                            // pointer on a missing pane would fail just like an ordinary call.
                            if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                (current->*perform)();
                        });
                    },
                    aspect && (aspect->*entry.validate)());
        }
        // The quick index panel, for this document's window.
        addCommandItem(menu, VXCommand::ShowQuickIndexPanel, [doc] {
            if (VXTarsinDocumentWindow* window = doc->window())
                window->showQuickIndexPanel();
        });
        // The header and footer of the page at the caret, in their dialog.
        for (const bool header : {true, false})
            addCommandItem(menu, header ? VXCommand::EditHeader : VXCommand::EditFooter,
                    [doc, header] {
                        // One loop makes both items: true stands for the header, false for the
                        // footer. The flag is copied into both closures, so each item keeps its
                        // own value.
                        pf::ui::Application::shared()->performLater([doc, header] {
                            if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                current->performEditHooter(header);
                        });
                    },
                    aspect && aspect->validateEditHooter(header));
        menu.addSeparator();
        // The lists of breaks, characters and variables come from static functions that are given
        // the document, so unlike Format this menu is complete without a delegate instance.
        addListItem(menu, VXCommand::InsertBreak,
                    [doc](pf::ui::Menu& breaks) { VXTarsinApplicationDelegate::buildBreaksMenu(breaks, doc); });
        addListItem(menu, VXCommand::InsertSpecialCharacterFromMenu, [doc](pf::ui::Menu& characters) {
            VXTarsinApplicationDelegate::setupSpacialCharacterMenu(characters, doc);
        });
        addListItem(menu, VXCommand::InsertPageVariable,
                    [doc](pf::ui::Menu& variables) { VXTarsinApplicationDelegate::buildPageVariablesMenu(variables, doc); });
        addListItem(menu, VXCommand::InsertDocumentVariable,
                    [doc](pf::ui::Menu& variables) { VXTarsinApplicationDelegate::rebuildVariablesMenu(variables, doc); });
        VXTarsinApplicationDelegate::setupInsertMenuItems(menu, doc);
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeBibliographyMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("&Bibliography"), [doc](pf::ui::Menu& menu) {
        const struct {
            VXCommand id;
            bool (VXDocumentAspect::*validate)();
            bool (VXDocumentAspect::*perform)();
        } commands[] = {{VXCommand::ShowBibliographyPalette, &VXDocumentAspect::validateShowBibliographyPalette,
                         &VXDocumentAspect::performShowBibliographyPalette},
                        {VXCommand::InspectCitation, &VXDocumentAspect::validateInspectCitation,
                         &VXDocumentAspect::performInspectCitation},
                        {VXCommand::EditCitation, &VXDocumentAspect::validateEditCitation,
                         &VXDocumentAspect::performEditCitation},
                        {VXCommand::EditBibliographyStyle, &VXDocumentAspect::validateEditBibliographyStyle,
                         &VXDocumentAspect::performEditBibliographyStyle}};
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        // Off while a sheet blocks the document. As it also implies a pane, it has to stand before
        // the call through aspect below, which is then skipped for a null pane.
        const bool open = aspect && !doc->document()->sheetBlocking();
        for (const auto& entry : commands) {
            const auto perform = entry.perform;
            // The windows run loops of their own: each opens once the menu
            // has closed.
            addCommandItem(menu, entry.id,
                    [doc, perform] {
                        pf::ui::Application::shared()->performLater([doc, perform] {
                            if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                (current->*perform)();
                        });
                    },
                    open && (aspect->*entry.validate)());
        }
        menu.addSeparator();
        VXTarsinDocument* document = doc->document();
        // One answer for scanning, unscanning and converting, so the three go on and off together.
        const bool scannable = open && document->canScanDocumentCitations();
        addCommandItem(menu, VXCommand::ScanDocumentCitations,
                       [doc] { pf::ui::Application::shared()->performLater([doc] { doc->document()->scanDocumentCitations(); }); },
                       scannable);
        addCommandItem(menu, VXCommand::UnscanDocumentCitations,
                       [doc] { pf::ui::Application::shared()->performLater([doc] { doc->document()->unscanDocumentCitations(); }); },
                       scannable);
        // One item for each pair of delimiters, shown as the pair.
        pf::ui::MenuItem* convert = addListItem(menu, VXCommand::ConvertTextToCitations, [doc](pf::ui::Menu& types) {
            pf::Ref<pf::Array> all = VXCitationDelimiterType::allInstances();
            for (uint64_t i = 0; i < all->count(); ++i) {
                // An element of another type gives null and is passed over, without leaving a gap
                // in the menu.
                auto* type = pf::as<VXCitationDelimiterType>(all->objectAtIndex(i));
                if (!type)
                    continue;
                // The array is released at the end of this fill. The reference captured by the
                // action keeps the type alive until the item itself goes.
                pf::Ref<VXCitationDelimiterType> kept(type);
                addItem(types, type->stringDescription(), {}, [doc, kept] {
                    pf::ui::Application::shared()->performLater(
                        [doc, kept] { doc->document()->convertTextToCitations(kept.get()); });
                });
            }
        });
        // addListItem makes its item enabled and takes no flag for it, so the whole submenu is
        // switched here, through the item it returned.
        convert->enabled = scannable;
        menu.addSeparator();
        using Setting = VXTarsinDocument::BibliographySetting;
        const std::pair<VXCommand, Setting> settings[] = {
            {VXCommand::BibliographyForEachPageRange, Setting::EachPageRange},
            {VXCommand::NumberBibliographiesOnward, Setting::NumberedOnward},
            {VXCommand::AddWholeDocumentBibliography, Setting::WholeDocumentToo}};
        // The action copies the setting by an initialized capture, "setting = setting", because
        // the name comes from a structured binding, which C++ before C++20 does not let a lambda
        // capture directly.
        for (const auto& [command, setting] : settings) {
            pf::ui::MenuItem* item = addCommandItem(
                menu, command,
                [doc, setting = setting] {
                    pf::ui::Application::shared()->performLater(
                        [doc, setting] { doc->document()->switchBibliographySetting(setting); });
                },
                open && document->canSwitchBibliographySetting(setting));
            // The check mark follows the document even while the item is off, so the setting can
            // still be read when it cannot be switched.
            item->state = document->bibliographySetting(setting) ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        }
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeFormatMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(QStringLiteral("For&mat"), [doc](pf::ui::Menu& menu) {
        VXTarsinApplicationDelegate* delegate = VXTarsinApplicationDelegate::sharedInstance();
        // installMenus adds this menu when there is a delegate, but the fill runs again later, so
        // it is tested each time. Without one the menu stays empty.
        if (!delegate)
            return;
        // Before the menu opens or a key is looked for in it, the autotitle
        // palette's switch decides which level items hold the keys.
        delegate->configureMenuForAutoindentOn(VXAutotitlePalette::sharedPalette().autoIndent());
        // Copied after the palette's switch has been applied, so the copies carry the keys just
        // decided. The other way round they would show the state of the fill before.
        delegate->copyFormatItemsInto(menu, doc);
        // The marker items follow the markers palette's front clients, as
        // its list does.
        menu.addSeparator();
        addListItem(menu, VXCommand::InsertMarker, [](pf::ui::Menu& markers) {
            VXMarkingsPalette& palette = VXMarkingsPalette::sharedPalette();
            // Built first and adjusted second, since the adjustment works on the items that the
            // builder has put into the menu.
            palette.buildMarkerMenuInMenu(markers);
            palette.adjustMarkersMenuWithMenu(markers);
        });
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeTableMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::PerformTableCommand), [doc](pf::ui::Menu& menu) {
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        // The table commands in the order and groups of the table palette's
        // command button, each on only where the table editor with the
        // selection can run it.
        for (const int32_t command : VXTableCommandMenuOrder()) {
            // A 0 in the order is a separator, not a command, and must not reach the title lookup
            // below.
            if (command == 0) {
                menu.addSeparator();
                continue;
            }
            // The menu bar's titles end in an ellipsis character.
            QString title = VXLocalizedString(VXTableCommandTitleKey(command));
            // Three dots at the end are replaced by the one ellipsis character: "Sort..." with
            // seven characters becomes "Sort…" with five. A title without the dots, in whatever
            // language, stays as it is.
            if (title.endsWith(QLatin1String("...")))
                title = title.chopped(3) + QChar(0x2026);
            // A command may run a dialog of its own loop: it starts once the
            // menu has closed.
            addItem(menu, title, QString(),
                    [doc, command] {
                        pf::ui::Application::shared()->performLater([doc, command] {
                            if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                                current->performTableCommand(command);
                        });
                    },
                    aspect && aspect->validateTableCommand(command));
        }
        menu.addSeparator();
        // The sheet runs a loop of its own: it opens once the menu has closed.
        addCommandItem(menu, VXCommand::InsertTable,
                [doc] {
                    pf::ui::Application::shared()->performLater([doc] {
                        if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                            current->performInsertTable();
                    });
                },
                aspect && aspect->validateInsertTable());
        // Formulas get a group of their own. Their list is filled by a static function of the
        // delegate, which is given the document.
        menu.addSeparator();
        addListItem(menu, VXCommand::InsertFormula,
                    [doc](pf::ui::Menu& formulas) { VXTarsinApplicationDelegate::buildFormulaMenu(formulas, doc); });
    });
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentController::makeViewMenu(VXOpenedDocument& document)
{
    VXOpenedDocument* doc = &document;
    return std::make_unique<VXUpdatingMenu>(VXCommandTitle(VXCommand::SetSpreadMode), [doc](pf::ui::Menu& menu) {
        VXDocumentAspect* aspect = doc->window() ? doc->window()->currentAspect() : nullptr;
        // Zoom and spread belong to a pane, so without one the menu is left empty until an update
        // finds a pane.
        if (!aspect)
            return;
        // Sets the nominal zoom, which is either a percentage, such as 100, or one of the codes 1
        // and 2 that stand for fitting the width or the page.
        auto zoomTo = [doc](double value) {
            if (VXDocumentAspect* current = doc->window()->currentAspect())
                current->setNominalZoomValue(value);
        };
        VXAspectConfiguration* configuration = aspect->aspectConfiguration();
        // Without a configuration the zoom counts as 100 and the spread as 0. Neither fitting item
        // is then checked, and the first spread mode is.
        const double nominal = configuration ? configuration->nominalZoomValue() : 100;
        const int32_t spread = configuration && configuration->spreadMode() ? configuration->spreadMode()->value() : 0;
        // What the pages show first: the spread modes stay the menu's last items.
        addDocumentViewItems(menu, *doc);
        menu.addSeparator();
        addWindowPaneItems(menu, *doc);
        menu.addSeparator();
        addCommandItem(menu, VXCommand::ActualSize, [zoomTo] { zoomTo(100); });
        // Steps from the actual percentage and not from the nominal value. With the page fitted at
        // 83 percent the next step in is 100; the nominal value there is the code 2, from which
        // the same step would lead to 25.
        addCommandItem(menu, VXCommand::ZoomIn,
                       [zoomTo, aspect] { zoomTo(nextZoomPreset(aspect->actualZoomPercent(), true)); });
        addCommandItem(menu, VXCommand::ZoomOut,
                       [zoomTo, aspect] { zoomTo(nextZoomPreset(aspect->actualZoomPercent(), false)); });
        addCommandItem(menu, VXCommand::ZoomToFitWidth, [zoomTo] { zoomTo(kFitWidth); })->state =
            nominal == kFitWidth ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        addCommandItem(menu, VXCommand::ZoomToFitPage, [zoomTo] { zoomTo(kFitPage); })->state =
            nominal == kFitPage ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        menu.addSeparator();
        // The values 0 to 3 are the four spread modes in menu order. spreadModeWithValue has to
        // know each of them, and the value copied into the action is what the pane is given.
        for (int32_t value = 0; value <= 3; ++value) {
            VXSpreadMode* mode = VXSpreadMode::spreadModeWithValue(value);
            pf::ui::MenuItem* item = addItem(menu, mode->stringDescription(), QString(), [doc, value] {
                if (VXDocumentAspect* current = doc->window()->currentAspect())
                    current->setSpreadMode(value);
            });
            item->state = value == spread ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        }
    });
}

void VXTarsinDocumentController::addWindowPaneItems(pf::ui::Menu& menu, VXOpenedDocument& document)
{
    // Used without a test, so this may be called just for a document that has its window. The View
    // menu gets here after it has found a pane, which implies one.
    VXTarsinDocumentWindow* window = document.window();
    auto stateOf = [](bool on) { return on ? pf::ui::ItemState::On : pf::ui::ItemState::Off; };
    // Read once, so that the toggle and the three views agree. In mode 2 the split item and the
    // side-by-side view are checked, in mode 0 the single view alone.
    const int32_t mode = window->splitViewMode();
    // The window changes its panes once the menu has closed.
    auto later = [window](std::function<void(VXTarsinDocumentWindow&)> work) {
        // Two steps: the function returned is the item's action, and the closure inside it is what
        // runs after the menu has closed. The window is held by pointer and is not tested again.
        return [window, work] { pf::ui::Application::shared()->performLater([window, work] { work(*window); }); };
    };
    addCommandItem(menu, VXCommand::ToggleSplitView, later([](VXTarsinDocumentWindow& w) { w.toggleSplitMode(); }))
        ->state = stateOf(mode != 0);
    const struct {
        VXCommand id;
        int32_t mode;
    } modes[] = {{VXCommand::SingleView, 0}, {VXCommand::DualViewStacked, 1}, {VXCommand::DualViewSideBySide, 2}};
    for (const auto& entry : modes) {
        const int32_t value = entry.mode;
        addCommandItem(menu, entry.id, later([value](VXTarsinDocumentWindow& w) { w.setSplitViewMode(value); }))
            ->state = stateOf(mode == value);
    }
    // With no pane named, the flag gives the direction: true for the next pane, false for the
    // previous one.
    addCommandItem(menu, VXCommand::SwitchToNextPane,
                   later([](VXTarsinDocumentWindow& w) { w.switchToPane(nullptr, true); }));
    addCommandItem(menu, VXCommand::SwitchToPreviousPane,
                   later([](VXTarsinDocumentWindow& w) { w.switchToPane(nullptr, false); }));
    addCommandItem(menu, VXCommand::FullScreen, later([](VXTarsinDocumentWindow& w) { w.switchToFullScreen(); }))
        ->state = stateOf(window->inFullScreenMode());
    menu.addSeparator();
    const bool sideShown = window->documentSplit()->auxVisible();
    const QString shownTab = window->auxHeader()->selectedItemID();
    const struct {
        VXCommand id;
        const char* tab;
    } tabs[] = {{VXCommand::ShowOutlinePane, "outline"}, {VXCommand::ShowStoryPane, "story"}, {VXCommand::ShowIndexPane, "index"}};
    for (const auto& entry : tabs) {
        const QString tab = QString::fromLatin1(entry.tab);
        // Checked when the side pane is visible and this tab is the selected one. A tab that is
        // merely selected in a hidden pane is not marked, since nothing of it can be seen.
        addCommandItem(menu, entry.id, later([tab](VXTarsinDocumentWindow& w) { w.toggleSidePaneItem(tab); }))
            ->state = stateOf(sideShown && shownTab == tab);
    }
    addCommandItem(menu, VXCommand::ToggleSidePane, later([](VXTarsinDocumentWindow& w) { w.toggleSidePane(); }))
        ->state = stateOf(sideShown);
    // A document may be without a model. The annotations item is then unchecked but can still be
    // chosen.
    VXTarsinDocumentModel* model = document.model();
    addCommandItem(menu, VXCommand::ToggleAnnotationsPane, later([](VXTarsinDocumentWindow& w) { w.toggleAnnotationsPane(); }))
        ->state = stateOf(model && model->annotationsPaneVisible());
}


void VXTarsinDocumentController::addDocumentViewItems(pf::ui::Menu& menu, VXOpenedDocument& document)
{
    VXTarsinDocument* shown = document.document();
    // Both views are validated by the document, which also says which one is checked, and they
    // switch at once, without waiting for the menu to close.
    addDocumentItem(menu, shown, VXCommand::SwitchToPageView, [shown] { shown->tarsinSwitchToTarsinView(); });
    addDocumentItem(menu, shown, VXCommand::SwitchToCompactView, [shown] { shown->tarsinSwitchToCompactView(); });
    auto show = std::make_unique<pf::ui::MenuItem>(VXCommandTitle(VXCommand::ShowDocumentViewOption));
    show->submenu = std::make_unique<pf::ui::Menu>(QStringLiteral("Show"));
    // The option table is split between two places: this submenu takes the options of the
    // document, the loop below takes those of the window, so none is listed twice.
    VXTarsinAppController::buildShowMenuInMenu(*show->submenu, shown);
    menu.addItem(std::move(show));
    menu.addSeparator();
    for (const VXDocumentViewOptionCommand& command : VXTarsinDocument::documentViewOptionCommands())
        if (command.options == VXDocumentViewOptionCommand::Options::Window)
            addViewOptionItem(menu, shown, QString::fromLatin1(command.action), QString::fromUtf8(command.title),
                              [shown, &command] { shown->performViewOptionCommand(command); });
    menu.addSeparator();
    // The question about the tracked changes runs its own loop: it starts
    // once the menu has closed.
    addDocumentItem(menu, shown, VXCommand::ToggleTrackChanges, [shown] {
        pf::ui::Application::shared()->performLater([shown] { shown->trackChangesButton(); });
    });
    // The changes of the selection, in the pane in front.
    VXDocumentAspect* aspect = document.window() ? document.window()->currentAspect() : nullptr;
    VXOpenedDocument* doc = &document;
    for (const VXCommand command :
         {VXCommand::PreviousChange, VXCommand::NextChange, VXCommand::AcceptChange, VXCommand::RejectChange})
        addCommandItem(menu, command,
                       [doc, command] {
                           // Runs at once through performEditCommand, the same entry that the Edit
                           // menu's commands use, on the pane that is in front at the moment of
                           // the choice.
                           if (VXDocumentAspect* current = doc->window() ? doc->window()->currentAspect() : nullptr)
                               current->performEditCommand(command);
                       },
                       aspect && aspect->validateEditCommand(command));
}
