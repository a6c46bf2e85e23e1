#pragma once
// What a press on an inline object does in any view that edits document
// text (the paged document view, a rich-text field): select the object and
// hand it to the view's owner, let a drag selection start from it, or treat
// the press as an ordinary text click; and what a context-menu click acts
// on. Locations come by reference: a handler may replace the caller's
// location (the object stepped out of its inline) before it answers.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/ui/Events.h"

#include <cstdint>

class VXMultipartEditor;
class VXTarsinDocumentModel;

namespace pf::ui {
class View;
}

// What a click handler decided.
enum VXInlineClickResult : int32_t {
    VXInlineClickHandled = 0,
    VXInlineClickContinueAsTextClick = 1,
    VXInlineClickToOwner = 2,          // the owner's handleInlineClick
    VXInlineClickSelectionChanged = 3, // handle the press again from the start
};

// The modifier bit the rules test for Option (Alt).
inline bool VXInlineClickWithOption(const pf::ui::MouseEvent& event)
{
    return (event.modifiers & pf::ui::ModifierOption) != 0;
}

// Autotitles, citations and hyperlinks: objects with a text of their own.
VXInlineClickResult VXHandleEditableTextInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                    pf::Ref<VXDocumentTextRange>& location,
                                                    VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                                                    bool canEditAutotitles, bool mouseWentUp);
// Cross-references, bookmarks, index marks, story points, note references
// and formulas: objects without a text of their own.
VXInlineClickResult VXHandleNonEditableTextInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                       pf::Ref<VXDocumentTextRange>& location,
                                                       VXMultipartEditor& editor,
                                                       VXTarsinDocumentModel& documentModel, bool mouseWentUp);
// Inline images and text boxes (the object, or the text inside a box).
VXInlineClickResult VXViewHandleGraphicInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                   pf::Ref<VXDocumentTextRange>& location, VXMultipartEditor& editor,
                                                   VXTarsinDocumentModel& documentModel, bool& mouseWentUp);
// The object (an image or a text box) a location inside an inline text box
// stands for: stepped out of the box, wrapped or placed by its wrap type.
pf::Ref<VXDocumentTextRange> VXGraphicInlineObjectLocation(const VXDocumentTextRange* location,
                                                           VXTarsinDocumentModel& documentModel);
// The selection as the object it covers exactly (an image, a table, a
// link), else the selection itself; none without one.
pf::Ref<VXDocumentTextRange> VXCurrentSelectionAsObject(VXMultipartEditor& editor);
// Whether the selection is that object (an image or a table).
bool VXSelectionIsObject(VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                         const VXDocumentTextRange* object);
// Selects an image or a table as an object. An editor without an editor of
// its own for such objects holds them as a plain selection of their text.
bool VXSelectObjectLocation(VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                            const VXDocumentTextRange* object, uint32_t scroll);

// The whole table around a location in one of its cells, as an object.
pf::Ref<VXDocumentTextRange> VXTableObjectLocation(const VXDocumentTextRange* location);

// A right click: VXInlineClickContinueAsTextClick (1) shows the menu for the
// current selection, VXInlineClickSelectionChanged (3) asks again.
VXInlineClickResult VXHandleContextMenuRequestClick(const pf::ui::MouseEvent& event,
                                                    pf::Ref<VXDocumentTextRange>& location,
                                                    VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel);
