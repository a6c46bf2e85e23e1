#pragma once
// What the table style palette asks of the editor of a table, and the
// registry through which that editor becomes its front client. It stands
// beside the table editors, which answer it, as the table palette's does.

#include "pf/Array.h"
#include "pf/Object.h"

class VXStyleEnvironment;
class VXTableStyle;

// What the table style palette asks of the editor of a table (or of the
// table around a cell).
class VXTableStyleUIClient {
public:
    virtual ~VXTableStyleUIClient() = default;
    // The document's styles; none without a document.
    virtual VXStyleEnvironment* styleEnvironment() = 0;
    // The styles of the selected tables; `overridden` (when given) receives
    // those of them that the tables change by overrides of their own.
    virtual pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>* overridden) = 0;
    // The selected tables' styles that the style set does not hold; none.
    virtual pf::Ref<pf::Array> privateTableStyles() = 0;
    virtual bool hasTableStyleChanges() = 0;
    // The selected tables take the style, as one undo step.
    virtual void applyTableStyle(VXTableStyle* style) = 0;
    // Folds the tables' overrides into their style; false when nothing changed.
    virtual bool saveTableStyleChanges() = 0;
    // A new style made from the table's style and overrides, added to the
    // set and given to the table; shown in the style editor first when
    // `openEditor`. None when nothing was made (a locked set, a cancelled
    // editor). The suggested style is a hint the table editors do not need:
    // they start from the table's own style.
    virtual pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle* suggested,
                                                                                  bool openEditor) = 0;
    virtual void showLockedStyleSetAlert() = 0;
};

class VXTableStyleUI {
public:
    virtual ~VXTableStyleUI() = default;
    virtual void registerFrontTableStyleUIClient(VXTableStyleUIClient* client) = 0;
    virtual void resignFrontTableStyleUIClient(VXTableStyleUIClient* client) = 0;
    virtual void privateTableStylesChanged(VXTableStyleUIClient* client) = 0;
    virtual void selectedTableStylesChanged(VXTableStyleUIClient* client) = 0;
};
