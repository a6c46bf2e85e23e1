/*
 * Builds the two-part content of an attributes popover, shows it in a fresh VXPopover each time
 * and reports accepted edits through the apply block. Button and combo actions go to virtual
 * methods a subclass must override; changes handed to addAttributes are merged, shown by adjust
 * and then applied. The acceptsChanges_ flag is off while the content is built and first adjusted,
 * and again after closing, so controls being filled cannot pass for user edits. The popover owns
 * the surface; the view pointers kept here are borrowed.
 */
#include "controls/popovers/VXAttributesPopover.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "controls/panels/VXPanelParts.h"

#include "attributes/interface/VXLocalization.h"


#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The panes stand from the top.
class AttributesPopoverSurface : public pf::ui::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

constexpr double kStyleMargin = 8;
constexpr double kStyleRowHeight = 22;
constexpr double kMinimumWidth = 235;

[[noreturn]] void popoverNotImplemented(const char* operation)
{
    throw std::logic_error(std::string(operation) + " not implemented by subclass");
}

} // namespace

VXAttributesPopover::VXAttributesPopover() : attributes_(pf::MutableDictionary::create()) {}

VXAttributesPopover::~VXAttributesPopover()
{
    // Gone with its owner: nothing is told any more.
    closedBlock_ = nullptr;
    applyBlock_ = nullptr;
    // The abort block captures this, and popover_ is destroyed only after this body, so the block
    // has to go first.
    if (popover_)
        popover_->setAbortBlock(nullptr);
}

void VXAttributesPopover::setAttributesApply(const pf::Dictionary* attributes, bool apply)
{
    // A copy, so edits made here leave the caller's dictionary alone; null gives an empty set.
    // This path does not look at acceptsChanges_: adjust can run before the first showing, with
    // the surface and controls still null, and an override has to allow for that.
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    adjust();
    if (apply && applyBlock_)
        applyBlock_();
}

void VXAttributesPopover::addAttributes(const pf::Dictionary* attributes)
{
    if (!acceptsChanges_ || !attributes)
        return;
    attributes_->addEntriesFromDictionary(attributes);
    adjust();
    if (applyBlock_)
        applyBlock_();
}

void VXAttributesPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    if (isShown())
        return;
    acceptsChanges_ = false;
    // The assignment below destroys the old popover; without its block it can no longer report a
    // close for the new showing.
    if (popover_)
        popover_->setAbortBlock(nullptr);
    // The controls of an earlier showing go with its popover.
    surface_ = nullptr;
    styleNameCombo_ = nullptr;
    saveStyleButton_ = newStyleButton_ = deleteStyleButton_ = nullptr;
    popover_ = std::make_unique<VXPopover>();
    popover_->setAllowOverPalettes(true);
    // makeSurface runs here and sets the control pointers, which is why they are cleared before
    // this and adjust comes after.
    popover_->setContentView(makeSurface());
    popover_->setParentView(parent);
    popover_->setRectInParent(rect);
    popover_->setAbortBlock([this] {
        acceptsChanges_ = false;
        if (closedBlock_)
            closedBlock_();
    });
    adjust();
    popover_->show();
    // Set last: whatever the controls send to addAttributes while adjust fills them is dropped.
    acceptsChanges_ = true;
}

void VXAttributesPopover::dismiss()
{
    if (popover_)
        popover_->dismiss();
}

std::unique_ptr<pf::ui::View> VXAttributesPopover::makeSurface()
{
    std::unique_ptr<pf::ui::View> pane = makeAttributesPane();
    const double width = std::max(kMinimumWidth, pane->frame().size.width);
    const double paneHeight = pane->frame().size.height;
    // A pane 200 wide and 120 high gives a surface of 235 by 176, or 235 by 120 with noStyle_.
    auto surface = std::make_unique<AttributesPopoverSurface>(
        pf::makeRect(0, 0, width, paneHeight + (noStyle_ ? 0 : StylePaneHeight)));
    pane->setFrame(pf::makeRect(0, 0, pane->frame().size.width, paneHeight));
    surface->addSubview(std::move(pane));
    if (!noStyle_)
        addStylePane(*surface, paneHeight, width);
    // Set before awakeFromNib, so a subclass can already reach the surface there, and the style
    // controls too unless noStyle_ left them null.
    surface_ = surface.get();
    awakeFromNib();
    return surface;
}

void VXAttributesPopover::addStylePane(pf::ui::View& surface, double top, double width)
{
    const double inner = width - 2 * kStyleMargin;
    auto combo = std::make_unique<VXStyleNameCombo>(
        pf::makeRect(kStyleMargin, top + 4, inner, kStyleRowHeight));
    combo->setSupportsNullAttributes(supportsNullStyle_);
    combo->setNullStyleName(nullStyleName_);
    combo->setAction([this](VXStyleNameCombo&) { styleNameComboAction(); });
    styleNameCombo_ = static_cast<VXStyleNameCombo*>(surface.addSubview(std::move(combo)));

    const double buttonTop = top + 8 + kStyleRowHeight;
    // Three columns with two gaps of 4. At width 235, inner is 219 and a button about 70.3 wide,
    // starting at 8, 82.3 and 156.7; the last one ends at 227, the right margin.
    const double third = (inner - 8) / 3;
    const auto button = [&](int column, const char* title, std::function<void()> action) {
        const pf::Rect frame = pf::makeRect(kStyleMargin + column * (third + 4), buttonTop, third, kStyleRowHeight);
        return static_cast<VXBlockBasedButton*>(
            surface.addSubview(VXMakePanelButton(frame, VXLocalizedString(title), false, std::move(action))));
    };
    saveStyleButton_ = button(0, "Save", [this] { saveStyleButtonAction(); });
    newStyleButton_ = button(1, "New", [this] { newStyleButtonAction(); });
    deleteStyleButton_ = button(2, "Delete", [this] { deleteStyleButtonAction(); });
}

// A subclass needs its own adjust even if it has no style pane, since setting attributes and
// showing both call it.
void VXAttributesPopover::adjust() { popoverNotImplemented("adjust"); }
void VXAttributesPopover::saveStyleButtonAction() { popoverNotImplemented("saveStyleButton"); }
void VXAttributesPopover::newStyleButtonAction() { popoverNotImplemented("newStyleButton"); }
void VXAttributesPopover::deleteStyleButtonAction() { popoverNotImplemented("deleteStyleButton"); }
void VXAttributesPopover::styleNameComboAction() { popoverNotImplemented("styleNameCombo"); }

void VXAttributesPopover::endEditing()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* content = surface_ ? surface_->nativeWidget() : nullptr;
    // Focus in another window of the application is left alone.
    if (focus && content && content->window()->isAncestorOf(focus))
        focus->clearFocus();
}
