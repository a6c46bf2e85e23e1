/*
 * Lays out the controls once, then stands between them and the table editor. The controller asks
 * its questions through the ForUIController methods, which forward to table_, while the style row
 * works through styles_. loadContent has to run before adjust has any effect; adjust then brings
 * the editor's state back into the edge selector, the style row and the controller together. No
 * table attribute is cached here, so what the controls show is as fresh as the last adjust. Either
 * pointer may be null: reads then give empty or zero values and writes do nothing.
 */
#include "palettes/popovers/VXTableAttributesPopover.h"

#include "table-editing/editor/VXTableStyleUIClient.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/ui/View.h"

namespace {

// Rows are 30 apart and their controls 22 high by default, which leaves a gap of 8 between
// neighbours.
constexpr double kTapoInset = 8;
constexpr double kTapoRowStep = 30;
constexpr double kTapoSideWidth = 180;
// The style row, then the table controls' eleven rows.
constexpr double kTapoTableHeight = 12 * kTapoRowStep + 2 * kTapoInset;
// The side column stacks these two panes: 7 * 30 + 16 = 226 and 5 * 30 + 8 = 158, together 384,
// slightly more than the table pane's 12 * 30 + 16 = 376.
constexpr double kTapoPaddingsHeight = 7 * kTapoRowStep + 2 * kTapoInset;
constexpr double kTapoHeadersHeight = 5 * kTapoRowStep + kTapoInset;

// Rows count down from the top while y grows upward, so both the row's offset and the control's
// height come off the view's height. In the 376 high table pane row 0 gives y = 376 - 8 - 0 - 22 =
// 346 and row 1 gives 316. A taller control keeps its top at the row's top and reaches down over
// the rows below.
pf::Rect tapoRowRect(double viewHeight, double row, double x, double width, double height = 22)
{
    return pf::makeRect(x, viewHeight - kTapoInset - row * kTapoRowStep - height, width, height);
}

} // namespace

// The controller gets its owner before loadContent builds any controls, so a question asked while
// building already has someone to answer it.
VXTableAttributesPopover::VXTableAttributesPopover() { controller_.setOwner(this); }

VXTableAttributesPopover::~VXTableAttributesPopover() = default;

// Only stores the pointers: controls already showing keep their old values until adjust runs,
// which willShowPopover does for a new showing. The two are tested separately, so one may be null
// without the other.
void VXTableAttributesPopover::setTableEditor(VXTableUIClient* table, VXTableStyleUIClient* styles)
{
    table_ = table;
    styles_ = styles;
}

// Ownership leaves with the returned view, but content_ and the control pointers go on pointing
// into it; that is how adjust reaches the controls while the popover shows.
std::unique_ptr<pf::ui::View> VXTableAttributesPopover::popoverContentView()
{
    if (!content_)
        loadContent();
    return std::move(ownedContent_);
}

// Lends the view instead of handing it over. The first call also runs adjust, because no showing
// has filled the controls yet; later calls return the view as it stands.
pf::ui::View* VXTableAttributesPopover::contentForTesting()
{
    if (!content_) {
        loadContent();
        adjust();
    }
    return content_;
}

// The table's controls at the left under the style row; the cells' paddings
// and corners and the header and footer counts, which the palette puts in
// popovers of their own, in a column beside them.
void VXTableAttributesPopover::loadContent()
{
    const double tableWidth = VXTPaletteHeap::SurfaceWidth;
    // The larger of 376 and 384, so the content is 384 high. Panes are placed against the top: the
    // table pane starts at y = 8, the paddings at 158 and the headers at 0.
    const double height = std::max(kTapoTableHeight, kTapoPaddingsHeight + kTapoHeadersHeight);
    ownedContent_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, tableWidth + kTapoSideWidth, height));
    content_ = ownedContent_.get();
    pf::ui::View* table = content_->addSubview(
        std::make_unique<pf::ui::View>(pf::makeRect(0, height - kTapoTableHeight, tableWidth, kTapoTableHeight)));
    pf::ui::View* paddings = content_->addSubview(std::make_unique<pf::ui::View>(
        pf::makeRect(tableWidth, height - kTapoPaddingsHeight, kTapoSideWidth, kTapoPaddingsHeight)));
    pf::ui::View* headers = content_->addSubview(std::make_unique<pf::ui::View>(
        pf::makeRect(tableWidth, height - kTapoPaddingsHeight - kTapoHeadersHeight, kTapoSideWidth, kTapoHeadersHeight)));

    // Across the style row the combo takes x 8 to 133 and the buttons 137 to 167, 169 to 199 and
    // 201 to 231, so widening one means moving those to its right.
    styleCombo_ = static_cast<VXStyleNameCombo*>(
        table->addSubview(std::make_unique<VXStyleNameCombo>(tapoRowRect(kTapoTableHeight, 0, kTapoInset, 125))));
    styleCombo_->setAction([this](VXStyleNameCombo&) { styleNameCombo(); });
    // The helper itself captures by reference and is used only within this call. The click handler
    // it stores outlives the call, so that one copies this and the member pointer.
    auto button = [&](double x, double width, const char* title, void (VXTableAttributesPopover::*action)()) {
        return static_cast<VXBlockBasedButton*>(table->addSubview(VXMakePanelButton(
            tapoRowRect(kTapoTableHeight, 0, x, width), VXLocalizedString(title), false, [this, action] { (this->*action)(); })));
    };
    saveButton_ = button(137, 30, "Save", &VXTableAttributesPopover::saveStyleButton);
    newButton_ = button(169, 30, "New", &VXTableAttributesPopover::newStyleButton);
    deleteButton_ = button(201, 30, "Delete", &VXTableAttributesPopover::deleteStyleButton);

    // Starts at row 1, below the style row. The edge selector does not exist yet here, so the
    // border methods have to test edgeSelector_ as well as table_.
    controller_.buildControls(table, 1, paddings, headers);
    // Beside the border picker, the lines it edits.
    edgeSelector_ = static_cast<VXTableEdgeSelector*>(
        table->addSubview(std::make_unique<VXTableEdgeSelector>(tapoRowRect(kTapoTableHeight, 6, kTapoInset, 68, 68))));
    edgeSelector_->setTarget(this);
}

// The flag speaks for the whole selection but the returned style is only the first one, so with
// several tables selected it can be true because of another table. It is cleared first so that the
// early return leaves it false.
pf::Ref<pf::Object> VXTableAttributesPopover::currentStyle(bool* overridden) const
{
    *overridden = false;
    if (!styles_)
        return nullptr;
    pf::Ref<pf::Array> changed;
    pf::Ref<pf::Array> selected = styles_->selectedTableStyles(&changed);
    *overridden = changed && changed->count() > 0;
    return selected && selected->count() ? pf::Ref<pf::Object>(selected->objectAtIndex(0)) : nullptr;
}

void VXTableAttributesPopover::adjust()
{
    if (!content_)
        return;
    bool vertical = false, horizontal = false;
    if (table_)
        table_->hasEdgesVerticalHorizontal(&vertical, &horizontal);
    // The editor reports vertical first and the selector takes horizontal first, hence the changed
    // order. Without a table both are false.
    edgeSelector_->setVisbleHorizontalVertical(horizontal, vertical);

    VXStyleEnvironment* environment = styles_ ? styles_->styleEnvironment() : nullptr;
    VXStyleSetStyleArray* list = environment && environment->styleSet() ? environment->styleSet()->tableStylesArray() : nullptr;
    std::vector<pf::Ref<VXStyle>> shown;
    // Stays false when there is no list, which also keeps the delete button's count test below
    // from reading a null list.
    bool listHoldsCurrent = false;
    bool overridden = false;
    pf::Ref<pf::Object> current = currentStyle(&overridden);
    for (size_t i = 0; list && i < list->count(); ++i) {
        shown.emplace_back(list->styleAtIndex(i));
        // Matched by identity, not by name: an equal copy of a listed style does not count as
        // being in the list.
        listHoldsCurrent = listHoldsCurrent || list->styleAtIndex(i) == current.get();
    }
    styleCombo_->setStyleList(std::move(shown));
    styleCombo_->setSelectedStyleHasOverrides(current, overridden);
    styleCombo_->setEnabled(styles_ != nullptr);
    saveButton_->setEnabled(overridden);
    // The last style of the set stays.
    deleteButton_->setEnabled(listHoldsCurrent && list->count() > 1);
    newButton_->setEnabled(styles_ != nullptr);
    controller_.adjust();
}

// ---- the popover's own controls ----

void VXTableAttributesPopover::border_edgeSelector(VXTableEdgeSelector&) { controller_.adjust(); }

// adjust runs even when nothing could be applied, so the combo goes back to the style the table
// really has.
void VXTableAttributesPopover::styleNameCombo()
{
    if (auto* style = styles_ ? dynamic_cast<VXTableStyle*>(styleCombo_->selectedStyle()) : nullptr)
        styles_->applyTableStyle(style);
    adjust();
}

void VXTableAttributesPopover::saveStyleButton()
{
    if (!styles_ || !styles_->hasTableStyleChanges())
        return;
    styles_->saveTableStyleChanges();
    adjust();
}

// The selected table's style is offered as the model for the new one; it is null when no table
// style is selected. adjust has to come before the name is edited, so that the combo has been
// refilled from the changed set by then.
void VXTableAttributesPopover::newStyleButton()
{
    if (!styles_)
        return;
    bool overridden = false;
    pf::Ref<pf::Object> current = currentStyle(&overridden);
    styles_->createNewTableStyleWithSuggestedStyleOpenEditor(dynamic_cast<VXTableStyle*>(current.get()), false);
    adjust();
    // The new style's name is typed at once.
    styleCombo_->editName();
}

// Looks the current style up in the set's list by identity and does nothing when it is not there.
// The reference in current keeps the style alive while it is taken out.
void VXTableAttributesPopover::deleteStyleButton()
{
    VXStyleEnvironment* environment = styles_ ? styles_->styleEnvironment() : nullptr;
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set || !set->tableStylesArray())
        return;
    bool overridden = false;
    pf::Ref<pf::Object> current = currentStyle(&overridden);
    VXStyleSetStyleArray* list = set->tableStylesArray();
    for (size_t i = 0; i < list->count(); ++i)
        if (list->styleAtIndex(i) == current.get()) {
            // The removal is bracketed as one modification of the set. The loop ends right after
            // it, since the indexes behind the removed style have shifted.
            set->startModification();
            list->deleteStyleAtIndex(i);
            set->endModification();
            adjust();
            return;
        }
}

// ---- what the controls ask, answered by the table editor ----

bool VXTableAttributesPopover::uiEnabledForUIControllr(VXTableAttributesUIController*) { return true; }

VXGridSize VXTableAttributesPopover::tableGridSizeForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->tableGridSize() : VXGridSize{};
}

void VXTableAttributesPopover::setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController*)
{
    if (!table_)
        return;
    table_->setTableGridSize(size);
    adjust();
}

VXGridSize VXTableAttributesPopover::tableSelectionGridSizeForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->tableSelectionGridSize() : VXGridSize{};
}

// The width is given to the controls as an absolute measure, even if it was set as a relative one.
pf::Ref<pf::Object> VXTableAttributesPopover::tableSelectionPointWidthForUIController(VXTableAttributesUIController*)
{
    if (!table_)
        return nullptr;
    return VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(table_->tableSelectionPointWidth());
}

// Takes a measure or a plain number and ignores other kinds. The editor's second argument says
// whether the value is relative: a relative measure of 0.5 arrives as (0.5, true), the number 120
// as (120, false). No adjust follows.
void VXTableAttributesPopover::setTableSelectionPointWidthForUIController(const pf::Object* width,
                                                                          VXTableAttributesUIController*)
{
    if (!table_ || !width)
        return;
    if (auto* measure = dynamic_cast<const VXAbsorelativeFloat*>(width))
        table_->setTableSelectionPointWidth(measure->value(), !measure->isAbsolute());
    else if (dynamic_cast<const pf::Number*>(width))
        table_->setTableSelectionPointWidth(pf::doubleValue(width, 0), false);
}

double VXTableAttributesPopover::relativeTablePositionForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->relativeTablePosition() : 0;
}

// Unlike most writes here this one does not read the controls again.
void VXTableAttributesPopover::setRelativeTablePositionForUIController(double position, VXTableAttributesUIController*)
{
    if (table_)
        table_->setRelativeTablePosition(position);
}

pf::Ref<pf::Dictionary> VXTableAttributesPopover::tableConfigurationAttributesForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->tableConfigurationAttributes() : nullptr;
}

void VXTableAttributesPopover::addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                                              VXTableAttributesUIController*)
{
    if (!table_)
        return;
    table_->addTableConfigurationAttributes(attributes);
    adjust();
}

pf::Ref<pf::Dictionary> VXTableAttributesPopover::tableStylingAttributesForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->tableStylingAttributes() : nullptr;
}

void VXTableAttributesPopover::addTableStylingAttributesForUIController(const pf::Dictionary* attributes,
                                                                        VXTableAttributesUIController*)
{
    if (!table_)
        return;
    table_->addTableStylingAttributes(attributes);
    adjust();
}

pf::Ref<pf::Dictionary> VXTableAttributesPopover::multicellAttributesForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->multicellAttributes() : nullptr;
}

void VXTableAttributesPopover::addMulticellellAttributesForUIController(const pf::Dictionary* attributes,
                                                                        VXTableAttributesUIController*)
{
    if (!table_)
        return;
    table_->addMulticellAttributes(attributes);
    adjust();
}

// Reads the borders chosen in the edge selector, the same set applyTableBordersForUIController
// writes, so the picker shows what it would change.
std::vector<pf::Ref<VXCellBorder>> VXTableAttributesPopover::cellBordersForUIController(VXTableAttributesUIController*)
{
    if (!table_ || !edgeSelector_)
        return {};
    return table_->cellBordersInBorderSet(edgeSelector_->selectedBordersSet());
}

void VXTableAttributesPopover::applyTableBordersForUIController(const BorderModification& modification,
                                                                VXTableAttributesUIController*)
{
    if (!table_ || !edgeSelector_)
        return;
    table_->applyCellBordersOnBordersInSet(modification, edgeSelector_->selectedBordersSet());
    adjust();
}

// The controls take their environment from table_, whereas the style row takes its own from
// styles_; the caller of setTableEditor has to pass two faces of the same editor for them to
// agree.
VXStyleEnvironment* VXTableAttributesPopover::styleEnvironmentForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->styleEnvironment() : nullptr;
}

pf::Ref<pf::Dictionary> VXTableAttributesPopover::tableCellCharacterAttributesForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->cellCharacterAttributes() : nullptr;
}

// A null dictionary is ignored, not taken as a request to clear the attributes.
void VXTableAttributesPopover::setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                                              VXTableAttributesUIController*)
{
    if (!table_ || !attributes)
        return;
    table_->setCellCharacterAttributes(attributes);
    adjust();
}

pf::Ref<pf::Dictionary> VXTableAttributesPopover::tableCellParagraphAttributesForUIController(VXTableAttributesUIController*)
{
    return table_ ? table_->cellParagraphAttributes() : nullptr;
}

void VXTableAttributesPopover::setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                                              VXTableAttributesUIController*)
{
    if (!table_ || !attributes)
        return;
    table_->setCellParagraphAttributes(attributes);
    adjust();
}
