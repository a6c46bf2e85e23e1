#pragma once
// What the find-set window's set list, action list and action editor tell
// its run control: the rows the action list shows, the identifiers of its
// selected rows in row order, the stored set on show (none for the whole
// library), and the action as the editor holds it. Without one the window
// shows no rows.

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <optional>

class VXFindAction;

class VXFindSetWindowActionList {
public:
    virtual ~VXFindSetWindowActionList() = default;
    virtual int numberOfActionRows() = 0;
    virtual QStringList selectedActionIDs() = 0;
    virtual std::optional<QString> currentFindSetID() = 0;
    virtual pf::Ref<VXFindAction> pullFindActionFromModel() = 0;
};
