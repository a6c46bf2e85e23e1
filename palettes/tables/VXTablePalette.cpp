/*
 * Keeps track of the front table editor and sits between it and the table attribute controls. The
 * controls read and write through the ForUIController methods, which forward to the front client:
 * reads need only a client, writes go through editableClient() and so also need the palette
 * enabled. Nearly every change of state ends in adjust(), which does nothing until
 * paletteSurface() has built the views. The padding and header controls live in views that move
 * into a popover while it is shown and come back when it is disposed of.
 */
#include "palettes/tables/VXTablePalette.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/popovers/VXPopover.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "palettes/tables/VXTableCommandPopupButton.h"

#include "pf/Number.h"
#include "pf/ui/View.h"

namespace {

constexpr double tpRowHeight = 22;
constexpr double tpRowStep = 30;
constexpr double tpInset = 8;
constexpr double tpPopoverWidth = 180;

// Rows are counted from the top, while the y of the view runs up from the bottom, so the rectangle
// is flipped against SurfaceHeight. Row 5 with height 68 has top 8 + 5 * 30 = 158 and so y =
// SurfaceHeight - 226. A taller height grows downwards over the following rows.
pf::Rect tpRowRect(double row, double x, double width, double height = tpRowHeight)
{
    const double top = tpInset + row * tpRowStep;
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

} // namespace

VXTablePalette& VXTablePalette::sharedPalette()
{
    // Allocated once and never deleted, so the destructor does not run for the shared palette at
    // exit.
    static VXTablePalette* palette = new VXTablePalette;
    return *palette;
}

VXTablePalette::VXTablePalette() { controller_.setOwner(this); }

VXTablePalette::~VXTablePalette()
{
    // A shown popover holds a view of ours: it comes back before both go.
    for (VXPopover* popover : {paddingPopover_.get(), headersPopover_.get()})
        if (popover)
            popover->setAbortBlock({});
    // Takes the padding view back out of the popover's holder and moves the popover to
    // retiredPopovers_. The abort blocks were emptied first, so a popover that closes from here on
    // cannot call back into a palette that is going away.
    disposePaddingPopover();
    disposeHeaderAndFooterPopover();
    // The popovers are destroyed here, after their content was taken back and while the other
    // members still exist.
    retiredPopovers_.clear();
    // A surface lent to a palette's heap is the heap's to remove; ours stays ours.
    if (surface_ && surface_->superview())
        surface_->removeFromSuperview().release();
}

// ---- the front client ----

void VXTablePalette::registerFrontTableUIClient(VXTableUIClient* client)
{
    // An editor that registers again keeps the edges and corners the user has chosen, since the
    // reset below is skipped.
    if (client == frontClient_)
        return;
    frontClient_ = client;
    // Each table editor starts with every edge and corner chosen.
    controller_.resetSelectors();
    adjust();
}

void VXTablePalette::resignFrontTableUIClient(VXTableUIClient* client)
{
    // Only the current front client can resign. If A registers, then B, and A resigns late, B
    // stays in front. The null test stops a null resign from matching an already empty front
    // client.
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    adjust();
}

void VXTablePalette::adjustForTableUIClient(VXTableUIClient* client)
{
    // A change in an editor that is not in front has no effect on what the controls show.
    if (client == frontClient_)
        adjust();
}

void VXTablePalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

void VXTablePalette::adjust() { adjustForClient(frontClient_); }

// ---- the surface ----

pf::ui::View* VXTablePalette::paletteSurface()
{
    // surface_ is set by buildSurface() before adjust() runs, because adjustForClient() returns
    // early without it. Clients registered before this point were only remembered, and this
    // adjust() is what first shows them.
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_;
}

void VXTablePalette::buildSurface()
{
    keptSurface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    // The plain pointer stays usable when the surface is placed under another view, so the rest of
    // the class works through surface_ and not through keptSurface_.
    surface_ = keptSurface_.get();
    // Seven rows of 30 and an inset of 8 at both ends make this view 226 high. The headers view
    // below has five rows and one inset, 158 in all.
    paddingView_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, tpPopoverWidth, 7 * tpRowStep + 2 * tpInset));
    headersView_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, tpPopoverWidth, 5 * tpRowStep + tpInset));
    // paddingView_ becomes null while its popover is shown. This second, non-owning pointer still
    // finds the view then, and disposePopover() needs it to fetch the view back.
    paddingContent_ = paddingView_.get();
    headersContent_ = headersView_.get();
    // The controller spreads its controls over all three views, so they have to exist before this
    // call. edgeSelector_ is still null here, which is why the border methods below test for it.
    controller_.buildControls(surface_, 0, paddingContent_, headersContent_);

    // Beside the border picker, the lines it edits.
    edgeSelector_ = static_cast<VXTableEdgeSelector*>(
        surface_->addSubview(std::make_unique<VXTableEdgeSelector>(tpRowRect(5, tpInset, 68, 68))));
    edgeSelector_->setTarget(this);

    // Both popover buttons differ only in position, title and handler. With a width of 107 the
    // first spans x 8 to 115 and the second 120 to 227, which leaves a gap of 5.
    auto popoverButton = [this](double x, const char* title, void (VXTablePalette::*action)()) {
        auto* made = static_cast<VXPopoverButton*>(
            surface_->addSubview(std::make_unique<VXPopoverButton>(tpRowRect(8, x, 107))));
        made->setButtonTitle(VXLocalizedString(title));
        made->setAction([this, action](VXBlockBasedButton&) { (this->*action)(); });
        return made;
    };
    commandButton_ = static_cast<VXTableCommandPopupButton*>(
        surface_->addSubview(std::make_unique<VXTableCommandPopupButton>(tpRowRect(9, tpInset, 40))));
    commandButton_->setAction([this](VXFlatPopupButton&) { command_button(); });
    // A cogwheel drawn alone: the screen reader reads what its menu holds.
    commandButton_->setAccessibleName(VXLocalizedString("Table Commands"));
    paddingButton_ = popoverButton(tpInset, "Alignment & Padding", &VXTablePalette::padding_and_corners_button);
    headersButton_ = popoverButton(120, "Header & Footer", &VXTablePalette::headers_and_footers_button_action);
}

// ---- showing ----

void VXTablePalette::adjustForClient(VXTableUIClient* client)
{
    if (!surface_)
        return;
    if (client) {
        bool vertical = false, horizontal = false;
        // This call takes vertical before horizontal, and setVisbleHorizontalVertical() below
        // takes them the other way round. Both are plain bools, so the compiler does not notice a
        // swap.
        client->hasEdgesVerticalHorizontal(&vertical, &horizontal);
        edgeSelector_->setEnabled(paletteEnabled_);
        edgeSelector_->setVisbleHorizontalVertical(horizontal, vertical);
    } else {
        edgeSelector_->setEnabled(false);
        edgeSelector_->hideAll();
    }
    const bool enabled = client && paletteEnabled_;
    commandButton_->setEnabled(enabled);
    // The block tests enabled before it touches client, so without a front client every command is
    // refused and the null pointer is not used.
    commandButton_->adjustWithValidationBlock(
        [client, enabled](int32_t command) { return enabled && client->canPerformTableCommand(command); });
    paddingButton_->setEnabled(client && paletteEnabled_);
    headersButton_->setEnabled(client && paletteEnabled_);
    // Comes after the edge selector is set up, because cellBordersForUIController() answers the
    // controller from that selector's current choice.
    controller_.adjust();
}

// The border picker shows the borders of the lines just chosen.
void VXTablePalette::border_edgeSelector(VXTableEdgeSelector&) { adjust(); }

void VXTablePalette::command_button()
{
    // A menu closed without a choice leaves no command.
    const int32_t command = commandButton_->lastTableCommand();
    // The client is looked up when the command is sent, so nothing is performed if the editor has
    // resigned or the palette has been disabled in the meantime. Command 0 stands for no choice.
    if (VXTableUIClient* client = editableClient(); client && command != 0)
        client->performTableCommand(command);
}

// ---- the popovers ----

void VXTablePalette::padding_and_corners_button()
{
    showPopover(paddingPopover_, paddingButton_, paddingView_, &VXTablePalette::disposePaddingPopover);
}

void VXTablePalette::headers_and_footers_button_action()
{
    showPopover(headersPopover_, headersButton_, headersView_, &VXTablePalette::disposeHeaderAndFooterPopover);
}

void VXTablePalette::showPopover(std::unique_ptr<VXPopover>& popover, VXPopoverButton* button,
                                 std::unique_ptr<pf::ui::View>& content, void (VXTablePalette::*dispose)())
{
    // A second click while it is shown changes nothing.
    if (popover || !content)
        return;
    // Popovers closed earlier are destroyed at this point and not in disposePopover(), which may
    // be running inside a call made by the popover itself.
    retiredPopovers_.clear();
    popover = std::make_unique<VXPopover>();
    popover->setAllowOverPalettes(true);
    // The popover owns what it shows: it gets a holder of our view, which
    // comes back out when it goes.
    auto holder = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, content->frame().size.width, content->frame().size.height));
    // Moves the view out of paddingView_ or headersView_, which stays null until disposePopover()
    // refills it.
    holder->addSubview(std::move(content));
    popover->setContentView(std::move(holder));
    popover->setParentView(button);
    popover->setRectInParent(button->bounds());
    // When the popover closes by itself, this block brings the view back and clears the member.
    // Without it the member would stay set and the next click would be taken for a second click on
    // a shown popover.
    popover->setAbortBlock([this, dispose] { (this->*dispose)(); });
    // Shown last, once its content, parent, anchor rectangle and abort block are all in place.
    popover->show();
}

void VXTablePalette::disposePaddingPopover() { disposePopover(paddingPopover_, paddingView_, paddingContent_); }

void VXTablePalette::disposeHeaderAndFooterPopover()
{
    disposePopover(headersPopover_, headersView_, headersContent_);
}

void VXTablePalette::disposePopover(std::unique_ptr<VXPopover>& popover, std::unique_ptr<pf::ui::View>& kept,
                                    pf::ui::View* content)
{
    // A second call for the same popover finds the pointer already moved away and does nothing, so
    // closing twice is harmless.
    if (!popover)
        return;
    // Fetches the view from the holder before the popover and its holder can be destroyed. The
    // view has to end up in kept again, as showPopover() refuses to open without content.
    if (!kept && content && content->superview())
        kept = content->removeFromSuperview();
    // Called while the popover's window hides: the popover itself goes
    // later, when the next one is shown or the palette goes.
    retiredPopovers_.push_back(std::move(popover));
}

// ---- what the controls ask ----

bool VXTablePalette::uiEnabledForUIControllr(VXTableAttributesUIController*)
{
    // The same condition under which editableClient() returns a client, so controls that are on
    // are also able to write.
    return paletteEnabled_ && frontClient_;
}

VXGridSize VXTablePalette::tableGridSizeForUIController(VXTableAttributesUIController*)
{
    // Reads do not look at paletteEnabled_: a disabled palette still shows the front table's
    // values. Without a client the answer is an empty value, here a default VXGridSize.
    return frontClient_ ? frontClient_->tableGridSize() : VXGridSize{};
}

void VXTablePalette::setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient())
        client->setTableGridSize(size);
}

VXGridSize VXTablePalette::tableSelectionGridSizeForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->tableSelectionGridSize() : VXGridSize{};
}

pf::Ref<pf::Object> VXTablePalette::tableSelectionPointWidthForUIController(VXTableAttributesUIController*)
{
    if (!frontClient_)
        return nullptr;
    // The client gives a plain number of points, which is wrapped as an absolute measure so that
    // the controls can tell it from a relative one.
    return VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(frontClient_->tableSelectionPointWidth());
}

void VXTablePalette::setTableSelectionPointWidthForUIController(const pf::Object* width, VXTableAttributesUIController*)
{
    VXTableUIClient* client = editableClient();
    if (!client || !width)
        return;
    // The second argument means relative, hence the negation. A relative measure of 0.5 is sent as
    // (0.5, true), and a plain number 120 as (120, false). An object of another type is dropped
    // without a write.
    if (auto* measure = dynamic_cast<const VXAbsorelativeFloat*>(width))
        client->setTableSelectionPointWidth(measure->value(), !measure->isAbsolute());
    else if (dynamic_cast<const pf::Number*>(width))
        client->setTableSelectionPointWidth(pf::doubleValue(width, 0), false);
}

double VXTablePalette::relativeTablePositionForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->relativeTablePosition() : 0;
}

void VXTablePalette::setRelativeTablePositionForUIController(double position, VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient())
        client->setRelativeTablePosition(position);
}

pf::Ref<pf::Dictionary> VXTablePalette::tableConfigurationAttributesForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->tableConfigurationAttributes() : nullptr;
}

void VXTablePalette::addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                                    VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient())
        client->addTableConfigurationAttributes(attributes);
}

pf::Ref<pf::Dictionary> VXTablePalette::tableStylingAttributesForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->tableStylingAttributes() : nullptr;
}

void VXTablePalette::addTableStylingAttributesForUIController(const pf::Dictionary* attributes,
                                                              VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient())
        client->addTableStylingAttributes(attributes);
}

pf::Ref<pf::Dictionary> VXTablePalette::multicellAttributesForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->multicellAttributes() : nullptr;
}

void VXTablePalette::addMulticellellAttributesForUIController(const pf::Dictionary* attributes,
                                                              VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient())
        client->addMulticellAttributes(attributes);
}

std::vector<pf::Ref<VXCellBorder>> VXTablePalette::cellBordersForUIController(VXTableAttributesUIController*)
{
    // The selector is tested as well as the client, since it does not exist until buildSurface()
    // has nearly finished.
    if (!frontClient_ || !edgeSelector_)
        return {};
    return frontClient_->cellBordersInBorderSet(edgeSelector_->selectedBordersSet());
}

void VXTablePalette::applyTableBordersForUIController(const BorderModification& modification,
                                                      VXTableAttributesUIController*)
{
    VXTableUIClient* client = editableClient();
    // No chosen line takes nothing.
    if (!client || !edgeSelector_ || edgeSelector_->selectedBordersSet() == 0)
        return;
    // The modification reaches only the borders chosen in the edge selector, the same set
    // cellBordersForUIController() reads, so the picker edits the lines it shows.
    client->applyCellBordersOnBordersInSet(modification, edgeSelector_->selectedBordersSet());
}

VXStyleEnvironment* VXTablePalette::styleEnvironmentForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->styleEnvironment() : nullptr;
}

pf::Ref<pf::Dictionary> VXTablePalette::tableCellCharacterAttributesForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->cellCharacterAttributes() : nullptr;
}

void VXTablePalette::setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                                    VXTableAttributesUIController*)
{
    // Null attributes are ignored here, so the client is called only with a dictionary.
    if (VXTableUIClient* client = editableClient(); client && attributes)
        client->setCellCharacterAttributes(attributes);
}

pf::Ref<pf::Dictionary> VXTablePalette::tableCellParagraphAttributesForUIController(VXTableAttributesUIController*)
{
    return frontClient_ ? frontClient_->cellParagraphAttributes() : nullptr;
}

void VXTablePalette::setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                                    VXTableAttributesUIController*)
{
    if (VXTableUIClient* client = editableClient(); client && attributes)
        client->setCellParagraphAttributes(attributes);
}
