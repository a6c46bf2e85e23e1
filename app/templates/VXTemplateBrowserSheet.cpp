/*
 * Builds a modal sheet with a folder list and template grid in a split view, over a background
 * this class paints itself. The constructor makes the window and views first, then loads the
 * browser and selects the starting template, so selection changes find the button they switch on
 * or off. The buttons, the keys, a double click and closing the window all lead to chooseButton or
 * cancelButton, and through them to end, which records the code and stops the modal run.
 * runSheetForWindow then hands that code back, while the chosen template is read from the
 * browser's selection.
 */
#include "app/templates/VXTemplateBrowserSheet.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/panels/VXPanelParts.h"
#include "window/container/VXSplitView.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"

namespace {

// Shared by the background fill, the side panel and the outline, so that their corners coincide.
constexpr double kBrowserSheetCornerRadius = 4;
// The desktop's background of lists and fields, light and dark.
constexpr double kBrowserSheetControlBackgroundLight = 1.0;
constexpr double kBrowserSheetControlBackgroundDark = 0.12;

} // namespace

VXTemplateBrowserSheet::VXTemplateBrowserSheet(const VXTemplateID* templateID)
{
    browserController_.setDelegate(this);
    makeSheet();
    browserController_.reloadData();
    browserController_.selectItemWithIDInSubfolderWithID(templateID, QString());
    didChoose_ = false;
}

VXTemplateBrowserSheet::~VXTemplateBrowserSheet()
{
    // The window is still alive here and owns the background view, so the view must forget its
    // delegate before this object is gone.
    if (backgroundView_)
        backgroundView_->setDelegate(nullptr);
}

double VXTemplateBrowserSheet::folderListWidth() const
{
    // Zero until makeSheet has made the split view.
    const pf::ui::View* pane = mainSplit_ ? mainSplit_->leadingPane(rtl_) : nullptr;
    return pane ? pane->frame().size.width : 0;
}

void VXTemplateBrowserSheet::makeSheet()
{
    rtl_ = pf::ui::Appearance::interfaceIsRTL();
    const double w = kSheetWidth, h = kSheetHeight;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, w, h), pf::ui::Window::Titled,
                                               QStringLiteral("Choose a Template"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, w, h));
    background->setDelegate(this);
    backgroundView_ = static_cast<VXSimpleColorView*>(window_->setContentView(std::move(background)));
    // Mirrors a rectangle for right-to-left interfaces: x 600 with width 100 in the 720 wide sheet
    // becomes 720 - 600 - 100 = 20, which keeps the same 20 point margin at the other end.
    const auto place = [this, w](double x, double y, double width, double height) {
        return pf::makeRect(rtl_ ? w - x - width : x, y, width, height);
    };

    // The panes fill the sheet below the band; the folder list starts as
    // wide as the side panel it stands on (the frame's line kept clear).
    const double paneHeight = h - kTopBandHeight - 1;
    // The panes are 540 - 60 - 1 = 479 high and start at y 1, so they end at 480, where the band
    // begins.
    mainSplit_ = static_cast<VXSplitView*>(
        backgroundView_->addSubview(std::make_unique<VXSplitView>(pf::makeRect(1, 1, w - 2, paneHeight), true)));
    // Both panes clear: the list stands on the side panel, the grid on the
    // sheet's own background.
    browserController_.addPanesToSplitView(*mainSplit_, rtl_, kSidePanelWidth, true);
    const double splitWidth = mainSplit_->bounds().size.width;
    const double folderWidth = kSidePanelWidth - 1;
    // The split view starts at x 1, so a folder list 259 wide ends at 260 in the sheet, on the
    // side panel's edge. Right to left, the divider's own thickness is taken off as well, since
    // the list then lies after it.
    mainSplit_->setPositionOfDivider(rtl_ ? splitWidth - VXSplitView::kDividerThickness - folderWidth : folderWidth);

    // Choose and Cancel at the trailing end of the band over the grid.
    const double buttonY = h - kTopBandHeight / 2 - 13;
    // The 26 point button is centred in the band: 540 - 30 - 13 = 497, so it spans 497 to 523
    // around the middle at 510.
    chooseButton_ = static_cast<VXBlockBasedButton*>(backgroundView_->addSubview(
        VXMakePanelButton(place(w - 120, buttonY, 100, 26), QStringLiteral("Choose"), true, [this] { chooseButton(); })));
    backgroundView_->addSubview(VXMakePanelButton(place(w - 230, buttonY, 100, 26), QStringLiteral("Cancel"), false,
                                                  [this] { cancelButton(); }));
    VXAnswerReturnAndEscape(
        *window_,
        [this] {
            // Return reaches this block without going through the button, so the enabled state has
            // to be checked here.
            if (chooseButton_->isEnabled())
                chooseButton();
        },
        [this] { cancelButton(); });
    // Closing counts as Cancel; false is answered because end already takes the window off the
    // screen, and the window object stays with the sheet.
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };
    // Comes after the divider is placed, since that settles the grid's width.
    browserController_.fileBrowser()->adjustSize();
}

int VXTemplateBrowserSheet::runSheetForWindow(pf::ui::Window* parent)
{
    // Cleared for each run, so a run that stops without passing through end answers 0.
    code_ = 0;
    if (parent)
        window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShowModally();
    browserController_.focusOnBrowser();
    browserController_.fileBrowser()->scrollToShowSelection();
    // runModalForWindow does not return until the run is over, so the call is queued beforehand
    // and happens inside the run. didShow is tested again because it may have been emptied in the
    // meantime.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    window_->orderOut();
    return code_;
}

void VXTemplateBrowserSheet::end(int code)
{
    // Set before the run is stopped, because runSheetForWindow reads it afterwards. Without a
    // modal run, as when a button's method is called directly, only the code and the window
    // change.
    code_ = code;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(code);
}

void VXTemplateBrowserSheet::chooseButton()
{
    didChoose_ = true;
    end(1);
}

void VXTemplateBrowserSheet::cancelButton()
{
    didChoose_ = false;
    end(0);
}

// ---- the browser's delegate ----

void VXTemplateBrowserSheet::fileBrowserSelectionChanged(VXFileBrowserController& controller)
{
    if (chooseButton_)
        chooseButton_->setEnabled(controller.selectedItem() != nullptr);
}

void VXTemplateBrowserSheet::fileBrowserDidDoubleClickItem(VXFileBrowserController&)
{
    // At once, not later: the sheet may be gone once its run has ended.
    chooseButton();
}

std::unique_ptr<pf::ui::Menu> VXTemplateBrowserSheet::menuForItemWithIDBrowserController(const VXTemplateID*,
                                                                                       VXFileBrowserController&)
{
    return nullptr;
}

// ---- the background ----

void VXTemplateBrowserSheet::drawSimpleColorViewInContextRect(VXSimpleColorView& view, pf::GraphicsContext& context,
                                                              const pf::Rect&)
{
    if (&view != backgroundView_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    const uint32_t flags = dark ? uint32_t(VXInterfaceColorDark) : 0u;
    // A line one point wide centred half a point in covers exactly the outermost point of the
    // view, 0 to 1.
    const pf::Rect frame = pf::insetRect(view.bounds(), 0.5, 0.5);
    const double minX = pf::minX(frame), maxX = pf::maxX(frame);
    const double minY = pf::minY(frame), maxY = pf::maxY(frame);
    context.saveGState();

    VXFColorSetFillIn(&context, VXFColorMakeGray(dark ? kBrowserSheetControlBackgroundDark
                                                      : kBrowserSheetControlBackgroundLight, 1));
    VXContextSetPathToRoundRect(&context, kBrowserSheetCornerRadius, frame);
    context.fillPath();

    // The side panel: the outer corners rounded as the frame's, the inner
    // edge straight.
    const double outer = rtl_ ? maxX : minX;
    // Measured from the full bounds, not the inset frame: 260 left to right, 720 - 260 = 460 right
    // to left.
    const double inner = rtl_ ? pf::maxX(view.bounds()) - kSidePanelWidth : pf::minX(view.bounds()) + kSidePanelWidth;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(11, flags));
    context.beginPath();
    context.moveTo({inner, minY});
    // Swapping outer and inner is enough to mirror the path, as each arc is given by its corner
    // and the point it heads for.
    context.addArcToPoint({outer, minY}, {outer, maxY}, kBrowserSheetCornerRadius);
    context.addArcToPoint({outer, maxY}, {inner, maxY}, kBrowserSheetCornerRadius);
    context.lineTo({inner, maxY});
    context.closePath();
    context.fillPath();

    // The panel's edge half a point inside it, and the line under the band
    // across the rest.
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(27, flags));
    context.setLineWidth(1);
    const double edge = rtl_ ? inner + 0.5 : inner - 0.5;
    context.strokeLineSegment({edge, minY}, {edge, maxY});
    // 540 - 60 + 0.5 = 480.5, so the line fills 480 to 481, directly above the panes.
    const double bandLine = pf::maxY(view.bounds()) - kTopBandHeight + 0.5;
    context.strokeLineSegment({rtl_ ? minX : edge, bandLine}, {rtl_ ? edge : maxX, bandLine});

    // The outline is drawn last, over the ends of the separators and the side panel's outer edge.
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(29, flags));
    VXContextSetPathToRoundRect(&context, kBrowserSheetCornerRadius, frame);
    context.strokePath();
    context.restoreGState();
}
