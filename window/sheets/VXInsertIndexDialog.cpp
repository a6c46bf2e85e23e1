/*
 * Builds a fixed-size titled window in the constructor and fills its popup afresh from the
 * document's array of indexes before each run. Each menu item carries its index as represented
 * object, and the choice is read back from the selected item, so titles serve only for display.
 * insert() and cancel() both end in finish(), which records the outcome, hides the window and
 * stops the modal loop that run() started. chosenIndex() joins the recorded outcome with the
 * popup's selection, so it has an answer only after Insert.
 */
#include "window/sheets/VXInsertIndexDialog.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"

#include <algorithm>

namespace {

constexpr double kInsertIndexWidth = 380;
constexpr double kInsertIndexHeight = 130;

// A name as the popup shows it: its characters without the end of text
// and the object characters.
QString indexTitle(const VXIndex* index)
{
    pf::Ref<pf::AttributedString> name = index ? index->name() : nullptr;
    QString text = name ? name->string() : QString();
    // Control characters and U+F000 to U+F8FF are dropped, not replaced by a space, so "A", tab,
    // "B" becomes "AB". A name made up only of such characters or spaces ends up empty and gets
    // the untitled text.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0xF000 && c.unicode() <= 0xF8FF); });
    text = text.simplified();
    return text.isEmpty() ? VXLocalizedString("untitled index") : text;
}

} // namespace

VXInsertIndexDialog::VXInsertIndexDialog()
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kInsertIndexWidth, kInsertIndexHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Insert Index"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: x 20 with width 80 becomes 380 - 20 - 80 =
    // 280, the same margin from the other edge.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kInsertIndexWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kInsertIndexWidth, kInsertIndexHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 82, 80, 20), VXLocalizedString("Index:"), 12, false));
    popup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(100, 80, 260, 24))));
    popup_->setAccessibleName(VXLocalizedString("Index"));
    content->addSubview(VXMakePanelButton(place(kInsertIndexWidth - 130, 14, 110, 24), VXLocalizedString("Insert"), true, [this] { insert(); }));
    content->addSubview(VXMakePanelButton(place(kInsertIndexWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    // The selection is looked up at the click, so the function gets the index chosen at that
    // moment; with nothing selected or no function set the click does nothing.
    attributesButton_ = content->addSubview(VXMakePanelButton(place(20, 14, 110, 24), VXLocalizedString("Attributes…"), false, [this] {
        pf::ui::MenuItem* item = popup_->selectedItem();
        if (auto* index = item ? pf::as<VXIndex>(item->representedObject.get()) : nullptr; index && editAttributes_)
            editAttributes_(index);
    }));
    attributesButton_->setHidden(true);
    VXAnswerReturnAndEscape(*window_, [this] { insert(); }, [this] { cancel(); });
}

// An empty function hides the button again.
void VXInsertIndexDialog::setEditAttributes(std::function<void(VXIndex*)> edit)
{
    editAttributes_ = std::move(edit);
    attributesButton_->setHidden(!editAttributes_);
}

VXInsertIndexDialog::~VXInsertIndexDialog() = default;

void VXInsertIndexDialog::buildIndexesPopup()
{
    popup_->removeAllItems();
    // Without an array the loop ends at once and the popup stays empty; entries that are not
    // indexes are skipped, so popup positions can differ from array positions.
    for (size_t i = 0; documentIndexes_ && i < documentIndexes_->count(); ++i) {
        auto* index = pf::as<VXIndex>(documentIndexes_->objectAtIndex(i));
        if (!index)
            continue;
        pf::ui::MenuItem* item = popup_->menu().addItemWithTitle(indexTitle(index));
        item->representedObject = pf::Ref<pf::Object>(index);
    }
    popup_->selectItemAtIndex(popup_->numberOfItems() > 0 ? 0 : -1);
}

void VXInsertIndexDialog::prepare()
{
    // Clears the outcome of an earlier run; otherwise chosenIndex() could answer before the user
    // has decided.
    finishedOK_ = false;
    buildIndexesPopup();
}

pf::Ref<VXIndex> VXInsertIndexDialog::run(pf::ui::Window* parent)
{
    prepare();
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Tells finish() that this dialog started the loop. Callers that use prepare() and run their
    // own loop leave it false, and must end that loop themselves.
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return chosenIndex();
}

pf::Ref<VXIndex> VXInsertIndexDialog::chosenIndex() const
{
    pf::ui::MenuItem* item = finishedOK_ ? popup_->selectedItem() : nullptr;
    return item ? pf::dynamicCast<VXIndex>(item->representedObject) : nullptr;
}

// A position outside the popup leaves the selection as it was.
void VXInsertIndexDialog::selectIndexAt(int position)
{
    if (position >= 0 && position < popup_->numberOfItems())
        popup_->selectItemAtIndex(position);
}

void VXInsertIndexDialog::insert()
{
    // With no index to insert the dialog beeps and stays open, so Cancel is the way out.
    if (!popup_->selectedItem()) {
        pf::ui::Application::beep();
        return;
    }
    finish(true);
}

void VXInsertIndexDialog::cancel() { finish(false); }

void VXInsertIndexDialog::finish(bool ok)
{
    // Must be set before the loop stops, since run() reads it through chosenIndex() once the loop
    // returns.
    finishedOK_ = ok;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
