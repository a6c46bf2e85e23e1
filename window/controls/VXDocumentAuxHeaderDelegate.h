#pragma once
// What the tab bar of a window's side pane tells the window when the
// person picks another tab. Kept apart from the bar so that the window can
// listen without reading the bar's drawing.

class VXDocumentAuxHeader;

class VXDocumentAuxHeaderDelegate {
public:
    virtual ~VXDocumentAuxHeaderDelegate() = default;
    virtual void selectedItemWillChangeForDocumentAuxHeader(VXDocumentAuxHeader&) {}
    // Only after a click.
    virtual void selectedItemChangedForDocumentAuxHeader(VXDocumentAuxHeader&) {}
};
