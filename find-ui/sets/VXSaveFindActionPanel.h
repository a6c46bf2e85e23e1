#pragma once
// The modal panel that asks for the name of a new stored find action and,
// optionally, the find set it joins. The caller proposes a name and a set,
// runs the panel and, when it ended with Save, reads both back; the caller
// stores the action under a new identifier, so a name already in use makes
// a second action of that name and replaces nothing.
//
// The state of every control is kept here, as in the load panel.

#include "controls/popups/VXFindSetPopup.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VXSaveFindActionPanel {
public:
    // Shows the panel modally until Save or Cancel ends it (or the window
    // closes, which counts as Cancel).
    using Session = std::function<void(VXSaveFindActionPanel& panel)>;

    VXSaveFindActionPanel();
    VXSaveFindActionPanel(const VXSaveFindActionPanel&) = delete;
    VXSaveFindActionPanel& operator=(const VXSaveFindActionPanel&) = delete;

    // Without a session the panel cannot be shown and runs as cancelled.
    void setSession(Session session) { session_ = std::move(session); }

    QString findActionName() const { return findActionName_; }
    void setFindActionName(const QString& name) { findActionName_ = name; }
    // Empty for none.
    QString findSetID() const { return findSetID_; }
    void setFindSetID(const QString& identifier) { findSetID_ = identifier; }

    // True when the user ended the panel with Save.
    bool run();

    // The controls, as the window shows them.
    VXFindSetPopup& findSetPopup() { return *findSetPopup_; }
    QString nameFieldText() const { return nameFieldText_; }
    // The proposed name is selected, so that typing replaces it.
    bool nameFieldTextSelected() const { return nameFieldTextSelected_; }
    bool saveButtonEnabled() const { return saveEnabled_; }

    // The user's actions.
    void saveButton();
    void cancelButton();
    void findSetPopupChanged();
    void nameFieldTextChanged(const QString& text);

    void adjust();

private:
    void endModal(int code);

    QString findActionName_;
    QString findSetID_;
    Session session_;

    std::unique_ptr<VXFindSetPopup> findSetPopup_;
    QString nameFieldText_;
    bool nameFieldTextSelected_ = false;
    bool saveEnabled_ = false;
    std::optional<int> modalResponse_;
};
