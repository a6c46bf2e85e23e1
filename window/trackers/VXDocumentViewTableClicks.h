#pragma once
// A press in a table cell of the pages, as the paged document view handles
// it: the cell under the press found in the table's laid-out row groups, a
// table tracker made for it and run to the release, and the view's answers
// to the tracker: the cell nearest to a point of the window, and the switch
// between a caret in a cell and the table's cells selected as cells.

#include "window/trackers/VXTableTrackerOwner.h"

#include "multipart-editing/controller/VXRenderingAccessor.h"

#include "pf/ui/View.h"

class VXDocumentPart;
class VXMultipartEditor;
class VXTableEditor;
class VXTextFrameAccessorProvider;

class VXDocumentViewTableClicks : public VXTableTrackerOwner {
public:
    // None of them is held; all must outlive the press.
    VXDocumentViewTableClicks(VXMultipartEditor& editor, VXTableEditor* tableEditor, VXRenderingAccessor* renderingAccessor);

    // `location` is the text location of the press in a cell; the keys held
    // come in the text editor's modifier bits. Answers whether the press was
    // taken (false, logged, when the table is not laid out where the
    // location says).
    bool handleTableCellClick(pf::ui::View& view, const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                              bool mouseWentUp, uint64_t editorModifierFlags);

    // ---- the tracker's owner ----
    // The cell under the point, or the table's cell nearest to it: in the
    // row group whose band is nearest, its cell nearest to the point.
    pf::Ref<VXCellSpec> findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint, pf::Object* extraData,
                                                                      pf::Range tableRange) override;
    void tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker* tracker, bool cellEditor,
                                                                     uint64_t tableOffset, uint64_t cellIndex,
                                                                     pf::Object* extraData) override;

private:
    pf::Ref<VXTextFrameAccessorProvider> providerForTableInPart(uint64_t tableOffset, VXDocumentPart* part) const;

    VXMultipartEditor& editor_;
    VXTableEditor* tableEditor_;
    VXRenderingAccessor* renderingAccessor_;
};
