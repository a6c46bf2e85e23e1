/*
 * Turns copied text into one HTML page that carries its own style sheet, and registers the
 * function that does so as the writer for copying. The exporter builds the body first, through a
 * context that shares one CSS exporter, and only then are sheet and body joined into the page.
 */
#include "web/xhtml/VXXHTMLPasteboardWriter.h"

#include "web/css/VXCSSExporter.h"
#include "web/xhtml/VXXHTMLExporter.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "document/maps/VXAutotitleMap.h"
#include "attributes/values/VXPXCSSExportOptions.h"
#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Array.h"

namespace {

pf::Ref<VXPXCSSExportOptions> pasteboardCSSOptions()
{
    VXPXCSSExportOptions::Values values;
    values.documentDirection = pf::Ref<VXParagraphDirection>(VXParagraphDirection::leftToRight());
    values.exportFontFamilyNames = true;
    values.referenceFontSize = 0;
    return VXPXCSSExportOptions::optionsWithValues(std::move(values));
}

} // namespace

QByteArray VXXHTMLPasteboardData(const VXHTMLTextExportRequest& request)
{
    // Without text there is no page at all: the caller gets empty data, not an empty document.
    if (!request.text || request.text->length() == 0)
        return {};
    // The options, the CSS exporter and the heading map are passed on as plain pointers, so these
    // locals must live until the page is put together.
    const pf::Ref<VXPXCSSExportOptions> options = pasteboardCSSOptions();
    VXCSSExporter css(options.get(), request.styleSet);
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    // Headings number from the copy's own first one, as its plain text does.
    const pf::Ref<VXAutotitleMap> headings = VXAutotitleMap::create();
    headings->setAutotitleConfiguration(const_cast<VXAutotitleConfiguration*>(request.autotitleConfiguration));
    headings->resetPointers();
    // Without a configuration the context gets no map, and the body is exported without one.
    if (request.autotitleConfiguration)
        context.autotitleMap = headings.get();
    const pf::Ref<pf::MutableArray> body =
        VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, request.text->length()), request.text, context);
    auto buffer = VXXMLBuffer::create();
    VXXMLWriterElement::outputContentToXMLBuffer(body.get(), buffer.get());
    // The sheet is known once the body has handed out its classes.
    QByteArray page = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n");
    // The sheet's strings escape "<", so no family name ends it early.
    page += css.exportedData();
    page += QByteArrayLiteral("</style></head><body>\n");
    page += buffer->detacheData();
    page += QByteArrayLiteral("\n</body></html>\n");
    return page;
}

// Has to run before the first copy that should carry HTML.
void VXXHTMLPasteboardWriterRegister() { VXHTMLTextExport::registerWriter(&VXXHTMLPasteboardData); }
