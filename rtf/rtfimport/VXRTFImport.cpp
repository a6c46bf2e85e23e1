/*
 * Runs the RTF parser over a document builder and hands out what the builder gathered. One entry
 * serves the text model's import with the request's context and lets exceptions through; the other
 * fills a new document's text and settings and turns pf exceptions into an error. Both use a fresh
 * builder per call, so no state carries over.
 */
#include "rtf/rtfimport/VXRTFImport.h"

#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"
#include "rtf/rtfimport/VXRTFParser.h"
#include "rtf/rtfimport/VXResolvedCitationBuilder.h"

#include "structure-operations/conversions/VXRTFTextImport.h"

#include "pf/Exception.h"

void VXRTFImportRegister()
{
    VXRTFTextImport::registerReader(&VXRTFReadAttributedString);
    VXResolvedCitationRTFBuilder::registerBuilder(&VXBuildResolvedCitation);
}

pf::Ref<pf::AttributedString> VXRTFReadAttributedString(const VXRTFTextImportRequest& request)
{
    VXRTFIDocumentBuilder builder(request.styleContext, request.languageOverride);
    builder.setNoteStreamContextForceMatchNoteStreams(request.noteStreamContext, true);
    builder.setDefaultAuthorNameColor(request.defaultAuthorName, request.defaultAuthorColor);
    builder.setCheckPostscriptNamesIfTarsinRTF(true);
    builder.setBlockFontMatchingPanel(true);
    // The parser reports to the builder through a plain pointer, so the builder must live until
    // parseRTF returns.
    VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(request.data, &builder, nullptr)->parseRTF();
    return pf::dynamicCast<pf::AttributedString>(builder.text()->copy());
}

bool VXRTFImportDocument(const QByteArray& rtf, VXRTFImportedDocument* document, pf::Ref<pf::Error>* outError,
                         VXAutotitleConfiguration* headings)
{
    try {
        VXRTFIDocumentBuilder builder(nullptr, nullptr);
        builder.setBlockFontMatchingPanel(true);
        // Held in a variable because its repairs are read after parsing.
        pf::Ref<VXRTFParser> parser = VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &builder, nullptr);
        parser->parseRTF();
        builder.buildStyles(nullptr);
        builder.makeHeadingsAutotitles(headings);
        // The document is written only from here on, so a failure in parsing, styles or headings
        // leaves it as the caller passed it. It must not be null.
        document->repairs = parser->repairs();
        document->text = builder.text()->mutableCopy();
        document->pageWidth = builder.pageWidth();
        document->pageHeight = builder.pageHeight();
        document->paperSizeGiven = builder.paperSizeGiven();
        document->trackChangesOn = builder.trackChangesOn();
        document->changeAuthors = builder.changeAuthors();
        document->noteStreams = builder.noteStreams();
        return true;
    } catch (const pf::Exception& e) {
        // Only pf exceptions become an error and a false result; others pass to the caller.
        pf::setError(outError, pf::Error::make(e.name(), 1, e.reason()));
    }
    return false;
}
