/*
 * Builds the popover's view and routes what happens in it either to the subclass's value or to the
 * palette list. A chosen box goes through setEffectiveColor(), and the swatch reads
 * effectiveColor() again when it next draws; palette edits go through colorList() and end in a
 * table reload. The raw view pointers hold only while the popover keeps the view, so the root view
 * and the controller each cut the link when they go. The selected index is cached behind a
 * validity flag, which value and palette changes reset.
 */
#include "controls/pickers/VXColorPickerControllerBase.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/views/VXLabelView.h"

#include "foundation/logging/VXLog.h"
#include "controls/pickers/VXColorPaletteStore.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/interface/VXPasteboardTypes.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"

namespace {

constexpr double PickerWidth = 222;
constexpr double PickerMargin = 10;
constexpr double PickerTitleHeight = 16;
constexpr double PickerButtonHeight = 22;
constexpr double PickerButtonWidth = 130;
constexpr double SwatchWidth = 52;
constexpr double TableHeight = 156;

std::unique_ptr<VXBlockBasedButton> makeTextButton(const pf::Rect& frame, const QString& title)
{
    auto button = std::make_unique<VXBlockBasedButton>(frame);
    // The block outlives this call, so it captures the title by value. Dark mode is asked for at
    // each drawing, not once at creation, so the label colour follows a change of appearance.
    button->setDrawBlock([title](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        const bool pressed = state == VXBlockButtonDrawStatePressed;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, 5, pressed);
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11);
        VXSetTextColor(attributes, VXFColor_ButtonLabel(pressed, pf::ui::Appearance::isDark()));
        const pf::Size size = VXSizeOfString(title, attributes);
        const pf::Rect text = pf::makeRect(pf::midX(rect) - size.width / 2, pf::midY(rect) - size.height / 2,
                                           size.width + 1, size.height);
        VXDrawStringInRectTruncatingIfNeeded(context, title, text, attributes);
        return true;
    });
    return button;
}

} // namespace

class VXColorPickerControllerBase::RootView : public pf::ui::View {
public:
    RootView(const pf::Rect& frame, VXColorPickerControllerBase* owner) : View(frame), owner(owner) {}
    // A derived destructor's body runs before the base class destroys the subviews, so the
    // controller drops its pointers to the table and swatch while those still exist.
    ~RootView() override
    {
        if (owner)
            owner->rootViewGone(this);
    }
    VXColorPickerControllerBase* owner;
};

QString VXColorPickerControllerBase::showColorPanelNotificationName()
{
    return QStringLiteral("VXColorPickerControllerBase-showColorPanelNotification");
}

VXColorPickerControllerBase::VXColorPickerControllerBase(QString title, bool allowsAnyValue, bool allowsNoneValue)
    : title_(std::move(title)), allowsAnyValue_(allowsAnyValue), allowsNoneValue_(allowsNoneValue)
{
}

VXColorPickerControllerBase::~VXColorPickerControllerBase() { cleanup(); }

// Cuts the links from the views back to this controller before forgetting them, since the popover
// owns the views and may keep them longer. Clearing the root's owner keeps its destructor from
// calling a controller that is gone. When the destructor calls this, rootViewDidGo() resolves to
// the empty version of this class, as the subclass part has already been destroyed.
void VXColorPickerControllerBase::cleanup()
{
    if (table_)
        table_->setDelegate(nullptr);
    if (colorView_)
        colorView_->cleanup();
    if (root_)
        root_->owner = nullptr;
    root_ = nullptr;
    table_ = nullptr;
    colorView_ = nullptr;
    rootViewDidGo();
}

void VXColorPickerControllerBase::rootViewGone(RootView* root)
{
    // A root that is not the current one must not wipe the pointers into its successor.
    if (root != root_)
        return;
    root_ = nullptr;
    table_ = nullptr;
    colorView_ = nullptr;
    rootViewDidGo();
}

VXColorList* VXColorPickerControllerBase::colorList()
{
    if (!colorList_)
        colorList_ = VXColorList::colorListWithOptions((allowsAnyValue_ ? VXColorList::AllowAny : 0u) |
                                                       (allowsNoneValue_ ? VXColorList::AllowNone : 0u));
    return colorList_.get();
}

pf::Object* VXColorPickerControllerBase::effectiveColor() const
{
    VXLog_imp(1, "%s not implemented by subclass", __PRETTY_FUNCTION__);
    return nullptr;
}

void VXColorPickerControllerBase::setEffectiveColor(pf::Object*)
{
    VXLog_imp(1, "%s not implemented by subclass", __PRETTY_FUNCTION__);
}

std::unique_ptr<pf::ui::View> VXColorPickerControllerBase::rootView()
{
    // From the bottom: the swatch and the panel button, the table, the title.
    const double tableTop = PickerMargin + PickerButtonHeight + 8;
    // With the constants above, the table starts at 10 + 22 + 8 = 40 and the height comes to 40 +
    // 156 + 6 + 16 + 10 = 228.
    const double height = tableTop + TableHeight + 6 + PickerTitleHeight + PickerMargin;
    // A view made before no longer calls back: the popover shows this one.
    cleanup();
    auto root = std::make_unique<RootView>(pf::makeRect(0, 0, PickerWidth + 2 * PickerMargin, height), this);
    root_ = root.get();

    root->addSubview(std::make_unique<VXLabelView>(
        pf::makeRect(PickerMargin, height - PickerMargin - PickerTitleHeight, PickerWidth, PickerTitleHeight), title_, 12, true));

    auto scroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(PickerMargin, tableTop, PickerWidth, TableHeight));
    auto table = std::make_unique<VXColorTableView>(pf::makeRect(0, 0, PickerWidth, TableHeight));
    table->setDelegate(this);
    // The view tree takes ownership here and below; the controller keeps just the plain pointers
    // that come back.
    auto* scrollView = static_cast<pf::ui::ScrollView*>(root->addSubview(std::move(scroll)));
    table_ = static_cast<VXColorTableView*>(scrollView->setDocumentView(std::move(table)));

    auto swatch = std::make_unique<VXSimpleBlockBasedView>(pf::makeRect(PickerMargin, PickerMargin, SwatchWidth, PickerButtonHeight));
    swatch->drawBlock = [this](VXSimpleBlockBasedView&, const pf::Rect& bounds, pf::GraphicsContext& context) {
        // The colour is fetched at each drawing, so marking the swatch for redraw is enough to
        // show a new value. The last flag makes a missing colour appear as the none box.
        VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            &context, effectiveColor(), bounds, false, false, false, pf::ui::Appearance::isDark(), false, true);
    };
    swatch->dragPasteboardBlock = [this](VXSimpleBlockBasedView&) -> std::unique_ptr<pf::ui::MemoryPasteboard> {
        auto* color = dynamic_cast<VXColor*>(effectiveColor());
        // The any marker and no colour both fail the cast, so neither can be dragged from the
        // swatch.
        if (!color)
            return nullptr;
        auto contents = std::make_unique<pf::ui::MemoryPasteboard>();
        contents->setDataForType(VXColorPaletteStore::pasteboardDataForInstalledColor(color), VXPasteboardTypeColor);
        return contents;
    };
    swatch->menuBlock = [this](VXSimpleBlockBasedView&) { return colorViewMenu(); };
    colorView_ = static_cast<VXSimpleBlockBasedView*>(root->addSubview(std::move(swatch)));

    auto button = makeTextButton(pf::makeRect(pf::maxX(colorView_->frame()) + 8, PickerMargin, PickerButtonWidth, PickerButtonHeight),
                                 VXLocalizedString("Show Colour Panel"));
    button->setAction([this](VXBlockBasedButton&) { colorPanelButtonAction(); });
    root->addSubview(std::move(button));
    addControlsToRootView(*root);
    // Comes after the table is inside its scroll view and the view tree, because the table derives
    // its column count and height from the enclosing scroll view.
    table_->reloadData();
    return root;
}

void VXColorPickerControllerBase::effectiveColorChanged()
{
    // The table asks for the selected index when it redraws, and with the flag cleared that
    // request looks up the new colour. The number of boxes is unchanged, so no reload is needed.
    selectedColorIndexValid_ = false;
    if (colorView_)
        colorView_->setNeedsDisplay();
    if (table_)
        table_->setNeedsDisplay();
}

void VXColorPickerControllerBase::colorPanelButtonAction()
{
    pf::NotificationCenter::defaultCenter().postNotification(showColorPanelNotificationName(), this);
}

void VXColorPickerControllerBase::addToColorTableAction()
{
    pf::Object* value = effectiveColor();
    auto* color = dynamic_cast<VXColor*>(value);
    if (!color) {
        VXLog_imp(1, "%s called for non color: %@", __PRETTY_FUNCTION__, value);
        pf::ui::Application::beep();
        return;
    }
    colorList()->addColor(color);
    // If the colour was not in the palette before, the cached index is -1; without the reset the
    // new entry would not show as selected.
    selectedColorIndexValid_ = false;
    if (table_)
        table_->reloadData();
}

std::unique_ptr<pf::ui::Menu> VXColorPickerControllerBase::colorViewMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle(VXLocalizedString("Show Colour Panel"), [this](pf::ui::MenuItem&) { colorPanelButtonAction(); });
    pf::ui::MenuItem* add =
        menu->addItemWithTitle(VXLocalizedString("Add to Colour Table"), [this](pf::ui::MenuItem&) { addToColorTableAction(); });
    add->enabled = dynamic_cast<VXColor*>(effectiveColor()) != nullptr;
    return menu;
}

int64_t VXColorPickerControllerBase::selectedColorIndexForColorTable(VXColorTableView*)
{
    // The table asks at each drawing and the lookup walks the palette, so the answer is kept. As
    // -1 is a valid answer too, a separate flag tells whether there is one.
    if (!selectedColorIndexValid_) {
        selectedColorIndex_ = colorList()->colorIndexForColor(effectiveColor());
        selectedColorIndexValid_ = true;
    }
    return selectedColorIndex_;
}

void VXColorPickerControllerBase::selectColorAtIndexForColorTable(size_t index, VXColorTableView*)
{
    // Must come before the index is stored: a subclass that reports its change through
    // effectiveColorChanged() clears the flag set below. With equal colours at 3 and 6, a click on
    // 6 keeps 6, where a fresh lookup would give 3.
    setEffectiveColor(colorList()->colorAtIndex(index));
    // The box clicked stays selected, though an earlier one may hold an
    // equal colour.
    selectedColorIndex_ = int64_t(index);
    selectedColorIndexValid_ = true;
    if (colorView_)
        colorView_->setNeedsDisplay();
    if (table_)
        table_->reloadData();
}

bool VXColorPickerControllerBase::setColorForColorIndexInsertForColorTable(VXColor* color, size_t index, bool insert,
                                                                           VXColorTableView*)
{
    VXColorList* list = colorList();
    // An index equal to the count is let through, as it belongs to the empty box after the last
    // colour, where a drop appends. With 9 entries, 9 passes and 10 is refused.
    if (index > list->colorCount())
        return false;
    pf::Ref<VXColor> value(color);
    // The table's insert command passes no colour, which the list would take as a removal. The
    // effective colour fills the gap, or grey when that is the any marker or none. Without the
    // insert flag, a missing colour stays missing and removes the entry.
    if (!value && insert) {
        auto* current = dynamic_cast<VXColor*>(effectiveColor());
        value = pf::Ref<VXColor>(current ? current : VXColor::greyColor());
    }
    list->setColorInsertForColorIndex(value.get(), insert, index);
    selectedColorIndexValid_ = false;
    if (table_)
        table_->reloadData();
    return true;
}

std::shared_ptr<pf::GraphicsContext> VXColorPickerControllerBase::menuImageForColorSize(const pf::Object* color, pf::Size size)
{
    // Fractions of the size are cut off, so 15.5 gives an image 15 wide. When no image can be
    // made, the drawing is skipped and the caller gets null.
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    if (image)
        VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            image.get(), color, pf::makeRect(0, 0, size.width, size.height), false, false, false,
            pf::ui::Appearance::isDark(), false, false);
    return image;
}

void VXColorPickerControllerBase::addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
    pf::ui::Menu& menu, const std::vector<pf::Ref<pf::Object>>& selectedColors, bool allowAnyValue,
    pf::Size colorImageSize, std::function<void(pf::ui::MenuItem&)> showColorPanelAction,
    std::function<void(pf::ui::MenuItem&)> applyColorAction)
{
    menu.addItemWithTitle(VXLocalizedString("Show Colour Panel"), std::move(showColorPanelAction));
    menu.addSeparator();
    const auto isSelected = [&selectedColors](const pf::Object* color) {
        // The pointer comparison settles the any marker and a null entry; the null check then
        // keeps isEqual() from being called on an empty reference.
        for (const auto& selected : selectedColors)
            if (selected.get() == color || (selected && selected->isEqual(color)))
                return true;
        return false;
    };
    // A list made for this one call, so the menu shows the palette as the store holds it now. It
    // asks for no none slot, so the only entry without a colour is the any marker.
    pf::Ref<VXColorList> list = VXColorList::colorListWithOptions(allowAnyValue ? VXColorList::AllowAny : 0u);
    for (size_t i = 0; i < list->colorCount(); ++i) {
        pf::Object* color = list->colorAtIndex(i);
        const bool any = color == pf::Null::null();
        // The action is copied into each item, so it cannot be moved as the panel action was. It
        // can tell the items apart by the represented object set next.
        pf::ui::MenuItem* item = menu.addItemWithTitle(any ? VXLocalizedString("<any colour>") : QString(), applyColorAction);
        item->representedObject = pf::Ref<pf::Object>(color);
        item->enabled = true;
        // With red alone selected, the red item is on; with red and blue selected, both are mixed.
        // Items that match nothing are set off explicitly.
        if (!isSelected(color))
            item->state = pf::ui::ItemState::Off;
        else
            item->state = selectedColors.size() < 2 ? pf::ui::ItemState::On : pf::ui::ItemState::Mixed;
        if (!any)
            item->image = menuImageForColorSize(color, colorImageSize);
    }
}
