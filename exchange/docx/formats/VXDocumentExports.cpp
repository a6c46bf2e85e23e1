/*
 * Writes an open document to a path as RTF or DOCX, with everything about the document asked of a
 * VXExportSource. Both exports first lay the document out if its cross-references need page, title
 * or number values, and only then hand the source's cross-reference map to the exporter. The DOCX
 * export also changes how tracked changes are shown while it runs, and places floating elements by
 * page, which needs the pages as well. Both return false on failure and pass the caller's error
 * pointer on to the steps that can fail.
 */
#include "exchange/docx/formats/VXDocumentExports.h"

#include "exchange/docx/export/VXDXEExporter.h"
#include "exchange/docx/export/VXDXEFloatingElementsMap.h"
#include "exchange/rtf-html-pdf/rtfexport/VXRTFExporter.h"
#include "exchange/rtf-html-pdf/writing/VXExportFileWriting.h"

#include "document/model/VXExportSource.h"
#include "model/attributes/colors/VXColor.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/objects/VXReference.h"
#include "model/structures/objects/VXReferenceFormat.h"
#include "model/structures/textmodel/VXEditableTextModel.h"
#include "strikes/colours/VXRenderingColors.h"

#include "pf/AttributedString.h"

#include <functional>

namespace {

// A document without a text model, or a text model without a story, counts as not expanding.
bool expandsStoryPointsInline(const VXExportSource& source)
{
    VXEditableTextModel* text = source.textModel();
    return text && text->story() && text->story()->expandStoryPointsInline();
}

// Whether a cross-reference shows anything but free text: pages, titles and
// numbers are written as the laid-out document's cross-reference map has
// them, so the document is laid out first.
bool needsLaidOutReferences(const pf::AttributedString* text)
{
    bool needed = false;
    if (!text)
        return false;
    // Goes through the inline references of the whole text and ends at the first one whose format
    // has an element other than free text. A reference with the format "see " plus a page number
    // needs layout; one with only "see above" does not. Values without a format are passed over.
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineReferenceKey, pf::makeRange(0, text->length()), 0, [&](pf::Object* value, pf::Range, bool* stop) {
            auto* reference = pf::as<VXReference>(value);
            if (!reference || !reference->format())
                return;
            for (const pf::Ref<VXReferenceFormatElement>& element : reference->format()->elements())
                if (element->type() != VXReferenceFormatElement::FreeText)
                    needed = *stop = true;
        });
    return needed;
}

// Whether the document could be laid out where its references need it.
bool layOutReferencesWhenNeeded(VXExportSource& source, pf::Ref<pf::Error>* outError)
{
    // The layout is costly and runs only when the first test fails, since || skips exportPages
    // otherwise. A null result from exportPages becomes false here.
    return !needsLaidOutReferences(source.documentAttributedString()) || source.exportPages(outError);
}

// Puts the document's display of changes back however the export ends.
class ChangesShownForExport {
public:
    // The constructor switches the display and keeps the function that undoes it, which the
    // destructor calls. A local object of this class therefore covers early returns and exceptions
    // too.
    explicit ChangesShownForExport(VXExportSource& source) : putBack_(source.showChangesForExport()) {}
    ~ChangesShownForExport()
    {
        // The source may hand back an empty function, and calling an empty std::function would
        // throw.
        if (putBack_)
            putBack_();
    }
    // A copy would run the same undo function a second time.
    ChangesShownForExport(const ChangesShownForExport&) = delete;
    ChangesShownForExport& operator=(const ChangesShownForExport&) = delete;

private:
    std::function<void()> putBack_;
};

} // namespace

VXDXEOptions VXDocxOptionsForDocument(VXExportSource& source, const VXExportChoices& choices)
{
    const VXDocumentExportSettings settings = source.exportSettings();
    VXDXEOptions options;
    options.defaultRasterResolution = choices.imageResolution;
    // Mode 1 alone turns tracking on in the written file; the other values leave it off.
    options.trackChangesOn = settings.trackChangesMode == 1;
    options.hyperlinkColor = VXColor::colorWithFColor(VXFColor_HyperlinkTextColor(0));
    options.expandStoryPointsInline = expandsStoryPointsInline(source);
    options.exportMarkers = settings.docxMarkings;
    options.exportLanguages = settings.docxLanguages;
    return options;
}

// The layout step comes first because the exporter is given xrefMap below, and the map has the
// values of the laid-out document. Nothing is written to the path when that step fails.
bool VXExportRTF(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    const VXDocumentExportSettings settings = source.exportSettings();
    if (!layOutReferencesWhenNeeded(source, outError))
        return false;
    pf::Ref<VXRTFExporter> exporter = VXRTFExporter::initWithDocumentString(
        source.documentAttributedString(), source.autotitleConfiguration(), source.noteStreamContainer(),
        source.documentSetup(), false, true, settings.rtfMarkings, expandsStoryPointsInline(source), 1);
    exporter->setAuthorTable(source.exportChangeAuthors());
    // The exporter is given a plain pointer, and this local reference keeps the map alive until
    // produceRTF has run in the return statement.
    pf::Ref<VXOffsetMappedArray> floaters = source.floatingElementsMapForExport();
    exporter->setFloaterMap(floaters.get());
    exporter->setExportLanguages(settings.rtfLanguages);
    exporter->setRasterImageResolution(choices.imageResolution);
    exporter->setReferenceResolver(source.xrefMap());
    return VXWriteExportedData(exporter->produceRTF(source.variableProvider(), nullptr), path, outError);
}

bool VXExportDocx(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    // Declared before everything else, so it is destroyed last: the changes stay shown through
    // layout, mapping and writing, and the display is put back after the exporter is gone.
    const ChangesShownForExport shown(source);
    if (!layOutReferencesWhenNeeded(source, outError))
        return false;
    VXDXEExporter exporter(source.textModel(), source.documentSetup(), source.variableProvider(),
                           VXDocxOptionsForDocument(source, choices));
    // Set after the layout above, so that the references resolve against laid-out pages.
    exporter.setReferenceResolver(source.xrefMap());
    // Floating elements go with the paragraphs of their pages.
    const pf::AttributedString* text = source.documentAttributedString();
    // Declared outside the block below because the exporter gets a plain pointer and reads it in
    // writeToPath, after that block has ended.
    pf::Ref<VXOffsetMappedArray> floaters;
    if (VXDXEFloatingElementsMap::textHasFloatingElements(text)) {
        // A document with floating elements but no such cross-references has not been laid out by
        // this function yet, so the pages are asked for here. They come before pageMap, which is
        // used together with them.
        pf::Array* pages = source.exportPages(outError);
        if (!pages)
            return false;
        floaters = VXDXEFloatingElementsMap::mapForText(text, source.pageMap(), pages);
        exporter.setFloatingElementsMap(floaters.get());
    }
    // Collected in a local first, because the caller may pass no error pointer; it is handed over
    // only when the writing failed.
    pf::Ref<pf::Error> error;
    if (exporter.writeToPath(path, nullptr, &error))
        return true;
    if (outError)
        *outError = error;
    return false;
}
