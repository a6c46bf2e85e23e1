#pragma once
// The rendering delegate of a document's pages drawn off screen: printing,
// the PDF export and the preview programs. It answers the document's print
// options (markers when the document prints them; links to destinations
// always) and nothing of editing or of what only the screen shows, so every
// road that draws a document for print gives the same pages.

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cstdint>

class VXPrintRenderingDelegate : public VXRenderingDelegate {
public:
    enum : uint32_t {
        PrintMarkers = 0x1,
        PrintLinksToDestinations = 0x2,
    };

    explicit VXPrintRenderingDelegate(bool printMarkers) : printMarkers_(printMarkers) {}

    uint32_t documentPrintOptions() override
    {
        return PrintLinksToDestinations | (printMarkers_ ? uint32_t(PrintMarkers) : 0u);
    }
    bool printsMarkers() const { return printMarkers_; }

private:
    bool printMarkers_;
};
