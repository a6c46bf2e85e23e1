#pragma once
// What the run control asks of the find-set window around it: the action
// list (its rows and the identifiers of its selected rows), the set the set
// list shows, the action as the editor holds it, the application's open
// documents, and the modal session that keeps the user in the window while
// a run goes on. The window is told when the controls or the log changed so
// that it redraws the header, re-validates its toolbar and reloads the log.

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class VXFindAction;
class VXFindSetWindowClient;

class VXFindSetRunControllerOwner {
public:
    virtual ~VXFindSetRunControllerOwner() = default;

    virtual int numberOfActionRows() = 0;
    // In row order.
    virtual QStringList selectedActionIDs() = 0;
    // The stored set the set list has selected; none for the library.
    virtual std::optional<QString> currentFindSetID() = 0;
    // The selected action with the editor's unsaved changes.
    virtual pf::Ref<VXFindAction> pullFindActionFromModel() = 0;
    // The open documents, front-most first.
    virtual std::vector<VXFindSetWindowClient*> orderedDocuments() = 0;

    // Holds the application in a modal session for the window until
    // stopModalSession; the main queue is served meanwhile.
    virtual void runModalSession() = 0;
    virtual void stopModalSession() = 0;

    virtual void findSetRunControlsChanged() {}
    virtual void findSetRunLogChanged() {}
};
