// The character facet on the flowed sample: the bold, italic and underline
// toggles over a selection (one undo step each, undone byte for byte), the
// caret rule (typing attributes only, the style's language, an empty line
// showing them), partial mode, the ignored style, style saving and creation,
// copying and pasting character attributes, blockers, and the order in which
// the palettes are told.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/attributes/VXCharacterEditorImp.h"
#include "text-editing/attributes/VXDummyBlockerEditor.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Every palette and manager in one, writing down what it is told.
class RecordingPalettes : public VXEditUIProvider,
                          public VXCharacterAttributesUI,
                          public VXCharacterStyleUI,
                          public VXTextLanguageUI,
                          public VXMarkerAttributesUI {
public:
    // One object answers for all four palettes, so every callback lands in the same list and a
    // test can compare the order across palettes, not just within one.
    VXCharacterAttributesUI* characterAttributesUI() override { return this; }
    VXCharacterStyleUI* characterStyleUI() override { return this; }
    VXTextLanguageUI* textLanguageUI() override { return this; }
    VXMarkerAttributesUI* markerAttributesUI() override { return this; }

    // Each callback passes a fixed label and its client pointer to note(). The label tells palette
    // and kind of call apart: a bare name is a registration, while "resign" and "adjust" mark the
    // other two kinds. The style callbacks add "private" and "selected".
    void registerFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* c) override { note("palette", c); }
    void resignFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* c) override { note("palette resign", c); }
    void adjustForCharacterAttributesUIClient(VXCharacterAttributesUIClient* c) override { note("palette adjust", c); }
    void registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient* c) override { note("styles", c); }
    void resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient* c) override { note("styles resign", c); }
    void privateCharacterStylesChanged(VXCharacterStyleUIClient* c) override { note("styles private", c); }
    void selectedCharacterStylesChanged(VXCharacterStyleUIClient* c) override { note("styles selected", c); }
    void registerFrontLanguageUIClient(VXTextLanguageUIClient* c) override { note("language", c); }
    void resignFrontLanguageUIClient(VXTextLanguageUIClient* c) override { note("language resign", c); }
    void adjustForLanguageUIClient(VXTextLanguageUIClient* c) override { note("language adjust", c); }
    void registerFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* c) override { note("markers", c); }
    void resignFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* c) override { note("markers resign", c); }
    void adjustForMarkerAttributesUIClient(VXMarkerAttributesUIClient* c) override { note("markers adjust", c); }

    // Grows in call order and is emptied only by the tests, which clear it just before the call
    // whose events they want to compare.
    QStringList events;

private:
    // The client is taken as const void* because the four client classes share one helper here. It
    // is only tested for null and never dereferenced, so a client that is going away can still be
    // noted.
    void note(const char* what, const void* client)
    {
        // A null client adds a suffix: note("markers", c) appends "markers" for a real client and
        // "markers none" for nullptr. Tests rely on this to tell a registered facet from a palette
        // being emptied.
        events << QString::fromUtf8(what) + (client ? QString() : QStringLiteral(" none"));
    }
};

// Fixture that puts a character facet on an editor whose owner hands out the recording palettes.
// palettes_ and facet_ belong to this class, so they are destroyed before the members of
// FacetTest. That is why TearDown() has to unhook the palettes.
class CharacterEditorTest : public FacetTest {
protected:
    void SetUp() override
    {
        FacetTest::SetUp();
        // A fatal failure here leaves SetUp() at once and skips the test body, but TearDown()
        // still runs.
        ASSERT_TRUE(doc_.model);
        // The provider has to be in place before editing starts, so that the editor finds these
        // palettes from its first registration on.
        owner_->uiProvider = &palettes_;
        facet_ = VXCharacterEditorImp::editorWithOwner(editor_.get());
        // The facet is reachable in two ways: tests call facet_ directly, and key equivalents sent
        // to the editor reach whichever facet is stored under this key.
        editor_->setAttributeEditorForKey(facet_, VXCharacterAttributesEditorKey);
        startEditing();
        // Whatever the palettes heard while editing started is dropped, so each test begins with
        // an empty list.
        palettes_.events.clear();
    }
    // The palettes go before the editor, which resigns from them as it goes.
    void TearDown() override
    {
        // TearDown() also runs after a SetUp() that stopped early, hence the check for an owner.
        if (owner_)
            owner_->uiProvider = nullptr;
    }

    // Reads the font through resolveMainFont() instead of looking up one key in the dictionary.
    // Text without a font gives 0, the same answer as a font with no traits.
    uint32_t traitsAt(uint64_t offset) const
    {
        VXCharacterFont* font = resolveMainFont(attributesAt(offset));
        return font ? font->fontTraits() : 0;
    }
    // Returns -1 when no VXLineType can be resolved, which keeps "no value" apart from an explicit
    // line type of 0. The underline test depends on that difference.
    int lineTypeAt(uint64_t offset) const
    {
        auto* type = pf::as<VXLineType>(resolveCharacterAttribute(attributesAt(offset), kCharacterLineTypeKey));
        return type ? type->value() : -1;
    }
    // Sends the key through the editor and not to the facet, so the result also covers the
    // dispatch. The return value tells whether the key was taken.
    bool command(char16_t key)
    {
        VXKeyEquivalentEvent event;
        event.key.characters = QString(QChar(key));
        event.modifiers = VXKeyEquivalentCommand;
        return editor_->performKeyEquivalent(event);
    }
    VXStyleSet* styleSet() const { return doc_.model->styleEnvironment()->styleSet(); }
    // The cast is not checked at run time: it relies on the array holding character styles, and
    // the index must be below its count.
    VXCharacterStyle* setStyle(size_t index) const
    {
        return static_cast<VXCharacterStyle*>(styleSet()->characterStylesArray()->styleAtIndex(index));
    }
    // A new empty paragraph after the word, the caret in it.
    uint64_t emptyParagraphAfter(const QString& word)
    {
        // The offset just past the word. For "English." starting at p, which has 8 characters,
        // place is p + 8.
        const uint64_t place = at(word) + uint64_t(word.size());
        select(place, 0);
        // Two breaks are needed. The first, at place, ends the paragraph of the word; the second,
        // at place + 1, is the whole content of the new empty paragraph. With a single break,
        // place + 1 would belong to whatever followed the word.
        editor_->insertNewline();
        editor_->insertNewline();
        endOfEvent();
        select(place + 1, 0);
        // This is both the caret position and the offset of the empty paragraph's own break, so
        // attributesAt() on the result reads that break.
        return place + 1;
    }

    RecordingPalettes palettes_;
    // Holds its own reference, so the facet stays alive when a test stores another editor under
    // the same key.
    pf::Ref<VXCharacterEditorImp> facet_;
};

TEST_F(CharacterEditorTest, CommandKeysToggleBoldItalicAndUnderlineAsOneUndoStepEach)
{
    // Taken before the first change; the undo check at the end compares the whole package with it,
    // not only the attributes that were toggled.
    const QByteArray before = packageBytes();
    const uint64_t word = at(QStringLiteral("written"));
    // The expected traits are built on top of this value, so any other trait bits of the sample's
    // font must survive every toggle.
    const uint32_t plain = traitsAt(word);
    // The steps below assume that both traits start out off. If the word were already bold, the
    // first toggle would remove the trait instead of adding it.
    ASSERT_EQ(plain & (VXCharacterFontBoldTrait | VXCharacterFontItalicTrait), 0u);
    // "written" has 7 characters, so the selection covers word to word + 6, and word + 7 is the
    // first offset outside it.
    select(word, 7);

    // A key to press and the state expected after it. The steps build on each other, so their
    // order matters.
    struct Step {
        char16_t key;
        uint32_t traits;
        int lineType;
    };
    // Whatever the sample gives before any underline, possibly -1. Bold and italic must leave it
    // as it is.
    const int none = lineTypeAt(word);
    // The traits go from plain to bold, to bold and italic, then to italic alone, which shows that
    // taking bold away keeps italic. The line type goes from none to 1 and then to 0: switching
    // underline off leaves an explicit 0, not the earlier value.
    const Step steps[] = {
        {u'b', plain | VXCharacterFontBoldTrait, none},
        {u'i', plain | VXCharacterFontBoldTrait | VXCharacterFontItalicTrait, none},
        {u'b', plain | VXCharacterFontItalicTrait, none},
        {u'u', plain | VXCharacterFontItalicTrait, 1},
        {u'u', plain | VXCharacterFontItalicTrait, 0},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(command(step.key));
        endOfEvent();
        EXPECT_EQ(traitsAt(word), step.traits) << char(step.key);
        // word + 6 is the last selected character; checking both ends catches a change applied
        // only to the start of the selection.
        EXPECT_EQ(traitsAt(word + 6), step.traits) << "the whole selection";
        EXPECT_EQ(lineTypeAt(word), step.lineType) << char(step.key);
    }
    EXPECT_EQ(traitsAt(word + 7), plain) << "past the selection nothing changed";

    // Another line type than the single line becomes the single line.
    facet_->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2)));
    endOfEvent();
    EXPECT_TRUE(command(u'u'));
    endOfEvent();
    // Only a line type of 1 toggles to 0. Starting from 2, the same key gives 1, so the toggle
    // asks for the single line and not for just any line.
    EXPECT_EQ(lineTypeAt(word), 1);

    // Other keys, and keys without Command, are not the facet's.
    EXPECT_FALSE(command(u'k'));
    // The modifiers keep their default, so this event differs from command(u'b') only in the
    // missing Command key.
    VXKeyEquivalentEvent plainB;
    plainB.key.characters = QStringLiteral("b");
    EXPECT_FALSE(editor_->performKeyEquivalent(plainB));

    // Five steps from the table, the line type set to 2 and the last underline make seven. The two
    // refused keys must not have added a step.
    for (int i = 0; i < 7; ++i)
        doc_.model->undoManager()->undo();
    EXPECT_EQ(packageBytes(), before) << "seven changes, seven steps";
}

TEST_F(CharacterEditorTest, AtACaretChangesGoToTheTypingAttributesAndAnEmptyLineShowsThem)
{
    VXCharacterStyle* base = setStyle(0);
    ASSERT_TRUE(base);
    // The style and the language are objects made by this test, so the pointer comparisons below
    // cannot be met by something the sample already contained.
    pf::Ref<VXCharacterStyle> hebrewStyle = VXCharacterStyle::initWithCharacterStyleUniqueID(base, true);
    hebrewStyle->setName(QStringLiteral("Hebrew words"));
    pf::Ref<VXTextLanguage> hebrew = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("he_IL"), QStringLiteral("test-he"), 0, QStringLiteral("he_IL"), QString());
    // The language is set on the style alone. It is never applied to the editor directly, so
    // finding it in the typing attributes means it came with the style.
    hebrewStyle->setTextLanguageInVariation(hebrew.get(), 0);

    // In a paragraph with text only the typing attributes change.
    const QByteArray before = packageBytes();
    // Offset 3 with length 0 is a caret inside the word, so the paragraph is not empty.
    select(at(QStringLiteral("written")) + 3, 0);
    // Bold has to come before the style: the check below wants the style to drop an override that
    // is already there. In the opposite order, bold would be an override on top of the new style.
    facet_->convertCurrentFontFaceToBold(true);
    facet_->setCurrentCharacterStyleSmart(hebrewStyle.get(), false);
    // Both changes must live in nullStyle() alone; the document stays the same until something is
    // typed.
    EXPECT_EQ(packageBytes(), before);
    EXPECT_EQ(editor_->nullStyle()->objectForKey(kCharacterStyleKey), hebrewStyle.get());
    EXPECT_EQ(editor_->nullStyle()->objectForKey(kTextLanguageKey), hebrew.get()) << "the style's language";
    EXPECT_FALSE(hasCharacterStyleOverrides(editor_->nullStyle())) << "a new style drops the overrides (bold)";
    // Read before typing, because the new character lands at this offset and the caret then moves
    // past it.
    const uint64_t caret = editor_->selectedRange().location;
    // No language is passed, so the Hebrew found on the typed character has to come from the
    // typing attributes.
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("x"), nullptr);
    EXPECT_EQ(attributesAt(caret)->objectForKey(kCharacterStyleKey), hebrewStyle.get());
    EXPECT_EQ(resolveTextLanguage(attributesAt(caret)), hebrew.get());

    // In an empty paragraph its break takes them at once.
    const uint64_t empty = emptyParagraphAfter(QStringLiteral("English."));
    // Also a caret, but this time the text itself changes: the break at this offset is the
    // paragraph's only character and carries the trait.
    facet_->convertCurrentFontFaceToItalic(true);
    EXPECT_TRUE(traitsAt(empty) & VXCharacterFontItalicTrait);
    // The facet must report the same trait that the break holds, so that a palette shows what will
    // be typed.
    EXPECT_TRUE(facet_->getCurrentCharacterAttributes()->mainFont()->fontTraits() & VXCharacterFontItalicTrait);
}

TEST_F(CharacterEditorTest, PartialModeShowsAbsentAttributesAsNullAndTheNullObjectRemovesThem)
{
    const uint64_t word = at(QStringLiteral("written"));
    select(word, 7);
    facet_->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)));
    endOfEvent();
    // The key has to be in the dictionary first, otherwise finding it absent later would prove
    // nothing.
    ASSERT_TRUE(attributesAt(word)->objectForKey(kCharacterLineTypeKey));

    // Outside partial mode the null object is refused.
    facet_->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(pf::Null::null()));
    EXPECT_TRUE(attributesAt(word)->objectForKey(kCharacterLineTypeKey));

    // The same call with the same null object is repeated after this switch, so the mode alone
    // accounts for the different outcome.
    facet_->setPartialAttributes(true);
    EXPECT_TRUE(facet_->supportsNilCharacterAttributes());
    facet_->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(pf::Null::null()));
    endOfEvent();
    // Asks the dictionary and not lineTypeAt(), which resolves a value: what counts here is that
    // the key itself is gone.
    EXPECT_FALSE(attributesAt(word)->objectForKey(kCharacterLineTypeKey));
    EXPECT_FALSE(attributesAt(word + 6)->objectForKey(kCharacterLineTypeKey));

    // The sample may or may not set a language on the word itself. This check applies only if it
    // does not; the removal below covers both cases.
    if (!attributesAt(word)->objectForKey(kTextLanguageKey)) {
        EXPECT_TRUE(pf::isNull(facet_->currentTextLanguage().get())) << "an absent language reads as null";
    }
    // For the language a plain nullptr asks for removal, whereas setCurrentCharacterAttribute() is
    // given the null object for that.
    facet_->setCurrentTextLanguage(nullptr);
    EXPECT_FALSE(attributesAt(word)->objectForKey(kTextLanguageKey));
    EXPECT_TRUE(pf::isNull(facet_->currentTextLanguage().get()));
}

TEST_F(CharacterEditorTest, TheIgnoredStyleReadsAsNoStyleAndTheNullEntryAppliesIt)
{
    // The style the word already uses is the one to be ignored, so the effect shows without
    // changing the text.
    const uint64_t word = at(QStringLiteral("written"));
    auto* textStyle = pf::as<VXCharacterStyle>(attributesAt(word)->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(textStyle);
    select(word, 7);
    // The starting point: the facet does show attributes for this word, and no null style is
    // offered. Both answers turn round once the style is ignored.
    ASSERT_TRUE(facet_->getCurrentCharacterAttributes());
    EXPECT_FALSE(facet_->canHaveNullCharacterStyle());

    // The second argument becomes the name of the null entry that stands for the ignored style.
    facet_->setIgnoredStyleName(textStyle, QStringLiteral("<use surrounding>"));
    EXPECT_FALSE(facet_->getCurrentCharacterAttributes()) << "text in the ignored style shows nothing";
    EXPECT_TRUE(facet_->canHaveNullCharacterStyle());
    EXPECT_TRUE(facet_->nullStyleMeansNoVariation());
    EXPECT_EQ(facet_->nullCharacterStyleName(), QStringLiteral("<use surrounding>"));
    pf::Ref<pf::Array> overridden, variations;
    // The styles are the return value; the other two arrays come back through the pointers.
    pf::Ref<pf::Array> styles = facet_->getSelectedCharacterStylesVariations(&overridden, &variations);
    ASSERT_TRUE(styles);
    ASSERT_EQ(styles->count(), 1u);
    EXPECT_TRUE(pf::isNull(styles->objectAtIndex(0))) << "the null entry in its place";

    // Another style, then the null entry: the ignored style again.
    pf::Ref<VXCharacterStyle> other = VXCharacterStyle::initWithCharacterStyleUniqueID(textStyle, true);
    // The word has to leave the ignored style first. Applying the null entry while the word still
    // has textStyle could not be told apart from doing nothing.
    facet_->setCurrentCharacterStyleSmart(other.get(), false);
    EXPECT_EQ(attributesAt(word)->objectForKey(kCharacterStyleKey), other.get());
    facet_->setCurrentCharacterStyleSmart(pf::Null::null(), false);
    EXPECT_EQ(attributesAt(word)->objectForKey(kCharacterStyleKey), textStyle);

    // With styles blocked nothing is listed or applied.
    facet_->setBlockStyles(true);
    // The word is in textStyle at this point, so applying other would show if the block let it
    // through.
    facet_->setCurrentCharacterStyleSmart(other.get(), false);
    EXPECT_EQ(attributesAt(word)->objectForKey(kCharacterStyleKey), textStyle);
    styles = facet_->getSelectedCharacterStylesVariations(&overridden, &variations);
    // Blocked styles give an empty array, not a null one, so the result can be counted without a
    // check.
    EXPECT_EQ(styles->count(), 0u);
    EXPECT_FALSE(facet_->canEditCharacterStyles());
}

TEST_F(CharacterEditorTest, SavingAndCreatingStylesFromTheSelection)
{
    const uint64_t word = at(QStringLiteral("written"));
    auto* textStyle = pf::as<VXCharacterStyle>(attributesAt(word)->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(textStyle);
    select(word, 7);

    // Nothing to save: a beep and no name.
    ASSERT_FALSE(hasCharacterStyleOverrides(attributesAt(word)));
    // An empty name means there is nothing to save. Once the text has an override, the same call
    // returns the name of its style.
    EXPECT_TRUE(facet_->getSaveCharacterStyleChangesStyleName().isEmpty());
    facet_->saveCharacterStyleChanges(QString());
    EXPECT_EQ(owner_->beeps, 1);

    // A style of the set, no name: the user edits "<name> copy"; cancelled,
    // nothing changes.
    const size_t count = styleSet()->characterStylesArray()->count();
    // Has to be asked before anything is created, because creating a style may move textStyle into
    // the set and change the answer.
    const bool inSet = styleSet()->characterStylesArray()->containsStyle(textStyle);
    // Stands for the user's answer when the owner is asked to edit the style: false cancels, true
    // accepts.
    owner_->confirmStyleEdits = false;
    // Cancelling returns null, and the set must not keep a half-made style.
    EXPECT_FALSE(facet_->createNewCharacterStyle(QString()));
    EXPECT_EQ(styleSet()->characterStylesArray()->count(), count);
    owner_->confirmStyleEdits = true;
    pf::Ref<VXCharacterStyle> made = facet_->createNewCharacterStyle(QString());
    ASSERT_TRUE(made);
    // Both outcomes are valid and depend on the sample. A style of the set is copied, so one
    // called "Body" would give "Body copy"; a private style is not copied but added as the same
    // object.
    if (inSet) {
        EXPECT_EQ(made->styleName(), textStyle->styleName() + QStringLiteral(" copy"));
        EXPECT_NE(made.get(), textStyle);
    } else {
        EXPECT_EQ(made.get(), textStyle) << "a private style moves into the set itself";
    }
    EXPECT_TRUE(styleSet()->characterStylesArray()->containsStyle(made.get()));
    // Creating a style also applies it to the selection, so the next creation starts from this
    // one.
    EXPECT_EQ(attributesAt(word)->objectForKey(kCharacterStyleKey), made.get());

    // A name given: a new style of that name.
    pf::Ref<VXCharacterStyle> named = facet_->createNewCharacterStyle(QStringLiteral("Marked"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->styleName(), QStringLiteral("Marked"));
    EXPECT_TRUE(styleSet()->characterStylesArray()->containsStyle(named.get()));

    // Bold as an override, saved into the style: the style turns bold.
    facet_->convertCurrentFontFaceToBold(true);
    // The bold is only an override on the text so far. Without one, saving would have nothing to
    // put into the style.
    ASSERT_TRUE(hasCharacterStyleOverrides(attributesAt(word)));
    EXPECT_EQ(facet_->getSaveCharacterStyleChangesStyleName(), QStringLiteral("Marked"));
    // A name other than the current one renames the style as it saves. No new style is made: named
    // is still the same object and answers to "Marked bold".
    facet_->saveCharacterStyleChanges(QStringLiteral("Marked bold"));
    EXPECT_EQ(named->styleName(), QStringLiteral("Marked bold"));
    // Variation 0 of the style is read directly, which shows that bold went into the style and not
    // only onto the text.
    VXCharacterFont* font = pf::as<VXCharacterFont>(named->attributeForKeyVariation(kCharacterMainFontKey, 0));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->fontTraits() & VXCharacterFontBoldTrait);
}

TEST_F(CharacterEditorTest, CopiedCharacterAttributesPasteOverASelectionAndReplaceTheTypingAttributes)
{
    const uint64_t source = at(QStringLiteral("written"));
    select(source, 7);
    // The source gets a font trait and a line type, so the copy has to carry both an attribute
    // inside the font and one with its own key.
    facet_->convertCurrentFontFaceToItalic(true);
    facet_->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)));
    endOfEvent();
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithName(QStringLiteral("character test"));
    // Emptied first, so that the refusal on the next line is the answer to a pasteboard with
    // nothing on it.
    pasteboard->clear();
    EXPECT_FALSE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXCharacterAttributesEditorKey));
    ASSERT_TRUE(facet_->canCopyRelevantAttributes(VXCharacterAttributesEditorKey));
    facet_->copyRelevantAttributesToPasteboard(pasteboard.get(), VXCharacterAttributesEditorKey);

    // Over a selection elsewhere.
    const uint64_t target = at(QStringLiteral("English."));
    // The target must not be italic already, or the check after pasting would pass without any
    // paste.
    ASSERT_EQ(traitsAt(target) & VXCharacterFontItalicTrait, 0u);
    // Covers "English" without its full stop, so target + 6 is the last character that receives
    // the attributes.
    select(target, 7);
    ASSERT_TRUE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXCharacterAttributesEditorKey));
    EXPECT_TRUE(traitsAt(target) & VXCharacterFontItalicTrait);
    EXPECT_EQ(lineTypeAt(target + 6), 1);

    // At a caret every character attribute of the typing attributes is
    // replaced, not only the pasted keys.
    select(at(QStringLiteral("holds")) + 2, 0);
    // Put straight into the typing attributes so there is a key to lose: if the paste merged its
    // values instead of replacing, this one would remain.
    editor_->nullStyle()->setObjectForKey(pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(1)),
                                          kCharacterSupersubKey);
    ASSERT_TRUE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXCharacterAttributesEditorKey));
    EXPECT_FALSE(editor_->nullStyle()->objectForKey(kCharacterSupersubKey));
    EXPECT_TRUE(facet_->getCurrentCharacterAttributes()->mainFont()->fontTraits() & VXCharacterFontItalicTrait);

    // Bytes of another kind under the type: refused, nothing changes.
    const QByteArray before = packageBytes();
    // The bytes sit under the facet's own pasteboard type, so the type is found and the refusal
    // has to come from reading the data.
    pasteboard->setDataForType(QByteArrayLiteral("not an archive"), VXTarsinCharacterAttributesPasteboardType);
    select(target, 7);
    EXPECT_FALSE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXCharacterAttributesEditorKey));
    EXPECT_EQ(packageBytes(), before);
}

TEST_F(CharacterEditorTest, PalettesAreToldInOrderAndBlockersAnswerNeutrally)
{
    editor_->triggerPaletteRegistration();
    // The whole list is compared, so neither a different order nor an extra event passes. SetUp()
    // left the list empty.
    EXPECT_EQ(palettes_.events, QStringList({"palette", "styles", "language", "markers"}));
    // The style manager hears of private styles only when they changed;
    // asking for them clears the change.
    facet_->getPrivateCharacterStyles();
    // Makes sure the change is really cleared; otherwise "styles private" would come first and
    // shift the four events compared below.
    ASSERT_FALSE(doc_.model->styleEnvironment()->privateCharacterStylesChanged());
    palettes_.events.clear();
    editor_->triggerStatusAdjust();
    const QStringList adjusted({"styles selected", "palette adjust", "language adjust", "markers adjust"});
    // Only the first four events are compared and later ones are left open. With fewer than four,
    // mid() returns a shorter list and the check fails.
    EXPECT_EQ(palettes_.events.mid(0, 4), adjusted);
    // Purging the cache counts as a change of the private styles, so the next adjust puts "styles
    // private" in front of the same four events, five in all.
    doc_.model->styleEnvironment()->purgeRelatedStylesCache();
    palettes_.events.clear();
    editor_->triggerStatusAdjust();
    EXPECT_EQ(palettes_.events.mid(0, 5), QStringList({"styles private"}) + adjusted);
    palettes_.events.clear();
    // When the owner does not allow marker editing, the marker palette is still told, but with a
    // null client, which note() records as "markers none".
    owner_->markerEditing = false;
    editor_->triggerPaletteRegistration();
    EXPECT_EQ(palettes_.events, QStringList({"palette", "styles", "language", "markers none"}));

    // A blocker registers so the palettes stop showing the last client, and
    // refuses everything else.
    pf::Ref<VXCharacterEditorImp> blocker = VXCharacterEditorImp::blockerEditorWithOwner(editor_.get());
    // Takes the place of the facet under the same key, so the editor's triggers now reach the
    // blocker.
    editor_->setAttributeEditorForKey(blocker, VXCharacterAttributesEditorKey);
    palettes_.events.clear();
    editor_->triggerStatusAdjust();
    // With the blocker in place, "language adjust" comes first: neither the style manager nor the
    // character palette is told anything before it.
    EXPECT_EQ(palettes_.events.mid(0, 1), QStringList({"language adjust"}));
    const QByteArray before = packageBytes();
    select(at(QStringLiteral("written")), 7);
    EXPECT_FALSE(command(u'k'));
    // These calls go to the blocker itself with a word selected, so a change that got through
    // would show in the package bytes.
    blocker->convertCurrentFontFaceToBold(true);
    blocker->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)));
    blocker->setCurrentCharacterStyleSmart(setStyle(0), false);
    EXPECT_EQ(packageBytes(), before);
    EXPECT_FALSE(blocker->getCurrentCharacterAttributes());
    EXPECT_FALSE(blocker->canCopyRelevantAttributes(VXCharacterAttributesEditorKey));
    // The blocker answers with the "none" language object rather than null, and with a scale of
    // 1.0, so callers can use both values directly.
    EXPECT_EQ(blocker->currentTextLanguage().get(), VXTextLanguage::noneLanguage());
    EXPECT_EQ(blocker->getCurrentViewScale(), 1.0);

    // The inert client a modal panel puts in front.
    VXDummyBlockerEditor* dummy = VXDummyBlockerEditor::dummyBlockerEditor();
    // Every call returns the same shared object.
    EXPECT_EQ(dummy, VXDummyBlockerEditor::dummyBlockerEditor());
    // Both arrays start out as real objects, so finding them null afterwards shows that the call
    // resets its output and does not merely leave it alone.
    pf::Ref<pf::Array> overridden = pf::Array::create(), variations = pf::Array::create();
    EXPECT_FALSE(dummy->getSelectedCharacterStylesVariations(&overridden, &variations));
    EXPECT_FALSE(overridden);
    EXPECT_FALSE(variations);
    // The dummy claims to have character styles although its style environment is null, so a
    // caller must not take the first answer as a promise of the second.
    EXPECT_TRUE(dummy->hasCharacterStyles());
    EXPECT_FALSE(dummy->styleEnvironment());
    EXPECT_FALSE(dummy->editingEnabled());
}

TEST_F(CharacterEditorTest, WithoutATextNothingIsReadOrChanged)
{
    // The facet outlives the editor's work on the text, so it has to answer sensibly with nothing
    // to read from.
    editor_->stopWorking(true);
    select(at(QStringLiteral("written")), 7);
    EXPECT_FALSE(facet_->getCurrentCharacterAttributes());
    // Without a text the result is null, unlike the empty array returned when styles are blocked.
    // Both output pointers may be null.
    EXPECT_FALSE(facet_->getSelectedCharacterStylesVariations(nullptr, nullptr));
    // The markings come back as an empty array and not as null, so they can be counted without a
    // check.
    EXPECT_EQ(facet_->selectedMarkings()->count(), 0u);
    EXPECT_EQ(facet_->getCurrentViewScale(), 1.0);
    const QByteArray before = packageBytes();
    // The facet must ignore the change quietly: there is no return value to look at, so only the
    // unchanged bytes show it.
    facet_->convertCurrentFontFaceToBold(true);
    EXPECT_EQ(packageBytes(), before);
}

} // namespace
