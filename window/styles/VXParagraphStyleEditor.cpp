/*
 * Edits a paragraph style through a private copy while several views look at that copy at once.
 * The palette, the embedded controls and the ruler read it through paragraphAttributes() and write
 * through setCurrentParagraphAttribute(), which ends in adjustToCurrentStyle() to bring all of
 * them and the sample up to date. The copy exists from construction on, but the views only from
 * loadWindow(), so methods that can run earlier test their view pointers first. The sample's text
 * and direction live in the user defaults, apart from the style.
 */
#include "window/styles/VXParagraphStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "window/views/VXTarsinPreviewView.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/paragraph/VXParagraphAttributesUIController.h"
#include "palettes/paragraph/VXParagraphPalette.h"

#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXOptional.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

constexpr double ParagraphEditorWidth = 640;
constexpr double ParagraphEditorHeight = 480;
// The embedded controls on the left, the sample with its ruler on the right.
constexpr double ParagraphControlsX = 16;
constexpr double ParagraphControlsY = 52;
constexpr double ParagraphSampleX = 270;
// 640 - 270 - 20 = 350 points. The ruler takes the same x and width, so its positions line up with
// the sample's text.
constexpr double ParagraphSampleWidth = ParagraphEditorWidth - ParagraphSampleX - 20;
constexpr double ParagraphSampleHeight = 250;
constexpr double ParagraphRulerHeight = 32;

} // namespace

// editStyle() runs here while there is no window, so it only sets up the original and the copy;
// loadWindow() fills the controls later. Without a style set the environment stays null.
VXParagraphStyleEditor::VXParagraphStyleEditor(VXParagraphStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Paragraph, styleSet, owner),
      environment_(styleSet ? VXDocumentStyleEnvironment::initWithStyleSet(styleSet) : nullptr)
{
    registerDefaults();
    editStyle(style);
}

// The palette, ruler and tab well hold plain pointers to this editor. The window belongs to the
// base class and outlives this destructor, so its views must let go of the editor here.
VXParagraphStyleEditor::~VXParagraphStyleEditor()
{
    VXParagraphPalette::sharedPalette().resignFrontParagraphAttributesUIClient(this);
    if (marginRuler_)
        marginRuler_->setRulerDelegate(nullptr);
    if (tabWell_)
        tabWell_->setDelegate(nullptr);
    // The view tree holds the controls' surface in a unique_ptr although the controller owns it.
    // Taking it out and calling release() leaves the controller as the one that deletes it;
    // otherwise it would be deleted twice.
    if (attributeWidgets_) {
        attributeWidgets_->setTargetEditor(nullptr);
        if (window_)
            attributeWidgets_->surface()->removeFromSuperview().release();
    }
}

void VXParagraphStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Paragraph,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // A style of another kind gets no editor. This check
                                              // is what makes the static_cast in editStyle()
                                              // valid.
                                              auto* paragraph = dynamic_cast<VXParagraphStyle*>(style);
                                              if (!paragraph)
                                                  return nullptr;
                                              return pf::make<VXParagraphStyleEditor>(paragraph, set, owner);
                                          });
}

void VXParagraphStyleEditor::registerDefaults()
{
    // Each constructor calls this, but the static's initialiser runs once, and before
    // awakeFromNib() reads the two keys.
    static const bool registered = [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys(
                {{VXParagraphStylePreviewSampleTextKey, pf::str(VXLocalizedString("The quick brown fox jumps over the lazy dog"))},
                 {VXParagraphStylePreviewDirectionKey, pf::Number::withInt(0)}})
                .get());
        return true;
    }();
    (void)registered;
}

// The style must be a paragraph style and not null, as it is cast and copied unchecked. With the
// window already up, the same window goes on to show the new style.
void VXParagraphStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXParagraphStyle>(static_cast<VXParagraphStyle*>(style));
    working_ = pf::Ref<VXParagraphStyle>(static_cast<VXParagraphStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    // The tab stop and the placeholder belong to the style that was shown.
    selectedTab_ = 0;
    associatedCharacterStyleForNone_ = nullptr;
    if (window_) {
        // Set outright, because adjustToCurrentStyle() leaves an empty name field as it is.
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

// ---- the window ----

void VXParagraphStyleEditor::loadWindow()
{
    if (window_)
        return;
    pf::ui::View* content = makeWindow(ParagraphEditorWidth, ParagraphEditorHeight);
    addNameRow(content, ParagraphEditorWidth, ParagraphEditorHeight, 60);

    // The controller owns its controls: the window only lends them a place
    // (given back when the editor goes).
    attributeWidgets_ = std::make_unique<VXParagraphAttributesUIController>();
    pf::ui::View* controls = attributeWidgets_->surface();
    controls->setFrame(pf::makeRect(ParagraphControlsX, ParagraphControlsY, controls->frame().size.width,
                                    controls->frame().size.height));
    content->addSubview(std::unique_ptr<pf::ui::View>(controls));

    // The column is stacked upwards: the sample starts at 52 + 60 = 112, the ruler at 112 + 250 +
    // 2 = 364 and the tab well at 364 + 32 + 4 = 400.
    const double sampleY = ParagraphControlsY + 60;
    previewView_ = static_cast<VXTarsinPreviewView*>(content->addSubview(
        std::make_unique<VXTarsinPreviewView>(pf::makeRect(ParagraphSampleX, sampleY, ParagraphSampleWidth, ParagraphSampleHeight))));
    const double rulerY = sampleY + ParagraphSampleHeight + 2;
    marginRuler_ = static_cast<VXMarginRulerView*>(content->addSubview(
        std::make_unique<VXMarginRulerView>(pf::makeRect(ParagraphSampleX, rulerY, ParagraphSampleWidth, ParagraphRulerHeight))));
    tabWell_ = static_cast<VXTabWell*>(content->addSubview(std::make_unique<VXTabWell>()));
    tabWell_->setFrame(pf::makeRect(ParagraphSampleX, rulerY + ParagraphRulerHeight + 4, tabWell_->frame().size.width,
                                    tabWell_->frame().size.height));

    addBottomRow(content, {20, 55, 30, ParagraphEditorWidth - 200, ParagraphEditorWidth - 105});
    nameField_->setStringValue(working_->styleName());
    awakeFromNib();
    VXCentreWindowOnMainScreen(*window_);
}

// Uses every view unchecked, so loadWindow() calls it after the last one is made. The sample gets
// its direction before the controls get their target, since paragraphAttributes() reads the
// direction from the sample.
void VXParagraphStyleEditor::awakeFromNib()
{
    marginRuler_->setRulerAppearance(3);
    marginRuler_->setRulerDelegate(this);
    tabWell_->setDelegate(this);
    previewView_->awakeFromNib();
    previewView_->setShouldTabToNextField(false);
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    previewView_->setText(defaults->stringForKey(VXParagraphStylePreviewSampleTextKey));
    previewView_->setDirection(uint32_t(defaults->integerForKey(VXParagraphStylePreviewDirectionKey)));
    attributeWidgets_->setTargetEditor(this);
    marginRuler_->setEnabled(true);
    showJumpButtonsForOwner();
}

void VXParagraphStyleEditor::registerWithPalettes()
{
    VXParagraphPalette::sharedPalette().registerFrontParagraphAttributesUIClient(this);
}

// Needs the loaded window. It writes the same two keys that awakeFromNib() reads.
void VXParagraphStyleEditor::storeSampleSettings()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->setStringForKey(previewView_->getText(), VXParagraphStylePreviewSampleTextKey);
    defaults->setIntegerForKey(int64_t(previewView_->direction()), VXParagraphStylePreviewDirectionKey);
}

// ---- changes ----

void VXParagraphStyleEditor::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Tested before the lock, so the sample can be turned around even for a locked set, and this
    // does not count as a change to the style.
    if (key == xml_direction) {
        if (previewView_)
            previewView_->setCurrentParagraphAttribute(key, value);
    } else if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else {
        madeChanges_ = true;
        working_->setAttributeForKey(value.get(), key);
    }
    // Also runs after a refusal, so that the controls show the copy's unchanged value again.
    adjustToCurrentStyle();
}

pf::Ref<pf::Dictionary> VXParagraphStyleEditor::paragraphAttributes()
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(working_), xml_paragraph_style);
    // Before the window is loaded the direction is taken as 0. A value without a shared direction
    // object leaves the key out.
    const int32_t direction = previewView_ ? int32_t(previewView_->direction()) : 0;
    if (VXParagraphDirection* shared = VXParagraphDirection::paragraphDirectionWithValue(direction))
        attributes->setObjectForKey(pf::Ref<pf::Object>(shared), xml_direction);
    return attributes;
}

pf::Ref<VXTextFrameAccessor> VXParagraphStyleEditor::getParagraphTextFrameAccessor()
{
    return previewView_ ? previewView_->getParagraphTextFrameAccessor() : nullptr;
}

VXCharacterStyle* VXParagraphStyleEditor::associatedCharacterStyle()
{
    // An optional that holds no character style is treated like a missing one: both end at the
    // placeholder. A member keeps the placeholder alive, so the plain pointer returned for it
    // lasts until the next editStyle().
    if (auto* associated = pf::as<VXOptional>(working_->attributeForKey(xml_x_associated_character_style)))
        if (auto* style = pf::as<VXCharacterStyle>(associated->object()))
            return style;
    if (!associatedCharacterStyleForNone_)
        associatedCharacterStyleForNone_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Dummy"));
    return associatedCharacterStyleForNone_.get();
}

double VXParagraphStyleEditor::getAverageTextHeight()
{
    pf::Ref<VXEffectiveCharacterAttributes> effective = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(associatedCharacterStyle())}}).get(), 1.0);
    if (!effective)
        return 0;
    const VXFontMetrics& metrics = effective->fontMetrics();
    // Line height at scale 1: ascent 9, descent 3 and leading 1 would give 13.
    return metrics.ascent + metrics.descent + metrics.leading;
}

void VXParagraphStyleEditor::setSelectedTab(uint64_t tab)
{
    if (tab == selectedTab_)
        return;
    // Stored before the views adjust, so a view that reports the same tab back meanwhile stops at
    // the test above.
    selectedTab_ = tab;
    if (marginRuler_)
        marginRuler_->adjust();
    VXParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
    if (attributeWidgets_)
        attributeWidgets_->adjust();
}

pf::ui::View* VXParagraphStyleEditor::getRulerOverlayTargetAndRect(pf::Rect* rect)
{
    // The rectangle is in the sample's own coordinates. Before the window is loaded it stays
    // untouched and the result is null.
    if (rect && previewView_)
        *rect = previewView_->bounds();
    return previewView_;
}

int32_t VXParagraphStyleEditor::defaultTabTypeForMarginRuler(VXMarginRulerView&)
{
    return tabWell_ ? tabWell_->selectedTabType() : 2;
}

void VXParagraphStyleEditor::setDefaultTabForMarginRuler(int32_t type, VXMarginRulerView&)
{
    if (tabWell_)
        tabWell_->setSelectedTabType(type);
}

void VXParagraphStyleEditor::populateRulerWithTabOfType(int32_t typeValue)
{
    if (marginRuler_)
        marginRuler_->populateRulerWithTabOfType(typeValue);
}

// ---- showing ----

void VXParagraphStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    // An empty field is left alone, so a change elsewhere does not put the old name back once the
    // user has cleared it.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    window_->setTitle(VXLocalizedString("Paragraph Style: %1").arg(working_->styleName()));
    VXParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
    attributeWidgets_->adjust();
    marginRuler_->adjust();
    // The sample shares the working copy, so it shows each change at once.
    previewView_->setParagraphStyle(working_.get());
    previewView_->setCharacterStyleVariation(associatedCharacterStyle(), 0);
    adjustBottomRow();
}
