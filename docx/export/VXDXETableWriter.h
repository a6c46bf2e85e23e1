#pragma once
// A table of the text (its consecutive row groups) as one w:tbl: the column
// grid, one w:tr per grid row with its least height, and one w:tc per cell
// with its span, vertical merge, shading, borders, alignment and text. A
// cell spanning rows keeps its text in its first row; the rows below hold
// an empty continuation.

#include "docx/export/VXDXETextContentGenerator.h"

class VXCellBorder;
class VXDXEBlockSink;

class VXDXETableWriter {
public:
    // With a sink the table goes to it row by row as the rows are made, and
    // nothing is answered.
    static VXDXEElementList elementsForTables(const VXDXETextContentGenerator::Input& input, pf::Range range,
                                              VXDXETextContext& context, VXDXEBlockSink* sink = nullptr);
    // w:val, w:sz (eighths of a point), w:color and w:space of a border.
    static pf::Ref<VXXMLWriterElement> borderElement(const QString& name, const VXCellBorder* border);
};
