// The application's menus in a document's window, on the offscreen
// platform: which items are on in each state of the window (none, a caret
// in the text, a selection, a caret in a table cell, a sheet up), and each
// item chosen through its own activation reaching its command.

#include "app/controller/VXTarsinAppController.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "app/controller/VXTarsinDocumentController.h"
#include "app/preferences/VXPreferencesWindowController.h"
#include "app/startup/VXTarsinApplicationDelegate.h"
#include "app/startup/VXTarsinStartUp.h"
#include "app/support/VXApplicationSupportResourceManager.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "window/styles/VXStyleSetsWindow.h"
#include "find-ui/sets/VXFindSetWindow.h"
#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/page/VXPagePalette.h"
#include "palettes/page/VXPageTPalette.h"
#include "palettes/section/VXSectionPalette.h"
#include "palettes/section/VXSectionTPalette.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "foundation/undo/VXUndoManager.h"
#include "pf/ui/TextField.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXContextMenuItems.h"
#include "window/views/VXCommandTable.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocument.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "libraries/templates/VXTemplateManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "structure-operations/lists/VXListOperations.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/AttributedString.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/MenuBar.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "structures/autotitles/VXAutotitle.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "app/documents/VXOpenedDocument.h"

namespace {

// A palette with just a name, so that the Palettes menu has an entry to list. Its title is what
// the paths {"Palettes", "Character"} below look for, so the two must stay the same.
class TestPalette : public VXTPalette {
public:
    QString paletteIdentification() const override { return QStringLiteral("character"); }
    QString paletteTitle() const override { return QStringLiteral("Character"); }
    void setPaletteEnabled(bool) override {}
};

// Takes the title by value because remove changes the string in place. Without the ampersands that
// mark mnemonics, the tests can write titles as a person reads them.
QString plainTitle(QString title) { return title.remove(QLatin1Char('&')); }

// Opens the sample document in a real window and drives its menus. The palette manager, template
// manager, spelling mode and environment belong to the whole process, so what SetUp changes there
// has to be undone in TearDown or it reaches the next test. The tests add documents behind the
// sample, which therefore stays the front one.
class ApplicationMenus : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // What the program registers before it opens a document; each test
        // gets the process's registrations back as they were before it.
        VXTarsinStartUp();
        // The user's data directory becomes a temporary one, so that templates, menu item folders
        // and the like are looked for in an empty place and a test can fill it without touching
        // the person's own files. The old value is kept for TearDown.
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        // The manager is shared by the process, so it is told of a change after the directory has
        // been switched; templates of an earlier directory don't belong to this test.
        VXTemplateManager::sharedManager()->didModifyTemplates();
        controller_.presentError = [this](const QString& message, const QString&) { errors_ << message; };
        // The result says whether the browser had something to show. True here makes Browse a
        // success; false leads the controller to an error message instead.
        controller_.showTemplateBrowser = [this] {
            ++browserShown_;
            return true;
        };
        controller_.showWelcomeWindow = [this] { ++welcomeShown_; };
        // New offers the browser in these tests (the person's choice; a new
        // user's New makes a document at once).
        VXOpenTemplateWindow::setSkipTemplateBrowser(false);
        // The palette is registered before the default configuration is loaded, and the manager
        // has its delegate by then. The loading leaves one palette group, which the palette test
        // below counts on.
        delegate_.registerSharedPalette(palette_);
        VXTPaletteManager::sharedManager().setDelegate(&delegate_);
        VXTPaletteManager::sharedManager().loadDefaultConfiguration();
        spellingMode_ = VXTextEditor::defaultSpellAsYouTypeMode();
        // The path rests on TARSIN_SOURCE_DIR being set in the environment. A failed assertion in
        // SetUp keeps the test body from running, so the tests can take it that a first document
        // exists.
        ASSERT_TRUE(controller_.openDocumentAtPath(qEnvironmentVariable("TARSIN_SOURCE_DIR") +
                                                   QStringLiteral("/extensions/sample/tests/PlainSample.tarsin")));
        uitest::settle();
    }
    void TearDown() override
    {
        VXTextEditor::setDefaultSpellAsYouTypeMode(spellingMode_);
        VXOpenTemplateWindow::setSkipTemplateBrowser(false);
        // Closing takes the document out of the controller's list, which is what ends this loop,
        // so the front is read again on each turn. The windows are closed before the palette
        // groups are disposed of.
        while (!controller_.documents().empty())
            controller_.closeDocument(*controller_.documents().front());
        VXTPaletteManager::sharedManager().disposeHeapGroups();
        qputenv("XDG_DATA_HOME", saved_);
    }

    // Looked up at each call, because some tests close the first document and open another. It
    // needs at least one open document; a reference kept from before a close must not be used
    // after it.
    VXOpenedDocument& front() { return *controller_.documents().front(); }
    VXDocumentAspect* pane() { return front().window()->currentAspect(); }
    QString mainText() { return front().model()->mainTextString()->string(); }

    // The item at the path of titles in the window's menu bar, its menus
    // brought up to date as opening them would.
    pf::ui::MenuItem* item(const QStringList& path)
    {
        // Walks one menu level for each title. For {"File", "New from Template", "Browse"} it
        // finds the File menu, goes down into the submenu of "New from Template" at depth 1 and
        // returns "Browse" at depth 2. It returns null when a title is missing, so the tests also
        // use it to show that an item is not there. A path of one title gives null too.
        for (const auto& menu : front().window()->menuBar()->menus()) {
            if (plainTitle(menu->title()) != path.front())
                continue;
            // Only the menu of the bar is updated, and its submenus are read as they stand
            // afterwards. Updating may make the items anew, so ask for an item again after a
            // command instead of keeping its pointer.
            menu->update();
            pf::ui::Menu* current = menu.get();
            for (qsizetype depth = 1; depth < path.size(); ++depth) {
                pf::ui::MenuItem* found = nullptr;
                for (const auto& entry : current->items())
                    if (!entry->isSeparator && plainTitle(entry->title) == path[depth])
                        found = entry.get();
                if (!found)
                    return nullptr;
                if (depth == path.size() - 1)
                    return found;
                current = found->submenu.get();
                if (!current)
                    return nullptr;
            }
        }
        return nullptr;
    }
    // Chosen as the menu chooses it.
    void choose(const QStringList& path)
    {
        // A failed assertion returns from this function only and the calling test runs on. The
        // checks still matter here: they keep a missing or disabled item from being activated.
        pf::ui::MenuItem* chosen = item(path);
        ASSERT_TRUE(chosen) << path.join(" > ").toStdString();
        ASSERT_TRUE(chosen->enabled) << path.join(" > ").toStdString();
        chosen->action(*chosen);
        // Lets the event loop run, so that work a command has put off is done before the test
        // looks at the result.
        uitest::settle();
    }

    // A length of 0 places a caret, any other length selects that many characters from the
    // location. It sets the selection in the front document's main column through the editor
    // itself, without mouse or keyboard.
    void placeCaret(const VXTextLocation& location, uint64_t length = 0)
    {
        ASSERT_TRUE(pane()->multipartEditor()->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                        VXTextLocationRangeMake(location, length))
                .get(),
            0));
    }
    // The first table of the sample.
    uint64_t tableOffset()
    {
        // A table's offset is the first character carrying the row group attribute. The text is
        // searched instead of fixing a number, so the sample may change in front of its table.
        const pf::AttributedString* text = front().model()->mainTextString();
        for (uint64_t at = 0; at < text->length(); ++at)
            if (text->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr))
                return at;
        // ADD_FAILURE because the assertions that return early work only in functions without a
        // result. The test is marked as failed and goes on with offset 0.
        ADD_FAILURE() << "the sample has no table";
        return 0;
    }

    // Members are destroyed in reverse order, so the directory, declared first, is removed only
    // after the controllers that may still use it.
    QTemporaryDir home_;
    QByteArray saved_;
    VXTarsinDocumentController controller_;
    VXTarsinAppController application_{controller_};
    // The function given to the delegate drops the work it is handed, so nothing the delegate
    // passes to it is run in these tests.
    VXTarsinApplicationDelegate delegate_{controller_, [](std::function<void()>) {}};
    TestPalette palette_;
    QStringList errors_;
    int browserShown_ = 0;
    int welcomeShown_ = 0;
    int32_t spellingMode_ = 0;
};

TEST_F(ApplicationMenus, EachItemIsOnExactlyInTheStatesWhereItsCommandCanRun)
{
    // The values index the on array of each case, so their order has to match the order of its
    // columns.
    enum State { Caret, Selection, InCell, SheetUp };
    const struct {
        QStringList path;
        // Two patterns are worth knowing when adding a row. Items that act on the program stay on
        // under a sheet, while those that act on the text go off. Page and column breaks are off
        // in a table cell, where line breaks and tabs stay on. Merging cells and equalising
        // heights are off throughout, as no state selects more than one cell.
        bool on[4];   // caret, selection, in a table cell, with a sheet up
    } cases[] = {
        {{"File", "New"}, {true, true, true, true}},
        {{"File", "New with Default"}, {true, true, true, true}},
        {{"File", "New from Template", "Browse"}, {true, true, true, true}},
        {{"File", "Import Word Document…"}, {true, true, true, true}},
        {{"File", "Import OPML…"}, {true, true, true, true}},
        {{"Edit", "Spelling While Typing", "Check Spelling per Word"}, {true, true, true, true}},
        {{"View", "Show", "Paragraph Breaks"}, {true, true, true, false}},
        {{"View", "Show", "Formulas"}, {true, true, true, false}},
        {{"Insert", "Break", "Page Break"}, {true, true, false, false}},
        {{"Insert", "Break", "Column Break"}, {true, true, false, false}},
        {{"Insert", "Break", "Line Break"}, {true, true, true, false}},
        {{"Insert", "Break", "Tab"}, {true, true, true, false}},
        {{"Insert", "Special Character", "Currency", "Euro Sign"}, {true, true, true, false}},
        {{"Insert", "Special Character", "Spaces", "Direction Breaking Space (Control+Space)"}, {true, true, true, false}},
        {{"Insert", "Page Variable", "Page Number"}, {true, true, true, false}},
        {{"Insert", "Document Variable", "Title"}, {true, true, true, false}},
        {{"Format", "List", "Increase One Level"}, {true, true, true, false}},
        // The fixture's paragraphs are in no list: nothing to lower or end.
        {{"Format", "List", "Decrease One Level"}, {false, false, false, false}},
        {{"Format", "List", "Reset list"}, {false, false, false, false}},
        {{"Table", "Select Row"}, {false, false, true, false}},
        {{"Table", "Add Row Below"}, {false, false, true, false}},
        {{"Table", "Add Rows or Columns…"}, {false, false, true, false}},
        {{"Table", "Merge Cells"}, {false, false, false, false}},
        {{"Table", "Equalise Row Heights"}, {false, false, false, false}},
        {{"Table", "Remove Text Formatting"}, {false, false, true, false}},
        {{"Table", "Formula", "Sum of Column"}, {false, false, true, false}},
        {{"Table", "Formula", "Product of Row"}, {false, false, true, false}},
        {{"Palettes", "Toggle Palettes"}, {true, true, true, true}},
        {{"Palettes", "Character"}, {true, true, true, true}},
        {{"Help", "Welcome to Tarsin"}, {true, true, true, true}},
        {{"Edit", "Preferences…"}, {true, true, true, true}},
    };
    const uint64_t table = tableOffset();
    for (State state : {Caret, Selection, InCell, SheetUp}) {
        // Set on every pass, also to false, so no state inherits the sheet of another. The pass
        // with the sheet up uses a plain caret in the text: compared with the first pass, the
        // sheet is the one difference.
        front().document()->setSheetBlocking(state == SheetUp);
        if (state == InCell)
            placeCaret(VXTextLocationMakeTableCell(table, 0, 0));
        else
            placeCaret(VXTextLocationMakePlain(0), state == Selection ? 4 : 0);
        for (const auto& entry : cases) {
            pf::ui::MenuItem* found = item(entry.path);
            ASSERT_TRUE(found) << entry.path.join(" > ").toStdString();
            EXPECT_EQ(found->enabled, entry.on[state]) << entry.path.join(" > ").toStdString() << " in state " << state;
        }
    }
    front().document()->setSheetBlocking(false);
}

// The Table menu lists every table command in the command button's order
// and groups, and a chosen one reaches the table with the caret in one step.
TEST_F(ApplicationMenus, TableCommandsFromTheTableMenuReachTheTableWithTheCaretInOneStep)
{
    const uint64_t table = tableOffset();
    placeCaret(VXTextLocationMakeTableCell(table, 0, 0));
    pf::ui::Menu* tableMenu = nullptr;
    for (const auto& menu : front().window()->menuBar()->menus())
        if (plainTitle(menu->title()) == QStringLiteral("Table"))
            tableMenu = menu.get();
    ASSERT_TRUE(tableMenu);
    // The titles and their order are read from the menu directly instead of through item(), so the
    // update that item() makes has to be made here.
    tableMenu->update();
    QStringList titles;
    // Separators become "-" so that one comparison covers the grouping as well as the titles and
    // their order.
    for (const auto& entry : tableMenu->items())
        titles << (entry->isSeparator ? QStringLiteral("-") : plainTitle(entry->title));
    const QStringList expected = {
        "Select Row", "Select Column", "Select All Cells", "-", "Center Table Horizontally", "-", "Add Row Above",
        "Add Row Below", "Add Column Before", "Add Column After", "-", "Add Rows or Columns…", "-",
        "Split Horizontally", "Split Vertically", "-", "Merge Cells", "Equalise Column Widths",
        "Equalise Row Heights", "Delete Cells", "-", "Remove Text Formatting", "-", "Insert Table…", "-", "Formula"};
    EXPECT_EQ(titles, expected);

    // A table may consist of several row groups, so its rows are the sum of the heights of their
    // grids. The groups are fetched from the text at each call, because adding or undoing a row
    // changes them. The table's offset stays valid: a row added below doesn't move the table's
    // start.
    auto rows = [&] {
        int64_t count = 0;
        for (const auto& group : VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(front().model()->mainTextString(), table))
            count += group->gridSize().height;
        return count;
    };
    const int64_t before = rows();
    ASSERT_GT(before, 0);
    choose({"Table", "Add Row Below"});
    // Ends the undo step of the command before Undo is chosen, so that the one undo below takes
    // back exactly the added row.
    front().model()->undoManager()->idleBeat();
    EXPECT_EQ(rows(), before + 1);
    choose({"Edit", "Undo"});
    EXPECT_EQ(rows(), before) << "one undo takes the row back";
}

TEST_F(ApplicationMenus, CreateSnippetFromTextHandsOnTheSelectedTextOnlyWithASelection)
{
    const QStringList path = {"Edit", "Auto Expander", "Create Snippet From Text"};
    QStringList handed;
    // The handler is kept statically and refers to a local list, so it has to be cleared before
    // the test returns. Clearing it also serves the last check: without a handler the item is off
    // even though text is still selected.
    VXDocumentAspect::setSnippetFromTextHandler([&](const QString& text) { handed << text; });
    placeCaret(VXTextLocationMakePlain(0));
    ASSERT_TRUE(item(path));
    EXPECT_FALSE(item(path)->enabled);
    EXPECT_FALSE(pane()->respondsToAction("createSnippetFromSelection:"));

    placeCaret(VXTextLocationMakePlain(0), 5);
    choose(path);
    // The expected text goes through the same flattening as the command's, so this checks which
    // text is handed on and not how it is flattened.
    EXPECT_EQ(handed, QStringList{VXDocumentAspect::flattenedSnippetText(mainText().left(5))});
    // The contextual menu's item reaches the same command by its action.
    EXPECT_TRUE(pane()->respondsToAction("createSnippetFromSelection:"));
    EXPECT_TRUE(pane()->performAction("createSnippetFromSelection:"));
    uitest::settle();
    EXPECT_EQ(handed.size(), 2);

    VXDocumentAspect::setSnippetFromTextHandler({});
    EXPECT_FALSE(item(path)->enabled);
    EXPECT_EQ(item({"Edit", "Auto Expander", "Configure Auto Expander"})->keyEquivalent, "Ctrl+Shift+E");
}

TEST_F(ApplicationMenus, WithNoWindowOnlyTheApplicationsOwnItemsAreOn)
{
    // The builders get null in place of a window or pane, the state with no document in front.
    // Entries that need a document must still be listed, but turned off; palettes don't need one
    // and stay on.
    pf::ui::Menu breaks, characters, variables, show, palettes;
    VXTarsinApplicationDelegate::buildBreaksMenu(breaks, nullptr);
    VXTarsinApplicationDelegate::setupSpacialCharacterMenu(characters, nullptr);
    VXTarsinApplicationDelegate::rebuildVariablesMenu(variables, nullptr);
    VXTarsinAppController::buildShowMenuInMenu(show, nullptr);
    delegate_.buildPalettesMenu(palettes);
    // The special characters menu holds submenus at its top, so the items to check are one level
    // down; the first group stands for the rest.
    for (pf::ui::Menu* menu : {&breaks, &variables, &show, characters.items().front()->submenu.get()})
        for (const auto& entry : menu->items())
            EXPECT_TRUE(entry->isSeparator || !entry->enabled) << entry->title.toStdString();
    for (const auto& entry : palettes.items())
        EXPECT_TRUE(entry->isSeparator || entry->enabled) << entry->title.toStdString();
    // Five groups need four separators between them, so the menu has 18 + 4 = 22 entries.
    EXPECT_EQ(show.items().size(), 18u + 4u);   // eighteen items in five groups
    EXPECT_EQ(variables.items().size(), 20u);
}

TEST_F(ApplicationMenus, InsertItemsPutTheirCharacterAtTheCaret)
{
    // Breaks and special characters are inserted as their Unicode characters. Page and document
    // variables are single characters of the private use area that stand for a value, so each item
    // adds exactly one character.
    const struct {
        QStringList path;
        QChar inserted;
    } cases[] = {
        {{"Insert", "Special Character", "Currency", "Euro Sign"}, QChar(0x20AC)},
        {{"Insert", "Special Character", "Hyphens and Dashes", "Angled Dash"}, QChar(0x00AC)},
        {{"Insert", "Special Character", "Joiners", "Zero Width Joiner"}, QChar(0x200D)},
        {{"Insert", "Break", "Page Break"}, QChar(0x000C)},
        {{"Insert", "Break", "Line Break"}, QChar(0x2028)},
        {{"Insert", "Page Variable", "Total Number of Pages"}, QChar(0xF6FF)},
        {{"Insert", "Document Variable", "Author"}, QChar(0xF7FD)},
    };
    for (const auto& entry : cases) {
        placeCaret(VXTextLocationMakePlain(3));
        // The insertions stay in the text from one case to the next, so the text is read again
        // each time and the expected one is built from it. The copy is needed because insert
        // changes the string it is called on.
        const QString before = mainText();
        choose(entry.path);
        EXPECT_EQ(mainText(), QString(before).insert(3, entry.inserted)) << entry.path.join(" > ").toStdString();
    }
}

TEST_F(ApplicationMenus, AFormulaItemPutsItsFormulaIntoTheCell)
{
    placeCaret(VXTextLocationMakeTableCell(tableOffset(), 0, 0));
    // With the caret in a cell the current editor is the cell's own, which must allow formulas.
    // The next check makes sure the cell has none yet, so the one found later can only come from
    // the menu.
    VXTextEditor* cell = pane()->multipartEditor()->currentEditor();
    ASSERT_TRUE(cell && cell->allowTableFormulas());
    EXPECT_FALSE(cell->stringModel()->getString().contains(QChar(VXTableFormulaCharacter)));
    choose({"Table", "Formula", "Average of Row"});
    // The editor is asked for again after the command instead of reusing the pointer from before,
    // since the command changes the table's content.
    const QString text = pane()->multipartEditor()->currentEditor()->stringModel()->getString();
    ASSERT_TRUE(text.contains(QChar(VXTableFormulaCharacter))) << text.toStdString();
    const VXString* string = pane()->multipartEditor()->currentEditor()->stringModel();
    // A formula is one character in the text with the formula object attached as an attribute. The
    // object is therefore read at that character's index, which the assertion above has shown to
    // exist.
    auto* formula = dynamic_cast<VXTableFormula*>(string->attributedString()->attributeAtIndex(
        xml_table_formula, uint64_t(text.indexOf(QChar(VXTableFormulaCharacter))), nullptr));
    ASSERT_TRUE(formula);
    EXPECT_TRUE(formula->isEqualToTableFormula(VXTableFormula::tableFormulaWithFunctionParameter("AVERAGE", "row_all").get()));
}

TEST_F(ApplicationMenus, ARenamedDocumentVariableKeepsItsCharacter)
{
    // Index 1 is the name shown as "Subject". Renaming it must change just the title in the menu:
    // the item still inserts U+F7FE, so documents written before the rename keep their meaning.
    auto names = pf::UserDefaults::standard()->arrayForKey(VXCustomVariableNamesKey)->mutableCopy();
    names->replaceObjectAtIndexWithObject(1, pf::str("Chapter"));
    pf::UserDefaults::standard()->setObjectForKey(names, VXCustomVariableNamesKey);
    EXPECT_FALSE(item({"Insert", "Document Variable", "Subject"}));
    placeCaret(VXTextLocationMakePlain(0));
    choose({"Insert", "Document Variable", "Chapter"});
    EXPECT_EQ(mainText().front(), QChar(0xF7FE));
    // Removing the key brings back the default names. The fixture doesn't reset this key, so later
    // tests rely on this line.
    pf::UserDefaults::standard()->removeObjectForKey(VXCustomVariableNamesKey);
}

TEST_F(ApplicationMenus, ShowItemsToggleWhatThePagesShowAndCarryItsState)
{
    const uint32_t before = front().model()->documentViewOptions();
    choose({"View", "Show", "Paragraph Breaks"});
    // The exclusive or flips the one bit and checks the others for free, whichever way the option
    // stood. If the bit was set before, it is now clear and the item reads Off; if it was clear,
    // the item reads On.
    EXPECT_EQ(front().model()->documentViewOptions(), before ^ 0x4);
    EXPECT_EQ(item({"View", "Show", "Paragraph Breaks"})->state,
              (before & 0x4) ? pf::ui::ItemState::Off : pf::ui::ItemState::On);
    choose({"View", "Show", "Paragraph Breaks"});
    EXPECT_EQ(front().model()->documentViewOptions(), before);
}

TEST_F(ApplicationMenus, TheSpellingModeInForceIsTheOneChecked)
{
    // The position of a path in the array is the mode it sets, and the loops below use that.
    const QStringList modes[] = {{"Edit", "Spelling While Typing", "Don't Check Spelling"},
                                 {"Edit", "Spelling While Typing", "Check Spelling per Word"},
                                 {"Edit", "Spelling While Typing", "Check Spelling per Paragraph"}};
    // 0 is chosen twice: choosing the mode already in force must leave it on, not switch it off.
    // Each round looks at all three items, so exactly one may be checked.
    for (int32_t chosen : {2, 1, 0, 0}) {
        choose(modes[chosen]);
        EXPECT_EQ(VXTextEditor::defaultSpellAsYouTypeMode(), chosen);
        for (int32_t mode = 0; mode < 3; ++mode)
            EXPECT_EQ(item(modes[mode])->state, mode == chosen ? pf::ui::ItemState::On : pf::ui::ItemState::Off);
    }
}

TEST_F(ApplicationMenus, TheAlternateNewDoesWhatNewDoesNot)
{
    // The File menu offers the opposite of what New does. When New skips the browser, the second
    // item is "Browse Templates"; when New shows the browser, it is "New with Default", which adds
    // a document and leaves the browser count alone.
    VXOpenTemplateWindow::setSkipTemplateBrowser(true);
    EXPECT_FALSE(item({"File", "New with Default"}));
    choose({"File", "Browse Templates"});
    EXPECT_EQ(browserShown_, 1);
    EXPECT_EQ(controller_.documents().size(), 1u);

    VXOpenTemplateWindow::setSkipTemplateBrowser(false);
    choose({"File", "New with Default"});
    EXPECT_EQ(browserShown_, 1);
    EXPECT_EQ(controller_.documents().size(), 2u);

    choose({"File", "New from Template", "Browse"});
    EXPECT_EQ(browserShown_, 2);
    choose({"Help", "Welcome to Tarsin"});
    EXPECT_EQ(welcomeShown_, 1);
}

TEST_F(ApplicationMenus, BrowseWithNoTemplatesSaysSoInsteadOfShowingNothing)
{
    // The program's browser shows only when it has templates to show.
    controller_.showTemplateBrowser = [this] {
        // Counted although nothing is shown, so the test can tell that the browser was asked and
        // that the message comes from its answer and not from a check made earlier.
        ++browserShown_;
        return false;
    };
    choose({"File", "New from Template", "Browse"});
    EXPECT_EQ(browserShown_, 1);
    EXPECT_EQ(errors_, QStringList{QStringLiteral("No templates were found.")});
    EXPECT_EQ(controller_.documents().size(), 1u);
}

TEST_F(ApplicationMenus, TheStyleMenusHeadingItemsMakeTheParagraphAtTheCaretAHeadingAndBodyTextAgain)
{
    // A new document has the writer's headings; the items carry their keys.
    choose({"File", "New with Default"});
    ASSERT_EQ(controller_.documents().size(), 2u);
    // The new document is not the front one, so item() and choose() would reach the sample's
    // menus. The lambdas below do the same work on this document's window.
    VXOpenedDocument& made = *controller_.documents().back();
    VXDocumentAspect* aspect = made.window()->currentAspect();
    ASSERT_TRUE(aspect);
    aspect->currentTextEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Opening"), nullptr);
    // Reads just the top level of the Style menu and updates the menu first, so the enabled states
    // belong to the present caret. A style not listed gives null.
    auto styleItem = [&](const char* title) -> pf::ui::MenuItem* {
        for (const auto& menu : made.window()->menuBar()->menus()) {
            if (plainTitle(menu->title()) != "Style")
                continue;
            menu->update();
            for (const auto& entry : menu->items())
                if (plainTitle(entry->title) == title)
                    return entry.get();
        }
        return nullptr;
    };
    const struct {
        const char* title;
        const char* key;
    } items[] = {{"Body Text", "Ctrl+Alt+0"}, {"Heading 1", "Ctrl+1"}, {"Heading 2", "Ctrl+2"},
                 {"Heading 3", "Ctrl+3"}, {"Heading 4", "Ctrl+4"}};
    for (const auto& expected : items) {
        pf::ui::MenuItem* entry = styleItem(expected.title);
        ASSERT_TRUE(entry) << expected.title;
        EXPECT_EQ(entry->keyEquivalent, expected.key) << expected.title;
        EXPECT_TRUE(entry->enabled) << expected.title;
    }
    auto chooseStyle = [&](const char* title) {
        pf::ui::MenuItem* entry = styleItem(title);
        ASSERT_TRUE(entry) << title;
        entry->action(*entry);
        uitest::settle();
    };
    // A heading is an autotitle attached at the paragraph's start, here offset 0. Its stream
    // begins with the level counted from zero, so Heading 2 reads "1:0" and Heading 1 "0:0". With
    // no autotitle there the result is empty, which is what body text must give.
    auto headingStream = [&]() -> QString {
        const pf::AttributedString* text = made.model()->mainTextString();
        auto* heading = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, 0, nullptr));
        return heading ? heading->streamIdentification() : QString();
    };
    chooseStyle("Heading 2");
    EXPECT_EQ(headingStream(), QStringLiteral("1:0"));
    chooseStyle("Heading 1");
    EXPECT_EQ(headingStream(), QStringLiteral("0:0"));
    chooseStyle("Body Text");
    EXPECT_EQ(headingStream(), QString());
    // The typed word must be the first thing in the text again: nothing the headings put in front
    // of it may stay behind.
    EXPECT_TRUE(made.model()->mainTextString()->string().startsWith(QStringLiteral("Opening")));
}

TEST_F(ApplicationMenus, PreferencesOpenByTheirShortcutAsOneWindowKeptForTheRun)
{
    pf::ui::MenuItem* preferences = item({"Edit", "Preferences…"});
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->keyEquivalent, "Ctrl+,");
    choose({"Edit", "Preferences…"});
    VXPreferencesWindowController* shown = application_.preferencesWindowController();
    ASSERT_TRUE(shown && shown->window());
    EXPECT_TRUE(shown->window()->isVisible());
    // The pointer is used again after close(), which relies on the controller keeping its window
    // alive. Comparing it later shows that the second opening brings back the same window instead
    // of making another.
    pf::ui::Window* window = shown->window();
    window->close();
    uitest::settle();
    choose({"Edit", "Preferences…"});
    EXPECT_EQ(application_.preferencesWindowController(), shown);
    EXPECT_EQ(shown->window(), window);
    EXPECT_TRUE(window->isVisible());
    window->orderOut();
}

TEST_F(ApplicationMenus, EditStyleSetsListsTheOpenDocumentsSetsAndSelectsTheWindowsOwn)
{
    choose({"File", "New with Default"});
    ASSERT_EQ(controller_.documents().size(), 2u);
    VXOpenedDocument& sample = front();
    VXOpenedDocument& untitled = *controller_.documents().back();
    choose({"Edit", "Edit Style Sets..."});
    VXStyleSetsWindow& window = VXStyleSetsWindow::sharedWindow();
    const VXStyleSetEditor& session = window.session();
    ASSERT_TRUE(session.inSession());
    EXPECT_TRUE(session.editableStyleSetForDocument(&sample));
    EXPECT_TRUE(session.editableStyleSetForDocument(&untitled));
    // The command is chosen from the sample's window, so the sample's set must be the current one,
    // although the untitled document was opened later.
    EXPECT_EQ(session.currentEditableSet(), session.editableStyleSetForDocument(&sample));
    // Ends the editing session before one of its documents is closed below.
    window.cancelButton();

    // A closed document leaves the store; one opened now joins it at once.
    const std::vector<VXStyleSetDocument*>& open = VXStyleSetManager::sharedManager()->openDocuments();
    controller_.closeDocument(untitled);
    EXPECT_EQ(open, std::vector<VXStyleSetDocument*>{&sample});
    choose({"File", "New with Default"});
    EXPECT_EQ(open.size(), 2u);
    EXPECT_EQ(open.back(), controller_.documents().back().get());
}

// An autotitle client whose auto-indent is on and which records the level
// manipulations the palette sends it.
class AutoIndentingClient : public VXAutotitlePaletteClient {
public:
    // What the palette gets as its client's auto-indent status. Registering a client with this
    // value is enough to switch the menus over.
    uint32_t status = VXAutoindentApplies;
    std::vector<int32_t> levels;

    // The rest of the interface does nothing or returns nothing. Only the auto-indent status and
    // the level call matter to these tests.
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }
    bool canEditAutotitleConfiguration() override { return false; }
    bool canInsertStructureAutotitles() override { return false; }
    bool canInsertCaptionAutotitles() override { return false; }
    bool canBatchInsertAutotitles() override { return false; }
    void batchInsertAutotitlesForStream(const QString&) override {}
    void insertAutotitleForStreamIdentification(const QString&) override {}
    // The calls are recorded in the order they come and change no text, so a test can tell a
    // command that reached the palette from one that reached the document.
    void applyAutotitleLevelManipulationType(int32_t type) override { levels.push_back(type); }
    void applyAutotitleLevelManipulationTypeStreamIdentification(int32_t, const QString&) override {}
    uint32_t autoindentStatus() override { return status; }
    QStringList selectedAutotitleStreams() override { return {}; }
    void applyContinuationOverridesOnSetup() override {}
    void editAutotitleConfiguration() override {}
    bool editingEnabled() override { return true; }
    void configureFormattingForStreamWithIDMention(const QString&, bool) override {}
    pf::Ref<VXAutotitle> selectedAutoTitleForAutotitlePalette() override { return nullptr; }
    pf::Ref<VXDocumentTextRange> selectedAutoTitleLocationForAutotitlePalette() override { return nullptr; }
    void editSelectedAutotitleForAutotitlePalette() override {}
    void jumpToXRefReferenceForAutotitlePalette(const QString&) override {}
};

using TitledKeys = std::vector<std::pair<QString, QString>>;

// Pairs each item's title with its key, in menu order. A null menu gives an empty list, so a
// missing submenu shows up as a failed comparison instead of a crash.
TitledKeys titledKeys(const pf::ui::Menu* menu)
{
    TitledKeys found;
    if (menu)
        for (const auto& entry : menu->items())
            found.emplace_back(entry->title, entry->keyEquivalent);
    return found;
}

TEST_F(ApplicationMenus, AutoIndentMovesTheLevelKeysFromTheListItemsToItsOwnSubmenuAndBack)
{
    // The same three keys must never sit on two items at once. While auto-indent is on, its items
    // own them and the list items keep their titles but lose their keys. Ctrl+' belongs to
    // auto-indent alone.
    const TitledKeys listWithKeys = {
        {"Increase One Level", "Ctrl+]"}, {"Decrease One Level", "Ctrl+["}, {"Reset list", "Ctrl+\\"}};
    const TitledKeys listWithoutKeys = {{"Increase One Level", ""}, {"Decrease One Level", ""}, {"Reset list", ""}};
    const TitledKeys autoIndent = {
        {"Indent Level", "Ctrl+]"}, {"Outdent Level", "Ctrl+["}, {"Clear Level", "Ctrl+\\"}, {"Toggle Continue", "Ctrl+'"}};
    // Reads the delegate's own Format menu. The menu in the document's window is another one,
    // which is checked through item() at the end.
    auto formatTitles = [this] {
        std::vector<QString> titles;
        for (const auto& entry : delegate_.formatMenu().items())
            titles.push_back(entry->title);
        return titles;
    };

    // Off from the start.
    EXPECT_FALSE(delegate_.autoindentMenuItem());
    EXPECT_EQ(formatTitles(), std::vector<QString>{"List"});
    EXPECT_EQ(titledKeys(delegate_.listMenuItem()->submenu.get()), listWithKeys);

    delegate_.configureMenuForAutoindentOn(true);
    ASSERT_TRUE(delegate_.autoindentMenuItem());
    // The item only opens its submenu, so it carries no action of its own.
    EXPECT_FALSE(delegate_.autoindentMenuItem()->action);
    EXPECT_EQ(formatTitles(), (std::vector<QString>{"Auto Indent", "List"}));
    EXPECT_EQ(titledKeys(delegate_.autoindentMenuItem()->submenu.get()), autoIndent);
    EXPECT_EQ(titledKeys(delegate_.listMenuItem()->submenu.get()), listWithoutKeys);

    // The same state again changes nothing; forced, the items are made again
    // and the "Auto Indent" item stays one.
    const pf::ui::Menu* levels = delegate_.listMenuItem()->submenu.get();
    const pf::ui::MenuItem* autoIndentItem = delegate_.autoindentMenuItem();
    delegate_.configureMenuForAutoindentOn(true);
    EXPECT_EQ(delegate_.listMenuItem()->submenu.get(), levels);
    EXPECT_EQ(delegate_.autoindentMenuItem(), autoIndentItem);
    delegate_.configureMenuForAutoindentOn(true, true);
    EXPECT_NE(delegate_.listMenuItem()->submenu.get(), levels);
    EXPECT_EQ(delegate_.autoindentMenuItem(), autoIndentItem);
    EXPECT_EQ(formatTitles(), (std::vector<QString>{"Auto Indent", "List"}));

    delegate_.configureMenuForAutoindentOn(false);
    EXPECT_FALSE(delegate_.autoindentMenuItem());
    EXPECT_EQ(formatTitles(), std::vector<QString>{"List"});
    EXPECT_EQ(titledKeys(delegate_.listMenuItem()->submenu.get()), listWithKeys);
    levels = delegate_.listMenuItem()->submenu.get();
    delegate_.configureMenuForAutoindentOn(false);
    EXPECT_EQ(delegate_.listMenuItem()->submenu.get(), levels);

    // The window's Format menu follows the autotitle palette's switch.
    VXAutotitlePalette& palette = VXAutotitlePalette::sharedPalette();
    // The client lives in this test but the palette outlives it, so it has to resign before the
    // test returns. Resigning also turns auto-indent off again in the window's menu.
    AutoIndentingClient client;
    palette.registerFrontClient(&client);
    EXPECT_EQ(titledKeys(item({"Format", "Auto Indent"})->submenu.get()), autoIndent);
    EXPECT_EQ(titledKeys(item({"Format", "List"})->submenu.get()), listWithoutKeys);
    palette.resignFrontClient(&client);
    EXPECT_FALSE(item({"Format", "Auto Indent"}));
    EXPECT_EQ(titledKeys(item({"Format", "List"})->submenu.get()), listWithKeys);
}

TEST_F(ApplicationMenus, ListLevelItemsAndTheirKeysChangeTheLevelOfTheParagraphAtTheCaret)
{
    // A paragraph in no list has no level object and counts as 0, so 0 stands both for the start
    // and for a list that has been reset.
    auto level = [this] {
        VXListLevel* found = listLevelAt(front().model()->mainTextString(), 0);
        return found ? found->value() : 0;
    };
    auto format = [this]() -> pf::ui::Menu* {
        for (const auto& menu : front().window()->menuBar()->menus())
            if (plainTitle(menu->title()) == "Format")
                return menu.get();
        return nullptr;
    };
    placeCaret(VXTextLocationMakePlain(0));
    ASSERT_EQ(level(), 0);
    choose({"Format", "List", "Increase One Level"});
    EXPECT_EQ(level(), 1);
    ASSERT_TRUE(format());
    // The keys are sent to the menu itself, as a shortcut would be, without an item being looked
    // up first. The result says whether an item took the key.
    EXPECT_TRUE(format()->performKeyEquivalent("Ctrl+]"));
    EXPECT_EQ(level(), 2);
    EXPECT_TRUE(format()->performKeyEquivalent("Ctrl+["));
    EXPECT_EQ(level(), 1);
    choose({"Format", "List", "Decrease One Level"});
    EXPECT_EQ(level(), 0);
    // Raised to 2 first, because from level 1 a reset and a single decrease would give the same
    // result.
    choose({"Format", "List", "Increase One Level"});
    choose({"Format", "List", "Increase One Level"});
    choose({"Format", "List", "Reset list"});
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(format()->performKeyEquivalent("Ctrl+]"));
    EXPECT_TRUE(format()->performKeyEquivalent("Ctrl+\\"));
    EXPECT_EQ(level(), 0);

    // The pane answers for them by their names too.
    EXPECT_TRUE(pane()->respondsToAction("tarsinIncreaseLevel:"));
    EXPECT_TRUE(pane()->performAction("tarsinIncreaseLevel:"));
    EXPECT_EQ(level(), 1);

    // A sheet over the window holds them.
    front().document()->setSheetBlocking(true);
    for (const char* title : {"Increase One Level", "Decrease One Level", "Reset list"})
        EXPECT_FALSE(item({"Format", "List", title})->enabled) << title;
    // The key must be refused, not just ignored: the menu returns false, and the level stays at
    // the 1 it had before the sheet.
    EXPECT_FALSE(format()->performKeyEquivalent("Ctrl+]"));
    EXPECT_EQ(level(), 1);
    front().document()->setSheetBlocking(false);
}

TEST_F(ApplicationMenus, AutoIndentItemsAndTheirKeysReachTheAutotitlePaletteWhileTheListItemsKeepTheirCommands)
{
    auto level = [this] {
        VXListLevel* found = listLevelAt(front().model()->mainTextString(), 0);
        return found ? found->value() : 0;
    };
    placeCaret(VXTextLocationMakePlain(0));
    VXAutotitlePalette& palette = VXAutotitlePalette::sharedPalette();
    AutoIndentingClient client;
    palette.registerFrontClient(&client);
    for (const char* title : {"Indent Level", "Outdent Level", "Clear Level", "Toggle Continue"})
        choose({"Format", "Auto Indent", title});
    // One call for each item, in the order they were chosen. The document's level is still 0
    // afterwards, so the commands went to the palette and not to the pane as well.
    EXPECT_EQ(client.levels, (std::vector<int32_t>{VXAutotitleLevelDeeper, VXAutotitleLevelHigher, VXAutotitleLevelClear,
                                                   VXAutotitleLevelToggleContinuation}));
    EXPECT_EQ(level(), 0);

    // The keys go to the palette; the list items without keys still reach the pane.
    client.levels.clear();
    pf::ui::Menu* format = nullptr;
    for (const auto& menu : front().window()->menuBar()->menus())
        if (plainTitle(menu->title()) == "Format")
            format = menu.get();
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->performKeyEquivalent("Ctrl+]"));
    EXPECT_TRUE(format->performKeyEquivalent("Ctrl+'"));
    // choose() settles on its own, but keys performed straight on the menu don't, so the events
    // are run here before the record is read.
    uitest::settle();
    EXPECT_EQ(client.levels, (std::vector<int32_t>{VXAutotitleLevelDeeper, VXAutotitleLevelToggleContinuation}));
    EXPECT_EQ(level(), 0);
    // Losing its key doesn't take the list item's command away: chosen by hand, it still changes
    // the paragraph while auto-indent is on.
    choose({"Format", "List", "Increase One Level"});
    EXPECT_EQ(level(), 1);

    palette.resignFrontClient(&client);
}

TEST_F(ApplicationMenus, PaletteItemsReachThePaletteManager)
{
    VXTPaletteManager& manager = VXTPaletteManager::sharedManager();
    // The fixture registers one palette, so there is one group. Toggling hides it, and choosing
    // the palette by name shows it again, which gives the counts 0 and 1 below.
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u);
    EXPECT_EQ(item({"Palettes", "Toggle Palettes"})->keyEquivalent, "Ctrl+*");
    choose({"Palettes", "Toggle Palettes"});
    EXPECT_TRUE(manager.visibleGroups().empty());
    choose({"Palettes", "Character"});
    EXPECT_EQ(manager.visibleGroups().size(), 1u);
}

TEST_F(ApplicationMenus, AnErrorWithOnlyAReasonIsToldAfterItsOperation)
{
    // The description is left empty on purpose, so that only the reason is there to tell. The
    // message then is the operation, a space and the reason. The second error has a description of
    // its own, which is told alone, without the operation.
    const pf::Ref<pf::Error> reasonOnly = pf::Error::make(
        "test", 1, QString(), pf::Dictionary::withStringKeys({{"NSLocalizedFailureReason", pf::str("The file is empty.")}}));
    application_.presentErrorForOperation(reasonOnly.get(), "Could not import OPML file.");
    const pf::Ref<pf::Error> described = pf::Error::make("test", 2, "The disk is full.");
    application_.presentErrorForOperation(described.get(), "Could not import OPML file.");
    EXPECT_EQ(errors_, (QStringList{"Could not import OPML file. The file is empty.", "The disk is full."}));
}

} // namespace

namespace {

TEST_F(ApplicationMenus, FileMenuItemsListTheDocumentsOfTheirFolderAndOpenThem)
{
    // The path lies inside the fixture's temporary directory. The files are made while the window
    // is already open, so this also shows that the File menu reads the folder when it is updated
    // and not once at the start.
    const QString folder = VXApplicationSupportResourceManager::tarsinApplicationSupportPath() + "/File Menu Items";
    const QString sample = qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin";
    ASSERT_TRUE(QDir().mkpath(folder + "/Letters") && QDir().mkpath(folder + "/Empty"));
    ASSERT_TRUE(QFile::copy(sample, folder + "/Letters/Formal.tarsin"));
    // The ending in capitals shows that documents are recognised whatever the case of their
    // ending, and that the title keeps the name as it is on disk.
    ASSERT_TRUE(QFile::copy(sample, folder + "/Memo.TARSIN"));
    // Opening a temporary QFile for writing creates the file, and its destructor closes it, so an
    // empty file is left behind.
    QFile(folder + "/Empty/notes.txt").open(QIODevice::WriteOnly);
    QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);

    // Looking up an item updates the File menu as a side effect, and the titles below are then
    // read from that same menu without another update.
    pf::ui::MenuItem* quit = item({"File", "Quit"});
    ASSERT_TRUE(quit);
    QStringList titles;
    for (const auto& menu : front().window()->menuBar()->menus())
        if (plainTitle(menu->title()) == "File")
            for (const auto& entry : menu->items())
                titles << (entry->isSeparator ? QString("-") : entry->title);
    // After Revert to Saved: one separator, the folder with a document, the
    // document; neither the folder without one nor the other file.
    const qsizetype at = titles.indexOf("Revert to Saved");
    // Needed before the next line: with -1, mid(0) would compare the whole menu.
    ASSERT_GE(at, 0);
    EXPECT_EQ(titles.mid(at + 1), (QStringList{"-", "Letters", "Memo.TARSIN", "-", "Quit"}));
    EXPECT_TRUE(item({"File", "Letters", "Formal.tarsin"}));

    choose({"File", "Memo.TARSIN"});
    ASSERT_EQ(controller_.documents().size(), 2u);
    EXPECT_EQ(controller_.documents().back()->openedPath(), folder + "/Memo.TARSIN");
}

} // namespace

namespace {

TEST_F(ApplicationMenus, TypographerQuotesComeOnceFromAnEarlierEditionsKeysOrElseAsUSEnglishTurnedOff)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    const QString idKey = VXTypographerQuotesTypePopupModel::optionsIDDefaultsKey();
    // The first launch (the fixture's controller): the US English style, off.
    EXPECT_EQ(defaults->stringForKey(idKey), "englishUS_id");
    EXPECT_FALSE(VXTextEditor::typographerQuotesEnabled());
    EXPECT_TRUE(VXTextEditor::defaultTypographeQuotesOptions()->isEqual(
        VXTypographerQuotesTypePopupModel::optionsForOptionsID("englishUS_id").get()));

    // A later launch leaves the person's choice alone.
    VXTextEditor::setTypographerQuotesEnabled(true);
    // Registers the defaults again, as a later launch would. Since the style's identifier is
    // already stored, nothing the person has set may be overwritten.
    VXTarsinAppController::registerDefaults();
    EXPECT_TRUE(VXTextEditor::typographerQuotesEnabled());

    // An earlier edition's keys, met before any identifier was written.
    defaults->removeObjectForKey(idKey);
    defaults->setStringForKey("german_id", "TypographerQuotes_SetID");
    defaults->setStringForKey(QString(QChar(0x201A)), "TypographerQuotes_Secondary_Open");
    defaults->setStringForKey(QString(QChar(0x2018)), "TypographerQuotes_Secondary_Close");
    defaults->setStringForKey(QString(QChar(0x201E)), "TypographerQuotes_Primery_Open");
    defaults->setStringForKey(QString(QChar(0x201C)), "TypographerQuotes_Primery_Close");
    defaults->setBoolForKey(false, "VXTypographersQuotes_Enabled");
    VXTarsinAppController::registerDefaults();
    EXPECT_EQ(defaults->stringForKey(idKey), "german_id");
    EXPECT_FALSE(VXTextEditor::typographerQuotesEnabled());
    const pf::Ref<VXTypographerQuotesOptions> options = VXTextEditor::defaultTypographeQuotesOptions();
    // The older primary quotes become the double ones and the secondary quotes the single ones.
    // One of each kind is checked, so swapping the pairs, or opening and closing, would show.
    EXPECT_EQ(options->doubleOpeningQuotes(), QString(QChar(0x201E)));
    EXPECT_EQ(options->singleClosingQuotes(), QString(QChar(0x2018)));
}

} // namespace

namespace {

TEST_F(ApplicationMenus, InsertMenuItemsPutTheirPictureAtTheCaretWhereAPictureCanGo)
{
    const QString folder = VXApplicationSupportResourceManager::tarsinApplicationSupportPath() + "/Insert Menu Items";
    ASSERT_TRUE(QDir().mkpath(folder + "/Logos"));
    // A small picture made here, so the test needs no file of its own. The text file beside it
    // must not appear in the menu.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder + "/Logos/Red.png"));
    QFile(folder + "/Logos/notes.txt").open(QIODevice::WriteOnly);

    // With a sheet up the picture is still listed but can't be chosen, and so the item is found
    // first and its state checked afterwards.
    front().document()->setSheetBlocking(true);
    ASSERT_TRUE(item({"Insert", "Logos", "Red.png"}));
    EXPECT_FALSE(item({"Insert", "Logos", "Red.png"})->enabled);
    EXPECT_FALSE(item({"Insert", "Logos", "notes.txt"}));
    front().document()->setSheetBlocking(false);

    placeCaret(VXTextLocationMakePlain(3));
    const QString before = mainText();
    choose({"Insert", "Logos", "Red.png"});
    // A picture stands in the text as one character, U+FFFC, the object replacement character. The
    // text grows by exactly one at the caret.
    EXPECT_EQ(mainText(), QString(before).insert(3, QChar(0xFFFC)));
}

} // namespace

namespace {

TEST_F(ApplicationMenus, SpecialCharactersShowTheirCharacterWhiteOnABlueRoundedSquare)
{
    // A character with a visible shape gets an image; a space has nothing to draw and gets none.
    ASSERT_TRUE(item({"Insert", "Special Character", "Currency", "Euro Sign"})->image);
    EXPECT_FALSE(item({"Insert", "Special Character", "Spaces", "Em Space"})->image);
    const std::shared_ptr<pf::GraphicsContext> image = VXTarsinApplicationDelegate::imageForCharacter(0x00B6);
    // Comparing the shared pointers tests for the same object, so a second request must come from
    // what was kept and not be drawn again.
    EXPECT_EQ(VXTarsinApplicationDelegate::imageForCharacter(0x00B6), image);   // made once
    const QString path = home_.filePath("pilcrow.png");
    ASSERT_TRUE(image->writePNG(path));
    const QImage drawn(path);
    ASSERT_EQ(drawn.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);   // the rounded corner
    // Column 3 at half height lies inside the square but left of the character, so this reads the
    // background. Ranges are used instead of one exact colour.
    const QColor edge = drawn.pixelColor(3, 10);
    EXPECT_TRUE(edge.blue() > 240 && edge.red() < 80 && edge.green() > 120 && edge.green() < 170) << edge.name().toStdString();
    // The background's red is below 80, so a red above 200 can only come from the white strokes.
    // Counting stays within the inner 12 by 12 pixels, away from the transparent corners.
    int white = 0;
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x)
            white += drawn.pixelColor(x, y).red() > 200 ? 1 : 0;
    EXPECT_GT(white, 4);   // the character's strokes
}

// The section and page palettes, listed in the Palettes menu, follow the
// caret of the window in front through the delegate; what they change is
// one step of the document's undo.
TEST_F(ApplicationMenus, TheSectionAndPagePalettesShowAndChangeTheFrontWindowsSelectionOneStepAtATime)
{
    delegate_.registerSharedPalette(VXSectionTPalette::sharedPalette());
    delegate_.registerSharedPalette(VXPageTPalette::sharedPalette());
    EXPECT_TRUE(item({"Palettes", "Section"}));
    EXPECT_TRUE(item({"Palettes", "Page"}));
    // The editors find the palettes through the delegate from the window's
    // opening on, as the program's do.
    VXEditUIProvider* provider = VXEditUIProvider::applicationProvider();
    VXEditUIProvider::setApplicationProvider(&delegate_);
    // The sample is closed and opened again because its first window was opened before the
    // delegate became the provider, and its editors would not have found the palettes. From here
    // on front() is the new document.
    controller_.closeDocument(front());
    ASSERT_TRUE(controller_.openDocumentAtPath(qEnvironmentVariable("TARSIN_SOURCE_DIR") +
                                               QStringLiteral("/extensions/sample/tests/PlainSample.tarsin")));
    uitest::settle();
    placeCaret(VXTextLocationMakePlain(0));
    front().document()->registerWithManagers();
    VXSectionPalette& sections = VXSectionPalette::sharedPalette();
    VXPagePalette& pages = VXPagePalette::sharedPalette();
    // The window takes the focus when the platform gets round to it.
    for (int turn = 0; turn < 50 && !(sections.frontClient() && pages.frontClient()); ++turn)
        uitest::settle();

    VXSectionAttributesUIClient* sectionClient = sections.frontClient();
    ASSERT_TRUE(sectionClient);
    EXPECT_EQ(sections.columnCountField()->stringValue(), QStringLiteral("1"));
    // One step up, from the single column just checked to two.
    sections.columnCountStepper()->step(true);
    uitest::settle();
    // The idle beat after an event closes its step.
    front().model()->undoManager()->idleBeat();
    EXPECT_EQ(sectionClient->getCurrentSectionAttributes()->columnCount(), 2u);
    EXPECT_EQ(sections.columnCountField()->stringValue(), QStringLiteral("2")) << "read again after the change";

    VXPageAttributesUIClient* pageClient = pages.frontClient();
    ASSERT_TRUE(pageClient);
    VXPageMarginsAndOrientation* margins = pageClient->getCurrentPageAttributes()->marginsAndOrientation();
    ASSERT_TRUE(margins);
    // The click makes the panel, so the panel is asked for only afterwards.
    pages.marginsAndOrientationButton()->handleClick();
    VXMarginsAndOrientationPanel* marginsPanel = pages.marginsAndOrientationPanel();
    ASSERT_TRUE(marginsPanel);
    EXPECT_FLOAT_EQ(marginsPanel->field(VXMarginsAndOrientationPanel::Margin::Top)->floatValue(), margins->topMargin());
    EXPECT_FALSE(marginsPanel->landscapeButton()->toggleState());
    marginsPanel->landscapeButton()->handleClick();
    uitest::settle();
    // Closes the landscape change as a step of its own. Without it the undo below could take back
    // both changes, and the column count of 2 checked after the first undo would not hold.
    front().model()->undoManager()->idleBeat();
    // The attributes are fetched anew through the client, because the object read before the click
    // describes the page as it was then.
    EXPECT_TRUE(pageClient->getCurrentPageAttributes()->marginsAndOrientation()->landscapeOrientation());
    EXPECT_TRUE(marginsPanel->landscapeButton()->toggleState()) << "the panel follows the page";

    // Each undo takes back one palette change, the last first.
    choose({"Edit", "Undo"});
    EXPECT_FALSE(pageClient->getCurrentPageAttributes()->marginsAndOrientation()->landscapeOrientation());
    EXPECT_EQ(sectionClient->getCurrentSectionAttributes()->columnCount(), 2u);
    choose({"Edit", "Undo"});
    EXPECT_EQ(sectionClient->getCurrentSectionAttributes()->columnCount(), 1u);

    // A closed window leaves the palettes without a client.
    controller_.closeDocument(front());
    EXPECT_EQ(sections.frontClient(), nullptr);
    EXPECT_EQ(pages.frontClient(), nullptr);
    // The delegate belongs to the fixture and goes with it, so it must not stay the provider for
    // the whole process.
    VXEditUIProvider::setApplicationProvider(provider);
}

// The markers palette, listed in the Palettes menu, marks the selection of
// the window in front in one undo step, and its Previous and Next find the
// marked words from wherever the caret is.
TEST_F(ApplicationMenus, TheMarkersPaletteMarksTheFrontWindowsSelectionInOneStepAndFindsIt)
{
    delegate_.registerSharedPalette(VXMarkingsPalette::sharedPalette());
    EXPECT_TRUE(item({"Palettes", "Markers"}));
    VXEditUIProvider* provider = VXEditUIProvider::applicationProvider();
    VXEditUIProvider::setApplicationProvider(&delegate_);
    controller_.closeDocument(front());
    ASSERT_TRUE(controller_.openDocumentAtPath(qEnvironmentVariable("TARSIN_SOURCE_DIR") +
                                               QStringLiteral("/extensions/sample/tests/PlainSample.tarsin")));
    uitest::settle();
    const uint64_t word = mainText().indexOf(QStringLiteral("written"));
    // indexOf gives -1 for a missing word, which becomes the largest unsigned value here; hence
    // the comparison with uint64_t(-1).
    ASSERT_NE(word, uint64_t(-1));
    placeCaret(VXTextLocationMakePlain(word), 7);
    front().document()->registerWithManagers();
    VXMarkingsPalette& markers = VXMarkingsPalette::sharedPalette();
    for (int turn = 0; turn < 50 && !(markers.frontAttributesClient() && markers.frontNavigationClient()); ++turn)
        uitest::settle();
    ASSERT_TRUE(markers.frontAttributesClient());
    ASSERT_TRUE(markers.frontNavigationClient());
    EXPECT_EQ(markers.markingsList()->numberOfRows(), 10u) << "the text marks; no any-marker row";

    // Reads the marker's value at one character, with -1 for a character that has none, so marked
    // and unmarked text can be compared with the same call.
    auto markerAt = [this](uint64_t at) {
        const auto* marker = dynamic_cast<const VXMarkerType*>(
            front().model()->mainTextString()->attributeAtIndex(kMarkerKey, at, nullptr));
        return marker ? marker->value() : -1;
    };
    // Rows and marker values don't run in step: row 4 carries the marker with value 3.
    markers.markingsList()->setSelectedRow(4);
    markers.applyButton()->handleClick();
    uitest::settle();
    front().model()->undoManager()->idleBeat();
    // The selection is the 7 characters of "written", so the first and the last (word + 6) must be
    // marked and the neighbours on both sides must not.
    EXPECT_EQ(markerAt(word), 3);
    EXPECT_EQ(markerAt(word + 6), 3);
    EXPECT_EQ(markerAt(word + 7), -1);
    EXPECT_EQ(markerAt(word - 1), -1);
    ASSERT_EQ(markers.selectedMarkings()->count(), 1u) << "read again after the change";

    auto selection = [this] { return pane()->multipartEditor()->currentDocumentTextRange()->fineRange(); };
    placeCaret(VXTextLocationMakePlain(0));
    markers.nextButton()->handleClick();
    EXPECT_EQ(selection().location, word);
    EXPECT_EQ(selection().length, 7u);
    placeCaret(VXTextLocationMakePlain(word + 20));
    markers.previousButton()->handleClick();
    EXPECT_EQ(selection().location, word);
    // Starts behind the only marked word, so the search forward finds nothing before the end and
    // has to begin again at the top.
    placeCaret(VXTextLocationMakePlain(word + 20));
    markers.nextButton()->handleClick();
    EXPECT_EQ(selection().location, word) << "past the last, from the start of the main text again";

    choose({"Edit", "Undo"});
    EXPECT_EQ(markerAt(word), -1);

    // The Format menu's Marker items do the same, each marker under its digit.
    placeCaret(VXTextLocationMakePlain(word), 7);
    // The title is taken from the marker type, so the test follows a change of its wording. The
    // digit in the key is the marker's value.
    const QString fifth = VXMarkerType::markerTypeWithValue(5)->stringDescription();
    ASSERT_TRUE(item({"Format", "Marker", fifth}));
    EXPECT_EQ(item({"Format", "Marker", fifth})->keyEquivalent, QStringLiteral("Ctrl+Meta+5"));
    choose({"Format", "Marker", fifth});
    front().model()->undoManager()->idleBeat();
    EXPECT_EQ(markerAt(word), 5);
    EXPECT_EQ(markerAt(word + 7), -1);
    EXPECT_EQ(item({"Format", "Marker", fifth})->state, pf::ui::ItemState::On);
    placeCaret(VXTextLocationMakePlain(0));
    choose({"Format", "Marker", "Find next marked text"});
    EXPECT_EQ(selection().location, word);
    // The caret was moved by the search in between, and moving it is no undo step: one undo still
    // removes the marker.
    choose({"Edit", "Undo"});
    EXPECT_EQ(markerAt(word), -1) << "one undo takes the menu's marker back";

    // The text's context menu holds the same items under "Marker", as the
    // markers stand when it opens.
    placeCaret(VXTextLocationMakePlain(word), 7);
    // Builds the context menu from the editor's present state at each call, so its checks belong
    // to the moment it was made. The caller owns the menu, and pointers to its items last only as
    // long as it does.
    auto contextMenu = [this] {
        auto items = pf::MutableArray::create();
        pane()->multipartEditor()->addItemsForContextualActions(items.get());
        auto menu = std::make_unique<pf::ui::Menu>();
        VXAddContextualActionItemsToMenu(*menu, items.get());
        return menu;
    };
    auto entryIn = [](pf::ui::Menu& menu, const QString& title) -> pf::ui::MenuItem* {
        for (const auto& entry : menu.items())
            if (!entry->isSeparator && entry->title == title)
                return entry.get();
        return nullptr;
    };
    std::unique_ptr<pf::ui::Menu> context = contextMenu();
    pf::ui::MenuItem* markerMenu = entryIn(*context, QStringLiteral("Marker"));
    ASSERT_TRUE(markerMenu && markerMenu->submenu);
    // The style lists under the titles the Style menu gives them.
    EXPECT_TRUE(entryIn(*context, VXCommandTitle(VXCommand::ApplyCharacterStyle)) &&
                entryIn(*context, VXCommandTitle(VXCommand::ApplyParagraphStyle)));
    pf::ui::MenuItem* second = entryIn(*markerMenu->submenu, VXMarkerType::markerTypeWithValue(2)->stringDescription());
    ASSERT_TRUE(second && second->enabled && second->action);
    second->action(*second);
    front().model()->undoManager()->idleBeat();
    EXPECT_EQ(markerAt(word), 2);
    EXPECT_EQ(markerAt(word + 7), -1);
    // Assigning the new menu destroys the old one and its items, so markerMenu and second have to
    // be looked up again before they are used.
    context = contextMenu();
    markerMenu = entryIn(*context, QStringLiteral("Marker"));
    ASSERT_TRUE(markerMenu && markerMenu->submenu);
    second = entryIn(*markerMenu->submenu, VXMarkerType::markerTypeWithValue(2)->stringDescription());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->state, pf::ui::ItemState::On) << "the selection's marker checked";
    choose({"Edit", "Undo"});
    EXPECT_EQ(markerAt(word), -1) << "one undo takes the context menu's marker back";

    controller_.closeDocument(front());
    EXPECT_EQ(markers.frontAttributesClient(), nullptr);
    EXPECT_EQ(markers.frontNavigationClient(), nullptr);
    VXEditUIProvider::setApplicationProvider(provider);
}

} // namespace

TEST_F(ApplicationMenus, EditFindSetsShowsTheFindSetWindowWithTheOpenDocumentsAsClients)
{
    choose({"File", "New with Default"});
    ASSERT_EQ(controller_.documents().size(), 2u);
    VXOpenedDocument& untitled = *controller_.documents().back();
    choose({"Edit", "Find Sets…"});
    VXFindSetWindow& window = VXFindSetWindow::sharedWindow();
    EXPECT_TRUE(window.window().isVisible());
    // A reference to the window's own list, so the later checks see clients leave and join without
    // the window being opened again.
    const std::vector<VXFindSetWindowClient*>& clients = window.runControl().clientList();
    EXPECT_EQ(clients.size(), 2u);
    EXPECT_NE(std::find(clients.begin(), clients.end(), untitled.document()), clients.end());

    // A closed document leaves the window; one opened now joins it at once.
    controller_.closeDocument(untitled);
    EXPECT_EQ(clients, std::vector<VXFindSetWindowClient*>{front().document()});
    choose({"File", "New with Default"});
    // Must hold before the next line, which takes the last client. A document opened later is
    // added at the end.
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients.back(), controller_.documents().back()->document());
    window.window().orderOut();
}
