// The style-sets window over a store in a scratch library: it lists the
// session's sets and styles, adds, duplicates and deletes them, renames them
// in place (a slow click on the selected row, Return commits, Escape
// cancels, an empty or taken name refused); the character style editor
// changes a style's size and face, Save reaches a document that uses the
// style, Cancel leaves the stored set as it was; the paragraph style editor
// steps to the next style and its save waits for the session.

#include "window/styles/VXCharacterStyleEditor.h"
#include "window/styles/VXListStyleEditor.h"
#include "window/styles/VXPageStyleEditor.h"
#include "window/styles/VXParagraphStyleEditor.h"
#include "window/styles/VXStyleSetsWindow.h"

#include "controls/popups/VXSizePopup.h"
#include "palettes/character/VXCharacterAttributesUIController.h"

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// "Lead" and "Note" (character, Lead 12 points in a regular face), "Body"
// and "Quote" (paragraph, Quote followed by Body), nothing of the other kinds.
pf::Ref<VXStyleSet> styleSetsWindowTestSet(const QString& name)
{
    auto lead = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    // Size and face both go into variation 0, the one that the plain text run in the save test
    // resolves to 12 points.
    lead->setMainFontSizeInVariation(12, 0);
    lead->setMainFontInVariation(VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("Serif"), QStringLiteral("Regular")).get(), 0);
    auto note = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Note"));
    auto body = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    auto quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
    // The following style is kept by name, wrapped in an optional, not as a pointer. Renaming Body
    // therefore has to rewrite this value in Quote, which a test below checks.
    quote->setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::str("Body")).get(), xml_x_next_style_name);
    // The lists are indexed by kind. Kinds left unfilled give a set without such styles, which is
    // what the window's message about missing categories needs.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = pf::Array::withObjects({pf::Ref<pf::Object>(lead), pf::Ref<pf::Object>(note)});
    lists[size_t(VXStyleKind::Paragraph)] = pf::Array::withObjects({pf::Ref<pf::Object>(body), pf::Ref<pf::Object>(quote)});
    // Every call makes a new set ID, so Letter and Report stay two sets although their styles have
    // the same names. Locking state 0 leaves the set open to changes; the tests use 1 to lock it.
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(name, VXStyleSet::generateUniqueStyleSetID(),
                                                                       VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

// The size chosen in the editor's own size pop-up, as the person chooses it.
void chooseCharacterEditorSize(VXCharacterStyleEditor& editor, double size)
{
    VXCharacterAttributesUIController* controls = editor.attributeWidgets();
    // The pop-up is given the size before the controller's action runs, the same order as when a
    // person picks an item.
    controls->outlets().main_size->adjustToSize(size);
    controls->main_size();
}

QStringList listedNames(VXTableView* table)
{
    // The names come from the data source in row order, so the result is what the list would show,
    // without depending on painting. A table without rows gives an empty list.
    QStringList names;
    for (uint64_t row = 0; row < table->numberOfRows(); ++row)
        names << table->dataSource()->stringForRowTableView(int64_t(row), *table);
    return names;
}

// Every file of the library's style sets with its bytes.
QByteArray styleSetFolderBytes()
{
    QByteArray bytes;
    QDirIterator files(VXAssetAccessor::libraryFolder(), QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    // QDirIterator promises no order. Without sorting, two snapshots of an unchanged folder could
    // differ.
    paths.sort();
    for (const QString& path : paths) {
        // The whole path is searched, so files lying inside a .styleset folder are counted too.
        if (!path.contains(QLatin1String(".styleset")))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The path goes in with the bytes, so that an added, removed or renamed file changes the
        // snapshot as well as changed contents do.
        bytes += path.toUtf8() + '\n' + file.readAll() + '\n';
    }
    return bytes;
}

// Three layers are stacked here: the store with its files, a session that edits working copies of
// the store's sets, and the window over that session. What the window changes stays in the session
// until saveButton() carries it to the store, so tests compare the window's lists with store_
// before and after.
class StyleSetsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this comes ahead of
        // the window.
        uitest::application();
        VXTarsinDocumentFormat::registerShared();
        // Clearing the setting makes the store start from the default and not from a value left in
        // the user defaults.
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        store_ = std::make_unique<VXStyleSetManager>();
        for (const char* name : {"Letter", "Report"}) {
            auto set = styleSetsWindowTestSet(QString::fromLatin1(name));
            store_->addStyleSet(set.get());
        }
        // The sets are written out before the session begins, so that the folder already has files
        // for the byte comparison in the Cancel test.
        store_->storeStyleSets();
        session_ = std::make_unique<VXStyleSetEditor>(store_.get());
        window_ = std::make_unique<VXStyleSetsWindow>(*session_);
        // Refusals are counted instead of sounded; tests check beeps_ to tell a refused action
        // from one that quietly did nothing.
        window_->beep = [this] { ++beeps_; };
        window_->showForDocument(nullptr);
        uitest::settle();
    }
    void TearDown() override
    {
        // A test that did not save or cancel still has its session running, so it is ended while
        // the window is alive to do it.
        if (session_->inSession())
            window_->cancelButton();
        // The window was built on the session and the session on a raw pointer to the store, so
        // they are taken down in the reverse order of their making.
        window_.reset();
        session_.reset();
        store_.reset();
    }
    VXSoftEditTableView* characters() const { return window_->stylesTable(VXStyleKind::Character); }
    VXSoftEditTableView* paragraphs() const { return window_->stylesTable(VXStyleKind::Paragraph); }
    // Types the name into the row's field and ends it with Return or Escape.
    void typeName(VXSoftEditTableView* table, int64_t row, const QString& name, bool commit = true)
    {
        table->editRow(row);
        ASSERT_TRUE(table->isEditing());
        // Key events have to go to the widget that takes the typing, which may be the editor's
        // focus proxy and not the editor widget itself.
        QWidget* field = table->fieldEditor()->nativeWidget()->focusProxy() ? table->fieldEditor()->nativeWidget()->focusProxy()
                                                                              : table->fieldEditor()->nativeWidget();
        // The search goes on to children that accept focus, and the last one found wins. The range
        // is evaluated once, so assigning field inside the loop does not change which children are
        // visited.
        for (QWidget* child : field->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                field = child;
        // Selecting all and deleting first makes the typed name replace the old one. With an empty
        // name nothing is typed afterwards, and the field is left empty for the refusal case.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
        // Return asks for the name to be taken, Escape for it to be dropped. Whether Return
        // succeeds is for the caller to check, since the name may be refused.
        QTest::keyClick(field, commit ? Qt::Key_Return : Qt::Key_Escape);
        uitest::settle();
    }

    // Members are destroyed in reverse order, so the sandboxed home, declared first, outlasts the
    // store that writes into it.
    pftest::SandboxedHome home_;
    std::unique_ptr<VXStyleSetManager> store_;
    std::unique_ptr<VXStyleSetEditor> session_;
    std::unique_ptr<VXStyleSetsWindow> window_;
    int beeps_ = 0;
};

} // namespace

TEST_F(StyleSetsWindowTest, ListsTheSetsAndTheSelectedSetsStylesAndTellsWhatTheSetLacks)
{
    EXPECT_EQ(listedNames(window_->setsTable()), (QStringList{"Letter", "Report"}));
    // Opening the window selects the first set, so the style lists checked next are Letter's.
    EXPECT_EQ(window_->setsTable()->selectedRow(), 0);
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note"}));
    EXPECT_EQ(listedNames(paragraphs()), (QStringList{"Body", "Quote"}));
    EXPECT_TRUE(listedNames(window_->stylesTable(VXStyleKind::Page)).isEmpty());
    // The test set has character and paragraph styles but no page style or other kind, so the
    // window reports it as incomplete.
    EXPECT_TRUE(window_->message().startsWith("A style set must have at least one style in every category."));
    EXPECT_FALSE(window_->message().contains("locked"));

    // Row -1 means no selection. Without a current set the style lists must empty, and there is
    // nothing for the message to complain about.
    window_->setsTable()->setSelectedRowNotify(-1, true);
    EXPECT_TRUE(listedNames(characters()).isEmpty());
    EXPECT_TRUE(window_->message().isEmpty());
}

TEST_F(StyleSetsWindowTest, StylesAreAddedDuplicatedAndDeletedButTheLastOfAKindStays)
{
    window_->addStyle(VXStyleKind::Character);
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note", "untitled style"}));
    // A new style's name is being edited at once.
    EXPECT_TRUE(characters()->isEditing());
    EXPECT_EQ(characters()->editedRow(), 2);
    // Ending the edit with true accepts the offered name as it stands, so the row keeps "untitled
    // style" for the checks below.
    characters()->endEditing(true);

    characters()->setSelectedRowNotify(0, false);
    window_->duplicateStyle(VXStyleKind::Character);
    // The copy goes to the end of the list, not beside Lead: row 0 is duplicated and the new style
    // is row 3.
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note", "untitled style", "Lead copy"}));
    auto* styles = window_->currentStyles(VXStyleKind::Character);
    // The copy needs an ID of its own; with Lead's ID the two styles could not be told apart by
    // it.
    EXPECT_NE(styles->styleAtIndex(3)->styleID(), styles->styleAtIndex(0)->styleID());
    characters()->endEditing(false);

    characters()->setSelectedRowNotify(3, false);
    window_->deleteStyle(VXStyleKind::Character);
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note", "untitled style"}));
    // Row 3 was the last one, so after its deletion the selection falls back to the new last row,
    // 2.
    EXPECT_EQ(characters()->selectedRow(), 2);

    paragraphs()->setSelectedRowNotify(1, false);
    window_->deleteStyle(VXStyleKind::Paragraph);
    EXPECT_EQ(listedNames(paragraphs()), (QStringList{"Body"}));
    // Body is now the only paragraph style. This second deletion is refused, and it accounts for
    // the single beep: the deletions before it were allowed.
    window_->deleteStyle(VXStyleKind::Paragraph);
    EXPECT_EQ(listedNames(paragraphs()), (QStringList{"Body"}));
    EXPECT_EQ(beeps_, 1);

    // Nothing reached the store; Save carries it all.
    EXPECT_EQ(store_->styleSets()[0]->characterStylesArray()->count(), 2u);
    // The store still had two character styles a moment ago. Saving brings it to three (Lead, Note
    // and the untitled one) and takes Quote out of the paragraph styles.
    window_->saveButton();
    EXPECT_EQ(store_->styleSets()[0]->characterStylesArray()->count(), 3u);
    EXPECT_EQ(store_->styleSets()[0]->paragraphStylesArray()->count(), 1u);
}

TEST_F(StyleSetsWindowTest, SetsAreAddedDuplicatedAndDeletedWithinTheSession)
{
    window_->duplicateStyleSet();
    ASSERT_EQ(window_->setsTable()->numberOfRows(), 3u);
    // The window selects the copy it made. Its row is read, not assumed, so the test does not
    // depend on where in the list copies are put.
    const int64_t copyRow = window_->setsTable()->selectedRow();
    // Set names must be unique, so the copy cannot simply be called Letter again; its styles,
    // however, keep their names.
    EXPECT_NE(listedNames(window_->setsTable())[int(copyRow)], "Letter");
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note"}));
    window_->addStyleSet();
    EXPECT_EQ(window_->setsTable()->numberOfRows(), 4u);
    // The count goes 2, 3, 4 and back to 3, all within the session.
    window_->deleteStyleSet();
    EXPECT_EQ(window_->setsTable()->numberOfRows(), 3u);
    window_->cancelButton();
    // Cancelling throws away the duplicate along with the rest, so the store has the two sets it
    // began with.
    EXPECT_EQ(store_->styleSets().size(), 2u);
}

TEST_F(StyleSetsWindowTest, ReturnCommitsARenameEscapeCancelsItAndAnEmptyOrTakenNameIsRefused)
{
    // A row says what is typed, how the edit ends, which name must be left in the list, and how
    // many beeps that takes. A cancelled edit is silent; a refused one beeps once.
    struct Case {
        const char* typed;
        bool commit;
        const char* kept;
        int beeps;
    } cases[] = {
        {"Caption", true, "Caption", 0},  // Return commits
        {"Marginal", false, "Lead", 0},   // Escape cancels
        {"", true, "Lead", 1},            // an empty name is refused
        {"Note", true, "Lead", 1},        // as is another style's name
    };
    for (const Case& c : cases) {
        // The session is started afresh for each case. Otherwise "Caption" from the first case
        // would still be there and the later ones, which expect "Lead", would fail.
        window_->cancelButton();
        window_->showForDocument(nullptr);
        beeps_ = 0;
        typeName(characters(), 0, QString::fromUtf8(c.typed), c.commit);
        EXPECT_FALSE(characters()->isEditing()) << c.typed;
        EXPECT_EQ(listedNames(characters()).value(0), c.kept) << c.typed;
        EXPECT_EQ(beeps_, c.beeps) << c.typed;
    }
    // Set names are refused the same way; a new one is taken.
    typeName(window_->setsTable(), 0, "Report");
    // Report is the name of the second set, so the first row must keep Letter.
    EXPECT_EQ(listedNames(window_->setsTable()).value(0), "Letter");
    typeName(window_->setsTable(), 0, "Memo");
    EXPECT_EQ(listedNames(window_->setsTable()).value(0), "Memo");

    window_->saveButton();
    QStringList stored;
    // The names are read from the store and not from the window, to show that Save carried the
    // rename out of the session.
    for (const auto& set : store_->styleSets())
        stored << set->name();
    EXPECT_EQ(stored, (QStringList{"Memo", "Report"}));
}

TEST_F(StyleSetsWindowTest, RenamingAParagraphStyleKeepsTheStylesThatFollowIt)
{
    // Row 0 is Body, the style that Quote names as its next one.
    typeName(paragraphs(), 0, "Text");
    auto* quote = static_cast<VXParagraphStyle*>(window_->currentStyles(VXStyleKind::Paragraph)->styleAtIndex(1));
    auto* next = static_cast<VXOptional*>(quote->attributeForKey(xml_x_next_style_name));
    ASSERT_TRUE(next);
    // The value was the string "Body" when the set was built. If the rename changed only Body
    // itself, Quote would now point to a name that no longer exists.
    EXPECT_EQ(static_cast<pf::String*>(next->object())->value(), "Text");
}

TEST_F(StyleSetsWindowTest, ASlowSecondClickOnTheSelectedRowStartsARenameAndOtherClicksDoNot)
{
    window_->window()->makeKeyAndShow();
    // Focus is put in another list on purpose, so that the first click on the characters list has
    // to fetch it.
    window_->setsTable()->makeFirstResponder();
    uitest::settle();
    QWidget* widget = characters()->nativeWidget();
    // Clicks are counted by the events' times, which the test's presses
    // keep apart: the second press of a double click comes as the double
    // click the window system tells.
    auto click = [widget](int y, bool second = false) {
        // The release is queued before the press is sent. It is thus delivered even if handling
        // the press runs an event loop of its own until the button comes up.
        QTimer::singleShot(20, widget, [widget, y] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, y)); });
        if (second)
            QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        else
            QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        uitest::settle(0.02);
    };
    // The first row is selected, but this click only brings the list the focus.
    ASSERT_EQ(characters()->selectedRow(), 0);
    click(5);
    // A rename starts after a delay, so the test has to wait before it can say that none began.
    uitest::settle(0.4);
    EXPECT_TRUE(characters()->isFirstResponder());
    EXPECT_FALSE(characters()->isEditing());
    // The y position is taken from the second row's own rectangle, five points down, so the click
    // lands in that row whatever the row height.
    const int secondRow = int(characters()->itemRectForRowIndex(1).origin.y) + 5;
    click(secondRow);  // selects the row
    // This pause also keeps the next click apart from this one, so that the two do not count as a
    // double click.
    uitest::settle(0.5);
    EXPECT_EQ(characters()->selectedRow(), 1);
    EXPECT_FALSE(characters()->isEditing());
    click(secondRow);  // the selected row, once
    // The row was selected and the list already had the focus, so this single click is the one
    // case that leads to a rename.
    uitest::settle(0.4);
    ASSERT_TRUE(characters()->isEditing());
    EXPECT_EQ(characters()->editedRow(), 1);
    // The edit is dropped without a change, and the pause after it separates these clicks from the
    // double click that follows.
    characters()->endEditing(false);
    uitest::settle(0.5);

    // A double click opens the editor rather than renaming.
    int opened = 0;
    // The usual editor maker is replaced by one that counts its calls. didShow cancels the editor
    // as soon as it is shown, so the test is not left waiting for a person to close it.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Character, [&](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) {
        ++opened;
        auto editor = pf::make<VXCharacterStyleEditor>(static_cast<VXCharacterStyle*>(style), set, owner);
        editor->didShow = [](VXCharacterStyleEditor& e) { e.cancelButton(); };
        return pf::Ref<VXStyleEditor>(editor);
    });
    // The first press on the selected row would by itself start a rename once the delay is over.
    // The second must call that off, hence the check that no edit is running.
    click(secondRow);
    click(secondRow, true);
    uitest::settle(0.4);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(characters()->isEditing());

    // Without an editor for the kind, a double click opens nothing and
    // starts no rename.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Character, nullptr);
    uitest::settle(0.5);
    click(secondRow);
    click(secondRow, true);
    uitest::settle(0.4);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::Character).empty());
    EXPECT_FALSE(characters()->isEditing());
    characters()->endEditing(false);
    // The registry of makers is static and shared with the other tests, so the usual maker has to
    // be put back.
    VXCharacterStyleEditor::registerWithStyleSetEditor();

    // A locked set renames nothing.
    window_->currentStyles(VXStyleKind::Character);
    // The lock is set directly on the working copy, without the window's checkbox, so the refusal
    // must come from the set's state when the click arrives.
    session_->currentEditableSet()->editableSet()->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    uitest::settle(0.5);
    click(secondRow);
    uitest::settle(0.4);
    EXPECT_FALSE(characters()->isEditing());
}

// Edit is offered for exactly the kinds whose styles have an editor; a
// press on another kind's Edit beeps and opens nothing.
TEST_F(StyleSetsWindowTest, EditIsEnabledOnlyForTheKindsWithAnEditor)
{
    const std::vector<VXStyleKind> withEditor = {VXStyleKind::Character, VXStyleKind::Paragraph, VXStyleKind::List,
                                                 VXStyleKind::Section, VXStyleKind::Note, VXStyleKind::Page,
                                                 VXStyleKind::Autotitle, VXStyleKind::Table,
                                                 VXStyleKind::Index};
    for (VXStyleKind kind : VXAllStyleKinds) {
        const bool expected = std::find(withEditor.begin(), withEditor.end(), kind) != withEditor.end();
        // The registry and the button are checked side by side: a button enabled without a maker
        // would offer an edit that cannot open.
        EXPECT_EQ(VXStyleSetEditor::hasEditorMaker(kind), expected) << VXStyleKindIndex(kind);
        ASSERT_TRUE(window_->editStyleButton(kind));
        EXPECT_EQ(window_->editStyleButton(kind)->isEnabled(), expected) << VXStyleKindIndex(kind);
    }
    // A kind losing its editor loses its Edit, and pressing it anyway beeps.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Paragraph, nullptr);
    // The button is brought up to date by this call, which the test makes after changing the
    // registry, both here and when the maker is restored.
    window_->adjustEditButtons();
    EXPECT_FALSE(window_->editStyleButton(VXStyleKind::Paragraph)->isEnabled());
    // A row is selected first, so the beep can only come from the missing editor and not from a
    // missing selection.
    paragraphs()->setSelectedRowNotify(0, false);
    window_->editStyle(VXStyleKind::Paragraph);
    EXPECT_EQ(beeps_, 1);
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::Paragraph).empty());
    VXParagraphStyleEditor::registerWithStyleSetEditor();
    window_->adjustEditButtons();
    EXPECT_TRUE(window_->editStyleButton(VXStyleKind::Paragraph)->isEnabled());
}

// From the keyboard: the arrows move a list's selection within its rows and
// Return opens the selected style's editor, as a double click does; Return
// in the list of a kind without an editor opens nothing.
TEST_F(StyleSetsWindowTest, ArrowsMoveTheSelectionAndReturnOpensTheSelectedStylesEditor)
{
    // The list is made first responder and then handed the key event directly, so no widget event
    // has to be routed through the window.
    auto key = [](VXSoftEditTableView* table, pf::ui::Key which) {
        table->makeFirstResponder();
        pf::ui::KeyEvent event;
        event.key = which;
        table->keyDown(event);
    };
    paragraphs()->setSelectedRowNotify(0, false);
    // At the first row Up stays at 0; the selection neither wraps round nor becomes empty.
    key(paragraphs(), pf::ui::Key::Up);
    EXPECT_EQ(paragraphs()->selectedRow(), 0);
    key(paragraphs(), pf::ui::Key::Down);
    EXPECT_EQ(paragraphs()->selectedRow(), 1);
    // The second Down is pressed on the last of two rows, so the selection stays at row 1.
    key(paragraphs(), pf::ui::Key::Down);
    EXPECT_EQ(paragraphs()->selectedRow(), int64_t(paragraphs()->numberOfRows()) - 1);

    // A list style of its own for the set, its name left as it comes.
    VXSoftEditTableView* lists = window_->stylesTable(VXStyleKind::List);
    // The set comes without list styles, so one is added to have something to open. The name edit
    // that begins with it must end before Return is sent, or the key would not mean opening the
    // editor.
    window_->addStyle(VXStyleKind::List);
    lists->endEditing(false);
    ASSERT_GT(lists->numberOfRows(), 0u);
    lists->setSelectedRowNotify(0, false);
    QString opened;
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::List, [&opened](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) {
        auto editor = pf::make<VXListStyleEditor>(static_cast<VXListStyle*>(style), set, owner);
        // The title is noted before cancelling, because the editor is finished by the time key()
        // returns. An empty string would mean that no editor was shown.
        editor->didShow = [&opened](VXListStyleEditor& e) {
            opened = e.window()->title();
            e.cancelButton();
        };
        return pf::Ref<VXStyleEditor>(editor);
    });
    key(lists, pf::ui::Key::Return);
    EXPECT_EQ(opened, QStringLiteral("List Style: ") + window_->currentStyles(VXStyleKind::List)->styleAtIndex(0)->styleName());
    // A cancelled editor must also leave the session's list of open editors.
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::List).empty());
    VXListStyleEditor::registerWithStyleSetEditor();

    // A page style opens the page style editor (its list lies outside the
    // offscreen window's focus: the double click's path, which Return takes).
    VXSoftEditTableView* pages = window_->stylesTable(VXStyleKind::Page);
    window_->addStyle(VXStyleKind::Page);
    pages->endEditing(false);
    ASSERT_GT(pages->numberOfRows(), 0u);
    pages->setSelectedRowNotify(0, false);
    opened.clear();
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Page, [&opened](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) {
        auto editor = pf::make<VXPageStyleEditor>(static_cast<VXPageStyle*>(style), set, owner);
        editor->didShow = [&opened](VXPageStyleEditor& e) {
            opened = e.window()->title();
            e.cancelButton();
        };
        return pf::Ref<VXStyleEditor>(editor);
    });
    // The data source is called directly with row 0, so an empty mouse event is enough: the row is
    // passed and need not be found from a position.
    pages->dataSource()->tableViewDoubleClickInRowIndexEvent(*pages, 0, pf::ui::MouseEvent{});
    EXPECT_EQ(opened, QStringLiteral("Page Style: ") + window_->currentStyles(VXStyleKind::Page)->styleAtIndex(0)->styleName());
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::Page).empty());
    VXPageStyleEditor::registerWithStyleSetEditor();

    // A kind without an editor opens nothing.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Page, nullptr);
    pages->dataSource()->tableViewDoubleClickInRowIndexEvent(*pages, 0, pf::ui::MouseEvent{});
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::Page).empty());
    VXPageStyleEditor::registerWithStyleSetEditor();
    // Opening by double click or Return is silent when the kind has no editor, unlike the Edit
    // command, which beeps in that case.
    EXPECT_EQ(beeps_, 0);
}

TEST_F(StyleSetsWindowTest, TheCharacterEditorsSaveReachesADocumentUsingTheStyleAndCancelChangesNothing)
{
    VXStyleSet* letter = store_->styleSets()[0].get();
    auto* lead = static_cast<VXCharacterStyle*>(letter->characterStylesArray()->styleAtIndex(0));
    // The run refers to the store's own Lead and not to a working copy. The document therefore
    // keeps showing 12 points while the session edits, and sees the new size once the store's
    // style is updated.
    auto text = pf::AttributedString::create(QStringLiteral("Dear Sir"),
                                             pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(lead)}}));
    auto document = VXTarsinDocumentModel::initWithText(text.get());
    // The attributes are resolved anew at each call, so a result is never left over from before a
    // save.
    auto resolvedRun = [&] {
        return VXAppliedCharacterAttributes::appliedAttributesWithAttributes(document->mainTextString()->attributesAtIndex(0, nullptr));
    };
    ASSERT_EQ(resolvedRun()->mainFontSize()->doubleValue(), 12);

    // Cancel: the stored packages stay as they were, byte for byte.
    const QByteArray before = styleSetFolderBytes();
    // An empty snapshot would make the later comparison true without proving anything.
    ASSERT_FALSE(before.isEmpty());
    characters()->setSelectedRowNotify(0, false);
    // The steps are run from didShow, while the editor is up. They are captured by value because
    // the registered maker stays in place after this call has returned.
    auto run = [&](std::function<void(VXCharacterStyleEditor&)> steps) {
        VXStyleSetEditor::registerEditorMaker(VXStyleKind::Character, [steps](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) {
            auto editor = pf::make<VXCharacterStyleEditor>(static_cast<VXCharacterStyle*>(style), set, owner);
            editor->didShow = steps;
            return pf::Ref<VXStyleEditor>(editor);
        });
        window_->editStyle(VXStyleKind::Character);
    };
    run([](VXCharacterStyleEditor& e) {
        // An existing style opens with nothing to save; Save becomes available only with the first
        // change, the size set below.
        EXPECT_FALSE(e.saveEnabled());
        EXPECT_TRUE(e.jumpButtonsShown());
        chooseCharacterEditorSize(e, 24);
        EXPECT_TRUE(e.saveEnabled());
        e.cancelButton();
    });
    // The session is saved although the editor was cancelled. Equal bytes afterwards show that the
    // 24 points never got from the editor into the session's set.
    window_->saveButton();
    EXPECT_EQ(styleSetFolderBytes(), before);
    EXPECT_EQ(resolvedRun()->mainFontSize()->doubleValue(), 12);

    // Save: the size and the bold face reach the document's run.
    window_->showForDocument(nullptr);
    characters()->setSelectedRowNotify(0, false);
    run([](VXCharacterStyleEditor& e) {
        chooseCharacterEditorSize(e, 18);
        // The face is set through the editor's attribute entry instead of a control, so the save
        // below has to carry two changes, size and font.
        e.setCurrentCharacterAttribute(
            kCharacterMainFontKey, VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("Serif"), QStringLiteral("Bold")));
        EXPECT_EQ(e.window()->title(), "Character Style: Lead");
        e.saveButton();
    });
    // The working copy holds it until the session is saved.
    EXPECT_EQ(resolvedRun()->mainFontSize()->doubleValue(), 12);
    // There are two saves to go through: the editor's put the change into the session's copy, and
    // this one takes it to the store, its files and the document's run.
    window_->saveButton();
    auto resolved = resolvedRun();
    EXPECT_EQ(resolved->mainFontSize()->doubleValue(), 18);
    // Font families name their faces differently, so the face is reduced to its generic name
    // before it is compared.
    EXPECT_EQ(VXCharacterFont::faceNameToGenericFaceName(resolved->mainFont()->faceName()), "Bold");
    EXPECT_NE(styleSetFolderBytes(), before);
    VXCharacterStyleEditor::registerWithStyleSetEditor();
}

TEST_F(StyleSetsWindowTest, AParagraphStyleEditorStepsToTheNextStyleAndItsSaveWaitsForTheSession)
{
    VXStyleSet* letter = store_->styleSets()[0].get();
    // This is the store's Quote, while the editor works on the session's copy. The pointer is kept
    // to watch when the change arrives.
    auto* quote = static_cast<VXParagraphStyle*>(letter->paragraphStylesArray()->styleAtIndex(1));
    ASSERT_EQ(quote->styleName(), "Quote");
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Paragraph, [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) {
        auto editor = pf::make<VXParagraphStyleEditor>(static_cast<VXParagraphStyle*>(style), set, owner);
        editor->didShow = [](VXParagraphStyleEditor& e) {
            EXPECT_TRUE(e.jumpButtonsShown());
            EXPECT_EQ(e.window()->title(), "Paragraph Style: Body");
            // Stepping keeps the same editor and turns it to the following style. The window title
            // and name field must both follow, as the attribute set next belongs to the style then
            // shown.
            e.nextStyle();
            EXPECT_EQ(e.window()->title(), "Paragraph Style: Quote");
            EXPECT_EQ(e.nameField()->stringValue(), "Quote");
            e.setCurrentParagraphAttribute(xml_space_above, VXFloat::floatWithNumber(18));
            e.saveButton();
        };
        return pf::Ref<VXStyleEditor>(editor);
    });
    // Row 0 is Body, so the editor has to step once to reach Quote at row 1.
    paragraphs()->setSelectedRowNotify(0, false);
    window_->editStyle(VXStyleKind::Paragraph);
    // The editor has already run and closed inside editStyle(), so the maker can be restored here.
    VXParagraphStyleEditor::registerWithStyleSetEditor();
    EXPECT_TRUE(session_->styleEditors(VXStyleKind::Paragraph).empty());
    auto spaceAbove = [quote] {
        auto* space = pf::as<VXFloat>(quote->attributeForKey(xml_space_above));
        // A style without this attribute, or with a value of another type, counts as 0, which
        // still differs from the 18 set in the editor.
        return space ? space->number() : 0;
    };
    // The working copy holds it until the session is saved.
    EXPECT_NE(spaceAbove(), 18);
    // Ending the session carries the 18 over to the store's Quote, on the same object that was
    // read before.
    window_->saveButton();
    EXPECT_EQ(spaceAbove(), 18);
}

TEST(CharacterStyleEditor, AnEmptyNameIsNeverStoredAndALockedSetChangesNothing)
{
    uitest::application();
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    auto set = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Locked"), VXStyleSet::generateUniqueStyleSetID(), VXStyleSetLockingState::lockingStateWithValue(0), lists);
    // The editor is given no session, so there are no neighbouring styles to step to and the jump
    // buttons stay hidden.
    auto editor = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
    int beeps = 0;
    // The responder answers the alert in place of a person and counts it. It captures a local by
    // reference, so the previous responder is kept and put back at the end.
    const auto previous = pf::ui::Alert::setResponder([&beeps](const pf::ui::Alert& alert) {
        EXPECT_EQ(alert.messageText, "Locked style set");
        ++beeps;
        return 0;
    });
    editor->didShow = [&](VXCharacterStyleEditor& e) {
        EXPECT_FALSE(e.jumpButtonsShown());
        EXPECT_TRUE(e.createShown());
        // For a new style Save is offered straight away, before anything has been changed; an
        // existing one has to be changed first.
        EXPECT_TRUE(e.saveEnabled());
        e.nameField()->setStringValue("");
        // styleName() is what the name field runs when its text is entered. The empty text is
        // refused without an alert, and the working copy keeps "Lead".
        e.styleName();
        EXPECT_EQ(e.workingCopy()->styleName(), "Lead");
        e.nameField()->setStringValue("Caption");
        e.styleName();
        EXPECT_EQ(e.window()->title(), "Character Style: Caption");
        // The set is locked while the editor is already open, so the lock has to be looked at with
        // every change and not just on opening.
        set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
        e.nameField()->setStringValue("Other");
        e.styleName();
        // "Other" is turned down and "Caption", entered before the lock, remains. Save is off as
        // well, since it would write into a locked set.
        EXPECT_EQ(e.workingCopy()->styleName(), "Caption");
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    };
    // The argument true opens the style as a new one. The result is false because the session
    // ended by Cancel.
    EXPECT_FALSE(editor->runEditingSession(true));
    pf::ui::Alert::setResponder(previous);
    // The one alert belongs to "Other". The style passed in is still called "Lead", as the names
    // went into the working copy alone.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(style->styleName(), "Lead");
}

TEST_F(StyleSetsWindowTest, ANewStyleFirstBringsTheKindsItStandsOnIntoAnEmptySet)
{
    // A new set has no styles of any kind, so whatever appears below was brought in by addStyle().
    window_->addStyleSet();
    // The order of the cases matters, because they all fill the same set. A kind is brought along
    // only while it is missing: 4 kinds come with Page, 2 with Index, and 1 each with the last
    // three, which makes all nine.
    struct Case {
        VXStyleKind kind;
        std::vector<VXStyleKind> alsoAdded;
    } cases[] = {
        {VXStyleKind::Page, {VXStyleKind::Autotitle, VXStyleKind::Character, VXStyleKind::Paragraph}},
        {VXStyleKind::Index, {VXStyleKind::Section}},
        {VXStyleKind::Note, {}},
        {VXStyleKind::List, {}},
        {VXStyleKind::Table, {}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> before;
        // A kind may have no style array yet; that counts as zero.
        for (VXStyleKind kind : VXAllStyleKinds)
            before.push_back(window_->currentStyles(kind) ? window_->currentStyles(kind)->count() : 0);
        window_->addStyle(c.kind);
        for (VXStyleKind kind : VXAllStyleKinds) {
            // The counts are unsigned, so a list that shrank would give a huge difference and
            // fail, just as one that grew by too much.
            const size_t grew = window_->currentStyles(kind)->count() - before[size_t(VXStyleKindIndex(kind))];
            // Growth by one is expected for the added kind and those listed with it. All others
            // must stay as they were, including kinds filled by an earlier case.
            const bool expected = kind == c.kind || std::find(c.alsoAdded.begin(), c.alsoAdded.end(), kind) != c.alsoAdded.end();
            EXPECT_EQ(grew, expected ? 1u : 0u) << VXStyleKindIndex(c.kind) << " " << VXStyleKindIndex(kind);
        }
        EXPECT_EQ(listedNames(window_->stylesTable(c.kind)).value(0), "untitled style");
    }
    // Every kind has a style now: the set is whole.
    EXPECT_TRUE(window_->session().currentEditableSet()->editableSet()->isValidStyleSet());
    // The message names what a set lacks or that it is locked, so for a whole, unlocked set it is
    // empty.
    EXPECT_TRUE(window_->message().isEmpty());
}

TEST_F(StyleSetsWindowTest, ALockedSetKeepsItsStylesAndSaysSoBelowWhatItLacks)
{
    // Setting the button changes only its state; lockedCheckbox() is the action that reads it and
    // applies the lock. Unlocking below takes the same two steps.
    window_->lockedButton()->setOn(true);
    window_->lockedCheckbox();
    EXPECT_TRUE(window_->session().currentEditableSet()->isLocked());
    // The set is still incomplete, so the text about missing kinds stays and the locked sentence
    // is added as the last of three lines.
    EXPECT_EQ(window_->message().split('\n').size(), 3);
    EXPECT_TRUE(window_->message().endsWith("This style set is locked, you cannot modify a locked set"));
    EXPECT_FALSE(window_->addStyleButton(VXStyleKind::Character)->isEnabled());
    window_->addStyle(VXStyleKind::Character);
    // Adding and deleting are both refused, with one beep each, which makes the two counted below.
    // Asking whether a row can be edited is only a question and does not beep.
    window_->deleteStyle(VXStyleKind::Character);
    EXPECT_EQ(listedNames(characters()), (QStringList{"Lead", "Note"}));
    EXPECT_FALSE(window_->softEditTableViewCanEditRow(*characters(), 0));
    EXPECT_EQ(beeps_, 2);

    window_->lockedButton()->setOn(false);
    window_->lockedCheckbox();
    EXPECT_TRUE(window_->addStyleButton(VXStyleKind::Character)->isEnabled());
    // Once unlocked, the message must lose its last line while the rest may stay.
    EXPECT_FALSE(window_->message().contains("locked"));
    // A document's own set can be made global; a global one cannot.
    EXPECT_FALSE(window_->makeGlobalButton()->isEnabled());
}

TEST(CharacterStyleEditor, TheVariationListMarksTheDefinedVariationsAndAChoiceOfOneChangesNothing)
{
    uitest::application();
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    // Two variations are defined, at index 0 and 1. The palette's letters count from A, so these
    // are A and B, and index 2 is C.
    style->setMainFontSizeInVariation(12, 0);
    style->setMainFontSizeInVariation(14, 1);
    // The editor gets neither a set nor a session here; it works from the style alone.
    auto editor = pf::make<VXCharacterStyleEditor>(style.get(), nullptr, nullptr);
    // The list marks a defined variation by showing its row in bold. All eight rows are asked, and
    // the result holds the indexes of the marked ones.
    auto ticked = [](VXCharacterStyleEditor& e) {
        std::vector<int> rows;
        for (int64_t row = 0; row < 8; ++row)
            if (e.variationList()->dataSource()->tableViewRowIsBold(*e.variationList(), row))
                rows.push_back(int(row));
        return rows;
    };
    editor->didShow = [&](VXCharacterStyleEditor& e) {
        EXPECT_EQ(ticked(e), (std::vector<int>{0, 1}));
        // The palette shows variation C: the list follows, nothing is changed.
        e.setCurrentCharacterAttribute(kCharacterStyleVariationKey, VXCharacterStyleVariation::characterStyleVariationWithValue(2));
        EXPECT_EQ(e.currentVariation(), 2);
        EXPECT_EQ(e.variationList()->selectedRow(), 2);
        // Choosing a variation only changes which one is shown. If it counted as an edit, Save
        // would come on and C would be marked as defined without having any attributes.
        EXPECT_FALSE(e.saveEnabled());
        EXPECT_EQ(ticked(e), (std::vector<int>{0, 1}));
        EXPECT_FALSE(e.resetOneVariationButton()->isEnabled());
        // Giving C a size of its own defines it, so its row is marked and there is something to
        // reset.
        chooseCharacterEditorSize(e, 9);
        EXPECT_EQ(ticked(e), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(e.resetOneVariationButton()->isEnabled());
        e.variationTable(-1);  // no selection shows the last variation
        EXPECT_EQ(e.currentVariation(), 7);
        // The call before moved the editor to variation 7, so C must be chosen again, or the reset
        // would be applied to the wrong variation.
        e.variationTable(2);
        e.resetOneVariation();
        EXPECT_EQ(ticked(e), (std::vector<int>{0, 1}));
        e.saveButton();
    };
    // The argument false opens an existing style, and the result is true because the session ended
    // with Save.
    EXPECT_TRUE(editor->runEditingSession(false));
    EXPECT_TRUE(style->hasVariation(1));
    // C was defined and reset again before the save, so it never reaches the style. The 9 points
    // went to C alone, which is why variation 0 still has 12.
    EXPECT_FALSE(style->hasVariation(2));
    EXPECT_EQ(style->mainFontSizeInVariation(0)->doubleValue(), 12);
}

TEST_F(StyleSetsWindowTest, AShortcutGoesToOneStyleOfAKindAndIsTakenFromTheOtherThatHadIt)
{
    // Selecting the row comes first, because the shortcut goes to the style selected in that
    // kind's list. The pop-up's action is then run by hand.
    auto choose = [&](VXStyleKind kind, int64_t row, int item) {
        window_->stylesTable(kind)->setSelectedRowNotify(row, true);
        window_->shortcutPopup(kind)->selectItemAtIndex(item);
        window_->shortcutPopup(kind)->action(*window_->shortcutPopup(kind));
    };
    auto shortcuts = [&](VXStyleKind kind) {
        QStringList found;
        VXStyleSetStyleArray* styles = window_->currentStyles(kind);
        for (size_t i = 0; i < styles->count(); ++i) {
            VXStyle* style = styles->styleAtIndex(i);
            // The shortcut is read from the concrete type, so this helper is good for character
            // and paragraph styles only: any other kind would be cast to the wrong class.
            found << (kind == VXStyleKind::Character ? static_cast<VXCharacterStyle*>(style)->shortcut()
                                                     : static_cast<VXParagraphStyle*>(style)->shortcut());
        }
        return found;
    };
    choose(VXStyleKind::Character, 1, 3);
    EXPECT_EQ(shortcuts(VXStyleKind::Character), (QStringList{"", "3"}));
    EXPECT_EQ(window_->shortcutPopup(VXStyleKind::Character)->indexOfSelectedItem(), 3);
    // Key 3 belongs to Note at this point. Giving it to Lead must clear it there, since one key
    // cannot stand for two styles of a kind.
    choose(VXStyleKind::Character, 0, 3);
    EXPECT_EQ(shortcuts(VXStyleKind::Character), (QStringList{"3", ""}));
    // Paragraph shortcuts have other keys: the characters keep theirs. Their
    // list has no 8, so its eighth item is 9.
    choose(VXStyleKind::Paragraph, 0, 3);
    // Body keeps its 3 although Lead has 3 as well: the rule that a key is taken away holds within
    // one kind.
    choose(VXStyleKind::Paragraph, 1, 8);
    EXPECT_EQ(shortcuts(VXStyleKind::Paragraph), (QStringList{"3", "9"}));
    EXPECT_EQ(shortcuts(VXStyleKind::Character), (QStringList{"3", ""}));
    // "-" takes it away.
    choose(VXStyleKind::Character, 0, 0);
    EXPECT_EQ(shortcuts(VXStyleKind::Character), (QStringList{"", ""}));

    // With the set locked the choice is refused with a beep, and neither style gets the key.
    session_->currentEditableSet()->editableSet()->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    choose(VXStyleKind::Character, 0, 2);
    EXPECT_EQ(shortcuts(VXStyleKind::Character), (QStringList{"", ""}));
    EXPECT_EQ(beeps_, 1);
}

TEST_F(StyleSetsWindowTest, ADraggedStyleMovesInItsListOrIsCopiedOntoAnotherGlobalSet)
{
    const double rowHeight = paragraphs()->rowHeight();
    // The row is written to a pasteboard in memory, so no mouse drag is needed and the same
    // contents can be dropped several times.
    auto drag = [&](VXStyleKind kind, int64_t row) {
        auto pasteboard = std::make_unique<pf::ui::MemoryPasteboard>();
        window_->writeDraggedStyle(kind, row, *pasteboard);
        return pasteboard;
    };
    // Gaps are counted between rows from the top: in a list of two, gap 0 lies above the first
    // row, gap 1 between them and gap 2 below the last.
    auto atGap = [&](int64_t gap) { return pf::Point{20, double(gap) * rowHeight}; };

    auto body = drag(VXStyleKind::Paragraph, 0);
    EXPECT_EQ(paragraphs()->draggingEntered(*body, atGap(2)), pf::ui::DragOperation::Move);
    // A style can be dropped only in the list of its own kind, so the character list turns the
    // paragraph style away.
    EXPECT_EQ(characters()->draggingEntered(*body, atGap(2)), pf::ui::DragOperation::None);
    // Gap 0 is where Body already stands. The drop is accepted all the same and leaves the order
    // as it was.
    EXPECT_TRUE(paragraphs()->performDragOperation(*body, atGap(0)));
    EXPECT_EQ(listedNames(paragraphs()), (QStringList{"Body", "Quote"}));
    // The gap is counted with Body still in its old place. Dropped at gap 2, it leaves row 0,
    // Quote moves up, and Body ends at row 1, where the selection follows it.
    EXPECT_TRUE(paragraphs()->performDragOperation(*body, atGap(2)));
    EXPECT_EQ(listedNames(paragraphs()), (QStringList{"Quote", "Body"}));
    EXPECT_EQ(paragraphs()->selectedRow(), 1);

    // Onto the other set's row a copy goes there (one it lacks: an equal
    // style there would be reused); the current set keeps its own.
    window_->currentStyles(VXStyleKind::Character)->styleAtIndex(1)->setStyleName("Aside");
    auto aside = drag(VXStyleKind::Character, 1);
    // The points lie in the middle of rows 0 and 1. The height comes from the paragraph list, so
    // the sets list is taken to have rows equally high.
    const pf::Point reportRow{20, 1.5 * rowHeight}, letterRow{20, 0.5 * rowHeight};
    // Letter is the set the style comes from, so its own row is no target. Report's row takes a
    // copy and not a move.
    EXPECT_EQ(window_->setsTable()->draggingEntered(*aside, letterRow), pf::ui::DragOperation::None);
    EXPECT_EQ(window_->setsTable()->draggingEntered(*aside, reportRow), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(window_->setsTable()->performDragOperation(*aside, reportRow));
    // The copy goes into the session's version of Report, not into the store's, which would get it
    // with Save.
    VXStyleSet* report = session_->globalSets()[1]->editableSet();
    ASSERT_EQ(report->characterStylesArray()->count(), 3u);
    EXPECT_EQ(report->characterStylesArray()->styleAtIndex(2)->styleName(), "Aside");
    EXPECT_EQ(window_->currentStyles(VXStyleKind::Character)->count(), 2u);

    // The lock is checked on the receiving set too, already while the drag hovers over its row.
    report->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    EXPECT_EQ(window_->setsTable()->draggingEntered(*aside, reportRow), pf::ui::DragOperation::None);
    // A locked current set moves nothing.
    session_->currentEditableSet()->editableSet()->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    EXPECT_FALSE(paragraphs()->performDragOperation(*body, atGap(0)));
}
