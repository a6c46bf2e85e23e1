#pragma once
// The program's documents: opening them (by path or through the open
// panel), one window for each, saving them (the save panel for a new
// place), the recent documents, and the menus of each window: File, Edit
// (sent to the document's current editor) and View (zoom and spread of the
// current pane).

#include "pf/Error.h"
#include "pf/Object.h"

class VXOpenedDocument;
class VXTarsinAppController;
class VXTarsinDocument;
class VXTemplateID;
struct VXTemplatePreviewChoice;

namespace pf::ui {
class Menu;
class MenuItem;
}

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Posted when the default template for new documents changes.
inline const QString VXTarsinDocumentControllerDidChangeDefaultTemplate =
    QStringLiteral("VXTarsinDocumentControllerDidChangeDefaultTemplate");
// Posted when the default template for imported documents changes.
inline const QString VXTarsinDocumentControllerDidChangeDefaultImportTemplate =
    QStringLiteral("VXTarsinDocumentControllerDidChangeDefaultImportTemplate");

class VXTarsinDocumentController {
public:
    // Zoom presets in percent, in the order of Zoom In.
    static const std::vector<double>& zoomPresets();

    VXTarsinDocumentController();
    ~VXTarsinDocumentController();

    // Opens the document in a window, or brings its window forward when it
    // is open already; false after telling the person why it did not open.
    bool openDocumentAtPath(const QString& path);
    // New: an untitled copy of the default template (or of the blank one
    // when that is gone; an empty document without either).
    bool openNewDocumentFromDefaultTemplate();
    // A new document of the default template with the text pasted into it
    // (another program's text, `tarsin --new-from-text`).
    bool openNewDocumentWithText(const QString& text);
    // New as the person asks for it: the template browser, unless they
    // chose to skip it or the library holds no template to choose.
    void newDocument();
    bool openNewDocumentFromTemplateAtPath(const QString& templatePath);
    // An exported outline: the saved file as a document, or the outline
    // written only to be opened as an untitled document of that name.
    bool openExportedOutline(const QString& path, bool saved, const QString& displayName);
    static pf::Ref<VXTemplateID> defaultTemplateID();
    static void setDefaultTemplateID(const VXTemplateID* templateID);
    // The default template's file; empty when neither it nor the blank
    // template is in the library.
    static QString defaultTemplatePath();
    // The template imported documents (RTF, plain text, DOCX...) take their
    // styles from; none stored is the blank template.
    static pf::Ref<VXTemplateID> defaultImportTemplateID();
    static void setDefaultImportTemplateID(const VXTemplateID* templateID);
    // Its file, or else the default template's, or else the blank one's;
    // empty when the library has none of them.
    static QString defaultImportTemplatePath();
    void runOpenPanel();
    // File ▸ Import RTF or Plain Text: the open panel with the encoding (and
    // for RTF the font matching) below it; the file opens in that encoding.
    void runImportPanel(bool rtf);
    bool saveDocument(VXOpenedDocument& document);
    void runSaveAsPanel(VXOpenedDocument& document);
    // Save As Template: the sheet names the template and its folder of the
    // library (or a file elsewhere), and whether it becomes the default.
    void saveAsTemplate(VXOpenedDocument& document);
    void revertDocument(VXOpenedDocument& document);
    // Closes the document's window as the person does: unsaved changes are
    // saved or given up first, or the window stays.
    void performClose(VXOpenedDocument& document);
    // Opens the style-set window on the document's set; every open document
    // joins the style sets first, so their own sets are listed too.
    void showStyleSetsForDocument(VXOpenedDocument& document);
    // Closes the document's window whatever it holds.
    void closeDocument(VXOpenedDocument& document);
    // Quit: every window with unsaved changes comes forward and asks; each
    // answered closes, and Cancel in one keeps it and the rest open, and
    // the program running.
    void quit();
    // The session ends: every document's changes are kept without asking
    // (see VXTarsinDocument::keepChangesAtSessionEnd).
    void keepChangesForSessionEnd();
    // Then the program ends, also from inside an open question or panel.
    void endSession();
    // At the start, before anything else: each copy of unsaved changes that
    // a run which ended without a word (killed, the display lost, told to
    // end) left behind is offered in turn: Recover opens it as the document
    // it was, Discard deletes it, Later (and Escape) keeps it for the next
    // start. A copy that does not read is told of in one alert and set
    // aside. Answers whether any document opened.
    bool offerKeptCopies();
    const std::vector<std::unique_ptr<VXOpenedDocument>>& documents() const { return documents_; }

    // The next preset after the current zoom (or before it, for Zoom Out).
    static double nextZoomPreset(double actualZoom, bool zoomIn);

    // How a failure is told to the person (an alert by default).
    std::function<void(const QString& message, const QString& reason)> presentError;
    // Asks before an address of another kind is opened (none: the person
    // is asked over the document's window).
    std::function<bool(const QString& address, const QString& scheme)> confirmAddress;
    // Shows the template browser; false when it has nothing to offer.
    std::function<bool()> showTemplateBrowser;
    // Sent after each document's window appeared.
    std::function<void()> documentDidOpen;
    // The application's own commands in every window's menus (none: the
    // windows have the documents' menus only).
    VXTarsinAppController* applicationController = nullptr;
    // Shows the welcome window (Help ▸ Welcome to Tarsin).
    std::function<void()> showWelcomeWindow;
    // Sent once the last window closed, and when quitting or the session
    // ends with every window closed.
    std::function<void()> lastWindowClosed;

private:
    void addDocument(std::unique_ptr<VXOpenedDocument> document);
    void installMenus(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeFileMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::MenuItem> makeExportSubmenuItem(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeEditMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeViewMenu(VXOpenedDocument& document);
    // What the document's pages show, and tracking changes.
    static void addDocumentViewItems(pf::ui::Menu& menu, VXOpenedDocument& document);
    // Split mode, full screen and the side panes.
    static void addWindowPaneItems(pf::ui::Menu& menu, VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeSortMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeInsertMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeFormatMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeTableMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makeBibliographyMenu(VXOpenedDocument& document);
    // The paragraph, character, section and page styles of the focused
    // editor's set.
    static std::unique_ptr<pf::ui::Menu> makeStyleMenu(VXOpenedDocument& document);
    std::unique_ptr<pf::ui::Menu> makePalettesMenu();
    std::unique_ptr<pf::ui::Menu> makeHelpMenu();
    void tellError(const QString& message, const pf::Error* error);
    // The documents of one drop: more than a few ask first, with their
    // count; they open a few at a time, the next few on a later turn of the
    // event loop, so that a drop of hundreds neither floods the desktop at
    // once nor stops the program.
    void openDroppedDocuments(const QStringList& paths);
    void openNextDroppedDocuments();
    static QString chooseSavePath(VXTarsinDocument* document, bool forTemplate);
    static QString chooseTemplatePath(VXTarsinDocument* document);
    // The template to make the default once it is written.
    static pf::Ref<VXTemplateID>& pendingDefaultTemplate();
    // Where the last Save As Template wrote its package.
    static QString& pendingTemplatePath();
    // The picture its sheet asked for.
    static VXTemplatePreviewChoice& pendingTemplatePreview();

    std::vector<std::unique_ptr<VXOpenedDocument>> documents_;
    QStringList droppedDocumentsToOpen_;
};
