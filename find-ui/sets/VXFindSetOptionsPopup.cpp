/*
 * Fills the cogwheel's menu from a table, each command item carrying its number as the represented
 * object. A choice stores that number and then calls the delegate, which reads it back through
 * lastActionType. Whether the commands on a set are enabled is kept in a flag of its own, and
 * adjustMenu applies that flag to the items whenever it is called.
 */
#include "find-ui/sets/VXFindSetOptionsPopup.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"

#include <memory>

namespace {

constexpr double kImageWidth = 32;
constexpr double kImageHeight = 20;

// Null for an item that carries no number; both callers test for that.
const pf::Number* setCommandOf(const pf::ui::MenuItem& item)
{
    return dynamic_cast<const pf::Number*>(item.representedObject.get());
}

} // namespace

VXFindSetOptionsPopup::VXFindSetOptionsPopup(const pf::Rect& frame) : VXDocumentBottomBarButton(frame)
{
    setType(Popup);
    setImage(std::make_shared<VXControlImage>(
        pf::Size{kImageWidth, kImageHeight}, [](pf::GraphicsContext& context, const pf::Rect& rect) {
            VXUIDrawing::drawCogwheelPopupButtonImageInRect(&context, rect);
        }));
    setDrawsPopupArrow(false);
    buildMenu();
}

void VXFindSetOptionsPopup::buildMenu()
{
    struct Entry {
        const char* title;   // none: a separator
        int32_t command;
    };
    static const Entry entries[] = {
        {"Delete Find Set", DeleteFindSet},
        {"Delete Find Set and Actions...", DeleteFindSetAndActions},
        {"Duplicate Find Set", DuplicateFindSet},
        {nullptr, 0},
        {"Export Find Set to file...", ExportFindSet},
        {"Import Find Set from file...", ImportFindSet},
    };
    removeAllItems();
    pf::ui::Menu* items = menu();
    // The closure holds a bare pointer to the popup, so an item may be chosen only while the popup
    // lives.
    const auto choose = [this](pf::ui::MenuItem& item) { optionSelected(item); };
    for (const Entry& entry : entries) {
        if (!entry.title) {
            items->addSeparator();
            continue;
        }
        pf::ui::MenuItem* item = items->addItemWithTitle(VXLocalizedString(entry.title), choose);
        item->representedObject = pf::Number::withInt(entry.command);
    }
    // The commands on a set start disabled, as nothing is selected yet.
    adjustMenu();
}

void VXFindSetOptionsPopup::setActionsEnabled(bool enabled)
{
    actionsEnabled_ = enabled;
    adjustMenu();
}

void VXFindSetOptionsPopup::adjustMenu()
{
    for (const auto& item : menu()->items()) {
        if (item->isSeparator)
            continue;
        const pf::Number* command = setCommandOf(*item);
        // Import needs no selected set, so it stays enabled whatever the flag says, as does an
        // item without a number.
        item->enabled = actionsEnabled_ || !command || command->intValue() == ImportFindSet;
    }
}

void VXFindSetOptionsPopup::optionSelected(const pf::ui::MenuItem& item)
{
    // The number is stored before the delegate is told, since the delegate would otherwise read
    // the previous choice.
    if (const pf::Number* command = setCommandOf(item))
        lastAction_ = command->intValue();
    if (delegate())
        delegate()->bottomBarButtonAction(*this);
}
