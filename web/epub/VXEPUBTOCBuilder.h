#pragma once
// The book's navigation document: the headings the pages anchored, as
// nested ordered lists of links, following the document's own contents
// rules (which heading streams are listed, which apart, each one's format
// and level). Page numbers are left out, since a book has no pages.

#include "web/xhtml/VXXHTMLExporter.h"

class VXAutotitleConfiguration;
class VXAutotitleFormat;

// One heading: the link to it ("file#anchor") and the heading.
struct VXEPUBTOCPair {
    QString target;
    pf::Ref<VXAutotitle> autotitle;
};

class VXEPUBTOCBuilder {
public:
    // The "nav" with its heading and one outer list; without headings the
    // list leads to the first file, under the title.
    static pf::Ref<pf::MutableArray> navElements(const std::vector<VXEPUBTOCPair>& pairs, VXAutotitleConfiguration* configuration,
                                                 const VXXHTMLExportContext& context, const QString& firstFile,
                                                 const QString& title);
    // A contents format as a book shows it: no page numbers, no tabs at the
    // ends, spaces for line breaks, the title alone when nothing is left.
    static pf::Ref<VXAutotitleFormat> formatByAdjustingForEPUBToc(const VXAutotitleFormat* format);
};
