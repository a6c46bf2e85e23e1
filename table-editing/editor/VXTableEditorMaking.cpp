/*
 * Creates a VXTableEditorImp and returns one reference that owns it with two plain pointers valid
 * only while that reference is held.
 */
#include "table-editing/editor/VXTableEditorMaking.h"

#include "table-editing/editor/VXTableEditorImp.h"

VXMadeTableEditor VXMakeTableEditor(VXTableEditorImpOwner* owner, bool objectMode)
{
    pf::Ref<VXTableEditorImp> editor = VXTableEditorImp::initWithOwnerObjectMode(owner, objectMode);
    VXMadeTableEditor made;
    made.editor = editor.get();
    made.identity = editor.get();
    made.holder = editor;
    return made;
}
