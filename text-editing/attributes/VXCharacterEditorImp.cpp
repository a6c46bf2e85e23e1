// The character facet: reading the attributes at the selection, changing
// them over the selection or in the typing attributes at a caret, styles,
// languages and markers, copying and pasting character attributes, and the
// bold, italic and underline key equivalents.

#include "text-editing/attributes/VXCharacterEditorImp.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"

#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/String.h"

#include <cmath>

namespace {

// Marks an absent value inside an array or an answer, where none would mean that there is no
// answer at all.
pf::Ref<pf::Object> nullObject() { return pf::Ref<pf::Object>(pf::Null::null()); }

// Anything that is not a string, the null object included, gives an empty name, which the font
// family setters pass on as it is.
QString familyName(const pf::Object* family)
{
    auto* string = pf::as<pf::String>(family);
    return string ? string->value() : QString();
}

} // namespace

VXCharacterEditorImp::VXCharacterEditorImp(VXAttributesEditorOwner* owner, bool isBlocker)
    : owner_(owner), isBlocker_(isBlocker)
{
}

pf::Ref<VXCharacterEditorImp> VXCharacterEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXCharacterEditorImp>(owner, false);
}

pf::Ref<VXCharacterEditorImp> VXCharacterEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXCharacterEditorImp>(owner, true);
}

// The style is later recognized by identity, not by name. Reading it at the selection gives no
// attributes, the style lists leave it out or show the null object in its place, and choosing no
// style applies it.
void VXCharacterEditorImp::setIgnoredStyleName(VXCharacterStyle* style, const QString& name)
{
    ignoredStyle_ = pf::Ref<VXCharacterStyle>(style);
    ignoredStyleName_ = name;
}

// Blockers get the provider too, because they still register with the palettes; callers must be
// ready for none.
VXEditUIProvider* VXCharacterEditorImp::uiProvider()
{
    return owner_ ? owner_->editUIProviderForAttributesEditor(this) : nullptr;
}

// ---- reading ----

pf::Ref<pf::Dictionary> VXCharacterEditorImp::attributesAtSelection(bool caretReadsNullStyle)
{
    // Asked without willEdit: reading must not make the owner prepare an edit.
    VXString* string = owner_ ? owner_->stringModelForAttributesEditor(this, false) : nullptr;
    if (!string)
        return nullptr;
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // At a caret the typing attributes count, not the character beside it. The caller gets a copy,
    // so later changes of the typing attributes do not reach it. Missing typing attributes give an
    // empty dictionary, so that none keeps meaning that there is nothing to read.
    if (selection.length == 0 && caretReadsNullStyle) {
        const pf::Dictionary* nullStyle = owner_->nullStyleDictionaryForAttributesEditor(this);
        return nullStyle ? pf::dynamicCast<pf::Dictionary>(nullStyle->copy()) : pf::Dictionary::create();
    }
    // Must come before the clamp below: with a length of 0, length() - 1 would wrap around to the
    // largest unsigned value.
    if (string->length() == 0)
        return nullptr;
    // A place at the end of the text has no character of its own and reads the last one: location
    // 10 in a text of 10 characters reads index 9.
    return pf::Ref<pf::Dictionary>(string->attributesAtIndex(std::min<uint64_t>(selection.location, string->length() - 1)));
}

pf::Ref<VXAppliedCharacterAttributes> VXCharacterEditorImp::getCurrentCharacterAttributes()
{
    // None has three causes a client cannot tell apart: the facet is a blocker, there is nothing
    // to read, or the selection carries the ignored style.
    if (isBlocker_)
        return nullptr;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    if (!attributes)
        return nullptr;
    // The selection's attributes are laid over the null set, in this order so that a value present
    // in the text wins and only the missing keys keep their null entries.
    if (partialAttributes_) {
        auto laid = nullCharacterAttributesDictionary(false)->mutableCopy();
        laid->addEntriesFromDictionary(attributes.get());
        attributes = laid;
    }
    auto applied = pf::make<VXAppliedCharacterAttributes>(attributes.get(), partialAttributes_);
    if (ignoredStyle_ && applied->characterStyle() == ignoredStyle_.get())
        return nullptr;
    return applied;
}

pf::Ref<pf::Array> VXCharacterEditorImp::otherSelectedRunsAttributes()
{
    // A client that takes mixed values shows them through its snapshot.
    if (isBlocker_ || partialAttributes_ || !owner_)
        return nullptr;
    // The walk goes from attribute run to attribute run, and each is compared with the one before
    // it, not with all found so far. A selection over runs A, B, A therefore gives B and A; the
    // run at the selection's start is left out, as getCurrentCharacterAttributes already describes
    // it.
    VXString* string = owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // The NotFound test comes first because the end of such a range could not be computed
    // sensibly; a caret has no other runs.
    if (!string || selection.location == pf::NotFound || selection.length == 0
        || pf::maxRange(selection) > string->length())
        return nullptr;
    // Limits the entries collected, so that a long selection with many changes stays cheap. Runs
    // that are skipped as equal or as paragraph ends do not count towards it.
    constexpr size_t kMostRuns = 256;
    pf::Range run{};
    pf::Dictionary* previous = string->attributesAtIndex(selection.location, &run);
    pf::Ref<pf::MutableArray> others = pf::MutableArray::create();
    // The first run may begin before the selection and the last may end after it; only the place
    // where the next run starts decides whether it is visited.
    uint64_t next = pf::maxRange(run);
    while (next < pf::maxRange(selection) && others->count() < kMostRuns) {
        pf::Dictionary* attributes = string->attributesAtIndex(next, &run);
        // A run that does not reach past its own start would keep the loop at the same place for
        // ever.
        if (pf::maxRange(run) <= next)
            break;
        next = pf::maxRange(run);
        // The end of a paragraph alone draws nothing the inspector shows.
        if (run.length == 1 && string->getCharacterAtIndex(run.location) == u'\n')
            continue;
        // Neighbouring runs can differ as runs and still have equal attributes. A skipped
        // paragraph end does not become the previous run, so equal text on both sides of it adds
        // nothing.
        if (attributes && !pf::isEqual(attributes, previous))
            others->addObject(pf::make<VXAppliedCharacterAttributes>(attributes, false));
        previous = attributes;
    }
    // Uniform selections answer none, not an empty array.
    return others->count() > 0 ? pf::Ref<pf::Array>(others) : nullptr;
}

bool VXCharacterEditorImp::editingEnabled()
{
    // A blocker refuses before the owner is asked.
    return !isBlocker_ && owner_ && owner_->editingEnabledForAttributesEditor(this);
}

double VXCharacterEditorImp::getCurrentViewScale()
{
    // Every case without a laid-out frame to measure answers 1, the scale that changes nothing for
    // a caller multiplying by it.
    if (isBlocker_ || !owner_)
        return 1.0;
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForAttributesEditor(this);
    // The scale is that of the frame showing the start of the selection; a selection running on
    // into another frame does not change it.
    pf::Ref<VXTextFrameAccessorImp> accessor =
        provider ? provider->textFrameAccessorAtOffset(owner_->selectionRangeForAttributesEditor(this).location) : nullptr;
    if (!accessor)
        return 1.0;
    const VXAffineTransform t = accessor->transform();
    // The length of the transformed horizontal unit vector, so that turning the frame does not
    // count as scaling: a = 0 and b = 2, a quarter turn at double size, gives 2, where reading a
    // alone would give 0.
    return std::sqrt(t.a * t.a + t.b * t.b);
}

// ---- changing ----

void VXCharacterEditorImp::nullStyleModified(bool styleChanged)
{
    // Runs after the typing attributes have been changed, and needs an owner: owner_ is used here
    // without a test. The typing attributes themselves may be none, in which case only the status
    // is adjusted.
    pf::MutableDictionary* nullStyle = owner_->nullStyleMutableDictionaryForAttributesEditor(this);
    if (styleChanged && nullStyle) {
        // A newly chosen style or variation shows itself, with its language.
        removeCharacterOverrides(nullStyle);
        // Read after the overrides are gone. A missing variation counts as variation 0, and a
        // style without a language, or with the none language, leaves the language entry as it is.
        auto* style = pf::as<VXCharacterStyle>(nullStyle->objectForKey(kCharacterStyleKey));
        auto* variation = pf::as<VXCharacterStyleVariation>(nullStyle->objectForKey(kCharacterStyleVariationKey));
        VXTextLanguage* language = style ? style->textLanguageInVariation(variation ? variation->value() : 0) : nullptr;
        if (language && !language->isNone())
            nullStyle->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    }
    // An empty line shows at once what will be typed on it.
    VXString* string = owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // A caret at the very end of the text has no paragraph character at its offset to carry the
    // attributes, so the text is left alone there.
    if (string && nullStyle && selection.location < string->length()) {
        const pf::Range paragraph = string->getParagraphRangeAtOffset(selection.location);
        // A length of 1 means the paragraph holds its end character only. In a paragraph with text
        // the typing attributes wait for the next typed character.
        if (paragraph.length == 1) {
            // Called for its effect: the owner prepares the edit before the text changes. It is
            // asked this late so that a mere change of typing attributes prepares no edit.
            owner_->stringModelForAttributesEditor(this, true);
            applyCharacterAttributesOnEmptyParagraphAtOffset(
                string, dictionaryByExtractingCharacterAttributes(nullStyle).get(), paragraph.location);
        }
    }
    owner_->adjustStatusForAttributeEditor(this);
}

// The one path by which the setters change characters. With a selection atRange gets the text, the
// range, the autotitle configuration and the change author; at a caret atCaret gets the typing
// attributes. At most one of the two is called, and neither for a blocker. styleChanged matters
// only at a caret, where it makes nullStyleModified drop the overrides.
template <class TextChange, class CaretChange>
void VXCharacterEditorImp::changeCharacters(TextChange atRange, CaretChange atCaret, bool styleChanged)
{
    if (isBlocker_ || !owner_)
        return;
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    if (selection.length == 0) {
        // Without an active text the typing attributes are not touched either. No edit is
        // announced, since they are not part of the text.
        if (!owner_->stringModelForAttributesEditor(this, false))
            return;
        pf::MutableDictionary* nullStyle = owner_->nullStyleMutableDictionaryForAttributesEditor(this);
        if (!nullStyle)
            return;
        atCaret(nullStyle);
        // Must follow atCaret, because it reads the newly set style and variation back from the
        // same dictionary.
        nullStyleModified(styleChanged);
        return;
    }
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    // A selection reaching past the end of the text is refused whole rather than cut to fit.
    if (!string || pf::maxRange(selection) > string->length())
        return;
    atRange(string, selection, owner_->autotitleConfigurationForEditor(this), owner_->changeAuthorForEditor(this));
    // The palettes and style lists show the selection's new attributes at
    // once, as after a change at the caret.
    owner_->adjustStatusForAttributeEditor(this);
}

void VXCharacterEditorImp::setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Three cases: none removes the attribute in either mode, the null object removes it in
    // partial mode and is ignored otherwise, and a real value is set further down.
    if (!value || pf::isNull(value.get())) {
        // Only partial mode shows absent attributes; the null object takes
        // the attribute away.
        if (!partialAttributes_ && value)
            return;
        changeCharacters(
            [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
                removeAttributeRangeAutotitleConfigurationChangeAuthor(s, key, r, c, a);
            },
            [&](pf::MutableDictionary* d) { d->removeObjectForKey(key); }, false);
        return;
    }
    // Choosing a style or variation at a caret clears the typing overrides, so that the choice
    // shows; any other key is itself such an override and must stay.
    const bool styleKey = key == kCharacterStyleKey || key == kCharacterStyleVariationKey;
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            // The smart argument is false, so a style that arrives here as a plain attribute is
            // applied without the smart handling that setCurrentCharacterStyleSmart offers.
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                s, key, value, r, c, false, a);
        },
        [&](pf::MutableDictionary* d) { d->setObjectForKey(value, key); }, styleKey);
    // Done at the end, once the text or the typing attributes carry the new value.
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::setMainFontFamily(const pf::Object* family)
{
    const QString name = familyName(family);
    // A partial client works on the raw attributes, so the change is applied without resolving;
    // otherwise the font is resolved. Both branches below must get the same setting, or a caret
    // and a selection would behave differently.
    const bool resolving = !partialAttributes_;
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            applyMainFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(s, name, r, resolving, c, a);
        },
        [&](pf::MutableDictionary* d) { applyMainFontFamilyApplyByResolving(d, name, resolving); }, false);
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::setSecondaryFontFamily(const pf::Object* family)
{
    // The secondary family takes the same path as the main one and differs only in the operations
    // called; a change to one setter usually belongs in both.
    const QString name = familyName(family);
    const bool resolving = !partialAttributes_;
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            applySecondaryFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(s, name, r, resolving, c, a);
        },
        [&](pf::MutableDictionary* d) { applySecondaryFontFamilyApplyByResolving(d, name, resolving); }, false);
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::convertCurrentFontFaceToBold(bool bold)
{
    // The argument is the wanted state, not a toggle; performKeyEquivalent works out the opposite
    // of the present state before it calls.
    const bool resolving = !partialAttributes_;
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            convertFontFaceToBoldRangeApplyByResolvingAutotitleConfigurationChangeAuthor(s, bold, r, resolving, c, a);
        },
        [&](pf::MutableDictionary* d) { convertFontFaceToBoldApplyByResolving(d, bold, resolving); }, false);
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::convertCurrentFontFaceToItalic(bool italic)
{
    // As with bold, the wanted state is given and applies to the whole selection, whatever its
    // runs had before.
    const bool resolving = !partialAttributes_;
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            convertFontFaceToItalicRangeApplyByResolvingAutotitleConfigurationChangeAuthor(s, italic, r, resolving, c, a);
        },
        [&](pf::MutableDictionary* d) { convertFontFaceToItalicApplyByResolving(d, italic, resolving); }, false);
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask)
{
    // Bits and mask travel together to the text or to the typing attributes; no existing value is
    // read here, so mixed runs need no treatment of their own.
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            applyOpentypeFeatureBitsMaskRangeAutotitleConfigurationChangeAuthor(s, bits, mask, r, c, a);
        },
        [&](pf::MutableDictionary* d) { applyOpentypeFeatureBitsMask(d, bits, mask); }, false);
    if (owner_)
        owner_->clearTypingSequanceForAttributesEditor(this);
}

// ---- key equivalents ----

bool VXCharacterEditorImp::performKeyEquivalent(const VXKeyEquivalentEvent& event)
{
    // False leaves the key to others, true means it was taken. Only combinations with the command
    // modifier and one of the three letters below are taken.
    if (!(event.modifiers & VXKeyEquivalentCommand))
        return false;
    const char16_t key = getKeycapValue(event.key, (event.modifiers & VXKeyEquivalentShift) != 0);
    if (key != u'b' && key != u'i' && key != u'u')
        return false;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    // The key counts as taken even when there is nothing to change. A blocker gets past this point
    // too and also answers true, but changeCharacters stops it from changing any character.
    if (!attributes)
        return true;
    // The attributes at the start of the selection decide for all of it: if it starts bold and
    // goes on plain, the whole selection becomes plain, and a second press makes all of it bold.
    VXAppliedCharacterAttributes current(attributes.get(), false);
    if (key == u'u') {
        // Only line type 1 counts as underlined and goes to 0. No line type, or another value such
        // as 2, goes to 1.
        const bool underlined = current.lineType() && current.lineType()->value() == 1;
        setCurrentCharacterAttribute(kCharacterLineTypeKey,
                                     pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(underlined ? 0 : 1)));
        return true;
    }
    // Without a main font no trait counts as set, so the key turns bold or italic on.
    const uint32_t traits = current.mainFont() ? current.mainFont()->fontTraits() : 0;
    if (key == u'b')
        convertCurrentFontFaceToBold(!(traits & VXCharacterFontBoldTrait));
    else
        convertCurrentFontFaceToItalic(!(traits & VXCharacterFontItalicTrait));
    return true;
}

// ---- styles ----

VXDocumentStyleEnvironment* VXCharacterEditorImp::styleEnvironment()
{
    // Blockers have no environment, which also stops the style methods that begin by asking for
    // it.
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

pf::Ref<pf::Array> VXCharacterEditorImp::filterStyleArrayForIgnoredStyleRemove(const pf::Array* styles,
                                                                               bool remove) const
{
    // None stays none, so a caller can still tell a missing list from an empty one.
    if (!styles)
        return nullptr;
    // With nothing to filter the very array passed in is returned, not a copy, so callers must not
    // change the result. The const_cast only serves the reference type.
    if (!ignoredStyle_ || styles->indexOfObjectIdenticalTo(ignoredStyle_.get()) == pf::NotFound)
        return pf::Ref<pf::Array>(const_cast<pf::Array*>(styles));
    auto filtered = pf::MutableArray::create();
    for (size_t i = 0; i < styles->count(); ++i) {
        pf::Object* style = styles->objectAtIndex(i);
        // With X ignored, the list A, X, B becomes A, B when removing and A, null, B otherwise.
        // The second form keeps the positions and shows that some of the text has no style to
        // name.
        if (style != ignoredStyle_.get())
            filtered->addObject(pf::Ref<pf::Object>(style));
        else if (!remove)
            filtered->addObject(nullObject());
    }
    return filtered;
}

pf::Ref<pf::Array> VXCharacterEditorImp::getPrivateCharacterStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    // Blocked styles answer none here, while getSelectedCharacterStylesVariations answers with
    // empty arrays.
    if (!environment || blockStyles_)
        return nullptr;
    return filterStyleArrayForIgnoredStyleRemove(environment->privateCharacterStyles().get(), true);
}

pf::Ref<pf::Array> VXCharacterEditorImp::getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                                              pf::Ref<pf::Array>* variations)
{
    // Both results are cleared first, so an early return never leaves a caller's old arrays in
    // place. Either pointer may be none.
    if (overridden)
        *overridden = nullptr;
    if (variations)
        *variations = nullptr;
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string)
        return nullptr;
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    pf::Ref<pf::MutableArray> styles, overriddenStyles, foundVariations;
    // A caret, and also a selection that no longer fits the text, falls through to the typing
    // attributes.
    if (selection.length > 0 && pf::maxRange(selection) <= string->length()) {
        styles = collectCharacterStylesInRangeOverridenStylesVariationsPartialAttributes(
            string, selection, &overriddenStyles, &foundVariations, partialAttributes_);
    } else {
        const pf::Dictionary* nullStyle = owner_->nullStyleDictionaryForAttributesEditor(this);
        styles = pf::MutableArray::create();
        overriddenStyles = pf::MutableArray::create();
        foundVariations = pf::MutableArray::create();
        bool hasOverrides = false;
        if (pf::Object* style = nullStyle ? getCharacterStyle(nullStyle, &hasOverrides) : nullptr) {
            styles->addObject(pf::Ref<pf::Object>(style));
            // The overridden styles are a part of the styles: at a caret the same style stands in
            // both arrays or in the first alone.
            if (hasOverrides)
                overriddenStyles->addObject(pf::Ref<pf::Object>(style));
        }
        // There is always one variation entry at a caret. A missing one shows as variation 0,
        // except to a partial client, which must see that it is absent and gets the null object.
        pf::Object* variation = nullStyle ? nullStyle->objectForKey(kCharacterStyleVariationKey) : nullptr;
        if (variation)
            foundVariations->addObject(pf::Ref<pf::Object>(variation));
        else if (partialAttributes_)
            foundVariations->addObject(nullObject());
        else
            foundVariations->addObject(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)));
    }
    if (variations)
        *variations = foundVariations;
    // The variations have already been handed over at this point, so blocking styles empties the
    // two style lists but not the variations.
    if (blockStyles_) {
        if (overridden)
            *overridden = pf::Array::create();
        return pf::Array::create();
    }
    // The ignored style is dropped from the overridden list but leaves a null object in the list
    // of styles, so the two may differ in length for that reason too.
    if (overridden)
        *overridden = filterStyleArrayForIgnoredStyleRemove(overriddenStyles.get(), true);
    return filterStyleArrayForIgnoredStyleRemove(styles.get(), false);
}

void VXCharacterEditorImp::setCurrentCharacterStyleSmart(pf::Object* style, bool smart)
{
    if (isBlocker_ || blockStyles_)
        return;
    // No style, or the null object, stands for the ignored style, the counterpart of what the
    // filter shows to clients.
    pf::Ref<pf::Object> chosen = !style || pf::isNull(style) ? pf::Ref<pf::Object>(ignoredStyle_.get())
                                                              : pf::Ref<pf::Object>(style);
    // Stops an object of another type, and also the choice of no style when no ignored style has
    // been set.
    if (!pf::as<VXCharacterStyle>(chosen.get()))
        return;
    // The smart flag reaches the text operation only; at a caret the style is simply set, and the
    // true at the end clears the typing overrides.
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                s, kCharacterStyleKey, chosen, r, c, smart, a);
        },
        [&](pf::MutableDictionary* d) { d->setObjectForKey(chosen, kCharacterStyleKey); }, true);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXCharacterEditorImp::setCurrentCharacterStyleVariation(pf::Object* variation)
{
    // Going through the general setter makes none remove the variation, and makes the null object
    // do so in partial mode only.
    setCurrentCharacterAttribute(kCharacterStyleVariationKey, pf::Ref<pf::Object>(variation));
}

QString VXCharacterEditorImp::getSaveCharacterStyleChangesStyleName()
{
    if (!canEditCharacterStyles())
        return QString();
    // An empty name tells the caller that there is nothing to save: no right to edit styles, no
    // attributes, no overrides, or no character style to take them.
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    if (!attributes || !hasCharacterStyleOverrides(attributes.get()))
        return QString();
    auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey));
    return style ? style->styleName() : QString();
}

void VXCharacterEditorImp::saveCharacterStyleChanges(const QString& newName)
{
    if (!canEditCharacterStyles())
        return;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    // Here a lack of overrides is answered with the refusal sound, where
    // getSaveCharacterStyleChangesStyleName quietly gives an empty name.
    if (!attributes || !hasCharacterStyleOverrides(attributes.get())) {
        owner_->beepForAttributesEditor(this);
        return;
    }
    auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey));
    if (!style) {
        VXLog_imp(1, "%s", "saveCharacterStyleChanges: no character style in text!");
        return;
    }
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The lock protects only the set's own styles. A private style, one the set does not contain,
    // can still be saved while the set is locked.
    if (set && set->isLocked() && set->characterStylesArray() && set->characterStylesArray()->containsStyle(style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return;
    }
    // From here to the unblocking below there is no return, which keeps the two calls paired; an
    // early exit added between them would leave the triggers blocked.
    owner_->blockTriggersForAttributesEditor(this);
    auto* variation = pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey));
    // Changes the existing style object, in the variation in use at the selection (0 when none is
    // given), instead of making a new style.
    style->applyCharacterOverridesFromDictionaryVariation(attributes.get(), variation ? variation->value() : 0);
    if (!newName.isEmpty())
        style->setName(newName);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    // At a caret the overrides have just become part of the style, so the typing attributes must
    // not carry them any longer. They are removed here directly, and nullStyleModified is told of
    // no style change, which leaves the language entry alone.
    if (owner_->selectionRangeForAttributesEditor(this).length == 0) {
        if (pf::MutableDictionary* nullStyle = owner_->nullStyleMutableDictionaryForAttributesEditor(this))
            removeCharacterOverrides(nullStyle);
        nullStyleModified(false);
    }
    owner_->unblockTriggersForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

pf::Ref<VXCharacterStyle> VXCharacterEditorImp::createNewCharacterStyle(const QString& name)
{
    // The steps up to the user's answer only read and work on a copy, so a return before that
    // point leaves the set, the base style and the text as they were.
    if (!canEditCharacterStyles())
        return nullptr;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set)
        return nullptr;
    // Unlike saving changes, making a style always adds to the set, so a locked set refuses
    // whatever the base style is.
    if (set->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return nullptr;
    }
    // Reads the text even at a caret, so the new style starts from a character's style and
    // overrides, not from the typing attributes. An empty text has no base style and ends here.
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(false);
    auto* base = attributes ? pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey)) : nullptr;
    if (!base)
        return nullptr;
    VXStyleSetStyleArray* setStyles = set->characterStylesArray();
    // Only a call without a name can move a private base style into the set; with a name the
    // result is always a separate new style.
    const bool basePrivate = name.isEmpty() && !(setStyles && setStyles->containsStyle(base));
    auto* variation = pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey));
    pf::Ref<VXCharacterStyle> copy = VXCharacterStyle::initWithCharacterStyleUniqueID(base, true);
    // The copy must not go on answering to the base style's shortcut.
    copy->setShortcut(QString());
    copy->applyCharacterOverridesFromDictionaryVariation(attributes.get(), variation ? variation->value() : 0);
    // Without a name a copy of a style called Accent becomes Accent copy. A private base keeps the
    // name it has, since it is to remain the same style.
    if (!basePrivate)
        copy->setName(name.isEmpty() ? QStringLiteral("%1 copy").arg(base->styleName()) : name);
    // The user is asked only when the caller gave no name. Refusing drops the copy, and nothing
    // else has been changed yet.
    if (name.isEmpty() && !owner_->editStyleForAttributesEditor(copy.get(), this))
        return nullptr;
    pf::Ref<VXCharacterStyle> result = copy;
    // The edited copy is written back into the base style and then dropped. Text that already uses
    // the base style keeps its reference, which now leads to a style of the set.
    if (basePrivate) {
        // The private style moves into the set under its own identity.
        base->applyStyle(copy.get());
        result = pf::Ref<VXCharacterStyle>(base);
    }
    // The style joins the set inside a modification bracket and before the text refers to it, so
    // the text never carries the new style while the set lacks it.
    set->startModification();
    set->characterStylesArray()->addStyle(result.get());
    set->endModification();
    // The smart argument is true here. At a caret the style goes into the typing attributes, whose
    // overrides are then removed.
    changeCharacters(
        [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                s, kCharacterStyleKey, result, r, c, true, a);
        },
        [&](pf::MutableDictionary* d) { d->setObjectForKey(result, kCharacterStyleKey); }, true);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    owner_->clearTypingSequanceForAttributesEditor(this);
    return result;
}

void VXCharacterEditorImp::showLockedStyleSetAlert()
{
    // Also usable by a client on its own; a blocker stays silent.
    if (!isBlocker_ && owner_)
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
}

// ---- language and markers ----

pf::Ref<pf::Object> VXCharacterEditorImp::currentTextLanguage()
{
    // A blocker answers the none language rather than no object, which a client gets only when
    // there are no attributes to read.
    if (isBlocker_)
        return pf::Ref<pf::Object>(VXTextLanguage::noneLanguage());
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    if (!attributes)
        return nullptr;
    // A partial client sees the entry as it stands, with the null object for a missing one. Others
    // get the resolved language, which need not be an entry of the dictionary.
    if (partialAttributes_) {
        pf::Object* raw = attributes->objectForKey(kTextLanguageKey);
        return raw ? pf::Ref<pf::Object>(raw) : nullObject();
    }
    return pf::Ref<pf::Object>(resolveTextLanguage(attributes.get()));
}

void VXCharacterEditorImp::setCurrentTextLanguage(pf::Object* language)
{
    // None and the null object both remove the language in either mode. This is why the removal is
    // done here: the general setter would ignore the null object outside partial mode.
    if (!language || pf::isNull(language)) {
        changeCharacters(
            [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
                removeAttributeRangeAutotitleConfigurationChangeAuthor(s, kTextLanguageKey, r, c, a);
            },
            [&](pf::MutableDictionary* d) { d->removeObjectForKey(kTextLanguageKey); }, false);
        return;
    }
    setCurrentCharacterAttribute(kTextLanguageKey, pf::Ref<pf::Object>(language));
}

pf::Ref<pf::Array> VXCharacterEditorImp::selectedMarkings()
{
    // This method answers an empty array where others answer none, so callers can walk the result
    // without a test.
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string)
        return pf::Array::create();
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    if (selection.length > 0 && pf::maxRange(selection) <= string->length())
        return markersInRange(string, selection);
    // At a caret there is at most one marker, the one in the typing attributes; a selection that
    // no longer fits the text is treated the same way.
    auto markers = pf::MutableArray::create();
    const pf::Dictionary* nullStyle = owner_->nullStyleDictionaryForAttributesEditor(this);
    if (pf::Object* marker = nullStyle ? nullStyle->objectForKey(kMarkerKey) : nullptr)
        markers->addObject(pf::Ref<pf::Object>(marker));
    return markers;
}

void VXCharacterEditorImp::applyMarker(pf::Object* marker)
{
    // Handled before the general setter for the same reason as with the language: the null object
    // must take the marker away outside partial mode too.
    if (!marker || pf::isNull(marker)) {
        changeCharacters(
            [&](VXString* s, pf::Range r, const VXAutotitleConfiguration* c, VXChangeAuthor* a) {
                removeAttributeRangeAutotitleConfigurationChangeAuthor(s, kMarkerKey, r, c, a);
            },
            [&](pf::MutableDictionary* d) { d->removeObjectForKey(kMarkerKey); }, false);
        return;
    }
    setCurrentCharacterAttribute(kMarkerKey, pf::Ref<pf::Object>(marker));
}

// ---- copy and paste ----

void VXCharacterEditorImp::copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString&)
{
    // The owner needs no test of its own: without one attributesAtSelection gives none and the
    // method ends before using it.
    if (isBlocker_ || !pasteboard)
        return;
    // Copies what the text shows at the start of the selection, or at a caret the character there,
    // not the typing attributes.
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(false);
    if (!attributes)
        return;
    // Attributes of other kinds, such as those of paragraphs, are dropped first, and the remaining
    // keys are translated to their XML names, the form the pasting side maps back.
    pf::Ref<pf::Dictionary> tagged = translatedDictionaryWithMapping(
        dictionaryByExtractingCharacterAttributes(attributes.get()).get(), character_internalToXMLMapping());
    pasteboard->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(tagged.get()),
                               VXTarsinCharacterAttributesPasteboardType);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

bool VXCharacterEditorImp::tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString&)
{
    if (isBlocker_ || !pasteboard || !owner_)
        return false;
    // False is returned for a pasteboard without this type, so the caller can try another kind of
    // paste.
    std::optional<QByteArray> data = pasteboard->dataForType(VXTarsinCharacterAttributesPasteboardType);
    if (!data)
        return false;
    // The counterpart of the mapping used when copying: builders make the values, and the tag
    // mapping turns XML names back into internal keys.
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(character_attributeXMLBuilders(),
                                                                               character_xmlToInternalMapping());
    auto pasted = pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
            *data, builder, owner_->styleEnvironmentForAttributesEditor(this)));
    // Data that cannot be read, or whose root is not a dictionary, ends the paste before the text
    // is prepared for an edit.
    if (!pasted)
        return false;
    // Filtered again on this side, since the pasteboard's content need not have come from the
    // copying method above.
    pf::Ref<pf::Dictionary> characterAttributes = dictionaryByExtractingCharacterAttributes(pasted.get());
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // Does not go through changeCharacters, because pasting replaces the whole set of character
    // attributes instead of setting one, and reports to the caller whether it happened.
    if (selection.length > 0) {
        VXString* string = owner_->stringModelForAttributesEditor(this, true);
        if (!string || pf::maxRange(selection) > string->length())
            return false;
        replaceCharacterAttributesRangeAutotitleConfigurationChangeAuthor(
            string, characterAttributes.get(), selection, owner_->autotitleConfigurationForEditor(this),
            owner_->changeAuthorForEditor(this));
        owner_->scrollToSelectionForAttributesEditor(this);
    } else {
        pf::MutableDictionary* nullStyle = owner_->nullStyleMutableDictionaryForAttributesEditor(this);
        if (!nullStyle || !owner_->stringModelForAttributesEditor(this, false))
            return false;
        // Removing comes first: an attribute the pasted set lacks would otherwise survive, and the
        // caret would type a mixture of both.
        removeCharacterAttributes(nullStyle);
        nullStyle->addEntriesFromDictionary(characterAttributes.get());
        // Passing true would strip the overrides that were just pasted, leaving only the style.
        nullStyleModified(false);
    }
    owner_->clearTypingSequanceForAttributesEditor(this);
    return true;
}

// ---- palettes ----

void VXCharacterEditorImp::statusAdjust(const QString&)
{
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    VXTextLanguageUI* languages = provider->textLanguageUI();
    // A blocker brings only the language palette up to date, which then reads the none language
    // from it; the other palettes are not called.
    if (isBlocker_) {
        if (languages)
            languages->adjustForLanguageUIClient(this);
        return;
    }
    // The list of private styles is renewed before the selected styles are shown, so that the
    // selection can refer to a style that has just appeared in it.
    if (VXCharacterStyleUI* styles = provider->characterStyleUI()) {
        VXDocumentStyleEnvironment* environment = styleEnvironment();
        if (!blockStyles_ && environment && environment->privateCharacterStylesChanged())
            styles->privateCharacterStylesChanged(this);
        styles->selectedCharacterStylesChanged(this);
    }
    if (VXCharacterAttributesUI* palette = provider->characterAttributesUI())
        palette->adjustForCharacterAttributesUIClient(this);
    if (languages)
        languages->adjustForLanguageUIClient(this);
    // The marker palette is left alone where markers cannot be edited, in line with
    // registerWithManagers, which does not make this facet its client then.
    if (owner_->markerEditingEnabledForAttributesEditor(this))
        if (VXMarkerAttributesUI* markers = provider->markerAttributesUI())
            markers->adjustForMarkerAttributesUIClient(this);
}

void VXCharacterEditorImp::registerWithManagers(const QString&)
{
    // Blockers register as well, so that the palettes have a front client that answers with
    // nothing to edit.
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    if (VXCharacterAttributesUI* palette = provider->characterAttributesUI())
        palette->registerFrontCharacterAttributesUIClient(this);
    if (VXCharacterStyleUI* styles = provider->characterStyleUI())
        styles->registerFrontCharacterStyleUIClient(this);
    if (VXTextLanguageUI* languages = provider->textLanguageUI())
        languages->registerFrontLanguageUIClient(this);
    // Called even when markers cannot be edited, with none as the client, so that no earlier
    // client stays in front of the marker palette.
    if (VXMarkerAttributesUI* markers = provider->markerAttributesUI())
        markers->registerFrontMarkerAttributesUIClient(
            !isBlocker_ && owner_->markerEditingEnabledForAttributesEditor(this) ? this : nullptr);
}

void VXCharacterEditorImp::resignWithManagers(const QString&)
{
    // Each palette gets the same client it was given on registering, in the same order.
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    if (VXCharacterAttributesUI* palette = provider->characterAttributesUI())
        palette->resignFrontCharacterAttributesUIClient(this);
    if (VXCharacterStyleUI* styles = provider->characterStyleUI())
        styles->resignFrontCharacterStyleUIClient(this);
    if (VXTextLanguageUI* languages = provider->textLanguageUI())
        languages->resignFrontLanguageUIClient(this);
    // A blocker was never the marker palette's client, as it registered none there, so it has
    // nothing to resign.
    if (!isBlocker_)
        if (VXMarkerAttributesUI* markers = provider->markerAttributesUI())
            markers->resignFrontMarkerAttributesUIClient(this);
}

void VXCharacterEditorImp::stringModelChanged(const QString&)
{
    // Only the private style list depends on which text is shown here; with styles blocked there
    // is no such list to renew. The selection's own attributes are left to statusAdjust.
    if (isBlocker_ || blockStyles_)
        return;
    if (VXEditUIProvider* provider = uiProvider())
        if (VXCharacterStyleUI* styles = provider->characterStyleUI())
            styles->privateCharacterStylesChanged(this);
}
