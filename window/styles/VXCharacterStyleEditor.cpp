/*
 * Edits a private copy of a character style one variation at a time and shows the result in a
 * sample text. Font family, OpenType feature, language and other attribute changes meet in
 * setCurrentCharacterAttribute, which checks for a locked set, writes into working_ under
 * currentVariation_ and has adjustToCurrentStyle refresh the views from the copy. The two reset
 * buttons follow the same pattern on their own. The sample's paragraph takes a separate path: its
 * attributes go to the preview, its settings to the user defaults, and the style is left alone.
 * The views exist from loadWindow on, so methods that can run earlier test window_ or the view
 * first.
 */
#include "window/styles/VXCharacterStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"
#include "window/views/VXTarsinPreviewView.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/character/VXTextLanuagePopup.h"
#include "controls/views/VXLabelView.h"
#include "palettes/character/VXCharacterAttributesUIController.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/paragraph/VXParagraphPalette.h"

#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

constexpr double CharacterEditorWidth = 640;
constexpr double CharacterEditorHeight = 470;
// Serves as the row count of the list and as the bound of currentVariation_, which stays within 0
// to 7. The table height in loadWindow spells out the 8 itself and has to change together with
// this.
constexpr int CharacterVariationCount = 8;
// The embedded controls on the left; the variations, the language and the
// sample on the right.
constexpr double CharacterControlsX = 16;
constexpr double CharacterControlsY = 52;
constexpr double CharacterRightX = 270;
// 640 less the column's left edge at 270 and a right margin of 20 gives 350.
constexpr double CharacterRightWidth = CharacterEditorWidth - CharacterRightX - 20;

} // namespace

// The eight variations, the base and the ones the style defines in bold.
class VXCharacterVariationListSource : public VXTableViewDataSource {
public:
    explicit VXCharacterVariationListSource(VXCharacterStyleEditor& editor) : editor_(editor) {}
    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return CharacterVariationCount; }
    QString stringForRowTableView(int64_t row, VXTableView&) override
    {
        // The row number doubles as the variation's value, so row 0 is the base and no mapping
        // table is needed.
        return VXCharacterStyleVariation::characterStyleVariationWithValue(int(row))->variationName();
    }
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    bool tableViewRowIsBold(VXTableView&, int64_t row) override
    {
        // Read from the working copy at drawing time, so unsaved edits count; adjustToCurrentStyle
        // reloads the table to bring the bold rows up to date.
        return row == 0 || editor_.workingCopy()->hasVariation(int(row));
    }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t, const pf::ui::MouseEvent&) override {}
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override
    {
        // Selecting the row already shown does nothing, which spares a full refresh of the window
        // and both palettes.
        if (row != editor_.currentVariation())
            editor_.variationTable(row);
    }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    // Not owned. The editor owns this source and takes it off the table in its destructor, so the
    // table does not call through the reference while the editor is being torn down.
    VXCharacterStyleEditor& editor_;
};

VXCharacterStyleEditor::VXCharacterStyleEditor(VXCharacterStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Character, styleSet, owner)
{
    registerDefaults();
    // Has to come before the clean-up below, since this is where working_ is made. The clean-up
    // leaves madeChanges_ false, so opening a style does not by itself count as an edit.
    editStyle(style);
    working_->cleanRedundantVariations();
}

VXCharacterStyleEditor::~VXCharacterStyleEditor()
{
    // The palettes are shared and outlive this editor, so they must let go of it here. The table
    // and the controls are tested first because an editor whose window was not loaded has neither.
    VXCharacterPalette::sharedPalette().resignFrontCharacterAttributesUIClient(this);
    VXParagraphPalette::sharedPalette().resignFrontParagraphAttributesUIClient(this);
    if (variationTable_)
        variationTable_->setDataSource(nullptr);
    if (attributeWidgets_)
        attributeWidgets_->setTargetEditor(nullptr);
}

void VXCharacterStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Character,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // A style of another class yields no editor. This
                                              // check is what makes the unchecked cast in
                                              // editStyle valid for editors opened through the
                                              // style set.
                                              auto* character = dynamic_cast<VXCharacterStyle*>(style);
                                              if (!character)
                                                  return nullptr;
                                              return pf::make<VXCharacterStyleEditor>(character, set, owner);
                                          });
}

// Registered for each editor: the defaults object is the one of the
// configuration folder in use, which may not be the one of the first editor.
void VXCharacterStyleEditor::registerDefaults()
{
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys(
            {{VXCharacterStylePreviewSampleTextKey, pf::str(VXLocalizedString("The quick brown fox jumps over the lazy dog"))},
             {VXCharacterStylePreviewAlignmentKey, pf::Number::withInt(0)},
             {VXCharacterStylePreviewDirectionKey, pf::Number::withInt(0)}})
            .get());
}

// The style must not be null. Whatever the previous working copy still held is dropped with it,
// and madeChanges_ is cleared to match the new copy.
void VXCharacterStyleEditor::editStyle(VXStyle* style)
{
    // The variation shown stays: stepping compares like with like.
    original_ = pf::Ref<VXCharacterStyle>(static_cast<VXCharacterStyle*>(style));
    working_ = pf::Ref<VXCharacterStyle>(static_cast<VXCharacterStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

void VXCharacterStyleEditor::setVariation(const VXCharacterStyleVariation* variation)
{
    const int value = variation ? variation->value() : 0;
    // Null stands for the base variation. A value out of range is ignored here, whereas
    // variationTable clamps it: 9 leaves the current variation as it is here but selects 7 there.
    if (value == currentVariation_ || value < 0 || value >= CharacterVariationCount)
        return;
    currentVariation_ = value;
    if (window_)
        adjustToCurrentStyle();
}

// ---- the window ----

void VXCharacterStyleEditor::loadWindow()
{
    if (window_)
        return;
    pf::ui::View* content = makeWindow(CharacterEditorWidth, CharacterEditorHeight);
    addNameRow(content, CharacterEditorWidth, CharacterEditorHeight, 60);
    const double nameY = CharacterEditorHeight - 40;

    // The window holds the inspector's controls; the controller drives them.
    attributeWidgets_ = std::make_unique<VXCharacterAttributesUIController>();
    std::unique_ptr<pf::ui::View> controls = attributeWidgets_->takeSurfaceView();
    // Just the origin is set; the controls keep the size they came with. The view now belongs to
    // the window while attributeWidgets_ still drives it, so both have to live until the editor
    // closes.
    controls->setFrame(pf::makeRect(CharacterControlsX, CharacterControlsY, controls->frame().size.width,
                                    controls->frame().size.height));
    content->addSubview(std::move(controls));

    // The right column is stacked downwards from here, y growing upwards. With a height of 470 the
    // name row is at 430 and this is 414, so the caption below it has its bottom edge at 396.
    const double tableTop = nameY - 16;
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(CharacterRightX, tableTop - 18, 120, 18),
                                                      VXLocalizedString("Variations:"), 12, false));
    variationSource_ = std::make_unique<VXCharacterVariationListSource>(*this);
    // Eight rows of 17 and 2 extra make 138, which puts the table's bottom edge, resetY, at 414 -
    // 20 - 138 = 256. The buttons and the font warning beside it are placed from that edge.
    const double tableHeight = 8 * 17 + 2;
    variationTable_ = static_cast<VXTableView*>(content->addSubview(
        std::make_unique<VXTableView>(pf::makeRect(CharacterRightX, tableTop - 20 - tableHeight, 150, tableHeight))));
    variationTable_->setRowHeight(17);
    variationTable_->setDataSource(variationSource_.get());
    variationTable_->reloadData();
    const double resetY = tableTop - 20 - tableHeight;
    resetAllButton_ = addButton(content, CharacterRightX + 160, resetY + tableHeight - 24, 110, VXLocalizedString("Reset All"), false,
                             [this] { resetVariations(); });
    resetOneButton_ = addButton(content, CharacterRightX + 160, resetY + tableHeight - 54, 110, VXLocalizedString("Reset"), false,
                             [this] { resetOneVariation(); });
    missingFontWarning_ = content->addSubview(std::make_unique<VXLabelView>(
        pf::makeRect(CharacterRightX + 160, resetY, CharacterRightWidth - 160, 36), VXLocalizedString("Missing font"), 11, false));

    const double languageY = resetY - 36;
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(CharacterRightX, languageY + 3, 80, 18),
                                                      VXLocalizedString("Language:"), 12, false));
    languagePopup_ = static_cast<VXTextLanuagePopup*>(content->addSubview(
        std::make_unique<VXTextLanuagePopup>(pf::makeRect(CharacterRightX + 80, languageY, CharacterRightWidth - 80, 24))));
    // The closure captures this; the popup belongs to the window's content.
    languagePopup_->action = [this](pf::ui::PopUpButton&) { textLangaugePopup(); };

    // The sample takes the height that is left: the language row is at 256 - 36 = 220, so the
    // preview runs from 52 up to 208 and is 156 high. A taller table makes it smaller.
    const double previewY = CharacterControlsY;
    preview_ = static_cast<VXTarsinPreviewView*>(content->addSubview(std::make_unique<VXTarsinPreviewView>(
        pf::makeRect(CharacterRightX, previewY, CharacterRightWidth, languageY - 12 - previewY))));

    addBottomRow(content, {20, 55, 30, CharacterEditorWidth - 200, CharacterEditorWidth - 105});
    // Called by hand once the views are in place, because it uses the name field, the controls and
    // the preview without testing them.
    awakeFromNib();
    VXCentreWindowOnMainScreen(*window_);
}

void VXCharacterStyleEditor::awakeFromNib()
{
    nameField_->setStringValue(working_->styleName());
    attributeWidgets_->setTargetEditor(this);
    // The sample's paragraph is its own: alignment and direction are the
    // sample's settings, kept between sessions, never the style's.
    preview_->awakeFromNib();
    preview_->setParagraphStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Sample")).get());
    // registerDefaults ran in the constructor, so these keys have a value even when no sample was
    // stored before: the localized sentence, and 0 for alignment and direction.
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    preview_->setText(defaults->stringForKey(VXCharacterStylePreviewSampleTextKey));
    preview_->setAlignment(uint32_t(defaults->integerForKey(VXCharacterStylePreviewAlignmentKey)));
    preview_->setDirection(uint32_t(defaults->integerForKey(VXCharacterStylePreviewDirectionKey)));
    showJumpButtonsForOwner();
}

// The editor is the client of both palettes, but with different targets: the character palette
// edits the style, the paragraph palette edits the sample's paragraph in the preview. The
// destructor undoes both registrations.
void VXCharacterStyleEditor::registerWithPalettes()
{
    VXCharacterPalette::sharedPalette().registerFrontCharacterAttributesUIClient(this);
    VXParagraphPalette::sharedPalette().registerFrontParagraphAttributesUIClient(this);
}

// Needs the window, as preview_ is used untested. The keys are the ones awakeFromNib reads, so the
// next editor opens with this sample. It applies to a style of a locked set too, since nothing of
// the style is written.
void VXCharacterStyleEditor::storeSampleSettings()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->setStringForKey(preview_->getText(), VXCharacterStylePreviewSampleTextKey);
    defaults->setIntegerForKey(int64_t(preview_->alignment()), VXCharacterStylePreviewAlignmentKey);
    defaults->setIntegerForKey(int64_t(preview_->direction()), VXCharacterStylePreviewDirectionKey);
}

// ---- changes ----

void VXCharacterStyleEditor::variationTable(int64_t row)
{
    working_->cleanRedundantVariations();
    // The unsigned comparison catches both ends at once: 3 stays 3, 9 becomes 7, and -1 turns into
    // a huge number and becomes 7 as well. The value is therefore a valid variation in the calls
    // that follow.
    currentVariation_ = uint64_t(row) > uint64_t(CharacterVariationCount - 1) ? CharacterVariationCount - 1 : int(row);
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::resetVariations()
{
    // Tested before the copy is touched, so a refused reset leaves both the variations and
    // madeChanges_ as they were and needs no refresh.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
        return;
    }
    working_->clearAllVariations();
    madeChanges_ = true;
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::resetOneVariation()
{
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
        return;
    }
    // currentVariation_ stays, so the window goes on showing the variation that was just reset,
    // now with its new values.
    working_->clearVariation(currentVariation_);
    madeChanges_ = true;
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::textLangaugePopup()
{
    // Goes through the common setter to get its lock test and refresh. If the change is refused,
    // that refresh sets the popup back to the style's language.
    setCurrentCharacterAttribute(kTextLanguageKey, pf::Ref<pf::Object>(languagePopup_->textLanguage()));
}

void VXCharacterStyleEditor::setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // The palette asks to show another variation; that changes nothing.
    if (key == kCharacterStyleVariationKey) {
        if (auto* variation = dynamic_cast<VXCharacterStyleVariation*>(value.get())) {
            // The row is selected without notifying and the switch is then made directly, so it
            // happens once, and also when the table does not exist yet. A value that is not a
            // variation is ignored.
            if (variationTable_)
                variationTable_->setSelectedRowNotify(variation->value(), false);
            if (variation->value() != currentVariation_)
                variationTable(variation->value());
        }
        return;
    }
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else {
        madeChanges_ = true;
        working_->setAttributeForKeyInVariation(value.get(), key, currentVariation_);
    }
    // Runs after a refusal too: the control has already taken on the user's choice and must be put
    // back to what the style holds.
    adjustToCurrentStyle();
}

pf::Ref<VXAppliedCharacterAttributes> VXCharacterStyleEditor::getCurrentCharacterAttributes()
{
    // Holds two entries, the working copy itself and the variation shown, rather than separate
    // attribute values. Because it is the copy and not the original, the reader sees edits that
    // are not saved yet.
    return VXAppliedCharacterAttributes::appliedAttributesWithAttributes(
        pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, pf::Ref<pf::Object>(working_)},
             {kCharacterStyleVariationKey,
              pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(currentVariation_))}})
            .get());
}

void VXCharacterStyleEditor::setFontFamily(const QString& key, VXCharacterFont* font, const pf::Object* family)
{
    if (!font)
        return;
    // No family, a null object or an object that is not a string all lead to an empty name being
    // handed to the conversion.
    const QString* name = family && !pf::isNull(family) ? family->textIfString() : nullptr;
    pf::Ref<VXCharacterFont> converted = VXCharacterFont::convertCharacterFontToFamily(font, name ? *name : QString());
    // Choosing the family the font already has must not count as a change; it would set
    // madeChanges_ or, in a locked set, raise the alert for nothing.
    if (converted && !converted->isEqual(font))
        setCurrentCharacterAttribute(key, converted);
}

void VXCharacterStyleEditor::setMainFontFamily(const pf::Object* family)
{
    setFontFamily(kCharacterMainFontKey, working_->mainFontInVariation(currentVariation_), family);
}

void VXCharacterStyleEditor::setSecondaryFontFamily(const pf::Object* family)
{
    setFontFamily(kCharacterSecondaryFontKey, working_->secondaryFontInVariation(currentVariation_), family);
}

void VXCharacterStyleEditor::setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask)
{
    VXOpenTypeFeatures* old = working_->opentypeFeaturesInVariation(currentVariation_);
    // A variation without features starts from an object of value 0, so the mask has something to
    // work on. The result is stored when it is neither the same object nor equal to the base,
    // which keeps a click without effect from marking the style as changed.
    pf::Ref<VXOpenTypeFeatures> base = old ? pf::Ref<VXOpenTypeFeatures>(old) : VXOpenTypeFeatures::featuresWithValue(0);
    pf::Ref<VXOpenTypeFeatures> changed = base->featuresWithBitsMask(bits, mask);
    if (changed && changed.get() != base.get() && !changed->isEqual(base.get()))
        setCurrentCharacterAttribute(kCharacterOpenTypeFeatureKey, changed);
}

// ---- the sample's paragraph ----

pf::Ref<pf::Dictionary> VXCharacterStyleEditor::paragraphAttributes()
{
    return preview_ ? preview_->paragraphAttributes() : nullptr;
}

void VXCharacterStyleEditor::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // There is no lock test and madeChanges_ stays untouched, because this paragraph belongs to
    // the sample. The palette is refreshed afterwards so that it shows what the preview now holds.
    if (preview_)
        preview_->setCurrentParagraphAttribute(key, value);
    VXParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
}

pf::Ref<VXTextFrameAccessor> VXCharacterStyleEditor::getParagraphTextFrameAccessor()
{
    return preview_ ? preview_->getParagraphTextFrameAccessor() : nullptr;
}

double VXCharacterStyleEditor::getAverageTextHeight() { return preview_ ? preview_->getAverageTextHeight() : 0; }
uint64_t VXCharacterStyleEditor::getSelectedTab() { return preview_ ? preview_->getSelectedTab() : 0; }

void VXCharacterStyleEditor::setSelectedTab(uint64_t tab)
{
    if (preview_)
        preview_->setSelectedTab(tab);
}

// ---- showing ----

bool VXCharacterStyleEditor::missingFontWarningShown() const { return missingFontWarning_ && !missingFontWarning_->isHidden(); }

void VXCharacterStyleEditor::adjustMissingFontWarning(VXCharacterStyle* style)
{
    if (!missingFontWarning_)
        return;
    const VXCharacterFont* main = style ? style->mainFontInVariation(currentVariation_) : nullptr;
    const VXCharacterFont* secondary = style ? style->secondaryFontInVariation(currentVariation_) : nullptr;
    // One substituted font is enough: with the main font present and the secondary one substituted
    // the warning shows. A font the variation does not have counts as not missing, and without a
    // style the warning is hidden.
    missingFontWarning_->setHidden(!((main && main->isSubstituted()) || (secondary && secondary->isSubstituted())));
}

// The single place that brings the views in line with working_ and currentVariation_; code that
// changes either calls it afterwards. Without a window it does nothing, so the setters may run
// before loadWindow.
void VXCharacterStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Character Style: %1").arg(working_->styleName()));
    // An emptied field is left alone, so a refresh in the meantime does not put the old name back
    // while a new one is about to be typed.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    variationTable_->reloadData();
    // Selected after the reload, and without notifying, as this call reports a variation that is
    // already current and should not start another switch.
    variationTable_->setSelectedRowNotify(currentVariation_, false);
    adjustMissingFontWarning(working_.get());
    resetAllButton_->setEnabled(working_->hasVariations());
    // Reset is offered when the style defines the variation shown, while Reset All needs just one
    // defined somewhere. With variation 2 defined and 5 on show, Reset All is enabled and Reset is
    // not.
    resetOneButton_->setEnabled(working_->hasVariations() && working_->hasVariation(currentVariation_));
    attributeWidgets_->adjustToAppliedAttributes(getCurrentCharacterAttributes().get());
    languagePopup_->setTextLanguage(working_->textLanguageInVariation(currentVariation_));
    VXCharacterPalette::sharedPalette().adjustForCharacterAttributesUIClient(this);
    VXParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
    preview_->setCharacterStyleVariation(working_.get(), currentVariation_);
    adjustBottomRow();
}
