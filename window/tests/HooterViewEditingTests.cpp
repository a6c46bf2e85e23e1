// The rich-text field as it is edited, on Qt's offscreen platform: what its
// owner hears (once per bracket of changes), the keys and commands with the
// rules of a field (Return, Tab, movements), an input method's composition,
// a bounded paste, clicks and links through the link policy, and drops.

#include "window/fields/VXHooterView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXHyperlink.h"

#include "pf/MutableAttributedString.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Takes the attributes from character 0 of the text the field holds now, so new text looks as the
// field is already set up, and appends U+0003, the end mark that closes a field's text. Even a
// field with no visible text must therefore hold one character, the mark itself, before this is
// called.
pf::Ref<pf::AttributedString> editedFieldText(const VXHooterView& field, const QString& plain)
{
    pf::Ref<pf::Dictionary> attributes(field.text()->attributedString()->attributesAtIndex(0, nullptr));
    return pf::AttributedString::create(plain + QChar(0x0003), attributes);
}

// The counterpart of editedFieldText: drops the last character, the end mark, so tests compare
// just the visible text. For "ab" the field holds three characters and this gives back two.
QString editedPlainOf(const VXHooterView& field)
{
    QString s = field.text()->attributedString()->string();
    s.chop(1);
    return s;
}

// Counts notices and records commands. With takenCommands empty the owner declines a command, and
// the field goes on to its own handling; a test adds a selector there to make the owner claim it.
struct EditedFieldOwner : VXHooterViewOwner {
    int changes = 0;
    int focusGained = 0;
    int focusLost = 0;
    QStringList commands;
    QStringList takenCommands;
    void hooterViewTextDidChange(VXHooterView&) override { ++changes; }
    void hooterViewDidGetFocus(VXHooterView&) override { ++focusGained; }
    void hooterViewDidLoseFocus(VXHooterView&) override { ++focusLost; }
    bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector) override
    {
        // Recorded before the answer is worked out, so commands also lists those the owner
        // declined.
        commands << selector;
        return takenCommands.contains(selector);
    }
};

// A field of its own window, shown, with an owner that records.
struct EditedFieldWindow {
    explicit EditedFieldWindow(const QString& text = QString(), double width = 300)
        : window(pf::makeRect(100, 100, width, 60), pf::ui::Window::Titled)
    {
        uitest::application();
        // The window takes ownership of the view; field is a plain pointer into it, good for as
        // long as the window lives.
        field = static_cast<VXHooterView*>(window.setContentView(std::make_unique<VXHooterView>(pf::makeRect(0, 0, width, 60))));
        field->setUsesFixedFrame(true);
        // The owner is in place before the first setText, so if that call sent a notice, the
        // counts the tests expect would be off by one.
        field->setOwner(&owner);
        if (!text.isEmpty())
            field->setText(editedFieldText(*field, text).get());
        else
            field->refreshRendering();
        window.show();
        uitest::settle();
    }
    // The view's point at the middle height of the first line, x points in.
    pf::Point pointInText(uint64_t offset) const
    {
        // The offset is a character index, and the result is the centre of that character's
        // rectangle. It must name a character that is laid out, because the first rectangle is
        // used without a check for an empty list. A click on a centre may put the caret on either
        // side of the character, hence the tolerance of 1 in the tests that click there.
        auto rects = field->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 1), true, true);
        const pf::Rect r = rects->front();
        // The rectangles are relative to the strike box, so its origin is added to reach the
        // view's own coordinates.
        const pf::Point origin = field->strikeBox()->box().origin;
        return pf::makePoint(origin.x + r.origin.x + r.size.width / 2, origin.y + r.origin.y + r.size.height / 2);
    }
    // The view's y grows upwards and the widget's downwards; 60 is the height this window gives
    // its field. A point at y 45 becomes widget y 15. It does not fit a field of another height,
    // such as those of EditedFieldPair.
    QPoint widgetPoint(pf::Point p) const { return QPoint(int(p.x), int(60 - p.y)); }
    // Key events sent to the widget need an active window as well as a first responder, so both
    // are arranged and the pending focus events are let through before a test types.
    void takeKeyboard()
    {
        window.nativeWidget()->activateWindow();
        field->makeFirstResponder();
        uitest::settle();
    }
    // A press the field follows in its own loop: the release comes later.
    void click(pf::Point p, int delayMs = 20)
    {
        QWidget* widget = field->nativeWidget();
        const QPoint at = widgetPoint(p);
        // Queued before the press, because mousePress does not return until the field's loop has
        // seen the release; in the other order the test would hang. The widget is the timer's
        // context, so the release is dropped if the widget is gone by then.
        QTimer::singleShot(delayMs, widget, [widget, at] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    // The second press of a double click, as the window system tells it:
    // clicks are counted by the events' times, which the test's single
    // presses keep apart.
    void secondClick(pf::Point p)
    {
        QWidget* widget = field->nativeWidget();
        const QPoint at = widgetPoint(p);
        QTimer::singleShot(20, widget, [widget, at] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Declared before the window so that it is destroyed after it: the field is given this
    // object's address, which stays good while the window and its view are torn down.
    EditedFieldOwner owner;
    pf::ui::Window window;
    VXHooterView* field = nullptr;
};

} // namespace

// ---- what the owner hears

TEST(HooterViewTriggers, EachBracketOfUserChangesTellsTheOwnerOnceAndTheOwnersOwnChangesNever)
{
    EditedFieldWindow w;
    VXHooterView& field = *w.field;
    field.setText(editedFieldText(field, QStringLiteral("Hello")).get());
    field.applyText(editedFieldText(field, QStringLiteral("Hello there")).get());
    field.clearText();
    EXPECT_EQ(w.owner.changes, 0) << "setText, applyText and clearText are the owner's";

    field.insertText(QStringLiteral("a"));
    EXPECT_EQ(w.owner.changes, 1) << "one key";
    // Traced from "a": "abc", then everything selected and replaced by "xyz", then one character
    // deleted, leaving "xy". The four steps share one bracket, so the count goes from 1 to 2.
    // selectAll leaves the end mark out, or typing would have replaced that too.
    field.wrapChangesBlock([](VXTextEditor* editor) {
        editor->typeStringAtSelectionTextLanguage(QStringLiteral("bc"), nullptr);
        editor->selectAll();
        editor->typeStringAtSelectionTextLanguage(QStringLiteral("xyz"), nullptr);
        editor->deleteBackward();
    });
    EXPECT_EQ(w.owner.changes, 2) << "several steps in one bracket";
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("xy"));

    // Undo replays the bracket's steps at once: one notice.
    field.getUndoManager()->closeAllOpenGroups();
    field.undo();
    EXPECT_EQ(w.owner.changes, 3);
    EXPECT_EQ(field.triggerNestingLevel(), 0);

    // Styles changed anywhere: the text is looked at again, once.
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    EXPECT_EQ(w.owner.changes, 4);
}

// disableTriggers raises the level and enableTriggers lowers it, and a pending notice runs from
// enableTriggers when that brings the level to 0. The level here goes 0, -1, 0, 1, 0. The first
// return to 0 comes from a disable, so the notice stays pending; the second comes from an enable
// and delivers it.
TEST(HooterViewTriggers, AnUnbalancedEnableIsLoggedAndDefersEverythingUntilBalanced)
{
    EditedFieldWindow w(QStringLiteral("Hi"));
    w.field->enableTriggers();
    EXPECT_EQ(w.field->triggerNestingLevel(), -1);
    w.field->triggerChangeNotification();
    EXPECT_EQ(w.owner.changes, 0) << "no reaction while the level is not 0";
    w.field->disableTriggers();
    EXPECT_EQ(w.owner.changes, 0) << "opening a bracket runs nothing";
    w.field->disableTriggers();
    w.field->enableTriggers();
    EXPECT_EQ(w.owner.changes, 1) << "the pending notice runs once the level is back at 0";
}

// Two fields of one window: the focus moves from one to the other.
struct EditedFieldPair {
    EditedFieldPair() : window(pf::makeRect(100, 100, 300, 80), pf::ui::Window::Titled)
    {
        uitest::application();
        auto* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 80)));
        // The two fields fill the 80 points of height, first above second. First also comes first
        // in the order of adding, so it precedes the other by either measure when Tab looks for
        // the next field.
        first = static_cast<VXHooterView*>(content->addSubview(std::make_unique<VXHooterView>(pf::makeRect(0, 40, 300, 40))));
        second = static_cast<VXHooterView*>(content->addSubview(std::make_unique<VXHooterView>(pf::makeRect(0, 0, 300, 40))));
        for (VXHooterView* f : {first, second}) {
            f->setUsesFixedFrame(true);
            f->setText(editedFieldText(*f, QStringLiteral("text")).get());
        }
        // Just the second field has an owner, and the first takes the focus below, so the focus
        // counts start at 0 and a test sees the move to the second field as exactly one gain.
        second->setOwner(&owner);
        window.show();
        window.nativeWidget()->activateWindow();
        first->makeFirstResponder();
        uitest::settle();
    }
    EditedFieldOwner owner;
    pf::ui::Window window;
    VXHooterView* first = nullptr;
    VXHooterView* second = nullptr;
};

TEST(HooterViewFocus, FocusIsToldToTheOwnerAndDisablingEndsIt)
{
    EditedFieldPair w;
    VXHooterView& field = *w.second;
    ASSERT_TRUE(field.makeFirstResponder());
    uitest::settle();
    ASSERT_TRUE(field.isFirstResponder());
    EXPECT_EQ(w.owner.focusGained, 1);
    EXPECT_TRUE(field.editor()->isWorking());

    // Disabling a focused field must give up the focus, tell the owner once and stop the editor,
    // all without another field asking for the focus.
    field.setEnabled(false);
    uitest::settle();
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_EQ(w.owner.focusLost, 1);
    EXPECT_FALSE(field.editor()->isWorking());
    EXPECT_FALSE(field.makeFirstResponder()) << "a disabled field takes no focus";
    // Called directly rather than by a key press, so it is the field itself that turns the text
    // away, not the lack of focus.
    field.insertText(QStringLiteral("x"));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("text")) << "nor any typing";
}

// ---- keys and commands

TEST(HooterViewKeys, ReturnBreaksAParagraphOnlyWhereTheFieldHoldsParagraphsAndTheOwnerSeesItFirst)
{
    EditedFieldWindow w(QStringLiteral("ab"));
    VXHooterView& field = *w.field;
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    EXPECT_TRUE(field.doCommandBySelector(QStringLiteral("insertNewline:")));
    // The break is stored as a carriage return, not a line feed, so code that compares or splits
    // field text has to look for "\r".
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("a\rb")) << "a paragraph break";

    VXHooterViewFlags one = field.flags();
    one.allowMultipleParagraphs = false;
    field.setFlags(one);
    // Puts back one paragraph, since the text held "a\rb" from the step above and the flag is
    // about to be tested on "ab".
    field.setText(editedFieldText(field, QStringLiteral("ab")).get());
    bool windowGotReturn = false;
    // Stands in for a default button: returning true claims the key, and the flag tells whether
    // the key that arrived was Return. It sees keys the field passes on, which is why the steps
    // below send a real key press and not a selector.
    w.window.keyEquivalent = [&](const pf::ui::KeyEvent& key) {
        windowGotReturn = key.key == pf::ui::Key::Return;
        return true;
    };
    w.takeKeyboard();
    QTest::keyClick(field.nativeWidget(), Qt::Key_Return);
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("ab")) << "one paragraph: nothing typed";
    EXPECT_TRUE(windowGotReturn) << "the window's default button gets Return";

    // From here the owner answers true for this selector, which ends the handling: the field types
    // nothing and the key does not travel on to the window. The flag is reset first, as it is
    // still true from the previous press.
    w.owner.takenCommands << QStringLiteral("insertNewline:");
    windowGotReturn = false;
    QTest::keyClick(field.nativeWidget(), Qt::Key_Return);
    EXPECT_FALSE(windowGotReturn) << "the owner took it";
    EXPECT_TRUE(w.owner.commands.contains(QStringLiteral("insertNewline:")));
}

struct EditedFieldMovement {
    const char* name;
    pf::Range before;
    const char* selector;
    pf::Range after;
};

// Ranges are a location and a length. In "one two three" the words start at 0, 4 and 8 and the
// text ends at 13, so {4, 3} is "two" and {13, 0} is a caret after the last letter, before the end
// mark.
class HooterViewMovement : public ::testing::TestWithParam<EditedFieldMovement> {};

TEST_P(HooterViewMovement, TheSelectionMovesAsTheCommandSays)
{
    const EditedFieldMovement c = GetParam();
    EditedFieldWindow w(QStringLiteral("one two three"));
    w.field->editor()->setSelectedRange(c.before);
    // True is expected even for the command that moves nothing, so a known command counts as
    // handled whether or not the selection changes.
    EXPECT_TRUE(w.field->doCommandBySelector(QString::fromLatin1(c.selector)));
    EXPECT_EQ(w.field->selectedRange(), c.after) << c.name;
}

// A word to the right from 0 stops at 3, before the space, not at the start of the next word.
// Extending from 4 to the line's end gives length 9, as 4 + 9 = 13, which leaves the end mark
// unselected.
INSTANTIATE_TEST_SUITE_P(
    Cases, HooterViewMovement,
    ::testing::Values(EditedFieldMovement{"right", {0, 0}, "moveRight:", {1, 0}},
                      EditedFieldMovement{"left collapses a selection to its left end", {4, 3}, "moveLeft:", {4, 0}},
                      EditedFieldMovement{"right collapses it to its right end", {4, 3}, "moveRight:", {7, 0}},
                      EditedFieldMovement{"a word to the right", {0, 0}, "moveWordRight:", {3, 0}},
                      EditedFieldMovement{"shift-end extends to the line's end", {4, 0}, "moveToEndOfLineAndModifySelection:", {4, 9}},
                      EditedFieldMovement{"home", {8, 0}, "moveToBeginningOfLine:", {0, 0}},
                      EditedFieldMovement{"end of the text", {2, 0}, "moveToEndOfDocument:", {13, 0}},
                      EditedFieldMovement{"forward does nothing", {2, 0}, "moveForward:", {2, 0}}),
    [](const auto& info) {
        // GoogleTest takes letters, digits and underscores in a case name and needs the names to
        // differ, so other characters become underscores: "shift-end" turns into "shift_end". The
        // cast matters because isalnum is undefined for negative values. Two descriptions that
        // differ only in punctuation would clash.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(HooterViewKeys, TabMovesToTheNextFieldAndSelectsAllOfItWhenTheFieldSaysSo)
{
    EditedFieldPair w;
    VXHooterView* first = w.first;
    VXHooterView* second = w.second;
    first->editor()->setSelectedRange(pf::makeRange(2, 0));
    QTest::keyClick(first->nativeWidget(), Qt::Key_Tab);
    EXPECT_EQ(editedPlainOf(*first), QStringLiteral("te\txt")) << "a tab, by default";
    EXPECT_TRUE(first->isFirstResponder());

    VXHooterViewFlags flags = first->flags();
    // Set on the first field alone, yet the second ends up wholly selected: its range {0, 4}
    // covers "text" without the end mark. The caret of the first field plays no part in the move.
    flags.tabMovesToNextField = true;
    first->setFlags(flags);
    QTest::keyClick(first->nativeWidget(), Qt::Key_Tab);
    uitest::settle();
    EXPECT_EQ(editedPlainOf(*first), QStringLiteral("te\txt")) << "nothing typed";
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_EQ(second->selectedRange(), pf::makeRange(0, 4));
}

TEST(HooterViewKeys, UndoAndRedoGiveBackTheTextWithItsSelectionAndTheMenuKnowsWhenTheyCan)
{
    EditedFieldWindow w(QStringLiteral("keep"));
    VXHooterView& field = *w.field;
    // The constructor's setText must leave nothing to undo, or the user could undo past the text
    // the owner supplied.
    EXPECT_FALSE(field.validateAction(QStringLiteral("undo:"))) << "a fresh history";
    EXPECT_FALSE(field.validateAction(QStringLiteral("copy:"))) << "nothing selected";
    field.editor()->setSelectedRange(pf::makeRange(1, 2));
    EXPECT_TRUE(field.validateAction(QStringLiteral("copy:")));
    // Replaces the two selected letters of "keep", giving "kXp". The undo has to restore the range
    // {1, 2} as well as the letters, not just a caret.
    field.insertText(QStringLiteral("X"));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("kXp"));
    field.getUndoManager()->closeAllOpenGroups();
    ASSERT_TRUE(field.validateAction(QStringLiteral("undo:")));
    EXPECT_TRUE(field.doCommandBySelector(QStringLiteral("undo:")));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("keep"));
    EXPECT_EQ(field.selectedRange(), pf::makeRange(1, 2)) << "the selection the edit replaced";
    EXPECT_TRUE(field.validateAction(QStringLiteral("redo:")));
    field.doCommandBySelector(QStringLiteral("redo:"));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("kXp"));
    // Copy validation and selection changes send no notice; the three counted are one for each
    // change of the text.
    EXPECT_EQ(w.owner.changes, 3) << "the typing, the undo and the redo";
}

// ---- an input method

TEST(HooterViewInput, ACompositionSurvivesItsOwnSelectionChangesCommitsAndIsDroppedByAClickElsewhere)
{
    EditedFieldWindow w(QStringLiteral("ab"));
    VXHooterView& field = *w.field;
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    // The range is counted within the marked text, not the whole field: {2, 0} puts the caret
    // after "ka". The second call replaces the whole composition rather than adding to it, so
    // "akab" becomes the letter between "a" and "b".
    field.setMarkedText(QStringLiteral("ka"), pf::makeRange(2, 0));
    EXPECT_TRUE(field.hasMarkedText());
    field.setMarkedText(QStringLiteral("\u304B"), pf::makeRange(1, 0));
    EXPECT_TRUE(field.hasMarkedText()) << "its own selection changes keep it";
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("a\u304Bb"));
    field.insertText(QStringLiteral("\u6F22"));
    EXPECT_FALSE(field.hasMarkedText());
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("a\u6F22b")) << "the commit takes the composition's place";
    // The committed character stands at index 1, so the caret lands at 2, just after it.
    EXPECT_EQ(field.selectedRange(), pf::makeRange(2, 0));

    field.setMarkedText(QStringLiteral("x"), pf::makeRange(1, 0));
    field.editor()->setSelectedRange(pf::makeRange(0, 0));
    EXPECT_FALSE(field.hasMarkedText()) << "a caret moved away ends it";

    pf::Range actual;
    // The range asks for 100 characters and is cut to what exists. The result runs to the very end
    // of the stored text, so it includes the end mark that editedPlainOf removes.
    EXPECT_EQ(field.substringForProposedRange(pf::makeRange(1, 100), &actual), editedPlainOf(field).mid(1) + QChar(0x0003));
    EXPECT_TRUE(field.substringForProposedRange(pf::makeRange(500, 2), nullptr).isEmpty()) << "outside the text";
    // Location 400 lies far past the end, so the selection is used instead. That is the caret set
    // to 0 above, and the letter therefore lands at the front.
    field.insertTextReplacementRange(QStringLiteral("Z"), pf::makeRange(400, 9));
    EXPECT_EQ(editedPlainOf(field).left(1), QStringLiteral("Z")) << "a range outside the text falls back to the selection";
}

// What is left of a composition the input method no longer holds: a click
// elsewhere gives it up, so its half-typed characters go (the method sends
// a commit itself when it means to keep them); an input method that sends
// an empty pre-edit while nothing is being composed (as one does after it
// was reset, or when it hides its pre-edit) leaves the selected text alone.
TEST(HooterViewInput, AClickElsewhereDropsTheHalfTypedCompositionAndAStrayEmptyPreeditDeletesNothing)
{
    EditedFieldWindow w(QStringLiteral("pick some words"));
    VXHooterView& field = *w.field;
    w.takeKeyboard();
    // The text has 15 characters, so this caret is at its end and the accent is composed after the
    // last word, well away from the click on character 5.
    field.editor()->setSelectedRange(pf::makeRange(15, 0));
    field.setMarkedText(QStringLiteral("\u00B4"), pf::makeRange(1, 0));
    ASSERT_EQ(editedPlainOf(field), QStringLiteral("pick some words\u00B4"));
    w.click(w.pointInText(5));
    uitest::settle();
    EXPECT_FALSE(field.hasMarkedText());
    // The message tells what went wrong when the check fails, as does the one about the deleted
    // word below.
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("pick some words")) << "the half-typed accent stayed";
    EXPECT_NEAR(double(field.selectedRange().location), 5.0, 1.0) << "the caret went where the click was";

    field.editor()->setSelectedRange(pf::makeRange(5, 4));
    // It carries neither a pre-edit nor a commit string. Handled as a new composition, it would
    // replace the selected "some" with nothing. sendEvent delivers it before returning, so the
    // checks need no settling.
    QInputMethodEvent empty(QString(), {});
    QCoreApplication::sendEvent(field.nativeWidget(), &empty);
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("pick some words")) << "the selected word was deleted";
    EXPECT_EQ(field.selectedRange(), pf::makeRange(5, 4));
}

// ---- the clipboard

TEST(HooterViewPaste, CopyAndPasteGoThroughTheClipboardAndAHugePasteIsRefusedWithTheTextKept)
{
    EditedFieldWindow w(QStringLiteral("copy me"));
    VXHooterView& field = *w.field;
    field.editor()->setSelectedRange(pf::makeRange(0, 4));
    field.doCommandBySelector(QStringLiteral("copy:"));
    VXPlatformPasteboard* general = VXPasteboard::generalPasteboard()->platformPasteboard();
    ASSERT_TRUE(general);
    // A missing string becomes an empty one, so a copy that wrote nothing fails the comparison
    // instead of throwing.
    EXPECT_EQ(general->stringForType(VXPasteboardTypeString).value_or(QString()), QStringLiteral("copy"));
    field.editor()->setSelectedRange(pf::makeRange(7, 0));
    field.doCommandBySelector(QStringLiteral("paste:"));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("copy mecopy"));

    // This is 5,242,880 characters, chosen to lie above the field's limit for a paste.
    const QString huge(5 * 1024 * 1024, QLatin1Char('x'));
    // Removes what the earlier copy wrote, so the paste cannot pick up some other form of "copy"
    // in place of the huge string.
    general->clearContents();
    general->setStringForType(huge, VXPasteboardTypeString);
    field.doCommandBySelector(QStringLiteral("paste:"));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("copy mecopy")) << "refused, nothing lost";
    // The general pasteboard outlives this field, so the large string is not left for later tests.
    general->clearContents();
}

// ---- the mouse

TEST(HooterViewMouse, AClickPlacesTheCaretADragSelectsAndShiftExtends)
{
    EditedFieldWindow w(QStringLiteral("pick some words"));
    VXHooterView& field = *w.field;
    QWidget* widget = field.nativeWidget();
    w.click(w.pointInText(5));
    uitest::settle();
    EXPECT_EQ(field.selectedRange().length, 0u);
    EXPECT_NEAR(double(field.selectedRange().location), 5.0, 1.0);

    // Later than a double click could be.
    uitest::settle(0.6);
    // Two pixels left of the centre of character 0 falls before it, and three right of the centre
    // of character 8 falls after it. The drag thus covers offsets 0 to 9, "pick some", without
    // depending on how an exact centre is rounded.
    const QPoint from = w.widgetPoint(w.pointInText(0)) - QPoint(2, 0);
    const QPoint to = w.widgetPoint(w.pointInText(8)) + QPoint(3, 0);
    // Both events are queued before the press, which holds control until the release. The move has
    // to come first, or the loop would end as a plain click.
    QTimer::singleShot(40, widget, [widget, to] { QTest::mouseMove(widget, to); });
    QTimer::singleShot(80, widget, [widget, to] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    uitest::settle(0.15);
    EXPECT_EQ(field.selectedRange(), pf::makeRange(0, 9)) << "from before the first character to after 'some'";

    // Again long enough that the next press is not counted together with the last one.
    uitest::settle(0.6);
    // Right of the centre of character 13 means offset 14. The start of the drag stays the anchor,
    // so the selection grows from {0, 9} to {0, 14}.
    const QPoint further = w.widgetPoint(w.pointInText(13)) + QPoint(3, 0);
    QTimer::singleShot(20, widget, [widget, further] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::ShiftModifier, further); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::ShiftModifier, further);
    uitest::settle(0.05);
    EXPECT_EQ(field.selectedRange(), pf::makeRange(0, 14)) << "Shift extends the selection to the click";
}

TEST(HooterViewMouse, AClickOnALinkFollowsItThroughThePolicyAfterAPauseAndADoubleClickCancels)
{
    EditedFieldWindow w(QStringLiteral("see link here"));
    VXHooterView& field = *w.field;
    // Sets the whole text afresh with the address on {4, 4}, the word "link", so character 5 used
    // by the clicks below lies inside it.
    auto linkText = [&](const QString& address) {
        pf::Ref<pf::MutableAttributedString> text = editedFieldText(field, QStringLiteral("see link here"))->mutableCopy();
        text->addAttributeValueRange(kHyperlinkKey,
                                     pf::Ref<pf::Object>(VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                                         nullptr, address, true, 0)),
                                     pf::makeRange(4, 4));
        field.setText(text.get());
    };
    QStringList opened, asked;
    // Replaces the opener's two callbacks, so addresses are recorded instead of opened. The
    // confirming one answers false, which counts as the user's refusal.
    field.hyperlinkOpener().open = [&](const QString& address) {
        opened << address;
        return true;
    };
    field.hyperlinkOpener().confirm = [&](const QString& address, const QString&) {
        asked << address;
        return false;
    };
    QWidget* widget = field.nativeWidget();

    linkText(QStringLiteral("https://example.org/"));
    // Unlike click(), this queues no release, so a press on a link has to return at once instead
    // of waiting in a loop.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, w.widgetPoint(w.pointInText(5)));
    // Ten milliseconds is shorter than the pause and the 0.4 seconds below is longer, so a change
    // of the pause has to stay between these two or the waits must follow.
    uitest::settle(0.01);
    EXPECT_TRUE(field.isFollowingHyperlink());
    EXPECT_TRUE(opened.isEmpty()) << "not at once";
    uitest::settle(0.4);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/")});

    // A second click within the pause: no link opens.
    opened.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, w.widgetPoint(w.pointInText(5)));
    // Comes with no settling in between, so the first click's link is still waiting and the double
    // click can cancel it. The wait that follows would show a link that opened late.
    w.secondClick(w.pointInText(5));
    EXPECT_FALSE(field.isFollowingHyperlink());
    uitest::settle(0.4);
    EXPECT_TRUE(opened.isEmpty());

    // Any other kind of address asks first; refused, it opens nothing.
    linkText(QStringLiteral("file:///etc/passwd"));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, w.widgetPoint(w.pointInText(5)));
    uitest::settle(0.4);
    // The list is not cleared between steps, so having just this entry also shows that the https
    // address was opened without asking.
    EXPECT_EQ(asked, QStringList{QStringLiteral("file:///etc/passwd")});
    EXPECT_TRUE(opened.isEmpty());
}

// ---- drops

TEST(HooterViewDrop, DroppedTextGoesInAtTheSpotAndTheFieldsOwnSelectionIsNotDroppedOntoItself)
{
    EditedFieldWindow w(QStringLiteral("abcdef"));
    VXHooterView& field = *w.field;
    pf::ui::MemoryPasteboard dragged;
    dragged.setStringForType(QStringLiteral("XY"), pf::ui::PasteboardTypeString);
    const pf::Point at = w.pointInText(2);
    // Left of the centre of "c", so the nearest gap is offset 2, between "b" and "c".
    const pf::Point before = pf::makePoint(at.x - 2, at.y);
    EXPECT_EQ(field.draggingEntered(dragged, before), pf::ui::DragOperation::Copy);
    // Asserted, as the next line reads through it. The spot is set while a drag hovers and must be
    // gone after the drop or a refusal, as checked further down.
    ASSERT_TRUE(field.dropSpot());
    EXPECT_EQ(field.dropSpot()->offset, 2u);
    EXPECT_TRUE(field.performDragOperation(dragged, before));
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("abXYcdef"));
    EXPECT_FALSE(field.dropSpot());

    // A picture is an inline object: a field that takes none refuses it.
    VXHooterViewFlags flags = field.flags();
    flags.allowNormalInlines = false;
    field.setFlags(flags);
    // Holds a picture and no string, so the field has no text to fall back on once inline objects
    // are not allowed.
    pf::ui::MemoryPasteboard image;
    image.setDataForType(QByteArray("\x89PNG"), pf::ui::PasteboardTypePNG);
    EXPECT_EQ(field.draggingEntered(image, before), pf::ui::DragOperation::None) << "no text to drop";
    EXPECT_FALSE(field.dropSpot());
}

TEST(HooterViewDrop, DraggingTheSelectionMovesItCorrectedForWhatLeft)
{
    EditedFieldWindow w(QStringLiteral("move this word"));
    VXHooterView& field = *w.field;
    field.editor()->setSelectedRange(pf::makeRange(0, 5));   // "move "
    const pf::Point inside = w.pointInText(2);
    const pf::Point end = w.pointInText(13);
    const pf::Point afterEnd = pf::makePoint(end.x + 20, end.y);
    // Starts false, so the test also fails if the drag below never begins and the callback is not
    // run.
    bool refusedInside = false;
    // Takes the place of the platform's drag session and plays the target's part in it: a drop
    // inside the dragged range is refused, while one past the end is a move, not a copy as with
    // foreign text.
    field.startDrag = [&](const pf::ui::Pasteboard& contents) {
        refusedInside = field.draggingEntered(contents, inside) == pf::ui::DragOperation::None;
        EXPECT_EQ(field.draggingUpdated(contents, afterEnd), pf::ui::DragOperation::Move);
        // The drop is at offset 14, but removing the five characters of "move " shifts it to 14 -
        // 5 = 9, the end of "this word". Inserting at 14 without that correction would lie outside
        // the shortened text.
        EXPECT_TRUE(field.performDragOperation(contents, afterEnd));
    };
    QWidget* widget = field.nativeWidget();
    // Character 1 is inside the selection, so the press may become a drag of it instead of placing
    // a caret; the ten-pixel move queued next is what starts the drag.
    const QPoint press = w.widgetPoint(w.pointInText(1));
    QTimer::singleShot(30, widget, [widget, press] { QTest::mouseMove(widget, press + QPoint(10, 0)); });
    QTimer::singleShot(60, widget, [widget, press] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, press + QPoint(10, 0)); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, press);
    uitest::settle(0.1);
    EXPECT_TRUE(refusedInside);
    EXPECT_EQ(editedPlainOf(field), QStringLiteral("this wordmove "));
}
