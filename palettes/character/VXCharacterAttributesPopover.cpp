/*
 * Edits a dictionary of character attributes through a style pane, two pop-ups and an embedded
 * inspector. On each showing makeAttributesPane builds the controls, awakeFromNib then connects
 * them, and adjust fills them from the attributes. Edits travel the other way: an action or an
 * inspector callback either merges single keys into the attributes or replaces them with a copy
 * stripped of its overrides. The font and feature changes start from the snapshot the inspector
 * last showed, so they do nothing while it has none.
 */
#include "palettes/character/VXCharacterAttributesPopover.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "palettes/character/VXTextLanuagePopup.h"
#include "palettes/character/VXCharacterStylePopups.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "typesetting/fonts/VXFontManager.h"

#include "pf/Format.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"

#include <vector>

namespace {

// The rows stand from the top.
class CharacterPopoverPane : public pf::ui::View {
public:
    using View::View;
    // With y growing downwards, a row placed at the inspector's height stands below the inspector.
    bool isFlipped() const override { return true; }
};

constexpr double kPaneMargin = 8;
constexpr double kPopoverRowHeight = 22;

pf::Ref<pf::Object> nullValue() { return pf::Ref<pf::Object>(pf::Null::null()); }

void showSharedLockedStyleSetAlert()
{
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("The style set is locked.");
    alert.informativeText = VXLocalizedString("Unlock the style set in the style sets window to change its styles.");
    alert.runModal();
}

// Returns a reference to one static function object, so that replacing the alert through it
// changes what all the popovers show.
std::function<void()>& lockedStyleSetAlert()
{
    static std::function<void()> alert = showSharedLockedStyleSetAlert;
    return alert;
}

} // namespace

VXCharacterAttributesPopover::VXCharacterAttributesPopover() = default;

// The inspector goes first, its controls after it with the popover's window.
VXCharacterAttributesPopover::~VXCharacterAttributesPopover() = default;

void VXCharacterAttributesPopover::setLockedStyleSetAlert(std::function<void()> alert)
{
    // An empty function brings the shared alert back; calling an empty std::function would throw.
    lockedStyleSetAlert() = alert ? std::move(alert) : std::function<void()>(showSharedLockedStyleSetAlert);
}

// ---- the panes ----

std::unique_ptr<pf::ui::View> VXCharacterAttributesPopover::makeAttributesPane()
{
    // Each showing has controls of its own, and an inspector over them: the
    // controls of the last showing have gone already.
    controller_ = std::make_unique<VXCharacterAttributesUIController>();
    // The controller gives its view away here but goes on using plain pointers to the controls in
    // it, so the pane must still exist whenever the controller adjusts them.
    std::unique_ptr<pf::ui::View> inspector = controller_->takeSurfaceView();
    const pf::Size size = inspector->frame().size;
    // The pane is 30 points taller than the inspector: 22 for the row of pop-ups and 8 below it.
    auto pane = std::make_unique<CharacterPopoverPane>(
        pf::makeRect(0, 0, size.width, size.height + kPopoverRowHeight + kPaneMargin));
    inspector->setFrame(pf::makeRect(0, 0, size.width, size.height));
    pane->addSubview(std::move(inspector));

    // For a width of 300, half is 142: the variation runs from 8 to 148, the language from 150 to
    // 292, which leaves a gap of 2 between them and a margin of 8 at the right.
    const double half = (size.width - 2 * kPaneMargin) / 2;
    auto variation = std::make_unique<VXCharacterStyleVariationPopup>(
        pf::makeRect(kPaneMargin, size.height, half - 2, kPopoverRowHeight));
    variation->action = [this](pf::ui::PopUpButton&) { variationPopupAction(); };
    // The row has no labels: the pop-ups carry their names themselves.
    variation->setAccessibleName(VXLocalizedString("Style variation"));
    // The pane owns the pop-up; the member only points at it and is set anew with each showing.
    variationPopup_ = static_cast<VXCharacterStyleVariationPopup*>(pane->addSubview(std::move(variation)));
    auto language = std::make_unique<VXTextLanuagePopup>(
        pf::makeRect(kPaneMargin + half, size.height, half, kPopoverRowHeight));
    language->action = [this](pf::ui::PopUpButton&) { textLanguagePopupAction(); };
    language->setAccessibleName(VXLocalizedString("Language"));
    textLanguagePopup_ = static_cast<VXTextLanuagePopup*>(pane->addSubview(std::move(language)));
    return pane;
}

// Needs the controls and the controller that makeAttributesPane creates, and uses them without a
// check. The last call makes the popover the inspector's client; the inspector then asks it
// whether mixed values are allowed.
void VXCharacterAttributesPopover::awakeFromNib()
{
    variationPopup_->setAllowNilValue(supportsNullAttributes());
    textLanguagePopup_->setAllowNilValue(supportsNullAttributes());
    controller_->setTargetEditor(this);
}

// ---- showing the attributes ----

VXStyleSet* VXCharacterAttributesPopover::styleSet() const
{
    return styleEnvironment() ? styleEnvironment()->styleSet() : nullptr;
}

// Null when the attributes hold no character style, which includes the null object of a mixed
// style. The save, new and delete actions all stop in that case.
VXCharacterStyle* VXCharacterAttributesPopover::editedStyle() const
{
    return pf::as<VXCharacterStyle>(attributes()->objectForKey(kCharacterStyleKey));
}

// A missing or mixed variation counts as variation 0.
int VXCharacterAttributesPopover::editedVariation() const
{
    auto* variation = pf::as<VXCharacterStyleVariation>(attributes()->objectForKey(kCharacterStyleVariationKey));
    return variation ? variation->value() : 0;
}

void VXCharacterAttributesPopover::adjust()
{
    // Before the first showing the controller and both pop-up pointers are still null.
    if (!surfaceLoaded() || !controller_)
        return;
    pf::Object* style = attributes()->objectForKey(kCharacterStyleKey);
    bool mixed = false;
    // Sets "mixed" only when it gets as far as looking at the style; without a style pane it stays
    // false and the language can still be chosen.
    adjustStylePane(style, mixed);
    if (mixed) {
        textLanguagePopup_->setTextLanguage(VXTextLanguage::noneLanguage());
        textLanguagePopup_->setEnabled(false);
    } else {
        textLanguagePopup_->setEnabled(true);
        textLanguagePopup_->setTextLanguage(resolveTextLanguage(attributes()));
    }
    // For a mixed style this passes null, and the inspector then disables its controls instead of
    // showing values.
    controller_->adjustToAppliedAttributes(getCurrentCharacterAttributes().get());
}

void VXCharacterAttributesPopover::adjustStylePane(pf::Object* style, bool& mixed)
{
    const auto showVariation = [this](bool enabled, int variation) {
        variationPopup_->setEnabled(enabled);
        variationPopup_->setCharacterStyleVariation(VXCharacterStyleVariation::characterStyleVariationWithValue(variation));
    };
    // Returns before the name combo and the style buttons are touched; only the variation is
    // shown, disabled and at 0.
    if (noStyle()) {
        showVariation(false, 0);
        return;
    }
    std::vector<pf::Ref<VXStyle>> styles;
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->characterStylesArray() : nullptr;
    for (size_t i = 0; array && i < array->count(); ++i)
        styles.emplace_back(array->styleAtIndex(i));
    styleNameCombo()->setEnabled(true);
    styleNameCombo()->setStyleList(std::move(styles));
    // Overrides are not looked for while mixed values are allowed, so the save button stays
    // disabled then.
    const bool overrides = !supportsNullAttributes() && hasCharacterStyleOverrides(attributes());
    styleNameCombo()->setSelectedStyleHasOverrides(pf::Ref<pf::Object>(style), overrides);

    mixed = pf::isNull(style);
    if (mixed) {
        saveStyleButton()->setEnabled(false);
        newStyleButton()->setEnabled(false);
        deleteStyleButton()->setEnabled(false);
        showVariation(false, 0);
        return;
    }
    auto* characterStyle = pf::as<VXCharacterStyle>(style);
    saveStyleButton()->setEnabled(overrides);
    // Deleting needs a style that is in the set and a second one beside it, so the set keeps at
    // least one style. The action tests the count again itself.
    deleteStyleButton()->setEnabled(array && characterStyle && array->containsStyle(characterStyle) &&
                                    array->count() >= 2);
    newStyleButton()->setEnabled(true);
    pf::Object* variation = attributes()->objectForKey(kCharacterStyleVariationKey);
    variationPopup_->setEnabled(true);
    // Attributes without a variation show variation 0, the value that editedVariation assumes for
    // them too.
    variationPopup_->setCharacterStyleVariation(
        variation ? variation : VXCharacterStyleVariation::characterStyleVariationWithValue(0));
}

// ---- the style pane ----

pf::Ref<pf::MutableDictionary> VXCharacterAttributesPopover::attributesWithoutOverrides() const
{
    // Works on a copy: the current attributes change only once the caller applies the result.
    pf::Ref<pf::MutableDictionary> copy = attributes()->mutableCopy();
    removeCharacterOverrides(copy.get());
    return copy;
}

void VXCharacterAttributesPopover::applyStyle(pf::Object* style)
{
    if (!style)
        return;
    // Merges the style key alone, because the other values may come from several places and must
    // be left as they are. Without mixed values the whole dictionary is replaced and the overrides
    // go.
    if (supportsNullAttributes()) {
        addAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}}).get());
        return;
    }
    pf::Ref<pf::MutableDictionary> copy = attributesWithoutOverrides();
    copy->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    setAttributesApply(copy.get(), true);
}

void VXCharacterAttributesPopover::styleNameComboAction() { applyStyle(styleNameCombo()->selectedStyle()); }

void VXCharacterAttributesPopover::variationPopupAction()
{
    pf::Object* variation = variationPopup_->characterStyleVariation();
    if (!variation)
        return;
    // Starts from the stripped copy, so choosing a variation drops the overrides just as choosing
    // a style does.
    pf::Ref<pf::MutableDictionary> copy = attributesWithoutOverrides();
    copy->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
    setAttributesApply(copy.get(), true);
}

void VXCharacterAttributesPopover::textLanguagePopupAction()
{
    // Merged in as one key, so unlike a new variation a new language keeps the overrides.
    if (pf::Object* language = textLanguagePopup_->textLanguage())
        addAttributes(pf::Dictionary::withStringKeys({{kTextLanguageKey, pf::Ref<pf::Object>(language)}}).get());
}

void VXCharacterAttributesPopover::saveStyleButtonAction()
{
    VXCharacterStyle* style = editedStyle();
    if (!style || !hasCharacterStyleOverrides(attributes()))
        return;
    VXStyleSet* set = styleSet();
    // The lock protects only the styles of the set: a style that is not in it can be changed even
    // while the set is locked.
    if (set && set->isLocked() && set->characterStylesArray()->containsStyle(style)) {
        // The first call fetches the current alert, the second runs it.
        lockedStyleSetAlert()();
        return;
    }
    // Keeps the style alive on its own account, since applying replaces the dictionary it was read
    // from.
    pf::Ref<VXCharacterStyle> kept(style);
    // Must come before applyStyle, which strips the very overrides that are read here.
    kept->applyCharacterOverridesFromDictionaryVariation(attributes(), editedVariation());
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    // The overrides are now part of the style, so the style is applied afresh to take them out of
    // the attributes.
    applyStyle(kept.get());
}

void VXCharacterAttributesPopover::newStyleButtonAction()
{
    VXCharacterStyle* style = editedStyle();
    VXStyleSet* set = styleSet();
    if (!style || !set)
        return;
    // Any lock stops this action, because the new style has to be added to the set itself.
    if (set->isLocked()) {
        lockedStyleSetAlert()();
        return;
    }
    pf::Ref<VXCharacterStyle> made = pf::as<VXCharacterStyle>(style->copyStyle(true));
    if (!made)
        return;
    made->setName(VXLocalizedStringWithFormat("%@ copy", style->styleName()));
    // Cleared so that the copy does not share a shortcut with the style it was made from.
    made->setShortcut(QString());
    // The overrides go into the copy; the style they were made on stays unchanged.
    made->applyCharacterOverridesFromDictionaryVariation(attributes(), editedVariation());
    // The change to the array is bracketed by the start and end calls, which have to stay paired;
    // nothing returns between them.
    set->startModification();
    set->characterStylesArray()->addStyle(made.get());
    set->endModification();
    applyStyle(made.get());
    // Comes last, when the new style has already been added and applied.
    styleNameCombo()->editName();
}

void VXCharacterAttributesPopover::deleteStyleButtonAction()
{
    VXCharacterStyle* style = editedStyle();
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->characterStylesArray() : nullptr;
    if (!style || !array || array->count() < 2)
        return;
    // Searched by identity, so that another style with equal contents is not deleted in its place.
    const size_t index = array->styles()->indexOfObjectIdenticalTo(style);
    if (index == pf::NotFound)
        return;
    styleSet()->startModification();
    array->deleteStyleAtIndex(index);
    styleSet()->endModification();
    // The attributes themselves were not changed; this brings the style list and the buttons in
    // line with the shorter array.
    adjust();
}

// ---- the inspector's client ----

pf::Ref<VXAppliedCharacterAttributes> VXCharacterAttributesPopover::getCurrentCharacterAttributes()
{
    if (pf::isNull(attributes()->objectForKey(kCharacterStyleKey)))
        return nullptr;
    return pf::make<VXAppliedCharacterAttributes>(attributes(), supportsNullAttributes());
}

void VXCharacterAttributesPopover::setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // A null pointer means there is nothing to set and is dropped. The null object is a real
    // value, "any", and passes.
    if (value)
        addAttributes(pf::Dictionary::withStringKeys({{key, value}}).get());
}

// Works in three ways: for any family the face becomes generic; a font with family and face both
// known is converted as a whole; a font with one part open is put together from the new family and
// what is known of the face. A family that is neither null nor a string gives no font.
pf::Ref<VXCharacterFont> VXCharacterAttributesPopover::convertOldFontToFamily(const VXCharacterFont* font,
                                                                            const pf::Object* family)
{
    if (!font)
        return nullptr;
    pf::Ref<pf::Object> face(font->face());
    if (!family || pf::isNull(family)) {
        if (face && !pf::isNull(face.get()))
            face = pf::str(VXCharacterFont::faceNameToGenericFaceName(font->faceName()));
        return VXCharacterFont::characterFontWithFamilyFace(nullValue(), face);
    }
    const QString* familyName = family->textIfString();
    if (!familyName)
        return nullptr;
    // The font is open when its family or its face is missing or the null object; the full
    // conversion is left to fonts that have both.
    const bool open = !font->family() || pf::isNull(font->family()) || !face || pf::isNull(face.get());
    if (!open)
        return VXCharacterFont::convertCharacterFontToFamily(font, *familyName);
    // The face goes through its generic name to the name the new family uses for it. A face that
    // is itself open skips this and is passed on unchanged.
    if (face && !pf::isNull(face.get()))
        face = pf::str(VXFontManager::fontManager()->convertGenericFaceNameToFaceNameInFamily(
            VXCharacterFont::faceNameToGenericFaceName(font->faceName()), *familyName));
    return VXCharacterFont::characterFontWithFamilyFace(pf::str(*familyName), face);
}

void VXCharacterAttributesPopover::setFontFamily(const QString& key, VXCharacterFont* old, const pf::Object* family)
{
    pf::Ref<VXCharacterFont> converted = convertOldFontToFamily(old, family);
    // Choosing the family that is already set yields an equal font, and then nothing is sent.
    // "old" cannot be null here, since a null font converts to null.
    if (converted && !converted->isEqual(old))
        setCurrentCharacterAttribute(key, converted);
}

void VXCharacterAttributesPopover::setMainFontFamily(const pf::Object* family)
{
    // Takes the font from the inspector's snapshot, that is, the one the user was shown when
    // choosing the family.
    if (VXAppliedCharacterAttributes* snapshot = controller_ ? controller_->lastAttributes() : nullptr)
        setFontFamily(kCharacterMainFontKey, snapshot->mainFont(), family);
}

void VXCharacterAttributesPopover::setSecondaryFontFamily(const pf::Object* family)
{
    if (VXAppliedCharacterAttributes* snapshot = controller_ ? controller_->lastAttributes() : nullptr)
        setFontFamily(kCharacterSecondaryFontKey, snapshot->secondaryFont(), family);
}

void VXCharacterAttributesPopover::convertFontWithBlock(const std::function<FontPair(const FontPair&)>& block)
{
    VXAppliedCharacterAttributes* snapshot = controller_ ? controller_->lastAttributes() : nullptr;
    if (!snapshot || !snapshot->mainFont() || !snapshot->secondaryFont())
        return;
    // The block is given counted references, so both fonts stay alive while it runs.
    const FontPair converted =
        block({pf::Ref<VXCharacterFont>(snapshot->mainFont()), pf::Ref<VXCharacterFont>(snapshot->secondaryFont())});
    // If either conversion fails neither font is changed, so that bold or italic cannot reach just
    // one of the two.
    if (!converted[0] || !converted[1])
        return;
    addAttributes(pf::Dictionary::withStringKeys({{kCharacterMainFontKey, converted[0]},
                                                  {kCharacterSecondaryFontKey, converted[1]}})
                      .get());
}

void VXCharacterAttributesPopover::convertCurrentFontFaceToBold(bool bold)
{
    convertFontWithBlock([bold](const FontPair& fonts) -> FontPair {
        return {fonts[0]->convertMakeBold(bold), fonts[1]->convertMakeBold(bold)};
    });
}

void VXCharacterAttributesPopover::convertCurrentFontFaceToItalic(bool italic)
{
    convertFontWithBlock([italic](const FontPair& fonts) -> FontPair {
        return {fonts[0]->convertMakeItalic(italic), fonts[1]->convertMakeItalic(italic)};
    });
}

void VXCharacterAttributesPopover::setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask)
{
    VXAppliedCharacterAttributes* snapshot = controller_ ? controller_->lastAttributes() : nullptr;
    if (!snapshot)
        return;
    pf::Ref<VXOpenTypeFeatures> old = VXOpenTypeFeatures::featuresWithValue(snapshot->opentypeFeatures());
    pf::Ref<VXOpenTypeFeatures> changed = old->featuresWithBitsMask(bits, mask);
    // Compared by identity: when the old object itself comes back nothing has changed and nothing
    // is sent.
    if (changed && changed.get() != old.get())
        setCurrentCharacterAttribute(kCharacterOpenTypeFeatureKey, changed);
}
