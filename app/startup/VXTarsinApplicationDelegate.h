#pragma once
// The program's work once the window system is up: the log's first lines,
// the offer of a crashed run's log, the shared managers in their fixed
// order, the launch count, then the start-up sequence (settings of an earlier
// edition, the libraries' upgrades and factory items, the welcome window or
// the documents given). Files handed over later by another `tarsin` and a
// request for an untitled document arrive here too; what arrives before the
// sequence is through waits for its state.

#include "app/startup/VXTarsinStartupSequence.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "palettes/framework/VXTPaletteManager.h"

#include "pf/ui/Menu.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class VXOpenedDocument;
class VXTarsinDocumentController;

class VXTarsinApplicationDelegate : public VXTPaletteManagerDelegate, public VXEditUIProvider {
public:
    VXTarsinApplicationDelegate(VXTarsinDocumentController& controller, VXTarsinStartupSequence::Scheduler scheduler);
    static VXTarsinApplicationDelegate* sharedInstance();
    // Judges the settings file before anything in the run writes it; the
    // launch logs what was found.
    static void noteSettingsFileState();
    ~VXTarsinApplicationDelegate();

    // The documents named at launch (none: the person is welcomed), and the
    // log a crashed run left (none when it ended well).
    void applicationDidFinishLaunching(const QStringList& documentPaths, const QString& crashedRunLog);
    // The desktop or another `tarsin` asks for documents: they open once the
    // sequence reached its welcome state.
    void openDocuments(const QStringList& paths);
    // Another program's text for a new document: it opens at the same time
    // as the documents. Given before launching finished, it stands for a
    // document named at launch.
    void openNewDocumentWithText(const QString& text);
    // Asked for an untitled document: the welcome window (at once when the
    // sequence is done, else at its welcome state).
    void applicationOpenUntitledFile();
    // On the way out: the configurations of the panels are kept.
    void applicationWillTerminate();

    const VXTarsinStartupSequence& sequence() const { return sequence_; }

    // ---- the menus made at run time (VXTarsinApplicationDelegateMenus.cpp) ----
    // Their items act on the current pane of the document whose window the
    // menu is in; with none they are off.
    // Insert ▸ Special Character: one submenu per kind of character.
    static void setupSpacialCharacterMenu(pf::ui::Menu& menu, VXOpenedDocument* front);
    static void buildBreaksMenu(pf::ui::Menu& menu, VXOpenedDocument* front);
    // The example a special character's item shows: the character in white
    // on a blue rounded square of 20 points; one image per character.
    static std::shared_ptr<pf::GraphicsContext> imageForCharacter(char16_t character);
    static void buildPageVariablesMenu(pf::ui::Menu& menu, VXOpenedDocument* front);
    // Table ▸ Formula: the formulas a cell can show, on where the caret is
    // in a table's cell.
    static void buildFormulaMenu(pf::ui::Menu& menu, VXOpenedDocument* front);
    // The 20 document variables, titled by the names in the settings.
    static void rebuildVariablesMenu(pf::ui::Menu& menu, VXOpenedDocument* front);
    // The entries of the folder whose extension is one of those (a file or
    // a package) as items that hand their path to the action; other folders
    // as submenus of the same, when they hold any. One separator first,
    // when asked and anything was added.
    static void addItemsWithExtensions(const QStringList& extensions, const QString& folder, pf::ui::Menu& menu,
                                       const std::function<void(const QString& path)>& action, bool addSeparator);
    // The person's own documents and pictures in the menus: the folders
    // "File Menu Items" and "Insert Menu Items" of the program's data folder.
    static void setupFileMenuItems(pf::ui::Menu& menu, VXTarsinDocumentController& controller);
    static void setupInsertMenuItems(pf::ui::Menu& menu, VXOpenedDocument* front);
    // Toggle and Reset, then one item per palette in its group.
    void buildPalettesMenu(pf::ui::Menu& menu);
    // The palettes menu's actions.
    static void togglePalettes() { VXTPaletteManager::sharedManager().togglePalettes(); }
    static void resetPalettePositions() { VXTPaletteManager::sharedManager().resetPalettePositions(); }
    // Shown from its menu, the palette takes the keyboard (Escape gives it
    // back to the page).
    static void showPalette(VXTPalette* palette);

    // ---- the Format menu's list items (VXTarsinApplicationDelegateListLevels.cpp) ----
    // The list item holds the list level commands of the pane in front.
    // While the autotitle palette indents automatically, an "Auto Indent"
    // item just before it holds the palette's level commands, and the keys
    // Ctrl+], Ctrl+[ and Ctrl+\ move from the list level items to those.
    // Asked for the state it is in, nothing changes unless forced.
    void configureMenuForAutoindentOn(bool on, bool force = false);
    pf::ui::MenuItem* listMenuItem() const { return listMenuItem_; }
    // None while auto-indent is off.
    pf::ui::MenuItem* autoindentMenuItem() const { return autoindentMenuItem_; }
    const pf::ui::Menu& formatMenu() const { return formatMenu_; }
    // The Format menu's items in a window's menu: the list level commands
    // act on the current pane of that window's document, on only where it
    // can take them.
    void copyFormatItemsInto(pf::ui::Menu& menu, VXOpenedDocument* front) const;

    // ---- the palette manager's delegate ----
    // The palettes join as they are made; the default arrangement names
    // them all, present or not.
    void registerSharedPalette(VXTPalette& palette) { palettes_.push_back(&palette); }
    std::vector<QStringList> defaultPaletteGroups() override;
    VXTPalette* paletteWithID(const QString& identification) override;

    // ---- the palettes the editors register with ----
    VXCharacterAttributesUI* characterAttributesUI() override;
    // The style managers, whose menus the windows' Style menus show.
    VXCharacterStyleUI* characterStyleUI() override;
    // The registry of text languages: the input language follows the
    // caret's language, and the context menu lists the languages.
    VXTextLanguageUI* textLanguageUI() override;
    VXMarkerAttributesUI* markerAttributesUI() override;
    VXParagraphAttributesUI* paragraphAttributesUI() override;
    VXListAttributesUI* listAttributesUI() override;
    VXTableUI* tableUI() override;
    VXTableStyleUI* tableStylesUI() override;
    VXNoteUI* noteUI() override;
    VXSectionAttributesUI* sectionAttributesUI() override;
    VXPageAttributesUI* pageAttributesUI() override;
    VXParagraphStyleUI* paragraphStylesUI() override;
    VXListStyleUI* listStylesUI() override;
    VXSectionStyleUI* sectionStylesUI() override;
    VXPageStyleUI* pageStylesUI() override;

    // Shows the welcome window.
    std::function<void()> showWelcomeWindow;
    // Offers the copies of unsaved changes an earlier run left, before the
    // welcome window and the documents named at launch; true when one was
    // recovered (then the welcome window does not show).
    std::function<bool()> offerKeptCopies;
    // Sent when no document of those named at launch opened.
    std::function<void()> noDocumentOpened;

private:
    void initManagersAndWarmupCaches();
    // The palette windows as stored for these screens.
    void initPalettes();
    void installSteps();
    void openPendingDocuments();

    VXTarsinDocumentController& controller_;
    VXTarsinStartupSequence sequence_;
    bool triggerWelcomeWindow_ = false;
    bool launchedWithDocuments_ = false;
    QStringList pendingDocuments_;
    QStringList pendingTexts_;
    std::vector<VXTPalette*> palettes_;
    // Made here as the main interface would hold it: the list item and,
    // while auto-indent is on, the "Auto Indent" item before it.
    pf::ui::Menu formatMenu_{QStringLiteral("Format")};
    pf::ui::MenuItem* listMenuItem_ = nullptr;
    pf::ui::MenuItem* autoindentMenuItem_ = nullptr;
};
