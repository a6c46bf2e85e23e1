// Opens arbitrary bytes as a document package the way document_package
// does (a zip archive, or else the package's main.xml), loads what reads
// into a document model made with layout's services and flows it on the
// real engine. For any document the flow must end, give as many pages as it
// counts, and lay the text out whole: the pages follow one another from
// the start of the text to its end, and in each page the columns, and the
// lines of each column, follow in order inside the page.
//
// Work per input is bounded by the length of the main text: a document of
// more than kMaxTextLength characters is read but not flowed, so that one
// input of page breaks cannot ask for thousands of pages.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "document/flow/VXPlannedPage.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/indexes/VXIndex.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "strikes/lines/VXLineStrike.h"
#include "foundation/xml/VXXMLSyntaxParser.h"

#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr uint64_t kMaxTextLength = 3000;

structurestest::TextModelEditDelegate& flowDelegate()
{
    static structurestest::TextModelEditDelegate delegate;
    return delegate;
}

const bool flowProgramReady = [] {
    // The programs' start-up; the document model edits its notes, reads in
    // the application's format and asks this target's delegate.
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXEditGlobalDelegateManager::setDelegate(&flowDelegate());
    return true;
}();

pf::Ref<pf::FileWrapper> flowPackageFromBytes(const QByteArray& bytes, pf::Ref<pf::Error>* error)
{
    if (bytes.startsWith("PK"))
        return VXDocumentPackageFileWrapperWithZippedData(bytes, error);
    return pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(bytes)}});
}

// Whether bytes are well-formed XML as far as the reader asks: tokens it
// takes, each element closed by its own name, one root. It checks the byte
// scan below, which stands in for it while fuzzing: what the scan lets
// through goes to the reader, which refuses what this would, and parsing
// each such input here first would read most of them twice.
class FlowWellFormedXML final : public VXXMLSyntaxParserDelegate {
public:
    static bool check(const QByteArray& bytes)
    {
        FlowWellFormedXML checker;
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
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString&, const QString&) override
    {
        return !open_.empty();
    }

private:
    std::vector<QString> open_;
    int roots_ = 0;
};

// The scan is left out of the coverage instrumentation: its branches say
// nothing about the program, and tracing each byte's comparisons cost more
// than the scan itself.
#define FLOW_UNTRACED __attribute__((no_sanitize("coverage")))

struct FlowByteSet {
    bool has[256] = {};
    constexpr explicit FlowByteSet(std::string_view bytes)
    {
        for (const char b : bytes)
            has[uint8_t(b)] = true;
    }
};
constexpr FlowByteSet kFlowNameEnds{" \t\n\r/>"};
constexpr FlowByteSet kFlowTagStops{"'\">"};

// Whether the tags of bytes may balance under one root, found on the bytes
// alone (FlowWellFormedXML's parser decodes every name and value): false
// only where the XML reader, had it come that far without an error, would
// meet a close tag of another name, a second root, markup left open at the
// end, or the end with elements open. Where the reader reads without an
// error, its names are the bytes up to the first space, tab, line break,
// '/' or '>' (any other byte ending a name fails the tag), an attribute
// value runs to the next quote of its kind, and text holds no '<'. All else
// (names' bytes, entities, encodings, doctypes) is left to the reader.
// Most mutations of a document break its tags; they stop here, where the
// reader would build the model up to the break, which costs as much as
// reading the whole document, only to refuse it. How the reader meets
// broken XML is fuzzed by the reading targets; this one is for the flow.
class FlowTagBalance {
public:
    FLOW_UNTRACED static bool mayBalance(std::string_view xml)
    {
        thread_local FlowTagBalance scan;   // keeps its stack's room between inputs
        scan.open_.clear();
        scan.roots_ = 0;
        return scan.run(xml.data(), xml.data() + xml.size());
    }

private:
    FLOW_UNTRACED static const char* find(const char* p, const char* end, const FlowByteSet& stops)
    {
        while (p < end && !stops.has[uint8_t(*p)])
            ++p;
        return p;
    }

    // Past the first `mark` at or after p, or nullptr.
    FLOW_UNTRACED static const char* skipPast(const char* p, const char* end, std::string_view mark)
    {
        const size_t at = std::string_view(p, size_t(end - p)).find(mark);
        return at == std::string_view::npos ? nullptr : p + at + mark.size();
    }

    FLOW_UNTRACED bool run(const char* p, const char* end)
    {
        if (std::string_view(p, size_t(end - p)).starts_with("\xEF\xBB\xBF"))
            p += 3;
        while (p < end && (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
            const std::string_view rest(p, size_t(end - p));
            if (rest.size() < 3)
                return false;
            if (rest.starts_with("<!--"))
                p = skipPast(p + 4, end, "-->");
            else if (rest.starts_with("<![CDATA["))
                p = skipPast(p + 9, end, "]]>");
            else if (rest[1] == '!')
                return true;   // a doctype, or markup the reader refuses
            else if (rest[1] == '?')
                p = skipPast(p + 2, end, "?>");
            else if (rest[1] == '/')
                p = closeTag(p, end);
            else
                p = openTag(p, end);
            if (!p)
                return false;
        }
        return open_.empty() && roots_ == 1;
    }

    // Past the tag at p, or nullptr where the tags cannot balance.
    FLOW_UNTRACED const char* closeTag(const char* p, const char* end)
    {
        const char* nameEnd = find(p + 2, end, kFlowNameEnds);
        if (nameEnd == end || open_.empty() || open_.back() != std::string_view(p + 2, size_t(nameEnd - p - 2)))
            return nullptr;
        open_.pop_back();
        const void* close = std::memchr(nameEnd, '>', size_t(end - nameEnd));
        return close ? static_cast<const char*>(close) + 1 : nullptr;
    }

    FLOW_UNTRACED const char* openTag(const char* p, const char* end)
    {
        const char* nameEnd = find(p + 1, end, kFlowNameEnds);
        if (nameEnd == end || (open_.empty() && ++roots_ > 1))
            return nullptr;
        const char* stop = find(nameEnd, end, kFlowTagStops);
        while (stop < end && *stop != '>') {
            const void* close = std::memchr(stop + 1, *stop, size_t(end - stop - 1));
            if (!close)
                return nullptr;
            stop = find(static_cast<const char*>(close) + 1, end, kFlowTagStops);
        }
        if (stop == end)
            return nullptr;
        if (stop[-1] != '/')
            open_.emplace_back(p + 1, size_t(nameEnd - p - 1));
        return stop + 1;
    }

    std::vector<std::string_view> open_;
    int roots_ = 0;
};

// Every so many refusals of the byte scan, the full check must refuse too:
// the scan stands in for it only while the two agree.
constexpr int kTagBalanceAuditInterval = 64;

// Cases the scan must decide as written, each checked against the parser
// when the program starts: markup that hides tags, names ended by
// whitespace, tags that cannot balance, and what only the parser decides.
struct FlowTagBalanceCase {
    std::string_view xml;
    bool mayBalance;
};
constexpr FlowTagBalanceCase kFlowTagBalanceCases[] = {
    {"<a><b x='1'/></a>", true},
    {"\xEF\xBB\xBF<?xml version='1.0'?><a\n>t</a\t>", true},
    {"<a x='</b>' y=\"/>\"><!-- </c> --><![CDATA[</d>]]></a>", true},
    {"<!DOCTYPE a><a></b>", true},     // left to the parser, which refuses it
    {"<a>&bad;</a>", true},            // likewise
    {"<a><b></a></b>", false},
    {"<a/><b/>", false},
    {"<a><b>", false},
    {"<a></a", false},
    {"<a x='1></a>", false},
    {"<a><!-- </a>", false},
    {"<a>x < y</a>", false},
    {"", false},
};

bool requireTagBalanceCases()
{
    for (const FlowTagBalanceCase& c : kFlowTagBalanceCases) {
        const bool scanned = FlowTagBalance::mayBalance(c.xml);
        const QByteArray bytes(c.xml.data(), qsizetype(c.xml.size()));
        if (scanned != c.mayBalance || (!scanned && FlowWellFormedXML::check(bytes)))
            std::abort();
    }
    return true;
}

bool flowXMLMayBeWellFormed(const QByteArray& bytes)
{
    [[maybe_unused]] static const bool casesHold = requireTagBalanceCases();
    static int refusals = 0;
    // Bytes that are not UTF-8 stop here too. The reader salvages them in
    // character data, logging a line for each damaged run, which costs more
    // than reading the rest: mutations that insert bytes soon fill the corpus
    // with such inputs. Salvaged text is characters that UTF-8 spells as
    // well, so the flow meets nothing new in them; salvage itself is fuzzed
    // by the reading targets.
    if (!bytes.isValidUtf8())
        return false;
    if (FlowTagBalance::mayBalance(std::string_view(bytes.constData(), size_t(bytes.size()))))
        return true;
    if (++refusals % kTagBalanceAuditInterval == 0 && FlowWellFormedXML::check(bytes))
        std::abort();
    return false;
}

bool flowMainMayBeWellFormed(const pf::FileWrapper* package)
{
    if (!package->isDirectory())
        return false;
    const auto& files = package->fileWrappers();
    const auto main = files.find(QStringLiteral("main.xml"));
    return main != files.end() && !main->second->isDirectory() && flowXMLMayBeWellFormed(main->second->regularFileContents());
}

pf::Ref<VXTarsinDocumentModel> openModel(const pf::FileWrapper* package)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package,
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .formatVersionDelta = &delta,
                                       .outError = &error});
    if (!dictionary)
        return {};
    pf::Ref<VXTarsinDocumentModel> model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(QString(), flowDelegate().getDefaultStyleSet().get()).get(),
        VXDocumentServices::current());
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(), authors.get()))
        return {};
    return model;
}

void requireColumnInOrder(const VXPlannedColumn* column)
{
    const pf::Array* lines = column->mainFrameLines();
    if (!lines)
        return;
    uint64_t characters = 0;
    for (const pf::Ref<pf::Object>& object : *lines)
        characters += static_cast<VXLineStrike*>(object.get())->logicalLength();
    if (characters != column->logicalLength())
        std::abort();
}

// The columns of a page follow one another inside it.
void requirePageInOrder(const VXPlannedPage* page)
{
    auto* real = dynamic_cast<const VXPlannedPageImp*>(page);
    const pf::Array* flachtas = real ? real->flachtas() : nullptr;
    if (!flachtas)
        return;
    const uint64_t end = page->logicalOffset() + page->logicalLength();
    uint64_t next = page->logicalOffset();
    for (const pf::Ref<pf::Object>& flachta : *flachtas)
        for (const pf::Ref<pf::Object>& object : *static_cast<VXPlannedFlachta*>(flachta.get())->columns()) {
            auto* column = static_cast<const VXPlannedColumn*>(object.get());
            if (column->logicalLength() == 0)
                continue;
            if (column->logicalOffset() < next || column->logicalOffset() + column->logicalLength() > end)
                std::abort();
            next = column->logicalOffset() + column->logicalLength();
            requireColumnInOrder(column);
        }
}

// The pages hold the text from its start to its end, one after the other.
void requireWholeTextLaidOut(VXTarsinDocumentModel* model)
{
    const pf::Array* pages = model->plannedPages();
    if (!pages || pages->count() == 0 || pages->count() != model->lastFlowPageCount())
        std::abort();
    uint64_t next = 0;
    for (size_t p = 0; p < pages->count(); ++p) {
        auto* page = static_cast<const VXPlannedPage*>(pages->objectAtIndex(p));
        if (page->logicalOffset() != next)
            std::abort();
        next = page->logicalOffset() + page->logicalLength();
        requirePageInOrder(page);
    }
    if (next != model->documentAttributedString()->length())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = flowPackageFromBytes(bytes, &error);
    if (!package)
        return 0;
    if (!flowMainMayBeWellFormed(package.get()))
        return 0;
    pf::Ref<VXTarsinDocumentModel> model = openModel(package.get());
    if (!model || model->documentAttributedString()->length() > kMaxTextLength)
        return 0;
    model->flowTextAndUpdateXrefs();
    requireWholeTextLaidOut(model.get());
    return 0;
}
