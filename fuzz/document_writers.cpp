// Opens arbitrary bytes as a document package, as document_export does
// (the first byte aside: it chooses the writer), exports the document
// through one row of the export table, as tarsin-export and the window do,
// and reads what was written with the reader of that format: a DOCX file
// must import with our DOCX importer, every XML part of an EPUB book must
// be well-formed with each "id" once in its file, a PDF must read with our
// PDF reader with a page for each page laid out, an outline must read with
// the OPML parser and plain text must be UTF-8. An export may refuse a
// document only with a reason. Anything else (a crash, an exception, a
// sanitizer report, unbounded time or memory) is a finding.
//
// Work per input is bounded by the main text's characters other than
// combining marks: a cluster of many marks on one letter lays out in one
// line, and a paragraph of thousands of note references in a few thousand
// characters, so both reach every writer (the seeds cluster-100000-marks
// and notes-2500-in-a-paragraph hold them, zipped).

#include "docx/document/VXDXIDocumentMaking.h"
#include "docx/formats/VXExportFormats.h"
#include "docx/import/VXDXIImporter.h"
#include "plain-formats/opml/VXOPMLDocumentBuilder.h"
#include "plain-formats/opml/VXOPMLParser.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "foundation/xml/VXXMLSyntaxParser.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "fuzz/OutsideLeaks.h"

#include "pf/FileWrapper.h"
#include "pf/PDFReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

namespace {

constexpr uint64_t kMaxLettersLength = 3000;
// However cheap marks are, a document of more is read but not exported.
constexpr uint64_t kMaxTextLength = 1'200'000;

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "document_writers: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// Whether bytes are one well-formed element, every tag closed by its own
// name and no "id" given twice.
class WellFormedPart final : public VXXMLSyntaxParserDelegate {
public:
    static bool check(const QByteArray& bytes)
    {
        WellFormedPart checker;
        const pf::Ref<VXXMLSyntaxParser> parser = VXXMLSyntaxParser::create();
        parser->setXMLData(bytes);
        parser->setDelegate(&checker);
        return parser->parse() && checker.open_.empty() && checker.roots_ == 1 && !checker.repeatedID_;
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
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value) override
    {
        if (name == QLatin1String("id") && !ids_.contains(value))
            ids_.insert(value);
        else if (name == QLatin1String("id"))
            repeatedID_ = true;
        return !open_.empty();
    }

private:
    std::vector<QString> open_;
    QSet<QString> ids_;
    int roots_ = 0;
    bool repeatedID_ = false;
};

void requireWellFormedParts(const pf::FileWrapper* folder, const QString& path)
{
    for (const auto& [name, wrapper] : folder->fileWrappers()) {
        const QString inner = path + QLatin1Char('/') + name;
        if (wrapper->isDirectory()) {
            requireWellFormedParts(wrapper.get(), inner);
            continue;
        }
        for (const char* extension : {".xhtml", ".opf", ".ncx", ".xml"})
            if (name.endsWith(QLatin1String(extension)) && !WellFormedPart::check(wrapper->regularFileContents()))
                fail("a part of the book is not well-formed:", inner);
    }
}

// Where the input is put to be read as a file, as the program reads one.
QTemporaryDir& folder()
{
    static QTemporaryDir* made = new QTemporaryDir;
    return *made;
}

QString writtenDocument(const QByteArray& bytes)
{
    if (bytes.startsWith("PK")) {
        const QString path = folder().filePath(QStringLiteral("input.tarsin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        return path;
    }
    const QString path = folder().filePath(QStringLiteral("input-folder.tarsin"));
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/main.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

uint64_t lettersLength(const QString& text)
{
    uint64_t letters = 0;
    for (const QChar c : text)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            ++letters;
    return letters;
}

void readBack(VXExportFormatID format, const QString& path, VXTarsinDocumentLoaderAndRenderer& loader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the export said it wrote", path);
    const QByteArray written = file.readAll();
    switch (format) {
    case VXExportFormatID::DOCX: {
        static const pf::Ref<VXStyleSet> styleSet = [] {
            VXDXIPrepareProgram();
            return VXDXIImportStyleSet();
        }();
        auto headings = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
        pf::Ref<VXDXIImporter> importer = VXDXIMakeImporter(path, styleSet.get(), headings.get());
        if (!importer->runImport())
            fail("the DOCX file does not import:",
                 importer->error() ? importer->error()->localizedDescription() : QStringLiteral("(no reason)"));
        break;
    }
    case VXExportFormatID::EPUB: {
        pf::Ref<pf::FileWrapper> book = fileWrapperByUnzippingArchiveAtPath(path);
        if (!book || !book->isDirectory())
            fail("the book does not unzip");
        requireWellFormedParts(book.get(), QString());
        break;
    }
    case VXExportFormatID::PDF: {
        // The export completes the drawn file with an update of its own
        // (the fonts' Unicode maps, notes), which changes no page; the
        // reader takes a file of one revision, so the pages are counted in
        // the first.
        const qsizetype firstEnd = written.indexOf("%%EOF");
        auto reader = pf::PDFReader::read(firstEnd < 0 ? written : written.left(firstEnd + 5));
        pf::Array* planned = loader.plannedPages();
        if (!reader || !planned || reader->pages().size() != planned->count())
            fail("the PDF does not read with a page for each page laid out");
        break;
    }
    case VXExportFormatID::OPML: {
        auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
        auto builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(),
                                                                                                      nullptr);
        if (!VXOPMLParser::initWithOPMLDataDocumentBuilder(written, builder.get())->parseOPML())
            fail("the outline does not read");
        break;
    }
    case VXExportFormatID::PlainText:
        if (!written.isValidUtf8())
            fail("the plain text is not UTF-8");
        break;
    case VXExportFormatID::RTF:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        VXPreviewStartUp();
        return true;
    }();
    (void)prepared;
    static constexpr VXExportFormatID kWriters[] = {VXExportFormatID::DOCX, VXExportFormatID::EPUB, VXExportFormatID::PDF,
                                                    VXExportFormatID::OPML, VXExportFormatID::PlainText};
    if (size < 2)
        return 0;
    const VXExportFormat& format = VXExportFormatWithID(kWriters[data[0] % std::size(kWriters)]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = writtenDocument(bytes);
    const QString type = bytes.startsWith("PK") ? VXTarsinZippedDocumentDocumentType : VXTarsinDocumentDocumentType;
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, type);
    if (loader->loadingError() || !loader->hasDocument())
        return 0;
    const pf::AttributedString* text = loader->documentAttributedString();
    if (!text || text->length() > kMaxTextLength || lettersLength(text->string()) > kMaxLettersLength)
        return 0;
    loader->setWholeFlowTextBound(std::numeric_limits<uint64_t>::max());

    VXExportChoices choices;
    choices.documentPath = path;
    const QString output = folder().filePath(QStringLiteral("output.") + QLatin1String(format.extension));
    QFile::remove(output);
    pf::Ref<pf::Error> error;
    if (format.exportDocument(*loader, choices, output, &error))
        readBack(format.id, output, *loader);
    else if (!error)
        fail("an export failed without a reason:", QLatin1String(format.name));
    return 0;
}
