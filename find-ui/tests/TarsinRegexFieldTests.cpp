// The expression field on Qt's offscreen platform: the insert menu of each
// field type, inserting from it as one undo step, make elements through
// their panel, the owner's button, the buttons' places in the frame in
// both interface directions, the field drawn with a token in it, saved
// expressions, and the keyboard going to the field that inserts.

#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "find-ui/tests/RegexEditorFixture.h"

#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/testing/RegexPlainTextReading.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "attributes/values/VXFloat.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cairo.h>

using namespace regexeditortest;

namespace {

// A field inside a container view, ready for use. addSubview takes the field over, so the
// container owns it and the bare pointer is good only while this object lives.
struct PlacedField {
    // The comma expression calls uitest::application() before the container is built, because Qt
    // needs its application object before any GUI object. In the constructor's body the call would
    // come too late, as the members exist by then.
    PlacedField() : container((uitest::application(), pf::makeRect(0, 0, 300, 40)))
    {
        field = static_cast<VXTarsinRegexField*>(
            container.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(10, 10, 240, 22))));
        field->setSingleLine(true);
        // embed() runs once the field has its place in the container, since the frame view takes
        // that place over. Afterwards the frame stands at (10, 10, 240, 22) and the field is the
        // document view of the frame's scroll view.
        field->embed();
    }
    pf::ui::View container;
    VXTarsinRegexField* field = nullptr;
};

// The menu's titles without its empty title item, "-" for a separator.
QStringList menuTitles(const pf::ui::Menu& menu)
{
    QStringList titles;
    // Starting at 1 skips the title item, so a position in the list is one less than in the menu.
    // A menu that holds nothing else gives an empty list.
    for (size_t i = 1; i < menu.items().size(); ++i)
        titles << (menu.items()[i]->isSeparator ? QStringLiteral("-") : menu.items()[i]->title);
    return titles;
}

// Returns the first item with this title, or null. Submenus are not looked into: a saved
// expression has to be sought in the submenu of the "Custom" item.
pf::ui::MenuItem* itemTitled(pf::ui::Menu& menu, const QString& title)
{
    for (const auto& item : menu.items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

// Runs the item's action directly without looking at its enabled flag, so a test about enabling
// has to check the flag itself. A title that is not found leaves this function only: the failure
// is recorded and the calling test goes on.
void choose(pf::ui::Menu& menu, const QString& title)
{
    pf::ui::MenuItem* item = itemTitled(menu, title);
    ASSERT_TRUE(item) << title.toStdString();
    item->action(*item);
}

// The field's content as pattern text. A token takes one character in the field but may take more
// here: a digit token is one offset in a selection and the two characters \d in this string.
QString fieldPattern(const VXRegexEditor& editor) { return editor.regex()->plainTextRepresentation(true); }

// An owner that offers a container with the single stream "Endnote" and counts the changes
// reported to it. The Ref keeps the container alive while the field works with the bare pointer it
// is handed.
class NoteStreamsDelegate : public VXRegexEditorDelegate {
public:
    NoteStreamsDelegate()
    {
        auto stream =
            VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Endnote", "e", nullptr, "", 1);
        container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({stream}).get(), VXFloat::floatWithNumber(0.5).get(), VXBool::yes(), VXBool::no(),
            nullptr, nullptr);
    }
    VXNoteStreamContainer* noteStreamContainerForRegexEditor(VXRegexEditor*) override { return container.get(); }
    void regexEditorRegexChanged(VXRegexEditor*, const pf::Ref<VXRegexGroup>&) override { ++changes; }
    pf::Ref<VXNoteStreamContainer> container;
    int changes = 0;
};

// Saved expressions in a library folder of the test's own, without
// factory expressions. The data folder is the test's own too: the same
// test runs at once alone and in its binary's whole run, and both would
// write and remove one shared folder.
struct ScratchExpressions {
    ScratchExpressions()
    {
        // The saved files are written in the document format's XML.
        VXTarsinDocumentFormat::registerShared();
        // An empty folder, so that the "Custom" submenu holds just what the test itself has saved
        // and its items can be counted.
        manager.setFactoryFolderPath(factory.path());
        // A change in the folder reaches the manager through this block, and a field that uses the
        // manager can then rebuild its menu. The block captures this, so the object has to stay
        // where it was built.
        manager.setAssetAccessor(VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            QStringLiteral("Regex Field Expressions"), {VXRegexCustomExpressionsManager::expressionFileExtension()},
            [this](VXAssetAccessor*) { manager.customExpressionsModified(); }));
    }
    // The order of the members matters. The data folder must exist before dataHome takes its path,
    // and the manager comes last so that it is destroyed first, while the folders and the
    // environment setting are still there.
    QTemporaryDir data;
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path()};
    QTemporaryDir factory;
    VXRegexCustomExpressionsManager manager;
};

// Runs the steps one after another on the main loop while a panel runs.
void script(std::vector<std::function<void()>> steps)
{
    // The steps are due after 50, 100, 150 ms and so on, which keeps them in order. Call this
    // before the call that opens the panel: that one returns only when the panel has closed, and
    // the timers fire in the meantime. Whatever the steps capture by reference must live until
    // they have run.
    int delay = 50;
    for (auto& step : steps) {
        QTimer::singleShot(delay, step);
        delay += 50;
    }
}

} // namespace

// Compares the list for each field type with a table, row by row: title, class of the prototype
// and image name. The order counts, since the menu shows the elements in this order.
TEST(TarsinRegexField, EachFieldTypeOffersItsOwnElements)
{
    struct Entry {
        const char* title;
        const char* className;   // empty for a separator
        const char* image;
    };
    // Kept apart from the table below because its first two rows, Backreference and Found
    // Expression, are also the whole list of the make-element type.
    const std::vector<Entry> replace = {
        {"Backreference", "VXRegexBackreference", "regex_insert_backreference"},
        {"Found Expression", "VXRegexFoundExpression", "regex_insert_found"},
        {"", "", ""},
        {"Insert Auto-title", "VXRegexMakeAutotitle", "regex_insert_make_autotitle"},
        {"Insert Note", "VXRegexMakeNote", "regex_insert_make_note"},
        {"Insert Citation", "VXRegexMakeCitation", "regex_insert_make_citation"},
        {"Insert Hyperlink", "VXRegexMakeHyperlink", "regex_insert_make_hyperlink"},
    };
    const struct {
        int32_t type;
        std::vector<Entry> entries;
    } cases[] = {
        {VXRegexFieldTypeFind,
         {{"Or", "VXRegexOr", "regex_insert_or"},
          {"Any Character", "VXRegexAnyCharacter", "regex_insert_any_character"},
          {"Digit", "VXRegexDigit", "regex_insert_digit"},
          {"Whitespace", "VXRegexWhitespace", "regex_insert_whitespace"},
          {"Letter", "VXRegexLetter", "regex_insert_letter"},
          {"Alphanumeric", "VXRegexAlphanumeric", "regex_insert_alphanumeric"},
          {"Character Range", "VXRegexCharacterRange", "regex_insert_character_range"},
          {"Character Set", "VXRegexCharacterSet", "regex_insert_character_set"},
          {"Word Boundary", "VXRegexWordBoundary", "regex_insert_word_boundary"},
          {"Negated Word Boundary", "VXRegexNegatedWordBoundary", "regex_insert_word_boundary_negated"},
          {"Paragraph Boundary", "VXRegexParagraphBoundary", "regex_insert_paragraph_boundery"},
          {"Negated Paragraph Boundary", "VXRegexNegatedParagraphBoundary", "regex_insert_paragraph_boundery_negated"},
          {"Text Start", "VXRegexTextStart", "regex_insert_start_end_left"},
          {"Text End", "VXRegexTextEnd", "regex_insert_start_end_right"},
          {"Auto-title", "VXRegexAutotitle", "regex_insert_auto_title"},
          {"Citation", "VXRegexCitation", "regex_insert_citation"},
          {"Bookmark", "VXRegexBookmark", "regex_insert_bookmark"},
          {"Reference", "VXRegexReference", "regex_insert_reference"},
          {"Hyperlink", "VXRegexHyperlink", "regex_insert_hyperlink"},
          {"Formula", "VXRegexTableFormula", "regex_insert_table_formula"},
          {"Backreference", "VXRegexBackreference", "regex_insert_backreference"},
          {"Anything", "VXRegexAnything", "regex_insert_anything"}}},
        {VXRegexFieldTypeReplace, replace},
        {VXRegexFieldTypeMakeElement, {replace[0], replace[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<VXRegexInsertElement> entries = VXTarsinRegexField::menuInsertElements(c.type);
        // A difference in length ends the test here, because the loop below uses one index for
        // both lists.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].title, QString(c.entries[i].title)) << i;
            // A separator is told apart first, so the prototype is read only for real elements.
            EXPECT_EQ(entries[i].isSeparator() ? "" : std::string(entries[i].prototype->className()),
                      c.entries[i].className)
                << i;
            EXPECT_EQ(entries[i].imageName, QString(c.entries[i].image)) << i;
        }
    }
    // The prototypes that carry settings.
    const auto find = VXTarsinRegexField::menuInsertElements(VXRegexFieldTypeFind);
    // The positions count from 0 in the find list above, with no title item: 6 is Character Range,
    // 7 Character Set and 20 Backreference. A row added before them shifts these numbers.
    auto* range = dynamic_cast<const VXRegexCharacterRange*>(find[6].prototype.get());
    ASSERT_TRUE(range);
    // 97 and 122 are the character codes of a and z, so a newly inserted range stands for a to z.
    EXPECT_EQ(range->rangeStart(), 97u);
    EXPECT_EQ(range->rangeEnd(), 122u);
    auto* set = dynamic_cast<const VXRegexCharacterSet*>(find[7].prototype.get());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->memberString(), QStringLiteral("abc"));
    // A new backreference points to group 1.
    EXPECT_EQ(find[20].prototype->plainTextRepresentation(true), QStringLiteral("\\1"));
}

// The menu exists only together with the pop-up. Around the elements of the find type stand the
// selection commands and the "Custom" submenu; the other two types show their elements alone.
TEST(TarsinRegexField, TheMenuFrameOfEachTypeAndNoMenuWithoutThePopup)
{
    PlacedField p;
    EXPECT_FALSE(p.field->insertMenu()) << "no pop-up asked for";
    // A change to the saved expressions asks for a new menu. Without a pop-up that request must do
    // nothing, least of all create the button.
    p.field->customExpressionsListChanged();
    EXPECT_FALSE(p.field->popupButton()) << "saved expressions changing build no menu";

    p.field->setHasInsertPopup(true);
    pf::ui::Menu* menu = p.field->insertMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->items()[0]->title.isEmpty()) << "the pull-down's title item";
    QStringList find = menuTitles(*menu);
    // Looking at both ends is enough here, as the elements between them are compared in full by
    // the test before.
    EXPECT_EQ(find.mid(0, 4), QStringList({"Group", "Ungroup", "-", "Or"}));
    EXPECT_EQ(find.mid(find.size() - 4), QStringList({"Anything", "-", "Custom", "Add Selection to Menu"}));
    ASSERT_TRUE(itemTitled(*menu, "Custom")->submenu);

    p.field->setRegexFieldType(VXRegexFieldTypeReplace);
    // The menu is asked for again after the type changes, so the check does not depend on the
    // pointer fetched earlier.
    EXPECT_EQ(menuTitles(*p.field->insertMenu()),
              QStringList({"Backreference", "Found Expression", "-", "Insert Auto-title", "Insert Note",
                           "Insert Citation", "Insert Hyperlink"}));
    p.field->setRegexFieldType(VXRegexFieldTypeMakeElement);
    EXPECT_EQ(menuTitles(*p.field->insertMenu()), QStringList({"Backreference", "Found Expression"}));
}

// Follows the enabled flags of the three commands that work on a selection, with and without one,
// and then carries out one of them.
TEST(TarsinRegexField, SelectionCommandsAreEnabledOnlyWithASelection)
{
    PlacedField p;
    p.field->setHasInsertPopup(true);
    p.field->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("a\\d")));
    pf::ui::Menu* menu = p.field->insertMenu();
    // The flags are brought up to date by update(), so it has to run after each change of the
    // selection and before the flags are read.
    menu->update();
    for (const char* title : {"Group", "Ungroup", "Add Selection to Menu"})
        EXPECT_FALSE(itemTitled(*menu, title)->enabled) << title;
    EXPECT_TRUE(itemTitled(*menu, "Digit")->enabled);

    // The a is at offset 0 and the token at offset 1, so a range of length 1 takes in the whole
    // digit.
    p.field->setSelectionRange(pf::makeRange(1, 1));   // the digit token
    menu->update();
    for (const char* title : {"Group", "Ungroup", "Add Selection to Menu"})
        EXPECT_TRUE(itemTitled(*menu, title)->enabled) << title;
    choose(*menu, "Group");
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("a(\\d)"));
}

// Follows the content through two insertions and two undo steps: abc, a\dbc, a\d\b, then back to
// a\dbc and abc. endEvent after each change keeps the steps apart, so that one undo takes back one
// menu choice.
TEST(TarsinRegexField, ChosenElementGoesInAtTheCaretAsOneUndoStep)
{
    PlacedField p;
    NoteStreamsDelegate delegate;
    p.field->setDelegate(&delegate);
    p.field->setHasInsertPopup(true);
    p.field->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("abc")));
    endEvent(*p.field);

    // Puts the caret between a and b, which is where the digit is expected: a is at 0, the token
    // at 1, b at 2 and c at 3.
    p.field->setOriginalSelectionAnchore(VXCharacterEdgeMake(1, true));
    choose(*p.field->insertMenu(), "Digit");
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("a\\dbc"));
    EXPECT_EQ(p.field->selectedRange(), pf::makeRange(2, 0)) << "the caret after the token";
    // -1 is the answer for plain text. The pattern string alone could not tell a digit token from
    // a backslash and a d typed as text.
    EXPECT_NE(p.field->regexInlineTypeAtOffset(1), -1) << "a token, not text";
    EXPECT_EQ(delegate.changes, 1);
    endEvent(*p.field);

    // Over a selection: the selection goes and the element takes its place,
    // undone at once.
    p.field->setSelectionRange(pf::makeRange(2, 2));
    choose(*p.field->insertMenu(), "Word Boundary");
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("a\\d\\b"));
    endEvent(*p.field);
    p.field->undo();
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("a\\dbc"));
    p.field->undo();
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("abc"));
}

// Elements that need settings are first offered to a panel. The runner set here takes the panel's
// place and records what it was offered, so no modal loop runs.
TEST(TarsinRegexField, MakeElementsGoThroughTheirPanelSetToTheFirstStream)
{
    PlacedField p;
    NoteStreamsDelegate delegate;
    p.field->setDelegate(&delegate);
    p.field->setRegexFieldType(VXRegexFieldTypeReplace);
    p.field->setHasInsertPopup(true);

    pf::Ref<VXRegex> offered;
    VXNoteStreamContainer* offeredContainer = nullptr;
    bool approve = false;
    // Returning null counts as Cancel, and the returned element is what gets inserted. The flag is
    // captured by reference, so setting approve later changes the answer without a new runner.
    p.field->setMakeElementPanelRunner(
        [&](const pf::Ref<VXRegex>& element, VXAutotitleConfiguration*, VXNoteStreamContainer* container) {
            offered = element;
            offeredContainer = container;
            return approve ? element : pf::Ref<VXRegex>();
        });
    choose(*p.field->insertMenu(), "Insert Note");
    // The offered note is held by its own Ref, so it can still be examined although the field did
    // not take it.
    auto* note = dynamic_cast<VXRegexMakeNote*>(offered.get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStreamName(), QStringLiteral("Endnote"));
    EXPECT_EQ(offeredContainer, delegate.container.get());
    EXPECT_TRUE(p.field->regex()->isEmpty()) << "a cancelled panel inserts nothing";
    EXPECT_EQ(delegate.changes, 0);

    approve = true;
    choose(*p.field->insertMenu(), "Insert Citation");
    // Exactly one element also shows that the cancelled note left nothing behind.
    ASSERT_EQ(p.field->regex()->elements().size(), 1u);
    EXPECT_STREQ(p.field->regex()->elements()[0]->className(), "VXRegexMakeCitation");
}

// The extra button belongs to the field's owner, who supplies image and action; the field creates
// it, removes it and passes its own enabled state on to it and to the pop-up.
TEST(TarsinRegexField, TheOwnersButtonSendsItsActionAndFollowsTheEnabling)
{
    PlacedField p;
    p.field->setHasAuxiliaryButton(true);
    VXIconButton* button = p.field->auxiliaryButton();
    ASSERT_TRUE(button);
    int pressed = 0;
    button->setImageName(QStringLiteral("icon_11_delete"));
    // The action calls back into the field, as an owner's clear button would. The count shows that
    // one click runs it once.
    button->setAction([&](VXBlockBasedButton&) {
        ++pressed;
        p.field->clearFormatting();
    });
    button->handleClick();
    EXPECT_EQ(pressed, 1);

    p.field->setHasInsertPopup(true);
    p.field->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(p.field->popupButton()->isEnabled());
    p.field->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());

    // From here on the button is asked for through the field again: the pointer taken above must
    // not be used once the field has given the button up.
    p.field->setHasAuxiliaryButton(false);
    EXPECT_FALSE(p.field->auxiliaryButton());
}

// Works out the layout along a frame 240 wide: a border of 1 at both ends, the pop-up at the
// leading edge, the extra button at the trailing edge, a line of 1 beside each button and the text
// area between them.
TEST(TarsinRegexField, ButtonsStandAtTheEdgesOfTheFrameMirroredRightToLeft)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        // Set before the field is created, so that it is laid out in this direction from the
        // start. The setting is shared by the whole process, hence the reset after the loop.
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        PlacedField p;
        VXTarsinFieldFrameView* frame = p.field->frameView();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->frame(), pf::makeRect(10, 10, 240, 22)) << "the frame takes the field's place";
        EXPECT_EQ(frame->scrollView()->documentView(), p.field);

        p.field->setHasInsertPopup(true);
        p.field->setHasAuxiliaryButton(true);
        const pf::Rect popup = p.field->popupButton()->frame();
        const pf::Rect aux = p.field->auxiliaryButton()->frame();
        EXPECT_EQ(popup.size.width, 16);
        EXPECT_EQ(aux.size.width, 24);
        // With 240 - 1 - 16 the pop-up starts at 223 from right to left, and the extra button
        // starts at 215 from left to right.
        EXPECT_EQ(popup.origin.x, rtl ? 240 - 1 - 16 : 1);
        EXPECT_EQ(aux.origin.x, rtl ? 1 : 240 - 1 - 24);
        const pf::Rect scroll = frame->scrollView()->frame();
        // Comes to 196 in both directions, since mirroring moves the parts but leaves their widths
        // alone.
        EXPECT_EQ(scroll.size.width, 240 - 2 - 16 - 1 - 24 - 1);
        EXPECT_EQ(p.field->frame().size.width, frame->scrollView()->contentSize().width)
            << "the field fills what the buttons leave";

        // The pop-up gains 14 and the extra button loses 14, so the text area keeps its width of
        // 196 and just moves. The changed widths must take effect without further calls.
        p.field->setInsertPopupWidth(30);
        p.field->setAuxiliaryButtonWidth(10);
        EXPECT_EQ(p.field->popupButton()->frame().size.width, 30);
        EXPECT_EQ(p.field->auxiliaryButton()->frame().origin.x, rtl ? 1 : 240 - 1 - 10);
        EXPECT_EQ(frame->scrollView()->frame().size.width, 240 - 2 - 30 - 1 - 10 - 1);

        // The space of the pop-up and of its line goes to the text. From right to left the text
        // then starts at 12, behind border, button and line; from left to right it starts at 1.
        p.field->setHasPopupButton(false);
        EXPECT_FALSE(p.field->popupButton());
        EXPECT_EQ(frame->scrollView()->frame().origin.x, rtl ? 1 + 10 + 1 : 1) << "the text takes the pop-up's place";
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

// Draws two fields that differ only in one digit token and compares the images pixel by pixel, so
// that whatever differs must come from the token. No stored picture is needed, and fonts or
// colours common to both drop out.
TEST(TarsinRegexField, TheFrameShowsTheTokenInsideTheTextArea)
{
    PlacedField blank;
    PlacedField withToken;
    for (PlacedField* p : {&blank, &withToken})
        p->field->setHasInsertPopup(true);
    withToken.field->insertRegex(VXRegexDigit::digit());
    auto before = blank.container.drawIntoImage(1);
    auto after = withToken.container.drawIntoImage(1);
    ASSERT_TRUE(before && after);
    cairo_surface_t* a = cairo_get_target(before->cairoContext());
    cairo_surface_t* b = cairo_get_target(after->cairoContext());
    // Cairo may still hold back drawing, so both surfaces are flushed before their pixels are read
    // directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    // Where the two drawings differ, in container pixels from the top left.
    int minX = width, maxX = -1, changed = 0;
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit
        // pixels. Rows can be longer than width times 4.
        const auto* rowA =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rowB =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) {
            if (rowA[x] == rowB[x])
                continue;
            ++changed;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            // The frame reaches from row 10 to row 32; two rows above it are allowed.
            EXPECT_TRUE(y >= 8 && y <= 32) << "inside the frame, row " << y;
        }
    }
    EXPECT_GT(changed, 20) << "the token is drawn";
    // The token stands at the start of the text area, past the pop-up and
    // its separator line, and no wider than a token box.
    const double textStart = 10 + 1 + 16 + 1;
    EXPECT_GE(minX, textStart);
    EXPECT_LE(maxX - minX, VXRegexEditorLayout::kTokenWidth + 8);
}

// Saves a selection under a name, tries to save another under the same name, and then inserts the
// saved one to see which of the two was kept.
TEST(TarsinRegexField, SavedSelectionsJoinTheCustomMenuAndAreNotOverwrittenOnCancel)
{
    // Declared before the field, so that it is destroyed after it: the field holds a pointer to
    // this manager.
    ScratchExpressions scratch;
    PlacedField p;
    p.field->setCustomExpressionsManager(&scratch.manager);
    p.field->setHasInsertPopup(true);
    p.field->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("ab\\d")));

    // Nothing selected: nothing to save.
    p.field->addSelectionToCustomMenuAction();
    EXPECT_FALSE(p.field->nameGetterPanel());

    p.field->setSelectionRange(pf::makeRange(0, 2));
    QString proposed;
    // The step is queued first because the action below does not return until the panel closes.
    // The proposed name is read before it is replaced and checked afterwards.
    script({[&] {
        VXModalStringGetterPanel* panel = p.field->nameGetterPanel();
        ASSERT_TRUE(panel);
        proposed = panel->field()->stringValue();
        panel->field()->setStringValue(QStringLiteral("Pair"));
        panel->ok();
    }});
    p.field->addSelectionToCustomMenuAction();
    EXPECT_EQ(proposed, QStringLiteral("untitled Find Expression"));
    pf::ui::MenuItem* custom = itemTitled(*p.field->insertMenu(), "Custom");
    ASSERT_TRUE(custom && custom->submenu);
    // Unlike the menu above it, the submenu has no title item, so its first expression is at 0.
    ASSERT_EQ(custom->submenu->items().size(), 1u) << "rebuilt when the store changed";
    EXPECT_EQ(custom->submenu->items()[0]->title, QStringLiteral("Pair"));

    // The same name again, answered with Cancel in the alert: the panel
    // stays until it is cancelled, and the saved expression is unchanged.
    std::vector<QString> alerts;
    // setResponder returns the responder it replaces, which is put back below so that later tests
    // get their own answers. The returned 1 is the answer that refuses the replacement.
    const pf::ui::Alert::Responder previous = pf::ui::Alert::setResponder([&](const pf::ui::Alert& alert) {
        alerts.push_back(alert.messageText);
        return 1;
    });
    // This time the digit token is selected, so the two expressions differ and a replaced one
    // would show up at the end as (\d).
    p.field->setSelectionRange(pf::makeRange(2, 1));
    script({[&] {
                p.field->nameGetterPanel()->field()->setStringValue(QStringLiteral("Pair"));
                p.field->nameGetterPanel()->ok();
            },
            [&] { p.field->nameGetterPanel()->cancel(); }});
    p.field->addSelectionToCustomMenuAction();
    pf::ui::Alert::setResponder(previous);
    EXPECT_EQ(alerts,
              std::vector<QString>({"The Find Expression \"Pair\" already exists. Do you wish to replace it?"}));

    // Choosing the saved expression inserts what was saved first.
    p.field->setSelectionRange(pf::makeRange(3, 0));
    custom = itemTitled(*p.field->insertMenu(), "Custom");
    // The saved ab comes back as a group at the caret behind the token, hence (ab).
    choose(*custom->submenu, "Pair");
    EXPECT_EQ(fieldPattern(*p.field), QStringLiteral("ab\\d(ab)"));
}

// Needs a shown window with a second editor, because the keyboard has to be somewhere else before
// the insertion.
TEST(TarsinRegexField, InsertingFromTheMenuGivesTheFieldTheKeyboard)
{
    uitest::application();
    pf::ui::Window window(pf::makeRect(100, 100, 300, 80), pf::ui::Window::Titled);
    pf::ui::View* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 80)));
    pf::ui::View* other = content->addSubview(std::make_unique<VXRegexEditor>(pf::makeRect(10, 50, 240, 22)));
    auto* field = static_cast<VXTarsinRegexField*>(
        content->addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(10, 10, 240, 22))));
    field->embed();
    field->setHasInsertPopup(true);
    window.show();
    uitest::settle();
    other->makeFirstResponder();
    // Makes sure the keyboard is with the other editor; otherwise the last checks would pass
    // without anything having moved.
    ASSERT_TRUE(other->isFirstResponder());

    choose(*field->insertMenu(), "Digit");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(fieldPattern(*field), QStringLiteral("\\d"));
}
