/*
 * Builds the strip's controls once and then keeps them in step with what the owner reports. A
 * control's action goes to the owner, and the pause and pane buttons then read the owner back, so
 * they show what it accepted rather than what was asked. adjust() is the full refresh: it rebuilds
 * the author popup when flagged, selects the mode and author, and enables or disables the
 * controls. While it runs, a raised counter makes authorListChanged() return at once, so a report
 * from inside the refresh cannot start another.
 */
#include "window/controls/VXTrackChangesStripController.h"

#include "window/controls/VXAuthorColorPopup.h"
#include "window/controls/VXTrackChangesDisplayModePopup.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/views/VXSimpleColorView.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/changes/VXChangeAuthor.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/PopUpButton.h"

namespace {

constexpr int32_t kStripTrackingOff = 0;
constexpr int32_t kStripTrackingPaused = 2;
// The bottom-bar colour of the strip's background.
constexpr int32_t kStripBackgroundColorType = 4;

// No picture is loaded under these names here: they are the on and off states that the buttons'
// `lit` tests compare and the name getters return.
const QString kPauseOn = QStringLiteral("track_changes_strip_pause_on");
const QString kPauseOff = QStringLiteral("track_changes_strip_pause_off");
const QString kPaneOn = QStringLiteral("track_changes_strip_pane_on");
const QString kPaneOff = QStringLiteral("track_changes_strip_pane_off");

enum class StripSymbol { Pause, Previous, Next, Pane };

// The symbol of a strip button in the grey of the appearance, darker while
// pressed, lighter while disabled; `lit` fills the symbol's frame (a paused
// tracking, a shown pane).
void drawStripSymbol(StripSymbol symbol, bool lit, int state, const pf::Rect& r, pf::GraphicsContext& c)
{
    const bool dark = pf::ui::Appearance::isDark();
    double grey = dark ? 0.85 : 0.3;
    if (state == VXBlockButtonDrawStatePressed)
        grey = dark ? 1 : 0.1;
    const double alpha = state == VXBlockButtonDrawStateDisabled ? 0.35 : 1;
    const double cx = pf::midX(r), cy = pf::midY(r);
    if (lit) {
        // Drawn before the symbol so that the symbol stands on top. The alpha follows the state:
        // 0.3 normally, 0.35 × 0.3 = 0.105 while disabled.
        c.setFillColor(grey, grey, grey, alpha * 0.3);
        c.fillRect(pf::insetRect(r, 1, 1));
    }
    c.setFillColor(grey, grey, grey, alpha);
    switch (symbol) {
    case StripSymbol::Pause:
        c.fillRect(pf::makeRect(cx - 4, cy - 5, 3, 10));
        c.fillRect(pf::makeRect(cx + 1, cy - 5, 3, 10));
        break;
    case StripSymbol::Previous:
    case StripSymbol::Next: {
        // Mirrors the triangle about the centre: the tip lies at cx + 4 for Next and, with d = -1,
        // at cx - 4 for Previous.
        const double d = symbol == StripSymbol::Next ? 1 : -1;
        c.beginPath();
        c.moveTo({cx - 4 * d, cy - 5});
        c.lineTo({cx + 4 * d, cy});
        c.lineTo({cx - 4 * d, cy + 5});
        c.closePath();
        c.fillPath();
        break;
    }
    case StripSymbol::Pane:
        // Four bars make a 14 × 10 outline; the fifth divides its inside into 8 points on the left
        // and 3 on the right.
        c.fillRect(pf::makeRect(cx - 7, cy - 5, 14, 1));
        c.fillRect(pf::makeRect(cx - 7, cy + 4, 14, 1));
        c.fillRect(pf::makeRect(cx - 7, cy - 5, 1, 10));
        c.fillRect(pf::makeRect(cx + 6, cy - 5, 1, 10));
        c.fillRect(pf::makeRect(cx + 2, cy - 5, 1, 10));
        break;
    }
}

std::shared_ptr<pf::GraphicsContext> framedSwatch(VXFColor color, int width, int height)
{
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(width, height);
    // Black covers the whole image first and the colour goes one point in, which leaves the frame:
    // a 20 × 8 swatch keeps 18 × 6 of colour.
    image->setFillColor(0, 0, 0, 1);
    image->fillRect(pf::makeRect(0, 0, width, height));
    VXFColorSetFillIn(image.get(), color);
    image->fillRect(pf::makeRect(1, 1, width - 2, height - 2));
    return image;
}

} // namespace

VXTrackChangesStripController::VXTrackChangesStripController(VXTrackChangesStripOwner* owner) : owner_(owner)
{
    buildControls();
}

VXTrackChangesStripController::~VXTrackChangesStripController() = default;

void VXTrackChangesStripController::buildControls()
{
    // keptView_ owns the strip until takeView() hands it over. view_ and the control pointers only
    // point into it, so they are valid only as long as whoever holds the strip keeps it alive.
    keptView_ = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, 640, kStripHeight));
    view_ = keptView_.get();
    view_->setBottomBarColorType(kStripBackgroundColorType);
    view_->setBackgroundColorType(kStripBackgroundColorType);
    const double y = (kStripHeight - 20) / 2;
    // `lit` is a function because it is asked anew at each drawing; a value taken here would
    // freeze the state at building time. These blocks capture the controller, which must therefore
    // outlive their use, also after the strip has been handed over.
    auto button = [this, y](double x, StripSymbol symbol, std::function<bool()> lit, std::function<void()> action) {
        auto made = std::make_unique<VXBlockBasedButton>(pf::makeRect(x, y, 24, 20));
        made->setDrawBlock([symbol, lit](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
            drawStripSymbol(symbol, lit(), state, rect, context);
            return true;
        });
        made->setAction([action](VXBlockBasedButton&) { action(); });
        return static_cast<VXBlockBasedButton*>(view_->addSubview(std::move(made)));
    };
    pause_ = button(8, StripSymbol::Pause, [this] { return pauseImage_ == kPauseOn; }, [this] { pauseButton(); });
    displayMode_ = static_cast<VXTrackChangesDisplayModePopup*>(
        view_->addSubview(std::make_unique<VXTrackChangesDisplayModePopup>(pf::makeRect(40, y, 160, 20))));
    displayMode_->action = [this](pf::ui::PopUpButton&) { displayModePopup(); };
    author_ = static_cast<pf::ui::PopUpButton*>(
        view_->addSubview(std::make_unique<pf::ui::PopUpButton>(pf::makeRect(208, y, 160, 20))));
    author_->action = [this](pf::ui::PopUpButton&) { authorPopup(); };
    prev_ = button(376, StripSymbol::Previous, [] { return false; }, [this] { prevButton(); });
    next_ = button(402, StripSymbol::Next, [] { return false; }, [this] { nextButton(); });
    showPane_ = button(436, StripSymbol::Pane, [this] { return showPaneImage_ == kPaneOn; },
                       [this] { showPaneCheckbox(); });
    pauseImage_ = kPauseOff;
    showPaneImage_ = kPaneOff;
}

// A second call returns null, while view() and the control getters go on pointing into the strip
// given away.
std::unique_ptr<pf::ui::View> VXTrackChangesStripController::takeView() { return std::move(keptView_); }

std::shared_ptr<pf::GraphicsContext> VXTrackChangesStripController::imageForAuthorColor(VXFColor color)
{
    return framedSwatch(color, 20, 8);
}

VXChangeAuthor* VXTrackChangesStripController::selectedAuthor() const
{
    pf::ui::MenuItem* item = author_->selectedItem();
    // The "All" item holds no object and so gives null, which the owner takes as every author.
    return item ? pf::as<VXChangeAuthor>(item->representedObject.get()) : nullptr;
}

void VXTrackChangesStripController::pauseButton()
{
    // Only 1 and 2 are swapped; with tracking off (0) the owner is left alone and the button is
    // merely refreshed.
    const int32_t mode = owner_->trackChangesMode();
    if (mode == 1 || mode == 2)
        owner_->setTrackChangesMode(mode == 1 ? 2 : 1);
    adjustPauseButton();
}

void VXTrackChangesStripController::displayModePopup()
{
    if (owner_->trackChangesMode() != kStripTrackingOff)
        owner_->setTrackChangesDisplayMode(displayMode_->trackChangesDisplayMode());
}

void VXTrackChangesStripController::authorPopup() { owner_->setMarkupVisibleForAuthor(selectedAuthor()); }

void VXTrackChangesStripController::jump(bool forward)
{
    if (!owner_->jupmToNextRevisionOfAuthor(selectedAuthor(), forward))
        pf::ui::Application::beep();
}

void VXTrackChangesStripController::showPaneCheckbox()
{
    // Flips what the owner reports, not what the button shows, so a pane shown or hidden by other
    // means still toggles correctly.
    owner_->setAnnotationsPaneVisible(!owner_->annotationsPaneVisible());
    adjustShowPaneButton();
}

void VXTrackChangesStripController::authorListChanged()
{
    // Setting a control from inside the adjustment may report a change of
    // the authors: the popup is being brought up to date already.
    if (blockAuthorListUpdate_ > 0)
        return;
    // With tracking off, adjust() leaves the popup alone and the flag stays set, so the first
    // adjust() with tracking on does the rebuild.
    needToRebuildAuthorsPopup_ = true;
    adjust();
}

void VXTrackChangesStripController::rebuildAuthorsPopup()
{
    needToRebuildAuthorsPopup_ = false;
    author_->removeAllItems();
    pf::ui::MenuItem* all = author_->menu().addItemWithTitle(VXLocalizedString("All"));
    // adjustAuthorsPopup() finds this item by its tag, since it has no author to be found by.
    all->tag = kAllAuthorsTag;
    author_->menu().addSeparator();
    pf::Array* authors = owner_->changeAuthorsList(true);
    for (size_t index = 0; authors && index < authors->count(); ++index) {
        auto* author = pf::as<VXChangeAuthor>(authors->objectAtIndex(index));
        if (!author)
            continue;
        pf::ui::MenuItem* item = author_->menu().addItemWithTitle(author->name());
        item->image = imageForAuthorColor(VXAuthorColorPopup::colorOfAuthorColor(author->color()));
        // The selection is matched by this object, not by the title, so the name shown plays no
        // part in finding an author's item.
        item->representedObject = pf::Ref<pf::Object>(author);
    }
}

void VXTrackChangesStripController::adjustAuthorsPopup()
{
    // The popup can show one choice, while any set of authors may be visible, so the set is
    // reduced to one item. With three authors of whom the second and third are visible, count is
    // 3, visible is 2 and the second is selected.
    pf::Array* authors = owner_->changeAuthorsList(false);
    size_t count = 0, visible = 0;
    VXChangeAuthor* first = nullptr;
    for (size_t index = 0; authors && index < authors->count(); ++index) {
        auto* author = pf::as<VXChangeAuthor>(authors->objectAtIndex(index));
        if (!author)
            continue;
        ++count;
        if (author->markupVisible()) {
            ++visible;
            if (!first)
                first = author;
        }
    }
    // An empty list also lands here, as 0 == 0, and shows "All".
    if (visible == count) {
        for (int index = 0; index < author_->numberOfItems(); ++index)
            if (author_->itemAtIndex(index)->tag == kAllAuthorsTag)
                author_->selectItemAtIndex(index);
    } else if (first) {
        author_->selectItemAtIndex(author_->indexOfItemWithRepresentedObject(first));
    } else {
        // No author is visible: item 0 is "All", which rebuildAuthorsPopup() adds first.
        author_->selectItemAtIndex(0);
        VXLog_imp(1, "VXTrackChangesStripController: adjustAuthorsPopup, no user selected");
    }
}

void VXTrackChangesStripController::adjustShowPaneButton()
{
    const bool tracking = owner_->trackChangesMode() != kStripTrackingOff;
    showPane_->setEnabled(tracking);
    // With tracking off the button is unlit even if the owner reports the pane as visible.
    showPaneImage_ = tracking && owner_->annotationsPaneVisible() ? kPaneOn : kPaneOff;
    // The name is a plain string read only while drawing, so changing it shows nothing until a
    // redraw is asked for.
    showPane_->setNeedsDisplay();
}

void VXTrackChangesStripController::adjustPauseButton()
{
    const int32_t mode = owner_->trackChangesMode();
    pause_->setEnabled(mode != kStripTrackingOff);
    pauseImage_ = mode == kStripTrackingPaused ? kPauseOn : kPauseOff;
    pause_->setNeedsDisplay();
}

void VXTrackChangesStripController::adjust()
{
    // A counter rather than a flag: an adjust() nested in this one would otherwise lift the block
    // when it ends, with the outer one still at work.
    ++blockAuthorListUpdate_;
    const bool tracking = owner_->trackChangesMode() != kStripTrackingOff;
    if (tracking) {
        // The rebuild must come before the selection below, because it removes every item, the
        // selected one included.
        if (needToRebuildAuthorsPopup_)
            rebuildAuthorsPopup();
        displayMode_->setTrackChangesDisplayMode(owner_->trackChangesDisplayMode());
        adjustAuthorsPopup();
    }
    // With tracking off the popups keep their last items and selection and are only disabled.
    displayMode_->setEnabled(tracking);
    author_->setEnabled(tracking);
    prev_->setEnabled(tracking);
    next_->setEnabled(tracking);
    adjustShowPaneButton();
    adjustPauseButton();
    --blockAuthorListUpdate_;
}
