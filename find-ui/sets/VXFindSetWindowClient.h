#pragma once
// What the find-set window asks of an open document: its name for the
// captions, a bracket around a run during which the document takes no
// edits (its panes' selections parked at the start, its model's triggers
// off), loading an action into its find strip, coming to the front, and the
// model a run works on. A document registers with the window while it is
// open; the window never owns it.

#include <QString>

class VXFindAction;
class VXTarsinDocumentModel;

class VXFindSetWindowClient {
public:
    virtual ~VXFindSetWindowClient() = default;

    virtual QString findSetClientName() const = 0;
    virtual void willRunFindSet() = 0;
    virtual void didRunFindSet() = 0;
    virtual void loadFindActionFindActionIDFindSetID(const VXFindAction* action, const QString& findActionID,
                                                     const QString& findSetID) = 0;
    virtual void bringToFront() = 0;
    virtual VXTarsinDocumentModel* documentModel() const = 0;
};
