// Expressions built through the editor's editing calls are the expressions
// their pattern text reads as, and find what PCRE2 finds with that pattern;
// deleting, grouping, undo, copy and paste keep the tree and the selection
// in step; bad input leaves a clear expression behind.

#include "find-ui/tests/RegexEditorFixture.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/matching/VXRegexSearch.h"
#include "find/testing/RegexPlainTextReading.h"
#include "find/xml/VXRegexXML.h"

// Must stand before the include: the header maps its generic names to the functions of this width.
// With 16 a code unit is a QString unit, so the casts below fit and the offsets PCRE2 returns are
// QString offsets.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <functional>

using namespace regexeditortest;

namespace {

// The first match of PCRE2 from the start, or none.
pf::Range pcreFirstMatch(const QString& pattern, const QString& text)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // Option bits of 0 mean plain, case-sensitive matching by code unit. The length is passed
    // explicitly, so the pattern needs no terminator.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()), 0,
                                     &error, &errorOffset, nullptr);
    EXPECT_NE(code, nullptr) << pattern.toStdString();
    // The expectation above only records the failure and lets the function run on, so a null code
    // has to leave here before it reaches the match calls.
    if (!code)
        return pf::makeRange(pf::NotFound, 0);
    // Sized from the pattern, so there is room for the whole match and each capturing group, and a
    // successful match cannot return 0 for too little room.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()), 0, 0, data,
                               nullptr);
    pf::Range found = pf::makeRange(pf::NotFound, 0);
    // No match and errors are negative codes; both leave the range at NotFound.
    if (rc > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        // The first pair of offsets is the whole match as start and end, while a range is start
        // and length. For cat in "concatenate" the pair is 3 and 6, giving the range (3, 3).
        found = pf::makeRange(ovector[0], ovector[1] - ovector[0]);
    }
    // The offsets were read from memory that belongs to the match data, so they are copied into
    // the range before this call.
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return found;
}

// Gives no match the same form as pcreFirstMatch, NotFound with length 0, so the two results can
// be compared directly, misses included.
pf::Range engineFirstMatch(const VXRegex& expression, const QString& text)
{
    const VXRegexSearchResult result = VXRegexSearchInString(expression, text, nullptr, 0,
                                                             pf::makeRange(0, uint64_t(text.size())), 0, false);
    return result.found() ? result.wholeMatch() : pf::makeRange(pf::NotFound, 0);
}

// One way of building an expression by editor calls, the pattern text it must amount to, and texts
// to search. Most cases pair a text that matches with one that doesn't, so that an expression
// matching too much is noticed too.
struct BuiltCase {
    const char* name;
    std::function<void(VXRegexEditor&)> build;
    QString pattern;
    QStringList texts;
};

std::vector<BuiltCase> builtCases()
{
    return {
        {"typed literal", [](VXRegexEditor& e) { e.typeTextAtSelection(QStringLiteral("abc")); },
         QStringLiteral("abc"), {QStringLiteral("xxabcx"), QStringLiteral("ab")}},
        {"typed one key at a time",
         [](VXRegexEditor& e) {
             // Three separate insertions must give a tree equal to the one read from "cat" in one
             // go.
             for (const char* key : {"c", "a", "t"})
                 e.insertText(QString::fromLatin1(key));
         },
         QStringLiteral("cat"), {QStringLiteral("concatenate")}},
        {"group repeated once or more, then a literal",
         [](VXRegexEditor& e) {
             e.typeTextAtSelection(QStringLiteral("ab"));
             e.selectAll();
             e.groupSelection();
             // Grouping leaves the new group selected, so the edit that follows applies to the
             // group. A maximum of 0 stands for no upper limit: 1 and 0 read back as +.
             e.setElementEditorRunner(settingsRunner(repeats(1, 0)));
             e.editElementAtSelection();
             // Takes the caret out of the selected group, so that the c follows it. In "xababcx"
             // the match is then (1, 5).
             e.moveSelectionToDocumentEnd(false);
             e.typeTextAtSelection(QStringLiteral("c"));
         },
         QStringLiteral("(ab)+c"), {QStringLiteral("xababcx"), QStringLiteral("abab")}},
        {"digit token between literals",
         [](VXRegexEditor& e) {
             e.typeTextAtSelection(QStringLiteral("a"));
             // Again 1 and 0 for one or more, giving \d+. "a12b a3b" matches at (0, 4), and "ab"
             // fails for want of a digit. The caret ends up after the token, so the b needs no
             // move.
             e.insertElementAtSelection(VXRegexDigit::digit(false, 1, 0, true));
             e.typeTextAtSelection(QStringLiteral("b"));
         },
         QStringLiteral("a\\d+b"), {QStringLiteral("a12b a3b"), QStringLiteral("ab")}},
        {"alternation",
         [](VXRegexEditor& e) {
             e.typeTextAtSelection(QStringLiteral("cat"));
             e.insertElementAtSelection(VXRegexOr::regexor());
             e.typeTextAtSelection(QStringLiteral("dog"));
         },
         QStringLiteral("cat|dog"), {QStringLiteral("hotdog"), QStringLiteral("a cat")}},
        {"character set",
         [](VXRegexEditor& e) { e.insertElementAtSelection(VXRegexCharacterSet::characterSetWithString(QStringLiteral("xyz"), false, 1, 1, true)); },
         QStringLiteral("[xyz]"), {QStringLiteral("abcz"), QStringLiteral("abc")}},
        {"two groups and a back-reference to the first",
         [](VXRegexEditor& e) {
             e.typeTextAtSelection(QStringLiteral("a"));
             e.selectAll();
             e.groupSelection();
             e.moveSelectionToDocumentEnd(false);
             e.typeTextAtSelection(QStringLiteral("b"));
             // Extends the selection back over one unit, so only the b is grouped and the first
             // group stays as it is.
             e.moveSelectionLeft(true);   // the b just typed
             e.groupSelection();
             e.moveSelectionToDocumentEnd(false);
             // Refers to the group holding a, so the expression needs "aba": found at (0, 3) in
             // "abab aba", and nowhere in "abb".
             e.insertElementAtSelection(VXRegexBackreference::backreferenceWithIndex(1));
         },
         QStringLiteral("(a)(b)\\1"), {QStringLiteral("abab aba"), QStringLiteral("abb")}},
        {"typing inside a group's brackets",
         [](VXRegexEditor& e) {
             e.typeTextAtSelection(QStringLiteral("ac"));
             e.selectAll();
             e.groupSelection();
             // The brackets count as units: ( is 0, a is 1, c is 2 and ) is 3. An edge at 2 is
             // therefore inside the group, and the typed b must join its contents.
             e.setOriginalSelectionAnchore(VXCharacterEdgeMake(2, true));   // between a and c
             e.typeTextAtSelection(QStringLiteral("b"));
         },
         QStringLiteral("(abc)"), {QStringLiteral("xabc")}},
    };
}

} // namespace

// Each case gets a fresh editor, so no selection or undo state carries over. The built tree is
// held against one read from the pattern, first by text and then by structure, since two different
// trees could print alike. Then the searches must agree three ways: built tree, read tree and
// PCRE2. Comparing with the read tree as well tells a fault in building from a difference between
// the engines.
TEST(RegexEditorEditing, builtExpressionEqualsItsTypedPatternAndMatchesLikePcre)
{
    for (const BuiltCase& c : builtCases()) {
        SCOPED_TRACE(c.name);
        auto editor = makeEditor();
        c.build(*editor);
        const pf::Ref<VXRegexGroup> typed = VXRegexWithPlainTextRepresentation(c.pattern);
        EXPECT_EQ(editor->regex()->plainTextRepresentation(true), c.pattern);
        EXPECT_TRUE(editor->regex()->isEqual(typed.get())) << editor->regex()->plainTextRepresentation(true).toStdString();
        for (const QString& text : c.texts) {
            const pf::Range ours = engineFirstMatch(*editor->regex(), text);
            EXPECT_EQ(ours, engineFirstMatch(*typed, text)) << text.toStdString();
            EXPECT_EQ(ours, pcreFirstMatch(c.pattern, text)) << text.toStdString();
        }
    }
}

TEST(RegexEditorEditing, deletingTokensAndGroups)
{
    // (ab)c with the caret after the group: backspace takes the brackets and
    // leaves the contents selected; after a set it takes the whole set.
    auto editor = makeEditor();
    editor->typeTextAtSelection(QStringLiteral("ab"));
    editor->selectAll();
    editor->groupSelection();
    // Four units selected, brackets included.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 4));
    editor->moveSelectionToDocumentEnd(false);
    editor->typeTextAtSelection(QStringLiteral("c"));
    // False picks the trailing side of the unit before offset 4, the closing bracket, and not the
    // leading side of the c. Both are offset 4.
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(4, false));
    editor->deleteSelection(false);
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc"));
    // Without its opening bracket the former contents a and b start at 0; the c was never part of
    // the group and stays unselected.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 2));

    editor->moveSelectionToDocumentEnd(false);
    editor->insertElementAtSelection(VXRegexCharacterSet::characterSetWithString(QStringLiteral("xy")));
    EXPECT_EQ(editor->length(), 3u + 5u + 1u);   // abc, [ x , y ], end of text
    editor->deleteSelection(false);
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc"));

    // Forward delete before the end of text and backspace at 0 change nothing.
    editor->moveSelectionToDocumentEnd(false);
    // The end-of-text unit counts in the length but cannot be deleted.
    editor->deleteSelection(true);
    editor->moveSelectionToDocumentBegining(false);
    editor->deleteSelection(false);
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc"));
    // Forward delete of a token takes the token only.
    editor->insertElementAtSelection(VXRegexDigit::digit());
    editor->moveSelectionToDocumentBegining(false);
    editor->deleteSelection(true);
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("abc"));
}

TEST(RegexEditorEditing, typingUndoesAsOneStepUntilTheCaretMoves)
{
    auto editor = makeEditor();
    editor->typeTextAtSelection(QStringLiteral("a"));
    endEvent(*editor);
    editor->typeTextAtSelection(QStringLiteral("b"));
    // Ending the event between keys normally closes a step, yet a and b must still undo together:
    // typing carries on its step across events as long as the caret stays where typing left it.
    endEvent(*editor);
    editor->undo();
    EXPECT_TRUE(editor->regex()->isEmpty());
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
    editor->redo();
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("ab"));

    // A caret put elsewhere starts a new step.
    editor->setOriginalSelectionAnchore(VXCharacterEdgeMake(0, true));
    endEvent(*editor);
    editor->typeTextAtSelection(QStringLiteral("x"));
    endEvent(*editor);
    // Takes back the x alone. Had the step joined the earlier typing, ab would be gone as well.
    editor->undo();
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("ab"));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
}

namespace {

// Records the expressions the editor announces and the group offsets that come with pasted
// fragments. The offset is noted even when the fragment is refused; refusing means returning null,
// and otherwise the group goes back unchanged.
class RecordingRegexDelegate : public VXRegexEditorDelegate {
public:
    void regexEditorRegexChanged(VXRegexEditor*, const pf::Ref<VXRegexGroup>& regex) override { changes.push_back(regex); }
    pf::Ref<VXRegexGroup> regexEditorFilterPastedRegexGroupOffset(VXRegexEditor*, const pf::Ref<VXRegexGroup>& group,
                                                                  int64_t groupOffset) override
    {
        offsets.push_back(groupOffset);
        return refuse ? nullptr : group;
    }
    std::vector<pf::Ref<VXRegexGroup>> changes;
    std::vector<int64_t> offsets;
    bool refuse = false;
};

} // namespace

TEST(RegexEditorEditing, editingAnElementIsUndoableAndTold)
{
    auto editor = makeEditor();
    RecordingRegexDelegate delegate;
    editor->setDelegate(&delegate);
    editor->insertElementAtSelection(VXRegexDigit::digit());
    endEvent(*editor);
    // The caret stands after the inserted digit, so the unit has to be selected for the edit to
    // have an element to work on.
    editor->setSelectionRange(pf::makeRange(0, 1));
    editor->setElementEditorRunner(settingsRunner(repeats(2, 3)));
    editor->editElementAtSelection();
    // The settings carry the repeat counts only. The trailing ? marks a non-greedy repeat, which
    // the plain \d did not show; the group given repeats in the built cases reads as a greedy +
    // instead.
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("\\d{2,3}?"));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 1));
    endEvent(*editor);
    // Counted just before the undo, so the check below measures the undo alone: exactly one more
    // announcement, carrying the expression as it is after the undo.
    const size_t told = delegate.changes.size();
    editor->undo();
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("\\d"));
    // Has to stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(delegate.changes.size(), told + 1);
    EXPECT_TRUE(delegate.changes.back()->isEqual(editor->regex().get()));

    // A cancelled editor changes nothing.
    editor->setElementEditorRunner([](const pf::Ref<VXRegex>&, const QString& title) {
        EXPECT_EQ(title, QStringLiteral("Digit"));
        // An empty reference is how an element editor reports that it was cancelled.
        return pf::Ref<VXRegex>();
    });
    editor->setSelectionRange(pf::makeRange(0, 1));
    editor->editElementAtSelection();
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("\\d"));
}

TEST(RegexEditorEditing, setRegexKeepsHistoryForAnEqualTreeAndMovesTheCaretForAnother)
{
    auto editor = makeEditor();
    editor->typeTextAtSelection(QStringLiteral("abc"));
    endEvent(*editor);
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("abc")));
    // Typing left the caret at 3. An equal expression leaves it there, though it is another
    // object; the different one below sends it to 0.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(3, 0));
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("x\\d")));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
    // The x, the digit token and the end-of-text unit: a token is one unit however many characters
    // its pattern text has.
    EXPECT_EQ(editor->length(), 3u);
}

TEST(RegexEditorEditing, copyAndPasteCarryTheFragmentAndItsGroupOffset)
{
    auto editor = makeEditor();
    RecordingRegexDelegate delegate;
    editor->setDelegate(&delegate);
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(a)(b)c\\d")));
    // After two capturing groups (8 units), the c and the digit.
    editor->setSelectionRange(pf::makeRange(6, 2));
    pf::ui::MemoryPasteboard pasteboard;
    ASSERT_TRUE(editor->copySelectionToPasteboard(pasteboard));
    // The number of capturing groups in front of the copied fragment, here (a) and (b). It travels
    // as text beside the fragment, and pasting hands it to the delegate as a number.
    EXPECT_EQ(pasteboard.stringForType(kVXRegexGroupOffsetType), QStringLiteral("2"));
    EXPECT_EQ(pasteboard.stringForType(kVXRegexPlainStringType), QStringLiteral("c\\d"));

    editor->moveSelectionToDocumentBegining(false);
    // True asks for the pasted units to be selected, hence the range (0, 2) over c and the digit,
    // where plain insertion would leave a caret.
    ASSERT_TRUE(editor->pasteFromPasteboardSelect(pasteboard, true));
    EXPECT_EQ(delegate.offsets, std::vector<int64_t>{2});
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("c\\d(a)(b)c\\d"));
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 2));

    // A fragment the owner refuses inserts nothing.
    delegate.refuse = true;
    // The refusal shows in the return value too, so a caller can tell it from a paste that went
    // in.
    EXPECT_FALSE(editor->pasteFromPasteboardSelect(pasteboard, false));
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true), QStringLiteral("c\\d(a)(b)c\\d"));

    // Plain text: a tab becomes a special-character token, a line end a
    // paragraph break, direction marks go.
    pf::ui::MemoryPasteboard plain;
    plain.setStringForType(QStringLiteral("a\tb\u200E\n"), kVXRegexPlainStringType);
    auto fresh = makeEditor();
    ASSERT_TRUE(fresh->pasteFromPasteboardSelect(plain, false));
    // The units are a, tab, b, line end and end of text. The direction mark between b and the line
    // end takes no unit, so the break stands at 3 and the length is 5.
    EXPECT_EQ(fresh->regexInlineTypeAtOffset(1), 28);
    EXPECT_EQ(fresh->regexInlineTypeAtOffset(3), 28);
    EXPECT_EQ(fresh->length(), 5u);
}

TEST(RegexEditorEditing, badInputGivesAClearExpression)
{
    // Pattern syntax typed is literal text: an unclosed group typed is the
    // characters themselves and finds them.
    auto editor = makeEditor();
    editor->typeTextAtSelection(QStringLiteral("(ab"));
    ASSERT_EQ(editor->regex()->elements().size(), 1u);
    EXPECT_TRUE(editor->regex()->elements().front()->isLiteral());
    // The bracket is searched for as a character, so the match starts at 1 and covers all three
    // typed characters.
    EXPECT_EQ(engineFirstMatch(*editor->regex(), QStringLiteral("x(ab")), pf::makeRange(1, 3));

    // A huge pasted text is one literal; the caret ends after it.
    pf::ui::MemoryPasteboard huge;
    huge.setStringForType(QString(200000, QLatin1Char('z')), kVXRegexPlainStringType);
    ASSERT_TRUE(editor->pasteFromPasteboardSelect(huge, false));
    // 3 typed characters, 200000 pasted ones and the end-of-text unit. The caret at 200003 stands
    // just before that unit.
    EXPECT_EQ(editor->length(), 200004u);
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(200003, 0));
    editor->moveSelectionLeft(false);
    // After the step to the left this backspace works inside the long literal, not at its end, and
    // must take exactly one character.
    editor->deleteSelection(false);
    EXPECT_EQ(editor->length(), 200003u);

    // A fragment nested past the reader's depth, or not XML at all, is
    // refused and changes nothing.
    QString deep;
    for (int i = 0; i < 400; ++i)
        deep += QLatin1Char('(');
    deep += QLatin1Char('a');
    for (int i = 0; i < 400; ++i)
        deep += QLatin1Char(')');
    // The first is XML whose elements are never closed. The second starts with a zero byte, so its
    // length of 10 is given explicitly; otherwise the array would end at that byte and be empty.
    for (const QByteArray& data : {QByteArray("<group><group>"), QByteArray("\x00\xff garbage", 10)}) {
        pf::ui::MemoryPasteboard bad;
        bad.setDataForType(data, kVXRegexXMLType);
        EXPECT_FALSE(editor->pasteFromPasteboardSelect(bad, false));
    }
    EXPECT_EQ(editor->length(), 200003u);
    pf::ui::MemoryPasteboard nested;
    nested.setStringForType(deep, kVXRegexPlainStringType);
    auto other = makeEditor();
    ASSERT_TRUE(other->pasteFromPasteboardSelect(nested, false));
    // Offered as plain text, the deep nesting is not refused. It reads back unchanged, and the
    // caret stands after 400 opening brackets, one letter and 400 closing ones: 801.
    EXPECT_EQ(other->regex()->plainTextRepresentation(true), deep);
    EXPECT_EQ(other->selectedRange(), pf::makeRange(801, 0));
}

TEST(RegexEditorEditing, dropsLandOnElementBoundariesAndEndSelected)
{
    auto editor = makeEditor(300, 24);
    editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("ab[xy]")));
    pf::ui::MemoryPasteboard fragment;
    // A second editor serves only to fill the pasteboard with \d+ in the form that copying gives
    // it, leaving the target editor's selection alone.
    auto source = makeEditor();
    source->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("\\d+")));
    source->selectAll();
    ASSERT_TRUE(source->copySelectionToPasteboard(fragment));

    // Over the middle of the set the drop goes to one of its ends.
    const pf::Rect member = editor->viewRectForLayoutRect(editor->layout().boxAtOffset(3));
    const pf::Point overSet{member.origin.x + member.size.width / 2, member.origin.y + member.size.height / 2};
    EXPECT_EQ(editor->draggingEntered(fragment, overSet), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(editor->dropSpotIndicatorOn());
    // Read before the drop, which turns the indicator off. The set covers units 2 to 6, so its
    // ends are the offsets 2 and 7.
    const uint64_t spot = editor->dropSpotIndicatorCharacterEdge().offset;
    EXPECT_TRUE(spot == 2 || spot == 7) << spot;
    ASSERT_TRUE(editor->performDragOperation(fragment, overSet));
    EXPECT_FALSE(editor->dropSpotIndicatorOn());
    // The dropped \d+ is a single token, so one unit is selected, starting where the indicator
    // stood.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(spot, 1));
    EXPECT_EQ(editor->regex()->plainTextRepresentation(true),
              spot == 2 ? QStringLiteral("ab\\d+[xy]") : QStringLiteral("ab[xy]\\d+"));

    // A drag of nothing the editor reads is refused, and so is a drop
    // without an indicator.
    pf::ui::MemoryPasteboard image;
    image.setDataForType(QByteArray("png"), QStringLiteral("image/png"));
    EXPECT_EQ(editor->draggingEntered(image, overSet), pf::ui::DragOperation::None);
    // The refused drag left no indicator, and a drop without one must report failure and insert
    // nothing.
    EXPECT_FALSE(editor->performDragOperation(image, overSet));
}

TEST(RegexEditorEditing, insertMenusPutInSpecialCharactersAndTexts)
{
    auto editor = makeEditor();
    editor->tarsinInsertBreak(QString(QChar(0xF502)));
    editor->tarsinInsertVariable(QString(QChar(0xF7EC)));
    editor->insertTabIgnoringFieldEditor();
    editor->tarsinInsertSpacialCharacter(QStringLiteral("\u00A0"));
    EXPECT_EQ(editor->regexInlineTypeAtOffset(0), 28);
    EXPECT_EQ(editor->regexInlineTypeAtOffset(1), 28);
    EXPECT_EQ(editor->regexInlineTypeAtOffset(2), 28);
    // A no-break space is ordinary text and not a token, so it reports no inline type, unlike the
    // break, variable and tab before it.
    EXPECT_EQ(editor->regexInlineTypeAtOffset(3), -1);
    // Three tokens and one literal: neighbouring tokens stay separate elements. It stops the test
    // on failure, since back() needs an element to return.
    ASSERT_EQ(editor->regex()->elements().size(), 4u);
    EXPECT_TRUE(editor->regex()->elements().back()->isLiteral());
    // Each insertion moved the caret on by one unit, which is what kept the four in the order of
    // the calls.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(4, 0));
}
