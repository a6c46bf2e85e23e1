/*
 * Lays out the levels of the owner's list style as strikes, stacks them and draws them with the
 * selected one on a band of colour. refresh() rebuilds the whole stack from what the owner answers
 * at that moment, so a changed style or direction shows only once it has run. Placing, hit testing
 * and drawing share one geometry: the strikes stand in unshifted coordinates, and strikeOffsets_
 * is added for drawing and taken off for clicks. awakeFromNib must come first, as without an owner
 * there is no style to lay out.
 */
#include "window/styles/VXListAttributesEditorView.h"

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "strikes/base/VXStrike.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "controls/colors/VXInterfaceColors.h"
#include "foundation/strings/VXStringAdditions.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

namespace {

constexpr int32_t kLevelsBackgroundColour = 28;
// The strikes stand 10 points in from the left and 2 from the top and
// bottom; lines are 12 points narrower than the view.
constexpr double kStrikeX = 10;
constexpr double kStrikeGap = 2;
constexpr double kWidthLoss = 12;
constexpr uint32_t kBackgroundRenderOptions = 0x44;
constexpr uint32_t kStrikeRenderOptions = 0x05;
constexpr uint32_t kDarkRenderOption = 0x400;

} // namespace

VXListAttributesEditorView::VXListAttributesEditorView(const pf::Rect& frame) : pf::ui::View(frame) {}

VXListAttributesEditorView::~VXListAttributesEditorView() = default;

const QStringList& VXListAttributesEditorView::levelNames()
{
    // Looked up on the first call and kept from then on. Index 0 is level one, so a caller that
    // counts levels from 1 subtracts one.
    static const QStringList names = {
        VXLocalizedString("Level one"),   VXLocalizedString("Level two"),   VXLocalizedString("Level three"),
        VXLocalizedString("Level four"),  VXLocalizedString("Level five"),  VXLocalizedString("Level six"),
        VXLocalizedString("Level seven"), VXLocalizedString("Level eight"), VXLocalizedString("Level nine")};
    return names;
}

void VXListAttributesEditorView::awakeFromNib(VXListAttributesEditorViewOwner* owner)
{
    owner_ = owner;
    // The owner, its environment, the set and either style array may be missing. The character
    // style is then left as it was, and the paragraph style falls back on the general default
    // below.
    VXStyleSet* set = owner_ && owner_->styleEnvironment() ? owner_->styleEnvironment()->styleSet() : nullptr;
    if (set && set->characterStylesArray())
        characterStyle_ = pf::Ref<VXCharacterStyle>(dynamic_cast<VXCharacterStyle*>(set->characterStylesArray()->defaultStyle()));
    if (set && set->paragraphStylesArray())
        paragraphStyle_ = pf::Ref<VXParagraphStyle>(dynamic_cast<VXParagraphStyle*>(set->paragraphStylesArray()->defaultStyle()));
    if (!paragraphStyle_)
        paragraphStyle_ = pf::Ref<VXParagraphStyle>(VXParagraphStyle::defaultParagraphStyle());
    refresh();
}

void VXListAttributesEditorView::refresh()
{
    setupStrikes();
    setNeedsDisplay();
}

void VXListAttributesEditorView::setupStrikes()
{
    strikes_.clear();
    VXListStyle* style = owner_ ? owner_->listStyle() : nullptr;
    if (!style)
        return positionStrikes();
    // A view narrower than the loss still gets a line width of 1, not zero or less. At 330 points
    // wide the lines get 318.
    const double width = std::max(1.0, bounds().size.width - kWidthLoss);
    for (uint64_t i = 0; i < LevelCount; ++i) {
        auto text = pf::MutableAttributedString::create(levelNames()[qsizetype(i)] + eotString());
        const pf::Range all = pf::makeRange(0, text->length());
        text->addAttributeValueRange(kListStyleKey, pf::Ref<pf::Object>(style), all);
        // The attribute counts levels from 1, while strikes_ and selectedLevel_ count from 0: the
        // text made at index 2 carries level 3.
        text->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(int32_t(i + 1))), all);
        if (characterStyle_)
            text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle_), all);
        if (paragraphStyle_)
            text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle_), all);
        if (VXParagraphDirection* direction = owner_->paragraphDirection())
            text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(direction), all);
        VXFrameTextLayout layout;
        layout.text = text.get();
        layout.frameWidth = width;
        pf::Ref<VXVerticalStrikeCluster> strike = VXSingleFrameLayoutEngine::
            layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
                layout);
        if (strike)
            strikes_.push_back(pf::Ref<VXStrike>(strike.get()));
    }
    positionStrikes();
}

void VXListAttributesEditorView::positionStrikes()
{
    // y grows upwards: level nine at the bottom, level one above it all.
    double y = kStrikeGap;
    for (auto it = strikes_.rbegin(); it != strikes_.rend(); ++it) {
        // Moving by the distance still to go makes the strike's earlier place irrelevant. With
        // nine strikes 20 points high, level nine lands at y 2, level eight at 22 and level one at
        // 162, and y ends at 182.
        const pf::Rect at = (*it)->bounds();
        (*it)->translate(kStrikeX - at.origin.x, y - at.origin.y);
        y += (*it)->advance().height;
    }
    // With those nine strikes the content is 184, so a view 370 points high gets an offset of 186
    // and level one ends at 368, two points under the top edge. Content taller than the view gets
    // 0, and the upper levels run past the top.
    const double content = strikes_.empty() ? 2 * kStrikeGap : y + kStrikeGap;
    // Shorter than the view, the levels hang from its top edge.
    strikeOffsets_ = std::max(0.0, bounds().size.height - content);
}

pf::Rect VXListAttributesEditorView::levelBand(uint64_t level) const
{
    if (level >= strikes_.size())
        return pf::ZeroRect;
    const pf::Rect at = strikes_[level]->bounds();
    return pf::makeRect(0, at.origin.y + strikeOffsets_, bounds().size.width, at.size.height);
}

void VXListAttributesEditorView::setSelectedLevel(uint64_t level)
{
    // The arrow keys rely on this test at both ends: one up from 0 wraps the unsigned number to
    // its largest value, one down from 8 gives 9, and both are refused. The same level again
    // returns too, so the owner hears of real moves only.
    if (level >= LevelCount || level == selectedLevel_)
        return;
    // Set before the owner is told, so that an owner asking selectedLevel() during the call gets
    // the new level.
    selectedLevel_ = level;
    if (owner_)
        owner_->selectedLeveleChanged();
    setNeedsDisplay();
}

void VXListAttributesEditorView::setIsFocused(bool focused)
{
    if (focused == isFocused_)
        return;
    isFocused_ = focused;
    setNeedsDisplay();
}

// Null is accepted here and in setParagraphStyle: setupStrikes then leaves that attribute out of
// the text.
void VXListAttributesEditorView::setCharacterStyle(VXCharacterStyle* style)
{
    characterStyle_ = pf::Ref<VXCharacterStyle>(style);
    refresh();
}

void VXListAttributesEditorView::setParagraphStyle(VXParagraphStyle* style)
{
    paragraphStyle_ = pf::Ref<VXParagraphStyle>(style);
    refresh();
}

// ---- events ----

void VXListAttributesEditorView::keyDown(const pf::ui::KeyEvent& event)
{
    switch (event.key) {
    case pf::ui::Key::Up: decrementListLevel(); break;
    case pf::ui::Key::Down: incrementListLevel(); break;
    case pf::ui::Key::Tab: selectNextKeyView(); break;
    default: pf::ui::View::keyDown(event); break;
    }
}

void VXListAttributesEditorView::mouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    const double y = event.location.y - strikeOffsets_;
    if (y < 0)
        return;
    double bound = kStrikeGap;
    // Goes up from the last strike with the same gap and heights as positionStrikes; the two must
    // stay in step or clicks pick the wrong level. With an offset of 186 and heights of 20, a
    // click at y 210 becomes 24, misses 2 to 22 and falls in 22 to 42, which is index 7, level
    // eight.
    for (size_t i = strikes_.size(); i-- > 0;) {
        const double height = strikes_[i]->advance().height;
        if (y >= bound && y < bound + height) {
            setSelectedLevel(i);
            return;
        }
        bound += height;
    }
}

void VXListAttributesEditorView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kLevelsBackgroundColour, dark ? uint32_t(VXInterfaceColorDark) : 0u));
    context.fillRect(bounds());
    context.saveGState();
    // The background above fills the unshifted view; from here on the drawing is in the strikes'
    // own coordinates.
    context.translate(0, strikeOffsets_);
    const uint32_t darkBit = dark ? kDarkRenderOption : 0;
    for (size_t i = 0; i < strikes_.size(); ++i) {
        // The band is filled before the strike draws, as it would cover the text otherwise.
        if (i == selectedLevel_) {
            if (isFocused_) {
                const pf::ui::AccentColor accent = pf::ui::Appearance::accentColor();
                // The selection colour: the accent lightened, as selected text shows.
                context.setFillColor(0.6 + 0.4 * accent.red / 65535.0 * 0.6, 0.6 + 0.4 * accent.green / 65535.0 * 0.6,
                                     0.6 + 0.4 * accent.blue / 65535.0, 1.0);
            } else {
                context.setFillColor(0.831, 0.831, 0.831, 1.0);
            }
            const pf::Rect at = strikes_[i]->bounds();
            context.fillRect(pf::makeRect(0, at.origin.y, bounds().size.width, at.size.height));
        }
        context.saveGState();
        strikes_[i]->drawStrikeBackground(&context, bounds(), kBackgroundRenderOptions | darkBit, nullptr);
        context.restoreGState();
        context.saveGState();
        strikes_[i]->drawStrike(&context, bounds(), kStrikeRenderOptions | darkBit, nullptr);
        context.restoreGState();
    }
    context.restoreGState();
}
