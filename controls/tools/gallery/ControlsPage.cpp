/*
 * Builds two gallery pages that can be operated from outside and followed through a text report.
 * The controls page fills one window with buttons, a style combo, a picker and an image well; the
 * other page is a window that a file can be dragged from. Showing a page runs the event loop
 * briefly, reports the screen rectangles of its parts and ends with "ready". After that, control
 * actions write lines as they happen, and on the controls page a timer adds the changes that no
 * action reports.
 */
#include "controls/tools/gallery/ControlsPage.h"

#include "controls/buttons/VXCogwheelPopupButton.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "controls/pickers/VXHorizontalPagedPicker.h"
#include "controls/images/VXImageFileReading.h"
#include "controls/views/VXImageView.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

#include <QStringList>
#include <QUrl>

namespace {

// A plain ground: white, or dark gray in the dark appearance.
class PlainBackground : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        const double level = pf::ui::Appearance::isDark() ? 38 / 255.0 : 1;
        context.setFillColor(level, level, level, 1);
        context.fillRect(bounds());
    }
};

// Thirty items of one colour each, the selected one framed.
class SwatchItems : public VXHorizontalPagedPickerDelegate {
public:
    explicit SwatchItems(GalleryReport& report) : report_(report) {}
    uint64_t itemCountForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { return 30; }
    pf::Size itemSizeForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { return {80, 50}; }
    void drawItemAtIndexInFrameDarkModeSelected(pf::GraphicsContext& context, uint64_t i, const pf::Rect& frame, bool,
                                                bool selected) override
    {
        // The multipliers are odd, so modulo 256 no two of the thirty items share a colour. Item
        // 5, for example, gets 9, 229 and 243.
        context.setFillColor(double(i * 53 % 256) / 255, double(i * 97 % 256) / 255, double(i * 151 % 256) / 255, 1);
        context.fillRect(frame);
        if (selected) {
            context.setStrokeColor(0, 0, 0, 1);
            context.setLineWidth(3);
            context.beginPath();
            // A stroke is centred on its path, so insetting by half its width of 3 keeps the frame
            // inside the item. For an 80 by 50 item the path is 77 by 47.
            context.addRect(pf::makeRect(frame.origin.x + 1.5, frame.origin.y + 1.5, frame.size.width - 3,
                                         frame.size.height - 3));
            context.strokePath();
        }
    }
    void selectionChangedForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override
    {
        report_.line(QString("picker selected %1").arg(picker.selectedItemIndex()));
    }
    void doubleClickForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override
    {
        report_.line(QString("picker double %1").arg(picker.selectedItemIndex()));
    }

private:
    GalleryReport& report_;
};

// The well, telling what drags it offers to take and what drops it took.
class ReportingImageView : public VXImageView {
public:
    ReportingImageView(const pf::Rect& frame, GalleryReport& report) : VXImageView(frame), report_(report) {}
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override
    {
        // The base class decides and its answer is passed back unchanged, so reporting does not
        // alter how the well behaves.
        const pf::ui::DragOperation answer = VXImageView::draggingEntered(pasteboard, location);
        // Kept for the drop, whose pasteboard may no longer list the files.
        entered_ = VXLocalFilesOfPasteboard(pasteboard);
        report_.line(answer == pf::ui::DragOperation::None ? "drag refused" : "drag offered");
        return answer;
    }
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override
    {
        // The remembered files serve only when the drop's own pasteboard lists none; otherwise the
        // list stays empty and the pasteboard speaks for itself.
        const QStringList files = VXLocalFilesOfPasteboard(pasteboard).isEmpty() ? entered_ : QStringList();
        const bool taken = VXImageView::performDragOperation(pasteboard, location);
        QString why;
        // Reads the pasteboard a second time only to have the reason filled in; the returned data
        // is ignored. It runs after a refusal, since a drop that was taken needs no reason.
        if (!taken)
            VXImageDataFromPasteboard(pasteboard, &why, files);
        report_.line(taken ? QString("drop taken") : "drop refused: " + why);
        return taken;
    }

private:
    GalleryReport& report_;
    QStringList entered_;
};

class Page : public GalleryPage {
public:
    Page(GalleryReport& report, bool rtl)
        : report_(report), rtl_(rtl), items_(report),
          window_(pf::makeRect(100, 100, 600, 400), pf::ui::Window::Titled, "Tarsin gallery: controls")
    {
        // The window takes ownership and hands back a plain pointer. This has to come before the
        // add calls below, which put their views into background_.
        background_ = window_.setContentView(std::make_unique<PlainBackground>(pf::makeRect(0, 0, 600, 400)));
        addMenuButtons();
        addCombo();
        addPicker();
        addWell();
    }

    void show() override
    {
        window_.makeKeyAndShow();
        // Lets the event loop run for 0.3 seconds after showing, so that pending window events are
        // handled before screen positions are read.
        pf::ui::Application::shared()->runFor(0.3);
        for (const auto& [name, view] : named_)
            report_.frame(name, view->convertRectToScreen(view->bounds()));
        // Reports a part inside a control. The rectangle is in that view's own coordinates, as the
        // conversion goes through the view.
        const auto part = [this](const QString& name, pf::ui::View* view, const pf::Rect& r) {
            report_.frame(name, view->convertRectToScreen(r));
        };
        part("comboArrow", combo_, combo_->layoutRect(VXStyleNameCombo::PopupArrow));
        part("comboName", combo_, combo_->layoutRect(VXStyleNameCombo::Name));
        part("comboOK", combo_, combo_->layoutRect(VXStyleNameCombo::OKButton));
        part("comboDelete", combo_, combo_->layoutRect(VXStyleNameCombo::DeleteButton));
        part("pickerLeft", picker_, picker_->scrollButtonRectForLeft(true));
        part("pickerRight", picker_, picker_->scrollButtonRectForLeft(false));
        part("pickerPage", picker_, picker_->pageRect());
        report_.frame("window", background_->convertRectToScreen(background_->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        // What the tests cannot see through actions: names and pages.
        watch_ = pf::ui::Timer::scheduled(0.05, true, [this] { reportChanges(); });
        // Comes after the rectangles, so whoever waits for this line already has them.
        report_.line("ready");
    }

private:
    // Mirrors a rectangle across the 600 wide content for right-to-left. The flat button at x 20,
    // 110 wide, moves to 600 - 20 - 110 = 470. The height and vertical position stay the same.
    pf::Rect placed(const pf::Rect& r) const
    {
        return rtl_ ? pf::makeRect(600 - r.origin.x - r.size.width, r.origin.y, r.size.width, r.size.height) : r;
    }

    // Hands the view to the background and returns a pointer that does not own it. The cast back
    // is sound because the object passed in was a V. The name becomes the key under which show()
    // reports the view's rectangle.
    template <class V> V* add(const QString& name, std::unique_ptr<V> view)
    {
        V* added = static_cast<V*>(background_->addSubview(std::move(view)));
        named_.emplace_back(name, added);
        return added;
    }

    void addMenuButtons()
    {
        auto* flat = add("flat", std::make_unique<VXFlatPopupButton>(placed(pf::makeRect(20, 340, 110, 22))));
        flat->setTitle("Sort by");
        // Builds a new menu on each call and gives it away, so nothing here may keep a pointer to
        // its items.
        flat->setMenuSupplyBlock([this](VXFlatPopupButton&) {
            auto menu = std::make_unique<pf::ui::Menu>();
            menu->addItemWithTitle("");
            for (const char* title : {"Name", "Date"})
                menu->addItemWithTitle(title, [this](pf::ui::MenuItem& item) { report_.line("flat chose " + item.title); });
            return menu;
        });
        // Separate from the items' own actions, which write the "flat chose" lines.
        flat->setAction([this](VXFlatPopupButton&) { report_.line("flat closed"); });

        auto* hover = add("flatImage", std::make_unique<VXFlatPopupButton>(placed(pf::makeRect(150, 339, 24, 24))));
        hover->setBaseImageName("icon_16_cogwheel");
        hover->setShowsMouseOver(true);
        hover->setMenuSupplyBlock([](VXFlatPopupButton&) {
            auto menu = std::make_unique<pf::ui::Menu>();
            menu->addItemWithTitle("");
            menu->addItemWithTitle("Settings");
            return menu;
        });

        auto* cogwheel = add("cogwheel", std::make_unique<VXCogwheelPopupButton>(placed(pf::makeRect(190, 339, 34, 24))));
        cogwheel->setMenuSupplyBlock([this](VXFlatPopupButton&) {
            auto menu = std::make_unique<pf::ui::Menu>();
            menu->addItemWithTitle("");
            menu->addItemWithTitle("Insert Row", [this](pf::ui::MenuItem&) { report_.line("cogwheel chose Insert Row"); });
            return menu;
        });

        auto* toolbar = add("toolbar", std::make_unique<VXToolbarItemContentView>("toolbar_square", 1, false));
        // This view is constructed without a frame, so it gets one after being added. That is
        // early enough, as the rectangles are read only in show().
        toolbar->setFrame(placed(pf::makeRect(240, 335, 32, 32)));
        toolbar->setAction([this](VXToolbarItemContentView&) { report_.line("toolbar"); });
    }

    void addCombo()
    {
        // The page keeps its own references to these styles, so that reportChanges() can notice a
        // rename made through the combo.
        for (const char* name : {"Body", "-", "Heading", "Quote"}) {
            pf::Ref<VXCharacterStyle> style = VXCharacterStyle::create();
            style->setStyleName(name);
            styles_.push_back(style);
        }
        combo_ = add("combo", std::make_unique<VXStyleNameCombo>(placed(pf::makeRect(300, 340, 170, 22))));
        combo_->setStyleList(styles_);
        // Selects the first style, "Body", as one with overrides. The list is set first so that
        // the style is already in it.
        combo_->setSelectedStyleHasOverrides(styles_[0], true);
        combo_->setAction([this](VXStyleNameCombo& c) {
            // The selection may be empty or something other than a style; the cast then gives null
            // and the line says "none".
            auto* style = dynamic_cast<VXStyle*>(c.selectedStyle());
            report_.line("style " + (style ? style->styleName() : QString("none")));
        });
    }

    void addPicker()
    {
        picker_ = add("picker", std::make_unique<VXHorizontalPagedPicker>(placed(pf::makeRect(20, 150, 360, 150))));
        picker_->setContentInset(VXInsetMake(0, 24, 40, 40));
        picker_->setRightToLeft(rtl_);
        // The delegate supplies the item count and size, so it is set before reload(), and the
        // first item is selected once the items are loaded.
        picker_->setDelegate(&items_);
        picker_->reload();
        picker_->setSelectedItemIndex(0);
    }

    void addWell()
    {
        auto* well = add("well", std::make_unique<ReportingImageView>(placed(pf::makeRect(420, 150, 150, 120)), report_));
        well->setAction([this](VXImageView& view) {
            // The action also runs when the image is removed, so the data must be checked before
            // its size is read.
            if (!view.imageData()) {
                report_.line("image cleared");
                return;
            }
            const pf::Size size = view.imageData()->image()->size();
            report_.line(QString("image set %1x%2").arg(size.width).arg(size.height));
        });
    }

    // Runs twenty times a second but writes only differences. The first run reports "style names
    // Body,-,Heading,Quote" because lastStyles_ starts empty.
    void reportChanges()
    {
        QStringList names;
        for (const auto& style : styles_)
            names << style->styleName();
        const QString styles = "style names " + names.join(',');
        if (styles != lastStyles_)
            report_.line(lastStyles_ = styles);
        // A page change is held back while the picker is still moving, and a later run reports it
        // once it has settled. Page 0 is not reported at the start, because lastPage_ begins
        // there.
        if (picker_->visiblePageIndex() != lastPage_ && !picker_->isAnimating())
            report_.line(QString("picker page %1").arg(lastPage_ = picker_->visiblePageIndex()));
    }

    GalleryReport& report_;
    bool rtl_;
    // Declared before window_, so it is destroyed after it and outlives the picker, which was
    // given a pointer to it as delegate.
    SwatchItems items_;
    pf::ui::Window window_;
    pf::ui::View* background_ = nullptr;
    // The views belong to the background; these pointers, like combo_ and picker_, are valid only
    // as long as the window keeps them.
    std::vector<std::pair<QString, pf::ui::View*>> named_;
    std::vector<pf::Ref<VXStyle>> styles_;
    VXStyleNameCombo* combo_ = nullptr;
    VXHorizontalPagedPicker* picker_ = nullptr;
    // Its callback uses the picker through this page. Being declared after window_, the timer is
    // destroyed first.
    std::unique_ptr<pf::ui::Timer> watch_;
    QString lastStyles_;
    uint64_t lastPage_ = 0;
};

// Drags the file's URL from a press anywhere on it.
class DragSourceView : public pf::ui::View {
public:
    DragSourceView(const pf::Rect& frame, QString path, GalleryReport& report)
        : View(frame), path_(std::move(path)), report_(report)
    {
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        context.setFillColor(0.2, 0.4, 0.8, 1);
        context.fillRect(bounds());
    }
    void mouseDown(const pf::ui::MouseEvent&) override
    {
        pf::ui::MemoryPasteboard contents;
        contents.setStringForType(QUrl::fromLocalFile(path_).toString() + "\r\n", pf::ui::PasteboardTypeURL);
        // The call returns the outcome of the drag, so the local pasteboard lives through it and
        // the report line follows the end of the drag.
        const pf::ui::DragOperation done = beginDragging(contents, nullptr, {0, 0});
        report_.line(done == pf::ui::DragOperation::None ? "drag ended refused" : "drag ended taken");
    }

private:
    QString path_;
    GalleryReport& report_;
};

// Follows the same order as the controls page, with one rectangle named "source" and no timer,
// since the view reports each drag itself.
class DragSource : public GalleryPage {
public:
    DragSource(GalleryReport& report, const QString& path)
        : report_(report), window_(pf::makeRect(760, 120, 160, 120), pf::ui::Window::Titled, "File")
    {
        source_ = window_.setContentView(std::make_unique<DragSourceView>(pf::makeRect(0, 0, 160, 120), path, report));
    }
    void show() override
    {
        window_.makeKeyAndShow();
        pf::ui::Application::shared()->runFor(0.3);
        report_.frame("source", source_->convertRectToScreen(source_->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    GalleryReport& report_;
    pf::ui::Window window_;
    pf::ui::View* source_ = nullptr;
};

} // namespace

// The page keeps a reference to the report, so the report must outlive the returned page. Of the
// options only rtl is used here.
std::unique_ptr<GalleryPage> makeControlsPage(GalleryReport& report, const GalleryPageOptions& options)
{
    return std::make_unique<Page>(report, options.rtl);
}

// Takes only the file path from the options and copies it into the view. The report must outlive
// this page as well.
std::unique_ptr<GalleryPage> makeDragSourcePage(GalleryReport& report, const GalleryPageOptions& options)
{
    return std::make_unique<DragSource>(report, options.file);
}
