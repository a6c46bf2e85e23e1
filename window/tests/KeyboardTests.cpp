// Keys and input-method events sent to the paged view's widget, as the
// window system delivers them, edit the pane's document through its editor:
// the text and selection they leave are those the editing engine gives for
// the same commands.

#include "window/views/VXFieldViewKeyEvents.h"
#include "window/views/VXCommandTable.h"
#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/testing/MultipartEditScript.h"

#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/package/VXDocumentPackage.h"
#include "text-editing/testing/PackageOpening.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "libraries/assets/VXAssetRepo.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "platform/testing/TestSupport.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/String.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The pane of a small document: a paragraph with a footnote, a table of
// two rows and a Hebrew paragraph.
struct KeyboardPane : VXDocumentViewOwner {
    // Declared before the view and so destroyed after it: the view's callbacks reach the model and
    // the editor through this document.
    multipartscript::MultipartEditScriptDocument document;
    VXTextDocumentView view;
    std::vector<uint32_t> functionKeys;

    KeyboardPane()
    {
        uitest::application();
        view.setOwner(this);
    }
    // The destructor's body runs while all members are still alive, so if stopping the view calls
    // its owner, the document and the focus log are there to answer.
    ~KeyboardPane() override { view.stop(); }
    VXTarsinDocumentModel* documentModel() override { return document.model(); }
    // The view gets no planned pages. The tests built on this pane look at text, selection,
    // attributes and callbacks, not at anything drawn.
    const pf::Array* plannedPagesForTextDocumentView(VXTextDocumentView&) override { return nullptr; }
    VXMultipartEditor* multipartEditorForDocumentView(VXTextDocumentView&) override { return document.editor(); }
    // Undo and redo go to the model's undo manager, so Control+Z in a test runs through the view
    // and its owner and not straight to the manager.
    bool canUndoForDocumentView(VXTextDocumentView&) override { return document.model()->undoManager()->undoManager()->canUndo(); }
    bool canRedoForDocumentView(VXTextDocumentView&) override { return document.model()->undoManager()->undoManager()->canRedo(); }
    void undoForDocumentView(VXTextDocumentView&) override { document.model()->undoManager()->undo(); }
    void redoForDocumentView(VXTextDocumentView&) override { document.model()->undoManager()->redo(); }
    void functionKeyForDocumentView(uint32_t number, VXTextDocumentView&) override { functionKeys.push_back(number); }
    void textViewBecameFirstResponder(VXTextDocumentView&) override { focus << QStringLiteral("in"); }
    void textViewResignedFirstResponder(VXTextDocumentView&) override { focus << QStringLiteral("out"); }
    // A log of focus callbacks in the order they came, so a test can tell a missing callback from
    // one that came twice.
    QStringList focus;

    // Shows the view in a window of its own and gives it the keyboard: key
    // equivalents reach only the view that has it.
    void takeKeyboard()
    {
        QWidget* widget = view.nativeWidget();
        widget->resize(400, 300);
        widget->show();
        widget->activateWindow();
        view.makeFirstResponder();
        QCoreApplication::processEvents();
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on without the keyboard and fails at its own checks.
        ASSERT_TRUE(view.isFirstResponder());
    }
    VXTextEditor* text() const { return document.editor()->currentEditor(); }
    QString mainText() const { return document.model()->mainTextString()->string(); }
    // sendEvent delivers at once and does not take ownership, so events may live on the stack and
    // their effect can be checked on the next line.
    void send(QEvent& event) { QCoreApplication::sendEvent(view.nativeWidget(), &event); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, typed);
        send(down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, typed);
        send(up);
    }
    void type(const QString& letters)
    {
        // An ASCII letter is sent with the key code of its capital, as Qt numbers its keys: 'x'
        // goes out as 0x58, which is Qt::Key_X, with the text "x". Other characters use their own
        // code, so a space is 0x20. No Shift is sent for capitals.
        for (QChar c : letters)
            press(c.isLetter() && c.unicode() < 0x80 ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, QString(c));
    }
    // One step of a case: "type:…" types, otherwise a key with its
    // modifiers ("S-" Shift, "C-" Control).
    void step(const QString& name)
    {
        if (name.startsWith(QLatin1String("type:"))) {
            type(name.mid(5));
            return;
        }
        Qt::KeyboardModifiers modifiers;
        QString key = name;
        // Takes modifiers off the front one at a time: "C-S-Left" gives Control, then Shift, and
        // leaves "Left". A prefix letter other than S counts as Control.
        while (key.size() > 2 && key.at(1) == QLatin1Char('-')) {
            modifiers |= key.at(0) == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
            key = key.mid(2);
        }
        static const std::map<QString, int> keys = {
            {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},         {"Up", Qt::Key_Up},
            {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},           {"End", Qt::Key_End},
            {"BS", Qt::Key_Backspace},  {"Del", Qt::Key_Delete},          {"Return", Qt::Key_Return},
            {"Tab", Qt::Key_Tab},       {"z", Qt::Key_Z},                 {"a", Qt::Key_A},
        };
        const auto found = keys.find(key);
        // A key name missing from the table fails here with the step's name. The ASSERT returns
        // from this helper, so nothing is pressed for that step.
        ASSERT_NE(found, keys.end()) << name.toStdString();
        press(found->second, modifiers);
    }
};

// One row of the typing table. Ranges are a location and a length, so a length of 0 is a caret.
struct KeyCase {
    const char* name;
    pf::Range start;
    std::vector<QString> steps;
    const char* textStart;   // the main text's first characters after the keys
    pf::Range selection;
};

// Marks a row whose final selection is not compared. No real selection starts at NotFound, so it
// cannot be mistaken for an expected result.
constexpr pf::Range kAnySelection{pf::NotFound, 0};

TEST(KeyboardTyping, KeysGiveTheTextAndSelectionOfTheEditorsCommands)
{
    // Offsets follow "the manuscript and": {4, 10} is "manuscript", and typing "text" over it
    // leaves the caret at 4 + 4 = 8. Three Rights from 0 reach 3, and two with Shift then select
    // {3, 2}. Control+Right from 4 stops at 14, the end of the word and not the start of the next
    // one.
    const KeyCase cases[] = {
        {"typing at the caret", {4, 0}, {"type:xyz"}, "the xyzmanuscript and", {7, 0}},
        {"typing over a selection", {4, 10}, {"type:text"}, "the text and", {8, 0}},
        {"arrows, then Shift extends", {0, 0}, {"Right", "Right", "Right", "S-Right", "S-Right"}, "the manuscript and", {3, 2}},
        {"Left collapses a selection at its start", {4, 10}, {"Left"}, "the manuscript and", {4, 0}},
        {"Backspace twice", {4, 0}, {"BS", "BS"}, "thmanuscript and", {2, 0}},
        {"Delete", {4, 0}, {"Del"}, "the anuscript and", {4, 0}},
        {"Backspace removes a selection", {4, 11}, {"BS"}, "the and", {4, 0}},
        {"Return breaks the paragraph", {3, 0}, {"Return"}, "the\r manuscript", {4, 0}},
        {"Shift+Return breaks the line", {3, 0}, {"S-Return"}, "the\u2028 manuscript", {4, 0}},
        {"Control+Right goes past the word", {4, 0}, {"C-Right"}, "the manuscript and", {14, 0}},
        {"Control+Shift+Left selects the word before", {4, 0}, {"C-S-Left"}, "the manuscript and", {0, 4}},
        {"Home goes to the line's start", {10, 0}, {"Home"}, "the manuscript and", {0, 0}},
        {"Shift+End selects to the line's end", {4, 0}, {"S-End"}, "the manuscript and", {4, 42}},
        // Where undo leaves the selection is the pane's undo's; only the
        // text is the keys'.
        {"undo takes the typing back", {4, 0}, {"type:xy", "C-z"}, "the manuscript and", kAnySelection},
        {"redo brings it again", {4, 0}, {"type:xy", "C-z", "C-S-z"}, "the xymanuscript and", {6, 0}},
        {"Backspace then undo", {4, 0}, {"BS", "C-z"}, "the manuscript and", kAnySelection},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a pane of its own, so neither the text nor the undo steps of one row can
        // reach the next.
        KeyboardPane pane;
        pane.text()->setSelectedRange(c.start);
        for (const QString& step : c.steps)
            pane.step(step);
        const QString expected = QString::fromUtf8(c.textStart);
        // Only as many characters as the row spells out are compared; the rest of the paragraph,
        // the table and the Hebrew text are left out of the check.
        EXPECT_EQ(pane.mainText().left(expected.size()), expected);
        if (c.selection != kAnySelection) {
            EXPECT_EQ(pane.text()->selectedRange(), c.selection);
        }
        EXPECT_TRUE(pane.document.editor()->isEditingMainFlow());
    }
}

TEST(KeyboardTyping, ArrowsMoveAsTheEnginesOwnMovesOnATwinDocument)
{
    // Each row: the keys, and the same moves as the engine's edit script
    // steps (step 7, argument: direction − 1 + 4 × granularity).
    const struct {
        const char* name;
        std::vector<QString> keys;
        // Read in pairs: 7 for a move, then the move itself. 3 is direction 4 at granularity 0 (4
        // − 1 + 0), one line down; 4 is direction 1 at granularity 1 (1 − 1 + 4), one word right.
        std::vector<uint8_t> script;
    } cases[] = {
        {"down into the table and up again", {"Down", "Up"}, {7, 3, 7, 2}},
        {"down twice", {"Down", "Down"}, {7, 3, 7, 3}},
        {"word right twice, then left", {"C-Right", "C-Right", "Left"}, {7, 4, 7, 4, 7, 1}},
        {"down, then right", {"Down", "Right"}, {7, 3, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardPane pane;
        // The twin is built just as the pane's own document is, and both carets start at 10, so
        // any difference at the end comes from the way the keys were turned into moves.
        multipartscript::MultipartEditScriptDocument twin;
        pane.text()->setSelectedRange(pf::makeRange(10, 0));
        twin.editor()->currentEditor()->setSelectedRange(pf::makeRange(10, 0));
        for (const QString& key : c.keys)
            pane.step(key);
        EXPECT_EQ(twin.run(c.script.data(), c.script.size()), QString());
        pf::Ref<VXDocumentTextRange> ours = pane.document.editor()->currentDocumentTextRange();
        pf::Ref<VXDocumentTextRange> theirs = twin.editor()->currentDocumentTextRange();
        ASSERT_TRUE(ours && theirs);
        // Compares the whole location and not just the offset, since offsets inside a cell start
        // again from the cell's own text.
        EXPECT_TRUE(ours->isEqualToDocumentTextRange(theirs.get()))
            << ours->fineOffset() << " against " << theirs->fineOffset();
        EXPECT_EQ(pane.document.editor()->isEditingTableCell(), twin.editor()->isEditingTableCell());
        // Every row moves the caret somewhere else.
        EXPECT_FALSE(!ours->inTableCell() && ours->isPlain() && ours->fineOffset() == 10u && ours->length() == 0);
    }
}

TEST(KeyboardTyping, EndAndSelectAllReachTheEndsTheEditorKnows)
{
    KeyboardPane pane;
    const QString text = pane.mainText();
    pane.text()->setSelectedRange(pf::makeRange(2, 0));
    pane.step("End");
    // The first paragraph is one line: End stands before its break.
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(uint64_t(text.indexOf(QLatin1Char('\r'))), 0));
    pane.step("C-a");
    EXPECT_EQ(pane.text()->selectedRange().location, 0u);
    // The lower bound is one short of the full text, so a selection that leaves out the last
    // character, such as the closing paragraph break, passes too.
    EXPECT_GE(pane.text()->selectedRange().length, uint64_t(text.size() - 1));
}

TEST(KeyboardTyping, KeysWaitingBehindOneAnotherReachTheEditorAsOneTyping)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    bool waiting = true;
    // The view asks this hook whether another key press is already queued. The lambda holds the
    // flag by reference, so setting waiting changes the answer for the keys that follow.
    pane.view.keyDownIsWaiting = [&waiting] { return waiting; };
    pane.type(QStringLiteral("abc"));
    // Held in the buffer while more keys wait.
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript")));
    // With nothing more waiting, "d" brings the three held letters along: all four go in at 4 and
    // the caret lands on 8.
    waiting = false;
    pane.type(QStringLiteral("d"));
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abcdmanuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(8, 0));

    // An arrow flushes what waits before it moves.
    waiting = true;
    // The two letters go in at 8 and take the caret to 10; the arrow then steps back to 9, between
    // "e" and "f". An arrow that moved first would put the letters in the wrong place.
    pane.type(QStringLiteral("ef"));
    pane.step("Left");
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abcdefmanuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(9, 0));

    // Deletions are merged too; a change of direction flushes those held.
    pane.step("BS");
    // Both backspaces are only held, so the text below still shows the "d" and "e" they will
    // remove.
    pane.step("BS");
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abcdefmanuscript")));
    // Delete works the other way, so the two held backspaces run first: from 9 they take out "e"
    // and "d" and leave the caret at 7. This Delete is then held in its turn.
    pane.step("Del");
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abcfmanuscript")));
    waiting = false;
    // Nothing waits now, so both Deletes run at 7 and take "f" and the "m" of "manuscript".
    // Forward deletion leaves the caret where it is.
    pane.step("Del");
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abcanuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(7, 0));
}

TEST(KeyboardTyping, HebrewTypedIntoTheHebrewParagraph)
{
    KeyboardPane pane;
    const QString hebrew = QString::fromUtf8("בראשית");
    // Offsets count characters in stored order, not from left to right on the page: four letters
    // and a space typed here move the caret to at + 5.
    const uint64_t at = uint64_t(pane.mainText().indexOf(hebrew));
    pane.text()->setSelectedRange(pf::makeRange(at, 0));
    pane.type(QString::fromUtf8("שלום "));
    EXPECT_TRUE(pane.mainText().mid(int(at)).startsWith(QString::fromUtf8("שלום בראשית")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(at + 5, 0));
}

TEST(KeyboardTyping, TabStepsThroughTheCellsOfATable)
{
    KeyboardPane pane;
    VXMultipartEditor* editor = pane.document.editor();
    // The table's place in the main text is found by its character, and the cell is then named by
    // that offset. Going in through the selection spares the test any reliance on arrow keys.
    const uint64_t table = uint64_t(pane.mainText().indexOf(QChar(0xF401)));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0))
            .get(),
        1));
    ASSERT_TRUE(editor->isEditingTableCell());
    pane.type(QStringLiteral("cell"));
    // While a cell is edited, the current editor's offsets are those of the cell's own text, which
    // is why the typed word is read from 0 and not from the table's offset.
    EXPECT_EQ(pane.text()->getStringOfRange(pf::makeRange(0, 4)), QStringLiteral("cell"));
    pane.step("Tab");
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(editor->currentDocumentTextRange()->cellIndex(), 1u);
    pane.step("S-Tab");
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(editor->currentDocumentTextRange()->cellIndex(), 0u);
    // The whole text of the cell stepped into is selected.
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(0, pane.text()->textLength() - 1));
}

TEST(KeyboardTyping, FunctionKeysGoToThePaneAndTypeNothing)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    const QString before = pane.mainText();
    pane.press(Qt::Key_F3);
    pane.press(Qt::Key_F9);
    // F3 is reported as 2 and F9 is not reported to the pane. The braces make a list with the
    // single element 2, not two zeros.
    EXPECT_EQ(pane.functionKeys, std::vector<uint32_t>{2});
    EXPECT_EQ(pane.mainText(), before);
}

TEST(KeyboardTyping, FocusMovesReachThePaneAndFlushTheTyping)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    pane.send(in);
    // Always answering that a key waits keeps "ab" in the buffer, so only the loss of focus
    // further down can bring it into the text.
    pane.view.keyDownIsWaiting = [] { return true; };
    pane.type(QStringLiteral("ab"));
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript")));
    // A window sent behind or a menu keeps the keyboard.
    QFocusEvent behind(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    pane.send(behind);
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    pane.send(menu);
    // Neither of the two FocusOut events may be logged as a loss: their reasons say that the
    // window or a popup changed, not that another widget took the keyboard.
    EXPECT_EQ(pane.focus, QStringList{QStringLiteral("in")});
    // A mouse click elsewhere is a real loss of focus: the pane hears "out" and the held letters
    // must reach the text, since no later key would bring them in.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    pane.send(out);
    EXPECT_EQ(pane.focus, (QStringList{QStringLiteral("in"), QStringLiteral("out")}));
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abmanuscript")));
}

// The input method's events as Qt delivers them.
void sendPreedit(KeyboardPane& pane, const QString& preedit, const QString& commit = QString())
{
    QList<QInputMethodEvent::Attribute> attributes;
    // Places the input method's cursor behind the last character of the composition; the length of
    // 1 makes the cursor visible.
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    QInputMethodEvent event(preedit, attributes);
    // A null string stands for no commit at all, which is why the test is isNull and not isEmpty.
    // With an empty preedit as well, the event means that the composition was given up.
    if (!commit.isNull())
        event.setCommitString(commit);
    pane.send(event);
}

TEST(KeyboardTyping, AnInputMethodsCompositionIsMarkedUntilItCommits)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    sendPreedit(pane, QString::fromUtf8("ש"));
    // Each preedit replaces the one before it: the marked range grows from {4, 1} to {4, 2}, while
    // its start stays at 4.
    EXPECT_EQ(pane.view.markedRange(), pf::makeRange(4, 1));
    sendPreedit(pane, QString::fromUtf8("של"));
    EXPECT_EQ(pane.view.markedRange(), pf::makeRange(4, 2));
    EXPECT_TRUE(pane.mainText().startsWith(QString::fromUtf8("the שלmanuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(6, 0));
    // The commit replaces the composition and leaves nothing marked.
    sendPreedit(pane, QString(), QString::fromUtf8("שלום"));
    EXPECT_FALSE(pane.view.hasMarkedText());
    EXPECT_TRUE(pane.mainText().startsWith(QString::fromUtf8("the שלוםmanuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(8, 0));
    // One undo takes the committed word back.
    pane.step("C-z");
    // Two preedits and a commit all changed the text, yet a single undo has to clear the whole of
    // it, so a composition counts as one step.
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript")));
}

TEST(KeyboardTyping, AGivenUpCompositionLeavesNoCharacters)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    sendPreedit(pane, QStringLiteral("ab"));
    // An empty preedit without a commit takes the two composed letters out again and brings the
    // caret back to 4.
    sendPreedit(pane, QString());
    EXPECT_FALSE(pane.view.hasMarkedText());
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript")));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(4, 0));
    // While composing, keys are not held back and quotes stay as typed.
    sendPreedit(pane, QStringLiteral("a"));
    // The hook says that keys are waiting, yet the quote must show up in the text at once: the
    // buffer is not used while a composition is open.
    pane.view.keyDownIsWaiting = [] { return true; };
    pane.type(QStringLiteral("'"));
    EXPECT_TRUE(pane.mainText().contains(QLatin1Char('\'')));
}

TEST(KeyboardTyping, AnInputMethodsRangesBeyondItsTextAreKeptInside)
{
    KeyboardPane pane;
    const uint64_t length = pane.text()->textLength();
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    QList<QInputMethodEvent::Attribute> attributes;
    // A cursor at 40 lies far outside the two composed characters. It is cut to their end, so the
    // caret stands at 4 + 2 = 6.
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 40, 1, QVariant());
    QInputMethodEvent event(QStringLiteral("ab"), attributes);
    pane.send(event);
    EXPECT_EQ(pane.view.markedRange(), pf::makeRange(4, 2));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(6, 0));
    pane.view.unmarkText();
    // The replacement range lies past the end of the text and is not used: "c" goes in at the
    // caret, 6. The selection {0, 9} inside it is cut to its one character, which gives {6, 1} in
    // the document.
    pane.view.setMarkedTextSelectedRangeReplacementRange(QStringLiteral("c"), pf::makeRange(0, 9),
                                                         pf::makeRange(length + 100, 5));
    pane.view.unmarkText();
    // The composition's own selection (cut to its one character) is typed over.
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(6, 1));
    // Again the range is past the end, so the current selection is used: "d" replaces the selected
    // "c", and "abc" becomes "abd".
    pane.view.insertTextReplacementRange(QStringLiteral("d"), pf::makeRange(length + 100, 5));
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abdmanuscript"))) << qPrintable(pane.mainText().left(20));
}

TEST(KeyboardTyping, SelectionOutsideTheCompositionDropsIt)
{
    KeyboardPane pane;
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    sendPreedit(pane, QStringLiteral("ab"));
    // Goes straight to the editor, past the view, so the composition is dropped only when
    // validateMarkedText compares the marked range with the selection.
    pane.text()->setSelectedRange(pf::makeRange(0, 0));
    pane.view.validateMarkedText();
    EXPECT_FALSE(pane.view.hasMarkedText());
    // The characters stay, unmarked.
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the abmanuscript")));
}

TEST(KeyboardTyping, TheInputMethodReadsTheTextCutToItsLength)
{
    KeyboardPane pane;
    const uint64_t length = pane.text()->textLength();
    pf::Range actual{};
    EXPECT_EQ(pane.view.substringForProposedRange(pf::makeRange(0, 3), &actual), QStringLiteral("the"));
    EXPECT_EQ(actual, pf::makeRange(0, 3));
    // Ten characters are asked for with one left: one comes back, and actual tells the caller the
    // range that was really read.
    EXPECT_EQ(pane.view.substringForProposedRange(pf::makeRange(length - 1, 10), &actual).size(), 1);
    EXPECT_EQ(actual, pf::makeRange(length - 1, 1));
    // A range that starts past the end gives a null string. The check is for null and not just for
    // empty, so that the two answers stay apart.
    EXPECT_TRUE(pane.view.substringForProposedRange(pf::makeRange(length + 5, 3), &actual).isNull());
}

// Fills both character fields alike and leaves the key at its default. Tests that need the two to
// differ, as with Control held, set charactersIgnoringModifiers themselves.
pf::ui::KeyEvent keyWith(const QString& characters, uint32_t modifiers = 0)
{
    pf::ui::KeyEvent e;
    e.characters = characters;
    e.charactersIgnoringModifiers = characters;
    e.modifiers = modifiers;
    return e;
}

TEST(FieldViewKeys, QuotesAreConvertedByTheTwoSettings)
{
    const QString apostrophe = QStringLiteral("'");
    const QString quote = QStringLiteral("\"");
    const QString geresh = QString(QChar(0x05F3));
    const QString gershayim = QString(QChar(0x05F4));
    const QString single = QString(QChar(0xF41E));
    const QString twin = QString(QChar(0xF41F));
    struct {
        // The two settings work one after the other: the Hebrew one turns geresh and gershayim
        // into the apostrophe and the quote, and the typographer one turns those into single and
        // twin. With both on, geresh thus ends as single; with the Hebrew one alone, gershayim
        // ends as the quote. Option or Caps Lock leaves the character as typed.
        QString typed;
        uint32_t modifiers;
        bool hebrew;
        bool typographer;
        QString result;
    } cases[] = {
        {apostrophe, 0, false, true, single},
        {quote, 0, false, true, twin},
        {geresh, 0, false, true, geresh},       // only with the Hebrew setting
        {geresh, 0, true, true, single},
        {gershayim, 0, true, false, quote},
        {apostrophe, 0, true, false, apostrophe},
        {apostrophe, 0, false, false, apostrophe},
        {quote, pf::ui::ModifierOption, true, true, quote},
        {apostrophe, pf::ui::ModifierCapsLock, true, true, apostrophe},
        {gershayim, pf::ui::ModifierCapsLock | pf::ui::ModifierShift, true, true, gershayim},
        {QStringLiteral("a"), 0, true, true, QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        const pf::ui::KeyEvent converted =
            VXConvertKeyEventForSpecialFeatures(keyWith(c.typed, c.modifiers), c.hebrew, c.typographer);
        EXPECT_EQ(converted.characters, c.result);
    }
    // Control with a quote key types the plain character, without Control.
    pf::ui::KeyEvent control = keyWith(QString(QChar(0x07)), pf::ui::ModifierControl | pf::ui::ModifierCommand);
    control.charactersIgnoringModifiers = apostrophe;
    const pf::ui::KeyEvent plain = VXConvertKeyEventForSpecialFeatures(control, true, true);
    EXPECT_EQ(plain.characters, apostrophe);
    EXPECT_EQ(plain.modifiers & pf::ui::ModifierControl, 0u);
}

TEST(FieldViewKeys, InsertionShortcutsAndKeyBindings)
{
    // The second argument decides what the plain Enter gives: insertEnter: when true, no override
    // when false. A null selector means that the key goes on to its usual handling.
    pf::ui::KeyEvent enter;
    enter.key = pf::ui::Key::Enter;
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(enter, false), QString());
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(enter, true), QStringLiteral("insertEnter:"));
    enter.modifiers = pf::ui::ModifierShift;
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(enter, false), QStringLiteral("insertPageBreak:"));
    // Return and the keypad's Enter are separate keys: with Shift, Return gives a line break and
    // Enter a page break.
    pf::ui::KeyEvent ret;
    ret.key = pf::ui::Key::Return;
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(ret, false), QString());
    ret.modifiers = pf::ui::ModifierShift;
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(ret, false), QStringLiteral("insertLineBreak:"));
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(keyWith(QStringLiteral(" "), pf::ui::ModifierControl), false),
              QStringLiteral("insertDirectionBreakingSpace:"));
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(keyWith(QStringLiteral("-"), pf::ui::ModifierControl), false),
              QStringLiteral("insertSoftHyphen:"));
    // The same hyphen without Control has no override, so it is typed as a character.
    EXPECT_EQ(VXOverrideSelectorForKeyEvent(keyWith(QStringLiteral("-")), false), QString());

}

TEST(FieldViewKeys, KeyBindingsRunTheCommandOfTheView)
{
    // Builds events for keys known by name, with no characters. Letter chords are made with
    // keyWith, since they are looked up by their character.
    auto named = [](pf::ui::Key key, uint32_t modifiers) {
        pf::ui::KeyEvent event;
        event.key = key;
        event.modifiers = modifiers;
        return event;
    };
    using pf::ui::Key;
    constexpr uint32_t shift = pf::ui::ModifierShift;
    // Control comes with the desktop's command flag, as the views get it.
    constexpr uint32_t control = pf::ui::ModifierControl | pf::ui::ModifierCommand;
    constexpr uint32_t alt = pf::ui::ModifierOption;
    // One chord can mean different things in different contexts: Control+C is Copy in a field and
    // in the preview but unclaimed on the pages. An empty optional means that the view does not
    // take the key and leaves it to someone else. With Shift the letter comes as a capital, and
    // "Z" must still find Redo.
    const struct {
        const char* what;
        pf::ui::KeyEvent event;
        VXCommandContext context;
        std::optional<VXCommand> command;
    } cases[] = {
        {"Right", named(Key::Right, 0), VXCommandContextTextView, VXCommand::MoveRight},
        {"Control+Shift+Right", named(Key::Right, shift | control), VXCommandContextField,
         VXCommand::MoveWordRightAndModifySelection},
        {"Control+End", named(Key::End, control), VXCommandContextTextView, VXCommand::MoveToEndOfDocument},
        {"Alt+Left is the layout's", named(Key::Left, alt), VXCommandContextTextView, std::nullopt},
        {"Alt+PageUp", named(Key::PageUp, alt | shift), VXCommandContextTextView, VXCommand::PageUp},
        {"PageDown moves the caret", named(Key::PageDown, 0), VXCommandContextTextView, VXCommand::MoveScreenDown},
        {"Shift+PageUp", named(Key::PageUp, shift), VXCommandContextTextView,
         VXCommand::MoveScreenUpAndModifySelection},
        {"Control+PageUp", named(Key::PageUp, control), VXCommandContextTextView, VXCommand::MoveToPreviousPage},
        {"Control+Shift+PageDown", named(Key::PageDown, control | shift), VXCommandContextTextView,
         VXCommand::MoveToNextPageAndModifySelection},
        {"Alt+PageDown only scrolls", named(Key::PageDown, alt), VXCommandContextTextView, VXCommand::ScrollPageDown},
        {"Control+Tab goes on", named(Key::Tab, control), VXCommandContextField, std::nullopt},
        {"Shift+Tab", named(Key::Tab, shift), VXCommandContextField, VXCommand::InsertBacktab},
        {"Shift+Tab in the preview", named(Key::Tab, shift), VXCommandContextPreviewView, std::nullopt},
        {"Control+Shift+Z", keyWith(QStringLiteral("Z"), control | shift), VXCommandContextField, VXCommand::Redo},
        {"Control+Y", keyWith(QStringLiteral("y"), control), VXCommandContextTextView, VXCommand::Redo},
        {"Control+Z in the preview", keyWith(QStringLiteral("z"), control), VXCommandContextPreviewView, std::nullopt},
        {"Control+C in a field", keyWith(QStringLiteral("c"), control), VXCommandContextField, VXCommand::Copy},
        {"Control+C in the preview", keyWith(QStringLiteral("c"), control), VXCommandContextPreviewView,
         VXCommand::Copy},
        {"Control+C on the pages is the Edit menu's", keyWith(QStringLiteral("c"), control), VXCommandContextTextView,
         std::nullopt},
        {"Control+Alt+C", keyWith(QStringLiteral("c"), control | alt), VXCommandContextField, std::nullopt},
        {"q types", keyWith(QStringLiteral("q")), VXCommandContextTextView, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VXCommandForKeyEvent(c.event, c.context), c.command);
    }
    // Only Control with a letter is a key equivalent.
    EXPECT_EQ(VXCommandForKeyEquivalent(named(Key::Return, control), VXCommandContextPreviewView), std::nullopt);
    // Control+Return is no key equivalent, yet as an ordinary key event it still has a command in
    // the preview, so the two lookups cannot stand in for each other.
    EXPECT_EQ(VXCommandForKeyEvent(named(Key::Return, control), VXCommandContextPreviewView), VXCommand::InsertNewline);
}

TEST(FieldViewKeys, CommandTableNamesEachCommandOnceAndEachKeyOnce)
{
    const VXCommandContext contexts[] = {VXCommandContextAspect, VXCommandContextTextView, VXCommandContextField,
                                         VXCommandContextPreviewView};
    QSet<QString> selectors;
    // Checks the table against both lookups: each selector must lead back to its own row's
    // command, and each chord must do so in every context the row names.
    for (const VXCommandRow& row : VXCommandRows()) {
        const QString selector = QString::fromLatin1(row.selector);
        SCOPED_TRACE(qPrintable(selector));
        EXPECT_FALSE(selectors.contains(selector)) << "two rows of one name";
        selectors.insert(selector);
        EXPECT_EQ(VXCommandNamed(selector), row.command);
        // A chord bound twice in one context would leave the later row
        // without its key.
        for (const VXKeyChord& chord : row.keys) {
            // A chord with neither a named key nor a letter is an unused slot in the row's keys,
            // so there is no event to build from it.
            if (chord.key == pf::ui::Key::Other && chord.letter == 0)
                continue;
            pf::ui::KeyEvent event;
            event.key = chord.key;
            event.modifiers = chord.modifiers;
            // Letters go only into charactersIgnoringModifiers, the field that holds the letter
            // even when Control changes what the key would type.
            if (chord.letter)
                event.charactersIgnoringModifiers = QString(QChar(chord.letter));
            // A row's contexts are a set of bits. The chord is tried only in those the row names,
            // because the same chord may belong to another command elsewhere.
            for (const VXCommandContext context : contexts)
                if (row.contexts & context)
                    EXPECT_EQ(VXCommandForKeyEvent(event, context), row.command) << "context " << context;
        }
    }
    EXPECT_EQ(VXCommandNamed(QStringLiteral("tarsinNoSuchCommand:")), std::nullopt);
    // The text form of a chord, as a menu shows it. A command without a menu key gives an empty
    // string, as MoveLeft does.
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::Redo), QStringLiteral("Ctrl+Shift+Z"));
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::SelectAll), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::MoveLeft), QString()) << "no menu shows the arrows";
    // The breaks' keys, in the form the desktop reads them: the keypad's
    // Enter apart from Return.
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::InsertPageSectionBreak), QStringLiteral("Ctrl+Shift+Enter"));
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::InsertLineBreakFromMenu), QStringLiteral("Shift+Return"));
    EXPECT_EQ(VXCommandKeyEquivalent(VXCommand::InsertColumnBreak), QStringLiteral("Ctrl+Alt+K"));
}

// The traits of a character's font and its line type (-1 without one).
struct KeyboardLook {
    uint32_t traits;
    int lineType;
    // Lets a test compare font traits and line type in one step, so a key that changed the wrong
    // one of the two is noticed as well.
    bool operator==(const KeyboardLook& other) const { return traits == other.traits && lineType == other.lineType; }
};

KeyboardLook keyboardLookAt(const pf::AttributedString* text, uint64_t offset)
{
    // The second argument could receive the range over which the attributes hold; a single offset
    // is all that matters here.
    const pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    VXCharacterFont* font = resolveMainFont(attributes);
    auto* line = pf::as<VXLineType>(resolveCharacterAttribute(attributes, kCharacterLineTypeKey));
    // The traits are masked to bold and italic, so other traits of the font cannot disturb a
    // comparison. A missing font counts as 0, and a missing line type as -1, which keeps it apart
    // from any stored value of 0 or more.
    return {font ? font->fontTraits() & (VXCharacterFontBoldTrait | VXCharacterFontItalicTrait) : 0u,
            line ? int(line->value()) : -1};
}

TEST(KeyEquivalents, ControlBIAndUReachTheEditorWhileTheViewHasTheKeyboard)
{
    KeyboardPane pane;
    // Kept for the whole test and read again after each key, so the edits must take place in this
    // same string object.
    const pf::AttributedString* text = pane.document.model()->mainTextString();
    ASSERT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript")));
    const KeyboardLook plain = keyboardLookAt(text, 4);
    ASSERT_EQ(plain.traits, 0u);
    // Selects "manuscript", offsets 4 to 13. That is why the checks below look at 4 and 13 for the
    // change and at 14 for the first character that must stay plain.
    pane.text()->setSelectedRange(pf::makeRange(4, 10));
    // Without the keyboard the view leaves the key alone.
    pane.press(Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02"));
    EXPECT_EQ(keyboardLookAt(text, 4), plain);

    pane.takeKeyboard();
    const uint32_t bold = VXCharacterFontBoldTrait;
    const uint32_t italic = VXCharacterFontItalicTrait;
    // The steps build on one another: bold, then italic added, then a line type of 1, and the
    // second Control+B takes only the bold off again. The typed strings are the control codes that
    // come with these letters, such as 0x02 for Control+B.
    const struct {
        int key;
        const char* typed;
        KeyboardLook look;
    } steps[] = {
        {Qt::Key_B, "\x02", {bold, plain.lineType}},
        {Qt::Key_I, "\x09", {bold | italic, plain.lineType}},
        {Qt::Key_U, "\x15", {bold | italic, 1}},
        {Qt::Key_B, "\x02", {italic, 1}},
    };
    for (const auto& step : steps) {
        pane.press(step.key, Qt::ControlModifier, QString::fromLatin1(step.typed));
        SCOPED_TRACE(step.typed[0]);
        EXPECT_EQ(keyboardLookAt(text, 4), step.look);
        EXPECT_EQ(keyboardLookAt(text, 13), step.look) << "the whole selection";
        EXPECT_EQ(keyboardLookAt(text, 14), plain) << "nothing past it";
    }
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the manuscript"))) << "no key typed a character";

    // Each change is one step back.
    for (int i = 0; i < 4; ++i)
        pane.press(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    // Four shortcuts changed the look, so four undos are needed to reach the plain look again.
    EXPECT_EQ(keyboardLookAt(text, 4), plain);

    // Typing held back is in the text before the shortcut acts: at a caret
    // the bold goes to what is typed next.
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    // "xy" is held when Control+B comes. Were it not flushed first, the bold would fall on those
    // letters too: "y" at 5 must stay plain, while "z" at 6 is bold.
    pane.view.keyDownIsWaiting = [] { return true; };
    pane.type(QStringLiteral("xy"));
    pane.press(Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02"));
    pane.type(QStringLiteral("z"));
    // The "z" is still in the buffer, since the hook kept saying that keys wait. The buffer is
    // emptied by hand here because no further key follows.
    pane.view.keyDownIsWaiting = nullptr;
    pane.view.flushKeyBuffer();
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the xyzmanuscript")));
    EXPECT_EQ(keyboardLookAt(text, 5).traits, 0u);
    EXPECT_EQ(keyboardLookAt(text, 6).traits, bold);
}

// The input languages of a test: English, Hebrew and Arabic are the
// favourites, over settings of the test's own.
struct KeyboardInputLanguages {
    // Declared before the settings that live in it, so the settings object is released first and
    // the directory is removed after it.
    QTemporaryDir dir;
    pf::Ref<pf::UserDefaults> defaults = pf::UserDefaults::withPath(dir.filePath(QStringLiteral("settings.ini")));

    KeyboardInputLanguages()
    {
        // The order counts, because the language keys step through this list: English, then
        // Hebrew, then Arabic.
        auto codes = pf::MutableArray::create();
        for (const char* code : {"en", "he", "ar"})
            codes->addObject(pf::str(code));
        defaults->setObjectForKey(codes, QStringLiteral("favorite-languages"));
        // The manager is shared by the whole process. It has to be in place before the keys are
        // pressed, and the destructor takes it away again so that later tests do not see it.
        VXTextLanguageManager::setSharedManager(pf::make<VXTextLanguageManager>(defaults.get(), QStringList()));
    }
    ~KeyboardInputLanguages() { VXTextLanguageManager::setSharedManager(nullptr); }
};

// The identifiers of the languages of the text's characters in the range,
// one a character.
QStringList keyboardLanguagesOf(const pf::AttributedString* text, uint64_t from, uint64_t to)
{
    QStringList identifiers;
    // The end offset is not included: from 4 to 9 gives five identifiers, those of offsets 4 to 8.
    for (uint64_t i = from; i < to; ++i)
        identifiers << resolveTextLanguage(text->attributesAtIndex(i, nullptr))->identifier();
    return identifiers;
}

TEST(KeyboardInputLanguage, ControlLTogglesAndControlShiftLCyclesWhatTypingGives)
{
    // Declared before the pane and so destroyed after it: the shared manager stays in place for as
    // long as the pane lives.
    KeyboardInputLanguages languages;
    KeyboardPane pane;
    pane.takeKeyboard();
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    // The first toggle, with no language before, goes two favourites on.
    pane.press(Qt::Key_L, Qt::ControlModifier, QStringLiteral("\x0c"));
    pane.type(QStringLiteral("xy"));
    // With Shift the key takes the next favourite, from Hebrew to Arabic, so "z" is Arabic.
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x0c"));
    pane.type(QStringLiteral("z"));
    // With Alt as well the key is not the language switch.
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\x0c"));
    pane.type(QStringLiteral("w"));
    // Without Shift the key goes back to the language used before the present one. From Arabic
    // that is Hebrew, not the next in the list, so "v" is Hebrew.
    pane.press(Qt::Key_L, Qt::ControlModifier, QStringLiteral("\x0c"));
    pane.type(QStringLiteral("v"));
    EXPECT_TRUE(pane.mainText().startsWith(QLatin1String("the xyzwvmanuscript")));
    EXPECT_EQ(keyboardLanguagesOf(pane.document.model()->mainTextString(), 4, 9),
              (QStringList{"he", "he", "ar", "ar", "he"}));
    EXPECT_EQ(pane.text()->selectedRange(), pf::makeRange(9, 0));
}

TEST(KeyboardInputLanguage, CompositionAndCommitTakeTheInputLanguage)
{
    KeyboardInputLanguages languages;
    KeyboardPane pane;
    pane.takeKeyboard();
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    // With no input language yet, the first press chooses English, the first favourite, and the
    // second goes on to Hebrew.
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x0c"));
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x0c"));
    sendPreedit(pane, QString::fromUtf8("ש"));
    // The composed character has the input language before anything is committed. The commit below
    // replaces it with four characters, each of which must have the language too.
    EXPECT_EQ(keyboardLanguagesOf(pane.document.model()->mainTextString(), 4, 5), QStringList{"he"});
    sendPreedit(pane, QString(), QString::fromUtf8("שלום"));
    EXPECT_TRUE(pane.mainText().startsWith(QString::fromUtf8("the שלוםmanuscript")));
    EXPECT_EQ(keyboardLanguagesOf(pane.document.model()->mainTextString(), 4, 8),
              (QStringList{"he", "he", "he", "he"}));
}

TEST(KeyboardInputLanguage, TheSavedPackageHoldsTheTypedLanguage)
{
    KeyboardInputLanguages languages;
    KeyboardPane pane;
    pane.takeKeyboard();
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    // One press chooses English for offsets 4 to 6, and the next one chooses Hebrew for 7 to 9.
    // The spaces take the language as well, which makes three characters of each.
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x0c"));
    pane.type(QStringLiteral("en "));
    pane.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x0c"));
    pane.type(QString::fromUtf8("עב "));
    const QString saved = pane.mainText();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("languages.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWriteDocumentPackageToPath(pane.document.model()->documentDictionaryClearTemplateInfo(nullptr, false).get(),
                                             path, false, &error));
    // Declared before the reopened model, which is given a pointer to it, so the owner is
    // destroyed last.
    VXHeadlessDocumentModelOwner owner(QStringLiteral("Reader"));
    pf::Ref<VXTarsinDocumentModel> reopened = editingtest::openPackageAndFlow(path, &owner);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->mainTextString()->string(), saved);
    EXPECT_EQ(keyboardLanguagesOf(reopened->mainTextString(), 4, 10),
              (QStringList{"en", "en", "en", "he", "he", "he"}));
    VXTextLanguage* hebrew = resolveTextLanguage(reopened->mainTextString()->attributesAtIndex(7, nullptr));
    // The identifier alone would not show whether the language still has its OpenType tag after
    // reopening, so the tag is compared with that of the same character in the document still
    // open.
    EXPECT_EQ(hebrew->openTypeLanguage(), resolveTextLanguage(pane.document.model()->mainTextString()->attributesAtIndex(7, nullptr))->openTypeLanguage());
}

// The application's registry behind the same keys: the favourites are the
// default language, then the languages of the enabled keyboards in the
// registry's order.
TEST(KeyboardInputLanguage, ControlLWorksThroughTheApplicationsLanguageRegistry)
{
    // Comes first, so that the registry made next finds its files in a home of the test's own, and
    // that home goes away after the registry.
    pftest::SandboxedHome home;
    auto registry = pf::make<VXTextLanguageManagerImp>();
    // The default language written below must not come back through the
    // library's watch in the middle of the keys: it reads the lists again.
    registry->assetAccessor()->currentAssetRepo()->setChangeNotificationDelay(3600);
    // Languages are shared by the whole process: keyboards that earlier
    // tests' documents gave them are taken off, so the sources below are the
    // only ones.
    for (VXTextLanguage* language : registry->allLanguages())
        language->setInputMethodIDNotify(QString(), false);
    // Stands in for the desktop's list of enabled keyboards: one Hebrew and one Arabic. With
    // English as the default language these make the three favourites expected below.
    VXTextLanguageManager::setEnabledInputSourcesQuery([] {
        return std::vector<VXTextLanguageManager::InputSource>{{QStringLiteral("il"), QStringLiteral("he")},
                                                               {QStringLiteral("ara"), QStringLiteral("ar")}};
    });
    registry->setDefaultLanguage(registry->languageWithID(QStringLiteral("en")));
    VXTextLanguageManager::setSharedManager(registry);
    const std::vector<VXTextLanguage*> favorites = registry->favoriteLanguages();
    ASSERT_EQ(favorites.size(), 3u);
    EXPECT_EQ(favorites[0]->identifier(), QStringLiteral("en"));
    // Compared as a set because the test does not settle which of the two the registry lists
    // first; the one that comes second is picked up as next.
    EXPECT_EQ((QSet<QString>{favorites[1]->identifier(), favorites[2]->identifier()}),
              (QSet<QString>{QStringLiteral("he"), QStringLiteral("ar")}));
    const QString next = favorites[1]->identifier();
    KeyboardPane pane;
    pane.takeKeyboard();
    pane.text()->setSelectedRange(pf::makeRange(4, 0));
    // The first two presses cycle, to English and then to next. The last two toggle between the
    // two languages used last, back to English and again to next, with one "x" typed after each.
    for (Qt::KeyboardModifiers keys : {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::ShiftModifier,
                                       Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        pane.press(Qt::Key_L, keys, QStringLiteral("\x0c"));
        pane.type(QStringLiteral("x"));
    }
    EXPECT_EQ(keyboardLanguagesOf(pane.document.model()->mainTextString(), 4, 8), (QStringList{"en", next, "en", next}));
    // Both the manager and the keyboard query belong to the whole process, so they are cleared for
    // the tests that run later.
    VXTextLanguageManager::setSharedManager(nullptr);
    VXTextLanguageManager::setEnabledInputSourcesQuery({});
}

} // namespace
