// The gallery: every control of the interface in one window, in the light
// or dark appearance and left to right or right to left, reporting what it
// receives. Window tests drive it through the X server.
//
//     tarsin-gallery [--dark] [--rtl] [--report FILE] [--page NAME | --drag-source FILE]

#include "controls/tools/gallery/GalleryPages.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/tools/gallery/GalleryReport.h"
#include "controls/tools/gallery/GalleryViews.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/popups/VXSizePopup.h"
#include "controls/popups/VXStrokeTypePopup.h"
#include "controls/buttons/VXRolloverImageButton.h"
#include "controls/views/VXAppearanceImageView.h"
#include "controls/views/VXSimpleBlockBasedView.h"
#include "pf/Number.h"
#include "controls/buttons/VXLinkButton.h"
#include "controls/buttons/VXNavigationButton.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/buttons/VXSegmentedControl.h"
#include "controls/formatters/VXLineThicknessCombo.h"
#include "controls/popovers/VXAlertPopover.h"
#include "controls/popovers/VXPopover.h"
#include "controls/popovers/VXPopoverGeometry.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXSimpleColorView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "controls/tools/gallery/startup/GalleryStartUp.h"

#include <QStringList>

#include <memory>

namespace {

struct Options {
    bool dark = false;
    bool rtl = false;
    QString report;
    QString page;
    QString dragSource;
};

// Arguments it does not know are passed over silently, and so is an option that needs a value but
// comes last. A value is taken whatever it looks like: "--report --dark" uses --dark as the file
// name and leaves the appearance light. An option given twice keeps its last value.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--dark")
            options.dark = true;
        else if (arg == "--rtl")
            options.rtl = true;
        else if (arg == "--report" && i + 1 < argc)
            options.report = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--page" && i + 1 < argc)
            options.page = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--drag-source" && i + 1 < argc)
            options.dragSource = QString::fromLocal8Bit(argv[++i]);
    }
    return options;
}

// Fills one window with controls whose actions write lines to the report. The constructor builds
// them, and show() puts the window up and reports where everything stands. The window owns the
// views, so the plain pointers kept in members and captured by the actions are good for as long as
// it lives.
class Gallery {
public:
    Gallery(const Options& options, GalleryReport& report)
        : report_(report), window_(pf::makeRect(100, 100, 600, 400), pf::ui::Window::Titled, "Tarsin gallery")
    {
        auto background = std::make_unique<GalleryBackground>(pf::makeRect(0, 0, 600, 400), options.rtl);
        background_ = static_cast<GalleryBackground*>(window_.setContentView(std::move(background)));
        addControls(options.rtl);
    }

    void show()
    {
        window_.makeKeyAndShow();
        // Lets events run for a moment, so that the window has been placed before its views'
        // frames are turned into screen positions.
        pf::ui::Application::shared()->runFor(0.3);
        for (const auto& [name, view] : named_)
            if (view)
                report_.frame(name, view->convertRectToScreen(view->bounds()));
        // The segments are parts of one control and have no views, so their rectangles are asked
        // of the control and converted from its coordinates. The count must match the items that
        // addControls adds.
        for (size_t i = 0; i < 3; ++i)
            report_.frame(QString("segment%1").arg(i), segments_->convertRectToScreen(segments_->rectForItemIndex(i)));
        report_.frame("navigationForward", navigation_->convertRectToScreen(
                                               navigation_->buttonRectForPart(VXNavigationPartForward)));
        for (int role = 1; role <= 54; ++role)
            report_.frame(QString("swatch%1").arg(role),
                          background_->convertRectToScreen(background_->swatchRect(role)));
        report_.frame("window", background_->convertRectToScreen(background_->bounds()));
        // Positions in the window grow upwards, while the X server counts from the top of the
        // screen; with the height a reader can convert between the two.
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    // Gives the view to the background and returns a pointer that keeps the view's own type, for
    // setting it up. The name is the one show() reports the frame under, in the order of the
    // calls, so a control added after show() would not be in the report.
    template <class V> V* add(const QString& name, std::unique_ptr<V> view)
    {
        V* added = static_cast<V*>(background_->addSubview(std::move(view)));
        named_.emplace_back(name, added);
        return added;
    }

    void addControls(bool rtl)
    {
        auto* button = add("button", makeTitledButton(background_->placed(pf::makeRect(20, 230, 100, 30)), "Press", false));
        button->setAction([this](VXBlockBasedButton&) { report_.line("clicked button"); });

        auto* direction = add("direction", std::make_unique<VXDirectionButton>(
                                               background_->placed(pf::makeRect(140, 234, 30, 22))));
        direction->setAction([this, direction](VXBlockBasedButton&) {
            report_.line(direction->direction()->isRTL() ? "direction rtl" : "direction ltr");
        });

        auto* popup = add("popup", makeTitledButton(background_->placed(pf::makeRect(190, 230, 100, 30)), "Choose", true));
        popup->setAction([this, popup](VXBlockBasedButton&) { choose(*popup); });

        auto* popover = add("popover", makeTitledButton(background_->placed(pf::makeRect(310, 230, 100, 30)), "Popover", false));
        popover->setAction([this, popover](VXBlockBasedButton&) { openPopover(*popover); });

        auto* copy = add("copy", makeTitledButton(background_->placed(pf::makeRect(430, 230, 100, 30)), "Copy", false));
        copy->setAction([this](VXBlockBasedButton&) {
            pf::ui::Pasteboard& board = pf::ui::Pasteboard::general();
            board.clearContents();
            board.setStringForType("Gallery text", pf::ui::PasteboardTypeString);
            board.setDataForType("<gallery/>", "com.vindar.tarsin.pasteboard.tarsin");
            // Written once both types are on the board, so a reader that waits for this line can
            // paste the text and the private data.
            report_.line("copied");
        });

        auto* segments = add("segments", std::make_unique<VXSegmentedControl>(
                                             background_->placed(pf::makeRect(370, 200, 210, 24))));
        for (const char* name : {"outline", "story", "index"})
            segments->addItemWithIdentificationTitleIcon(name, name, VXControlImage::named("icon_16_cogwheel"));
        segments->selectItemWithIdentification("outline");
        segments->setAction([this](VXSegmentedControl& control) {
            report_.line("segment " + control.selectedItemIdentification());
        });
        // Null marks a name without a view of its own. The first loop of show() skips it, and the
        // segments' frames are reported from the control instead.
        for (size_t i = 0; i < 3; ++i)
            named_.emplace_back(QString("segment%1").arg(i), nullptr);
        segments_ = segments;

        auto* alert = add("alert", makeTitledButton(background_->placed(pf::makeRect(20, 130 + 100, 100, 30)), "Alert", false));
        // The frame given at creation, at 20, 230, is the place of the "Press" button. This moves
        // the button to 250, 130 before anything is shown, and show() reports the new place.
        alert->setFrame(background_->placed(pf::makeRect(250, 130, 100, 30)));
        alert->setAction([this, alert](VXBlockBasedButton&) { openAlert(*alert); });

        addSecondRow();

        auto* slider = add("slider", std::make_unique<GallerySlider>(background_->placed(pf::makeRect(20, 170, 200, 24)), rtl));
        slider->released = [this](int value) { report_.line(QString("slider %1").arg(value)); };
    }

    // Buttons, pop-ups and windows of their own: the row above the first.
    void addSecondRow()
    {
        auto* script = add("script", std::make_unique<VXScriptPopup>(background_->placed(pf::makeRect(20, 340, 130, 24))));
        // The starting value is set before the action, so setting it up cannot write a line to the
        // report. The other pop-ups and combos follow the same order.
        script->setScript(VXScript::withValue(1));
        script->action = [this](pf::ui::PopUpButton& p) {
            report_.line(QString("script %1").arg(static_cast<VXScriptPopup&>(p).script()->value()));
        };

        auto* popoverButton = add("popoverButton",
                                  std::make_unique<VXPopoverButton>(background_->placed(pf::makeRect(170, 341, 110, 22))));
        popoverButton->setButtonTitle("Paragraph");
        popoverButton->setAction([this](VXBlockBasedButton&) { report_.line("popover button"); });

        auto* link = add("link", std::make_unique<VXLinkButton>(background_->placed(pf::makeRect(300, 341, 10, 22))));
        link->setTitle("Open the folder");
        // The width is read after the title is set, and the rectangle goes through placed() again
        // because the mirrored x depends on it. With a width of 120 the link starts at 600 - 300 -
        // 120 = 180, where the first frame, 10 wide, would have put it at 290.
        link->setFrame(background_->placed(pf::makeRect(300, 341, link->frame().size.width, 22)));
        link->setAction([this](VXBlockBasedButton&) { report_.line("link"); });

        auto* navigation = add("navigation", std::make_unique<VXNavigationButton>(
                                                 background_->placed(pf::makeRect(460, 341, 105, 22))));
        navigation->setCanMoveForward(true);
        navigation->setAction([this](VXNavigationButton& b) {
            // One action serves both halves of the button, so the part that was hit last tells
            // them apart.
            report_.line(b.lastPartHit() == VXNavigationPartForward ? "navigation forward" : "navigation back");
        });
        named_.emplace_back("navigationForward", nullptr);
        navigation_ = navigation;

        auto* checkbox = add("checkbox", std::make_unique<VXCheckboxButton>(
                                             background_->placed(pf::makeRect(20, 300, 160, 22)), "Also the styles"));
        checkbox->setAction([this, checkbox](VXBlockBasedButton&) {
            report_.line(checkbox->isOn() ? "checkbox on" : "checkbox off");
        });

        auto* rollover = add("rollover", std::make_unique<VXRolloverTextButton>(
                                             background_->placed(pf::makeRect(200, 300, 10, 10))));
        rollover->setTitle("Details");
        rollover->sizeToFit();
        // As with the link, the frame is worked out a second time once the size is known, so that
        // the right edge is correct in a mirrored layout.
        rollover->setFrame(background_->placed(pf::makeRect(200, 300, rollover->frame().size.width,
                                                            rollover->frame().size.height)));
        rollover->setAction([this](VXRolloverButton&) { report_.line("rollover"); });

        auto* borderless = add("borderless", makeTitledButton(background_->placed(pf::makeRect(330, 296, 120, 30)),
                                                             "Borderless", false));
        borderless->setAction([this](VXBlockBasedButton&) { openBorderless(); });

        auto* weight = add("weight", std::make_unique<VXLineThicknessCombo>(
                                         background_->placed(pf::makeRect(470, 298, 110, 26))));
        weight->setLineThickness(1);
        // The top row is added from here, so its frames come after "weight" in the report and
        // before "slider", which addControls adds last.
        addThirdRow();
        weight->action = [this](pf::ui::ComboBox& combo) {
            report_.line(QString("weight %1").arg(static_cast<VXLineThicknessCombo&>(combo).lineThickness()));
        };
    }

    // Image buttons, the stroke pop-up, the position combo, a spinner and an
    // importance disc: the top row.
    void addThirdRow()
    {
        auto* icon = add("icon", std::make_unique<VXIconButton>(background_->placed(pf::makeRect(20, 372, 24, 24))));
        icon->setImageName("icon_16_cogwheel");
        icon->setAction([this](VXBlockBasedButton&) { report_.line("icon"); });

        auto* square = add("square", std::make_unique<VXSquareButton>(background_->placed(pf::makeRect(54, 372, 24, 24))));
        square->setImageBaseName("icon_16_cogwheel");
        square->setAction([this](VXBlockBasedButton&) { report_.line("square"); });

        auto* stroke = add("stroke", std::make_unique<VXStrokeTypePopup>(background_->placed(pf::makeRect(90, 372, 120, 24))));
        stroke->setStrokeType(VXStrokeType::withValue(1));
        stroke->action = [this](pf::ui::PopUpButton& p) {
            VXStrokeType* type = static_cast<VXStrokeTypePopup&>(p).strokeType();
            // Without a stroke type the report gets -1 and the null pointer is not followed.
            report_.line(QString("stroke %1").arg(type ? type->value() : -1));
        };

        auto* position = add("position", std::make_unique<VXRelativeTablePositionCombo>(
                                             background_->placed(pf::makeRect(220, 371, 110, 26))));
        // Asks the appearance and not the options, which works because main sets the appearance
        // before the gallery is built.
        position->setRightToLeft(pf::ui::Appearance::interfaceIsRTL());
        position->setObjectValue(pf::Number::withDouble(0));
        position->action = [this](pf::ui::ComboBox& combo) {
            // The combo's value is a general object. If it is missing or no number, the cast gives
            // null and the line says -1.
            const auto* number = dynamic_cast<const pf::Number*>(combo.objectValue().get());
            report_.line(QString("position %1").arg(number ? number->doubleValue() : -1));
        };

        auto* spinner = add("spinner", std::make_unique<VXHiddenableProgressIndicator>(
                                           background_->placed(pf::makeRect(340, 372, 24, 24))));
        spinner->startAnimation();

        auto* size = add("size", std::make_unique<VXSizePopup>(background_->placed(pf::makeRect(400, 372, 70, 24))));
        size->adjustToSize(12);
        size->action = [this](pf::ui::PopUpButton& p) {
            report_.line(QString("size %1").arg(static_cast<VXSizePopup&>(p).getSizeWithCurrentSize(12)));
        };

        auto* rolloverImage = add("rolloverImage", std::make_unique<VXRolloverImageButton>(
                                                       background_->placed(pf::makeRect(480, 372, 24, 24))));
        rolloverImage->setNormalImage(VXControlImage::named("icon_16_cogwheel"));
        rolloverImage->setAction([this](VXRolloverButton&) { report_.line("rollover image"); });

        auto* disc = add("importance", std::make_unique<VXAppearanceImageView>(
                                           background_->placed(pf::makeRect(376, 376, 16, 16))));
        disc->setImage(VXImportanceImageWithLevel(3, VXFColorMakeSRGB8Bit(200, 0, 0, 255)));
    }

    // Pressing the button again replaces the window: the new one is made first, and the old one is
    // destroyed as the pointer is assigned. The member keeps the window alive after this method
    // returns.
    void openBorderless()
    {
        // A red window whose frame moves it; its content is the gallery's
        // green rectangle at an inset of 10.
        borderless_ = std::make_unique<VXTarsinBorderlessWindow>(pf::makeRect(150, 150, 200, 120));
        borderless_->setContentInset(10);
        auto content = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, 10, 10));
        content->setBackgroundColor(VXFColorMakeSRGB8Bit(0, 160, 0, 255));
        borderless_->setContentView(std::move(content));
        borderless_->frameView()->setBackgroundColor(VXFColorMakeSRGB8Bit(200, 0, 0, 255));
        borderless_->window().makeKeyAndShow();
        report_.frame("borderlessWindow", borderless_->window().contentRect());
        report_.line("borderless opened");
    }

    void choose(VXBlockBasedButton& button)
    {
        pf::ui::Menu menu;
        for (const char* title : {"One", "Two", "Three"})
            menu.addItemWithTitle(title);
        // The result points to an item of the local menu, or is null if nothing was chosen. Its
        // title must therefore be read before this method returns and the menu goes.
        pf::ui::MenuItem* chosen = menu.popUp(button, {0, 0});
        report_.line(chosen ? "popup chose " + chosen->title : QString("popup dismissed"));
    }

    void openPopover(VXBlockBasedButton& button)
    {
        // A popover above its button; a key that no view takes (Escape) or a
        // click outside closes it.
        popover_ = std::make_unique<VXPopover>();
        popover_->setContentView(std::make_unique<GalleryPopoverContent>(pf::makeRect(0, 0, 160, 60)));
        popover_->setParentView(background_);
        // The button is a subview of the background, so its frame is already in the coordinates of
        // the parent view set above.
        popover_->setRectInParent(button.frame());
        popover_->setFrameWidth(1);
        popover_->setAbortBlock([this] { report_.line("popover closed"); });
        popover_->show();
        // Reported after show(), so that the frame is that of the popover on screen. A reader that
        // waits for "popover opened" already has it.
        report_.frame("popoverWindow", popover_->popoverWindow()->window().contentRect());
        report_.line("popover opened");
    }

    void openAlert(VXBlockBasedButton& button)
    {
        alert_ = std::make_unique<VXAlertPopover>();
        alert_->setMessageText("Replace the style?");
        alert_->setInformativeText("Paragraphs that use it take the new one.");
        alert_->addButtonWithTitle("Replace");
        alert_->addButtonWithTitle("Cancel");
        alert_->showOverParentRectCompletion(background_, button.frame(), [this](size_t pressed) {
            report_.line(QString("alert %1").arg(pressed));
        });
        pf::ui::View* view = alert_->view();
        for (size_t i = 0; i < 2; ++i) {
            // Relies on the order of the alert's subviews: the two buttons come after three
            // others, so "alertButton1" is subview 3 and "alertButton2" is subview 4. If the alert
            // gains or loses a view before its buttons, the 3 must change with it.
            pf::ui::View* b = view->subviews()[3 + i].get();
            report_.frame(QString("alertButton%1").arg(i + 1), b->convertRectToScreen(b->bounds()));
        }
        report_.line("alert opened");
    }

    GalleryReport& report_;
    pf::ui::Window window_;
    GalleryBackground* background_ = nullptr;
    // Names in the order they were added, each with a view the window owns, or with null for a
    // part that show() reports separately.
    std::vector<std::pair<QString, pf::ui::View*>> named_;
    // Declared after window_, so this popover and the alert below are destroyed before the window
    // and the background they were given as their parent.
    std::unique_ptr<VXPopover> popover_;
    std::unique_ptr<VXAlertPopover> alert_;
    VXSegmentedControl* segments_ = nullptr;
    VXNavigationButton* navigation_ = nullptr;
    std::unique_ptr<VXTarsinBorderlessWindow> borderless_;
};

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    pf::ui::Application& app = pf::ui::Application::create(argc, argv);
    // Both settings are made on every run, also when the options are missing, and before any view
    // is built, since controls read them while they are set up and drawn.
    pf::ui::Appearance::setDarkOverride(options.dark);
    pf::ui::Appearance::setInterfaceIsRTL(options.rtl);
    // Declared before the page and the gallery, which hold references to it, so it is destroyed
    // after them.
    GalleryReport report(options.report);
    // The services have to be registered before a page is made, because its controls may ask for
    // images, fonts or text layout at once.
    GalleryStartUp();
    // Pages of their own, shown instead of the first.
    const QString pageName = options.dragSource.isEmpty() ? options.page : QStringLiteral("dragsource");
    // A drag source wins over --page: with both given, the page named "dragsource" is shown and
    // gets the file through its options. A name that matches no entry falls through to the gallery
    // itself.
    for (const GalleryPageEntry& page : galleryPages())
        if (pageName == page.name) {
            // The page is held here until the event loop ends, so its window and the objects its
            // actions use stay alive during run().
            std::unique_ptr<GalleryPage> shown = page.make(report, {options.rtl, options.dragSource});
            shown->show();
            return app.run();
        }
    Gallery gallery(options, report);
    gallery.show();
    return app.run();
}
