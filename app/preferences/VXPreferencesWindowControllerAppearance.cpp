// The Appearance pane: the display colours (a popup of named choices and
// "Custom" for each type), what comment bubbles show, and whether documents
// keep a light appearance in a dark desktop.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "palettes/character/VXCharacterAttributesButton.h"
#include "controls/colors/VXTarsinUIColorManager.h"
#include "window/document/VXTarsinDocument.h"
#include "window/pages/VXPageView.h"
#include "window/sheets/VXDocumentSetupColorWell.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/View.h"

#include <iterator>
namespace {

// The type is held as a function to call, not as a string, so the table is made of addresses and
// literals alone and the type's text is first asked for when the pane is built. The label is the
// untranslated text; makeAppearancePane passes it through VXLocalizedString.
struct PrefsColorRow {
    QString (*type)();
    const char* label;
};

// The rows in the order the pane shows them.
const PrefsColorRow kPrefsColorRows[] = {
    {&VXTarsinUIColorManager::colorTypeCaret, "Insertion point:"},
    {&VXTarsinUIColorManager::colorTypeDocumentBackground, "Document background:"},
    {&VXTarsinUIColorManager::colorTypeFullscreenBackground, "Full screen background:"},
    {&VXTarsinUIColorManager::colorTypeHyperlink, "Hyperlinks:"},
    {&VXTarsinUIColorManager::colorTypeCitation, "Citations:"},
    {&VXTarsinUIColorManager::colorTypeAutotitle, "Autotitles:"},
    {&VXTarsinUIColorManager::colorTypeReference, "Cross-references:"},
    {&VXTarsinUIColorManager::colorTypeFormula, "Table formulas:"}};

// Converts to sRGB first, because the four components are handed on as red, green, blue and alpha,
// and another colour space could give other numbers. Used for the menu swatches, which must show
// something even for a choice without a colour.
void prefsFillWithColor(pf::GraphicsContext& context, const VXColor* color, const pf::Rect& rect)
{
    // Held in a local up to the end of the function, since c is a bare pointer obtained from this
    // object.
    pf::Ref<VXColor> rgb = color ? color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB) : nullptr;
    const double* c = rgb ? rgb->components() : nullptr;
    // One test covers three cases: no colour given, a conversion that returned nothing, and a
    // colour without components. Each of them paints an opaque light gray.
    if (c)
        context.setFillColor(c[0], c[1], c[2], c[3]);
    else
        context.setFillColor(0.8, 0.8, 0.8, 1);
    context.fillRect(rect);
}

} // namespace

// Draws the 20 × 16 swatch of a popup choice. A null secondary means a single colour over the
// whole width; a null primary still gives an icon, in the gray of prefsFillWithColor.
std::shared_ptr<pf::GraphicsContext> VXPreferencesWindowController::menuIconForColorSecondaryColor(const VXColor* primary,
                                                                                                   const VXColor* secondary)
{
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(20, 16);
    // Without an image there is nothing to draw on; the empty pointer goes back to the caller,
    // which stores it as the item's image.
    if (!image)
        return image;
    // With two colours the primary takes x 0 to 10 and the secondary x 10 to 20.
    if (secondary) {
        prefsFillWithColor(*image, primary, pf::makeRect(0, 0, 10, 16));
        prefsFillWithColor(*image, secondary, pf::makeRect(10, 0, 10, 16));
    } else {
        prefsFillWithColor(*image, primary, pf::makeRect(0, 0, 20, 16));
    }
    // A one-point gray frame around the whole swatch.
    image->setFillColor(0.5, 0.5, 0.5, 1);
    // The frame is painted after the colours because it lies over their edge. The strips cover
    // rows 0 and 15 and columns 0 and 19, which leaves 18 × 14 of colour, or 9 × 14 for each of
    // two.
    image->fillRect(pf::makeRect(0, 0, 20, 1));
    image->fillRect(pf::makeRect(0, 15, 20, 1));
    image->fillRect(pf::makeRect(0, 0, 1, 16));
    image->fillRect(pf::makeRect(19, 0, 1, 16));
    return image;
}

// Builds the controls and keeps plain pointers to them in the controller, while the returned view
// owns them. Nothing is given its current value here: loadAppearancePane does that and so must run
// afterwards.
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeAppearancePane()
{
    // The five extra rows are the comment text, the three bubble checkboxes and the light
    // appearance. With eight colours the pane has 13 rows: 0 to 7 for the colours, 8 to 12 for the
    // rest. A new row needs this number raised too.
    constexpr int kColorRows = int(std::size(kPrefsColorRows));
    VXPreferencesPaneBuilder pane(kPaneWidth, kColorRows + 5, rtl_);
    int row = 0;
    for (const PrefsColorRow& entry : kPrefsColorRows) {
        // A copy, which the callbacks below capture by value, as they run long after this turn of
        // the loop has ended.
        const QString type = entry.type();
        pane.label(row, VXLocalizedString(entry.label));
        // Indexing creates the entry for the type. The lookups elsewhere only find entries, so a
        // type without a row here has no widgets.
        ColorWidgets& widgets = colorWidgets_[type];
        widgets.colorPopup = pane.popup(row, 0, 220, [this, type] { appearanceColorPopupAction(type); });
        // Captures by reference, which is sound because it is called only within this turn of the
        // loop. The action it installs outlives the loop and therefore copies type and secondary.
        auto addWell = [&](double x, bool secondary) {
            auto* well = static_cast<VXDocumentSetupColorWell*>(pane.view().addSubview(std::make_unique<VXDocumentSetupColorWell>(
                pane.frameInRow(row, VXPreferencesPaneBuilder::kLabelWidth + x, 40, 22))));
            // The colour made from the four numbers is a temporary that lasts until the call
            // returns, so appearanceColorWellAction gets a pointer good for the length of that
            // call.
            well->action = [this, type, secondary](double red, double green, double blue, double alpha) {
                appearanceColorWellAction(type, secondary, VXColor::initWithSRGBRedGreenBlueAlpha(red, green, blue, alpha).get());
            };
            return well;
        };
        // The offsets follow from the widths: the popup takes 220, a gap of 10 puts the first well
        // at 230, and its 40 plus another 10 puts the second at 280.
        widgets.primaryColorWell = addWell(230, false);
        if (type == VXTarsinUIColorManager::colorTypeCitation())
            widgets.secondaryColorWell = addWell(280, true);
        ++row;
    }
    pane.label(row, VXLocalizedString("Comment text:"));
    appearance_commentAttributes_ = static_cast<VXCharacterAttributesButton*>(pane.view().addSubview(
        std::make_unique<VXCharacterAttributesButton>(pane.frameInRow(row++, VXPreferencesPaneBuilder::kLabelWidth, 300, 24))));
    appearance_commentAttributes_->setAccessibleName(VXLocalizedString("Comment text attributes"));
    appearance_commentAttributes_->setAction([this](VXAttributesButton&) { appearance_comment_characterAttributesButton(); });
    pane.label(row, VXLocalizedString("Comment bubbles:"));
    appearance_bubbleUserName_ = pane.checkbox(row++, 0, 300, VXLocalizedString("Show the author's name"),
                                               [this] { appearance_bubble_show_user_name_checkbox(); });
    appearance_bubbleDate_ = pane.checkbox(row++, 0, 300, VXLocalizedString("Show the date"),
                                           [this] { appearance_bubble_show_date_checkbox(); });
    appearance_bubbleAuthorColor_ = pane.checkbox(row++, 0, 300, VXLocalizedString("Use the author's colour"),
                                                  [this] { appearance_useAuthorColorForCommentBubblesCheckboxAction(); });
    appearance_lightAppearance_ =
        pane.checkbox(row, 0, 360, VXLocalizedString("Always show documents in the light appearance"),
                      [this] { appearance_alawys_use_light_appearance_for_document_content(); });
    return pane.takeView();
}

// The widgets must exist by now. A type that has no row in the pane is passed over, as both calls
// in the loop return when they find no popup. The menu is filled before it is adjusted, because
// adjusting looks for the stored choice among its items.
void VXPreferencesWindowController::loadAppearancePane()
{
    adjustCommentsAttributes();
    for (const QString& type : VXTarsinUIColorManager::allColorTypes()) {
        setupColorPopupForType(type);
        adjustColorWidgetsForType(type);
    }
    appearance_lightAppearance_->setOn(VXTarsinDocument::alwaysUseLightAppearanceForDocumentDisplay());
}

// Uses find and not indexing, so that asking about an unknown type gives null and adds no empty
// entry to the map.
const VXPreferencesWindowController::ColorWidgets* VXPreferencesWindowController::colorWidgetsForType(const QString& type) const
{
    auto found = colorWidgets_.find(type);
    return found == colorWidgets_.end() ? nullptr : &found->second;
}

pf::ui::PopUpButton* VXPreferencesWindowController::colorPopupForType(const QString& type) const
{
    const ColorWidgets* widgets = colorWidgetsForType(type);
    return widgets ? widgets->colorPopup : nullptr;
}

// Rebuilds the menu from nothing: the named choices, a separator, then the custom one. It leaves
// the selection to adjustColorWidgetsForType, which has to follow.
void VXPreferencesWindowController::setupColorPopupForType(const QString& type)
{
    pf::ui::PopUpButton* popup = colorPopupForType(type);
    if (!popup)
        return;
    const VXTarsinUIColorManager* manager = VXTarsinUIColorManager::sharedManager();
    const bool twoColors = type == VXTarsinUIColorManager::colorTypeCitation();
    popup->removeAllItems();
    auto addChoice = [&](const QString& identifier) {
        pf::ui::MenuItem* item = popup->menu().addItemWithTitle(manager->colorNameWithIdentifierForType(identifier, type));
        // The identifier travels with the item, so selecting and storing a choice depend neither
        // on its title nor on its position.
        item->representedObject = pf::str(identifier);
        const VXTarsinUIColor primary = manager->colorWithIdentifierForTypeSecondary(identifier, type, false);
        const VXTarsinUIColor secondary = manager->colorWithIdentifierForTypeSecondary(identifier, type, true);
        // The secondary colour is passed on for citations alone; the other types get an undivided
        // swatch.
        item->image = menuIconForColorSecondaryColor(primary.color.get(), twoColors ? secondary.color.get() : nullptr);
    };
    for (const QString& identifier : manager->colorIdentifiersForType(type))
        addChoice(identifier);
    popup->menu().addSeparator();
    // The same word is compared in adjustColorWidgetsForType to enable the wells, so the two must
    // stay equal.
    addChoice(QStringLiteral("custom"));
}

// Brings the popup and the wells of one row in line with the stored choice. It stores nothing, so
// it can be called after any change.
void VXPreferencesWindowController::adjustColorWidgetsForType(const QString& type)
{
    pf::ui::PopUpButton* popup = colorPopupForType(type);
    if (!popup)
        return;
    const QString identifier = VXTarsinUIColorManager::sharedManager()->defaultColorIdentifierForType(type);
    // Stays so when no item carries the stored identifier: the popup then shows no choice instead
    // of a wrong one.
    int chosen = pf::ui::PopUpButton::NoSelection;
    for (int i = 0; i < popup->numberOfItems(); ++i) {
        const pf::String* represented = pf::as<pf::String>(popup->itemAtIndex(i)->representedObject.get());
        // The separator is given no identifier, hence the null test before the comparison.
        if (represented && represented->value() == identifier) {
            chosen = i;
            break;
        }
    }
    popup->selectItemAtIndex(chosen);
    // The wells show the colour in use, and take a colour only while it is
    // the custom one.
    const ColorWidgets* widgets = colorWidgetsForType(type);
    const bool custom = identifier == QStringLiteral("custom");
    const VXTarsinUIColorManager* manager = VXTarsinUIColorManager::sharedManager();
    // No null test on widgets is needed: the popup found above came from the same entry, and
    // makeAppearancePane fills in both.
    widgets->primaryColorWell->setColor(manager->colorWithIdentifierForTypeSecondary(identifier, type, false).color);
    widgets->primaryColorWell->setEnabled(custom);
    // Only the citations row has a second well.
    if (widgets->secondaryColorWell) {
        widgets->secondaryColorWell->setColor(manager->colorWithIdentifierForTypeSecondary(identifier, type, true).color);
        widgets->secondaryColorWell->setEnabled(custom);
    }
}

// The menu is rebuilt because the swatch of its custom item was drawn with the earlier colour.
// Rebuilding removes the items and with them the selection, so the adjusting has to come last.
void VXPreferencesWindowController::appearanceColorWellAction(const QString& type, bool secondary, const VXColor* color)
{
    VXTarsinUIColorManager::sharedManager()->setCustomColorForTypeSecondary(color, type, secondary);
    setupColorPopupForType(type);
    adjustColorWidgetsForType(type);
}

// Stores the identifier carried by the selected item; with no selection, or an item without an
// identifier, nothing changes. The menu needs no rebuilding, as choosing alters no swatch, but the
// wells must take the new colour and be enabled or disabled.
void VXPreferencesWindowController::appearanceColorPopupAction(const QString& type)
{
    pf::ui::PopUpButton* popup = colorPopupForType(type);
    const pf::ui::MenuItem* item = popup ? popup->selectedItem() : nullptr;
    const pf::String* identifier = item ? pf::as<pf::String>(item->representedObject.get()) : nullptr;
    if (!identifier)
        return;
    VXTarsinUIColorManager::sharedManager()->setDefaultColorForType(identifier->value(), type);
    adjustColorWidgetsForType(type);
}

// Reads the comment settings back into their controls, the three bubble checkboxes included. It
// works on a mutable copy, so the style added for display does not enter the stored dictionary.
void VXPreferencesWindowController::adjustCommentsAttributes()
{
    // The stored overrides shown over the comment style.
    pf::Ref<pf::MutableDictionary> attributes = VXTarsinDocument::annotationsCharacterAttributes()->mutableCopy();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::annotationDefaultCharacterStyle()), kCharacterStyleKey);
    appearance_commentAttributes_->setNoStyle(true);
    appearance_commentAttributes_->setEnabled(true);
    appearance_commentAttributes_->setAttributes(attributes.get());
    appearance_bubbleUserName_->setOn(VXPageView::showAnnotationBubbleUserName());
    appearance_bubbleDate_->setOn(VXPageView::showAnnotationBubbleDate());
    appearance_bubbleAuthorColor_->setOn(VXPageView::useAuthorColorForAnnotationBubbles());
}

// Undoes what adjustCommentsAttributes added for display. If the style has size 10 and the button
// reports size 10 and a red colour, the size is dropped and only the colour is stored.
void VXPreferencesWindowController::appearance_comment_characterAttributesButton()
{
    // Only what differs from the comment style is stored.
    pf::Ref<pf::MutableDictionary> attributes = appearance_commentAttributes_->attributes()->mutableCopy();
    if (auto* style = pf::as<VXStyle>(attributes->objectForKey(kCharacterStyleKey))) {
        // A reference of its own keeps the style alive whatever is removed from the dictionary
        // that supplied it.
        pf::Ref<VXStyle> kept(style);
        if (pf::Ref<pf::Array> redundant = kept->collectRedundentOverrideKeys(attributes.get()))
            attributes->removeObjectsForKeys(redundant.get());
    }
    // Comes after the comparison, which needs the style. The style is supplied afresh at each
    // display and is not part of the stored overrides.
    attributes->removeObjectForKey(kCharacterStyleKey);
    VXTarsinDocument::setAnnotationsCharacterAttributes(attributes.get());
    // Shows the result as stored, with the style put back under the overrides.
    adjustCommentsAttributes();
}

void VXPreferencesWindowController::appearance_bubble_show_user_name_checkbox()
{
    VXPageView::setShowAnnotationBubbleUserName(appearance_bubbleUserName_->isOn());
}

void VXPreferencesWindowController::appearance_bubble_show_date_checkbox()
{
    VXPageView::setShowAnnotationBubbleDate(appearance_bubbleDate_->isOn());
}

void VXPreferencesWindowController::appearance_useAuthorColorForCommentBubblesCheckboxAction()
{
    VXPageView::setUseAuthorColorForAnnotationBubbles(appearance_bubbleAuthorColor_->isOn());
}

// The setting belongs to the document class, not to one document. The checkbox already shows the
// new state, so nothing is read back.
void VXPreferencesWindowController::appearance_alawys_use_light_appearance_for_document_content()
{
    VXTarsinDocument::setAlwaysUseLightAppearanceForDocumentDisplay(appearance_lightAppearance_->isOn());
}
