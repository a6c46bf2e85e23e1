#pragma once
// The rendering delegate of a document's pages drawn off screen: printing,
// the PDF export and the preview programs. It answers the document's print
// options (markers when the document prints them; links to destinations
// always), the colours of tracked changes when it is given the document's
// change marks, and nothing of editing or of what only the screen shows, so
// every road that draws a document for print gives the same pages.

#include "rendering/page/VXChangeMarks.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cstdint>
#include <optional>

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
    // The marks of the document's tracked changes (none: changes unmarked);
    // they must outlive the drawing.
    void setChangeMarks(const VXChangeMarks* marks) { changeMarks_ = marks; }
    std::optional<int> authorColorForChangeAuthorID(uint64_t authorID) override
    {
        return changeMarks_ ? changeMarks_->colorValueForChangeAuthorID(authorID) : std::nullopt;
    }

private:
    bool printMarkers_;
    const VXChangeMarks* changeMarks_ = nullptr;
};
