// Opens arbitrary bytes as a document package (a zip archive, or else the
// package's main.xml in a folder package) with the preview's loader, as
// tarsin-export does, and exports it: every page drawn into a PDF as the
// PDF export draws it, the main text written as the XHTML of a book's
// pages with its style sheet, and the whole document as an EPUB book with
// the setup the document keeps, completed as tarsin-export completes it.
// A document that reads must export, and the XHTML must be well-formed XML
// whatever the document holds (links, style and font names, characters XML
// cannot carry). Anything else (a crash, an exception, a sanitizer report,
// unbounded time or memory) is a finding.
//
// Work per input is bounded by the length of the main text: a longer
// document is read but not laid out.

#include "document/flow/VXPlannedPage.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "web/css/VXCSSExporter.h"
#include "web/epub/VXEPUBExporter.h"
#include "web/epub/VXEPUBSetupPreparation.h"
#include "pdf/pdfexport/VXTarsinPDFExporter.h"
#include "web/xhtml/VXXHTMLExporter.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "foundation/xml/VXXMLSyntaxParser.h"
#include "fuzz/OutsideLeaks.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint64_t kMaxTextLength = 3000;

class LoaderPages : public VXRenderedPageArray {
public:
    explicit LoaderPages(VXTarsinDocumentLoaderAndRenderer* loader) : loader_(loader) {}
    uint64_t pageCount() override { return loader_->plannedPages() ? loader_->plannedPages()->count() : 0; }
    pf::Ref<VXRenderedPage> renderedPageWithIndex(uint64_t index) override
    {
        pf::Array* pages = loader_->plannedPages();
        if (!pages || index >= pages->count())
            return nullptr;
        return static_cast<VXPlannedPage*>(pages->objectAtIndex(index))->makeRenderedPageForLayoutOwner(loader_, loader_);
    }

private:
    VXTarsinDocumentLoaderAndRenderer* loader_;
};

// Whether the bytes are one well-formed element, every tag closed by its
// own name.
class WellFormed final : public VXXMLSyntaxParserDelegate {
public:
    static bool check(const QByteArray& bytes)
    {
        WellFormed checker;
        const pf::Ref<VXXMLSyntaxParser> parser = VXXMLSyntaxParser::create();
        parser->setXMLData(bytes);
        parser->setDelegate(&checker);
        return parser->parse() && checker.open_.empty() && checker.roots_ == 1;
    }
    bool syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name) override
    {
        if (open_.empty())
            ++roots_;
        open_.push_back(name);
        return roots_ == 1;
    }
    bool syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name) override
    {
        if (open_.empty() || open_.back() != name)
            return false;
        open_.pop_back();
        return true;
    }
    bool syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString&) override { return true; }
    void syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t, uint64_t) override {}
    bool syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString&, const QString&) override
    {
        return true;
    }
    bool syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString&) override { return true; }
    bool syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray&) override { return true; }
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString&, const QString&) override { return !open_.empty(); }

private:
    std::vector<QString> open_;
    int roots_ = 0;
};

// Where the input is put to be read as a file, as the program reads one.
QString writtenDocument(const QByteArray& bytes)
{
    static QTemporaryDir* folder = new QTemporaryDir;
    if (bytes.startsWith("PK")) {
        const QString path = folder->filePath(QStringLiteral("input.tarsin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        return path;
    }
    const QString path = folder->filePath(QStringLiteral("input-folder.tarsin"));
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/main.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        VXPreviewStartUp();
        return true;
    }();
    (void)prepared;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = writtenDocument(bytes);
    const QString type = bytes.startsWith("PK") ? VXTarsinZippedDocumentDocumentType : VXTarsinDocumentDocumentType;
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, type);
    if (loader->loadingError() || !loader->hasDocument())
        return 0;
    const pf::AttributedString* text = loader->documentAttributedString();
    if (!text || text->length() > kMaxTextLength)
        return 0;

    // The pages: a document laid out must draw, or say why not.
    loader->plannedPages();
    if (!loader->loadingError()) {
        LoaderPages pages(loader.get());
        VXTarsinPDFExporter exporter(&pages);
        exporter.setOutlineSources(loader->autotitleMap(), nullptr, loader.get());
        if (!exporter.drawPDFToPath(QStringLiteral("/dev/null"), nullptr) && !exporter.error())
            std::abort();
    }

    // The book's pages and style sheet.
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.variableProvider = loader.get();
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text, context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    if (!WellFormed::check(body->xmlBuffer(false)->detacheData()))
        std::abort();
    css.exportedData();

    // The book: a document that reads and lays out makes one.
    if (!loader->loadingError()) {
        VXEPUBSetupSources sources;
        sources.stored = loader->epubSetup();
        sources.documentText = text;
        sources.noteStreamContainer = loader->noteStreamContainer();
        sources.styleSet = loader->textModel() ? loader->textModel()->styleSet() : nullptr;
        sources.documentFilePath = path;
        if (VXTarsinDocumentInfo* info = loader->documentInfo())
            sources.author = info->variableWithIndex(2);
        sources.bindingDirection = loader->documentSetup() ? loader->documentSetup()->bindingDirection() : nullptr;
        pf::Ref<VXEPUBSetup> setup = VXPreparedEPUBSetup(sources);
        VXEPUBExportInput input;
        input.setup = setup.get();
        input.documentText = text;
        input.styleSet = sources.styleSet;
        input.referencePaperSize = loader->documentSetup() ? loader->documentSetup()->paperSize() : pf::Size{612, 792};
        input.autotitleConfiguration = loader->autotitleConfiguration();
        input.autotitleMap = loader->autotitleMap();
        input.variableProvider = loader.get();
        input.noteStreamContainer = sources.noteStreamContainer;
        QByteArray book;
        pf::Ref<pf::Error> error;
        if (!VXEPUBExporter(input).exportedData(&book, &error) || !book.startsWith("PK"))
            std::abort();
    }
    return 0;
}
