// The element editors: repeat types and the counts each allows, a group's
// name and its display-name box, a range's code points read and put in
// order, back-reference indexes; OK makes the changed node in the
// expression editor, Cancel leaves the expression and its history alone.

#include "find-ui/regex-editor/VXRegexElementEditor.h"
#include "find-ui/tests/RegexEditorFixture.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/testing/RegexPlainTextReading.h"

using namespace regexeditortest;
using RepeatType = VXRegexRepeaterEditor::RepeatType;

namespace {

// Builds an element editor with no window or expression editor behind it: the node's settings go
// in as a dictionary, the test calls the editor's methods, and the result is read back from
// attributesDictionary(). The caller names the editor class, and nothing here checks that it suits
// the node.
template <class Editor> std::unique_ptr<Editor> regexTestEditorFor(const pf::Ref<VXRegex>& node)
{
    auto editor = std::make_unique<Editor>();
    editor->setAttributesDictionary(regexAttributesDictionary(*node).get());
    return editor;
}

} // namespace

TEST(RegexElementEditor, repeatTypesFollowTheCounts)
{
    struct Case {
        uint64_t min, max;
        RepeatType type;
    };
    // A maximum of 0 stands for no upper limit, so 3 and 0 read as three or more, and 0 and 0 as
    // zero or more. A maximum below the minimum, as in 5 and 2, falls back to Once.
    for (const Case& c : {Case{1, 1, RepeatType::Once}, Case{0, 1, RepeatType::Optional},
                          Case{0, 0, RepeatType::ZeroOrMore}, Case{1, 0, RepeatType::OnceOrMore},
                          Case{4, 4, RepeatType::Exactly}, Case{3, 0, RepeatType::ThisMuchOrMore},
                          Case{0, 5, RepeatType::Range}, Case{5, 2, RepeatType::Once}})
        EXPECT_EQ(VXRegexRepeaterEditor::repeaterTypeWithMinMax(c.min, c.max), c.type) << c.min << " " << c.max;
}

TEST(RegexElementEditor, countFieldsAcceptWhatTheTypeAllows)
{
    auto editor = regexTestEditorFor<VXRegexRepeaterEditor>(VXRegexAnyCharacter::anyCharacter());
    EXPECT_FALSE(editor->minRepeatsEnabled());

    // Choosing a type brings its own starting counts: coming from Once, a range opens at 2 to 3.
    editor->chooseType(RepeatType::Range);
    EXPECT_EQ(editor->minRepeatsShown(), 2);
    EXPECT_EQ(editor->maxRepeatsShown(), 3);
    EXPECT_TRUE(editor->minRepeatsEnabled() && editor->maxRepeatsEnabled());
    EXPECT_TRUE(editor->enterMinRepeats(1));
    // The minimum is 1 by now, so a maximum of 1 would make the pair 1 and 1, which is Once and
    // not a range. The entry is refused and the 3 stays.
    EXPECT_FALSE(editor->enterMaxRepeats(1));
    EXPECT_EQ(editor->maxRepeatsShown(), 3);

    editor->chooseType(RepeatType::Exactly);
    EXPECT_TRUE(editor->minRepeatsEnabled());
    EXPECT_FALSE(editor->maxRepeatsEnabled());
    // Exactly takes one number and the maximum follows it, so 5 gives 5 and 5.
    EXPECT_TRUE(editor->enterMinRepeats(5));
    EXPECT_EQ(editor->maxRepeatsShown(), 5);

    editor->chooseType(RepeatType::ThisMuchOrMore);
    // A minimum of 1 would be OnceOrMore, so it is refused. The field then shows 2, not the 5
    // entered under Exactly, because choosing the type set the count anew.
    EXPECT_FALSE(editor->enterMinRepeats(1));
    EXPECT_EQ(editor->minRepeatsShown(), 2);
    editor->setGreedy(true);
    editor->ok();
    // ok() leaves its outcome in the dictionary; the node itself comes from copying an
    // any-character node with those settings. The open upper end prints as {2,}, and greedy adds
    // no suffix.
    pf::Ref<VXRegex> changed = regexCopyWithAttributesDictionary(*VXRegexAnyCharacter::anyCharacter(),
                                                                 editor->attributesDictionary());
    EXPECT_EQ(changed->plainTextRepresentation(false), QStringLiteral(".{2,}"));
}

TEST(RegexElementEditor, clearingAGroupsNameTurnsItsDisplayOff)
{
    // After the name come display-as-name, capturing and negated, then the counts 1 and 1, then
    // greedy.
    pf::Ref<VXRegexGroup> named = VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        {VXRegexLiteral::literalWithString(QStringLiteral("ab"))}, QStringLiteral("pair"), true, true, false, 1, 1,
        true);
    auto editor = regexTestEditorFor<VXRegexGroupEditor>(named);
    EXPECT_EQ(editor->nameShown(), QStringLiteral("pair"));
    EXPECT_TRUE(editor->displayNameEnabled() && editor->displayNameOn() && editor->capturingOn());
    // This is the notice given while the name is still being typed. The box has to go off here
    // already, before endNameEditing hands the name over.
    editor->nameTextDidChange(QString());
    EXPECT_FALSE(editor->displayNameEnabled());
    EXPECT_FALSE(editor->displayNameOn());
    editor->endNameEditing(QString());
    editor->setCapturing(false);
    editor->ok();
    pf::Ref<VXRegex> changed = regexCopyWithAttributesDictionary(*named, editor->attributesDictionary());
    auto* group = dynamic_cast<VXRegexGroup*>(changed.get());
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->displayAsName());
    EXPECT_FALSE(group->capturing());
    EXPECT_EQ(group->plainTextRepresentation(false), QStringLiteral("(?:ab)"));
}

TEST(RegexElementEditor, rangeEndsAreReadAsCodePointsAndPutInOrder)
{
    struct Case {
        QString text;
        bool accepted;
        uint32_t value;
    };
    // The prefix is read in either case and may be absent; the digits are hexadecimal. The nine
    // digits of 0x123456789 do not fit 32 bits: the text is still accepted, but the value becomes
    // 0. Unreadable text is refused and yet writes a value, 0xFFFD.
    for (const Case& c : {Case{QStringLiteral("u+1f600"), true, 0x1F600}, Case{QStringLiteral("U+0041"), true, 0x41},
                          Case{QStringLiteral("zz"), false, 0xFFFD}, Case{QStringLiteral("123456789"), true, 0}}) {
        // Starts at 1, which none of the cases expects, so that a result of 0 is known to have
        // been written.
        uint32_t value = 1;
        QString error;
        EXPECT_EQ(VXUnicodeFormatter::getObjectValueForString(c.text, &value, &error), c.accepted) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
        EXPECT_EQ(error, c.accepted ? QString() : VXUnicodeFormatter::kBadUnicodeFormatting);
    }
    EXPECT_EQ(VXUnicodeFormatter::stringForObjectValue(0x1F600), QStringLiteral("U+0001F600"));

    auto editor = regexTestEditorFor<VXRegexCharacterRangeEditor>(VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z'));
    QString error;
    ASSERT_TRUE(editor->enterRangeStartUnicode(QStringLiteral("U+0061"), &error));
    editor->enterRangeEndString(QStringLiteral("A"));
    EXPECT_EQ(editor->rangeEndUnicodeShown(), QStringLiteral("U+0041"));
    EXPECT_FALSE(editor->enterRangeEndUnicode(QStringLiteral("xyz!"), &error));
    EXPECT_EQ(error, VXUnicodeFormatter::kBadUnicodeFormatting);
    // This character takes two UTF-16 units and must be read as one code point, not as its first
    // unit.
    editor->enterRangeStartString(QStringLiteral("😀"));
    EXPECT_EQ(editor->rangeStartUnicodeShown(), QStringLiteral("U+0001F600"));
    editor->enterRangeStartString(QStringLiteral("a"));
    // The ends are now a (0x61) and A (0x41), since the refused xyz! left the end alone. ok()
    // swaps them, so the smaller one is stored as the start.
    editor->ok();
    EXPECT_EQ(pf::integerValue(editor->attributesDictionary()->objectForKey(QStringLiteral("range-start"))), 0x41);
    EXPECT_EQ(pf::integerValue(editor->attributesDictionary()->objectForKey(QStringLiteral("range-end"))), 0x61);
}

TEST(RegexElementEditor, okChangesTheExpressionAndCancelLeavesItAndItsHistory)
{
    auto editor = makeEditor();
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(a)(b)\\1")));
    editor->clearUndoStack();
    // OK on the back-reference's editor with another index.
    editor->setElementEditorRunner(VXRegexElementEditor::runnerWithSession(
        [](VXRegexElementEditor& panel, const QString& title) {
            EXPECT_EQ(title, QStringLiteral("Backreference"));
            auto* backreference = dynamic_cast<VXRegexBackreferenceEditor*>(&panel);
            EXPECT_NE(backreference, nullptr);
            // EXPECT_NE does not stop the callback, and an ASSERT cannot be used in a lambda that
            // returns a value, so the pointer is tested again before use.
            if (backreference) {
                EXPECT_EQ(backreference->selectedIndex(), 1);
                backreference->chooseIndex(2);
            }
            return true;
        }));
    // The two groups take offsets 0 to 5, three each, so the back-reference is the single unit at
    // 6.
    editor->setSelectionRange(pf::makeRange(6, 1));
    editor->editElementAtSelection();
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("(a)(b)\\2"));
    endEvent(*editor);

    // Cancel after changes: nothing new, nothing on the undo stack.
    editor->undo();
    // Emptied again so that canUndo() below speaks of the cancelled edit alone.
    editor->clearUndoStack();
    editor->setElementEditorRunner(VXRegexElementEditor::runnerWithSession([](VXRegexElementEditor& panel, const QString&) {
        if (auto* group = dynamic_cast<VXRegexGroupEditor*>(&panel))
            group->chooseType(RepeatType::ZeroOrMore);
        return false;
    }));
    editor->setSelectionRange(pf::makeRange(0, 3));
    editor->editElementAtSelection();
    // The \1 also shows that the undo above took back the change to \2.
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("(a)(b)\\1"));
    EXPECT_FALSE(editor->undoManager()->undoManager()->canUndo());

    // Nodes without settings open nothing.
    EXPECT_EQ(VXRegexElementEditor::editorForNode(*VXRegexWordBoundary::wordBoundary()), nullptr);
    EXPECT_EQ(VXRegexEditor::elementEditorTitle(*VXRegexWordBoundary::wordBoundary()), QString());
}
