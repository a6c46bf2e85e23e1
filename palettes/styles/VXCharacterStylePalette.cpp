/*
 * Links the style list of the base class to a client that edits character styles, and runs the two
 * pop-ups below that list. clientFlags() and clientSelection() ask the client for its state, the
 * adjust methods turn flags() and selection() into a value and an enabled state for each pop-up,
 * and the action methods send a choice back. hasClient() is the gate for all this, because the
 * client hooks use frontClient() without a null check. The pop-ups exist only after
 * buildExtraControls(), so adjusting has to come later.
 */
#include "palettes/styles/VXCharacterStylePalette.h"

#include "palettes/character/VXTextLanuagePopup.h"
#include "palettes/character/VXCharacterStylePopups.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/styles/character/VXCharacterStyle.h"

#include "pf/Null.h"
#include "pf/ui/View.h"

namespace {

// Stands in wherever there is no variation to show or to hand to the style editor.
pf::Object* cspBaseVariation() { return VXCharacterStyleVariation::characterStyleVariationWithValue(0); }

} // namespace

VXCharacterStylePalette& VXCharacterStylePalette::sharedPalette()
{
    // Kept to the end of the process: the managers that talk to it live as long.
    static VXCharacterStylePalette* palette = new VXCharacterStylePalette;
    return *palette;
}

VXCharacterStylePalette::VXCharacterStylePalette()
    : VXStylePalette({VXStyleKind::Character, ButtonRule::Character, true, true, false})
{
    // The callback captures this, so the token is kept and the destructor removes the observer
    // before the object goes away.
    inputLanguageObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTextLanguageManagerCurrentInputLanguageChangedNotification, nullptr, [this](const pf::Notification&) {
            // The surface test matters because adjustLanguagePopup() uses languagePopup_
            // unchecked, and the pointer is null until the surface is built.
            if (isActivated() && isSurfaceLoaded())
                adjustLanguagePopup(hasClient());
        });
}

VXCharacterStylePalette::~VXCharacterStylePalette()
{
    pf::NotificationCenter::defaultCenter().removeObserver(inputLanguageObserver_);
}

// A blocker makes this false although frontClient() is not null, so a null test on frontClient()
// cannot replace this call.
bool VXCharacterStylePalette::hasClient()
{
    VXCharacterStyleUIClient* client = frontClient();
    return client && !client->isBlocker();
}

// Needs a front client. The values are matched to ClientFlags by position, so their order must
// follow that struct.
VXStylePalette::ClientFlags VXCharacterStylePalette::clientFlags()
{
    VXCharacterStyleUIClient* client = frontClient();
    return {client->hasCharacterStyles(), client->canHaveNullCharacterStyle(), client->canEditCharacterStyles(),
            client->nullCharacterStyleName(), client->nullStyleMeansNoVariation()};
}

VXStylePalette::Selection VXCharacterStylePalette::clientSelection()
{
    Selection selection;
    // One call yields three results: the selected styles are returned, while the overridden ones
    // and the variations come back through the pointers.
    selection.selected = frontClient()->getSelectedCharacterStylesVariations(&selection.overridden, &selection.variations);
    if (VXTextLanguageUIClient* language = languageClient())
        selection.language = language->currentTextLanguage();
    return selection;
}

// A cross-cast from the style interface to the language interface; it gives null both for no
// client and for a client without a language side.
VXTextLanguageUIClient* VXCharacterStylePalette::languageClient() const
{
    return dynamic_cast<VXTextLanguageUIClient*>(frontClient());
}

// The style passed in plays no part here, unlike in the list palette, which hands it on to its
// client.
pf::Ref<VXStyle> VXCharacterStylePalette::clientCreateNewStyle(VXStyle*)
{
    return frontClient()->createNewCharacterStyle(QString());
}

// Returns false without a manager, before the style environment is asked for, which itself needs a
// front client.
bool VXCharacterStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(),
                                                              variation ? variation : cspBaseVariation(), createMode);
}

pf::Ref<VXStyle> VXCharacterStylePalette::duplicateStyle(VXStyle* style)
{
    pf::Ref<VXStyle> copy = VXStylePalette::duplicateStyle(style);
    // The copy must not keep a shortcut taken over from its source. A null copy fails the cast and
    // is returned as it is.
    if (auto* character = dynamic_cast<VXCharacterStyle*>(copy.get()))
        character->setShortcut(QString());
    return copy;
}

// ---- the pop-ups ----

void VXCharacterStylePalette::buildExtraControls(pf::ui::View& surface, double top, double width)
{
    // Two equal halves with a gap of 6: a width of 200 gives 97 each, the first from 10 to 107,
    // the second from 113 to 210.
    const double half = (width - 6) / 2;
    // top counts down from the upper edge while y is the lower edge of the controls, so their own
    // height is subtracted too.
    const double y = VXTPaletteHeap::SurfaceHeight - top - extraControlsHeight();
    // The surface takes ownership of the view; the member is a plain pointer that is good only
    // while the surface keeps it.
    variationPopup_ = static_cast<VXCharacterStyleVariationPopup*>(
        surface.addSubview(std::make_unique<VXCharacterStyleVariationPopup>(pf::makeRect(10, y, half, 22))));
    variationPopup_->buildMenu();
    variationPopup_->action = [this](pf::ui::PopUpButton&) { styleVariationPopupAction(); };
    languagePopup_ = static_cast<VXTextLanuagePopup*>(
        surface.addSubview(std::make_unique<VXTextLanuagePopup>(pf::makeRect(16 + half, y, half, 22))));
    languagePopup_->action = [this](pf::ui::PopUpButton&) { languagePopupAction(); };
}

void VXCharacterStylePalette::adjustExtraControls(bool client)
{
    adjustVariationPopup(client);
    adjustLanguagePopup(client);
}

void VXCharacterStylePalette::adjustVariationPopup(bool client)
{
    auto show = [this](bool enabled, bool allowNil, const pf::Object* variation) {
        variationPopup_->setAllowNilValue(allowNil);
        variationPopup_->setCharacterStyleVariation(variation);
        variationPopup_->setEnabled(enabled);
    };
    if (!client || !paletteEnabled()) {
        show(false, false, cspBaseVariation());
        return;
    }
    const Selection& now = selection();
    // With several variations in the selection the first one is shown; with none, the base
    // variation.
    pf::Object* first = now.variations->count() ? now.variations->objectAtIndex(0) : cspBaseVariation();
    // Here text without a style can carry no variation, so one null among the selected styles is
    // enough to disable the pop-up, even if real styles are selected beside it.
    if (flags().nullStyleMeansNoVariation) {
        if (now.selected->containsObject(pf::Null::null()))
            show(false, false, cspBaseVariation());
        else
            show(true, false, first);
        return;
    }
    show(true, flags().canHaveNullStyle, first);
}

// Follows the same cases as the variation pop-up, but the client must also have a language side
// that allows editing; otherwise the pop-up shows the none language, disabled.
void VXCharacterStylePalette::adjustLanguagePopup(bool client)
{
    auto show = [this](bool enabled, bool allowNil, pf::Object* language) {
        languagePopup_->setAllowNilValue(allowNil);
        languagePopup_->setTextLanguage(language);
        languagePopup_->setEnabled(enabled);
    };
    VXTextLanguageUIClient* language = client ? languageClient() : nullptr;
    if (!client || !paletteEnabled() || !language || !language->canEditTextLanguage()) {
        show(false, false, VXTextLanguage::noneLanguage());
        return;
    }
    pf::Object* input = VXTextLanguageManager::sharedManager()->currentInputLanguage(false);
    if (flags().nullStyleMeansNoVariation) {
        if (selection().selected->containsObject(pf::Null::null()))
            show(false, false, VXTextLanguage::noneLanguage());
        else
            show(true, false, input);
        return;
    }
    const bool canHaveNull = flags().canHaveNullStyle;
    // The selection's own language is shown only where a null style is allowed; elsewhere the
    // current input language is, which is why a change of input language triggers this method.
    show(true, canHaveNull, canHaveNull ? selection().language.get() : input);
}

void VXCharacterStylePalette::styleVariationPopupAction()
{
    if (isActivated() && hasClient())
        frontClient()->setCurrentCharacterStyleVariation(variationPopup_->characterStyleVariation());
}

// A choice that cannot be applied leads to adjust(), whereas an inactive palette ignores the
// action altogether.
void VXCharacterStylePalette::languagePopupAction()
{
    if (!isActivated())
        return;
    VXTextLanguageUIClient* language = hasClient() ? languageClient() : nullptr;
    if (language && language->canEditTextLanguage())
        language->setCurrentTextLanguage(languagePopup_->textLanguage());
    else
        adjust();
}
