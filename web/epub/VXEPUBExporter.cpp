/*
 * Writes a book as an EPUB archive: pages, contents, style sheet, package document and images. One
 * writing is a pass with its own style, image and note exporters, and passes repeat over one
 * shared cross-reference resolver until it asks for no more. Within a pass the order matters:
 * writing the pages collects the list of files, the class names and the images, from which the
 * contents, the style sheet and the package are then made. Failed writes come back as false, while
 * archive exceptions and cancelling are caught where the passes are started.
 */
#include "web/epub/VXEPUBExporter.h"

#include "web/css/VXCSSExporter.h"
#include "web/epub/VXEPUBNoteExporter.h"
#include "web/epub/VXEPUBTOCBuilder.h"
#include "plain-formats/writing/VXExportFileWriting.h"
#include "web/xhtml/VXPXGraphicObjectExporter.h"
#include "web/xhtml/VXPXXrefResolver.h"
#include "web/xhtml/VXXHTMLExporter.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXW3CDate.h"
#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZipWriter.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/values/VXImageData.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/ranges/VXParagraphRanges.h"
#include "structures/shared/VXOperationProgressNotifier.h"

#include "pf/Descriptor.h"
#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/String.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>

// One page file already in the archive. The units are kept in writing order, because the contents,
// the manifest and the reading order are all derived from them after the pages are done.
struct VXEPUBExporter::ContentUnit {
    enum Type { CoverPage = 0, PageRange = 1, Endnotes = 2 };
    Type type;
    QString fileName;
    // Ties the file to the spine element it was written for. Several files share one value when a
    // page range is split, and the cover page leaves it empty.
    QString spineElementIdentification;
    // The anchors of the headings in this file, each with its autotitle. Only page-range files
    // have any, so only they add entries to the contents.
    VXXHTMLAutotitleLookupItems autotitleLookupItems;

    // The name without its extension: "content-unit-3.xhtml" gives "content-unit-3". Manifest and
    // reading order must use the same value, since one refers to the other by it.
    QString manifestID() const { return fileName.left(fileName.lastIndexOf(QLatin1Char('.'))); }
};

namespace {

// Only archive paths carry this folder. Links within the book leave it out, because the package,
// the pages and the style sheet all lie side by side in it.
const QString kFolder = QStringLiteral("OEBPS/");
const QString kPackagePath = QStringLiteral("OEBPS/package.opf");

// The content may be one element, an array of them or a string; null gives an element without
// content.
pf::Ref<VXXMLWriterElement> bookElement(const QString& name, const std::vector<std::pair<QString, QString>>& attributes,
                                    const pf::Object* content = nullptr)
{
    return VXXMLWriterElement::elementWithNameAttributesContent(name, VXCSSTagAttributesDictionary(attributes).get(), content);
}

pf::Ref<VXXMLWriterElement> textElement(const QString& name, const std::vector<std::pair<QString, QString>>& attributes,
                                        const QString& text)
{
    return bookElement(name, attributes, pf::String::make(text).get());
}

QByteArray documentData(const VXXMLWriterElement* root)
{
    return root->xmlBuffer(true)->detacheData();
}

// The container file sits at a fixed place in the archive and leads a reader to the package, whose
// path is therefore given from the archive's root.
QByteArray containerData()
{
    auto rootfile = bookElement(QStringLiteral("rootfile"), {{QStringLiteral("full-path"), kPackagePath},
                                                          {QStringLiteral("media-type"), QStringLiteral("application/oebps-package+xml")}});
    auto rootfiles = bookElement(QStringLiteral("rootfiles"), {}, rootfile.get());
    return documentData(bookElement(QStringLiteral("container"),
                                {{QStringLiteral("version"), QStringLiteral("1.0")},
                                 {QStringLiteral("xmlns"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container")}},
                                rootfiles.get())
                            .get());
}

bool isRightToLeft(const VXEPUBSetup* setup)
{
    // A setup without options or without a direction counts as left to right.
    VXParagraphDirection* direction = setup->cssExportOptions ? setup->cssExportOptions->documentDirection() : nullptr;
    return direction && direction->isRTL();
}

// A language tag as the package and the pages name it; English when the
// language's name is no tag.
QString languageTag(const VXEPUBSetup* setup)
{
    QString tag = setup->language ? setup->language->identifier() : QString();
    // "pt_BR" becomes "pt-BR" and passes the form below, as does "zh-Hant-TW". An empty identifier
    // or a word such as "english", with more than three letters before any hyphen, falls back to
    // "en".
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
    return form.match(tag).hasMatch() ? tag : QStringLiteral("en");
}

} // namespace

// The caller's notifier, if any, behind a check for cancelling: every
// report first looks whether the export is to stop.
class VXEPUBExporter::Progress : public VXOperationProgressNotifier {
public:
    // Thrown from inside a report, through whatever code made it, up to exportedData. It has no
    // base class, so a handler for std::exception on the way does not stop it.
    struct Cancelled {};

    Progress(VXOperationProgressNotifier* notifier, const std::atomic<bool>* cancelled)
        : notifier_(notifier), cancelled_(cancelled)
    {
    }
    void phaseDidStart(const QString& title) override
    {
        check();
        if (notifier_)
            notifier_->phaseDidStart(title);
    }
    void updatePhaseProgress(double percent) override
    {
        check();
        if (notifier_)
            notifier_->updatePhaseProgress(percent);
    }
    void phaseDidFinish() override
    {
        // This report does not look at the flag, so a phase can be closed after cancelling. The
        // next report that checks then stops the export.
        if (notifier_)
            notifier_->phaseDidFinish();
    }
    void startSubphaseAtLength(double start, double length) override
    {
        check();
        if (notifier_)
            notifier_->startSubphaseAtLength(start, length);
    }
    void check() const
    {
        // The flag is atomic, so another thread may set it while the export runs.
        if (cancelled_->load())
            throw Cancelled{};
    }

private:
    VXOperationProgressNotifier* notifier_;
    const std::atomic<bool>* cancelled_;
};

// One writing of the whole book into one zip archive.
class VXEPUBExporter::Pass {
public:
    // Members are initialised in the order of their declaration, so setup_ has to stay above css_
    // and graphics_, which read it here. Without options the images use format 1 and resolution
    // 300.
    Pass(const VXEPUBExportInput& input, VXZipWriter* zip, VXPXXrefResolver* resolver, Progress* progress)
        : input_(input), setup_(input.setup), zip_(zip), resolver_(resolver), progress_(progress),
          css_(setup_->cssExportOptions.get(), input.styleSet),
          graphics_(setup_->cssExportOptions && setup_->cssExportOptions->exportImageFormat()
                        ? setup_->cssExportOptions->exportImageFormat()->value()
                        : 1,
                    setup_->cssExportOptions ? setup_->cssExportOptions->exportImageResolution() : 300)
    {
    }

    bool run();

private:
    bool add(const QString& name, const QByteArray& data, bool compress)
    {
        return zip_->addFileDataCompress(name, data, compress);
    }
    QByteArray xhtml(const pf::Array* elements) const
    {
        return xhtmlDataWithContentElements(elements, QStringLiteral("main.css"), setup_->documentTitle, languageTag(setup_),
                                            isRightToLeft(setup_));
    }
    // Holds what every text of the book needs. Page ranges add notes, floating elements and
    // heading lookup to their copy, while endnotes and contents use it as it is. The pointers lead
    // into this pass, so a context must not outlive it.
    VXXHTMLExportContext context()
    {
        VXXHTMLExportContext c;
        c.cssExporter = &css_;
        c.variableProvider = input_.variableProvider;
        c.graphicObjectExporter = &graphics_;
        c.xrefResolver = resolver_;
        return c;
    }
    double referenceFrameWidth(pf::Range range) const;
    bool writePageRange(const VXPXSpineElement* element, const std::vector<pf::Range>& ranges);
    bool writeUnit(const VXPXSpineElement* element, pf::Range range, bool firstOfPageRange);
    QByteArray packageData(const QString& coverName) const;

    // Held by reference, so the input must outlive the pass.
    const VXEPUBExportInput& input_;
    const VXEPUBSetup* setup_;
    VXZipWriter* zip_;
    VXPXXrefResolver* resolver_;
    Progress* progress_;
    // This and the members below start empty in every pass, so class names, images, notes and file
    // numbers are collected anew each time. Only the resolver carries knowledge from one pass to
    // the next.
    VXCSSExporter css_;
    VXPXGraphicObjectExporter graphics_;
    VXEPUBNoteExporter notes_;
    std::vector<ContentUnit> units_;
};

// The width of the text area on the page where the range begins. With paper 600 by 800 and margins
// of 50 each, portrait gives 500 and landscape 700. Without page attributes, or when the margins
// leave nothing, the paper's width stands in, so a positive paper width gives a positive result.
double VXEPUBExporter::Pass::referenceFrameWidth(pf::Range range) const
{
    const pf::AttributedString* text = input_.documentText;
    const pf::Size paper = input_.referencePaperSize;
    // An empty text has no attributes to ask for at any index, so it is caught before the lookup.
    const pf::Dictionary* attributes = text->length() ? text->attributesAtIndex(range.location, nullptr) : nullptr;
    auto* page = attributes ? pf::as<VXPageMarginsAndOrientation>(resolvePageAttribute(attributes, kMarginsAndOrientationOverride))
                            : nullptr;
    if (!page)
        return paper.width;
    const double width = (page->landscapeOrientation() ? paper.height : paper.width) - page->innerMargin() - page->outerMargin();
    return width > 0 ? width : paper.width;
}

bool VXEPUBExporter::Pass::writePageRange(const VXPXSpineElement* spineElement, const std::vector<pf::Range>& ranges)
{
    // The element refers to its range by position in the list that pageRangesRanges made from the
    // current text. An index past its end is skipped and counts as success, so the rest of the
    // book is still written.
    if (spineElement->index() >= ranges.size())
        return true;   // a range no longer there
    bool first = true;
    for (const pf::Range& range :
         unitRangesOfPageRange(ranges[spineElement->index()], input_.documentText, input_.autotitleConfiguration)) {
        // Only the first file of the range opens a new unit for the notes; the files after it
        // continue that unit.
        if (!writeUnit(spineElement, range, first))
            return false;
        first = false;
    }
    return true;
}

bool VXEPUBExporter::Pass::writeUnit(const VXPXSpineElement* spineElement, pf::Range range, bool firstOfPageRange)
{
    // The number counts all files written so far, the cover page included: after a cover page the
    // first text file is "content-unit-2.xhtml". As each file adds a unit, no number comes twice
    // in a pass.
    ContentUnit unit{ContentUnit::PageRange, QStringLiteral("content-unit-%1.xhtml").arg(units_.size() + 1),
                     spineElement->identification(), {}};
    // The notes are told the file's name before their structure unit starts or continues in it.
    notes_.startContentUnitWithName(unit.fileName);
    // Notes number through a page range as one, whatever files it takes.
    if (firstOfPageRange)
        notes_.startStructureUnitLevel(1);
    else
        notes_.startNextFileOfStructureUnit();
    // Up to the call that clears it again, everything written belongs to this file. The clearing
    // comes after the notes, since they are appended to the same page.
    resolver_->setCurrentTargetPath(unit.fileName);
    VXXHTMLExportContext c = context();
    c.autotitleMap = input_.autotitleMap;
    // Filled while the text is written and read later for the contents. The pointer leads to the
    // local unit, which is therefore moved into the list only once all writing with this context
    // is over.
    c.autotitleLookupItems = &unit.autotitleLookupItems;
    c.noteExporter = &notes_;
    c.floatingElementsMap = input_.floatingElementsMap;
    c.referenceFrameWidth = referenceFrameWidth(range);
    pf::Ref<pf::MutableArray> elements = VXXHTMLExporter::elementsForSectionRange(range, input_.documentText, c, progress_);
    c.floatingElementsMap = nullptr;   // for the notes' texts
    // Asked for after the text, whose writing is what gathers the notes; they then stand at the
    // end of the page.
    const pf::Ref<pf::MutableArray> unitNotes = notes_.elementsForStructureUnitEnd(1, c);
    for (const auto& e : *unitNotes)
        elements->addObject(e);
    resolver_->setCurrentTargetPath(QString());
    // A page is never empty: an empty range still holds one paragraph.
    if (!elements->count())
        elements->addObject(bookElement(QStringLiteral("p"), {}));
    const bool written = add(kFolder + unit.fileName, xhtml(elements.get()), true);
    // The unit is moved only now because the archive entry above still needs its name. It is added
    // even when the write failed, which does no harm as the caller then ends the pass.
    units_.push_back(std::move(unit));
    return written;
}

bool VXEPUBExporter::Pass::run()
{
    // A reader may recognise the format from the bytes at the start of the archive, so this entry
    // has to be the first one and must stay uncompressed.
    if (!add(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"), false) ||
        !add(QStringLiteral("META-INF/container.xml"), containerData(), true))
        return false;
    if (input_.noteStreamContainer && input_.noteStreamContainer->streams())
        for (const auto& object : *input_.noteStreamContainer->streams())
            if (auto* stream = pf::as<VXNoteStream>(object.get())) {
                // A stream without options is logged and left out, and the export goes on.
                if (const VXPXNoteStreamOptions* options = setup_->optionsForStream(stream->identification()))
                    notes_.addNoteStream(stream, options);
                else
                    VXLog_imp(1, "could not find options for stream: %s", stream->name().toUtf8().constData());
            }
    // The prefixes come from the streams just added, so this stands after that loop, and before
    // the first page so that they are reserved when anchors are made.
    resolver_->reserveAnchorPrefixes(notes_.anchorPrefixes());

    // Stays empty when there is no usable cover. The cover page, its manifest item and its place
    // in the reading order then all fall away.
    QString coverName;
    const VXImageData* cover = setup_->coverImage.get();
    // Lower case because the media types are compared exactly: a cover with extension "JPG" is
    // stored as "cover-image.jpg".
    const QString coverExtension = cover ? cover->fileExtension().toLower() : QString();
    // A cover whose kind a reader cannot be told is left out.
    if (cover && !cover->originalData().isEmpty() && !mediaTypeForExtension(coverExtension).isEmpty()) {
        coverName = QStringLiteral("cover-image.") + coverExtension;
        if (!add(kFolder + coverName, cover->originalData(), false))
            return false;
    }

    progress_->phaseDidStart(QStringLiteral("Exporting Unites"));
    const std::vector<pf::Range> ranges = pageRangesRanges(input_.documentText);
    const std::vector<pf::Ref<VXPXSpineElement>> none;
    const auto& spine = setup_->spine ? setup_->spine->elements() : none;
    for (size_t i = 0; i < spine.size(); ++i) {
        const pf::Ref<VXPXSpineElement>& spineElement = spine[i];
        // Each spine element gets an equal share, whether it is written or skipped: of four, the
        // third starts at 50 and takes 25.
        progress_->startSubphaseAtLength(double(i) * 100.0 / double(spine.size()), 100.0 / double(spine.size()));
        if (!spineElement->includeInSpine())
            continue;
        // Elements for contents or endnotes write nothing in this loop. Their files are made after
        // it, and the element only decides where they stand in the reading order.
        if (spineElement->type() == VXPXSpineElement::PageRange) {
            if (!writePageRange(spineElement.get(), ranges))
                return false;
        } else if (spineElement->type() == VXPXSpineElement::Cover && !coverName.isEmpty()) {
            ContentUnit unit{ContentUnit::CoverPage, QStringLiteral("cover-page.xhtml"), QString(), {}};
            auto body = pf::MutableArray::create();
            body->addObject(bookElement(QStringLiteral("img"), {{QStringLiteral("src"), coverName}, {QStringLiteral("alt"), QStringLiteral("Cover Image")}}));
            if (!add(kFolder + unit.fileName, xhtml(body.get()), true))
                return false;
            units_.push_back(std::move(unit));
        }
    }
    progress_->updatePhaseProgress(100);
    progress_->phaseDidFinish();

    // The endnotes can be made only now, since every page may have added to them.
    VXXHTMLExportContext c = context();
    for (VXEPUBEndnoteUnit& endnotes : notes_.endnoteUnits(c)) {
        if (!add(kFolder + endnotes.filename, xhtml(endnotes.contentElements.get()), true))
            return false;
        units_.push_back({ContentUnit::Endnotes, endnotes.filename, endnotes.identification, {}});
    }

    // Targets such as "content-unit-2.xhtml" followed by "#" and the anchor, in the order the
    // files were written. They need no folder, as the contents lie beside the pages.
    std::vector<VXEPUBTOCPair> pairs;
    for (const ContentUnit& unit : units_)
        for (const auto& [anchor, autotitle] : unit.autotitleLookupItems)
            pairs.push_back({unit.fileName + QLatin1Char('#') + anchor, autotitle});
    // Without any page, the contents lead to themselves.
    const QString firstFile = units_.empty() ? QStringLiteral("toc.xhtml") : units_.front().fileName;
    pf::Ref<pf::MutableArray> nav =
        VXEPUBTOCBuilder::navElements(pairs, input_.autotitleConfiguration, c, firstFile, setup_->documentTitle);
    // The style sheet has rules only for classes already handed out, so it must follow the last
    // text that can ask for one, the contents included. The package follows because it lists every
    // page and image the pass has collected.
    if (!add(kFolder + QStringLiteral("toc.xhtml"), xhtml(nav.get()), true) ||
        !add(kFolder + QStringLiteral("main.css"), css_.exportedData(), true) ||
        !add(kPackagePath, packageData(coverName), true))
        return false;

    progress_->phaseDidStart(QStringLiteral("Generating Images"));
    const auto& infos = graphics_.objectInfos();
    for (size_t j = 0; j < infos.size(); ++j) {
        progress_->updatePhaseProgress(double(j) * 100.0 / double(infos.size()));
        // The manifest was written with the same test. Both must agree, or the package would name
        // a file the archive lacks, or the archive hold one the package does not name.
        if (infos[j]->isExternalResource())
            if (!add(kFolder + infos[j]->resourceURL(), infos[j]->resourceData(), false))
                return false;
    }
    progress_->updatePhaseProgress(100);
    progress_->phaseDidFinish();
    return true;
}

// Reads the finished list of units and the image infos, so it must be called after all pages are
// written. Manifest and reading order are built from the same units, which keeps their references
// matched.
QByteArray VXEPUBExporter::Pass::packageData(const QString& coverName) const
{
    const QString language = languageTag(setup_);
    auto metadata = pf::MutableArray::create();
    const auto meta = [&](const QString& name, const std::vector<std::pair<QString, QString>>& attributes, const QString& text) {
        metadata->addObject(textElement(name, attributes, text));
    };
    // The "id" here is the one the root element's "unique-identifier" refers to, so the two must
    // change together. An identifier is generated when the setup has none.
    meta(QStringLiteral("dc:identifier"), {{QStringLiteral("id"), QStringLiteral("package-id")}},
         setup_->uniqueID.isEmpty() ? QStringLiteral("urn:uuid:") + VXEPUBSetup::generateUniqueID() : setup_->uniqueID);
    meta(QStringLiteral("dc:title"), {}, setup_->documentTitle.isEmpty() ? QStringLiteral("Untitled Book") : setup_->documentTitle);
    // Metadata left empty is left out: a reader shows nothing for it anyway.
    if (!setup_->author.isEmpty()) {
        meta(QStringLiteral("dc:creator"), {{QStringLiteral("id"), QStringLiteral("creator")}}, setup_->author);
        // "refines" points at the element with that "id" just above, which makes it the creator's
        // role; "aut" is the MARC code for an author.
        meta(QStringLiteral("meta"), {{QStringLiteral("refines"), QStringLiteral("#creator")}, {QStringLiteral("property"), QStringLiteral("role")},
                                      {QStringLiteral("scheme"), QStringLiteral("marc:relators")}},
             QStringLiteral("aut"));
    }
    if (!setup_->category.isEmpty())
        meta(QStringLiteral("dc:subject"), {}, setup_->category);
    if (!setup_->producer.isEmpty()) {
        meta(QStringLiteral("dc:contributor"), {{QStringLiteral("id"), QStringLiteral("contributor")}}, setup_->producer);
        // The same link for the contributor, with the MARC code for a book producer.
        meta(QStringLiteral("meta"), {{QStringLiteral("refines"), QStringLiteral("#contributor")}, {QStringLiteral("property"), QStringLiteral("role")},
                                      {QStringLiteral("scheme"), QStringLiteral("marc:relators")}},
             QStringLiteral("bkp"));
    }
    meta(QStringLiteral("dc:language"), {}, language);
    meta(QStringLiteral("meta"), {{QStringLiteral("property"), QStringLiteral("dcterms:modified")}},
         wc3dtfStringWithDate(QDateTime::currentDateTimeUtc()));

    auto manifest = pf::MutableArray::create();
    const auto item = [&](const QString& id, const QString& href, const QString& type, const QString& properties) {
        std::vector<std::pair<QString, QString>> attributes{
            {QStringLiteral("id"), id}, {QStringLiteral("href"), href}, {QStringLiteral("media-type"), type}};
        if (!properties.isEmpty())
            attributes.emplace_back(QStringLiteral("properties"), properties);
        manifest->addObject(bookElement(QStringLiteral("item"), attributes));
    };
    // The property marks the image as the book's cover. The type is found from the extension in
    // the stored name, which is already in lower case.
    if (!coverName.isEmpty())
        item(QStringLiteral("cover-image"), coverName, mediaTypeForExtension(coverName.mid(coverName.lastIndexOf(QLatin1Char('.')) + 1)),
             QStringLiteral("cover-image"));
    for (const auto& info : graphics_.objectInfos())
        if (info->isExternalResource())
            item(info->identification(), info->resourceURL(), mediaTypeForExtension(info->pathExtension()), QString());
    // The "nav" property is how a reader finds the contents, so this item is listed even when no
    // spine element places them in the reading order.
    item(QStringLiteral("toc"), QStringLiteral("toc.xhtml"), QStringLiteral("application/xhtml+xml"), QStringLiteral("nav"));
    for (const ContentUnit& unit : units_)
        item(unit.manifestID(), unit.fileName, QStringLiteral("application/xhtml+xml"), QString());
    item(QStringLiteral("main"), QStringLiteral("main.css"), QStringLiteral("text/css"), QString());

    // Each included part of the reading order that has a file.
    std::map<QString, std::vector<QString>> pageRanges;
    std::map<QString, QString> endnotes;
    QString coverPage;
    // Sorts the files by the spine element they belong to. A page range split in two gives a list
    // such as "content-unit-2", "content-unit-3", in reading order; of several endnote files with
    // one identification the first is kept.
    for (const ContentUnit& unit : units_) {
        if (unit.type == ContentUnit::CoverPage)
            coverPage = unit.manifestID();
        else if (unit.type == ContentUnit::PageRange)
            pageRanges[unit.spineElementIdentification].push_back(unit.manifestID());
        else
            endnotes.emplace(unit.spineElementIdentification, unit.manifestID());
    }
    auto spine = pf::MutableArray::create();
    const std::vector<pf::Ref<VXPXSpineElement>> none;
    for (const auto& spineElement : setup_->spine ? setup_->spine->elements() : none) {
        if (!spineElement->includeInSpine())
            continue;
        // Stays empty for an element that led to no file, which then adds nothing to the reading
        // order.
        std::vector<QString> ids;
        switch (spineElement->type()) {
        case VXPXSpineElement::Cover: ids = {coverPage}; break;
        case VXPXSpineElement::TOC: ids = {QStringLiteral("toc")}; break;
        case VXPXSpineElement::PageRange: {
            // If two elements share an identification, their files lie in one list: the first
            // element takes them all and the second finds none, so no page-range file is referred
            // to twice.
            auto found = pageRanges.find(spineElement->identification());
            if (found != pageRanges.end()) {
                ids = found->second;
                pageRanges.erase(found);   // each file once
            }
            break;
        }
        case VXPXSpineElement::EndnotesUnit: {
            auto found = endnotes.find(spineElement->identification());
            if (found != endnotes.end())
                ids = {found->second};
            break;
        }
        }
        // The empty check matters for the cover, whose name is empty when no cover page was
        // written.
        for (const QString& id : ids)
            if (!id.isEmpty())
                spine->addObject(
                    bookElement(QStringLiteral("itemref"), {{QStringLiteral("idref"), id}, {QStringLiteral("linear"), QStringLiteral("yes")}}));
    }
    // A reading order may not be empty: it then holds the contents.
    if (!spine->count())
        spine->addObject(bookElement(QStringLiteral("itemref"), {{QStringLiteral("idref"), QStringLiteral("toc")}, {QStringLiteral("linear"), QStringLiteral("yes")}}));
    std::vector<std::pair<QString, QString>> spineAttributes;
    // Sets the direction in which pages turn; the "dir" on the root below concerns the package's
    // own text.
    if (isRightToLeft(setup_))
        spineAttributes.emplace_back(QStringLiteral("page-progression-direction"), QStringLiteral("rtl"));

    auto content = pf::MutableArray::create();
    content->addObject(bookElement(QStringLiteral("metadata"), {{QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/")}},
                               metadata.get()));
    content->addObject(bookElement(QStringLiteral("manifest"), {}, manifest.get()));
    content->addObject(bookElement(QStringLiteral("spine"), spineAttributes, spine.get()));
    return documentData(bookElement(QStringLiteral("package"),
                                {{QStringLiteral("unique-identifier"), QStringLiteral("package-id")},
                                 {QStringLiteral("version"), QStringLiteral("3.0")},
                                 {QStringLiteral("xmlns"), QStringLiteral("http://www.idpf.org/2007/opf")},
                                 {QStringLiteral("dir"), isRightToLeft(setup_) ? QStringLiteral("rtl") : QStringLiteral("ltr")},
                                 {QStringLiteral("xml:lang"), language}},
                                content.get())
                            .get());
}

namespace {

// The structure level of the heading that opens the paragraph at the
// offset, or -1 for any other paragraph.
int64_t headingLevelAt(const pf::AttributedString* text, uint64_t offset, VXAutotitleConfiguration* configuration)
{
    // Looks only at the first character, so an autotitle further into the paragraph does not make
    // it a heading. An autotitle whose stream is not structural, or cannot be found, counts as
    // plain text, as does every one when the configuration is null.
    const pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    auto* autotitle = attributes ? pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)) : nullptr;
    VXAutotitleStream* stream = autotitle && configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
    return stream && stream->isStructure() ? stream->level() : -1;
}

bool isListParagraph(const pf::AttributedString* text, uint64_t offset)
{
    return VXXHTMLExporter::listLevelOfParagraph(text->attributesAtIndex(offset, nullptr)) != 0;
}

} // namespace

// Splits a page range into the ranges of its files, cutting only at paragraph starts: before a
// heading of the highest level in the range, and where the cap is reached outside a list. For
// headings of level 1 at 10, level 2 at 40 and level 1 at 90 in a text of 120 after an opening
// title, a large cap gives 0 to 90 and 90 to 120. The results join without gaps, and only an empty
// input yields an empty range.
std::vector<pf::Range> VXEPUBExporter::unitRangesOfPageRange(pf::Range range, const pf::AttributedString* text,
                                                             VXAutotitleConfiguration* configuration, uint64_t cap)
{
    // A range reaching past the text is cut to it.
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range), text->length());
    struct Paragraph {
        uint64_t start;
        int64_t headingLevel;
        bool inList;
    };
    // The paragraphs are gathered first because the chapter level is known only after the last one
    // has been seen.
    std::vector<Paragraph> paragraphs;
    int64_t topLevel = -1;
    for (uint64_t position = range.location; position < end;) {
        const int64_t level = headingLevelAt(text, position, configuration);
        // The smallest number is the highest level: headings of levels 2, 1 and 2 give 1, and then
        // only the middle one begins a chapter.
        if (level >= 0 && (topLevel < 0 || level < topLevel))
            topLevel = level;
        // A heading is written as a heading, never as a list's item.
        paragraphs.push_back({position, level, level < 0 && isListParagraph(text, position)});
        const pf::Range paragraph = rangeOfParagraphAtOffset(text, position);
        // Moves on by at least one character, so an empty paragraph range cannot hold the loop in
        // place.
        position = std::max(pf::maxRange(paragraph), position + 1);
    }
    std::vector<pf::Range> units;
    uint64_t unitStart = range.location;
    // What comes before the first heading (a title, front matter) opens the
    // first chapter's file rather than standing in one of its own.
    bool unitHasHeading = false;
    for (const Paragraph& paragraph : paragraphs) {
        const bool chapter = topLevel >= 0 && paragraph.headingLevel == topLevel;
        // Checked at a paragraph's start, so a file may pass the cap by the rest of its last
        // paragraph: with a cap of 100 and paragraphs at 0, 60 and 130, the cut falls at 130.
        // Within a list the cut waits for the first paragraph outside it, since a list element
        // cannot run on from one file into another.
        const bool full = paragraph.start - unitStart >= cap && !paragraph.inList;
        // The first test prevents an empty file when the paragraph already opens the current one.
        if (paragraph.start != unitStart && ((chapter && unitHasHeading) || full)) {
            units.push_back(pf::makeRange(unitStart, paragraph.start - unitStart));
            unitStart = paragraph.start;
            unitHasHeading = false;
        }
        // Comes after the cut, so that a heading which opens a file counts for that file and not
        // for the one before it.
        unitHasHeading = unitHasHeading || paragraph.headingLevel >= 0;
    }
    // The maximum keeps the unsigned subtraction from wrapping when the range starts beyond the
    // text: a start of 50 with an end of 40 gives an empty range at 50.
    units.push_back(pf::makeRange(unitStart, std::max(end, unitStart) - unitStart));
    return units;
}

// Cuts the text into its runs of one page style, in order and without gaps. Spine elements refer
// to these by position, so the order is part of the contract; a null or empty text gives none.
std::vector<pf::Range> VXEPUBExporter::pageRangesRanges(const pf::AttributedString* text)
{
    std::vector<pf::Range> ranges;
    const uint64_t length = text ? text->length() : 0;
    for (uint64_t offset = 0; offset < length;) {
        // At least one character further, so the loop ends even if a run comes back empty; the
        // length is then cut to the text's.
        const uint64_t end = std::max<uint64_t>(pf::maxRange(rangeOfPageStyleRangeAtOffset(text, offset)), offset + 1);
        ranges.push_back(pf::makeRange(offset, std::min(end, length) - offset));
        offset = end;
    }
    return ranges;
}

// Compares exactly, so the extension must be in lower case and without its dot. An unknown one
// gives an empty string, which the cover check takes as a reason to leave the image out.
QString VXEPUBExporter::mediaTypeForExtension(const QString& extension)
{
    static const std::pair<const char*, const char*> types[] = {
        {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"tiff", "image/tiff"}, {"tif", "image/tiff"},
        {"png", "image/png"},   {"pdf", "application/pdf"}, {"xhtml", "application/xhtml+xml"},
    };
    for (const auto& [name, type] : types)
        if (extension == QLatin1String(name))
            return QLatin1String(type);
    return QString();
}

QByteArray VXEPUBExporter::xhtmlDataWithContentElements(const pf::Array* elements, const QString& cssPath, const QString& title,
                                                        const QString& language, bool rightToLeft)
{
    auto head = pf::MutableArray::create();
    head->addObject(textElement(QStringLiteral("title"), {}, title.isEmpty() ? QStringLiteral("Untitled Book") : title));
    head->addObject(bookElement(QStringLiteral("link"), {{QStringLiteral("href"), cssPath}, {QStringLiteral("type"), QStringLiteral("text/css")},
                                                      {QStringLiteral("rel"), QStringLiteral("stylesheet")}}));
    auto html = pf::MutableArray::create();
    html->addObject(bookElement(QStringLiteral("head"), {}, head.get()));
    // Null and an empty array both give a body without content.
    html->addObject(bookElement(QStringLiteral("body"), {}, elements && elements->count() ? elements : nullptr));
    // Both language attributes carry the same tag, for readers that treat the page as HTML and for
    // those that treat it as XML. The "epub" prefix is declared on the root so that attributes
    // inside the page may use it.
    std::vector<std::pair<QString, QString>> attributes{{QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/1999/xhtml")},
                                                        {QStringLiteral("xmlns:epub"), QStringLiteral("http://www.idpf.org/2007/ops")},
                                                        {QStringLiteral("lang"), language},
                                                        {QStringLiteral("xml:lang"), language}};
    if (rightToLeft)
        attributes.emplace_back(QStringLiteral("dir"), QStringLiteral("rtl"));
    return documentData(bookElement(QStringLiteral("html"), attributes, html.get()).get());
}

// Runs passes until the cross-references are settled, then reads the last archive back into
// memory. Every false return sets the error; exceptions other than the two caught here go on to
// the caller.
bool VXEPUBExporter::exportedData(QByteArray* data, pf::Ref<pf::Error>* outError)
{
    const auto fail = [&](const QString& reason) {
        pf::setError(outError, pf::Error::make(VXExportErrorDomain, 2, QStringLiteral("the book could not be made: %1").arg(reason)));
        return false;
    };
    if (!input_.setup || !input_.documentText)
        return fail(QStringLiteral("nothing to export"));
    try {
        // Each pass's book goes into a file with no name in the temporary
        // folder, so an export killed on the way leaves nothing there; where
        // the file system has no such files, into a private folder, which
        // the next run clears when this one dies.
        std::optional<VXPrivateTemporaryFolder> folder;
        // O_TMPFILE makes a file without a directory entry, which can be opened by path only
        // through /proc/self/fd. Hence the second test below: without that folder the descriptor
        // alone would be of no use to the zip writer.
        const int unnamed = ::open(QFile::encodeName(pf::temporaryDirectory()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // The descriptor has to stay open until the book has been read back, since the path used
        // below exists only as long as it does.
        const pf::FileDescriptor unnamedFile(unnamed);
        if (unnamed < 0 || ::access("/proc/self/fd", F_OK) != 0)
            folder.emplace();
        // Lives outside the loop on purpose: a reference may lead to a place further on, whose
        // file is not yet known when the reference is written, and what one pass finds out has to
        // reach the next.
        VXPXXrefResolver resolver(input_.autotitleConfiguration, input_.variableProvider,
                                  input_.setup->cssExportOptions ? input_.setup->cssExportOptions->placeholderTextForPageNumberReferences()
                                                                 : QString());
        Progress progress(notifier_, &cancelled_);
        QString last;
        for (int pass = 1;; ++pass) {
            // With the private folder each pass has a file of its own, "book-1.zip", then
            // "book-2.zip"; otherwise all passes use the same descriptor. Only the last one is
            // read.
            last = folder ? folder->item(QStringLiteral("book-%1.zip").arg(pass)) : QStringLiteral("/proc/self/fd/%1").arg(unnamed);
            pf::Ref<VXZipWriter> zip = VXZipWriter::zipWriterWithDestFilePath(last);
            const bool written = Pass(input_, zip.get(), &resolver, &progress).run();
            // Closed before the result is judged, even after a failed pass, because closing can
            // itself fail and the status shows it only afterwards.
            zip->close();
            if (!written || zip->status() != VXZipWriter::Closed)
                return fail(zip->error() ? zip->error()->localizedDescription() : QStringLiteral("the archive could not be written"));
            if (!resolver.wantsAnotherPass())
                break;
        }
        QFile file(last);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        *data = file.readAll();
        // readAll does not report a failure itself, so a short read shows only in the size. The
        // caller's array then already holds the part that was read.
        if (data->size() != file.size())
            return fail(file.errorString());
        return true;
    } catch (const VXZipException& exception) {
        return fail(QString::fromUtf8(exception.what()));
    } catch (const Progress::Cancelled&) {
        // Cancelling has its own code, so a caller can tell it from a failure, which carries code
        // 2.
        pf::setError(outError, pf::Error::make(VXExportErrorDomain, VXEPUBExportCancelled, QStringLiteral("the export was cancelled")));
        return false;
    }
}

// The whole book is made before the path is touched, so a failed or cancelled export leaves a file
// already there as it was. The error keeps its code when its text is reworded, so cancelling can
// still be recognised.
bool VXEPUBExporter::exportToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    QByteArray data;
    pf::Ref<pf::Error> error;
    if (!exportedData(&data, &error)) {
        // Said of the file the user asked for, not of our temporary one.
        pf::setError(outError, pf::Error::make(VXExportErrorDomain, error->code(),
                                               QStringLiteral("The file “%1” could not be written: %2")
                                                   .arg(QFileInfo(path).fileName(), error->localizedDescription())));
        return false;
    }
    return VXWriteExportedData(data, path, outError);
}
