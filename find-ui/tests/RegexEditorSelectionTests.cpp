// The selection and input of the expression editor as a person uses it:
// arrow keys step over tokens and whole sets, a selection widens to whole
// elements, keys delete and type, the mouse selects tokens and opens their
// editors, and an input method's composition becomes literal text.

#include "find-ui/tests/RegexEditorFixture.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/testing/RegexPlainTextReading.h"

using namespace regexeditortest;

namespace {

pf::ui::KeyEvent regexTestKey(pf::ui::Key key, uint32_t modifiers = 0)
{
    pf::ui::KeyEvent event;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

pf::ui::KeyEvent regexTestCharacter(const QString& text)
{
    pf::ui::KeyEvent event;
    event.characters = event.charactersIgnoringModifiers = text;
    return event;
}

// The centre of a unit's box in the view's coordinates.
pf::Point regexTestCentreOf(const VXRegexEditor& editor, uint64_t offset)
{
    const pf::Rect box = editor.viewRectForLayoutRect(editor.layout().boxAtOffset(offset));
    return pf::Point{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

pf::ui::MouseEvent regexTestClick(pf::Point location, int clicks, pf::ui::EventType type = pf::ui::EventType::MouseDown)
{
    pf::ui::MouseEvent event;
    event.type = type;
    event.location = location;
    event.clickCount = clicks;
    return event;
}

} // namespace

TEST(RegexEditorSelection, arrowKeysStepOverTokensAndWholeSets)
{
    // (ab)+c[xy]: tokens at 0 and 3, the set from 5 to 10, the end of text at 10.
    auto editor = makeEditor();
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(ab)+c[xy]")));
    ASSERT_EQ(editor->length(), 11u);
    std::vector<uint64_t> rightward;
    for (int i = 0; i < 7; ++i) {
        editor->keyDown(regexTestKey(pf::ui::Key::Right));
        rightward.push_back(editor->selectedRange().location);
    }
    EXPECT_EQ(rightward, (std::vector<uint64_t>{1, 2, 3, 4, 5, 10, 10}));
    editor->keyDown(regexTestKey(pf::ui::Key::Left));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(5, 0));

    // The same in Hebrew reads right to left: the left arrow reads on.
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(\u05D0\u05D1)+\u05D2[\u05D3\u05D4]")));
    ASSERT_TRUE(editor->paragraphRightToLeft());
    std::vector<uint64_t> leftward;
    for (int i = 0; i < 7; ++i) {
        editor->keyDown(regexTestKey(pf::ui::Key::Left));
        leftward.push_back(editor->selectedRange().location);
    }
    EXPECT_EQ(leftward, (std::vector<uint64_t>{1, 2, 3, 4, 5, 10, 10}));
    editor->keyDown(regexTestKey(pf::ui::Key::Right));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(5, 0));
    // Home and End are the text's start and end, as in the page.
    editor->keyDown(regexTestKey(pf::ui::Key::Home));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
    editor->keyDown(regexTestKey(pf::ui::Key::End));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(10, 0));
}

TEST(RegexEditorSelection, arrowsCrossMixedTextAsItIsDrawn)
{
    // "ab אב cd": a b space ב א space c d. Right visits every caret place
    // from left to right once, inside the Hebrew going back in the text;
    // Left comes back the same way.
    auto editor = makeEditor();
    editor->typeTextAtSelection(QString::fromUtf16(u"ab \u05D0\u05D1 cd"));
    editor->moveSelectionToDocumentBegining(false);
    const std::vector<uint64_t> expected{1, 2, 3, 4, 3, 6, 7, 8, 8};
    std::vector<uint64_t> rightward;
    std::vector<double> places{editor->layout().caretRectForEdge(editor->selectionEnd()).origin.x};
    for (size_t i = 0; i < expected.size(); ++i) {
        editor->keyDown(regexTestKey(pf::ui::Key::Right));
        rightward.push_back(editor->selectedRange().location);
        places.push_back(editor->layout().caretRectForEdge(editor->selectionEnd()).origin.x);
    }
    EXPECT_EQ(rightward, expected);
    for (size_t i = 1; i + 1 < places.size(); ++i)
        EXPECT_GT(places[i], places[i - 1]) << i;
    std::vector<double> back;
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        editor->keyDown(regexTestKey(pf::ui::Key::Left));
        back.push_back(editor->layout().caretRectForEdge(editor->selectionEnd()).origin.x);
    }
    EXPECT_EQ(back, std::vector<double>(places.rbegin() + 2, places.rend()));
    // Shift and the arrow over the Hebrew word select it.
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(3, false));
    editor->moveSelectionRight(true);
    editor->moveSelectionRight(true);
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(3, 2));
}

TEST(RegexEditorSelection, extendingWidensToWholeElements)
{
    auto editor = makeEditor();
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(ab)+c")));
    // From before the group over its opening bracket: the whole group.
    editor->keyDown(regexTestKey(pf::ui::Key::Right, pf::ui::ModifierShift));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 4));
    // The next press goes past it rather than standing still inside it.
    editor->keyDown(regexTestKey(pf::ui::Key::Right, pf::ui::ModifierShift));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 5));
    // Inside the group a selection stays inside it.
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(1, true));
    editor->moveSelectionRight(true);
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(1, 1));
    // Without shift a range collapses to its side.
    editor->extendOriginalSelectionTo(VXCharacterEdgeMake(5, false));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 5));
    editor->keyDown(regexTestKey(pf::ui::Key::Left));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
}

TEST(RegexEditorSelection, keysDeleteTokensAndTypeIntoLiterals)
{
    auto editor = makeEditor();
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("ac\\d")));
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(1, true));
    editor->keyDown(regexTestCharacter(QStringLiteral("b")));
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc\\d"));
    EXPECT_EQ(editor->regex()->elements().size(), 2u);   // one literal, one digit
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(2, 0));

    editor->keyDown(regexTestKey(pf::ui::Key::End));
    editor->keyDown(regexTestKey(pf::ui::Key::Backspace));
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc"));
    editor->keyDown(regexTestKey(pf::ui::Key::Home));
    editor->keyDown(regexTestKey(pf::ui::Key::Delete));
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("bc"));

    // F3 belongs to the attribute filter: it types nothing.
    pf::ui::KeyEvent f3 = regexTestKey(pf::ui::Key::Function);
    f3.functionKey = 3;
    editor->keyDown(f3);
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("bc"));
}

TEST(RegexEditorSelection, doubleClicksSelectTokensWordsAndGroups)
{
    auto editor = makeEditor(400, 24);
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("big cat\\d(x)")));
    std::vector<QString> edited;
    editor->setElementEditorRunner([&edited](const pf::Ref<VXRegex>&, const QString& title) {
        edited.push_back(title);
        return pf::Ref<VXRegex>();
    });
    // The digit token: selected, and its editor opens on mouse-up.
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 7), 1));
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 7), 2));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(7, 1));
    editor->mouseUp(regexTestClick(regexTestCentreOf(*editor, 7), 2, pf::ui::EventType::MouseUp));
    EXPECT_EQ(edited, std::vector<QString>{QStringLiteral("Digit")});

    // The closing bracket: the whole group; a drag instead extends by words
    // and opens nothing.
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 10), 1));
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 10), 2));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(8, 3));
    editor->mouseDragged(regexTestClick(regexTestCentreOf(*editor, 5), 2, pf::ui::EventType::MouseDragged));
    editor->mouseUp(regexTestClick(regexTestCentreOf(*editor, 5), 2, pf::ui::EventType::MouseUp));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(4, 7));   // "cat" to the group
    EXPECT_EQ(edited.size(), 1u);

    // In literal text: the word.
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 1), 1));
    editor->mouseDown(regexTestClick(regexTestCentreOf(*editor, 1), 2));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 3));
}

TEST(RegexEditorSelection, aCompositionBecomesLiteralText)
{
    auto editor = makeEditor();
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("x\\d")));
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(1, true));
    editor->setMarkedText(QStringLiteral("k"), pf::makeRange(1, 0));
    editor->setMarkedText(QStringLiteral("ka"), pf::makeRange(2, 0));
    EXPECT_EQ(editor->markedRange(), pf::makeRange(1, 2));
    editor->insertText(QStringLiteral("か"));
    EXPECT_FALSE(editor->hasMarkedText());
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("xか\\d"));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(2, 0));

    // Moving the caret out of a composition gives it up.
    editor->setMarkedText(QStringLiteral("s"), pf::makeRange(1, 0));
    editor->moveSelectionToDocumentBegining(false);
    EXPECT_FALSE(editor->hasMarkedText());
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("xかs\\d"));
}
