#include "find-ui/sets/VXSaveFindActionPanel.h"

namespace {

constexpr int kSavePanelSave = 1;
constexpr int kSavePanelCancel = 0;

} // namespace

VXSaveFindActionPanel::VXSaveFindActionPanel()
    : findSetPopup_(std::make_unique<VXFindSetPopup>(pf::makeRect(0, 0, 200, 22)))
{
}

bool VXSaveFindActionPanel::run()
{
    // Each run shows fresh controls, as if the panel were made anew.
    findSetPopup_ = std::make_unique<VXFindSetPopup>(pf::makeRect(0, 0, 200, 22));
    findSetPopup_->setFindSetID(findSetID_);
    nameFieldText_ = findActionName_;
    nameFieldTextSelected_ = true;
    modalResponse_.reset();
    adjust();
    const QString givenName = findActionName_;
    const QString givenSet = findSetID_;
    if (session_)
        session_(*this);
    if (modalResponse_.value_or(kSavePanelCancel) == kSavePanelSave)
        return true;
    // Cancel leaves the panel as it was given, should its caller read it.
    findActionName_ = givenName;
    findSetID_ = givenSet;
    return false;
}

void VXSaveFindActionPanel::endModal(int code)
{
    // Only the first button ends the run; the window is gone after it.
    if (!modalResponse_)
        modalResponse_ = code;
}

void VXSaveFindActionPanel::saveButton()
{
    // Save is disabled without a name: a press then does nothing.
    if (saveEnabled_)
        endModal(kSavePanelSave);
}

void VXSaveFindActionPanel::cancelButton() { endModal(kSavePanelCancel); }

void VXSaveFindActionPanel::findSetPopupChanged() { findSetID_ = findSetPopup_->findSetID().value_or(QString()); }

void VXSaveFindActionPanel::nameFieldTextChanged(const QString& text)
{
    nameFieldText_ = text;
    nameFieldTextSelected_ = false;
    findActionName_ = text;
    adjust();
}

void VXSaveFindActionPanel::adjust() { saveEnabled_ = !findActionName_.isEmpty(); }
