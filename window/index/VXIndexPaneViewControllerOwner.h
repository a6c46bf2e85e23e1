#pragma once
// What the index pane asks of the window that shows it.

#include <QString>

class VXIndex;
class VXIndexPaneViewController;
class VXIndexRecord;
class VXPlatformUndoManager;
class VXSnippetExpander;
class VXTarsinDocumentModel;

namespace pf {
class Array;
}

class VXIndexPaneViewControllerOwner {
public:
    virtual ~VXIndexPaneViewControllerOwner() = default;
    virtual VXTarsinDocumentModel* documentModelForIndexPaneViewController(VXIndexPaneViewController& pane) = 0;
    // One regular, word-scope mark per record at the current editing position.
    virtual void insertIndexMarkForIndexRecords(const pf::Array* records) = 0;
    virtual VXPlatformUndoManager* undoManagerForIndexPaneViewController(VXIndexPaneViewController& pane) = 0;
    // Inserts the pane's chosen index into the text.
    virtual void insertIndexForIndexPaneViewController(VXIndexPaneViewController& pane) = 0;
    // The index's records written to a text file the person chooses, and
    // the records of a text file the person chooses added to the index.
    virtual void exportIndexRecordsForIndexPaneViewController(VXIndexPaneViewController& pane, VXIndex* index) = 0;
    virtual void importIndexRecordsForIndexPaneViewController(VXIndexPaneViewController& pane, VXIndex* index) = 0;
    virtual void minWidthChangedForIndexPaneController(VXIndexPaneViewController& pane) = 0;
    // A name for a new record from the text selection; may be empty.
    virtual QString suggestedRecordNameForIndexPaneController(VXIndexPaneViewController& pane) = 0;
    virtual VXSnippetExpander* snippetExpanderForIndexPaneController(VXIndexPaneViewController& pane) = 0;
    // The quick index panel, shown for marking the record's words.
    virtual void showQuickIndexPanelForIndexPaneController(VXIndexPaneViewController&, VXIndexRecord*) {}
};
