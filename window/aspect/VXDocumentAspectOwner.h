#pragma once
// What a document's pane asks of the window that holds it, and what the
// window keeps of a pane while it is split or unsplit.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXDocumentAspect;
class VXDocumentSearch;
class VXIndexPaneViewController;

// What a pane asks of its document. All but the first have answers for a
// document without those services.
class VXDocumentAspectOwner {
public:
    virtual ~VXDocumentAspectOwner() = default;
    virtual void aspectDidBecameCurrent(VXDocumentAspect& aspect) = 0;
    virtual bool documentAspectIsCurrent(const VXDocumentAspect&) { return true; }
    virtual void adjustStatusForDocumentAspect(VXDocumentAspect&) {}
    virtual bool editingEnabledForDocumentAspect(VXDocumentAspect&) { return true; }
    virtual bool sideMarksVisibleForDocumentAspect(VXDocumentAspect&) { return false; }
    virtual void updatePageIndicatorForDocumentAspect(VXDocumentAspect&) {}
    // The pane's selection changed: what its commands can do may have.
    virtual void selectionDidChangeForDocumentAspect(VXDocumentAspect&) {}
    // The pane's counts went stale while someone read them: whoever shows
    // them asks again.
    virtual void adjustStatisticsForDocumentAspect(VXDocumentAspect&) {}
    // The find bookkeeping every pane of the document shares; none lets the
    // pane's controller keep its own.
    virtual VXDocumentSearch* documentSearchForDocumentAspect(VXDocumentAspect&) { return nullptr; }
    // The pane is about to select a range elsewhere; true when another pane
    // took the range (it accepted its header or footer).
    virtual bool documentAspectWillSwitchToDocumentTextRange(VXDocumentAspect&, const VXDocumentTextRange*)
    {
        return false;
    }
    // Before the pane performs an action: what other panes hold pending is
    // written into the model.
    virtual void documentAspectWillPerformAction(VXDocumentAspect&) {}
    virtual void undoForDocumentAspect(VXDocumentAspect&) {}
    virtual void redoForDocumentAspect(VXDocumentAspect&) {}
    // Escape in the pane: the window's cancel.
    virtual void cancelForDocumentAspect(VXDocumentAspect&) {}
    virtual QString documentDisplayNameForDocumentAspect(VXDocumentAspect&) { return QString(); }
    // The window's index pane, made visible in the side pane when asked;
    // none for a document without one.
    virtual VXIndexPaneViewController* indexPaneControllerForDocumentAspect(VXDocumentAspect&, bool /*show*/)
    {
        return nullptr;
    }
    // Asks whether to open an address that is not a web or mail address.
    virtual bool confirmOpeningAddressForDocumentAspect(VXDocumentAspect&, const QString& /*address*/,
                                                        const QString& /*scheme*/)
    {
        return false;
    }
};

// The Sort menu's commands.
enum class VXInsertCharacterKind { Special, Custom, Break, Variable };
enum class VXSortCommand { RepeatLastSort, SortAscending, SortDescending, AdvancedSort };

// What a pane shows, kept while the window is split or unsplit.
struct VXDocumentAspectViewState {
    static constexpr uint64_t kNoAspect = 0x7FFFFFFFFFFFFFFF;
    // The selection to restore; none keeps the pane's.
    pf::Ref<VXDocumentTextRange> documentTextRange;
    // A point of the document view as fractions of its width and height.
    pf::Point referencePoint{};
    // Where in the visible part that point appears, as fractions of its
    // width and height (0 the top edge, 1 the bottom edge).
    pf::Point anchorPoint{};
    uint64_t excludeAspectIndex = kNoAspect;
};
