#pragma once
// The user's choices for one DOCX export.

#include "attributes/colors/VXColor.h"
#include "document/model/VXTableOfContentsPlace.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct VXDXEOptions {
    // Dots per inch of images that must become bitmaps; 0 leaves the
    // image converter's own.
    uint64_t defaultRasterResolution = 0;
    // The settings part asks readers to go on tracking changes.
    bool trackChangesOn = false;
    // Colour of hyperlink text shown as a link; none keeps the text's own.
    pf::Ref<VXColor> hyperlinkColor;
    bool expandStoryPointsInline = false;
    // Character markers become shading; text languages become w:lang.
    bool exportMarkers = false;
    bool exportLanguages = false;
    // The path of an index record, by its identifier; empty when unknown.
    std::function<QString(const QString&)> resolveIndexRecordPath;
    // The tables of contents of the main text, written as contents fields
    // around their entries; none leaves every paragraph plain.
    std::vector<VXTableOfContentsPlace> tablesOfContents;
};
