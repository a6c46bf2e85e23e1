/*
 * Carries a whole document out of a VXExportSource into a file of the asked format. Each export
 * collects the text, the setup and the maps it needs from the source, hands them to that format's
 * exporter and passes failure back as false. Laying out is put off until something in the text
 * calls for it, except for PDF, which is made of pages. Where a map describes the laid-out
 * document, the layout has to come before the map is read. The exporters are given plain pointers,
 * so the local references here must live until the file is written.
 */
#include "docx/formats/VXDocumentExports.h"
#include "document/model/VXTableOfContentsPlace.h"
#include "document/model/VXDocumentExportSettings.h"

#include "docx/export/VXDXEExporter.h"
#include "docx/export/VXDXEFloatingElementsMap.h"
#include "web/epub/VXEPUBExporter.h"
#include "web/epub/VXEPUBSetupPreparation.h"
#include "pdf/pdfexport/VXRenderedPageArray.h"
#include "pdf/pdfexport/VXTarsinPDFExporter.h"
#include "rendering/page/VXChangeMarks.h"
#include "rendering/page/VXPrintRenderingDelegate.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "plain-formats/opml/VXOPMLExporter.h"
#include "plain-formats/writing/VXExportFileWriting.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXExportSource.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/values/VXEPUBSetup.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "attributes/colors/VXColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

#include <QFileInfo>

#include <functional>

namespace {

// False when the text or its story is missing. RTF, DOCX, EPUB, plain text and OPML all ask here,
// so they treat story points alike.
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
    // Values that are no reference, or that have no format, are passed over and call for no
    // layout.
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineReferenceKey, pf::makeRange(0, text->length()), 0, [&](pf::Object* value, pf::Range, bool* stop) {
            auto* reference = pf::as<VXReference>(value);
            if (!reference || !reference->format())
                return;
            // One element other than free text settles it for the whole document. The stop flag
            // ends the enumeration after this reference, though its remaining elements are still
            // looked at.
            for (const pf::Ref<VXReferenceFormatElement>& element : reference->format()->elements())
                if (element->type() != VXReferenceFormatElement::FreeText)
                    needed = *stop = true;
        });
    return needed;
}

// Whether the document could be laid out where its references need it.
bool layOutReferencesWhenNeeded(VXExportSource& source, pf::Ref<pf::Error>* outError)
{
    // The order matters: when no reference needs pages the answer is true at once, with nothing
    // laid out and the error untouched. Otherwise a null page array means failure, and exportPages
    // has been given the error to fill.
    return !needsLaidOutReferences(source.documentAttributedString()) || source.exportPages(outError);
}

// Puts the document's display of changes back however the export ends.
class ChangesShownForExport {
public:
    // The source switches the display and hands back the function that undoes it.
    explicit ChangesShownForExport(VXExportSource& source) : putBack_(source.showChangesForExport()) {}
    ~ChangesShownForExport()
    {
        // The function may be empty when there is nothing to put back, and calling an empty one
        // would throw.
        if (putBack_)
            putBack_();
    }
    // A copy would put the display back a second time, and perhaps too early.
    ChangesShownForExport(const ChangesShownForExport&) = delete;
    ChangesShownForExport& operator=(const ChangesShownForExport&) = delete;

private:
    std::function<void()> putBack_;
};

// The planned pages of the document, each made into its rendered page when
// the exporter comes to it.
class SourceRenderedPages : public VXRenderedPageArray {
public:
    // Owns none of the three: the source, the page array and the marks must outlive this object.
    // The array and the marks may be null.
    SourceRenderedPages(VXExportSource& source, pf::Array* pages, VXChangeMarks* changeMarks)
        : source_(source), pages_(pages), changeMarks_(changeMarks)
    {
    }
    uint64_t pageCount() override { return pages_ ? pages_->count() : 0; }
    pf::Ref<VXRenderedPage> renderedPageWithIndex(uint64_t index) override
    {
        // An index past the end, or an entry that is no planned page, gives a null page instead of
        // failing.
        auto* page = pages_ && index < pages_->count() ? dynamic_cast<VXPlannedPage*>(pages_->objectAtIndex(index)) : nullptr;
        pf::Ref<VXRenderedPage> rendered = page ? source_.exportRenderedPage(page) : nullptr;
        // The marks are added after the page is rendered. The result is not kept here, so a page
        // asked for twice goes through both steps twice.
        if (rendered && changeMarks_)
            changeMarks_->markPage(rendered.get());
        return rendered;
    }

private:
    VXExportSource& source_;
    pf::Array* pages_;
    VXChangeMarks* changeMarks_;
};

} // namespace

VXDXEOptions VXDocxOptionsForDocument(VXExportSource& source, const VXExportChoices& choices)
{
    const VXDocumentExportSettings settings = source.exportSettings();
    VXDXEOptions options;
    options.defaultRasterResolution = choices.imageResolution;
    // Only mode 1 turns tracking on in the file, whereas the PDF export lets every mode but 0
    // count when it decides about comments.
    options.trackChangesOn = settings.trackChangesMode == 1;
    options.hyperlinkColor = VXColor::colorWithFColor(VXFColor_HyperlinkTextColor(0));
    options.expandStoryPointsInline = expandsStoryPointsInline(source);
    options.exportMarkers = settings.docxMarkings;
    options.exportLanguages = settings.docxLanguages;
    options.tablesOfContents = source.exportTablesOfContents();
    return options;
}

bool VXExportRTF(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    const VXDocumentExportSettings settings = source.exportSettings();
    // Must come before xrefMap() is read below, so that pages and numbers in the references are
    // those of the laid-out document.
    if (!layOutReferencesWhenNeeded(source, outError))
        return false;
    pf::Ref<VXRTFExporter> exporter = VXRTFExporter::initWithDocumentString(
        source.documentAttributedString(), source.autotitleConfiguration(), source.noteStreamContainer(),
        source.documentSetup(), false, true, settings.rtfMarkings, expandsStoryPointsInline(source), 1);
    exporter->setAuthorTable(source.exportChangeAuthors());
    // The exporter gets a plain pointer, so this reference has to stay until produceRTF has run in
    // the last statement.
    pf::Ref<VXOffsetMappedArray> floaters = source.floatingElementsMapForExport();
    exporter->setFloaterMap(floaters.get());
    exporter->setExportLanguages(settings.rtfLanguages);
    exporter->setRasterImageResolution(choices.imageResolution);
    exporter->setReferenceResolver(source.xrefMap());
    // The whole RTF is produced in memory first and only then written to the path.
    return VXWriteExportedData(exporter->produceRTF(source.variableProvider(), nullptr), path, outError);
}

bool VXExportDocx(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    // Stands first so that the layout, the model and the text are all read while the changes are
    // shown. Being made first it is also destroyed last, after the exporter, and on the early
    // returns too.
    const ChangesShownForExport shown(source);
    if (!layOutReferencesWhenNeeded(source, outError))
        return false;
    VXDXEExporter exporter(source.textModel(), source.documentSetup(), source.variableProvider(),
                           VXDocxOptionsForDocument(source, choices));
    exporter.setReferenceResolver(source.xrefMap());
    // Floating elements go with the paragraphs of their pages.
    const pf::AttributedString* text = source.documentAttributedString();
    // Declared outside the block because the exporter has only a plain pointer to it, which must
    // still hold when the file is written.
    pf::Ref<VXOffsetMappedArray> floaters;
    // A text without floating elements is spared this layout, and the exporter then gets no map.
    if (VXDXEFloatingElementsMap::textHasFloatingElements(text)) {
        // Comes before pageMap() is read. A layout that fails ends the export, since the floating
        // elements could not be matched to their paragraphs without pages.
        pf::Array* pages = source.exportPages(outError);
        if (!pages)
            return false;
        floaters = VXDXEFloatingElementsMap::mapForText(text, source.pageMap(), pages);
        exporter.setFloatingElementsMap(floaters.get());
    }
    // The exporter writes into a local error because the caller may pass none; it is handed on
    // only when there is somewhere to put it.
    pf::Ref<pf::Error> error;
    if (exporter.writeToPath(path, nullptr, &error))
        return true;
    if (outError)
        *outError = error;
    return false;
}

bool VXExportPDF(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    // A PDF consists of the laid-out pages, so it needs them whatever the text holds, and without
    // them nothing is written.
    pf::Array* planned = source.exportPages(outError);
    if (!planned)
        return false;
    const VXDocumentExportSettings settings = source.exportSettings();
    // Markers are drawn as the document prints them, tracked changes as it
    // shows them.
    VXChangeMarks changeMarks = VXChangeMarks::ofExportSource(source);
    // The page array and the delegate below share the same marks, which are declared before both
    // and so outlive them.
    SourceRenderedPages pages(source, planned, &changeMarks);
    VXTarsinPDFExporter exporter(&pages);
    VXPrintRenderingDelegate delegate(settings.printMarkers);
    delegate.setChangeMarks(&changeMarks);
    exporter.setRenderingDelegate(&delegate);
    // Without a cross-reference map the outline gets no bookmarks, but the rest of its sources
    // still stand.
    exporter.setOutlineSources(source.autotitleMap(), source.xrefMap() ? source.xrefMap()->bookmarksMap() : nullptr,
                               source.variableProvider());
    // Either side can ask for the outline, and neither can refuse what the other asks: a document
    // set to true keeps it when the choice is false. The bookmarks follow the same rule.
    exporter.setExportOutline(settings.pdfOutline || choices.pdfOutline);
    exporter.setIncludeBookmarks(settings.pdfBookmarksInOutline || choices.pdfBookmarksInOutline);
    exporter.setSeparateTagStreams(settings.pdfSeparateTagFlows);
    // Comments become the pages' notes only where there are any to show.
    VXEditableTextModel* text = source.textModel();
    // Two conditions have to meet: somebody asks for comments, and there may be some to show. With
    // comments asked for, mode 0 and a text without annotations, the exporter is left as it is.
    // The function passed captures the source by reference, so the source must live through the
    // export.
    if ((settings.pdfAnnotations || choices.pdfComments) &&
        (settings.trackChangesMode != 0 || (text && text->hasAnnotations())))
        exporter.setExportAnnotations(true, [&source](const VXDocumentTextRange* range) {
            return source.exportAnnotationLocations(range);
        });
    if (exporter.exportPDFToPath(path, nullptr))
        return true;
    // The error belongs to the exporter, which goes when this function returns, so the caller is
    // given a reference of its own.
    if (outError)
        *outError = pf::Ref<pf::Error>(exporter.error());
    return false;
}

pf::Ref<VXEPUBSetup> VXPreparedEPUBSetupForDocument(VXExportSource& source, const VXExportChoices& choices)
{
    VXEPUBSetupSources sources;
    sources.stored = source.exportEPUBSetup();
    sources.documentText = source.documentAttributedString();
    sources.noteStreamContainer = source.noteStreamContainer();
    // The text model, the document information and the setup may each be missing. The style set
    // and binding direction are then null, and the author and category keep the defaults of the
    // structure.
    sources.styleSet = source.textModel() ? source.textModel()->styleSet() : nullptr;
    sources.documentFilePath = choices.documentPath;
    if (VXTarsinDocumentInfo* info = source.documentInfo()) {
        sources.author = info->variableWithIndex(2);
        sources.category = info->category();
    }
    sources.bindingDirection = source.documentSetup() ? source.documentSetup()->bindingDirection() : nullptr;
    sources.expandStoryPointsInline = expandsStoryPointsInline(source);
    return VXPreparedEPUBSetup(sources);
}

bool VXExportEPUB(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    // Keeps the setup alive, as the input below carries only a plain pointer to it.
    const pf::Ref<VXEPUBSetup> setup = VXPreparedEPUBSetupForDocument(source, choices);
    VXEPUBExportInput input;
    input.setup = setup.get();
    input.documentText = source.documentAttributedString();
    input.styleSet = source.textModel() ? source.textModel()->styleSet() : nullptr;
    // The fallback is US Letter in points, the same as for DOCX sections without a document setup.
    input.referencePaperSize = source.documentSetup() ? source.documentSetup()->paperSize() : pf::Size{612, 792};
    input.autotitleConfiguration = source.autotitleConfiguration();
    input.autotitleMap = source.autotitleMap();
    input.variableProvider = source.variableProvider();
    input.noteStreamContainer = source.noteStreamContainer();
    // A floating object goes before the first paragraph of its page, as in
    // a DOCX file.
    // A book has no pages: the text is laid out only to find the page, and
    // so the paragraph, of each floating object.
    pf::Ref<VXOffsetMappedArray> floating = source.floatingElementsMapForExport();
    // A map the source already has is used as it is. Only when there is none, and the text has
    // floating objects, is the document laid out to build one; the DOCX export builds its map from
    // the pages each time.
    if (!floating && VXDXEFloatingElementsMap::textHasFloatingElements(input.documentText)) {
        pf::Array* pages = source.exportPages(outError);
        if (!pages)
            return false;
        floating = VXDXEFloatingElementsMap::mapForText(input.documentText, source.pageMap(), pages);
    }
    // Null when there is nothing floating. The reference above stays until the book is written.
    input.floatingElementsMap = floating.get();
    VXEPUBExporter exporter(input);
    return exporter.exportToPath(path, outError);
}

bool VXExportPlainText(VXExportSource& source, const VXExportChoices& choices, const QString& path,
                       pf::Ref<pf::Error>* outError)
{
    const VXPlainTextExportOptions& options = choices.plainText;
    // The notes are left out by passing no container, so the exporter never sees them.
    pf::Ref<VXPlainTextExporter> exporter = VXPlainTextExporter::initWithDocumentString(
        source.documentAttributedString(), source.autotitleConfiguration(), source.trackChangesDisplayMode(),
        options.exportNotes ? source.noteStreamContainer() : nullptr, true, options.includeURLWithHyperlinks,
        expandsStoryPointsInline(source));
    exporter->setReferenceResolver(source.xrefMap());
    // Page numbers and the page count are the laid-out document's; a
    // document that cannot be laid out shows none.
    const pf::AttributedString* text = source.documentAttributedString();
    // Looks for the two placeholder characters first, so that a text without them is not laid out.
    // No error is passed to the layout, because its failure does not stop this export: the text is
    // written without a page map.
    if (text
        && (text->string().contains(QChar(VXPageNumberVariableCharacter)) || text->string().contains(QChar(VXTotalPagesVariableCharacter))))
        if (pf::Array* pages = source.exportPages(nullptr))
            exporter->setPageMapPageCount(source.pageMap(), pages->count());
    // The encoding is applied while the text is produced, so the writer receives finished bytes.
    return VXWriteExportedData(exporter->producePlainText(source.variableProvider(), nullptr, options.encoding,
                                                          options.noMappingBehaviour, true),
                               path, outError);
}

// The title is the file name without its last suffix only: an outline saved as "notes.2.opml" is
// titled "notes.2".
bool VXExportOPML(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXOPMLExporter> exporter = VXOPMLExporter::initWithDocumentTitle(
        QFileInfo(path).completeBaseName(), source.documentAttributedString(), source.autotitleConfiguration(),
        source.trackChangesDisplayMode(), source.noteStreamContainer(), source.variableProvider(),
        source.exportSettings().opmlContent, choices.opmlIncludeURLWithHyperlinks, expandsStoryPointsInline(source));
    return VXWriteExportedData(exporter->produceOpmlWithProgressIndicator(nullptr), path, outError);
}
