#pragma once
// What the text around a table lends the layout of its cells: the note
// state the cells' note references step, the fields' variables and page
// numbers, the autotitles and references to resolve, and the owner of the
// layout. Every member may be none; a table laid out on its own (a header
// row rendering, a preview) passes none of them.

class VXAutotitleMap;
class VXLayoutProcessOwner;
class VXNoteState;
class VXNoteStreamContainer;
class VXPageInfoProvider;
class VXTextVariableProvider;
class VXXRefMap;

struct VXTableRenderingContext {
    VXNoteState* noteStatus = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXNoteStreamContainer* noteStreamContainer = nullptr;
    VXPageInfoProvider* pageInfoProvider = nullptr;
    VXAutotitleMap* autotitleResolver = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    // The document's old-style line spacing; cells keep the new spacing.
    bool oldStyleLineSpacing = false;
    bool expandStoryPointsInline = false;
    VXLayoutProcessOwner* layoutOwner = nullptr;
};
