#pragma once
// The pages of a document read and laid out by the preview's loader, as an
// exporter walks them: each planned page made into its rendered page when
// asked for.

#include "exchange/rtf-html-pdf/pdfexport/VXRenderedPageArray.h"

class VXTarsinDocumentLoaderAndRenderer;

class VXLoaderRenderedPages : public VXRenderedPageArray {
public:
    explicit VXLoaderRenderedPages(VXTarsinDocumentLoaderAndRenderer* loader) : loader_(loader) {}
    uint64_t pageCount() override;
    pf::Ref<VXRenderedPage> renderedPageWithIndex(uint64_t index) override;

private:
    VXTarsinDocumentLoaderAndRenderer* loader_;
};
