#pragma once
// The application's own menus and commands, beside the documents': the Show
// menu of what the pages show, New with the default template or the
// template browser (whichever New does not), the template submenu, the
// imports, the spelling-while-typing mode, and errors told with the
// operation that failed. One controller for the process; the document
// controller puts its menus into every window.
//
// An item without a document gets it from the window whose menu it is in;
// with no window, such items are off.

#include "pf/Error.h"
#include "pf/ui/Menu.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class VXPreferencesWindowController;
class VXFindSetWindowClient;
class VXTarsinDocument;
class VXTarsinDocumentController;
class VXTemplateID;

inline const QString VXCustomVariableNamesKey = QStringLiteral("CustomVariableNames");

class VXTarsinAppController {
public:
    explicit VXTarsinAppController(VXTarsinDocumentController& documents);
    ~VXTarsinAppController();
    // None before the program made it (logged).
    static VXTarsinAppController* sharedController();
    // The document variables' names (20) as defaults; once, the typographer
    // quotes of an earlier edition's keys (or, with none, the US English
    // style, turned off) become the editor's.
    static void registerDefaults();

    // How many pages the desktop's preview of a document shows: -1 for all
    // of them, else a count (10 while nothing, or 0, is stored). The preview
    // and thumbnail programs read the same setting.
    static int64_t quickViewPreviewLimit();
    static void setQuickViewPreviewLimit(int64_t limit);

    // A right-to-left translation of the interface says so.
    bool interfaceIsRTL() const { return interfaceIsRTL_; }

    // The preferences window, made the first time it is asked for and kept
    // (with the pane last chosen) for the rest of the run.
    void showPreferences();
    VXPreferencesWindowController* preferencesWindowController() const { return preferences_.get(); }
    // The find-set window, made the first time; the open documents are its clients.
    void showFindSetWindow();
    // The open documents, the one in the main window first.
    std::vector<VXFindSetWindowClient*> orderedFindSetClients() const;

    // ---- menus ----
    // What the pages of the document show, each item checked as it stands.
    static void buildShowMenuInMenu(pf::ui::Menu& menu, VXTarsinDocument* target);
    static std::unique_ptr<pf::ui::Menu> makeShowMenuWithTarget(VXTarsinDocument* target);
    // "Browse", then each group of the library with its templates.
    void buildOpenTemplateSubmenu(pf::ui::Menu& menu);
    // The item beside New that does what New does not: "Browse Templates"
    // while New skips the browser, else "New with Default".
    static QString alternateNewTitle();
    void newFromDefault();
    // None: the template browser, without its box for skipping it.
    void tarsinOpenTemplate(const VXTemplateID* templateID);
    // The three spelling-while-typing modes, the one in force checked.
    static void addSpellingItems(pf::ui::Menu& menu);
    // The Word and OPML imports (the RTF and plain-text ones run their
    // panels through the document controller).
    void importDOC();
    void importOPML();
    // Scans the temporary citations of a chosen Word document into formatted
    // citations and a bibliography through the reference library (or
    // unscans one), into a new file beside it, off the main thread; then
    // says what was written or why nothing was.
    void scanWordDocumentCitations(bool unscan);

    // ---- spelling while typing: 0 off, 1 per word, 2 per paragraph ----
    static void dontCheckSpelling();
    static void checkSpellingPerWord();
    static void checkSpellingPerParagraph();

    // Tells of the error; one without a description of its own is told as
    // the operation followed by the reason it failed.
    void presentErrorForOperation(const pf::Error* error, const QString& operation);
    // The error as the person will read it.
    static pf::Ref<pf::Error> errorForOperation(const pf::Error* error, const QString& operation);

private:
    VXTarsinDocumentController& documents_;
    bool interfaceIsRTL_ = false;
    std::unique_ptr<VXPreferencesWindowController> preferences_;
};
