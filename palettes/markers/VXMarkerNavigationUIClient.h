#pragma once
// What the markers palette's Previous and Next ask of the document pane: to
// move its selection to the next or previous marked text.

class VXMarkerType;

// The pane that moves its selection to marked text.
class VXMarkerNavigationUIClient {
public:
    virtual ~VXMarkerNavigationUIClient() = default;
    // The next (or previous) text with the marker, any marker for none;
    // selects and shows it, or beeps and keeps the selection.
    virtual void findMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward) = 0;
    // Whether that search would find text to select: the menu's find items
    // are off where it would only beep.
    virtual bool canFindMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward) = 0;
};
