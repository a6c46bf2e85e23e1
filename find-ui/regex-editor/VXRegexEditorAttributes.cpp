// The character-attribute filter that travels with the editor's expression:
// every change is undoable and, unless an owner loads a filter, told to the
// delegate; the tool tip says whether the filter holds any formatting.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Null.h"
#include "pf/String.h"

namespace {

// A null argument gives an empty dictionary, so callers need no null check. The result is a
// dictionary of its own: keys set in it later do not show in the one it was filled from.
pf::Ref<pf::MutableDictionary> regexEditorMutableCopy(const pf::Dictionary* attributes)
{
    auto copy = pf::MutableDictionary::create();
    if (attributes)
        for (const pf::Dictionary::Entry& entry : *attributes)
            copy->setObjectForKey(entry.value, entry.key);
    return copy;
}

} // namespace

void VXRegexEditor::setCharacterAttributes(const pf::Dictionary* attributes)
{
    // An equal filter ends here, so loading the same filter twice leaves a single undo step.
    if (characterAttributes_->isEqual(attributes))
        return;
    setCharacterAttributesNotify(attributes, false);
}

void VXRegexEditor::setCharacterAttributesNotify(const pf::Dictionary* attributes, bool notify)
{
    // The undo step holds a separate dictionary because setOneCharacterAttribute writes into
    // characterAttributes_ in place.
    pf::Ref<pf::Dictionary> old = regexEditorMutableCopy(characterAttributes_.get());
    // Undo runs this same method, which registers the opposite step in turn, and that makes redo
    // work. The notify flag travels along: a filter loaded silently is also taken back silently.
    undoManager_->willChange()->registerUndo(
        [this, old, notify] { setCharacterAttributesNotify(old.get(), notify); });
    characterAttributes_ = regexEditorMutableCopy(attributes);
    attributesChanged(notify);
}

void VXRegexEditor::setCharacterAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    const bool styleChoice = key == kCharacterStyleKey || key == kCharacterStyleVariationKey;
    // Taking a style away (no value, or the null object) is an ordinary change of one key and
    // leaves the other formatting alone.
    if (!styleChoice || !value || pf::isNull(value.get())) {
        setOneCharacterAttribute(value ? value : pf::Ref<pf::Object>(pf::Null::null()), key);
        return;
    }
    // A style stands for all the formatting: what the filter held goes.
    pf::Ref<pf::MutableDictionary> reset = regexEditorMutableCopy(characterAttributes_.get());
    // The loop walks characterAttributes_ and writes to the copy, so the dictionary is not changed
    // while it is being iterated. With a main font F and style S1 held, choosing S2 turns the font
    // into nullFont and S1 into null.
    for (const pf::Dictionary::Entry& entry : *characterAttributes_) {
        const QString name = pf::stringValue(entry.key.get());
        if (name == kCharacterMainFontKey || name == kCharacterSecondaryFontKey)
            reset->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::nullFont()), entry.key);
        else
            reset->setObjectForKey(pf::Ref<pf::Object>(pf::Null::null()), entry.key);
    }
    // This has to follow the loop, which also nulls the style key if the filter already held it.
    reset->setObjectForKey(value, key);
    setCharacterAttributesNotify(reset.get(), true);
}

void VXRegexEditor::setOneCharacterAttribute(const pf::Ref<pf::Object>& value, const QString& key)
{
    // The old value is read before the write below replaces it. If the key was absent, undo stores
    // the null object under it and does not remove the key.
    pf::Ref<pf::Object> old(characterAttributes_->objectForKey(key));
    undoManager_->willChange()->registerUndo([this, old, key] {
        setOneCharacterAttribute(old ? old : pf::Ref<pf::Object>(pf::Null::null()), key);
    });
    characterAttributes_->setObjectForKey(value, key);
    attributesChanged(true);
}

void VXRegexEditor::clearAllAttributes(bool undoable)
{
    pf::Ref<pf::Dictionary> cleared = nullCharacterAttributesDictionary(true);
    if (undoable) {
        setCharacterAttributesNotify(cleared.get(), false);
        return;
    }
    // The path without undo swaps the filter in directly, so no step leads back to the previous
    // one. The delegate is told on neither path.
    characterAttributes_ = regexEditorMutableCopy(cleared.get());
    attributesChanged(false);
}

void VXRegexEditor::clearFormatting()
{
    // Without this test, clearing a filter that holds nothing would still add an undo step.
    if (hasFormatting())
        clearAllAttributes(true);
}

bool VXRegexEditor::hasFormatting() const { return hasNonNullCharacterAttributes(characterAttributes_.get()); }

void VXRegexEditor::attributesChanged(bool notify)
{
    if (notify && delegate_)
        delegate_->regexEditorAttributesChanged(this, hasFormatting());
    // The tool tip follows silent changes too. The filter is asked again here, after the delegate
    // has run, so a change made in its callback is taken into account.
    setToolTip(hasFormatting() ? QString() : QStringLiteral("no formatting"));
}
