#pragma once
// What the editing engine asks of the views that show a document's pages:
// the document view (planned pages, the page view of an index), each page
// view (its view, rendered page and the transforms into the view), and a
// view that shows one box of text alone (a header or footer field, a small
// text editor). The document window fills these; tests use headless ones.

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Array.h"

#include <cstdint>

class VXAnnotationsPane;
class VXEditorView;
class VXTextShowingPage;
class VXStrikeContainer;

class VXDocumentPage {
public:
    virtual ~VXDocumentPage() = default;
    virtual VXEditorView* documentPageView() const = 0;
    virtual VXTextShowingPage* documentPageRendering() const = 0;
    // From the page's space into the view's.
    virtual VXAffineTransform documentPageRenderingTransform() const = 0;
    virtual VXAnnotationsPane* documentPageAnnotationsPane() const { return nullptr; }
    virtual VXAffineTransform documentPageAnnotationsPaneTransform() const { return VXAffineTransform{}; }
};

class VXDocumentPageContainer {
public:
    virtual ~VXDocumentPageContainer() = default;
    // The planned pages (VXPlannedPage) of the last flow.
    virtual const pf::Array* documentPlannedPages() const = 0;
    // None when the page view is not made.
    virtual VXDocumentPage* documentPageForIndex(uint64_t index) const = 0;
};

class VXStrikeContainerEncloser {
public:
    virtual ~VXStrikeContainerEncloser() = default;
    virtual VXEditorView* encloserView() const = 0;
    virtual VXStrikeContainer* enclosedStrikeContainer() const = 0;
};
