/*
 * Builds the controls that edit a table and its selected cells, fills them from an owner object
 * and sends the person's changes back to it. Reading and writing are separate paths: adjust pulls
 * the state from the owner and shows it, while each control's action checks uiEnabled, or at least
 * that an owner exists, and hands over the new value. The controller keeps no copy of the table;
 * what it remembers is the text last shown in each field, so that leaving a field untouched writes
 * nothing. buildControls has to run before anything is shown, because the control pointers are set
 * there. Typed input that can't be used is dropped, and adjust brings the table's own value back.
 */
#include "palettes/tables/VXTableAttributesUIController.h"

#include "controls/formatters/VXMeasureRefusal.h"

#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/paragraph/VXParagraphAttributesButton.h"

#include "palettes/tables/VXTableAttributesUIControllerOwner.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXColorAlternationAttributes.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/formatters/VXLineThicknessCombo.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"
#include "palettes/selectors/VXCornerRadiusCornerSelector.h"
#include "palettes/selectors/VXOuterPaddingEdgeSelector.h"
#include "palettes/tables/VXTablePopups.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Rows are 30 points apart and 22 high, which leaves a gap of 8, the same as the inset at the
// edges. The fixed x positions and widths in buildControls are chosen to go with these numbers.
constexpr double tapRowHeight = 22;
constexpr double tapRowStep = 30;
constexpr double tapInset = 8;

// Rows counted from the top of the view, whose coordinates grow upwards.
pf::Rect tapRowRect(const pf::ui::View* view, double row, double x, double width, double height = tapRowHeight)
{
    // In a view 200 points high, row 0 has its top 8 points down and gets y = 200 - 8 - 22 = 170;
    // row 1 gets 140. A taller control keeps the row's top and grows downwards: height 40 in row 1
    // gives 200 - 38 - 40 = 122. Rows may be fractions. The view's height is read at the time of
    // the call, so it has to be set before the controls are built.
    const double top = tapInset + row * tapRowStep;
    return pf::makeRect(x, view->frame().size.height - top - height, width, height);
}

// A number stored as a VXFloat or a plain number; none for anything else.
std::optional<double> tapNumberOf(const pf::Object* object)
{
    // Callers pass on what a dictionary lookup returned, so a missing key arrives here as null and
    // is expected to end as no number.
    if (auto* value = pf::as<VXFloat>(object))
        return value->number();
    if (pf::as<pf::Number>(object))
        return pf::doubleValue(object, 0);
    return std::nullopt;
}

uint64_t tapUnsignedOf(const pf::Object* object)
{
    const std::optional<double> number = tapNumberOf(object);
    return number && *number > 0 ? uint64_t(*number) : 0;
}

// The first of the distinct values the cells have for the key.
pf::Object* tapFirstValue(const pf::Dictionary* cells, const QString& key)
{
    // Each key maps to an array of the distinct values found in the selected cells, so more than
    // one entry means a mixed selection. The result is a plain pointer into that array; the caller
    // has to hold the dictionary for as long as it uses the value.
    auto* values = cells ? pf::as<pf::Array>(cells->objectForKey(key)) : nullptr;
    return values && values->count() > 0 ? values->objectAtIndex(0) : nullptr;
}

// The integer a text starts with; none when it holds none.
std::optional<int64_t> tapTypedInteger(const QString& text)
{
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12 rows" gives none.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    // A second try takes decimals and exponents, cut towards zero: "3.7" gives 3 and "1e3" gives
    // 1000. The limits lie just inside the 64-bit range, because converting a double beyond it is
    // undefined; infinity and not-a-number fail the comparison too.
    const double number = text.trimmed().toDouble(&ok);
    if (ok && number >= -9.2e18 && number <= 9.2e18)
        return int64_t(number);
    return std::nullopt;
}

// The stroke the border picker shows for borders: their distinct types,
// widths and colours.
pf::Ref<VXStrokeAttributes> tapStrokeAttributesWithCellBorders(const std::vector<pf::Ref<VXCellBorder>>& borders)
{
    // The three lists are gathered independently and don't record which width went with which
    // colour. Two borders of one type and colour with widths 1 and 2 give one type, two widths and
    // one colour. With no borders all three lists stay empty.
    std::vector<pf::Ref<VXStrokeType>> types;
    std::vector<double> widths;
    std::vector<pf::Ref<VXColor>> colors;
    for (const pf::Ref<VXCellBorder>& border : borders) {
        if (!border)
            continue;
        // Types are compared by identity, which counts on strokeTypeWithValue returning the same
        // object for the same value. Colours are compared with isEqual instead, as equal colours
        // may be different objects.
        pf::Ref<VXStrokeType> type(VXStrokeType::strokeTypeWithValue(border->type()));
        if (type && std::none_of(types.begin(), types.end(), [&](const auto& t) { return t.get() == type.get(); }))
            types.push_back(type);
        if (std::find(widths.begin(), widths.end(), border->width()) == widths.end())
            widths.push_back(border->width());
        if (VXColor* color = border->color()) {
            if (std::none_of(colors.begin(), colors.end(), [&](const auto& c) { return c->isEqual(color); }))
                colors.emplace_back(color);
        }
    }
    return VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(types, widths, colors);
}

// Indexed by the integer value of Count, so the order has to follow that enumeration. Rows and
// columns have no key because they travel as a VXGridSize and not in the table's configuration.
const QString tapCountKeys[] = {QString(),
                                QString(),
                                QStringLiteral("header-row-count"),
                                QStringLiteral("footer-row-count"),
                                QStringLiteral("leading-column-count"),
                                QStringLiteral("trailing-column-count")};

} // namespace

// Just the formatters are made here. The control pointers are filled in by buildControls, which is
// why the methods that show something first ask isLoaded.
VXTableAttributesUIController::VXTableAttributesUIController()
{
    // One formatter for both cell measures, where an empty field stands for
    // a mixed selection. A negative measure is read, to be written as
    // none; the width may be absolute or a percentage.
    measureFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(
        0, false, true, 3, true);
    measureFormatter_->setSupportsNullSentinel(true);
    widthFormatter_ = VXMeasureUnitFormatter::create();
    widthFormatter_->setSupportsAbsorelative(true);
}

VXTableAttributesUIController::~VXTableAttributesUIController() = default;

// Meaningful for the header, footer, leading and trailing counts. Callers handle rows and columns
// before they get here, as those two have no configuration key.
QString VXTableAttributesUIController::keyOfCount(Count count) { return tapCountKeys[int(count)]; }

QString VXTableAttributesUIController::widthCaptionForSelectionWidth(int64_t columns)
{
    // The sign and size of the number choose the caption: 1 is a single column, 0 is no particular
    // selection, a negative number stands for the entire table, and 3 gives "Width (3 columns)".
    if (columns == 1)
        return VXLocalizedString("Width (one column)");
    if (columns == 0)
        return VXLocalizedString("Width");
    if (columns < 0)
        return VXLocalizedString("Width (entire table)");
    // The placeholder is replaced as plain text and not by a printf call, so a translation has to
    // contain exactly %lu for the number to appear.
    return VXLocalizedString("Width (%lu columns)").replace(QStringLiteral("%lu"), QString::number(columns));
}

// ---- making the controls ----

void VXTableAttributesUIController::buildControls(pf::ui::View* table, double firstRow, pf::ui::View* paddings,
                                                  pf::ui::View* headers)
{
    // A second call would add another set of controls over the first and redirect the pointers to
    // it, so it does nothing.
    if (isLoaded())
        return;
    // The parent view takes ownership of each control through addSubview, and the controller keeps
    // plain pointers. The parent views therefore have to live as long as the controller uses the
    // controls. The actions capture this, so the controller in turn has to be there whenever a
    // control fires.
    auto label = [](pf::ui::View* view, double row, double x, double width, const QString& text) {
        return static_cast<VXLabelView*>(
            view->addSubview(std::make_unique<VXLabelView>(tapRowRect(view, row, x, width), text, 11, false)));
    };
    auto field = [this](pf::ui::View* view, double row, double x, double width, std::function<void()> action) {
        auto* made = static_cast<pf::ui::TextField*>(
            view->addSubview(std::make_unique<pf::ui::TextField>(tapRowRect(view, row, x, width))));
        // Return ends the editing as well: one value sent, one step of undo.
        made->didEndEditing = std::move(action);
        return made;
    };
    // A stepper has a fixed width of its own, so callers give no width.
    auto stepper = [](pf::ui::View* view, double row, double x, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(view->addSubview(
            std::make_unique<VXParagraphStepper>(tapRowRect(view, row, x, VXParagraphStepper::Width))));
        made->action = std::move(action);
        return made;
    };
    // Lays out a caption, a field and a stepper in one row: with x = 8 the caption spans 8 to 68,
    // the field 70 to 110 and the stepper starts at 112. Both controls lead to countAction, and
    // the flag tells it which of the two holds the new value.
    auto counter = [&](pf::ui::View* view, Count count, double row, double x, const char* title) {
        label(view, row, x, 60, VXLocalizedString(title));
        countFields_[int(count)] = field(view, row, x + 62, 40, [this, count] { countAction(count, false); });
        countSteppers_[int(count)] = stepper(view, row, x + 104, [this, count] { countAction(count, true); });
        // Tables grow without an upper limit.
        countSteppers_[int(count)]->setMinimumMaximumIncrement(
            count == Count::Rows || count == Count::Columns ? 1 : 0, std::numeric_limits<double>::max(), 1);
    };

    // The table.
    counter(table, Count::Rows, firstRow, tapInset, "Rows");
    rowCountField_ = countFields_[int(Count::Rows)];
    counter(table, Count::Columns, firstRow + 1, tapInset, "Columns");
    directionButton_ = static_cast<VXDirectionButton*>(
        table->addSubview(std::make_unique<VXDirectionButton>(tapRowRect(table, firstRow, 150, 30))));
    directionButton_->setButtonAppearance(1);
    directionButton_->setAction([this](VXBlockBasedButton&) { directionButtonAction(); });
    positionCombo_ = static_cast<VXRelativeTablePositionCombo*>(
        table->addSubview(std::make_unique<VXRelativeTablePositionCombo>(tapRowRect(table, firstRow + 1, 135, 92))));
    positionCombo_->action = [this](pf::ui::ComboBox&) { positionComboAction(); };
    // The wide controls of this column end at the same right edge, 227 points: 150 + 77 here, 8 +
    // 219 for the pickers, 84 + 143 for the border picker and 120 + 107 for the paragraph button.
    // The caption starts out as plain "Width" until adjust knows the selection.
    widthCaption_ = label(table, firstRow + 2, tapInset, 140, widthCaptionForSelectionWidth(0));
    widthField_ = field(table, firstRow + 2, 150, 77, [this] { widthFieldAction(); });
    alternation_ = static_cast<VXColorAlternationAttributesPickerButton*>(table->addSubview(
        std::make_unique<VXColorAlternationAttributesPickerButton>(tapRowRect(table, firstRow + 3, tapInset, 219))));
    alternation_->setAction([this](VXBlockBasedButton&) { colorAlternationAttributesPickerButtonAction(); });

    // The selected cells.
    backgroundPicker_ = static_cast<VXFillAttributesPickerButton*>(table->addSubview(
        std::make_unique<VXFillAttributesPickerButton>(tapRowRect(table, firstRow + 4, tapInset, 219))));
    backgroundPicker_->setAction([this](VXBlockBasedButton&) { cellBackgroundAttributesPickerAction(); });
    // This row is filled from x = 84 only, and this method places nothing in the rows firstRow + 6
    // to firstRow + 9 of the table view.
    borderPicker_ = static_cast<VXStrokeAttributesPickerButton*>(table->addSubview(
        std::make_unique<VXStrokeAttributesPickerButton>(tapRowRect(table, firstRow + 5, 84, 143))));
    borderPicker_->setAction([this](VXBlockBasedButton&) { cellBorderAttributesPickerAction(); });
    // The cell texts' attributes side by side, as the popover buttons above.
    characterAttributesButton_ = static_cast<VXCharacterAttributesButton*>(table->addSubview(
        std::make_unique<VXCharacterAttributesButton>(tapRowRect(table, firstRow + 10, tapInset, 107))));
    characterAttributesButton_->setAction([this](VXAttributesButton&) { characterAttributesButtonAction(); });
    paragraphAttributesButton_ = static_cast<VXParagraphAttributesButton*>(table->addSubview(
        std::make_unique<VXParagraphAttributesButton>(tapRowRect(table, firstRow + 10, 120, 107))));
    paragraphAttributesButton_->setAction([this](VXAttributesButton&) { paragraphAttributesButtonAction(); });

    // Outer padding and corner radius, each a selector, a field and a stepper.
    auto measure = [&](CellMeasure which, double row, const char* title) {
        // The title takes the given row; the field and stepper go in the row below it, to the
        // right of the 40 point selector that is added separately.
        label(paddings, row, tapInset, 100, VXLocalizedString(title));
        measureFields_[int(which)] = field(paddings, row + 1, 60, 60, [this, which] { cellMeasureValueAction(which, false); });
        measureSteppers_[int(which)] = stepper(paddings, row + 1, 122, [this, which] { cellMeasureValueAction(which, true); });
        // These limits hold for the stepper alone. Typed values are checked by typedMeasure.
        measureSteppers_[int(which)]->setMinimumMaximumIncrement(0, 1000, 1);
    };
    measure(CellMeasure::OuterPadding, 0, "Outer Padding");
    outerPaddingSelector_ = static_cast<VXOuterPaddingEdgeSelector*>(
        paddings->addSubview(std::make_unique<VXOuterPaddingEdgeSelector>(tapRowRect(paddings, 1, tapInset, 40, 40))));
    outerPaddingSelector_->setAction([this](VXAttributeSelector&) { cellMeasureSelectorAction(CellMeasure::OuterPadding); });
    // Half a row makes room for the selector above, which is higher than a row: it spans 38 to 78
    // points from the top, and row 2.5 starts at 8 + 75 = 83. The corner selector ends at 153 in
    // the same way, just before row 5 at 158.
    measure(CellMeasure::CornerRadius, 2.5, "Corner Radius");
    cornerSelector_ = static_cast<VXCornerRadiusCornerSelector*>(
        paddings->addSubview(std::make_unique<VXCornerRadiusCornerSelector>(tapRowRect(paddings, 3.5, tapInset, 40, 40))));
    cornerSelector_->setAction([this](VXAttributeSelector&) { cellMeasureSelectorAction(CellMeasure::CornerRadius); });

    // Header and footer rows, leading and trailing columns.
    counter(headers, Count::HeaderRows, 0, tapInset, "Header Rows");
    counter(headers, Count::FooterRows, 1, tapInset, "Footer Rows");
    counter(headers, Count::LeadingColumns, 2, tapInset, "Leading");
    counter(headers, Count::TrailingColumns, 3, tapInset, "Trailing");
    repeatingHeaderMode_ = static_cast<VXRepeatingHeaderModePopup*>(
        headers->addSubview(std::make_unique<VXRepeatingHeaderModePopup>(tapRowRect(headers, 4, tapInset, 150))));
    repeatingHeaderMode_->action = [this](pf::ui::PopUpButton&) { repeatingHeaderModePopupAction(); };

    // The cells' text in their frame.
    label(paddings, 5, tapInset, 60, VXLocalizedString("Alignment"));
    verticalAlignment_ = static_cast<VXCellVerticalAlignmentPopup*>(
        paddings->addSubview(std::make_unique<VXCellVerticalAlignmentPopup>(tapRowRect(paddings, 5, 70, 100))));
    verticalAlignment_->action = [this](pf::ui::PopUpButton&) { cellVerticalAlignmentPopupAction(); };
    label(paddings, 6, tapInset, 60, VXLocalizedString("Padding"));
    innerPadding_ = static_cast<VXCellPaddingPopup*>(
        paddings->addSubview(std::make_unique<VXCellPaddingPopup>(tapRowRect(paddings, 6, 70, 100))));
    innerPadding_->action = [this](pf::ui::PopUpButton&) { cellInnerPaddingPopupAction(); };

    // The measures read left to right even in a right-to-left table; the table's direction goes to
    // the selectors instead, in setMeasureSelectorEnabledRTL.
    for (pf::ui::TextField* each : measureFields_)
        each->setRightToLeft(false);
    // Has to come after both selectors are made, since it calls them without a null check.
    resetSelectors();
    backgroundPicker_->setMainTitle(VXLocalizedString("Cell Background"));
    backgroundPicker_->setNoneTitle(VXLocalizedString("No background"));
    borderPicker_->setMainTitle(VXLocalizedString("Border Attributes"));
    borderPicker_->setNoneTitle(VXLocalizedString("No border"));
    alternation_->setMainTitle(VXLocalizedString("Color Alternation"));
    alternation_->setNoneTitle(VXLocalizedString("No alternation"));
    // Goes last: it touches every named control and reads the text of the width caption.
    nameControls();
}

void VXTableAttributesUIController::nameControls()
{
    // A generic lambda, because the controls are of many different classes.
    const auto name = [](auto* control, const QString& text) { control->setAccessibleName(text); };
    const char* const countNames[] = {"Rows", "Columns", "Header rows", "Footer rows", "Leading columns",
                                      "Trailing columns"};
    // The index is the integer value of Count, so the names above have to stay in the order of
    // that enumeration. The same goes for the measure names below and CellMeasure.
    for (int i = 0; i < 6; ++i) {
        name(countFields_[i], VXLocalizedString(countNames[i]));
        // The stepper's name is put together from two separately localized parts, as in "Rows" and
        // " stepper"; the leading space belongs to the key of the second part.
        name(countSteppers_[i], VXLocalizedString(countNames[i]) + VXLocalizedString(" stepper"));
    }
    const char* const measureNames[] = {"Outer padding", "Corner radius"};
    for (int i = 0; i < 2; ++i) {
        name(measureFields_[i], VXLocalizedString(measureNames[i]));
        name(measureSteppers_[i], VXLocalizedString(measureNames[i]) + VXLocalizedString(" stepper"));
    }
    name(directionButton_, VXLocalizedString("Table Direction"));
    name(positionCombo_, VXLocalizedString("Table position"));
    // The width field reads its caption, which follows the selection.
    name(widthField_, widthCaption_->text());
    name(alternation_, VXLocalizedString("Color Alternation"));
    name(backgroundPicker_, VXLocalizedString("Cell Background"));
    name(borderPicker_, VXLocalizedString("Border Attributes"));
    name(repeatingHeaderMode_, VXLocalizedString("Repeat header rows"));
    name(verticalAlignment_, VXLocalizedString("Vertical alignment"));
    name(innerPadding_, VXLocalizedString("Cell padding"));
}

void VXTableAttributesUIController::resetSelectors()
{
    // Resetting changes which edges and corners are chosen, not what the measure fields show. The
    // fields follow when adjust runs next.
    if (!isLoaded())
        return;
    outerPaddingSelector_->reset();
    cornerSelector_->reset();
}

// ---- showing ----

bool VXTableAttributesUIController::uiEnabled() { return owner_ && owner_->uiEnabledForUIControllr(this); }

void VXTableAttributesUIController::adjust()
{
    // Everything is asked of the owner afresh. Without an owner the controls show empty or zero
    // values and are disabled. The action methods also call this to replace refused text with the
    // table's value.
    if (!isLoaded())
        return;
    const bool enabled = uiEnabled();
    const VXGridSize size = owner_ ? owner_->tableGridSizeForUIController(this) : VXGridSize{};
    // A negative size is raised to 0 before the conversion, as -1 would otherwise turn into
    // 18446744073709551615.
    showCount(Count::Rows, uint64_t(std::max<int64_t>(size.height, 0)), enabled);
    showCount(Count::Columns, uint64_t(std::max<int64_t>(size.width, 0)), enabled);

    // The width of this grid counts the selected columns and serves the caption; the measure in
    // the field comes from the separate call below. When that returns null the field is left
    // empty.
    const VXGridSize selection = owner_ ? owner_->tableSelectionGridSizeForUIController(this) : VXGridSize{};
    const pf::Ref<pf::Object> width = owner_ ? owner_->tableSelectionPointWidthForUIController(this) : nullptr;
    showText(widthField_, width ? widthFormatter_->stringForObjectValue(width.get()) : QString());
    setFieldEnabled(widthField_, enabled);
    widthCaption_->setText(widthCaptionForSelectionWidth(selection.width));
    // The name is what assistive tools read for the field. It is written only when the caption has
    // really changed, as most refreshes leave it alone.
    if (widthField_->accessibleName() != widthCaption_->text())
        widthField_->setAccessibleName(widthCaption_->text());

    // The reference has to be held to the end of the method, because the direction and the other
    // values below are plain pointers taken from this dictionary.
    const pf::Ref<pf::Dictionary> configuration = owner_ ? owner_->tableConfigurationAttributesForUIController(this) : nullptr;
    auto* direction = configuration ? pf::as<VXParagraphDirection>(configuration->objectForKey(QStringLiteral("direction")))
                                    : nullptr;
    // A table without a stored direction counts as left to right, matching the direction given to
    // the button below.
    const bool rtl = direction && direction->isRTL();
    positionCombo_->setRightToLeft(rtl);
    positionCombo_->setObjectValue(pf::Number::withDouble(owner_ ? owner_->relativeTablePositionForUIController(this) : 0));
    positionCombo_->setEnabled(enabled);
    directionButton_->setDirection(direction ? direction : VXParagraphDirection::leftToRight());
    directionButton_->setEnabled(enabled);
    // Rows and columns are left out of this loop; they were shown from the grid size above.
    for (Count count : {Count::HeaderRows, Count::FooterRows, Count::LeadingColumns, Count::TrailingColumns})
        showCount(count, configuration ? tapUnsignedOf(configuration->objectForKey(keyOfCount(count))) : 0, enabled);
    // The rows offered follow the header rows the table has.
    repeatingHeaderMode_->setHeaderRowCount(
        configuration ? tapUnsignedOf(configuration->objectForKey(keyOfCount(Count::HeaderRows))) : 0);
    // The popup gets null when the table has no such mode or the stored value is of another class.
    repeatingHeaderMode_->setRepeatingHeaderMode(
        configuration ? pf::as<VXNewTableRepeatingHeaderMode>(configuration->objectForKey(QStringLiteral("repeating-header-mode")))
                      : nullptr);
    repeatingHeaderMode_->setEnabled(enabled);

    const pf::Ref<pf::Dictionary> styling = owner_ ? owner_->tableStylingAttributesForUIController(this) : nullptr;
    // A missing row count becomes interval 0 and a missing colour becomes null, so the picker gets
    // an attributes object even for a table without styling.
    const uint64_t interval = styling ? tapUnsignedOf(styling->objectForKey(QStringLiteral("alternate-row-count"))) : 0;
    auto* rowColor = styling ? pf::as<VXBackgroundColor>(styling->objectForKey(QStringLiteral("alternate-row-color"))) : nullptr;
    alternation_->setColorAlternationAttributes(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, rowColor ? rowColor->color() : nullptr)
            .get());
    alternation_->setEnabled(enabled);

    // The direction and the enabled state are handed on, so that the cell controls agree with the
    // table controls shown in the same pass.
    adjustCellAttributes(rtl, enabled);
}

void VXTableAttributesUIController::adjustCellAttributes(bool directionIsRTL, bool uiEnabled)
{
    if (!isLoaded())
        return;
    // Null when there is no owner. The lookups below then find nothing, and the two measure fields
    // end up empty and disabled.
    const pf::Ref<pf::Dictionary> cells = owner_ ? owner_->multicellAttributesForUIController(this) : nullptr;
    // Only the edge and corner measures show a mixed selection: the others
    // show the first value found.
    auto* background = pf::as<VXBackgroundColor>(tapFirstValue(cells.get(), QStringLiteral("cell-background-color")));
    backgroundPicker_->setFillAttributes(VXFillAttributes::fillAttributesWithBackgroundColor(background).get());
    backgroundPicker_->setEnabled(uiEnabled);
    verticalAlignment_->setCellVerticalAlignment(
        pf::as<VXCellVerticalAlignment>(tapFirstValue(cells.get(), QStringLiteral("vertical-alignment"))));
    verticalAlignment_->setEnabled(uiEnabled);
    if (const std::optional<double> padding = tapNumberOf(tapFirstValue(cells.get(), QStringLiteral("inner_padding"))))
        innerPadding_->setCellPadding(*padding);
    innerPadding_->setEnabled(uiEnabled);
    adjustToCellMeasure(CellMeasure::OuterPadding, cells.get(), directionIsRTL, uiEnabled);
    adjustToCellMeasure(CellMeasure::CornerRadius, cells.get(), directionIsRTL, uiEnabled);
    // Borders come from a call of their own and not from the cells dictionary. The picker is given
    // all their distinct types, widths and colours, not just the first.
    const std::vector<pf::Ref<VXCellBorder>> borders =
        owner_ ? owner_->cellBordersForUIController(this) : std::vector<pf::Ref<VXCellBorder>>{};
    borderPicker_->setStrokeAttributes(tapStrokeAttributesWithCellBorders(borders).get());
    borderPicker_->setEnabled(uiEnabled);
    characterAttributesButton_->setStyleEnvironment(owner_ ? owner_->styleEnvironmentForUIController(this) : nullptr);
    const pf::Ref<pf::Dictionary> characters =
        owner_ ? owner_->tableCellCharacterAttributesForUIController(this) : nullptr;
    // The button needs a dictionary, so an empty one stands in for null. The enabled state below
    // still looks at the original: null disables the button, while an empty dictionary from the
    // owner leaves it usable. The paragraph button follows the same rule.
    characterAttributesButton_->setAttributes(characters ? characters.get() : pf::Dictionary::create().get());
    characterAttributesButton_->setEnabled(uiEnabled && characters.get() != nullptr);
    paragraphAttributesButton_->setStyleEnvironment(owner_ ? owner_->styleEnvironmentForUIController(this) : nullptr);
    const pf::Ref<pf::Dictionary> paragraphs =
        owner_ ? owner_->tableCellParagraphAttributesForUIController(this) : nullptr;
    paragraphAttributesButton_->setAttributes(paragraphs ? paragraphs.get() : pf::Dictionary::create().get());
    paragraphAttributesButton_->setEnabled(uiEnabled && paragraphs.get() != nullptr);
}

void VXTableAttributesUIController::characterAttributesButtonAction()
{
    // The temporary reference lives until the end of the statement, so the dictionary is there for
    // the whole call; an owner that wants it longer has to retain it.
    if (owner_)
        owner_->setTableCellCharacterAttributesForUIController(characterAttributesButton_->attributes().get(), this);
}

void VXTableAttributesUIController::paragraphAttributesButtonAction()
{
    if (owner_)
        owner_->setTableCellParagraphAttributesForUIController(paragraphAttributesButton_->attributes().get(), this);
}

void VXTableAttributesUIController::setMeasureSelectorEnabledRTL(CellMeasure which, bool enabled, bool rtl)
{
    // The two selectors are separate members of different classes. Choosing between them here and
    // in measureKeys lets the rest of the measure code serve both.
    if (which == CellMeasure::OuterPadding) {
        outerPaddingSelector_->setEnabled(enabled);
        outerPaddingSelector_->setIsRTL(rtl);
    } else {
        cornerSelector_->setEnabled(enabled);
        cornerSelector_->setIsRTL(rtl);
    }
}

std::optional<QStringList> VXTableAttributesUIController::measureKeys(CellMeasure which) const
{
    // The same keys are used for reading in adjustToCellMeasure and for writing in
    // cellMeasureValueAction, so a typed value goes to the edges or corners whose value was shown.
    // No list and an empty list both mean that there is nothing to show or write.
    return which == CellMeasure::OuterPadding ? outerPaddingSelector_->effectiveModelKeys()
                                              : cornerSelector_->effectiveModelKeys();
}

void VXTableAttributesUIController::adjustToCellMeasure(CellMeasure which, const pf::Dictionary* cells,
                                                        bool directionIsRTL, bool uiEnabled)
{
    // The selector follows uiEnabled alone. It stays usable when the field and stepper are
    // disabled below for want of a value, so another edge can still be chosen.
    setMeasureSelectorEnabledRTL(which, uiEnabled, directionIsRTL);
    pf::ui::TextField* field = measureFields_[int(which)];
    VXParagraphStepper* stepper = measureSteppers_[int(which)];
    // Looks for one value shared by all chosen keys. Arrays [4] and [4] give 4; [4] and [6] are
    // mixed, and so is a single key with [4, 6]. Keys without values are skipped, so [4] beside a
    // missing key still counts as 4.
    std::optional<double> first;
    bool mixed = false;
    for (const QString& key : measureKeys(which).value_or(QStringList{})) {
        auto* values = cells ? pf::as<pf::Array>(cells->objectForKey(key)) : nullptr;
        if (!values || values->count() == 0)
            continue;
        const std::optional<double> value = tapNumberOf(values->objectAtIndex(0));
        if (!first)
            first = value;
        if (values->count() > 1 || value != first) {
            mixed = true;
            break;
        }
    }
    // None of the chosen keys has a number, so there is nothing to edit. The stepper goes back to
    // 0 so that it doesn't keep the value of an earlier selection.
    if (!first) {
        setFieldEnabled(field, false);
        showText(field, QString());
        stepper->setEnabled(false);
        stepper->setDoubleValue(0);
        return;
    }
    setFieldEnabled(field, uiEnabled);
    stepper->setEnabled(uiEnabled);
    // In a mixed selection the stepper starts from the first value, and a step writes one value to
    // all chosen keys: with 4 and 6, one step up sets both to 5.
    stepper->setDoubleValue(*first);
    // A mixed selection shows an empty field over the first value's stepper.
    showText(field, mixed ? QString() : measureFormatter_->stringForObjectValue(VXFloat::floatWithNumber(*first).get()));
}

void VXTableAttributesUIController::showCount(Count count, uint64_t value, bool enabled)
{
    // The stepper is set along with the field, so that the next step starts from the table's count
    // and not from an older one.
    showText(countFields_[int(count)], QString::number(value));
    setFieldEnabled(countFields_[int(count)], enabled);
    countSteppers_[int(count)]->setDoubleValue(double(value));
    countSteppers_[int(count)]->setEnabled(enabled);
}

void VXTableAttributesUIController::showText(pf::ui::TextField* field, const QString& text)
{
    // Texts set by the controller have to go through here. A text set directly on the field would
    // differ from the remembered one, and merely leaving the field would then be taken for typing.
    field->setStringValue(text);
    shownText_[field] = text;
}

bool VXTableAttributesUIController::isUnchanged(const pf::ui::TextField* field) const
{
    // Compares texts, not values: a 4 retyped as 4.0 counts as a change, while a text that was
    // edited and then restored doesn't. A field that was never given a text through showText
    // counts as changed.
    const auto it = shownText_.find(field);
    return it != shownText_.end() && it->second == field->stringValue();
}

bool VXTableAttributesUIController::isFieldEnabled(const pf::ui::TextField* field) const
{
    // A field that setFieldEnabled hasn't touched yet counts as disabled.
    const auto it = fieldsEnabled_.find(field);
    return it != fieldsEnabled_.end() && it->second;
}

void VXTableAttributesUIController::setFieldEnabled(pf::ui::TextField* field, bool enabled)
{
    // The field and the map have to change together, because isFieldEnabled answers from the map
    // alone.
    field->setEditable(enabled);
    fieldsEnabled_[field] = enabled;
}

// ---- the actions ----

void VXTableAttributesUIController::countAction(Count count, bool fromStepper)
{
    // The field and the stepper of a count both end here. The test for an unchanged text applies
    // to the field alone, since a step is a change in itself.
    pf::ui::TextField* field = countFields_[int(count)];
    // Leaving a field without typing in it changes nothing.
    if (!uiEnabled() || (!fromStepper && isUnchanged(field)))
        return;
    std::optional<int64_t> typed = fromStepper ? std::optional<int64_t>(int64_t(countSteppers_[int(count)]->doubleValue()))
                                               : tapTypedInteger(field->stringValue());
    // The lower limit depends on the kind of count: 0 typed for the rows is refused and the real
    // number comes back, while 0 typed for the header rows is written and removes them.
    const bool grid = count == Count::Rows || count == Count::Columns;
    // A table keeps at least one row and one column; counts go no lower than none.
    if (typed && *typed < (grid ? 1 : 0))
        typed.reset();
    if (!typed) {
        // Text that is not a count changes nothing: the table's value comes back.
        adjust();
        return;
    }
    if (grid) {
        // uiEnabled was true, which takes an owner, so owner_ needs no further test. The size is
        // read afresh and one side replaced: 5 typed as the rows of a table with 3 rows and 4
        // columns gives 5 rows and still 4 columns. The controls aren't refreshed here; they
        // follow with the next adjust.
        VXGridSize size = owner_->tableGridSizeForUIController(this);
        (count == Count::Rows ? size.height : size.width) = *typed;
        owner_->setTableGridSizeForUIController(size, this);
        return;
    }
    addConfiguration(keyOfCount(count), pf::numUnsigned(uint64_t(*typed)));
}

void VXTableAttributesUIController::addConfiguration(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Sends one key, so the owner gets just the attribute that changed. There is no null check:
    // callers have to make sure of uiEnabled first, which implies an owner.
    owner_->addTableConfigurationAttributesForUIController(pf::Dictionary::withStringKeys({{key, value}}).get(), this);
}

void VXTableAttributesUIController::directionButtonAction()
{
    // A button without a direction writes nothing.
    if (uiEnabled() && directionButton_->direction())
        addConfiguration(QStringLiteral("direction"), pf::Ref<pf::Object>(directionButton_->direction()));
}

void VXTableAttributesUIController::colorAlternationAttributesPickerButtonAction()
{
    VXColorAlternationAttributes* attributes = alternation_->colorAlternationAttributes();
    if (!uiEnabled() || !attributes)
        return;
    auto styling = pf::MutableDictionary::create();
    // The interval is sent along even when the change was to the colour, and an interval of 0 is
    // sent like any other.
    styling->setObjectForKey(pf::numUnsigned(attributes->interval()), QStringLiteral("alternate-row-count"));
    // Without a colour the rows keep theirs.
    if (attributes->color())
        styling->setObjectForKey(VXBackgroundColor::backgroundColorWithColor(pf::Ref<VXColor>(attributes->color())),
                                 QStringLiteral("alternate-row-color"));
    owner_->addTableStylingAttributesForUIController(styling.get(), this);
}

void VXTableAttributesUIController::cellBorderAttributesPickerAction()
{
    // In the applied attributes an empty list means that the person left that property alone. From
    // a filled list the first entry is taken.
    VXStrokeAttributes* applied = borderPicker_->appliedStrokeAttributes();
    if (!uiEnabled() || !applied)
        return;
    // Only what the person changed: the rest of each border stays its own.
    const pf::Ref<VXStrokeType> type = applied->types().empty() ? nullptr : applied->types().front();
    const std::optional<double> width =
        applied->widths().empty() ? std::nullopt : std::optional<double>(applied->widths().front());
    const pf::Ref<VXColor> color = applied->colors().empty() ? nullptr : applied->colors().front();
    // The owner calls the function for the borders it changes. Type, width and colour are captured
    // by value, so the function depends neither on the picker nor on this method's variables.
    owner_->applyTableBordersForUIController(
        [type, width, color](const VXCellBorder* border) {
            // Each step assigns the border returned by the call before, so the changes add up.
            // With only a width of 2 applied, a border keeps its type and colour and gets width 2.
            // The cast is there because the reference holds a non-const pointer.
            pf::Ref<VXCellBorder> changed(const_cast<VXCellBorder*>(border));
            // A place without a border starts from the none border, so that there is something to
            // put the new properties on.
            if (!changed)
                changed = VXCellBorder::none();
            if (type)
                changed = changed->borderWithNewType(type->value());
            if (width)
                changed = changed->borderWithNewWidth(*width);
            if (color)
                changed = changed->borderWithNewColor(color);
            return changed;
        },
        this);
}

void VXTableAttributesUIController::cellBackgroundAttributesPickerAction()
{
    VXFillAttributes* fill = backgroundPicker_->fillAttributes();
    if (!uiEnabled() || !fill)
        return;
    // The key has to be the one adjustCellAttributes reads, or the picker wouldn't show the colour
    // that was just written.
    owner_->addMulticellellAttributesForUIController(
        pf::Dictionary::withStringKeys({{QStringLiteral("cell-background-color"), fill->asBackgroundColor()}}).get(),
        this);
}

void VXTableAttributesUIController::repeatingHeaderModePopupAction()
{
    // The mode is an object of the popup's; wrapping it in a reference keeps it alive while the
    // dictionary holds it.
    if (VXNewTableRepeatingHeaderMode* mode = repeatingHeaderMode_->repeatingHeaderMode(); mode && uiEnabled())
        addConfiguration(QStringLiteral("repeating-header-mode"), pf::Ref<pf::Object>(mode));
}

void VXTableAttributesUIController::cellVerticalAlignmentPopupAction()
{
    // Null when the popup offers no alignment to apply, in which case the cells keep theirs.
    VXCellVerticalAlignment* alignment = verticalAlignment_->cellVerticalAlignment();
    if (!alignment || !uiEnabled())
        return;
    owner_->addMulticellellAttributesForUIController(
        pf::Dictionary::withStringKeys({{QStringLiteral("vertical-alignment"), pf::Ref<pf::Object>(alignment)}}).get(), this);
}

void VXTableAttributesUIController::cellInnerPaddingPopupAction()
{
    // cellPadding yields a bare number that can't say that nothing is chosen, so the selected item
    // is asked first.
    if (!innerPadding_->selectedItem() || !uiEnabled())
        return;
    // The padding chosen stands on every side, over sides a file gave
    // paddings of their own.
    const double padding = innerPadding_->cellPadding();
    // The general key is spelled with an underscore and the four sides with hyphens; the spellings
    // have to stay as they are. The popup reads back the general key alone, so the sides are
    // written with it to keep all five in agreement.
    owner_->addMulticellellAttributesForUIController(
        pf::Dictionary::withStringKeys({{QStringLiteral("inner_padding"), pf::numDouble(padding)},
                                        {QStringLiteral("inner-padding-top"), pf::numDouble(padding)},
                                        {QStringLiteral("inner-padding-bottom"), pf::numDouble(padding)},
                                        {QStringLiteral("inner-padding-leading"), pf::numDouble(padding)},
                                        {QStringLiteral("inner-padding-trailing"), pf::numDouble(padding)}})
            .get(),
        this);
}

void VXTableAttributesUIController::cellMeasureSelectorAction(CellMeasure which)
{
    // Choosing edges writes nothing: the field shows the chosen edges' value.
    const pf::Ref<pf::Dictionary> cells = owner_ ? owner_->multicellAttributesForUIController(this) : nullptr;
    // The direction is needed again because adjustToCellMeasure also sets it on the selector;
    // passing a fixed one would turn the selector of a right-to-left table around. The other
    // measure's controls are left as they are.
    const pf::Ref<pf::Dictionary> configuration = owner_ ? owner_->tableConfigurationAttributesForUIController(this) : nullptr;
    auto* direction = configuration ? pf::as<VXParagraphDirection>(configuration->objectForKey(QStringLiteral("direction")))
                                    : nullptr;
    adjustToCellMeasure(which, cells.get(), direction && direction->isRTL(), uiEnabled());
}

std::optional<double> VXTableAttributesUIController::typedMeasure(pf::ui::TextField* field, double least, double most) const
{
    // The text passes three checks in turn: its form, its reading by the formatter and its range.
    // Each failure is reported on the field and gives none; putting the old text back is left to
    // the caller.
    if (const QString why = VXStrictMeasureRefusal(*measureFormatter_, field->stringValue()); !why.isEmpty()) {
        VXRefuseTypedMeasure(*field, why);
        return std::nullopt;
    }
    pf::Ref<pf::Object> value;
    QString error;
    if (!measureFormatter_->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value) {
        VXRefuseTypedMeasure(*field, VXMeasureReadingRefusal(*measureFormatter_, field->stringValue()));
        return std::nullopt;
    }
    // A value that was read but isn't a number gives none without a message, since there is no
    // measure to complain about.
    const std::optional<double> points = tapNumberOf(value.get());
    if (!points)
        return std::nullopt;
    // The limits are compared with the value in points, after the unit has been read. The
    // formatter is passed along with them.
    if (const QString outside = VXMeasureRangeRefusal(*measureFormatter_, *points, least, most); !outside.isEmpty()) {
        VXRefuseTypedMeasure(*field, outside);
        return std::nullopt;
    }
    return points;
}

void VXTableAttributesUIController::cellMeasureValueAction(CellMeasure which, bool fromStepper)
{
    // With no edge or corner chosen there is no key to write to, so the action ends without a
    // change.
    const std::optional<QStringList> keys = measureKeys(which);
    pf::ui::TextField* field = measureFields_[int(which)];
    if (!uiEnabled() || !keys || keys->isEmpty() || (!fromStepper && isUnchanged(field)))
        return;
    // A step skips the checks for typed text, as the stepper has limits of its own. A typed
    // measure has to be at least 0.
    const std::optional<double> typed = fromStepper ? std::optional<double>(measureSteppers_[int(which)]->doubleValue())
                                                    : typedMeasure(field, 0);
    // Infinity and not-a-number are turned away together with refused text, and adjust shows the
    // table's value again.
    if (!typed || !std::isfinite(*typed)) {
        adjust();
        return;
    }
    // No edge or corner takes a negative measure.
    const pf::Ref<pf::Object> value = pf::numDouble(std::max(0.0, *typed));
    // All chosen keys share one value and go to the owner in a single call: 5 typed with two edges
    // chosen sends two entries of 5. Edges that aren't chosen are left out and keep theirs.
    auto attributes = pf::MutableDictionary::create();
    for (const QString& key : *keys)
        attributes->setObjectForKey(value, key);
    owner_->addMulticellellAttributesForUIController(attributes.get(), this);
}

void VXTableAttributesUIController::widthFieldAction()
{
    if (!uiEnabled() || isUnchanged(widthField_))
        return;
    pf::Ref<pf::Object> value;
    QString error;
    // A text that can't be read is reported first, and then adjust puts the current width back in
    // the field.
    if (!widthFormatter_->getObjectValueForStringErrorDescription(&value, widthField_->stringValue(), &error) || !value) {
        VXRefuseTypedMeasure(*widthField_, VXMeasureReadingRefusal(*widthFormatter_, widthField_->stringValue()));
        adjust();
        return;
    }
    // The value goes on as the object the formatter made and not as a plain number, because it may
    // be a percentage as well as an absolute width.
    owner_->setTableSelectionPointWidthForUIController(value.get(), this);
}

void VXTableAttributesUIController::positionComboAction()
{
    // The combo's value may be something other than a number; the position is then left as it is.
    const std::optional<double> position = tapNumberOf(positionCombo_->objectValue().get());
    if (uiEnabled() && position)
        owner_->setRelativeTablePositionForUIController(*position, this);
}
