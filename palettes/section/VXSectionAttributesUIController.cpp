/*
 * Builds a column of controls for one section's attributes, fills them from the target editor and
 * turns user actions into key and value pairs sent back to that editor. Reading runs from adjust
 * through adjustToAttributes to the column and line numbering parts. Writing runs from a control's
 * action through a check, a parse where text was typed, and then send. The controls are made on
 * the first call of surface, so code that can run earlier tests surface_ first. Two pieces of
 * shared state steer the writing: controlsOn_, set at each refill, and shownText_, which tells
 * typed text from text the inspector wrote.
 */
#include "palettes/section/VXSectionAttributesUIController.h"

#include "controls/formatters/VXMeasureRefusal.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/views/VXLabelView.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "controls/views/VXParagraphStepper.h"
#include "palettes/section/VXSectionStartOnPopup.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <functional>

namespace {

constexpr double sapRowHeight = 22;
constexpr double sapRowStep = 30;
constexpr double sapInset = 8;
constexpr double sapValueX = 96;

// Rows counted from the top of the surface, whose coordinates grow upwards.
pf::Rect sapRowRect(double row, double x, double width)
{
    // Row 0 has its top edge 8 below the surface's top, so its rectangle starts at SurfaceHeight -
    // 30; row 8 has it at 248 and starts at SurfaceHeight - 270.
    const double top = sapInset + row * sapRowStep;
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - sapRowHeight, width, sapRowHeight);
}

// The whole number a text starts with; none when it starts with none.
std::optional<int64_t> sapTypedInteger(const QString& text)
{
    bool ok = false;
    // Both conversions need the whole trimmed text to be a number: "12" ends here, "2.7" goes on
    // to the second and gives 2, and "3 columns" gives none.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    const double number = text.trimmed().toDouble(&ok);
    // The bounds lie just inside the int64_t range, since converting a double beyond it is
    // undefined; infinity and NaN fail them too.
    if (ok && number >= -9.2e18 && number <= 9.2e18)
        return int64_t(number);
    return std::nullopt;
}

} // namespace

VXSectionAttributesUIController::VXSectionAttributesUIController()
{
    formatter_ = VXMeasureUnitFormatter::create();
    // The callback captures this, so the token is kept for the destructor. A notification that
    // comes before the surface exists does nothing.
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
}

VXSectionAttributesUIController::~VXSectionAttributesUIController()
{
    // A callback left in the default notification centre would run on a destroyed controller at
    // the next change of units.
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
    // A surface lent to a palette's heap is the heap's to remove; ours stays ours.
    if (surface_ && surface_->superview())
        surface_->removeFromSuperview().release();
}

void VXSectionAttributesUIController::setTargetEditor(VXSectionAttributesUIClient* editor)
{
    targetEditor_ = editor;
    // The popup's edit item depends on the editor, so it is set up again for the new one. The
    // values are not refreshed here: callers follow with adjust, as VXSectionPalette does.
    if (surface_)
        setupLineNumberingPopup();
}

void VXSectionAttributesUIController::setupLineNumberingPopup()
{
    // The edit item is offered where an editor is set and says it can edit the numbering
    // attributes. lineNumbering_ is used without a check, so buildSurface must have made it by
    // now.
    const bool editable = targetEditor_ && targetEditor_->canEditLineNumberingAttributes();
    lineNumbering_->setupWithEnumClass(VXLineNumberingRestartMode::enumClassInfo(), VXLocalizedString("None"), true,
                                       editable ? VXLocalizedString("Edit Attributes...") : QString());
}

void VXSectionAttributesUIController::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    adjust();
}

// ---- the surface ----

pf::ui::View* VXSectionAttributesUIController::surface()
{
    // The order matters: buildSurface sets surface_, and adjust returns at once without it. The
    // adjust gives the new controls their first values; later calls just return the same view.
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_;
}

void VXSectionAttributesUIController::buildSurface()
{
    keptSurface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    surface_ = keptSurface_.get();
    auto label = [this](double row, double x, double width, const char* text) {
        surface_->addSubview(std::make_unique<VXLabelView>(sapRowRect(row, x, width), VXLocalizedString(text), 11, false));
    };
    auto field = [this](double row, double x, double width, std::function<void()> action) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface_->addSubview(std::make_unique<pf::ui::TextField>(sapRowRect(row, x, width))));
        // Return ends the editing too: one signal, so one step per entry.
        made->didEndEditing = std::move(action);
        return made;
    };
    auto stepper = [this](double row, double x, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(
            surface_->addSubview(std::make_unique<VXParagraphStepper>(sapRowRect(row, x, VXParagraphStepper::Width))));
        made->action = std::move(action);
        return made;
    };

    label(0, sapInset, 85, "Start");
    sectionStartOn_ = static_cast<VXSectionStartOnPopup*>(
        surface_->addSubview(std::make_unique<VXSectionStartOnPopup>(sapRowRect(0, sapValueX, 130))));
    sectionStartOn_->action = [this](pf::ui::PopUpButton&) { sectionStartOnAction(); };

    label(1, sapInset, 85, "Columns");
    columnCountField_ = field(1, sapValueX, 42, [this] { columnCountFieldAction(); });
    columnCountStepper_ = stepper(1, sapValueX + 43, [this] { columnCountStepperAction(); });
    columnCountStepper_->setMinimumMaximumIncrement(1, MaximumColumnCount + 1, 1);
    balanceColumns_ = static_cast<VXCheckboxButton*>(surface_->addSubview(
        std::make_unique<VXCheckboxButton>(sapRowRect(1, 156, 75), VXLocalizedString("Balance"))));
    balanceColumns_->setAction([this](VXBlockBasedButton&) { balanceColumnsAction(); });

    label(2, sapInset, 85, "Column order");
    columnOrder_ = static_cast<VXColumnOrderPopup*>(
        surface_->addSubview(std::make_unique<VXColumnOrderPopup>(sapRowRect(2, sapValueX, 130))));
    columnOrder_->action = [this](pf::ui::PopUpButton&) { columnOrderAction(); };

    label(3, sapInset, 85, "Space above");
    spaceAbove_ = field(3, sapValueX, 56, [this] { spaceAboveColumnAction(); });

    label(4, sapInset, 85, "Gutter");
    gutterWidthField_ = field(4, sapValueX, 56, [this] { gutterWidthFieldAction(); });
    gutterWidthStepper_ = stepper(4, sapValueX + 57, [this] { gutterWidthStepperAction(); });
    // The stepper counts in points whatever unit the field beside it shows, so one step is one
    // point.
    gutterWidthStepper_->setMinimumMaximumIncrement(0, 1000, 1);

    gutterLine_ = static_cast<VXStrokeAttributesPickerButton*>(
        surface_->addSubview(std::make_unique<VXStrokeAttributesPickerButton>(sapRowRect(5, sapInset, 219))));
    gutterLine_->setMainTitle(VXLocalizedString("Gutter Line"));
    gutterLine_->setNoneTitle(VXLocalizedString("No line"));
    gutterLine_->setAction([this](VXBlockBasedButton&) { gutterLineAction(); });

    label(6, sapInset, 40, "Top");
    gutterTop_ = field(6, 48, 56, [this] { gutterLineTopDistanceAction(); });
    label(6, 118, 50, "Bottom");
    gutterBottom_ = field(6, 171, 56, [this] { gutterLineBottomDistanceAction(); });

    background_ = static_cast<VXFillAttributesPickerButton*>(
        surface_->addSubview(std::make_unique<VXFillAttributesPickerButton>(sapRowRect(7, sapInset, 219))));
    background_->setMainTitle(VXLocalizedString("Column Background"));
    background_->setNoneTitle(VXLocalizedString("No background"));
    background_->setAction([this](VXBlockBasedButton&) { backgroundColorAction(); });

    label(8, sapInset, 85, "Line numbers");
    lineNumbering_ = static_cast<VXEnumPopup*>(
        surface_->addSubview(std::make_unique<VXEnumPopup>(sapRowRect(8, sapValueX, 130))));
    setupLineNumberingPopup();
    lineNumbering_->action = [this](pf::ui::PopUpButton&) { lineNumberingAction(); };
}

// ---- showing ----

void VXSectionAttributesUIController::adjust()
{
    if (!surface_)
        return;
    pf::Ref<VXEffectiveSectionAttributes> attributes = targetEditor_ ? targetEditor_->getCurrentSectionAttributes() : nullptr;
    if (!attributes) {
        // No editor, or one that is blocked: a section of neutral values, off.
        adjustToAttributes(nullptr, false);
        return;
    }
    adjustToAttributes(attributes.get(), enabled_);
}

void VXSectionAttributesUIController::adjustToAttributes(const VXEffectiveSectionAttributes* a, bool enable)
{
    // canSend reads this flag, so most actions that arrive while the controls are off send
    // nothing. It differs from enabled_, which can stay true when the editor gives no attributes.
    controlsOn_ = enable;
    sectionStartOn_->setEnabled(enable);
    sectionStartOn_->setEnumValue(VXSectionStartOn::sectionStartOnWithValue(a ? a->sectionStartOn() : 0));
    const int64_t count = a ? int64_t(a->columnCount()) : 1;
    columnCountField_->setEditable(enable);
    showText(columnCountField_, QString::number(count));
    columnCountStepper_->setEnabled(enable);
    columnCountStepper_->setDoubleValue(double(count));
    spaceAbove_->setEditable(enable);
    showMeasure(spaceAbove_, a ? a->spaceAboveColumns() : 0);
    columnOrder_->setEnabled(enable);
    columnOrder_->setColumnOrder(a ? VXColumnOrder::columnOrderWithValue(a->columnOrder()) : VXColumnOrder::leftToRight());
    adjustColumns(a, enable);
    background_->setEnabled(enable);
    background_->setFillAttributes(
        a ? VXFillAttributes::fillAttributesWithBackgroundColor(a->backgroundColor()).get()
          : VXFillAttributes::fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(1), VXColor::colorWithWhite(1).get()).get());
    adjustLineNumbering(a);
}

void VXSectionAttributesUIController::adjustColumns(const VXEffectiveSectionAttributes* a, bool enable)
{
    // One column has no gutter and nothing to balance.
    const bool columns = a && a->columnCount() >= 2;
    // With one column the gutter controls go off and show 0, whatever gutter values the section
    // still holds; with two or more they follow enable.
    gutterWidthField_->setEditable(enable && columns);
    showMeasure(gutterWidthField_, columns ? a->gutterWidth() : 0);
    gutterWidthStepper_->setEnabled(enable && columns);
    gutterWidthStepper_->setDoubleValue(columns ? a->gutterWidth() : 0);
    gutterLine_->setEnabled(enable && columns);
    VXStrokeType* none = VXStrokeType::strokeTypeWithValue(0);
    if (columns && a->gutterLineType() != 0) {
        std::vector<pf::Ref<VXColor>> colors;
        if (a->gutterLineColor())
            colors.emplace_back(a->gutterLineColor());
        gutterLine_->setStrokeAttributes(VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(
                                             {pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(a->gutterLineType()))},
                                             {a->gutterLineWidth()}, colors)
                                             .get());
    } else {
        gutterLine_->setStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(none).get());
    }
    balanceColumns_->setEnabled(enable && columns);
    balanceColumns_->setOn(columns ? a->balanceColumns() : true);

    // The end distances belong to the line, not to the gutter: three columns with line type 0
    // leave the width editable but show both distances as 0 and locked.
    const bool line = columns && a->gutterLineType() != 0;
    gutterTop_->setEditable(enable && line);
    showMeasure(gutterTop_, line ? a->gutterLineTopDistance() : 0);
    gutterBottom_->setEditable(enable && line);
    showMeasure(gutterBottom_, line ? a->gutterLineBottomDistance() : 0);
}

void VXSectionAttributesUIController::adjustLineNumbering(const VXEffectiveSectionAttributes* a)
{
    if (!a) {
        lineNumbering_->setEnabled(false);
        lineNumbering_->selectItemAtIndex(0);
        if (lineNumberingPanel_)
            lineNumberingPanel_->adjust(false);
        return;
    }
    // The line numbers stay choosable while the rest is off.
    lineNumbering_->setEnabled(true);
    VXLineNumberingAttributes* numbering = a->lineNumberingAttributes();
    // Attributes without a restart mode are shown like a section without numbering, by the item at
    // index 0.
    if (numbering && numbering->restartMode())
        lineNumbering_->setEnumValue(numbering->restartMode());
    else
        lineNumbering_->selectItemAtIndex(0);
    if (lineNumberingPanel_)
        lineNumberingPanel_->adjust(enabled_);
}

void VXSectionAttributesUIController::showMeasure(pf::ui::TextField* field, double points)
{
    showText(field, formatter_->stringForObjectValue(VXFloat::floatWithNumber(points).get()));
}

void VXSectionAttributesUIController::showText(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    // The record is replaced each time the inspector writes the field. Text put in by another
    // route would look like typing to isUnchanged.
    shownText_[field] = text;
}

bool VXSectionAttributesUIController::isUnchanged(const pf::ui::TextField* field) const
{
    const auto it = shownText_.find(field);
    // The comparison is by text, not by value: with "3" shown, "3.0" counts as changed. A field
    // with no record counts as changed too.
    return it != shownText_.end() && it->second == field->stringValue();
}

void VXSectionAttributesUIController::measureUnitsChanged()
{
    if (!surface_)
        return;
    // A value the new unit writes the same would not redraw; this one never is.
    for (pf::ui::TextField* field : {gutterWidthField_, gutterTop_, gutterBottom_, spaceAbove_})
        field->setStringValue(QStringLiteral("55555"));
    // The placeholder went in without showText, so adjust must follow at once to restore both the
    // text and its record. The column count has no unit and is left out above.
    adjust();
}

// ---- the actions ----

void VXSectionAttributesUIController::send(const QString& key, const pf::Ref<pf::Object>& value)
{
    // There is no check here, so each caller must first make sure there is a target editor. The
    // editor has the inspector read the section again, so a caller that needs the old values must
    // copy them before sending.
    targetEditor_->setCurrentSectionAttribute(key, value);
}

void VXSectionAttributesUIController::refuse()
{
    VXInterfaceServices::shared().beep();
    // The refill writes the count in force over both the field and the stepper, so neither keeps
    // the refused number.
    adjust();
}

std::optional<double> VXSectionAttributesUIController::typedMeasure(pf::ui::TextField* field, double least, double most) const
{
    // Three checks run in turn: the strict reading of the text, the conversion, then the range.
    // Each failure shows its message at the field, so callers follow with adjust and not with
    // refuse, which would add a beep of its own.
    if (const QString why = VXStrictMeasureRefusal(*formatter_, field->stringValue()); !why.isEmpty()) {
        VXRefuseTypedMeasure(*field, why);
        return std::nullopt;
    }
    pf::Ref<pf::Object> value;
    QString error;
    if (!formatter_->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value) {
        VXRefuseTypedMeasure(*field, VXMeasureReadingRefusal(*formatter_, field->stringValue()));
        return std::nullopt;
    }
    auto* number = pf::as<VXFloat>(value.get());
    const double points = number ? number->number() : pf::doubleValue(value.get(), 0);
    // The limits are in points as well. The default limits let a negative distance pass, while a
    // least of 0, as the gutter width has, refuses it.
    if (const QString outside = VXMeasureRangeRefusal(*formatter_, points, least, most); !outside.isEmpty()) {
        VXRefuseTypedMeasure(*field, outside);
        return std::nullopt;
    }
    return points;
}

void VXSectionAttributesUIController::sendMeasure(pf::ui::TextField* field, const QString& key)
{
    // Leaving a field without typing in it changes nothing.
    if (!canSend() || isUnchanged(field))
        return;
    // No limits are given, so the space above and the two line distances may be negative.
    const std::optional<double> points = typedMeasure(field);
    if (!points) {
        adjust();
        return;
    }
    send(key, VXFloat::floatWithNumber(*points));
}

void VXSectionAttributesUIController::setCurrentColumnCount(int64_t count)
{
    if (!canSend())
        return;
    pf::Ref<VXEffectiveSectionAttributes> current = targetEditor_->getCurrentSectionAttributes();
    if (!current)
        return;
    // The old count is copied before anything is sent, since the test for a first split further
    // down needs it.
    const int64_t before = int64_t(current->columnCount());
    // With 3 columns in force, typing "3.4" differs from the shown text, reads as 3 and is refused
    // here, which writes "3" back.
    if (count < 1 || count > MaximumColumnCount || count == before) {
        refuse();
        return;
    }
    // Going from 1 to 3 columns sends the count and then the editor's default order, if it has
    // one. Going from 3 to 4 sends the count alone, so an order the user chose stays.
    send(kColumnCountOverride, pf::numUnsigned(uint64_t(count)));
    // Columns of a right-to-left text run from the right.
    if (before == 1)
        if (VXColumnOrder* order = targetEditor_->defaultColumnOrder())
            send(kColumnOrderKey, pf::Ref<pf::Object>(order));
}

void VXSectionAttributesUIController::columnCountFieldAction()
{
    if (!canSend() || isUnchanged(columnCountField_))
        return;
    const std::optional<int64_t> typed = sapTypedInteger(columnCountField_->stringValue());
    if (!typed) {
        refuse();
        return;
    }
    setCurrentColumnCount(*typed);
}

void VXSectionAttributesUIController::columnCountStepperAction()
{
    setCurrentColumnCount(int64_t(columnCountStepper_->doubleValue()));
}

void VXSectionAttributesUIController::balanceColumnsAction()
{
    if (canSend())
        send(kBalanceColumnOverride, pf::Ref<pf::Object>(VXBool::boolWithValue(balanceColumns_->isOn() ? 1 : 0)));
}

void VXSectionAttributesUIController::gutterWidthFieldAction()
{
    if (!canSend() || isUnchanged(gutterWidthField_))
        return;
    // The width does not go through sendMeasure because it has a lower limit of 0: typing -3 is
    // refused and the old width comes back.
    const std::optional<double> points = typedMeasure(gutterWidthField_, 0);
    if (!points) {
        adjust();
        return;
    }
    send(kColumnGutterWidthOverride, VXFloat::floatWithNumber(*points));
}

void VXSectionAttributesUIController::gutterWidthStepperAction()
{
    // No parsing is needed, as the stepper's value is already in points, and buildSurface gives it
    // limits of 0 and 1000. A typed width has no upper limit.
    if (canSend())
        send(kColumnGutterWidthOverride, VXFloat::floatWithNumber(gutterWidthStepper_->doubleValue()));
}

void VXSectionAttributesUIController::gutterLineAction()
{
    VXStrokeAttributes* applied = gutterLine_->appliedStrokeAttributes();
    if (!canSend() || !applied)
        return;
    // Only the parts that changed, type first, so that a line that appears
    // gets its type before its width and colour.
    if (!applied->types().empty())
        send(kColumnGutterLineTypeOverride, pf::Ref<pf::Object>(applied->types().front()));
    // An empty list means that part was left alone: changing just the colour sends one key, not
    // three. The first entry of each list is the one used, as the gutter has a single line.
    if (!applied->widths().empty())
        send(kColumnGutterLineWidthOverride, VXFloat::floatWithNumber(applied->widths().front()));
    if (!applied->colors().empty())
        send(kColumnGutterLineColorOverride, pf::Ref<pf::Object>(applied->colors().front()));
}

void VXSectionAttributesUIController::gutterLineTopDistanceAction()
{
    sendMeasure(gutterTop_, kColumnGutterLineTopDistanceOverride);
}

void VXSectionAttributesUIController::gutterLineBottomDistanceAction()
{
    sendMeasure(gutterBottom_, kColumnGutterLineBottomDistanceOverride);
}

void VXSectionAttributesUIController::backgroundColorAction()
{
    VXFillAttributes* fill = background_->fillAttributes();
    if (!canSend() || !fill)
        return;
    // A fill that gives no background colour sends nothing.
    if (pf::Ref<VXBackgroundColor> background = fill->asBackgroundColor())
        send(kColumnBackColorOverride, background);
}

void VXSectionAttributesUIController::columnOrderAction()
{
    if (VXColumnOrder* order = columnOrder_->columnOrder(); canSend() && order)
        send(kColumnOrderKey, pf::Ref<pf::Object>(order));
}

void VXSectionAttributesUIController::sectionStartOnAction()
{
    if (VXEnum* start = sectionStartOn_->enumValue(); canSend() && start)
        send(kSectionStartOnKey, pf::Ref<pf::Object>(start));
}

void VXSectionAttributesUIController::spaceAboveColumnAction() { sendMeasure(spaceAbove_, kSpaceAboveColumns); }

void VXSectionAttributesUIController::lineNumberingAction()
{
    // The test is for an editor and not canSend, because this popup stays in use while the other
    // controls are off.
    if (!targetEditor_)
        return;
    pf::Ref<VXEffectiveSectionAttributes> current = targetEditor_->getCurrentSectionAttributes();
    if (!current)
        return;
    if (lineNumbering_->editItemSelected()) {
        // The popup goes back to the mode in force; the panel edits the rest.
        adjustLineNumbering(current.get());
        // The panel is made at its first use, with this controller as its owner: it reads and
        // writes the numbering through the owner functions below.
        if (!lineNumberingPanel_)
            lineNumberingPanel_ = std::make_unique<VXLineNumberingAttributesPanel>(*this);
        lineNumberingPanel_->showPanel();
        return;
    }
    auto* mode = pf::as<VXLineNumberingRestartMode>(lineNumbering_->enumValue());
    // No mode means the item without numbering was chosen, so the section's numbering is taken
    // away.
    if (!mode) {
        send(kLineNumbering, VXLineNumbering::noLineNumbering());
        return;
    }
    // A section without numbering starts from the default numbering.
    pf::Ref<VXLineNumberingAttributes> base = current->lineNumberingAttributes();
    if (!base)
        base = VXLineNumberingAttributes::defaultLineNumberingAttributes();
    // Just the restart mode is replaced, so a section that has numbering keeps its other settings
    // when the user switches between modes.
    send(kLineNumbering, VXLineNumbering::lineNumberingWithAttributes(base->lineNumberingAttributesBySettingRestartMode(mode)));
}

// ---- the line numbering panel's owner ----

pf::Ref<VXLineNumbering> VXSectionAttributesUIController::getCurrentLineNumbering()
{
    pf::Ref<VXEffectiveSectionAttributes> current = targetEditor_ ? targetEditor_->getCurrentSectionAttributes() : nullptr;
    if (!current)
        return VXLineNumbering::noLineNumbering();
    return VXLineNumbering::lineNumberingWithAttributes(pf::Ref<VXLineNumberingAttributes>(current->lineNumberingAttributes()));
}

void VXSectionAttributesUIController::setCurrentLineNumbering(const pf::Ref<VXLineNumbering>& numbering)
{
    // As in lineNumberingAction, enabled_ is not tested. What is needed is an editor for send to
    // use, and attributes, which a blocked editor does not give.
    if (targetEditor_ && targetEditor_->getCurrentSectionAttributes())
        send(kLineNumbering, numbering);
}

void VXSectionAttributesUIController::setCurrentLineNumberingStartAt(int64_t startAt)
{
    // The start number goes under its own key, apart from the numbering, so changing it does not
    // send the other settings again.
    if (targetEditor_ && targetEditor_->getCurrentSectionAttributes())
        send(kLineNumberingStartAt, pf::num(startAt));
}

bool VXSectionAttributesUIController::canModifyStartAt() { return targetEditor_ && targetEditor_->canModifyStartAt(); }

int64_t VXSectionAttributesUIController::lineNumberingStartAt()
{
    pf::Ref<VXEffectiveSectionAttributes> current = targetEditor_ ? targetEditor_->getCurrentSectionAttributes() : nullptr;
    return current ? current->lineNumberingStartAt() : 1;
}
