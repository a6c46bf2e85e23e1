#pragma once
// One open document of the application: it reads a file of any accepted
// kind into its document model (packages, templates, older documents and
// imports, which open untitled so that saving writes only our own format),
// writes the model back as a package, autosaves and backs it up, and owns
// the model for its whole life. The window it shows in (panes, side panes)
// comes through VXTarsinDocumentWindowSide; commands the document does not
// handle go to the focused editor there.
//
// The class keeps the document preferences of the user defaults; the
// autosave mode and interval in force are read once per process.

#include "window/document/VXTarsinDocumentWindowSide.h"

#include "foundation/undo/VXTriggerManager.h"

#include "document/model/VXTarsinDocumentModelOwner.h"
#include "find-ui/sets/VXFindSetWindowClient.h"
#include "text/commands/VXCommand.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "structure-operations/spelling/VXSpellChecker.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXAttributeReplaceSheet;
class VXCitationDelimiterType;
class VXDocumentCitationFormatting;
class VXAuthorColor;
class VXDocumentProgressSheet;
class VXOperationProgressNotifier;
class VXRenderingDelegate;
class VXChangeAuthorList;
class VXDocumentStyleEnvironment;
class VXSpreadMode;
class VXEPUBSetup;
struct VXExportChoices;
struct VXKeptCopy;
enum class VXExportFormatID;
class VXDocumentPrintPanel;
class VXDocumentSetupSheet;
struct VXDocumentExportPanels;

namespace pf::ui {
class Timer;
struct SavePanelOptions;
struct PrintPanelOptions;
struct PrintJobSettings;
class View;
}

namespace pf {
class AttributedString;
class GraphicsContext;
}

// Posted to every open document: save the edited ones that have a file,
// and back up those changed since their last backup.
inline const QString VXAutosaveNotification = QStringLiteral("VXAutosaveNotification");
inline const QString VXAutoBackupNotification = QStringLiteral("VXAutoBackupNotification");
inline const QString VXTarsinDocumentRefreshAllDocuments = QStringLiteral("VXTarsinDocumentRefreshAllDocuments");
inline const QString VXTarsinDocumentUseDarkModeSettingChangedNotification =
    QStringLiteral("VXTarsinDocumentUseDarkModeSettingChangedNotification");

// One of the commands that show or hide a kind of hidden character or
// frame in the pages (its bits of the document view options), or a part of
// the window (its bit of the window view options of the window's mode).
struct VXDocumentViewOptionCommand {
    enum class Options { Document, Window };
    const char* action;
    const char* title;
    uint32_t mask;
    // A separator follows in the menu.
    bool endsGroup = false;
    Options options = Options::Document;
};

// What a menu item of a document command shows: whether it may be chosen,
// its check mark and, for a command whose title follows its state, the title.
struct VXDocumentCommandValidation {
    enum class State { Off, On, Mixed };
    bool enabled = true;
    State state = State::Off;
    QString title;
};

class VXMatchStylesSheet;
class VXSnippetExpander;
class VXStyleSet;
class VXTarsinDocumentModel;
class VXTextFlowProgressNotifier;

class VXTarsinDocument : public pf::Object,
                         public VXTarsinDocumentModelOwner,
                         public VXIdleBeatManagerClient,
                         public VXFindSetWindowClient {
public:
    // How the change count moves (a completed save clears it).
    // kChangeAutosaved: the file holds the document as it stands, written by
    // an autosave and not by the person: the undo history stays.
    // kChangeJoined: a change went into an undo step already counted (see
    // VXUndoManager::changeWithinStep); when that step was saved, the file
    // holds a state no undo or redo comes back to.
    enum ChangeKind : int32_t {
        kChangeDone = 0,
        kChangeUndone = 1,
        kChangeCleared = 2,
        kChangeAutosaved = 4,
        kChangeRedone = 5,
        kChangeJoined = 6
    };
    // What a save is for.
    enum SaveOperation : int32_t { kSaveOperation = 0, kSaveAsOperation = 1, kSaveToOperation = 2, kAutosaveOperation = 3 };
    // The autosave modes.
    static constexpr int64_t kAutosaveOff = 0;
    static constexpr int64_t kAutosaveInPlace = 1;
    static constexpr int64_t kAutosaveTimed = 2;
    // No encoding forced on the next import.
    static constexpr uint32_t kNoForcedEncoding = 0xFFFF;

    static pf::Ref<VXTarsinDocument> create();
    ~VXTarsinDocument() override;
    // Releases the observers, the panes and the registrations; the model
    // lives until the document goes.
    void close();

    VXTarsinDocumentModel* documentModel() const override { return documentModel_.get(); }

    // ---- find-set runs (VXTarsinDocumentFindSets.cpp) ----
    QString findSetClientName() const override { return displayName(); }
    // The panes' selections go to the start of the text, the model's
    // triggers stay off and editing is blocked until didRunFindSet.
    void willRunFindSet() override;
    void didRunFindSet() override;
    void loadFindActionFindActionIDFindSetID(const VXFindAction* action, const QString& findActionID,
                                             const QString& findSetID) override;
    void bringToFront() override;

    // ---- the window ----
    void setWindowSide(VXTarsinDocumentWindowSide* side) { windowSide_ = side; }
    VXTarsinDocumentWindowSide* windowSide() const { return windowSide_; }
    pf::ui::Window* textEditorWindow() const;

    // ---- style sets (VXTarsinDocumentStyleSet.cpp) ----
    // The document takes another style set. A document holding no more than
    // its end-of-text character takes the new set's styles of the same name
    // at once; any other asks the person how its styles meet the new set's
    // (VXMatchStylesSheet) and changes nothing when they cancel. Nothing
    // changes while editing is blocked. One undo step takes the change back.
    void setStyleSet(VXStyleSet* styleSet);
    // The switch itself, with the matching method (0, 1 or 2) chosen: when
    // the new set's autotitle style lacks streams whose autotitles are in
    // the text, the person says where these go (Cancel keeps the set); every
    // autotitle then takes its stream's formatting under the new set.
    void setStyleSetMatchingMethod(VXStyleSet* styleSet, int32_t matchingMethod);
    // Whether the style set menu may change the document's set now.
    bool canSetStyleSet() const { return editingEnabled(); }
    // How the question is asked: by default the sheet runs modally on the
    // window; tests answer it themselves. Answers 1 for OK, 0 for Cancel.
    using MatchStylesSheetRunner = std::function<int(VXMatchStylesSheet& sheet, pf::ui::Window* parent)>;
    static void setMatchStylesSheetRunner(MatchStylesSheetRunner runner);
    // The focused editor commands go to; none off the main thread.
    VXForwardedEditor* currentEditor() const;
    // The document's own commands first, then the focused editor's.
    bool respondsToAction(const QString& action) const;
    // Answers false for an action nobody takes (logged).
    bool performAction(const QString& action);
    // Saving, reverting, saving as a template, the style replace sheet.
    bool performDocumentCommand(VXCommand command);
    void registerWithManagers();
    void resignFromManagers();
    void windowDidBecomeKey() { registerWithManagers(); }
    void windowDidResignKey();
    void flushChanges();

    // ---- file, type and change count ----
    // The path of the document's file; empty while untitled.
    QString fileURL() const { return fileURL_; }
    void setFileURL(const QString& path);
    QString fileType() const { return fileType_; }
    void setFileType(const QString& type) { fileType_ = type; }
    // The file's name without the folders; for an import, the name the save
    // panel proposes (the imported file's, without its extension); else
    // "Untitled", "Untitled 2", ...: the lowest number no other open untitled
    // document has, kept while the document is open.
    QString displayName() const;
    // The name an untitled document shows in place of "Untitled" (an
    // exported outline's).
    void setUntitledDisplayName(const QString& name) { untitledDisplayName_ = name; }
    bool isDocumentEdited() const { return changeCount_ != 0; }
    // Changes the person has not saved: edits since the last save, or edits
    // that only an autosave in place wrote into the file.
    bool hasChangesNotSavedByPerson() const { return isDocumentEdited() || !savedVersionPath_.isEmpty(); }
    // The copy of the file as the person last saved it (or as it opened),
    // kept before the first autosave in place wrote over the file; empty
    // while the file still holds that state.
    QString savedVersionPath() const { return savedVersionPath_; }
    void updateChangeCount(int32_t kind);
    bool changesSinceLastBackup() const { return changesSinceLastBackup_; }
    // The open documents, for the application's document list: opening a
    // file that is already open brings its document back instead.
    static VXTarsinDocument* openDocumentWithFile(const QString& path);
    // The open document whose styles the environment resolves, or none.
    static VXTarsinDocument* openDocumentWithStyleEnvironment(const VXDocumentStyleEnvironment* environment);
    // Opens the file as the application does: the document already open
    // for it when there is one (one document, one window, per file);
    // otherwise a new document read from it. A file that does not open
    // shows one alert that names it and says why (none when the person
    // cancelled) and answers none.
    static pf::Ref<VXTarsinDocument> openDocumentWithContentsOfFile(const QString& path, pf::Ref<pf::Error>* outError = nullptr);
    // The one alert of a document that did not open.
    static void presentOpeningError(const QString& path, const pf::Error* error);

    // ---- the file or the style set changed by another program
    //      (VXTarsinDocumentOutsideChanges.cpp) ----
    // Another program wrote the document's file since it was read or saved
    // (seen on two checks in a row, so that a write still going on is not
    // read half done): a document without unsaved changes reads it again at
    // once; one with unsaved changes asks whether to keep them (the default:
    // the document stays as it is, autosave leaves the file alone and Save
    // asks before writing over it) or to reload the file and lose them.
    // Asked once for each version of the file. Nothing is checked while a
    // write of ours runs, an alert or a sheet is up, or editing is blocked.
    void checkFileChangedByAnotherProgram();
    // The check above for every open document: the program runs it every
    // second.
    static void checkOpenDocumentsForFilesChangedByAnotherProgram();
    // The style set store read the set of this identifier again from disk:
    // when it is the document's set and differs from it now, the person is
    // told on the next turn of the main loop ("Style Set Changed"), and a
    // document with a file may be reloaded with it; another set's
    // identifier, or a set read as the document has it, is ignored.
    void styleSetLoaded(const QString& identifier);
    void handleExternalStyleSetChange();
    // Saves the document to its file, then reads it again; false (told of)
    // when the save or the reading failed.
    bool reloadDocument();

    // ---- reading ----
    [[nodiscard]] bool readFromURLOfTypeError(const QString& path, const QString& type, pf::Ref<pf::Error>* outError);
    [[nodiscard]]
    bool readFromFileWrapperOfTypeError(const pf::FileWrapper* wrapper, const QString& type, pf::Ref<pf::Error>* outError);
    [[nodiscard]]
    bool readFromDataOfTypeError(const QByteArray& data, const QString& type, pf::Ref<pf::Error>* outError);
    [[nodiscard]]
    bool readFromTarsinPackageFileWrapperError(const pf::FileWrapper* package, pf::Ref<pf::Error>* outError);
    bool loadDocumentDictionaryStyleEnvironmentChangeAuthorsListError(const pf::Dictionary* dictionary,
                                                                      VXDocumentStyleEnvironment* environment,
                                                                      VXChangeAuthorList* authors,
                                                                      pf::Ref<pf::Error>* outError);
    pf::Ref<pf::MutableDictionary> loadDefaultTemplateDocumentDictionaryChangeAuthorListError(
        pf::Ref<VXDocumentStyleEnvironment>* environment, pf::Ref<VXChangeAuthorList>* authors,
        pf::Ref<pf::Error>* outError);
    bool loadRTFDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    bool loadOPMLDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    bool readFromDOCXError(const QString& path, pf::Ref<pf::Error>* outError);
    bool readUsingCocoaStringFromURLError(const QString& path, pf::Ref<pf::Error>* outError);
    bool loadPlainTextStringEncodingError(QString text, uint32_t encoding, pf::Ref<pf::Error>* outError);
    bool loadPlainTextFileDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    bool loadForConversionDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    bool loadTarsinDocumentDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    // The new package's path beside the old file, or empty (the alert shown).
    QString convertOldFileToPackageError(const QString& path, pf::Ref<pf::Error>* outError);

    QString originalFilePath() const { return originalFilePath_; }
    void setOriginalFilePath(const QString& path) { originalFilePath_ = path; }
    QString originalFileType() const { return originalFileType_; }
    void setOriginalFileType(const QString& type) { originalFileType_ = type; }
    bool openedFromTemplate() const { return openedFromTemplate_; }

    static void setRTFOpeningBlock(bool block);
    static void setTempRTFEncoding(uint32_t encoding);
    static void setTempPlainTextEncoding(uint32_t encoding);
    // Where imports start from: a template package's path; none (the
    // default) starts them from a blank document of the default styles.
    static void setDefaultTemplatePathProvider(std::function<QString()> provider);

    // ---- writing ----
    static QStringList writableTypesForSaveOperation(int32_t operation);
    pf::Ref<pf::FileWrapper> fileWrapperOfTypeError(const QString& type, pf::Ref<pf::Error>* outError);
    pf::Ref<pf::FileWrapper> fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(
        const QString& type, const pf::Dictionary* supplement, bool async, bool forcePackage, pf::Ref<pf::Error>* outError);
    // Writes the document at the path, whole or not at all. A save or Save As
    // makes it the document's file and clears the change count; a save-to
    // (a backup) changes nothing of the document.
    [[nodiscard]]
    bool saveToURLOfTypeForSaveOperationError(const QString& path, const QString& type, int32_t operation,
                                              pf::Ref<pf::Error>* outError);
    // The menu commands: edits are flushed, open undo groups closed, and the
    // save itself starts on the main loop right after the current event. It
    // writes in a child process forked then (as the autosave beat does), so
    // the window takes keys meanwhile: the document counts as saved once
    // the write succeeded, and only when nothing was edited since the fork;
    // a failure is told when it comes. A Save asked while a write runs
    // waits for it. Without a child the save runs whole on the main loop.
    void saveDocument();
    void saveDocumentAs();
    // The Edit menu's Undo and Redo: the model's open group is closed first.
    void undo();
    void redo();
    // The Bibliography menu's Scan Document: every citation formatted from
    // the reference library in the background and the bibliography made,
    // one undo step. Unscan Document: every citation back to its temporary
    // text and the bibliography removed, one undo step; the citations then
    // stay temporary until the next scan. (VXTarsinDocumentCitationScan.cpp)
    bool canScanDocumentCitations() const;
    void scanDocumentCitations();
    void unscanDocumentCitations();
    // Convert Text to Citations, with the delimiters chosen from its
    // submenu: one undo step; a beep when nothing was delimited.
    void convertTextToCitations(const VXCitationDelimiterType* type);
    // The bibliographies the document gets: one for each page range that
    // cites something (else one at the end), numbered on through the
    // document or from 1 in each, and one of the whole document besides.
    // Each switch is one undo step, and the citations are formatted anew.
    enum class BibliographySetting { EachPageRange, NumberedOnward, WholeDocumentToo };
    bool bibliographySetting(BibliographySetting setting) const;
    // The two last only mean something with a bibliography for each range.
    bool canSwitchBibliographySetting(BibliographySetting setting) const;
    void switchBibliographySetting(BibliographySetting setting);
    void doSaveDocument();
    void doSaveDocumentAs();
    // Saves at once, where the document's file is or (untitled) where the
    // person chooses; false when the person cancelled or the save failed
    // (told of already).
    bool saveDocumentNow();
    // Before a window with unsaved changes closes (or the program quits):
    // the person saves them, gives them up or cancels. True when the
    // document may close.
    bool canCloseDocument();
    // Before Revert to Saved throws edits away: the person agrees or not.
    bool shouldRevertToSaved();
    // Don't Save: the file gets back the state the person last saved, when
    // autosave wrote over it since. False (told of already) when that
    // failed; the document should then stay open.
    bool giveUpUnsavedChanges();
    // The session ends (the program is told to terminate): nobody can be
    // asked, so the edits are kept as autosave would keep them, in the
    // document's own file when autosave may write it there, otherwise in a
    // copy in the backup folder. Answers the path written (empty: nothing
    // to keep, or the write failed, which is logged).
    QString keepChangesAtSessionEnd();
    [[nodiscard]]
    bool revertToSavedFromURLOfTypeError(const QString& path, const QString& type, pf::Ref<pf::Error>* outError);
    // Where Save As asks the person for a path (the save panel); answering
    // an empty path cancels. Tests and drivers set it.
    static void setSavePathChooser(std::function<QString(VXTarsinDocument*, bool forTemplate)> chooser);
    // Told after a document was saved, exported or printed, with the format
    // written ("tarsin", "plain", "rtf", "docx", "opml", "pdf", "epub",
    // "printout"); the program's usage statistics count these.
    static std::function<void(const QString& format)>& didWriteDocument();
    static void noteDocumentWritten(const QString& format);
    // Saves the document as a template folder package (the extension is
    // "tartem") at the chosen path; false with the alert shown on failure.
    bool tarsinSaveAsTemplate();

    // The page at the index drawn on white at its own size, as the template
    // sheet shows it (laid out first when the document has no pages yet);
    // none for an index without a page.
    std::unique_ptr<pf::GraphicsContext> previewForPageAtIndex(uint64_t index, VXRenderingDelegate* delegate = nullptr);
    // The sheet of long operations on this document, made on first need.
    VXDocumentProgressSheet* progressSheet();

    // ---- document commands and their validation (VXTarsinDocumentCommands.cpp) ----
    // The eighteen kinds of hidden characters and frames, all nine hidden
    // characters at once ("showAllHidden:"), then the toolbar, the ruler and
    // the bottom bar of the window.
    static const std::vector<VXDocumentViewOptionCommand>& documentViewOptionCommands();
    // Sets every bit of the mask unless all are set already, which clears them.
    void toggleDocumentViewOption(uint32_t mask);
    // The same over the window view options of the window's mode; the other
    // mode's set stays as it is.
    void toggleWindowViewOption(uint32_t mask);
    // The command's toggle, of whichever options it belongs to.
    void performViewOptionCommand(const VXDocumentViewOptionCommand& command);
    bool inFullscreenMode() const { return windowSide_ && windowSide_->inFullScreenMode(); }
    // The pages without gaps between them, or apart.
    void tarsinSwitchToCompactView();
    void tarsinSwitchToTarsinView();
    // Tracking changes on, or off: with tracked changes in the document
    // the person first accepts or rejects them all (or keeps tracking).
    void trackChangesButton();
    void displayTrackChangesExitSheet();
    // While a sheet blocks the document, none of its commands may be chosen.
    bool sheetBlocking() const { return sheetBlocking_; }
    void setSheetBlocking(bool blocking) { sheetBlocking_ = blocking; }
    // The menu item of a document command ("showSpaces:", "tarsinExportRTF:").
    VXDocumentCommandValidation validateDocumentCommand(const QString& action) const;
    // A toolbar item of the window, by its identifier: the items that act
    // on the window or its panes, or only offer a choice, are always on;
    // every other one only while editing is allowed.
    bool validateToolbarItem(const QString& identifier) const;
    // Document Setup: the sheet over the window; after Save its setup and
    // info replace the model's (one undo step each), unless editing is
    // blocked, which beeps and keeps them. Cancel changes nothing.
    void tarsinShowDocumentSetup();
    // The page setup panel: the paper size and orientation of the document
    // or of the section of pages at the caret, as one step to undo.
    void runPageLayout();
    // Replacing attribute combinations by styles: the combinations the
    // document uses, collected behind the progress panel, in the sheet over
    // the window; after OK the ones given a replacement are replaced (one
    // undo step). Cancel, or OK with nothing chosen, changes nothing.
    void tarsinShowStyleReplaceSheet();
    // Shows the sheet; true for OK. Tests answer for the person.
    using StyleReplaceSheetRunner = std::function<bool(VXAttributeReplaceSheet&, pf::ui::Window* parent)>;
    static void setStyleReplaceSheetRunner(StyleReplaceSheetRunner runner);
    // Whether the person may change the document now: no block in force.
    bool editingEnabled() const { return editingBlockNesting_ == 0; }
    void blockEditing() { ++editingBlockNesting_; }
    void unblockEditing()
    {
        if (editingBlockNesting_ > 0)
            --editingBlockNesting_;
    }
    // Where the setup sheet runs (the sheet itself unless set); tests and
    // drivers set it to fill the sheet as a person would.
    using DocumentSetupSheetRunner = std::function<bool(VXDocumentSetupSheet&, pf::ui::Window* parent)>;
    static void setDocumentSetupSheetRunner(DocumentSetupSheetRunner runner);

    // ---- printing (VXTarsinDocumentPrinting.cpp) ----
    // The File menu's Print: the desktop's print dialog (with the markers
    // choice, kept in the document once the person printed), then the
    // pages asked for go to the printer as the pages show them. A failure
    // is told in an alert.
    void printShowingPrintPanel(bool showPanel);
    // The pages of the settings' range (kept within the document) as one
    // PDF, handed to the print system; false with the reason. Each page
    // stands beside its comments while the annotations pane shows; the
    // progress (the application's progress panel unless given) names each
    // page.
    bool printPages(pf::ui::PrintJobSettings settings, pf::Ref<pf::Error>* outError,
                    VXOperationProgressNotifier* progress = nullptr);
    // Where printing asks and where the pages go (the desktop's dialog and
    // CUPS unless set). Tests and drivers set them.
    using PrintPanelRunner = std::function<bool(VXTarsinDocument*, const pf::ui::PrintPanelOptions&, pf::ui::PrintJobSettings*)>;
    using PrintJobSubmitter =
        std::function<bool(const QString& pdfPath, const QString& title, const pf::ui::PrintJobSettings&, QString* reason)>;
    static void setPrintPanelRunner(PrintPanelRunner runner);
    static void setPrintJobSubmitter(PrintJobSubmitter submitter);
    VXDocumentPrintPanel& printPanelAccessory();

    // ---- exports (VXTarsinDocumentExports.cpp) ----
    // The File menu's exports: each asks for a place in the save panel with
    // the export's options below it, keeps the options and the folder once
    // the person saved, and writes the file whole or not at all; a failure
    // is told in an alert. Cancelling changes nothing.
    // The export of the format's row, with the panel that asks its options.
    void runExport(VXExportFormatID format);
    void tarsinExportPlainText();
    void tarsinExportRTF();
    void tarsinExportWordFormat();
    void tarsinExportOpml();
    void tarsinExportPDF();
    void tarsinExportEPUB();
    // Export ▸ Outline: the options sheet, then the outline of the
    // structure headings as a new document, saved where the person chooses
    // and opened, or only opened, untitled.
    void tarsinExportOutline();
    // The exports themselves, asking nothing; false with the reason.
    [[nodiscard]]
    bool exportPlainTextToPath(const QString& path, int32_t encoding, int32_t noMappingBehaviour, bool exportNotes,
                               bool includeURLWithHyperlinks, pf::Ref<pf::Error>* outError);
    // Every format goes through the entry points the export programs
    // share (docx/formats): options from the document model, the image
    // resolution from the preferences, the rest from the export panel.
    [[nodiscard]] bool exportRTFToPath(const QString& path, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportDocxToPath(const QString& path, pf::Ref<pf::Error>* outError);
    // The person's choices an export takes beside the document's.
    VXExportChoices exportChoices() const;
    // The export of the format's row, a failure without a reason given one.
    [[nodiscard]] bool exportThroughFormat(VXExportFormatID format, const QString& path, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportThroughFormat(VXExportFormatID format, const VXExportChoices& choices, const QString& path,
                                           pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportOPMLToPath(const QString& path, bool exportContent, bool includeURLWithHyperlinks,
                          pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportPDFToPath(const QString& path, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportEPUBToPath(const QString& path, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool exportOutlineToPath(const QString& path, bool includeRemarks, pf::Ref<pf::Error>* outError);
    // Who opens an exported outline (the document controller): the saved
    // file shown as a document, or an untitled document made from the file
    // and named so; false after telling the person why it did not open.
    using ExportedOutlineOpener = std::function<bool(const QString& path, bool saved, const QString& displayName)>;
    static void setExportedOutlineOpener(ExportedOutlineOpener opener);
    // The document's EPUB setup with every missing value filled in.
    pf::Ref<VXEPUBSetup> preparedEPUBSetup() const;
    // The file's name without its folder and extension, or "untitled".
    QString documentNameForExport() const;
    // Where an export asks for its place (the desktop's save panel unless
    // set); an empty answer cancels. Tests and drivers set it.
    using ExportPanelRunner = std::function<QString(VXTarsinDocument*, const pf::ui::SavePanelOptions&)>;
    static void setExportPanelRunner(ExportPanelRunner runner);
    VXDocumentExportPanels& exportPanels();
    // The OPML export's last choice of link addresses (kept while the
    // document is open, not in its file).
    bool opmlIncludeURLWithHyperlinks() const { return opmlIncludeURLWithHyperlinks_; }

    // ---- autosave, backup, idle beat ----
    static bool autosavesInPlace();
    // How often edited documents are saved in place in the default mode.
    static constexpr double kAutosaveInPlaceInterval = 30;
    // The default mode's beat: every edited document that has a file is
    // saved to it, unless another program changed the file (then it waits
    // for the person's own save, which asks). The file as the person last
    // saved it is kept first (savedVersionPath).
    static void autosaveDocumentsInPlace();
    // The default mode's timer calls this one: a document edited less than
    // kAutosavePause ago waits for the person's pause (writing a long book
    // holds the main thread a tenth of a second or more, and a key pressed
    // meanwhile waits for it), but never more than kAutosaveLongestWait
    // after its beat, so work typed without a pause still reaches the file.
    // A document left waiting is looked at again when its pause would end.
    //
    // The beat's write runs beside the main loop: a child process forked at
    // the beat archives the document as it stood then (the model stays the
    // main thread's: the child is a copy of that thread alone), zips it and
    // writes it whole or not at all; the document counts as its file once
    // the write succeeded and nothing was edited since the beat. One write
    // at a time per document; everything else that writes or replaces the
    // file, and closing, waits for it first (waitForAutosaveWrite).
    static void autosaveDocumentsInPlaceAtAPause();
    // Blocks until the write in progress (the beat's or the person's Save),
    // if any, has ended, and takes its outcome as its own end would.
    void waitForAutosaveWrite();
    bool autosaveWriteInProgress() const { return autosaveWrite_ != nullptr; }
    static constexpr double kAutosavePause = 1.5;
    static constexpr double kAutosaveLongestWait = 120;
    // Seconds on a steady clock; tests give their own (nullptr: the real one).
    using AutosaveClock = std::function<double()>;
    static void setAutosaveClockForTesting(AutosaveClock clock);
    // At the start: removes the kept copies that a program which ended
    // without a word (killed, or at the session's end) left behind, once
    // autosave wrote their document after them; a copy whose program still
    // runs (`programRuns` of its process id) or whose document is open here
    // stays. One line in the log names what went.
    static void removeSavedVersionsLeftBehind(const std::function<bool(qint64)>& programRuns = processIsRunning);
    static bool processIsRunning(qint64 processId);
    void performAutosave(const pf::Notification& notification);
    void performAutoBackup(const pf::Notification& notification);
    // The backup beat keeps a copy of every document with changes the
    // person has not saved, titled or not, in the folder of kept copies
    // (VXKeptCopies); it goes when the person saves, gives the changes up
    // or closes the document, and stays when the session ends.
    // The copy's path, the document's own for its life.
    QString backupPath() const;
    // Writes the copy now, and its description; false (logged) on failure.
    bool keepCopyOfChanges();
    void removeKeptCopy();
    // A kept copy opened as the document it was: with its file, when it had
    // one, and edited; the copy stays the document's own until it is saved.
    static pf::Ref<VXTarsinDocument> openKeptCopy(const VXKeptCopy& copy, pf::Ref<pf::Error>* outError);
    void idleBeat() override;
    // Analytics dimensions of loads and saves.
    QString analyticsDocumentType() const;
    QString analyticsDocumentLengthTier() const;
    QString analyticsDocumentSophisticationTier() const;
    pf::Ref<pf::Dictionary> analyticsLoadSaveDimentionsWithType(const QString& type) const;

    // ---- class preferences ----
    static void initializeClass();
    static double defaultStoryPointFontSize();
    // Also sets the shared story-point style's size and redraws every document.
    static void setDefaultStoryPointFontSize(double size);
    static void applyStoryPointFontSize();
    static int64_t autosaveModePreference();
    static void setAutosaveModePreference(int64_t mode);
    static int64_t actualAutosaveMode();
    static int64_t autosaveIntervalPreference();
    static void setAutosaveIntervalPreference(int64_t minutes);
    static int64_t actualAutosaveInterval();
    static int64_t validateOldStyleAutosaveIntervalValue(int64_t minutes);
    // The user defaults of the automatic backup: whether it runs, and how
    // many minutes apart.
    static inline const QString AutoBackupEnabledKey = QStringLiteral("vxAutoBackupEnabled");
    static inline const QString AutoBackupIntervalKey = QStringLiteral("vxAutoBackupInterval");
    static int32_t changedStylesMatchingMethod();
    static void setChengedStylesMatchingMethod(int32_t method);
    static QString defaultAuthorName();
    static void setDefaultAuthorName(const QString& name);
    static VXAuthorColor* defaultAuthorColor();
    static void setDefaultAuthorColor(VXAuthorColor* color);
    static bool clearUndoWhenSaving();
    static void setClearsWhenSaving(bool clear);
    static int64_t undoCacheStepsLimit();
    static void setUndoCacheStepsLimit(int64_t steps);
    static bool saveDocumentsAsPackages();
    static void setSaveDocumentsAsPackages(bool packages);
    static double defaultNominalZoomPercent();
    static void setDefaultNominalZoomPercent(double zoom);
    static VXSpreadMode* defaultSpreadMode();
    static void setDefaultSpreadMode(VXSpreadMode* mode);
    static int64_t defaultImageResolutionForRTFExport();
    static void setDefaultImageResolutionForRTFExport(int64_t resolution);
    static int64_t validateDefaultResolutionForRTFExport(int64_t resolution);
    static bool ignoreLanguageSettingsForImportedDocuments();
    static void setIgnoreLanguageSettingsForImportedDocuments(bool ignore);
    // The character attributes of comments the user chose (empty when none
    // were, or their file does not read); setting them writes the file and
    // applies them to the shared comment style.
    static pf::Ref<pf::Dictionary> annotationsCharacterAttributes();
    static void setAnnotationsCharacterAttributes(const pf::Dictionary* attributes);
    static void applyAnnotationCharacterAttributes();
    static bool alwaysUseLightAppearanceForDocumentDisplay();
    static void setAlwaysUseLightAppearanceForDocumentDisplay(bool light);
    // The one expander of the document's text editors, made on first request
    // by the maker the program registered (none without one).
    VXSnippetExpander* snippetExpander();
    using SnippetExpanderMaker = VXSnippetExpander* (*)();
    static void setSnippetExpanderMaker(SnippetExpanderMaker maker);
    // Forgets what was read once per process (tests of the migration).
    static void resetClassForTesting();

    // ---- VXTarsinDocumentModelOwner ----
    void changeMadeForDocumentModel(int32_t change, VXTarsinDocumentModel* model) override;
    // Before the track-changes mode changes, what is typed anywhere is
    // written into the model.
    void willMakeChangeForDocumentModel(int32_t change, VXTarsinDocumentModel*) override;
    void willLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override {}
    void didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override;
    VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelDidFlowText(VXTarsinDocumentModel*) override;
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager, VXTarsinDocumentModel* model) override;
    VXSpellChecker* spellCheckerForDocumentModel(VXTarsinDocumentModel*) override { return &spellChecker_; }
    VXSnippetExpander* snippetExpanderForDocumentModel(VXTarsinDocumentModel*) override { return snippetExpander(); }
    QDateTime documentCreationDateForDocumentModel(VXTarsinDocumentModel*) override;
    QDateTime documentOpeningDateForDocumentModel(VXTarsinDocumentModel*) override { return openingDate_; }
    void resetMarkedTextForDocumentModel(VXTarsinDocumentModel*) override
    {
        if (windowSide_)
            windowSide_->resetMarkedTextInEveryPane();
    }
    void triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel*, int32_t delta) override;
    QString defaultAuthorNameForDocumentModel(VXTarsinDocumentModel*) override { return defaultAuthorName(); }
    VXAuthorColor* defaultAuthorColorForDocumentModel(VXTarsinDocumentModel*) override { return defaultAuthorColor(); }
    void documentModelWillArchiveFileWrapper(VXTarsinDocumentModel* model) override;
    // The panes' editors follow the model's changes themselves; selecting
    // the moved place from here would stop the editor applying the change
    // (a picture being resized) while it runs.
    void transformSelectionForDocumentModel(const SelectionTransform&, VXTarsinDocumentModel*) override {}
    void documentModelWillRender(VXTarsinDocumentModel*) override;
    void documentModelDidRender(VXTarsinDocumentModel*) override;
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return windowSide_ ? windowSide_->lengthChangeClientOfPanes() : nullptr;
    }
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return windowSide_ ? windowSide_->atomicLengthChangeClientOfPanes() : nullptr;
    }
    // The reassignment sheet over the document's window, as a style-set
    // switch asks it; a Cancel there takes the rows' first proposals, since
    // the style has changed already (VXTarsinDocumentStyleSet.cpp).
    bool autotitleChangesForNewConfigurationForDocumentModel(VXAutotitleConfiguration* oldConfiguration,
                                                             VXAutotitleConfiguration* newConfiguration,
                                                             pf::Ref<pf::Dictionary>* changes,
                                                             VXTarsinDocumentModel* model) override;

    const char* className() const override { return "VXTarsinDocument"; }

    VXTarsinDocument();   // use create()

private:
    // Whether the in-place beat would write this document, and writes it.
    bool dueForAutosaveInPlace() const;
    void autosaveInPlaceNow();
    // Seconds until the document's pause lets the beat write it (0: now).
    double secondsUntilAutosavePause(double now);
    // Reading.
    [[nodiscard]]
    bool readPackageDocumentAtPath(const QString& path, const QString& type, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool replaceOldFileWithPackage(const QString& path, pf::Ref<pf::Error>* outError);
    bool readPackageWrapperWithDefaults(const pf::FileWrapper* package, bool applyDefaults, int64_t* formatVersionDelta,
                                        pf::Ref<pf::MutableDictionary>* dictionary,
                                        pf::Ref<VXDocumentStyleEnvironment>* environment,
                                        pf::Ref<VXChangeAuthorList>* authors, pf::Ref<pf::Error>* outError);
    pf::Ref<pf::MutableDictionary> importTemplateDictionary(pf::Ref<VXDocumentStyleEnvironment>* environment,
                                                            pf::Ref<VXChangeAuthorList>* authors,
                                                            pf::Ref<pf::Error>* outError);
    pf::Ref<pf::MutableDictionary> documentDictionaryFromDOCXError(const QString& path, pf::Ref<pf::Error>* outError);
    bool loadImportedTextIntoTemplate(pf::MutableDictionary* dictionary, const pf::AttributedString* text,
                                      VXDocumentStyleEnvironment* environment, VXChangeAuthorList* authors,
                                      pf::Ref<pf::Error>* outError);
    // The same for a text already checked against the showing bounds.
    bool loadCheckedTextIntoTemplate(pf::MutableDictionary* dictionary, const pf::AttributedString* text,
                                     VXDocumentStyleEnvironment* environment, VXChangeAuthorList* authors,
                                     pf::Ref<pf::Error>* outError);
    bool loadAttributedStringThroughImport(const pf::AttributedString* text, pf::Ref<pf::Error>* outError);
    pf::Ref<pf::Dictionary> templateTextAttributes(const pf::Dictionary* templateDictionary) const;
    // Writing.
    bool fileChangedOnDiskSinceReadOrSave() const;
    QDateTime fileModificationDateOnDisk() const;
    // The halves of Save and Save As: false when cancelled or failed. In
    // the background the write only starts (true) and its end is taken
    // later (finishPersonsSaveWrite); otherwise it is done on return.
    bool saveToOwnFile(bool inBackground);
    bool saveToChosenPath(bool inBackground);
    [[nodiscard]]
    bool writeForPerson(const QString& path, const QString& type, int32_t operation, const QString& shownName,
                        bool inBackground);
    bool startPersonsSaveWrite(const QString& path, const QString& type, int32_t operation, const QString& shownName);
    // What a save that succeeded makes of the document: its file, its type,
    // the kept copy gone or put back.
    void takeSavedFile(const QString& path, bool folder, int32_t operation);
    // The undo history at a save the person asked for: cleared when the
    // preference says so, and the next letter starts a step of its own.
    void endUndoStepsAtSave();
    void alertSaveFailed(const QString& shownName, const pf::Error* error);
    void rememberFileModificationDate();
    // Autosave in place: the file's state as the person saved it is kept
    // first; when it cannot be kept the file is left alone.
    [[nodiscard]] bool autosaveInPlace(pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool keepSavedVersion(pf::Ref<pf::Error>* outError);
    // Where the next copy goes (its folder made); empty when it cannot be.
    static QString newSavedVersionPath(pf::Ref<pf::Error>* outError);
    // The copy of the file and its owner record, naming the process that
    // keeps it (the beat's writer makes it for the program).
    static bool copyFileAsSavedVersion(const QString& file, const QString& copy, int64_t owner, bool* ownerWritten,
                                       pf::Ref<pf::Error>* outError);
    // Puts the kept copy back over the file, whole or not at all.
    [[nodiscard]] bool putBackSavedVersion(pf::Ref<pf::Error>* outError);
    void dropSavedVersion();
    // Save As after an autosave: the old file goes back to its kept copy.
    void putBackSavedVersionBeforeLeavingFile();
    void adjustUndoManagerToPreferences();
    void syncAppearanceToDarkModeSetting();
    // Observers.
    void addObservers();
    void removeObservers();
    // Spelling (VXTarsinDocumentSpelling.cpp): the whole text checked again
    // after a load and after a word list changed, the marks put in once the
    // check in the background is done.
    void addSpellingObservers();
    void checkSpellingAfterLoading();
    // Spell-as-you-type turned off takes every mark away; turned on, the
    // whole text is checked.
    void textEditorSettingsChanged();
    // Exports: the save panel of one, answering the chosen path (empty when
    // cancelled), and the alert of a failed one.
    QString runExportPanel(const QString& title, const QString& typeName, const QString& extension,
                           const QString& lastFolderKey, pf::ui::View* accessory);
    QString runExportPanel(const pf::ui::SavePanelOptions& options, const QString& lastFolderKey);
    // The outline written where it is kept or, only to be opened, into a
    // folder of its own that goes once it is open; then opened.
    void saveAndOpenOutline(const QString& name, bool includeRemarks);
    void openOutlineOnly(const QString& name, bool includeRemarks);
    void presentExportFailure(const QString& format, const pf::Error* error);
    void checkSpellingInBackground(bool force);
    void finishSpellingCheckWhenDone();
    void stopSpellingCheck();

    pf::Ref<VXTarsinDocumentModel> documentModel_;
    // What the DOCX being read asks of its tracked changes: shown, or shown
    // as accepted.
    bool docxShowsChanges_ = true;
    VXTarsinDocumentWindowSide* windowSide_ = nullptr;
    // Holds the panes' reactions to model changes while the model is in a
    // nested change; purged when the document closes.
    pf::Ref<VXTriggerManager> triggerManager_;
    QString fileURL_;
    QString fileType_;
    QDateTime fileModificationDate_;
    // Another program's version of the file: as first seen (acted on when
    // the next check finds it unchanged), and the last one acted on or
    // answered, not asked about again.
    QDateTime outsideVersionSeen_;
    QDateTime outsideVersionAnswered_;
    bool askingAboutOutsideChange_ = false;
    bool styleSetChangeScheduled_ = false;
    QString savedVersionPath_;
    int64_t changeCount_ = 0;
    // Farther from 0 than any run of undos goes.
    static constexpr int64_t kChangeCountPastReach = int64_t(1) << 40;
    bool changesSinceLastBackup_ = false;
    mutable QString keptCopyPath_;
    bool keptCopyWritten_ = false;
    bool keepCopyAtClose_ = false;
    bool clearWhenSaving_ = true;
    QString originalFilePath_;
    QString originalFileType_;
    bool openedFromTemplate_ = false;
    // Its number among untitled documents, given when first named (0: none yet).
    mutable int untitledNumber_ = 0;
    QString untitledDisplayName_;
    QDateTime openingDate_;
    uint64_t citationChangeCount_ = 0;
    // Formats the citations from the reference library once they settle.
    std::unique_ptr<VXDocumentCitationFormatting> citationFormatting_;
    VXDocumentCitationFormatting& citationFormatting();
    // What every citation command does first: a beep when it is not allowed
    // now (false), else the typing still in the key buffer taken in.
    bool citationCommandMayRun(bool allowed);
    bool closed_ = false;
    bool loading_ = false;
    // The autosave clock's time of the last edit, and of the beat the
    // document has waited since for a pause (negative: none).
    double lastEditTime_ = -1;
    double autosaveWaitingSince_ = -1;
    std::unique_ptr<pf::ui::Timer> autosaveRetry_;
    // The beat's write (a child process, waited for on a worker) while it
    // runs; counted edits (each first change of an undo step, each undo and
    // redo) tell whether the document still is what was archived when it
    // ends.
    struct AutosaveWrite;
    std::shared_ptr<AutosaveWrite> autosaveWrite_;
    uint64_t countedEdits_ = 0;
    void startAutosaveWrite();
    static void writeTreeOnWorker(AutosaveWrite& write);
    void finishAutosaveWrite(const std::shared_ptr<AutosaveWrite>& write);
    void finishPersonsSaveWrite(const AutosaveWrite& write);
    // A thread of the global pool waits for the write's end and hands it
    // back to the main loop.
    void waitForWriteOnWorker(const std::shared_ptr<AutosaveWrite>& write);
    // Set while the document is destroyed: a failed write is logged, not
    // shown, as there is no window left to show it on.
    bool alertsHeld_ = false;
    std::vector<pf::NotificationCenter::Token> observers_;
    std::unique_ptr<VXDocumentProgressSheet> progressSheet_;
    std::unique_ptr<VXDocumentExportPanels> exportPanels_;
    bool opmlIncludeURLWithHyperlinks_ = false;
    bool sheetBlocking_ = false;
    int editingBlockNesting_ = 0;
    std::unique_ptr<VXDocumentPrintPanel> printPanelAccessory_;
    // This document's own checker: the words ignored in it are its own, and
    // saved with it.
    VXSpellCheckerImp spellChecker_;
    std::unique_ptr<VXSnippetExpander> snippetExpander_;
    // The spell-as-you-type mode the document last checked with.
    int32_t spellAsYouTypeState_ = 0;
    // Looks at a check running in the background until it is done.
    std::unique_ptr<pf::ui::Timer> spellingCheckTimer_;
};
