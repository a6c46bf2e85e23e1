// The paragraph and character style menus over a document's window on the
// offscreen platform: the pane's editor reports to the managers as the
// program's does; the menus list the set's styles in order with their keys,
// follow the set when styles are added, renamed or deleted, check the
// style at the selection, apply the chosen style as one undo step, and are
// off without an editor or while a blocker stands in for one; the character
// manager keeps the editors it opened until their sessions end.

#include "window/styles/VXModalStyleEditor.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewPageStyleManager.h"
#include "window/styles/VXCharacterStyleEditor.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"
#include "window/fields/VXHooterView.h"

#include "text-editing/attributes/VXDummyBlockerEditor.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/character/VXCharacterStylePopups.h"
#include "palettes/paragraph/VXParagraphAttributesUIController.h"
#include "text-editing/typing/VXTextEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXOptional.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"
#include "pf/ui/PopUpButton.h"
#include "window/aspect/VXDocumentAspect.h"

#include <QTest>

#include <gtest/gtest.h>

// Named, so that its helpers meet no other file's when the tests' files are
// compiled together.
namespace stylemenutest {

using doctest::PaneWindowFixture;

// What the program's delegate gives the editors: the two style managers.
class StyleMenuProvider : public VXEditUIProvider {
public:
    // Attributes the program has a panel for but these tests do not exercise answer null; the four
    // style kinds below answer a manager each.
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return &characters; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXParagraphStyleUI* paragraphStylesUI() override { return &paragraphs; }
    VXSectionStyleUI* sectionStylesUI() override { return &sections; }
    VXPageStyleUI* pageStylesUI() override { return &pages; }

    // Held by value, so the managers live exactly as long as the provider. Editors report to them
    // through the pointers handed out above, so an editor has to be gone before the provider is.
    VXNewCharacterStyleManager characters;
    VXNewParagraphStyleManager paragraphs;
    VXSectionStyleManager sections;
    VXNewPageStyleManager pages;
};

// One menu row reduced to plain values. The defaulted comparison lets a test compare a whole menu
// at once, which checks the order and the number of rows along with their contents.
struct Listed {
    QString title;
    QString key;
    bool enabled;
    pf::ui::ItemState state;
    bool operator==(const Listed&) const = default;
};

// googletest finds this through the type's namespace and prints it when a comparison fails, for
// example "Quote [] on state" followed by the state's number.
std::ostream& operator<<(std::ostream& out, const Listed& item)
{
    return out << item.title.toStdString() << " [" << item.key.toStdString() << "] " << (item.enabled ? "on" : "off")
               << " state " << int(item.state);
}

// Short names for the three check marks, so that the expected menus below read as tables.
constexpr auto Off = pf::ui::ItemState::Off;
constexpr auto On = pf::ui::ItemState::On;
constexpr auto Mixed = pf::ui::ItemState::Mixed;

// The menu as a window shows it when it opens ("-" for a separator).
std::vector<Listed> opened(VXStyleMenuManager& manager)
{
    // A fresh menu is filled on each call, so the result shows the manager's state at that moment.
    // Two calls around a change can be compared; a vector kept from before the change stays as it
    // was.
    pf::ui::Menu shown;
    manager.copyItemsInto(shown);
    std::vector<Listed> items;
    // A separator gets fixed values whatever its item holds: no key, enabled, off. Loops that
    // expect a whole menu to be off therefore have to leave the "-" rows out.
    for (const auto& item : shown.items())
        items.push_back(item->isSeparator ? Listed{QStringLiteral("-"), {}, true, Off}
                                          : Listed{item->title, item->keyEquivalent, item->enabled, item->state});
    return items;
}

// Chooses the item of that title in the menu as it opens.
bool choose(VXStyleMenuManager& manager, const QString& title)
{
    // The local menu owns the copied items, so it has to stay alive until the action returns. A
    // title that is absent and a title whose item is disabled give the same answer, false.
    pf::ui::Menu shown;
    manager.copyItemsInto(shown);
    for (const auto& item : shown.items())
        if (!item->isSeparator && item->title == title && item->enabled) {
            // The action is called directly with its own item as the sender, so no window has to
            // show the menu. The first enabled item with the title wins, and the search ends
            // there.
            item->action(*item);
            return true;
        }
    return false;
}

// Only the titles, for tests about which styles are listed. The command rows at the end are
// included, so a changed "Edit" or "Save Changes" title shows up too.
QStringList titles(VXStyleMenuManager& manager)
{
    QStringList list;
    for (const Listed& item : opened(manager))
        list << item.title;
    return list;
}

// Common ground of the tests: a private data folder, the provider installed for the whole
// application, and a sample document that a test opens itself with openSample(). Tests of the
// state without an editor can look at the menus before that call.
class StyleMenuTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is made, so this comes first.
        uitest::application();
        // The store answers the default set without an editor; it reads a
        // library of this test's own.
        VXStyleSetManager::sharedManager();
        // Installed before a window is opened, so that the pane's editor finds the managers when
        // it gets the focus.
        VXEditUIProvider::setApplicationProvider(&provider_);
    }
    void TearDown() override
    {
        // The window goes first: its editor resigns from the managers.
        fixture_.reset();
        // The application holds a plain pointer to provider_, which is destroyed with this test
        // object; the pointer has to be cleared before that.
        VXEditUIProvider::setApplicationProvider(nullptr);
        // A style editor's language pop-up installs the library's language
        // manager as the shared one; the program's other tests choose their
        // languages from the plain one.
        VXTextLanguageManager::setSharedManager(nullptr);
    }

    // The sample with "Heading 1" (key "1"), a separator and "Quote" after
    // its paragraph style, and "Strong" (key "B") after its character
    // style, in a window whose pane has the focus.
    void openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        // The styles go into the set before the window is made, so the editor and the menus meet
        // them as part of the document. They are appended, which leaves the sample's own styles at
        // index 0.
        VXStyleSet* set = document->documentModel()->styleEnvironment()->styleSet();
        // Kept in a member because later tests rename this very object and expect the menu to
        // follow.
        heading_ = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Heading 1"));
        heading_->setShortcut(QStringLiteral("1"));
        set->paragraphStylesArray()->addStyle(heading_.get());
        // A style named "-" is how a set holds a separator between its styles; the menu shows it
        // as one, and it still takes up an index in the array.
        set->paragraphStylesArray()->addStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("-")).get());
        set->paragraphStylesArray()->addStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote")).get());
        // Kept in a member so that tests can look for this object itself in pop-ups, style editors
        // and text attributes, and not just for its name.
        strong_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Strong"));
        strong_->setShortcut(QStringLiteral("B"));
        set->characterStylesArray()->addStyle(strong_.get());
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        // The focus makes the pane's editor the front client of the managers. Without it the menus
        // would list the default set and be off.
        fixture_->pane(0).setIsFocused(true);
    }
    // This and the helpers below reach through fixture_, so they are valid only between
    // openSample() and the reset of the fixture.
    VXTarsinDocumentModel* model() const { return fixture_->model(); }
    VXStyleSet* styleSet() const { return model()->styleEnvironment()->styleSet(); }
    VXTextEditor* editor() { return fixture_->pane(0).currentTextEditor(); }
    // The words have to occur in the sample: a failed search gives -1, which the cast would turn
    // into a huge offset.
    uint64_t at(const QString& words) const { return uint64_t(model()->mainTextString()->string().indexOf(words)); }
    void select(uint64_t location, uint64_t length) { editor()->setSelectedRange(pf::makeRange(location, length)); }
    QString styleNameAt(uint64_t offset, const QString& key) const
    {
        // A missing attribute and a value that is not a style both end as an empty name, since the
        // cast gives null for either.
        auto* style = dynamic_cast<VXStyle*>(model()->mainTextString()->attributesAtIndex(offset, nullptr)->objectForKey(key));
        return style ? style->styleName() : QString();
    }
    // Index 0 is the sample's own style, because openSample() appends its additions behind it. The
    // same holds for the character style below.
    QString systemStyle() const { return styleSet()->paragraphStylesArray()->styleAtIndex(0)->styleName(); }
    QString sampleCharacterStyle() const { return styleSet()->characterStylesArray()->styleAtIndex(0)->styleName(); }

    // The order of these members matters. The folder exists before home_ reads its path, and as
    // members are destroyed in reverse, the variable is restored before the folder is removed.
    QTemporaryDir data_;
    pftest::ScopedEnvironment home_{"XDG_DATA_HOME", data_.path()};
    StyleMenuProvider provider_;
    // Declared after the provider, and reset in TearDown() as well, so that the window is gone
    // while the managers still exist.
    std::unique_ptr<PaneWindowFixture> fixture_;
    pf::Ref<VXParagraphStyle> heading_;
    pf::Ref<VXCharacterStyle> strong_;
};

TEST_F(StyleMenuTest, TheMenusListTheSetsStylesInOrderWithTheirKeysAndCheckTheStyleAtTheCaret)
{
    openSample();
    // The same editor object answers for the pane's paragraph attributes and stands as the
    // manager's front client; the casts only change the interface it is seen through.
    ASSERT_EQ(provider_.paragraphs.frontClient(), dynamic_cast<VXParagraphStyleUIClient*>(
                                                      editor()->attributesEditorForKey(VXParagraphAttributesEditorKey)));
    // A length of 0 is a caret: the checks come from the one paragraph and the one character style
    // found there.
    select(at(QStringLiteral("This page is written")), 0);
    // Four rows come from the set, the third being the style named "-", then the menu's own
    // separator and three commands. The style's key "1" appears as Ctrl+Alt+1. Saving is off
    // because the paragraph has no changes of its own, and the last command names the style at the
    // caret.
    const std::vector<Listed> paragraphs = {{systemStyle(), {}, true, On},
                                            {QStringLiteral("Heading 1"), QStringLiteral("Ctrl+Alt+1"), true, Off},
                                            {QStringLiteral("-"), {}, true, Off},
                                            {QStringLiteral("Quote"), {}, true, Off},
                                            {QStringLiteral("-"), {}, true, Off},
                                            {QStringLiteral("Save Changes to Style"), QStringLiteral("Ctrl+Meta+Shift+P"), false, Off},
                                            {QStringLiteral("Create New Paragraph Style..."), {}, true, Off},
                                            {QStringLiteral("Edit \"") + systemStyle() + QStringLiteral("\"..."),
                                             QStringLiteral("Ctrl+Alt+Shift+P"), true, Off}};
    EXPECT_EQ(opened(provider_.paragraphs), paragraphs);

    // Character styles take other modifiers: the key "B" appears as Ctrl+B, without the Alt of the
    // paragraph menu. The commands end in T where those of the paragraph menu end in P.
    const std::vector<Listed> characters = {
        {sampleCharacterStyle(), {}, true, On},
        {QStringLiteral("Strong"), QStringLiteral("Ctrl+B"), true, Off},
        {QStringLiteral("-"), {}, true, Off},
        {QStringLiteral("Save Changes to Style"), QStringLiteral("Ctrl+Meta+Shift+T"), false, Off},
        {QStringLiteral("Create New Character Style..."), {}, true, Off},
        {QStringLiteral("Edit \"") + sampleCharacterStyle() + QStringLiteral("\"..."), QStringLiteral("Ctrl+Alt+Shift+T"), true, Off}};
    EXPECT_EQ(opened(provider_.characters), characters);
}

TEST_F(StyleMenuTest, AChosenParagraphStyleIsOneUndoStepAndItsItemIsCheckedAfterward)
{
    openSample();
    const uint64_t paragraph = at(QStringLiteral("This page is written"));
    const QString text = model()->mainTextString()->string();
    // A bare caret five characters into the paragraph is enough: a paragraph style goes to the
    // whole paragraph, which is why its first character is examined next.
    select(paragraph + 5, 0);
    ASSERT_TRUE(choose(provider_.paragraphs, QStringLiteral("Heading 1")));
    EXPECT_EQ(styleNameAt(paragraph, xml_paragraph_style), QStringLiteral("Heading 1"));
    // A paragraph elsewhere in the text shows that the style did not spread beyond the one with
    // the caret.
    EXPECT_NE(styleNameAt(at(QStringLiteral("English")), xml_paragraph_style), QStringLiteral("Heading 1"));
    std::vector<Listed> shown = opened(provider_.paragraphs);
    EXPECT_EQ(shown[0].state, Off);
    EXPECT_EQ(shown[1].state, On);

    // A selection over that paragraph and the one before: both mixed.
    select(paragraph - 3, 6);
    shown = opened(provider_.paragraphs);
    EXPECT_EQ(shown[0].state, Mixed);
    EXPECT_EQ(shown[1].state, Mixed);

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(styleNameAt(paragraph, xml_paragraph_style), systemStyle());
    EXPECT_EQ(model()->mainTextString()->string(), text);
    // The earlier selection also touched the paragraph before. A caret inside this one makes the
    // check speak for it alone.
    select(paragraph, 0);
    shown = opened(provider_.paragraphs);
    EXPECT_EQ(shown[0].state, On);
    EXPECT_EQ(shown[1].state, Off);
}

// The paragraph inspector over the pane's editor lists the document's
// styles; a style chosen in either pop-up reaches the paragraph and undoes
// in one step.
TEST_F(StyleMenuTest, TheInspectorsStylePopupsListTheDocumentsStylesAndUndoInOneStep)
{
    openSample();
    auto* paragraphSide = dynamic_cast<VXParagraphAttributesUIClient*>(
        editor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    ASSERT_TRUE(paragraphSide);
    // The pop-ups fill themselves from the target's style environment, so it has to be the
    // document's own for them to list "Quote" and "Strong".
    ASSERT_EQ(paragraphSide->styleEnvironment(), model()->styleEnvironment());
    select(at(QStringLiteral("This page is written")) + 5, 0);
    VXParagraphAttributesUIController inspector;
    inspector.setTargetEditor(paragraphSide);
    inspector.surface();
    // Reads an attribute as the inspector's client reports it, wrapped in an optional. A style
    // gives its name, another value its string, and a missing attribute an empty string, so one
    // helper serves both pop-ups.
    auto named = [&](const QString& key) {
        auto* optional = pf::as<VXOptional>(paragraphSide->paragraphAttributes()->objectForKey(key));
        auto* style = optional ? dynamic_cast<VXStyle*>(optional->object()) : nullptr;
        return style ? style->styleName() : optional ? pf::stringValue(optional->object()) : QString();
    };

    pf::ui::PopUpButton* next = inspector.nextParagraphStylePopup();
    ASSERT_TRUE(next->isEnabled());
    // Stays -1 if no item has the title, which the assertion after the loop catches before the
    // index is used.
    int quote = -1;
    for (int i = 0; i < next->numberOfItems(); ++i)
        if (next->itemAtIndex(i)->title == QStringLiteral("Quote"))
            quote = i;
    ASSERT_GE(quote, 0);
    // Selecting an item in code does not run the pop-up's action, so the two calls together stand
    // for a person's choice.
    next->selectItemAtIndex(quote);
    next->action(*next);
    EXPECT_EQ(named(xml_x_next_style_name), QStringLiteral("Quote"));
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(named(xml_x_next_style_name), QString());

    VXCharacterStylePopup* associated = inspector.associatedCharacterStylePopup();
    ASSERT_TRUE(associated->isEnabled());
    // Found by the style object and not by its title, which ties the item to the very style in the
    // document's set.
    associated->selectItemAtIndex(associated->indexOfItemWithRepresentedObject(strong_.get()));
    ASSERT_NE(associated->indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    associated->action(*associated);
    EXPECT_EQ(named(xml_x_associated_character_style), QStringLiteral("Strong"));

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(named(xml_x_associated_character_style), QString());
    // Both choices have been undone by now, one call each, so a further undo finds nothing. Had
    // either choice left two steps, this call would succeed.
    EXPECT_FALSE(fixture_->document()->performAction(QStringLiteral("undo:"))) << "more than one step to undo";
}

TEST_F(StyleMenuTest, AParagraphWithChangesOfItsOwnMarksItsStyleAndOffersToSaveThemIntoIt)
{
    openSample();
    select(at(QStringLiteral("This page is written")), 0);
    auto* paragraphSide = dynamic_cast<VXParagraphAttributesUIClient*>(
        editor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    ASSERT_TRUE(paragraphSide);
    // Set on the paragraph itself and not through a style, so the paragraph now differs from the
    // style it still carries.
    paragraphSide->setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)));
    const std::vector<Listed> shown = opened(provider_.paragraphs);
    ASSERT_EQ(shown.size(), 8u);
    // The plus sign marks the difference in the title while the item stays checked: the paragraph
    // keeps its style. Row 5 is the save command, after four style rows and a separator, and it
    // now names the style it would change.
    EXPECT_EQ(shown[0], (Listed{systemStyle() + QStringLiteral("+"), {}, true, On}));
    EXPECT_EQ(shown[5], (Listed{QStringLiteral("Save Changes to \"") + systemStyle() + QStringLiteral("\""),
                                QStringLiteral("Ctrl+Meta+Shift+P"), true, Off}));
}

TEST_F(StyleMenuTest, AChosenCharacterStyleReachesTheSelectionOnlyAndUndoesInOneStep)
{
    openSample();
    // "written" has seven letters, so it covers word to word + 6. Its first and last letters have
    // to take the style, and word + 7, the character right after it, has to keep its own.
    const uint64_t word = at(QStringLiteral("written"));
    select(word, 7);
    ASSERT_TRUE(choose(provider_.characters, QStringLiteral("Strong")));
    EXPECT_EQ(styleNameAt(word, kCharacterStyleKey), QStringLiteral("Strong"));
    EXPECT_EQ(styleNameAt(word + 6, kCharacterStyleKey), QStringLiteral("Strong"));
    EXPECT_EQ(styleNameAt(word + 7, kCharacterStyleKey), sampleCharacterStyle());
    EXPECT_EQ(opened(provider_.characters)[1].state, On);
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(styleNameAt(word, kCharacterStyleKey), sampleCharacterStyle());
}

TEST_F(StyleMenuTest, StylesAddedRenamedAndDeletedShowTheNextTimeTheMenuOpens)
{
    openSample();
    VXStyleSetStyleArray* styles = styleSet()->paragraphStylesArray();
    // The menu is opened once before anything changes, so that a manager that kept its first list
    // would fail the comparisons below.
    const QStringList before = titles(provider_.paragraphs);

    // With a window open on the document, additions and deletions are made between a start and an
    // end, so that those who watch the set are told of the change.
    styleSet()->startModification();
    styles->addStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Caption")).get());
    styleSet()->endModification();
    QStringList expected = before;
    // The four styles hold rows 0 to 3, so a style appended to the set appears at row 4, just
    // ahead of the menu's own separator.
    expected.insert(4, QStringLiteral("Caption"));
    EXPECT_EQ(titles(provider_.paragraphs), expected);

    // Saved in place, as a style editor saves: the store hears of it.
    heading_->setStyleName(QStringLiteral("Title"));
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    expected[1] = QStringLiteral("Title");
    EXPECT_EQ(titles(provider_.paragraphs), expected);

    styleSet()->startModification();
    // The same style that was renamed, at index 1 both in the array and in the menu.
    styles->deleteStyleAtIndex(1);
    styleSet()->endModification();
    expected.removeAt(1);
    EXPECT_EQ(titles(provider_.paragraphs), expected);
}

TEST_F(StyleMenuTest, WithoutAnEditorTheMenusListTheDefaultSetAndAreOff)
{
    VXStyleSet* defaults = VXStyleSetManager::sharedManager()->getDefaultStyleSet();
    const QString first = defaults->paragraphStylesArray()->styleAtIndex(0)->styleName();
    // Five rows: the default set's single paragraph style, the separator and three commands. With
    // no selection there is nothing to check or name, so the last command has its general title in
    // place of a style's name.
    const std::vector<Listed> none = {{first, {}, false, Off},
                                      {QStringLiteral("-"), {}, true, Off},
                                      {QStringLiteral("Save Changes to Style"), QStringLiteral("Ctrl+Meta+Shift+P"), false, Off},
                                      {QStringLiteral("Create New Paragraph Style..."), {}, false, Off},
                                      {QStringLiteral("Edit Paragraph Style..."), QStringLiteral("Ctrl+Alt+Shift+P"), false, Off}};
    EXPECT_EQ(opened(provider_.paragraphs), none);

    // A window that closes takes its editor from the managers.
    openSample();
    // Shown on first, so that the menus found off below are off because the window closed.
    EXPECT_TRUE(opened(provider_.characters)[0].enabled);
    fixture_.reset();
    EXPECT_EQ(provider_.characters.frontClient(), nullptr);
    EXPECT_EQ(provider_.paragraphs.frontClient(), nullptr);
    // The default set is back in the menu, and none of the sample's styles linger from the closed
    // document.
    EXPECT_EQ(opened(provider_.paragraphs), none);
    for (const Listed& item : opened(provider_.characters))
        EXPECT_FALSE(item.enabled && item.title != QStringLiteral("-")) << item;
    // The default set's first style is in the menu but disabled, so choose() finds nothing it may
    // run.
    EXPECT_FALSE(choose(provider_.characters, defaults->characterStylesArray()->styleAtIndex(0)->styleName()));
}

TEST_F(StyleMenuTest, WhileAModalEditorBlocksThePalettesTheCharacterMenuIsOffAndListsTheDefaultSet)
{
    openSample();
    // Remembered so that it can be registered again below. The window stays open throughout, which
    // keeps the pointer valid.
    auto* editorClient = provider_.characters.frontClient();
    ASSERT_TRUE(editorClient);
    // The blocker takes the editor's place as front client, though the editor is still there and
    // focused.
    provider_.characters.registerFrontCharacterStyleUIClient(VXDummyBlockerEditor::dummyBlockerEditor());
    VXStyleSet* defaults = VXStyleSetManager::sharedManager()->getDefaultStyleSet();
    const std::vector<Listed> shown = opened(provider_.characters);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].title, defaults->characterStylesArray()->styleAtIndex(0)->styleName());
    for (const Listed& item : shown)
        EXPECT_FALSE(item.enabled && item.title != QStringLiteral("-")) << item;

    // The session over, the editor takes the menu back.
    provider_.characters.registerFrontCharacterStyleUIClient(editorClient);
    // Row 1 is "Strong" again, a style that openSample() put into the document's set, so the list
    // comes from the document once more.
    EXPECT_EQ(titles(provider_.characters)[1], QStringLiteral("Strong"));
    EXPECT_TRUE(opened(provider_.characters)[1].enabled);
}

TEST_F(StyleMenuTest, AStylesEditorIsKeptUntilItsSessionEndsAndASaveTellsTheStore)
{
    openSample();
    // Counts the notices by which the store learns of a saved style. The observer holds a
    // reference to this local, so it is removed at the end of the test.
    int modified = 0;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXStylesHasBeenModifiedNotification, nullptr, [&modified](const pf::Notification&) { ++modified; });
    VXNewCharacterStyleManager& manager = provider_.characters;
    // The last argument says whether an editor may be made. With false the call only looks for one
    // already open for this style, and here there is none.
    EXPECT_EQ(manager.styleEditorForCharacterStyle(strong_.get(), styleSet(), false), nullptr);
    VXModalStyleEditor* editor = manager.styleEditorForCharacterStyle(strong_.get(), styleSet(), true);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->originalStyle(), strong_.get());
    // A second request while the session runs gives the same editor, so one style cannot have two
    // sessions with differing changes.
    EXPECT_EQ(manager.styleEditorForCharacterStyle(strong_.get(), styleSet(), true), editor);
    EXPECT_EQ(manager.styleEditors().size(), 1u);

    // False ends the session without a save: the manager lets go of the editor and posts nothing.
    // The old pointer is not used after this; a new editor is asked for below.
    manager.styleEditorDidModifyStyle(editor, false);
    EXPECT_TRUE(manager.styleEditors().empty());
    EXPECT_EQ(modified, 0);
    editor = manager.styleEditorForCharacterStyle(strong_.get(), styleSet(), true);
    // True ends the session with a save, which posts exactly one notice, and the editor is let go
    // just the same.
    manager.styleEditorDidModifyStyle(editor, true);
    EXPECT_TRUE(manager.styleEditors().empty());
    EXPECT_EQ(modified, 1);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(StyleMenuTest, AStyleMadeFromTheTextOpensItsEditorInCreateModeAndJoinsTheSetOnlyWhenCreated)
{
    openSample();
    const uint64_t words = at(QStringLiteral("This page is written"));
    select(words, 4);
    VXCharacterStyleUIClient* client = provider_.characters.frontClient();
    ASSERT_TRUE(client);
    const size_t before = styleSet()->characterStylesArray()->count();
    // Cancelling comes first, and as it leaves the set alone, one count taken before the loop
    // serves both rounds.
    for (bool create : {false, true}) {
        SCOPED_TRACE(create ? "created" : "cancelled");
        // Proves that the queued steps ran. They are queued ahead of the call that opens the
        // editor, because that call does not return until the session is over. A failed assertion
        // inside them leaves only the lambda, and this flag then stays false.
        bool shown = false;
        // The editor runs modally: what the person does happens inside it.
        pf::ui::Application::shared()->performLater([&shown, create] {
            // While it runs the editor is the character palette's client.
            auto* editor = dynamic_cast<VXCharacterStyleEditor*>(VXCharacterPalette::sharedPalette().frontClient());
            ASSERT_TRUE(editor) << "no character style editor runs";
            shown = true;
            // In create mode the editor can be saved at once, with no edit needed, and its jump
            // buttons are hidden.
            EXPECT_TRUE(editor->createShown());
            EXPECT_TRUE(editor->saveEnabled());
            EXPECT_FALSE(editor->jumpButtonsShown());
            if (!create) {
                editor->cancelButton();
                return;
            }
            // The name is entered, handed on through styleName() and then saved, in that order.
            // The selected text carries "Lede" at the end of the test.
            editor->nameField()->setStringValue(QStringLiteral("Lede"));
            editor->styleName();
            editor->saveButton();
        });
        // Comes back once one of the two buttons has ended the session: with the new style after a
        // save, with null after a cancel. The empty string means that the caller suggests no name.
        pf::Ref<VXCharacterStyle> made = client->createNewCharacterStyle(QString());
        uitest::settle(0.05);
        EXPECT_TRUE(shown);
        EXPECT_EQ(bool(made), create);
        EXPECT_EQ(styleSet()->characterStylesArray()->count(), before + (create ? 1 : 0));
    }
    // Creating the style also applied it to the selected words, with no separate choice from the
    // menu.
    EXPECT_EQ(styleNameAt(words, kCharacterStyleKey), "Lede");
}

// A header's text in the rich-text field over the document's style set.
struct HeaderFieldOwner : VXHooterViewOwner {
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override { return environment; }
    // Not owned. It is null until the test points it at the document's environment, which has to
    // happen before the field is given its owner.
    VXDocumentStyleEnvironment* environment = nullptr;
};

// Typing in a header, the style menus work on the header's text: a style
// made from it opens the editor in create mode, joins the document's set
// and covers the selected header words, and the document's text keeps its
// own.
TEST_F(StyleMenuTest, AStyleMadeFromHeaderTextInItsFieldJoinsTheSetAndCoversTheHeaderWords)
{
    openSample();
    const uint64_t words = at(QStringLiteral("This page is written"));
    const QString bodyStyle = styleNameAt(words, kCharacterStyleKey);
    // The pane's client is noted now, to show later that the header's field took its place.
    VXCharacterStyleUIClient* pane = provider_.characters.frontClient();
    ASSERT_TRUE(pane);

    // Declared before the window, so it is destroyed after it and the field's pointer to its owner
    // never dangles.
    HeaderFieldOwner owner;
    owner.environment = model()->styleEnvironment();
    pf::ui::Window window(pf::makeRect(120, 120, 400, 60), pf::ui::Window::Titled);
    // The window takes ownership of the view and hands back a plain pointer, which is good as long
    // as the window lives.
    auto* field = static_cast<VXHooterView*>(window.setContentView(std::make_unique<VXHooterView>(pf::makeRect(0, 0, 400, 60))));
    field->setUsesFixedFrame(true);
    field->setOwner(&owner);
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    // The header starts out in "Strong", which is neither the style about to be made nor the
    // default look, so text left alone can be told from text that was changed.
    attributes->setObjectForKey(pf::Ref<pf::Object>(strong_.get()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(styleSet()->paragraphStylesArray()->styleAtIndex(0)), xml_paragraph_style);
    field->setText(pf::AttributedString::create(QStringLiteral("Running head\u0003"), attributes).get());
    window.show();
    window.nativeWidget()->activateWindow();
    field->makeFirstResponder();
    uitest::settle();
    // The focus that came with the window is found by the first key.
    QTest::keyClick(field->nativeWidget(), Qt::Key_Home);
    uitest::settle();
    ASSERT_TRUE(field->editor()->isWorking());
    // Offsets 0 to 6 are the word "Running"; offset 7 is the space and offset 8 the "h" of "head",
    // which is examined at the end as text outside the selection.
    field->editor()->setSelectedRange(pf::makeRange(0, 7));
    VXCharacterStyleUIClient* client = provider_.characters.frontClient();
    ASSERT_TRUE(client);
    EXPECT_NE(client, pane) << "the header's field has the style menus";

    const size_t before = styleSet()->characterStylesArray()->count();
    bool shown = false;
    // Queued before the modal call below for the same reason as in the pane's test: nothing after
    // that call runs while the editor is open.
    pf::ui::Application::shared()->performLater([&shown] {
        auto* editor = dynamic_cast<VXCharacterStyleEditor*>(VXCharacterPalette::sharedPalette().frontClient());
        ASSERT_TRUE(editor) << "no character style editor runs";
        shown = true;
        EXPECT_TRUE(editor->createShown());
        editor->nameField()->setStringValue(QStringLiteral("Running Head"));
        editor->styleName();
        editor->saveButton();
    });
    pf::Ref<VXCharacterStyle> made = client->createNewCharacterStyle(QString());
    uitest::settle(0.05);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Running Head"));
    EXPECT_EQ(styleSet()->characterStylesArray()->count(), before + 1);
    EXPECT_TRUE(styleSet()->characterStylesArray()->containsStyle(made.get()));
    const pf::AttributedString* header = field->text()->attributedString();
    // Compared as objects and not by name: the header has to refer to the very style that joined
    // the document's set.
    EXPECT_EQ(header->attributeAtIndex(kCharacterStyleKey, 0, nullptr), made.get());
    EXPECT_EQ(header->attributeAtIndex(kCharacterStyleKey, 8, nullptr), strong_.get()) << "only the selected words";
    EXPECT_EQ(styleNameAt(words, kCharacterStyleKey), bodyStyle);
}

TEST_F(StyleMenuTest, TheSectionAndPageMenusListTheirStylesWithoutKeysAndApplyTheChosenOneAsOneUndoStep)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    VXStyleSet* set = document->documentModel()->styleEnvironment()->styleSet();
    // Built from the set's first section style and renamed, so the set holds two that differ in
    // name. The page style below is made the same way.
    auto section = VXSectionStyle::initWithSectionStyleUniqueID(
        static_cast<VXSectionStyle*>(set->sectionStylesArray()->styleAtIndex(0)), true);
    section->setStyleName(QStringLiteral("Two Columns"));
    set->sectionStylesArray()->addStyle(section.get());
    auto page = VXPageStyle::initWithPageStyleUniqueID(static_cast<VXPageStyle*>(set->pageStylesArray()->styleAtIndex(0)), true);
    page->setStyleName(QStringLiteral("Landscape"));
    set->pageStylesArray()->addStyle(page.get());
    // The window is opened here and not through openSample(), as with the other styles only after
    // the additions are in the set.
    fixture_ = std::make_unique<PaneWindowFixture>(document);
    fixture_->pane(0).setIsFocused(true);

    // One row for each menu, holding what differs between them. The kind goes into the command
    // titles and the letter into their keys: "Section" and "U" give "Create New Section Style..."
    // and Ctrl+Meta+Shift+U.
    const struct {
        VXStyleMenuManager* manager;
        QString kind;
        QString letter;
        VXStyleSetStyleArray* styles;
        QString added;
    } kinds[] = {{&provider_.sections, QStringLiteral("Section"), QStringLiteral("U"), set->sectionStylesArray(),
                  QStringLiteral("Two Columns")},
                 {&provider_.pages, QStringLiteral("Page"), QStringLiteral("A"), set->pageStylesArray(),
                  QStringLiteral("Landscape")}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind.toStdString());
        // Set at the start of each round, so that the second menu is read from the same caret as
        // the first.
        select(at(QStringLiteral("This page is written")), 0);
        const QString first = kind.styles->styleAtIndex(0)->styleName();
        // Six rows, two styles, the separator and three commands. The style rows have no key in
        // either menu.
        const std::vector<Listed> listed = {
            {first, {}, true, On},
            {kind.added, {}, true, Off},
            {QStringLiteral("-"), {}, true, Off},
            {QStringLiteral("Save Changes to Style"), QStringLiteral("Ctrl+Meta+Shift+") + kind.letter, false, Off},
            {QStringLiteral("Create New %1 Style...").arg(kind.kind), {}, true, Off},
            Listed{QStringLiteral("Edit \"%1\"...").arg(first), QStringLiteral("Ctrl+Alt+Shift+") + kind.letter, true, Off}};
        EXPECT_EQ(opened(*kind.manager), listed);

        ASSERT_TRUE(choose(*kind.manager, kind.added));
        std::vector<Listed> shown = opened(*kind.manager);
        EXPECT_EQ(shown[0].state, Off);
        EXPECT_EQ(shown[1].state, On);
        // One undo has to take the whole choice back. It also returns the document to its opened
        // state before the next round.
        ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
        select(at(QStringLiteral("This page is written")), 0);
        shown = opened(*kind.manager);
        EXPECT_EQ(shown[0].state, On);
        EXPECT_EQ(shown[1].state, Off);
    }
}

} // namespace stylemenutest
