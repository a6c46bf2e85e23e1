#pragma once
// What the zoom button of the bottom bar asks of the window beside its
// button delegate's questions: the percentage a fitting zoom came out at.

#include "controls/bottombar/VXDocumentBottomBarButton.h"

class VXZoomManager;

// A delegate that knows the percentage a fitting zoom came out at.
class VXDocumentZoomButtonDelegate : public VXDocumentBottomBarButtonDelegate {
public:
    virtual double getActualZoomValueForZoomManager(VXZoomManager& manager) = 0;
};
