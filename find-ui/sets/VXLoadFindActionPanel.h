#pragma once
// The modal panel in which the user picks one stored find action, from the
// whole library or from one find set, narrowed by a filter. The caller sets
// the current action and set, runs the panel and, when it ended with Load,
// reads the chosen action and set back; the caller does the loading.
//
// The state of every control (the set pop-up, the list and its selection,
// the filter text, whether Load is enabled) is kept here, so that the
// window that shows it only mirrors it and sends the user's actions back.

#include "controls/popups/VXFindSetPopup.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXFindActionManager;
class VXFindSetManager;

class VXLoadFindActionPanel {
public:
    // Shows the panel modally until Load or Cancel ends it (or the window
    // closes, which counts as Cancel).
    using Session = std::function<void(VXLoadFindActionPanel& panel)>;

    // The stores are the shared ones when none are given.
    explicit VXLoadFindActionPanel(VXFindActionManager* actions = nullptr, VXFindSetManager* sets = nullptr);
    VXLoadFindActionPanel(const VXLoadFindActionPanel&) = delete;
    VXLoadFindActionPanel& operator=(const VXLoadFindActionPanel&) = delete;

    // Without a session the panel cannot be shown and runs as cancelled.
    void setSession(Session session) { session_ = std::move(session); }

    QString findActionID() const { return findActionID_; }
    void setFindActionID(const QString& identifier) { findActionID_ = identifier; }
    QString findSetID() const { return findSetID_; }
    // Also drops the list, listed again on demand.
    void setFindSetID(const QString& identifier);

    // True when the user ended the panel with Load.
    bool run();

    // The controls, as the window shows them.
    VXFindSetPopup& findSetPopup() { return *findSetPopup_; }
    QString filterFieldText() const { return filterFieldText_; }
    const std::vector<int>& selectedRows() const { return selectedRows_; }
    bool loadButtonEnabled() const { return loadEnabled_; }
    // The listed identifiers and the names shown for them.
    const QStringList& findActionsList();
    int numberOfRows() { return int(findActionsList().size()); }
    QString objectValueForRow(int row);

    // The user's actions.
    void loadButton();
    void cancelButton();
    void findSetPopupChanged();
    void filterFieldTextChanged(const QString& text);
    void selectRows(const std::vector<int>& rows);
    // A double click in the list loads the clicked row at once.
    void doubleClickRow(int row);

    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    void validateFindActionSelection();
    void selectCurrentFindAction();
    void adjust();

private:
    VXFindActionManager* actions() const;
    VXFindSetManager* sets() const;
    QStringList listedIdentifiers() const;
    bool actionMatchesFilter(const QString& identifier) const;
    void reloadList();
    void endModal(int code);

    VXFindActionManager* actions_ = nullptr;
    VXFindSetManager* sets_ = nullptr;
    QString findActionID_;
    QString findSetID_;
    std::optional<QStringList> findActionsList_;
    QString filter_;
    Session session_;

    std::unique_ptr<VXFindSetPopup> findSetPopup_;
    QString filterFieldText_;
    std::vector<int> selectedRows_;
    bool loadEnabled_ = false;
    std::optional<int> modalResponse_;
};
