/*
 * Holds the chosen zoom and spread mode and answers the manager's questions from them. A pick in
 * the menu comes back through the manager to the client setters here, which store the value,
 * reselect and only then call zoomAction, so the handler sees the new state.
 */
#include "controls/zoom/VXZoomPopup.h"

VXZoomPopup::VXZoomPopup(const pf::Rect& frame)
    : PopUpButton(frame), spreadMode_(VXSpreadMode::spreadModeWithValue(0))
{
    zoomManager_.setMenu(&menu());
    zoomManager_.registerFrontClient(this);
    adjustSelectionOfItem();
}

VXZoomPopup::~VXZoomPopup() { zoomManager_.resignFrontClient(this); }

void VXZoomPopup::adjustSelectionOfItem()
{
    // The item is found by its number, then turned into an index; a value without an item leaves
    // NoSelection.
    const pf::ui::MenuItem* item = zoomManager_.itemForNominalZoomValue(nominalZoomValue_);
    int index = NoSelection;
    for (int i = 0; item && i < numberOfItems(); ++i)
        if (itemAtIndex(i) == item)
            index = i;
    selectItemAtIndex(index);
    zoomManager_.adjustForClient(this);
}

void VXZoomPopup::setZoomPercent(double value)
{
    nominalZoomValue_ = value;
    // The custom item takes a value no preset has before it is looked for.
    zoomManager_.adjustForClient(this);
    adjustSelectionOfItem();
}

void VXZoomPopup::setSpreadMode(VXSpreadMode* mode)
{
    if (mode == spreadMode_)
        return;
    spreadMode_ = mode;
    adjustSelectionOfItem();
}

double VXZoomPopup::getActualZoomValueForZoomManager(VXZoomManager&)
{
    // "Other..." starts from this number, so a stored fit width opens the panel at 100, not at 1.
    return nominalZoomValue_ == VXZoomManager::kFitWidth || nominalZoomValue_ == VXZoomManager::kFitPage
               ? 100
               : nominalZoomValue_;
}

void VXZoomPopup::setNominalZoomValueForZoomManager(double value, VXZoomManager&)
{
    setZoomPercent(value);
    isZoomAction_ = true;
    if (zoomAction)
        zoomAction(*this);
}

void VXZoomPopup::setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager&)
{
    // Unlike setSpreadMode, picking the current mode again still sends zoomAction.
    spreadMode_ = mode;
    adjustSelectionOfItem();
    isZoomAction_ = false;
    if (zoomAction)
        zoomAction(*this);
}

void VXZoomPopup::mouseDown(const pf::ui::MouseEvent&)
{
    if (!isEnabled() || menu().items().empty())
        return;
    menu().popUp(*this, {0, isFlipped() ? 0 : bounds().size.height}, selectedItem());
    adjustSelectionOfItem();
}
