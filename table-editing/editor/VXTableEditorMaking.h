#pragma once
// Makes a table editor for an owner that holds it through its interface
// (the pane's editor): the object that keeps it alive, the editor, and the
// pointer its owner's questions name it by.

#include "table-editing/editor/VXTableEditorImpOwner.h"

#include "pf/Object.h"

class VXTableEditor;
class VXTableEditorImp;

struct VXMadeTableEditor {
    pf::Ref<pf::Object> holder;
    VXTableEditor* editor = nullptr;
    // Only compared with the editor the owner's questions pass.
    const VXTableEditorImp* identity = nullptr;
};

// `objectMode`: the table selected as one object, else cells selected as cells.
VXMadeTableEditor VXMakeTableEditor(VXTableEditorImpOwner* owner, bool objectMode);
