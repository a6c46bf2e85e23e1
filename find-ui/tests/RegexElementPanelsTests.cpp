// The element editors' windows as a person uses them, on Qt's offscreen
// platform: the expression editor opens the panel of the element at the
// selection, its controls change the element as its editor says, Return
// makes one undoable edit whose display is the one the engine builds for
// the new expression, Escape changes nothing; refused counts beep and show
// the kept values again, an unreadable code point keeps the panel open, and
// a make element opens its own panel.

#include "find-ui/regex-editor/VXRegexElementEditorPanel.h"

#include "find-ui/regex-editor/VXRegexMakeElementEditor.h"
#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/tests/RegexEditorFixture.h"

#include "controls/buttons/VXCheckboxButton.h"

#include "find/editing/VXRegexDisplayString.h"
#include "find/editing/VXRegexInlineGlypher.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/testing/RegexPlainTextReading.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/String.h"
#include "pf/ui/Events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace regexelementpaneltest {

// Runs the step once on the main loop when an element panel is up; the
// guard stops it, so that a panel that never shows leaves nothing behind.
[[nodiscard]] std::unique_ptr<QTimer> whileElementPanelRuns(std::function<void(VXRegexElementEditorPanel&)> step)
{
    // Opening an element does not return until its panel has closed, so the step has to be armed
    // beforehand and run from a timer inside the panel's own event loop. The caller must hold the
    // returned timer while the panel is up: destroying it ends the polling, and the step would not
    // run.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* ticking = timer.get();
    // The lambda gets the plain pointer because the unique_ptr goes to the caller. The timer is
    // the sender of the connection, so the lambda cannot be called after the timer is gone.
    QObject::connect(ticking, &QTimer::timeout, [step = std::move(step), ticking] {
        VXRegexElementEditorPanel* running = VXRegexElementEditorPanel::runningPanel();
        // A panel may be registered as running before it is on screen; the timer then tries again
        // at the next tick, 10 ms later.
        if (!running || !running->panel()->isVisible())
            return;
        // Stopped before the step and not after it, so that a step which lets events run cannot be
        // entered a second time.
        ticking->stop();
        step(*running);
    });
    timer->start();
    return timer;
}

// Hands the key straight to the window's key handler, and fails if there is no handler or the key
// is not taken. A failed ASSERT leaves only this helper; the calling step goes on.
void pressPanelKey(pf::ui::Window& window, pf::ui::Key key)
{
    pf::ui::KeyEvent event;
    event.key = key;
    ASSERT_TRUE(window.keyEquivalent && window.keyEquivalent(event));
}

// A field's text as typed, then its editing ended (Tab or a click away).
void typeIntoField(pf::ui::TextField* field, const QString& text)
{
    // Setting the string alone tells the panel nothing, so the two callbacks are called by hand,
    // in the order typing would cause them. Tests that want text typed but not yet handed over
    // call setStringValue themselves instead of this helper.
    ASSERT_NE(field, nullptr);
    field->setStringValue(text);
    if (field->textDidChange)
        field->textDidChange();
    if (field->didEndEditing)
        field->didEndEditing();
}

void choose(pf::ui::PopUpButton* popup, int index)
{
    ASSERT_NE(popup, nullptr);
    // The action is called separately because it is what tells the panel of the choice; it runs
    // after the selection so that it finds the new item.
    popup->selectItemAtIndex(index);
    popup->action(*popup);
}

void click(VXCheckboxButton* box)
{
    ASSERT_NE(box, nullptr);
    box->handleClick();
}

// The same characters and, at every token, the same picture.
::testing::AssertionResult showsAsTheEngineBuilds(const VXRegexEditor& editor, const VXRegexGroup& expected)
{
    int64_t capturing = 0;
    const pf::Ref<pf::AttributedString> built = regexDisplayString(expected, true, &capturing);
    const pf::AttributedString& shown = editor.attributedStringRepresentation();
    // The editor's text carries one more unit than the engine's display string, a closing U+0003,
    // which is added here before the two are compared. This is the place after the last element
    // where the caret can still stand.
    const QString builtText = built->string() + QChar(0x0003);
    // The texts hold units that stand for tokens and would print badly, so a mismatch reports the
    // two lengths. Equal lengths in a failure therefore mean that the characters differ.
    if (shown.string() != builtText)
        return ::testing::AssertionFailure() << "shown " << shown.length() << " units, built " << builtText.size();
    // Runs over the engine's string only, so the closing unit is left out of the picture check.
    for (uint64_t i = 0; i < built->length(); ++i) {
        const pf::Object* a = shown.attributeAtIndex(QStringLiteral("custom-inline"), i, nullptr);
        const pf::Object* b = built->attributeAtIndex(QStringLiteral("custom-inline"), i, nullptr);
        // The first test catches a token present on one side only. After it both pointers are set
        // or both are null, so checking a is enough before isEqual; two nulls are plain text and
        // count as equal.
        if (!a != !b || (a && !a->isEqual(b)))
            return ::testing::AssertionFailure() << "the token at " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Shared by the panel tests: each gets a new editor and a new beep counter, so counts and undo
// history do not carry over from one test to the next. Within a test the beep count is a running
// total.
struct ElementPanels : ::testing::Test {
    // Beeps counted.
    void SetUp() override
    {
        uitest::application();
        VXInterfaceServices::setShared(&services);
    }
    // The shared pointer refers to a member of this fixture, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { VXInterfaceServices::setShared(nullptr); }
    // The editor opens the element that starts at the offset.
    void openElementAt(uint64_t offset)
    {
        // The editor works on the selection, so the offset is first widened to the whole element
        // beginning there. The second call blocks while the panel runs; when openElementAt
        // returns, the edit has been made or dropped.
        editor->setSelectionRange(editor->getElementRangeWithOffsetAtBeginingOrEnd(offset, false));
        editor->editElementAtSelection();
    }
    QString pattern() const { return editor->regex()->plainTextRepresentation(true); }

    VXHeadlessInterfaceServices services;
    std::unique_ptr<VXRegexEditor> editor = regexeditortest::makeEditor();
};

} // namespace regexelementpaneltest

using regexelementpaneltest::ElementPanels;

// Walks each kind of element through the same round: open its panel, work the controls, press
// Return, compare with an expression built directly, then undo once. A new kind of element needs
// just another entry in the table.
TEST_F(ElementPanels, EachKindsControlsChangeTheElementAndOneUndoTakesItBack)
{
    using namespace regexelementpaneltest;
    using Panel = VXRegexElementEditorPanel;
    using Group = VXRegexGroup;
    // Returns the base type so that literals and other nodes can stand together in one element
    // list.
    auto text = [](const char* string) { return pf::Ref<VXRegex>(VXRegexLiteral::literalWithString(string)); };
    // Negated is fixed to false and greedy to true, so a case differs from its expected group only
    // in the arguments named here.
    auto group = [](Group::Elements elements, const QString& name, bool display, bool capturing, uint64_t min,
                    uint64_t max) {
        return pf::Ref<VXRegex>(Group::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            std::move(elements), name, display, capturing, false, min, max, true));
    };
    // The offset is where the element starts in the displayed text, counting one unit for a token
    // and one for each bracket. In the back-reference case (a) and (b) fill 0 to 5, which puts the
    // reference at 6.
    struct Case {
        const char* what;
        pf::Ref<Group> before;
        uint64_t offset;
        QString title;
        std::function<void(Panel&)> act;
        pf::Ref<Group> after;
    };
    const Case cases[] = {
        {"a digit exactly five times, typed and confirmed by Return",
         Group::groupWithElements({text("a"), VXRegexDigit::digit(false, 1, 1, true)}), 1, "Digit",
         [](Panel& p) {
             // Exactly starts at 2, and only the minimum can be edited because the maximum follows
             // it. The 5 is set without any callback, so Return itself has to collect it: digit
             // 1,1 becomes 5,5.
             choose(p.typePopup(), VXRegexRepeaterEditor::Exactly);
             EXPECT_EQ(p.minRepeats()->stringValue(), "2");
             EXPECT_TRUE(p.minRepeats()->isEditable());
             EXPECT_FALSE(p.maxRepeats()->isEditable());
             p.minRepeats()->setStringValue("5");
         },
         Group::groupWithElements({text("a"), VXRegexDigit::digit(false, 5, 5, true)})},
        {"any character zero to four times, greedy no longer",
         Group::groupWithElements({VXRegexAnyCharacter::anyCharacter(1, 1, true)}), 0, "Any Character",
         [](Panel& p) {
             // The range starts at 2 to 3, and the new counts are both still waiting in their
             // fields when Return comes. They have to be taken as a pair, 0 to 4, in a lazy
             // any-character.
             EXPECT_TRUE(p.greedy()->isOn());
             choose(p.typePopup(), VXRegexRepeaterEditor::Range);
             click(p.greedy());
             // Both counts typed, neither handed over before Return.
             p.minRepeats()->setStringValue("0");
             p.maxRepeats()->setStringValue("4");
         },
         Group::groupWithElements({VXRegexAnyCharacter::anyCharacter(0, 4, false)})},
        {"a group no longer capturing, optional",
         Group::groupWithElements({group({text("ab")}, QString(), false, true, 1, 1), text("c")}), 0, "Group",
         [](Panel& p) {
             // The box is on for the capturing group, so one click turns it off. Optional then
             // stores the counts 0 and 1.
             EXPECT_TRUE(p.capturing()->isOn());
             click(p.capturing());
             choose(p.typePopup(), VXRegexRepeaterEditor::Optional);
         },
         Group::groupWithElements({group({text("ab")}, QString(), false, false, 0, 1), text("c")})},
        {"a group named and shown by its name",
         Group::groupWithElements({group({text("ab")}, QString(), false, true, 1, 1)}), 0, "Group",
         [](Panel& p) {
             // Without a name there is nothing to show in place of the group, so the box is
             // disabled until a name has been typed. The click has to come after the typing.
             EXPECT_FALSE(p.displayName()->isEnabled());
             typeIntoField(p.nameField(), "pair");
             EXPECT_TRUE(p.displayName()->isEnabled());
             click(p.displayName());
         },
         Group::groupWithElements({group({text("ab")}, "pair", true, true, 1, 1)})},
        {"a set with other members, negated", Group::groupWithElements({VXRegexCharacterSet::characterSetWithString("abc")}),
         0, "Character Set",
         [](Panel& p) {
             EXPECT_EQ(p.charactersField()->stringValue(), "abc");
             typeIntoField(p.charactersField(), "xyz");
             click(p.negate());
         },
         Group::groupWithElements({VXRegexCharacterSet::characterSetWithString("xyz", true)})},
        {"a range from a code point to a character",
         Group::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z')}), 0, "Character Range",
         [](Panel& p) {
             // Each end has two fields for one value, and an entry in either must refresh its
             // partner: U+0030 shows as 0, and 9 shows as U+0039.
             EXPECT_EQ(p.rangeStartUnicode()->stringValue(), "U+0061");
             EXPECT_EQ(p.rangeEndString()->stringValue(), "z");
             typeIntoField(p.rangeStartUnicode(), "U+0030");
             EXPECT_EQ(p.rangeStartString()->stringValue(), "0");
             typeIntoField(p.rangeEndString(), "9");
             EXPECT_EQ(p.rangeEndUnicode()->stringValue(), "U+0039");
         },
         Group::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('0', '9')})},
        {"a range typed backwards, put in order by OK",
         Group::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('a', 'c')}), 0, "Character Range",
         [](Panel& p) {
             // Start z (0x7A) and end a (0x61) are the wrong way round, and the end is still
             // undelivered. Return must first read the field and then swap, giving a to z.
             typeIntoField(p.rangeStartString(), "z");
             // Typed but not delivered yet: OK delivers it.
             p.rangeEndUnicode()->setStringValue("u+61");
         },
         Group::groupWithElements({VXRegexCharacterRange::characterRangeWithStoredBounds('a', 'z', false, 1, 1, false)})},
        {"a back-reference to the second group",
         Group::groupWithElements({group({text("a")}, QString(), false, true, 1, 1),
                                   group({text("b")}, QString(), false, true, 1, 1),
                                   VXRegexBackreference::backreferenceWithIndex(1)}),
         6, "Backreference",
         [](Panel& p) {
             // The pop-up counts from 0 and the references from 1: item 0 is group 1, and choosing
             // item 1 gives the reference to group 2.
             EXPECT_EQ(p.indexPopup()->indexOfSelectedItem(), 0);
             choose(p.indexPopup(), 1);
         },
         Group::groupWithElements({group({text("a")}, QString(), false, true, 1, 1),
                                   group({text("b")}, QString(), false, true, 1, 1),
                                   VXRegexBackreference::backreferenceWithIndex(2)})},
        {"white space negated, once or more", Group::groupWithElements({VXRegexWhitespace::whitespace(false, 1, 1, true)}),
         0, "Whitespace",
         [](Panel& p) {
             // Two independent settings in one edit: the negation, and OnceOrMore, which is stored
             // as minimum 1 and maximum 0, the 0 meaning no upper limit.
             click(p.negate());
             choose(p.typePopup(), VXRegexRepeaterEditor::OnceOrMore);
         },
         Group::groupWithElements({VXRegexWhitespace::whitespace(true, 1, 0, true)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->setRegex(c.before);
        // Leaves the panel's edit as the only thing undo could find, which the last check of the
        // round depends on.
        editor->clearUndoStack();
        QString title;
        // The step refers to c and title of this round, and the timer is destroyed at the end of
        // the round, before they go out of scope.
        const auto step = whileElementPanelRuns([&](Panel& p) {
            // The title is copied while the panel is up and checked after it has closed. If no
            // panel appeared it would still be empty, and the check below would fail.
            title = p.panel()->title();
            c.act(p);
            pressPanelKey(*p.panel(), pf::ui::Key::Return);
        });
        openElementAt(c.offset);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(c.after->isEqual(editor->regex().get()))
            << pattern().toStdString() << " for " << c.after->plainTextRepresentation(true).toStdString();
        // An equal expression is not enough: the displayed text and its tokens must also match
        // what a fresh build gives, so an edit that left an old token on screen fails here.
        EXPECT_TRUE(showsAsTheEngineBuilds(*editor, *c.after));
        EXPECT_EQ(VXRegexElementEditorPanel::runningPanel(), nullptr);

        // The event is ended before undo is called, so that the edit stands as a finished step of
        // its own.
        regexeditortest::endEvent(*editor);
        editor->undo();
        EXPECT_TRUE(c.before->isEqual(editor->regex().get())) << pattern().toStdString();
        // One undo has emptied the stack, so the panel's changes, however many controls were used,
        // made a single entry.
        EXPECT_FALSE(editor->undoManager()->undoManager()->canUndo());
    }
}

// Here the controls are worked exactly as for a real edit, so the panel's own editor has taken the
// changes; leaving without Return must drop them and register nothing with the undo manager.
TEST_F(ElementPanels, EscapeOrClosingThePanelAfterChangesLeavesTheExpressionAndItsHistory)
{
    using namespace regexelementpaneltest;
    // The close flag chooses between closing the window and pressing Escape. Both must end in the
    // same way.
    struct Case {
        pf::Ref<VXRegexGroup> before;
        uint64_t offset;
        bool close;
        std::function<void(VXRegexElementEditorPanel&)> act;
    };
    // The offsets again point at the element's first unit: \d follows the x at 1, and \1 follows
    // the three units of (a) at 3. The last case picks item 4, so the list offers at least five
    // references although the expression has one group.
    const Case cases[] = {
        {VXRegexWithPlainTextRepresentation("x\\d"), 1, false,
         [](VXRegexElementEditorPanel& p) { choose(p.typePopup(), VXRegexRepeaterEditor::ZeroOrMore); }},
        {VXRegexWithPlainTextRepresentation("(ab)"), 0, false,
         [](VXRegexElementEditorPanel& p) {
             typeIntoField(p.nameField(), "n");
             click(p.negated());
         }},
        {VXRegexGroup::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z')}), 0, true,
         [](VXRegexElementEditorPanel& p) { typeIntoField(p.rangeEndString(), "q"); }},
        {VXRegexWithPlainTextRepresentation("(a)\\1"), 3, true,
         [](VXRegexElementEditorPanel& p) { choose(p.indexPopup(), 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before->plainTextRepresentation(true).toStdString());
        editor->setRegex(c.before);
        editor->clearUndoStack();
        const auto step = whileElementPanelRuns([&](VXRegexElementEditorPanel& p) {
            c.act(p);
            if (c.close)
                p.panel()->close();
            else
                pressPanelKey(*p.panel(), pf::ui::Key::Escape);
        });
        openElementAt(c.offset);
        EXPECT_TRUE(c.before->isEqual(editor->regex().get())) << pattern().toStdString();
        // No undo has been called here, so an entry made by a cancelled panel would show.
        EXPECT_FALSE(editor->undoManager()->undoManager()->canUndo());
        EXPECT_EQ(VXRegexElementEditorPanel::runningPanel(), nullptr);
    }
}

// Follows one panel through accepted and refused entries. A refusal adds one beep, and the field
// goes back to the last accepted count.
TEST_F(ElementPanels, RefusedCountsBeepAndTheFieldsShowTheKeptCounts)
{
    using namespace regexelementpaneltest;
    editor->setRegex(VXRegexWithPlainTextRepresentation("\\w"));
    const auto step = whileElementPanelRuns([&](VXRegexElementEditorPanel& p) {
        EXPECT_EQ(p.typePopup()->indexOfSelectedItem(), VXRegexRepeaterEditor::Once);
        EXPECT_FALSE(p.minRepeats()->isEditable());
        // Tabbing through the fixed count hands over nothing.
        p.minRepeats()->didEndEditing();
        // The count is not editable under Once, so ending its editing is no entry and must not be
        // judged as one.
        EXPECT_EQ(services.beeps(), 0);
        choose(p.typePopup(), VXRegexRepeaterEditor::Range);
        EXPECT_EQ(p.minRepeats()->stringValue(), "2");
        EXPECT_EQ(p.maxRepeats()->stringValue(), "3");
        EXPECT_TRUE(p.minRepeats()->isEditable() && p.maxRepeats()->isEditable());
        // Accepted, since 1 to 3 is a range. It matters for the next entry: a maximum of 1 would
        // now give 1 to 1.
        typeIntoField(p.minRepeats(), "1");
        EXPECT_EQ(services.beeps(), 0);
        typeIntoField(p.maxRepeats(), "1");
        EXPECT_EQ(services.beeps(), 1);
        EXPECT_EQ(p.maxRepeats()->stringValue(), "3");
        // Text that is no number is treated like a count out of range: one beep, and the 3 comes
        // back.
        typeIntoField(p.maxRepeats(), "many");
        EXPECT_EQ(services.beeps(), 2);
        EXPECT_EQ(p.maxRepeats()->stringValue(), "3");

        choose(p.typePopup(), VXRegexRepeaterEditor::ThisMuchOrMore);
        EXPECT_FALSE(p.maxRepeats()->isEditable());
        // Typed, then Return: the refused 1 is not taken, the rest is.
        p.minRepeats()->setStringValue("1");
        // A refused count does not hold the panel open, unlike an unreadable code point. Return
        // beeps, keeps the 2 that choosing the type had set, and closes with the rest of the
        // settings, which gives \w{2,}.
        pressPanelKey(*p.panel(), pf::ui::Key::Return);
        EXPECT_EQ(services.beeps(), 3);
    });
    openElementAt(0);
    EXPECT_EQ(pattern(), "\\w{2,}");
}

TEST_F(ElementPanels, AnUnreadableCodePointKeepsThePanelOpenUntilItIsCorrected)
{
    using namespace regexelementpaneltest;
    editor->setRegex(VXRegexGroup::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z')}));
    // Starts false and is set inside the step, so the check after the panel has closed also fails
    // if the step never ran.
    bool stayedOpen = false;
    const auto step = whileElementPanelRuns([&](VXRegexElementEditorPanel& p) {
        // Unlike a refused count, the text stays as typed so that it can be corrected, and the
        // error is kept for the panel to show.
        typeIntoField(p.rangeStartUnicode(), "zz");
        EXPECT_EQ(p.rangeStartUnicode()->stringValue(), "zz");
        EXPECT_EQ(p.rangeError(), VXUnicodeFormatter::kBadUnicodeFormatting);
        // Another control keeps the typed text as it is.
        typeIntoField(p.rangeEndString(), "y");
        EXPECT_EQ(p.rangeStartUnicode()->stringValue(), "zz");
        // With the start unreadable there is no range to make, so Return beeps and leaves the
        // panel up. The address is compared to be sure it is this same panel and not a new one.
        pressPanelKey(*p.panel(), pf::ui::Key::Return);
        stayedOpen = VXRegexElementEditorPanel::runningPanel() == &p;
        EXPECT_EQ(services.beeps(), 1);
        // The correction is only set, not delivered, so the second Return reads it. The result, b
        // to y, also shows that the y entered during the error was kept.
        p.rangeStartUnicode()->setStringValue("U+0062");
        pressPanelKey(*p.panel(), pf::ui::Key::Return);
    });
    openElementAt(0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(VXRegexGroup::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('b', 'y')})
                    ->isEqual(editor->regex().get()))
        << pattern().toStdString();
}

TEST_F(ElementPanels, ClearingAGroupsNameSwitchesItsDisplayOffWhileTyping)
{
    using namespace regexelementpaneltest;
    // The named group sits inside an outer group, which is the expression itself; that is why it
    // is read back as the first element.
    editor->setRegex(VXRegexGroup::groupWithElements(
        {VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            {VXRegexLiteral::literalWithString("ab")}, "pair", true, true, false, 1, 1, true)}));
    const auto step = whileElementPanelRuns([&](VXRegexElementEditorPanel& p) {
        EXPECT_EQ(p.nameField()->stringValue(), "pair");
        EXPECT_TRUE(p.displayName()->isEnabled() && p.displayName()->isOn());
        p.nameField()->setStringValue(QString());
        // Only the typing callback is called and not the end of editing, so the box must react to
        // the text as it changes. Return then delivers the empty name.
        p.nameField()->textDidChange();
        EXPECT_FALSE(p.displayName()->isEnabled());
        EXPECT_FALSE(p.displayName()->isOn());
        pressPanelKey(*p.panel(), pf::ui::Key::Return);
    });
    openElementAt(0);
    // Looked up again after the edit, because the node given to setRegex need not be the one the
    // expression now holds.
    auto* group = dynamic_cast<VXRegexGroup*>(editor->regex()->elements().front().get());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->name().isEmpty());
    EXPECT_FALSE(group->displayAsName());
}

TEST_F(ElementPanels, AMakeElementOpensItsOwnPanel)
{
    auto field = std::make_unique<VXTarsinRegexField>(pf::makeRect(0, 0, 300, 24));
    field->setRegexFieldType(VXRegexFieldTypeReplace);
    field->setRegex(VXRegexGroup::groupWithElements({VXRegexMakeHyperlink::makeHyperlinkWithHyperlinkURLExpression(
        VXRegexGroup::groupWithLiteralString("old"))}));
    field->clearUndoStack();
    // A make element opens a VXRegexMakeElementEditor, which whileElementPanelRuns does not look
    // for, so the same polling is written out here: wait until visible, stop, then act.
    QTimer timer;
    timer.setInterval(10);
    QString title;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        VXRegexMakeElementEditor* running = VXRegexMakeElementEditor::runningEditor();
        if (!running || !running->panel()->isVisible())
            return;
        timer.stop();
        title = running->panel()->title();
        // The panel holds an expression field of its own; setting it changes only the panel until
        // Return carries the URL expression into the hyperlink.
        running->expressionField()->setRegex(VXRegexGroup::groupWithLiteralString("new"));
        regexelementpaneltest::pressPanelKey(*running->panel(), pf::ui::Key::Return);
    });
    timer.start();
    field->setSelectionRange(field->getElementRangeWithOffsetAtBeginingOrEnd(0, false));
    field->editElementAtSelection();
    EXPECT_EQ(title, "Insert Hyperlink");
    auto* hyperlink = dynamic_cast<VXRegexMakeHyperlink*>(field->regex()->elements().front().get());
    ASSERT_NE(hyperlink, nullptr);
    EXPECT_EQ(hyperlink->hyperlinkURLExpression()->plainTextRepresentation(true), "new");
    regexeditortest::endEvent(*field);
    // One undo must leave the stack empty, so neither the inner field nor the panel may have added
    // an entry of its own to this field's history.
    field->undo();
    EXPECT_FALSE(field->undoManager()->undoManager()->canUndo());
}

TEST_F(ElementPanels, KeysTypedIntoTheSelectedCountAndReturnMakeTheEdit)
{
    // The keys go to the count's line edit as the window system sends them
    // (the offscreen platform activates no window, so they are sent to it
    // straight): the panel selected the count on opening, so the digit
    // replaces it, and Return, which the line edit passes on, is the panel's.
    editor->setRegex(VXRegexGroup::groupWithElements({VXRegexDigit::digit(false, 2, 2, true)}));
    bool sent = false;
    const auto step = regexelementpaneltest::whileElementPanelRuns([&](VXRegexElementEditorPanel& p) {
        auto* edit = p.minRepeats()->nativeWidget()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // With the count selected, typing 7 replaces it. Were it not, the digit would join the old
        // one and make 27 or 72.
        EXPECT_EQ(edit->selectedText(), "2");
        // The key's text is needed beside its code, since a line edit inserts the text of the
        // event.
        for (auto [key, text] : {std::pair{Qt::Key_7, "7"}, std::pair{Qt::Key_Return, "\r"}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            // sendEvent returns after the key has been handled, so the 7 is in the field before
            // Return arrives.
            QApplication::sendEvent(edit, &press);
        }
        sent = true;
        // If Return did not end the panel it is cancelled here, as openElementAt would otherwise
        // wait for good. The expression then keeps 2,2 and the last check reports the failure.
        if (VXRegexElementEditorPanel::runningPanel())
            p.cancelAction();
    });
    openElementAt(0);
    // Without this a panel that never appeared would show up only as a wrong count.
    ASSERT_TRUE(sent);
    EXPECT_TRUE(VXRegexGroup::groupWithElements({VXRegexDigit::digit(false, 7, 7, true)})->isEqual(editor->regex().get()))
        << pattern().toStdString();
}
