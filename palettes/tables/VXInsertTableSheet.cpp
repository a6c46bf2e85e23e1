/*
 * Runs a modal window in which a table template is picked from previews and given a row count, a
 * column count and a direction. Picking a template, changing a count or turning the direction
 * button updates the stored choice, and adjustToTemplate() then writes that choice back to the
 * controls. A typed size goes into a mutable copy of the template, made on first need and dropped
 * as soon as a template is set again. The window is built once, on first use, and shows whatever
 * choice was stored by then. insertTable() and cancel() record the outcome and stop the modal
 * loop, which lets run() return it.
 */
#include "palettes/tables/VXInsertTableSheet.h"

#include "controls/buttons/VXDirectionButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "controls/views/VXParagraphStepper.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Events.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double itsWidth = 560;
constexpr double itsHeight = 330;
constexpr double itsItemWidth = 149;
// Holds the 143 square, 1 above it, and 41 below for two caption lines set 16 apart.
constexpr double itsItemHeight = 185;
constexpr double itsSquare = 143;
constexpr double itsPreviewInset = 13;

// One line under a preview: the label in bold, then the value, cut to fit.
void itsDrawCaption(pf::GraphicsContext& context, const QString& label, const QString& value, pf::Point origin,
                    bool dark)
{
    const QString text = label + value;
    pf::TextLabel::Run bold;
    // The two runs must meet without a gap: a label of 7 characters gives bold 0 to 6, and the
    // plain run starts at 7.
    bold.length = int(label.size());
    bold.family = QStringLiteral("DejaVu Sans");
    bold.size = 11;
    bold.bold = true;
    const double level = dark ? 0.9 : 0.0;
    bold.rgba[0] = bold.rgba[1] = bold.rgba[2] = level;
    pf::TextLabel::Run plain = bold;
    plain.start = bold.length;
    plain.length = int(value.size());
    plain.bold = false;
    pf::TextLabel::Layout layout;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    // As wide as the preview square, so a long style or template name ends in an ellipsis instead
    // of running into the next item.
    layout.width = itsSquare;
    layout.ellipsize = true;
    pf::TextLabel(text, {bold, plain}, layout).draw(&context, {origin.x, origin.y + 16});
}

} // namespace

VXInsertTableSheet::VXInsertTableSheet(VXStyleSet* styleSet) : styleSet_(styleSet) {}

void VXInsertTableSheet::offerTableStyleTableTemplateDirectionGridSize(VXTableStyle* style, VXTableTemplate* tableTemplate,
                                                                       VXParagraphDirection* direction, VXGridSize gridSize)
{
    // The order matters. setTableStyle() chooses the style's first template, which the next call
    // replaces, even with null; and setTableTemplate() drops any sized copy, so the grid size has
    // to come last.
    setTableStyle(style);
    setTableTemplate(tableTemplate);
    setTableDirection(direction);
    // A size with a zero or negative side is ignored, and one equal to the template's makes no
    // copy, so effectiveTemplate() stays the template that was offered.
    if (tableTemplate_ && gridSize.width > 0 && gridSize.height > 0 && !VXGridSizesEqual(gridSize, tableTemplate_->gridSize()))
        if (VXMutableTableTemplate* sized = mutableTemplate())
            sized->setGridSize(gridSize);
}

VXInsertTableSheet::~VXInsertTableSheet()
{
    // The picker belongs to window_, which is destroyed only after this body ends. Clearing the
    // delegate keeps the picker from calling into a half-destroyed sheet on its way out.
    if (templatePicker_)
        templatePicker_->setDelegate(nullptr);
}

// ---- the choice ----

void VXInsertTableSheet::setTableStyle(VXTableStyle* style)
{
    tableStyle_ = pf::Ref<VXTableStyle>(style);
    // A null style, or one without templates, leaves no template chosen, not the one of the style
    // before.
    pf::Array* templates = style ? style->templates() : nullptr;
    setTableTemplate(templates && templates->count() > 0 ? pf::as<VXTableTemplate>(templates->objectAtIndex(0)) : nullptr);
}

void VXInsertTableSheet::setTableTemplate(VXTableTemplate* tableTemplate)
{
    tableTemplate_ = pf::Ref<VXTableTemplate>(tableTemplate);
    mutableTemplate_ = nullptr;
}

VXTableTemplate* VXInsertTableSheet::effectiveTemplate() const
{
    return mutableTemplate_ ? mutableTemplate_.get() : tableTemplate_.get();
}

VXMutableTableTemplate* VXInsertTableSheet::mutableTemplate()
{
    // The copy is made once and then reused, so a row count and a column count typed one after the
    // other add up in the same copy. Null when no template is chosen; callers test for it.
    if (!mutableTemplate_ && tableTemplate_)
        mutableTemplate_ = tableTemplate_->mutableCopy();
    return mutableTemplate_.get();
}

const std::vector<pf::Ref<VXTableTemplateItem>>& VXInsertTableSheet::templateItemsArray()
{
    // A flag and not a test for emptiness, so that a set without templates isn't searched again on
    // each call. The picker's indexes and the keys of previews_ both count on this list staying as
    // it is once made.
    if (templateItemsMade_)
        return templateItems_;
    templateItemsMade_ = true;
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->tableStylesArray() : nullptr;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = dynamic_cast<VXTableStyle*>(styles->styleAtIndex(i));
        if (!style || style->styleName() == QStringLiteral("-") || !style->templates())
            continue;
        // Entries are grouped by style: a first style with two templates takes indexes 0 and 1,
        // and the next style starts at 2.
        for (size_t t = 0; t < style->templates()->count(); ++t)
            if (auto* each = pf::as<VXTableTemplate>(style->templates()->objectAtIndex(t)))
                templateItems_.push_back(VXTableTemplateItem::tableTemplateItemWithTemplateStyle(each, style));
    }
    return templateItems_;
}

void VXInsertTableSheet::adjustToTemplate()
{
    const VXGridSize size = effectiveTemplate() ? effectiveTemplate()->gridSize() : VXGridSizeMake(0, 0);
    // The controls are all made together in loadWindow(), so one pointer answers for the rest.
    // Before that there is nothing to show, and loadWindow() calls this again at its end.
    if (columnsField_) {
        columnsField_->setStringValue(QString::number(size.width));
        columnsStepper_->setDoubleValue(double(size.width));
        rowsField_->setStringValue(QString::number(size.height));
        rowsStepper_->setDoubleValue(double(size.height));
        // A direction not yet set is only shown as left to right; tableDirection_ stays null until
        // the button is used or a caller sets one.
        directionButton_->setDirection(tableDirection_ ? tableDirection_ : VXParagraphDirection::leftToRight());
    }
}

void VXInsertTableSheet::gridAction(VXGridSize size)
{
    // A table keeps at least one row and one column.
    if (size.width < 1 || size.height < 1) {
        // Puts the last good numbers back over what was typed: after "0" or "abc" the field
        // returns to the count the template has.
        adjustToTemplate();
        return;
    }
    if (VXMutableTableTemplate* sized = mutableTemplate())
        sized->setGridSize(size);
    if (templatePicker_)
        templatePicker_->refresh();
    adjustToTemplate();
}

void VXInsertTableSheet::rowsAction(int64_t rows)
{
    // The other side comes from the effective template, so earlier typing is kept: on a template
    // of 3 columns and 4 rows, typing 6 rows and then 5 columns gives 5 by 6. Without a template
    // the other side is 0, and gridAction() refuses the size.
    const VXGridSize size = effectiveTemplate() ? effectiveTemplate()->gridSize() : VXGridSizeMake(0, 0);
    gridAction(VXGridSizeMake(size.width, rows));
}

void VXInsertTableSheet::columnsAction(int64_t columns)
{
    const VXGridSize size = effectiveTemplate() ? effectiveTemplate()->gridSize() : VXGridSizeMake(0, 0);
    gridAction(VXGridSizeMake(columns, size.height));
}

void VXInsertTableSheet::directionButton()
{
    if (directionButton_ && directionButton_->direction())
        tableDirection_ = directionButton_->direction();
    // Previews are stored by direction, so the redraw makes previewOf() look up, or lay out, those
    // for the new one.
    if (templatePicker_)
        templatePicker_->refresh();
    adjustToTemplate();
}

void VXInsertTableSheet::selectCurrentItem()
{
    const std::vector<pf::Ref<VXTableTemplateItem>>& items = templateItemsArray();
    // A temporary entry made only to compare with. It uses the chosen template and not the sized
    // copy, so an offered grid size doesn't keep the entry from being found.
    pf::Ref<VXTableTemplateItem> current =
        VXTableTemplateItem::tableTemplateItemWithTemplateStyle(tableTemplate_.get(), tableStyle_.get());
    // Stays so when the choice matches no entry, for instance a template that isn't in the style
    // set.
    uint64_t index = VXHorizontalPagedPicker::NotFound;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->isEqual(current.get())) {
            index = i;
            break;
        }
    templatePicker_->setSelectedItemIndex(index);
}

// ---- the window ----

pf::ui::Window* VXInsertTableSheet::window()
{
    loadWindow();
    return window_.get();
}

void VXInsertTableSheet::loadWindow()
{
    if (window_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a left-to-right position for right-to-left interfaces: the label at x 20, 62 wide,
    // lands at 560 - 20 - 62 = 478. The picker spans the full width, so it is told the direction
    // instead.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? itsWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, itsWidth, itsHeight), pf::ui::Window::Titled,
                                               VXLocalizedString("Insert Table"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, itsWidth, itsHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));

    // The content view owns the controls; the members are plain pointers that hold as long as
    // window_ does.
    templatePicker_ = static_cast<VXHorizontalPagedPicker*>(
        content->addSubview(std::make_unique<VXHorizontalPagedPicker>(pf::makeRect(0, 92, itsWidth, 232))));
    templatePicker_->setRightToLeft(rtl);
    templatePicker_->setContentInset(VXInsetMake(3, 26, 58, 58));
    templatePicker_->setScrollButtonSize(pf::makeSize(20, 20));
    templatePicker_->setDelegate(this);

    auto counter = [&](double x, const QString& title, pf::ui::TextField*& field, VXParagraphStepper*& stepper,
                       std::function<void(int64_t)> action) {
        content->addSubview(std::make_unique<VXLabelView>(place(x, 58, 62, 18), title, 12, false));
        field = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(x + 64, 56, 44, 22))));
        // Numbers read left to right in either interface direction.
        field->setRightToLeft(false);
        // The callbacks outlive this function, so they copy the pointers and the action and don't
        // refer to the lambda's parameters.
        pf::ui::TextField* typed = field;
        // Return, Tab or a click elsewhere takes the count typed.
        field->didEndEditing = [typed, action] {
            bool ok = false;
            // Text that is no whole number is passed on as 0, which gridAction() turns down and
            // overwrites with the old count.
            const qlonglong value = typed->stringValue().trimmed().toLongLong(&ok);
            action(ok ? int64_t(value) : 0);
        };
        stepper = static_cast<VXParagraphStepper*>(
            content->addSubview(std::make_unique<VXParagraphStepper>(place(x + 110, 56, VXParagraphStepper::Width, 22))));
        // Starts at 1, the smallest count gridAction() accepts.
        stepper->setMinimumMaximumIncrement(1, double(std::numeric_limits<int32_t>::max()), 1);
        VXParagraphStepper* stepped = stepper;
        stepper->action = [stepped, action] { action(int64_t(stepped->doubleValue())); };
    };
    counter(20, VXLocalizedString("Rows:"), rowsField_, rowsStepper_, [this](int64_t rows) { rowsAction(rows); });
    counter(180, VXLocalizedString("Columns:"), columnsField_, columnsStepper_,
            [this](int64_t columns) { columnsAction(columns); });
    directionButton_ =
        static_cast<VXDirectionButton*>(content->addSubview(std::make_unique<VXDirectionButton>(place(350, 56, 30, 22))));
    directionButton_->setButtonAppearance(1);
    directionButton_->setAction([this](VXBlockBasedButton&) { directionButton(); });

    content->addSubview(VXMakePanelButton(place(360, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    content->addSubview(VXMakePanelButton(place(450, 14, 90, 24), VXLocalizedString("Insert"), true, [this] { insertTable(); }));
    VXAnswerReturnAndEscape(*window_, [this] { insertTable(); }, [this] { cancel(); });
    // Closing the window counts as Cancel. It returns false because run() takes the window off the
    // screen itself, and the window is kept for the next run.
    window_->shouldClose = [this] {
        cancel();
        return false;
    };

    // The picker needs its items before one of them can be selected by index.
    templatePicker_->reload();
    selectCurrentItem();
    adjustToTemplate();
}

bool VXInsertTableSheet::run(pf::ui::Window*)
{
    loadWindow();
    // Clears the answer of an earlier run on the same sheet.
    inserted_ = false;
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShowModally();
    // Queued before the modal loop starts, since runModalForWindow() doesn't return until the loop
    // is stopped. The callback is tested again when its turn comes, as it may have been cleared
    // meanwhile.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    window_->orderOut();
    return inserted_;
}

void VXInsertTableSheet::insertTable()
{
    // run() returns this flag and doesn't look at the code given to stopModal(), so it has to be
    // set here.
    inserted_ = true;
    pf::ui::Application::shared()->stopModal(1);
}

void VXInsertTableSheet::cancel()
{
    inserted_ = false;
    pf::ui::Application::shared()->stopModal(0);
}

// ---- the picker's delegate ----

uint64_t VXInsertTableSheet::itemCountForHorizontalPagedPicker(VXHorizontalPagedPicker&)
{
    return templateItemsArray().size();
}

pf::Size VXInsertTableSheet::itemSizeForHorizontalPagedPicker(VXHorizontalPagedPicker&)
{
    return pf::makeSize(itsItemWidth, itsItemHeight);
}

pf::GraphicsContext* VXInsertTableSheet::previewOf(uint64_t index, bool dark)
{
    // The direction is compared by address, which is enough because directions are shared
    // instances. The index must be within templateItemsArray(): it isn't checked here, but the
    // drawing method does so first.
    const auto key = std::make_tuple(index, static_cast<const void*>(tableDirection_), dark);
    auto found = previews_.find(key);
    if (found == previews_.end())
        found = previews_.emplace(key, templateItemsArray()[index]->imageWithDirectionDarkMode(tableDirection_, dark)).first;
    // previews_ keeps ownership. A null image is stored too, so a failed preview isn't tried
    // again, and the caller must test for null.
    return found->second.get();
}

void VXInsertTableSheet::drawItemAtIndexInFrameDarkModeSelected(pf::GraphicsContext& context, uint64_t index,
                                                                const pf::Rect& frame, bool dark, bool selected)
{
    if (index >= templateItemsArray().size())
        return;
    const VXTableTemplateItem* item = templateItemsArray()[index].get();
    // Centred across the frame and 1 below its top, with y growing upwards: a 149 by 185 frame at
    // the origin puts the square at x 3, y 41.
    const pf::Rect square = pf::makeRect(frame.origin.x + frame.size.width / 2 - itsSquare / 2,
                                         frame.origin.y + frame.size.height - itsSquare - 1, itsSquare, itsSquare);
    const uint32_t flags = dark ? VXInterfaceColorDark : 0u;
    // Saved and restored so that the border's colour and line width don't carry over into what is
    // drawn next.
    context.saveGState();
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(selected ? 6 : 34, flags));
    context.setLineWidth(selected ? 2 : 1);
    context.moveTo(square.origin);
    context.lineTo({square.origin.x + square.size.width, square.origin.y});
    context.lineTo({square.origin.x + square.size.width, square.origin.y + square.size.height});
    context.lineTo({square.origin.x, square.origin.y + square.size.height});
    context.closePath();
    context.strokePath();
    context.restoreGState();

    if (pf::GraphicsContext* preview = previewOf(index, dark)) {
        const double width = VXTableTemplateItem::PreviewWidth;
        const double height = preview->height();
        // 143 less 13 on either side leaves 117 each way. Small previews are never enlarged, as
        // the scale stops at 1.
        const double room = itsSquare - 2 * itsPreviewInset;
        // Scaled down to the width, then, if still too tall, to the height.
        double scale = std::min(1.0, room / width);
        // Were a preview 234 wide and 468 high, the width would give 0.5 and a height of 234,
        // still over 117; the scale then becomes 117 / 468 = 0.25.
        if (height * scale > room)
            scale = room / height;
        const double w = width * scale;
        const double h = height * scale;
        context.drawImageOf(*preview, pf::makeRect(square.origin.x + (itsSquare - w) / 2,
                                                   square.origin.y + (itsSquare - h) / 2, w, h));
    }
    itsDrawCaption(context, VXLocalizedString("Style: "), item->style()->styleName(),
                   {square.origin.x, frame.origin.y + 16}, dark);
    itsDrawCaption(context, VXLocalizedString("Template: "), item->tableTemplate()->name(),
                   {square.origin.x, frame.origin.y}, dark);
}

void VXInsertTableSheet::selectionChangedForHorizontalPagedPicker(VXHorizontalPagedPicker& picker)
{
    const uint64_t index = picker.selectedItemIndex();
    // Without a valid entry the choice made before stays as it is.
    if (index >= templateItemsArray().size())
        return;
    const VXTableTemplateItem* item = templateItemsArray()[index].get();
    // Style first, then template: the other way round, setTableStyle() would put the style's first
    // template in place of the one picked. A typed size is lost here, and the fields go back to
    // the picked template's own grid.
    setTableStyle(item->style());
    setTableTemplate(item->tableTemplate());
    adjustToTemplate();
}

void VXInsertTableSheet::doubleClickForHorizontalPagedPicker(VXHorizontalPagedPicker&)
{
    // Takes the stored choice as it stands, just as the Insert button does.
    insertTable();
}

bool VXInsertTableSheet::drawPickerContentBackgroundInRectDarkMode(pf::GraphicsContext& context, const pf::Rect& rect,
                                                                   bool dark)
{
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(28, dark ? VXInterfaceColorDark : 0u));
    context.fillRect(rect);
    return true;
}
