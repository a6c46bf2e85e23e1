#pragma once
// The option panels of one document's exports, each made on its first
// export and kept while the document is open (so the choices that are not
// stored anywhere last that long).

#include "window/exports/VXExportOptionsPanel.h"
#include "window/exports/VXOPMLExportOptions.h"
#include "window/exports/VXPDFExportOptionsPanel.h"
#include "window/exports/VXRTFExportOptionsPanel.h"

#include <memory>

struct VXDocumentExportPanels {
    VXExportOptionsPanel& plainText()
    {
        if (!plainText_)
            plainText_ = std::make_unique<VXExportOptionsPanel>();
        return *plainText_;
    }
    VXRTFExportOptionsPanel& rtf()
    {
        if (!rtf_)
            rtf_ = std::make_unique<VXRTFExportOptionsPanel>();
        return *rtf_;
    }
    VXDocxExportOptionsPanel& docx()
    {
        if (!docx_)
            docx_ = std::make_unique<VXDocxExportOptionsPanel>();
        return *docx_;
    }
    VXOPMLExportOptions& opml()
    {
        if (!opml_)
            opml_ = std::make_unique<VXOPMLExportOptions>();
        return *opml_;
    }
    VXPDFExportOptionsPanel& pdf()
    {
        if (!pdf_)
            pdf_ = std::make_unique<VXPDFExportOptionsPanel>();
        return *pdf_;
    }

private:
    std::unique_ptr<VXExportOptionsPanel> plainText_;
    std::unique_ptr<VXRTFExportOptionsPanel> rtf_;
    std::unique_ptr<VXDocxExportOptionsPanel> docx_;
    std::unique_ptr<VXOPMLExportOptions> opml_;
    std::unique_ptr<VXPDFExportOptionsPanel> pdf_;
};
