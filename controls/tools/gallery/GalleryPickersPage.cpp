/*
 * Puts three picker buttons in a window, reports the value each one sends, and watches their
 * popovers so that a test can find the colour boxes. The factory first makes sure that there is a
 * palette, then builds the page, whose add methods give each button its frame and action. Once
 * show() has run, a timer polls the buttons, and the first tick that finds a popover open reports
 * its boxes. A colour picked there comes back through the button's action as a line with the
 * colour in hex.
 */
#include "controls/tools/gallery/GalleryPickersPage.h"

#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"

#include "libraries/colors/VXColorListManager.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "pf/Array.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

namespace {

constexpr double PickersPageWidth = 400;
constexpr double PickersPageHeight = 200;
// The palette colour the tests pick: the first of the hues of the page's
// palette.
constexpr size_t PickedBox = 6;

// Greys from black to white, then hues: the palette the page gives a
// library that has none.
void installGalleryPaletteIfNeeded()
{
    // A palette that is already stored is kept, so the colours in the boxes can differ from the
    // ones below.
    VXColorListManager* manager = VXColorListManager::sharedManager();
    if (manager->loadDefaultColorPalette())
        return;
    auto colors = pf::MutableArray::create();
    // Six greys take indices 0 to 5, which puts the first hue, cc0000, at index 6, the value of
    // PickedBox. Adding or removing a grey means changing PickedBox as well.
    for (double gray : {0.0, 0.25, 0.5, 0.75, 0.9, 1.0})
        colors->addObject(VXColor::colorWithWhite(gray));
    for (const char* hex : {"cc0000", "e67800", "f0c800", "009632", "0096a0", "005ac8", "6432aa", "c80082"})
        colors->addObject(VXColor::colorWithHexColorString(QString::fromLatin1(hex)));
    manager->saveDefaultColorPalette(colors.get());
}

class PickersBackground : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        const double level = pf::ui::Appearance::isDark() ? 38 / 255.0 : 1;
        context.setFillColor(level, level, level, 1);
        context.fillRect(bounds());
    }
};

QString hexOf(const VXColor* color)
{
    // A null colour and one that has no RGBA form both give "none". The fourth value, alpha, is
    // read but left out of the text.
    double rgba[4];
    if (!color || !VXFColorGetRGBA(color->fColor(), rgba))
        return QStringLiteral("none");
    QString hex;
    // Each channel is scaled, rounded and padded to two digits: 0.8 gives 204 and "cc", 0.5 gives
    // 127.5, so 128 and "80", and 0 gives "00".
    for (int i = 0; i < 3; ++i)
        hex += QStringLiteral("%1").arg(int(std::lround(rgba[i] * 255)), 2, 16, QLatin1Char('0'));
    return hex;
}

class PickersPage : public GalleryPage {
public:
    PickersPage(GalleryReport& report, bool rtl)
        : report_(report), rtl_(rtl),
          window_(pf::makeRect(100, 100, PickersPageWidth, PickersPageHeight), pf::ui::Window::Titled, "Tarsin gallery: pickers")
    {
        background_ = window_.setContentView(
            std::make_unique<PickersBackground>(pf::makeRect(0, 0, PickersPageWidth, PickersPageHeight)));
        addStroke();
        addAlternation();
        addFill();
    }

    void show() override
    {
        window_.makeKeyAndShow();
        pf::ui::Application::shared()->runFor(0.3);
        report_.frame("stroke", stroke_->convertRectToScreen(stroke_->bounds()));
        report_.frame("alternation", alternation_->convertRectToScreen(alternation_->bounds()));
        report_.frame("fill", fill_->convertRectToScreen(fill_->bounds()));
        report_.frame("window", background_->convertRectToScreen(background_->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        // Started before "ready" goes out, so the watch is in place by the time a test opens its
        // first popover.
        watch_ = pf::ui::Timer::scheduled(0.05, true, [this] { reportPopovers(); });
        report_.line("ready");
    }

private:
    pf::Rect placed(const pf::Rect& r) const
    {
        // The stroke button at x 20, 150 wide, moves to 400 - 20 - 150 = 230 when the page is
        // right to left.
        return rtl_ ? pf::makeRect(PickersPageWidth - r.origin.x - r.size.width, r.origin.y, r.size.width, r.size.height) : r;
    }

    void addStroke()
    {
        stroke_ = static_cast<VXStrokeAttributesPickerButton*>(background_->addSubview(
            std::make_unique<VXStrokeAttributesPickerButton>(placed(pf::makeRect(20, 150, 150, 22)))));
        // One type, one width and one colour to start from. applyStroke() falls back on these
        // lists and takes the front of two of them, so they must not be empty.
        stroke_->setStrokeAttributes(VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(
                                         {VXStrokeType::withValue(0)}, {1}, {pf::Ref<VXColor>(VXColor::blackColor())})
                                         .get());
        stroke_->setAction([this](VXBlockBasedButton&) { applyStroke(); });
    }

    void addAlternation()
    {
        alternation_ = static_cast<VXColorAlternationAttributesPickerButton*>(background_->addSubview(
            std::make_unique<VXColorAlternationAttributesPickerButton>(placed(pf::makeRect(200, 150, 150, 22)))));
        alternation_->setAction([this](VXBlockBasedButton&) {
            // No value is set at the start, so a null one is allowed for and reads "alternation 0
            // none".
            const VXColorAlternationAttributes* value = alternation_->colorAlternationAttributes();
            report_.line(QString("alternation %1 %2").arg(value ? value->interval() : 0).arg(hexOf(value ? value->color() : nullptr)));
        });
    }

    void addFill()
    {
        fill_ = static_cast<VXFillAttributesPickerButton*>(background_->addSubview(
            std::make_unique<VXFillAttributesPickerButton>(placed(pf::makeRect(20, 90, 150, 22)))));
        fill_->setFillAttributes(VXFillAttributes::fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(0),
                                                                               VXColor::blackColor())
                                     .get());
        fill_->setAction([this](VXBlockBasedButton&) {
            // Missing attributes or a missing type read as -1, which keeps them apart from type 0,
            // the one the page starts with.
            const VXFillAttributes* value = fill_->fillAttributes();
            const VXFillType* type = value ? value->fillType() : nullptr;
            report_.line(QString("fill %1 %2").arg(type ? type->value() : -1).arg(hexOf(value ? value->fillColor() : nullptr)));
        });
    }

    // What an inspector does: the part that changed over the rest.
    void applyStroke()
    {
        const VXStrokeAttributes* shown = stroke_->strokeAttributes();
        const VXStrokeAttributes* applied = stroke_->appliedStrokeAttributes();
        // An empty list in the applied attributes means that this part was not touched, so the
        // shown one is kept. If only the colour cc0000 is applied over the starting stroke, type 0
        // and width 1 stay and the line reads "stroke 0 cc0000".
        auto types = applied->types().empty() ? shown->types() : applied->types();
        auto widths = applied->widths().empty() ? shown->widths() : applied->widths();
        auto colors = applied->colors().empty() ? shown->colors() : applied->colors();
        // The merged value goes back to the button, so the next change builds on it and not on the
        // starting stroke.
        stroke_->setStrokeAttributes(VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(types, widths, colors).get());
        report_.line(QString("stroke %1 %2").arg(types.front()->value()).arg(hexOf(colors.front().get())));
    }

    // Where the open popover's colour box stands, once per opening.
    void reportPopovers()
    {
        for (VXColorPickerButtonBase* button : {static_cast<VXColorPickerButtonBase*>(stroke_),
                                                static_cast<VXColorPickerButtonBase*>(alternation_),
                                                static_cast<VXColorPickerButtonBase*>(fill_)}) {
            VXColorPickerControllerBase* controller = button->presentedPopoverController();
            // The controller, its table and the popover are each tested before use, since a tick
            // can come while a button has none of them.
            const bool open = controller && controller->colorTableView() && button->popover() &&
                              button->popover()->isShown();
            // True on the first tick of an opening and again when a colour is added or removed
            // while the popover stays open.
            if (open && (!reported_ || controller->colorList()->colorCount() != reportedCount_)) {
                // The empty box after the palette, and the palette's size,
                // whenever it changes.
                VXColorTableView* table = controller->colorTableView();
                reportedCount_ = controller->colorList()->colorCount();
                // Colour indices start at 0, so the count itself is the index of the first box
                // after the last colour.
                report_.frame("slot", table->convertRectToScreen(table->colorBoxRectForColorIndex(table->colorCount())));
                report_.line(QString("palette %1").arg(controller->colorList()->colorArray()->count()));
            }
            if (open && !reported_) {
                VXColorTableView* table = controller->colorTableView();
                // The list's virtual colours come before the palette, so the index is moved past
                // them: with one virtual colour, box 6 of the palette is box 7 of the table.
                const size_t box = PickedBox + controller->colorList()->virtualColorCount();
                report_.frame("box", table->convertRectToScreen(table->colorBoxRectForColorIndex(box)));
                report_.line("popover open " + hexOf(dynamic_cast<VXColor*>(controller->colorList()->colorAtIndex(box))));
            }
            // Set after both reports, because both test reported_. Only the button that was
            // reported may clear it; otherwise the other two, being closed, would wipe it at each
            // tick and the boxes would be reported over and over.
            if (open)
                reported_ = button;
            else if (reported_ == button)
                reported_ = nullptr;
        }
    }

    GalleryReport& report_;
    bool rtl_;
    pf::ui::Window window_;
    pf::ui::View* background_ = nullptr;
    VXStrokeAttributesPickerButton* stroke_ = nullptr;
    VXColorAlternationAttributesPickerButton* alternation_ = nullptr;
    VXFillAttributesPickerButton* fill_ = nullptr;
    VXColorPickerButtonBase* reported_ = nullptr;
    size_t reportedCount_ = 0;
    // Declared last and so destroyed first, before the window whose buttons its callback reads.
    std::unique_ptr<pf::ui::Timer> watch_;
};

} // namespace

std::unique_ptr<GalleryPage> makeGalleryPickersPage(GalleryReport& report, const GalleryPageOptions& options)
{
    // Done before the page is built, so the buttons find a palette from the start.
    installGalleryPaletteIfNeeded();
    return std::make_unique<PickersPage>(report, options.rtl);
}
