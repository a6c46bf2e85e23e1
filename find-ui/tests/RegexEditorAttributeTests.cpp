// The character-attribute filter of the editor: a style choice clears the
// rest in one undo step, other keys change alone, clearing without
// formatting records nothing, and the function keys choose variations.

#include "find-ui/tests/RegexEditorFixture.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Null.h"
#include "pf/String.h"

using namespace regexeditortest;

namespace {

// Keeps the flag of each notification in call order, so one comparison against a list checks both
// how many calls came and what each one said.
class AttributeRecordingDelegate : public VXRegexEditorDelegate {
public:
    void regexEditorAttributesChanged(VXRegexEditor*, bool hasFormatting) override { told.push_back(hasFormatting); }
    std::vector<bool> told;
};

// An absent key and a stored null object both count as not held, so the tests don't depend on
// which of the two clearing leaves behind.
bool regexTestFilterHolds(const VXRegexEditor& editor, const QString& key)
{
    const pf::Object* value = editor.characterAttributes()->objectForKey(key);
    return value && !pf::isNull(value);
}

const QString kRegexTestColourKey = QStringLiteral("characterColor");
const QString kRegexTestLanguageKey = QStringLiteral("language");

} // namespace

TEST(RegexEditorAttributes, aStyleClearsTheRestInOneStepAndALanguageKeepsTheStyle)
{
    auto editor = makeEditor();
    AttributeRecordingDelegate delegate;
    editor->setDelegate(&delegate);
    EXPECT_FALSE(editor->hasFormatting());
    EXPECT_EQ(editor->toolTip(), QStringLiteral("no formatting"));

    // Both keys go in before the event ends, so they share one undo step and the style set next
    // gets a step of its own.
    editor->setCharacterAttributeForKey(pf::str("red"), kRegexTestColourKey);
    editor->setCharacterAttributeForKey(pf::str("he"), kRegexTestLanguageKey);
    endEvent(*editor);
    editor->setCharacterAttributeForKey(pf::str("Emphasis"), kCharacterStyleKey);
    EXPECT_TRUE(regexTestFilterHolds(*editor, kCharacterStyleKey));
    EXPECT_FALSE(regexTestFilterHolds(*editor, kRegexTestColourKey));
    EXPECT_FALSE(regexTestFilterHolds(*editor, kRegexTestLanguageKey));
    endEvent(*editor);

    editor->setCharacterAttributeForKey(pf::str("fr"), kRegexTestLanguageKey);
    EXPECT_TRUE(regexTestFilterHolds(*editor, kCharacterStyleKey));
    EXPECT_TRUE(regexTestFilterHolds(*editor, kRegexTestLanguageKey));
    endEvent(*editor);
    // One entry for each of the four set calls: red, he, Emphasis, fr. The style call removes two
    // other keys and still tells once. The list is compared before the undos, so it says nothing
    // about them.
    EXPECT_EQ(delegate.told, (std::vector<bool>{true, true, true, true}));

    editor->undo();   // the language
    editor->undo();   // the style: colour and language come back together
    EXPECT_FALSE(regexTestFilterHolds(*editor, kCharacterStyleKey));
    EXPECT_TRUE(regexTestFilterHolds(*editor, kRegexTestColourKey));
    EXPECT_TRUE(regexTestFilterHolds(*editor, kRegexTestLanguageKey));
}

TEST(RegexEditorAttributes, clearingAndLoadingAreUndoableButNotTold)
{
    auto editor = makeEditor();
    AttributeRecordingDelegate delegate;
    editor->setDelegate(&delegate);
    editor->clearFormatting();
    EXPECT_FALSE(editor->undoManager()->undoManager()->canUndo());

    auto loaded = pf::MutableDictionary::create();
    loaded->setObjectForKey(pf::str("blue"), kRegexTestColourKey);
    editor->setCharacterAttributes(loaded.get());
    EXPECT_TRUE(editor->hasFormatting());
    // Closes the step that loaded the dictionary. Without this the load and the clearing would
    // share a step, and the single undo below would take the colour away again instead of bringing
    // it back.
    endEvent(*editor);
    editor->clearFormatting();
    EXPECT_FALSE(editor->hasFormatting());
    EXPECT_TRUE(delegate.told.empty());
    endEvent(*editor);
    editor->undo();
    EXPECT_TRUE(regexTestFilterHolds(*editor, kRegexTestColourKey));
}

TEST(RegexEditorAttributes, functionKeysChooseTheVariationAndTypeNothing)
{
    auto editor = makeEditor();
    editor->typeTextAtSelection(QStringLiteral("ab"));
    pf::ui::KeyEvent f3;
    f3.key = pf::ui::Key::Function;
    f3.functionKey = 3;
    editor->keyDown(f3);
    // The a, the b and the end-of-text unit; a key that also typed a character would make it 4.
    EXPECT_EQ(editor->length(), 3u);
    const pf::Object* variation = editor->characterAttributes()->objectForKey(kCharacterStyleVariationKey);
    // The left side is a plain pointer, so this asks for the same shared variation object and not
    // just an equal one. F3 gives the variation of value 2.
    EXPECT_EQ(variation, VXCharacterStyleVariation::characterStyleVariationWithValue(2));
}
