/*
 * Ties the frame's trailing button to the formatting of the text: it is on while the field is
 * enabled and hasFormatting finds something to clear. Embedding, setting the text, enabling and
 * editing all end in or pass through adjustClearFormattingButton, which works the answer out
 * afresh. Clearing puts back the bare characters with the default language, which hasFormatting
 * does not count, so the button then goes off.
 */
#include "window/fields/VXTarsinPartialAttributesTextField.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"

#include "pf/MutableAttributedString.h"

namespace {

const QString kRemoveFormattingImage = QStringLiteral("icon_16_remove_formatting");

// Null without a manager or a default language; hasFormatting then counts any language as
// formatting, and clearing writes no attributes at all.
VXTextLanguage* fieldDefaultLanguage()
{
    VXTextLanguageManager* languages = VXTextLanguageManager::sharedManager();
    return languages ? languages->defaultLanguage() : nullptr;
}

} // namespace

VXHooterViewFlags VXTarsinPartialAttributesTextField::defaultFlags()
{
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = true;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowTables = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = true;
    return flags;
}

VXTarsinPartialAttributesTextField::VXTarsinPartialAttributesTextField(const pf::Rect& frame)
    : VXTarsinTextField(frame)
{
    setFlags(defaultFlags());
}

void VXTarsinPartialAttributesTextField::embed()
{
    // Taken before the base call, which does nothing the second time, so that the button is set up
    // only once.
    const bool wasEmbedded = frameView() != nullptr;
    VXTarsinTextField::embed();
    if (wasEmbedded || !frameView())
        return;
    VXIconButton* button = auxiliaryButton();
    button->setImageName(kRemoveFormattingImage);
    button->setAction([this](VXBlockBasedButton&) { clearFormattingButtonAction(); });
    // Making the button gave it the field's own enabled state, so for plain text it has to be
    // switched off here.
    adjustClearFormattingButton();
}

void VXTarsinPartialAttributesTextField::setText(const pf::AttributedString* text)
{
    VXTarsinTextField::setText(text);
    adjustClearFormattingButton();
}

void VXTarsinPartialAttributesTextField::setEnabled(bool enabled)
{
    VXTarsinTextField::setEnabled(enabled);
    // The frame passes the field's state on; the button stays off without
    // anything to clear.
    adjustClearFormattingButton();
}

bool VXTarsinPartialAttributesTextField::hasFormatting() const
{
    pf::Ref<pf::MutableAttributedString> text = getText();
    const pf::Range all{0, text->length()};
    if (all.length == 0)
        return false;
    text->removeAttributeRange(kCharacterSpellingKey, all);
    // New text takes the default language from the field itself: spelling
    // and shaping need one, and the person did not choose it.
    if (VXTextLanguage* language = fieldDefaultLanguage()) {
        // run is read before the removal, so the step to its end holds: a run at 4 of length 3
        // moves index to 7. A language other than the default stays and counts as formatting.
        for (uint64_t index = 0; index < all.length;) {
            pf::Range run;
            const pf::Object* value = text->attributesAtIndex(index, &run)->objectForKey(kTextLanguageKey);
            if (value && pf::isEqual(value, language))
                text->removeAttributeRange(kTextLanguageKey, run);
            index = run.location + run.length;
        }
    }
    pf::Range bare;
    // Unformatted means one run without attributes over the whole text. Ten plain characters give
    // a count of 0 and a bare length of 10, so false; four plain and six bold ones give 0 and 4,
    // and 4 < 10 makes it true.
    return text->attributesAtIndex(0, &bare)->count() > 0 || bare.length < all.length;
}

void VXTarsinPartialAttributesTextField::clearFormattingButtonAction()
{
    if (!isEnabled())
        return;
    pf::Ref<pf::MutableDictionary> plain = pf::MutableDictionary::create();
    if (VXTextLanguage* language = fieldDefaultLanguage())
        plain->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    applyText(pf::AttributedString::create(text()->attributedString()->string(), plain).get());
    // Applying is silent; clearing is the person's edit like any other.
    triggerChangeNotification();
    adjustClearFormattingButton();
}

void VXTarsinPartialAttributesTextField::hooterViewTextDidChange()
{
    // The button is brought up to date before the base class handles the edit.
    adjustClearFormattingButton();
    VXTarsinTextField::hooterViewTextDidChange();
}

void VXTarsinPartialAttributesTextField::adjustClearFormattingButton()
{
    if (VXIconButton* button = clearFormattingButton())
        button->setEnabled(isEnabled() && hasFormatting());
}
