// A whole document drawn into one PDF by the loader on the real layout: a
// document of chapters in English, Hebrew and Arabic with sections, two
// cross-references to chapters on other pages and a hyperlink, made through
// the document model as an editing session makes one and saved as a
// package, then read back from the PDF by qpdf: the outline nests the
// headings in order with each entry opening its heading's page, every
// reference links to the destination of its target on its target's page,
// and the hyperlink is a web link.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleMainText.h"

#include "foundation/testing/ScopedRegistrations.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/GraphicsContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// One row drives both the making and the checks: the token is swapped for a heading with this
// stream, title and target, and the tests then look for the same title, level and page in the PDF.
// The rows must stay in document order, since the outline is compared with them index by index,
// and a new row needs its token in the plain text.
struct LinkedHeading {
    const char* token;
    const char* stream;
    const char* title;
    const char* target;
    int level;   // 0 a chapter, 1 a section
    int page;    // where the layout puts it, from 1
};

// Each chapter starts a page; the first page holds the title and the
// references, the last chapter follows the Hebrew one after a page break.
const LinkedHeading kLinkedHeadings[] = {
    {"{en}", "chapter", "English", "xr-english", 0, 1},
    {"{en-links}", "section", "Links", "xr-links", 1, 1},
    {"{he}", "chapter", "עברית", "xr-hebrew", 0, 2},
    {"{he-more}", "section", "טבלה", "xr-hebrew-more", 1, 2},
    {"{ar}", "chapter", "العربية", "xr-arabic", 0, 3},
};

// Given to the hyperlink when the text is made and compared whole with the address read back from
// the PDF.
const char* const kLinkedURL = "https://example.org/tarsin";

// Swaps the first occurrence of a token for the string that the callback makes from the attributes
// found there. It returns void because a fatal assertion needs that; a missing token ends this
// call only, and the caller goes on.
void replaceLinkedToken(pf::MutableAttributedString* into, const QString& token,
                        const std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary*)>& run)
{
    // The closing brace is part of the token, so "{en}" does not match inside "{en-links}".
    const qsizetype at = into->string().indexOf(token);
    ASSERT_GE(at, 0) << text(token);
    // Read before the deletion, because afterwards the index belongs to whatever followed the
    // token: for "{en}", which fills its paragraph, that would be the paragraph's end.
    pf::Ref<pf::Dictionary> around =
        dictionaryByRemovingInlineAttributes(into->attributesAtIndex(uint64_t(at), nullptr), true);
    into->deleteCharactersInRange(pf::makeRange(uint64_t(at), uint64_t(token.size())));
    into->insertAttributedStringAtIndex(run(around.get()).get(), uint64_t(at));
}

// The text callback handed to the sample writer. It lays down plain text with tokens in braces,
// sets the direction, then replaces headings, references and the link in turn. Each replacement
// searches the current text, so the changing lengths do not matter to the later ones.
pf::Ref<pf::MutableAttributedString> linkedMainText(const VXStyleSet* styleSet, VXNoteStream*,
                                                    const VXAutotitleConfiguration* headings)
{
    // The two form feeds are the page breaks that give three pages. All the reference and link
    // tokens stand before the first one, hence on page 1.
    const QString plain = QStringLiteral("{en}\rThis chapter is written in English. The Arabic chapter is {to-ar} "
                                         "and the Hebrew one {to-he}, which spans pages {range-he}.\r{en-links}\rOur site is {link}.\f"
                                         "{he}\rעמוד זה כתוב בעברית.\r{he-more}\rעוד מילים בעברית.\f"
                                         "{ar}\rهذه الصفحة مكتوبة باللغة العربية.");
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                    ->mutableCopy();
    // This offset is counted in the plain string and fits the attributed text only while no token
    // has been replaced, so the direction has to be set first. The range runs to the end and so
    // covers the Hebrew and the Arabic chapters.
    const qsizetype rtl = plain.indexOf(QStringLiteral("{he}"));
    text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()),
                                 pf::makeRange(uint64_t(rtl), uint64_t(plain.size() - rtl)));
    for (const LinkedHeading& heading : kLinkedHeadings)
        replaceLinkedToken(text.get(), QString::fromUtf8(heading.token), [&](const pf::Dictionary* around) {
            // The sample's helper is not given a target, so its heading serves as a source of
            // values: they are carried over to a second heading that also has the target ID by
            // which the references find it.
            pf::Ref<VXAutotitle> plainHeading = sampleHeading(QString::fromUtf8(heading.stream), QString::fromUtf8(heading.title),
                                                              dictionaryByExtractingCharacterAttributes(around).get(), headings);
            VXAutotitle::Values values;
            values.streamIdentification = plainHeading->streamIdentification();
            values.attributedTitle = plainHeading->attributedTitle();
            values.modelStringLength = plainHeading->modelStringLength();
            values.xRefTargetID = QString::fromUtf8(heading.target);
            return VXAutotitle::initWithValues(std::move(values))->modelString(around);
        });
    // Shared by both page references: free text followed by the target's page number, as in "on
    // page 3" for the Arabic chapter.
    auto pageFormat = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("on page ")),
         VXReferenceFormatElement::pageNumberElement()},
        QStringLiteral("On page"));
    for (const auto& [token, target] : {std::pair{"{to-ar}", "xr-arabic"}, std::pair{"{to-he}", "xr-hebrew"}})
        replaceLinkedToken(text.get(), QString::fromUtf8(token), [&](const pf::Dictionary* around) {
            return VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
                       QString::fromUtf8(target), pageFormat, VXReference::generateReferenceUniqueID(), 9)
                ->modelString(around);
        });
    // The pages a heading's range covers, asked for by the flow's own pass.
    auto rangeFormat = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
             VXReferenceFormatElement::AutotitleRangeStart, nullptr, nullptr),
         VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("-")),
         VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
             VXReferenceFormatElement::AutotitleRangeEnd, nullptr, nullptr)},
        QStringLiteral("Range"));
    // A second reference to the Hebrew chapter, besides "{to-he}", which is why that target is
    // expected twice among the links.
    replaceLinkedToken(text.get(), QStringLiteral("{range-he}"), [&](const pf::Dictionary* around) {
        return VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
                   QStringLiteral("xr-hebrew"), rangeFormat, VXReference::generateReferenceUniqueID(), 3)
            ->modelString(around);
    });
    // The text shown is not the full address, so the address found in the PDF must come from the
    // link itself and not from the words on the page.
    replaceLinkedToken(text.get(), QStringLiteral("{link}"), [](const pf::Dictionary* around) {
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                   pf::AttributedString::create(QStringLiteral("example.org"),
                                                pf::dynamicCast<pf::Dictionary>(around->copy()))
                       .get(),
                   QString::fromUtf8(kLinkedURL), true, 0)
            ->modelString(around);
    });
    return text;
}

// Making registers the editing application's services; the preview's, which
// read the document, come back when the scope ends.
bool writeLinkedDocument(const QString& path)
{
    testsupport::ScopedRegistrations registrations;
    pf::Ref<pf::Error> error;
    return sampleWriteDocument(samplePlainStyling(), linkedMainText, nullptr, path, &error);
}

// If qpdf does not start or prints no JSON, the result is an empty object, which the fixture's
// set-up turns into a failure.
QJsonObject qpdfJSON(const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), path});
    qpdf.waitForFinished(60000);
    return QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
}

// The objects of qpdf's JSON by their references ("12 0 R").
std::map<QString, QJsonObject> pdfObjects(const QJsonObject& json)
{
    std::map<QString, QJsonObject> objects;
    // The second element of the "qpdf" array holds the objects. Were it absent, the chain of
    // conversions would end in an empty object and the map would be empty.
    const QJsonObject all = json[QStringLiteral("qpdf")].toArray().at(1).toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        QString name = it.key();
        name.remove(QStringLiteral("obj:"));
        // Only dictionaries survive this conversion. An object whose value is an array, or a
        // stream, which has no "value" entry, is kept under its name as an empty object.
        objects[name] = it.value().toObject()[QStringLiteral("value")].toObject();
    }
    return objects;
}

// The page objects' numbers are filled in first, since they are what turns a named destination
// into a page number.
struct Dests {
    std::map<QString, int> pageOfName;   // from 1
    std::map<QString, int> pageOfObject;
};

// The named destinations: the name tree under the catalogue's /Names /Dests,
// each name with the page it opens.
Dests namedDestinations(const QJsonObject& json)
{
    Dests dests;
    for (const QJsonValue& page : json[QStringLiteral("pages")].toArray())
        dests.pageOfObject[page[QStringLiteral("object")].toString()] = page[QStringLiteral("pageposfrom1")].toInt();
    const std::map<QString, QJsonObject> objects = pdfObjects(json);
    std::vector<QString> nodes;
    // The catalogue's own /Names entry is not an array, so this test passes it by and picks the
    // nodes of the name tree that hold names. Finding them among all objects spares a walk down
    // the tree from its root.
    for (const auto& [name, object] : objects)
        if (object.contains(QStringLiteral("/Names")) && object[QStringLiteral("/Names")].isArray())
            nodes.push_back(name);
    for (const QString& node : nodes) {
        const QJsonArray names = objects.at(node)[QStringLiteral("/Names")].toArray();
        // The array alternates names and destinations, so the loop goes in steps of two and needs
        // both halves of a pair.
        for (qsizetype i = 0; i + 1 < names.size(); i += 2) {
            QString name = names.at(i).toString();
            name.remove(0, 2);   // "u:"
            QJsonValue dest = names.at(i + 1);
            // Looked up in the raw JSON because the object map shows an array as an empty object.
            if (dest.isString())   // an indirect array
                dest = json[QStringLiteral("qpdf")].toArray().at(1).toObject()[QStringLiteral("obj:") + dest.toString()]
                           .toObject()[QStringLiteral("value")];
            // A destination may also be a dictionary that keeps its array under /D.
            if (dest.isObject())
                dest = dest.toObject()[QStringLiteral("/D")];
            // The array's first element is the reference of the page. One that is not a known page
            // yields 0, which matches no heading since pages count from 1.
            dests.pageOfName[name] = dests.pageOfObject[dest.toArray().at(0).toString()];
        }
    }
    return dests;
}

// The page is the one the link stands on, not the one it opens.
struct PageLink {
    int page;
    QString dest;   // a named destination, or empty
    QString uri;    // a web address, or empty
};

// Collects links page by page in the order of each page's annotations, an order the test of the
// references relies on.
std::vector<PageLink> linksOf(const QJsonObject& json)
{
    const std::map<QString, QJsonObject> objects = pdfObjects(json);
    std::vector<PageLink> links;
    for (const QJsonValue& page : json[QStringLiteral("pages")].toArray()) {
        const QJsonObject pageObject = objects.at(page[QStringLiteral("object")].toString());
        for (const QJsonValue& annotation : pageObject[QStringLiteral("/Annots")].toArray()) {
            // An annotation is either a reference to an object, which the JSON gives as a string,
            // or a dictionary written in place.
            const QJsonObject link = annotation.isString() ? objects.at(annotation.toString()) : annotation.toObject();
            if (link[QStringLiteral("/Subtype")].toString() != QStringLiteral("/Link"))
                continue;
            PageLink found{page[QStringLiteral("pageposfrom1")].toInt(), {}, {}};
            // Cuts the "u:" that qpdf puts before a string. A link without a named destination
            // gives an empty string, which stays empty.
            found.dest = link[QStringLiteral("/Dest")].toString().mid(2);
            QJsonValue action = link[QStringLiteral("/A")];
            if (action.isString())
                action = objects.at(action.toString());
            found.uri = action.toObject()[QStringLiteral("/URI")].toString().mid(2);
            links.push_back(found);
        }
    }
    return links;
}

// The depth counts from 0, as the level of a heading does, so the two compare directly.
struct OutlineEntry {
    int depth;
    QString title;
    int page;
};

// Puts each entry ahead of its kids, so the list reads in document order: the five headings come
// out at depths 0, 1, 0, 1, 0. An entry without kids ends the recursion.
void flattenOutline(const QJsonArray& entries, int depth, std::vector<OutlineEntry>& into)
{
    for (const QJsonValue& entry : entries) {
        into.push_back({depth, entry[QStringLiteral("title")].toString(), entry[QStringLiteral("destpageposfrom1")].toInt()});
        flattenOutline(entry[QStringLiteral("kids")].toArray(), depth + 1, into);
    }
}

// First and last page are the same, so just that page is read, and "-" sends the text to standard
// output. Should the program fail to run, the text is empty and the checks on it fail.
QString pageText(const QString& path, int page)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                  QString::number(page), path, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The document is written, loaded and drawn once for the whole suite, and the tests share the PDF
// through the static members. None of them may change it.
class WholeDocumentPdf : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new PreviewTestFolder;
        const QString document = folder_->path(QStringLiteral("Linked.tarsin"));
        // Leaving early, here or below, keeps the PDF path empty, and that is how the tests learn
        // that the making failed.
        if (!writeLinkedDocument(document))
            return;
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXTarsinZippedDocumentDocumentType);
        if (!loader->hasDocument())
            return;
        const QString pdf = folder_->path(QStringLiteral("Linked.pdf"));
        const pf::Size size = loader->firstPageSize();
        auto context = pf::GraphicsContext::createPDF(pdf, size.width, size.height);
        pages_ = loader->renderDocumentToPDFContext(context.get(), false);
        // The path is set last and only if the PDF was finished, so a path that is not empty
        // stands for every step before it.
        if (context->finish())
            pdf_ = pdf;
    }
    static void TearDownTestSuite()
    {
        // Released only after the last test, as each one reads the PDF inside the folder again.
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in the set-up keeps the test's body from running, so the bodies can
        // count on a PDF and its JSON.
        ASSERT_FALSE(pdf_.isEmpty()) << "the document was not made, read or drawn";
        json_ = qpdfJSON(pdf_);
        ASSERT_FALSE(json_.isEmpty());
    }

    static inline PreviewTestFolder* folder_ = nullptr;
    static inline QString pdf_;
    static inline uint64_t pages_ = 0;
    QJsonObject json_;
};

TEST_F(WholeDocumentPdf, IsASoundFileOfEveryPage)
{
    EXPECT_EQ(pages_, 3u);
    QProcess check;
    // qpdf exits with 0 only when it finds neither errors nor warnings, so a mere warning fails
    // this too.
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf_});
    check.waitForFinished(60000);
    EXPECT_EQ(check.exitCode(), 0) << text(QString::fromUtf8(check.readAllStandardOutput()));
    for (const LinkedHeading& heading : kLinkedHeadings)
        EXPECT_TRUE(pageText(pdf_, heading.page).contains(QString::fromUtf8(heading.title)))
            << heading.title << " on page " << heading.page;
}

TEST_F(WholeDocumentPdf, TheOutlineNestsTheHeadingsInOrderEachOpeningItsPage)
{
    std::vector<OutlineEntry> outline;
    flattenOutline(json_[QStringLiteral("outlines")].toArray(), 0, outline);
    // Fatal, because the loop below indexes the headings by the outline's size.
    ASSERT_EQ(outline.size(), std::size(kLinkedHeadings));
    for (size_t i = 0; i < outline.size(); ++i) {
        const LinkedHeading& heading = kLinkedHeadings[i];
        SCOPED_TRACE(heading.title);
        EXPECT_EQ(outline[i].depth, heading.level);
        // Only the end is compared, which leaves room for a label ahead of the title.
        EXPECT_TRUE(outline[i].title.endsWith(QString::fromUtf8(heading.title))) << text(outline[i].title);
        EXPECT_EQ(outline[i].page, heading.page);
    }
}

TEST_F(WholeDocumentPdf, ReferencesOpenTheirTargetsPagesAndTheHyperlinkIsAWebLink)
{
    const Dests dests = namedDestinations(json_);
    for (const LinkedHeading& heading : kLinkedHeadings) {
        SCOPED_TRACE(heading.target);
        // Asserts that the name exists before the next line asks for it, since at() would throw
        // for a missing one.
        ASSERT_EQ(dests.pageOfName.count(QString::fromUtf8(heading.target)), 1u);
        EXPECT_EQ(dests.pageOfName.at(QString::fromUtf8(heading.target)), heading.page);
    }
    std::vector<QString> references, uris;
    for (const PageLink& link : linksOf(json_)) {
        EXPECT_EQ(link.page, 1) << "every link stands on the first page";
        if (!link.dest.isEmpty())
            references.push_back(link.dest);
        if (!link.uri.isEmpty())
            uris.push_back(link.uri);
    }
    // The order is that of the tokens in the sentence, "{to-ar}", "{to-he}", "{range-he}", and not
    // that of the headings.
    EXPECT_EQ(references, (std::vector<QString>{QStringLiteral("xr-arabic"), QStringLiteral("xr-hebrew"),
                                                QStringLiteral("xr-hebrew")}));
    EXPECT_EQ(uris, std::vector<QString>{QString::fromUtf8(kLinkedURL)});
}

// The end of a heading's range is the page the flow put it on, asked for
// before the flow's pages are kept: the Hebrew chapter, with its section,
// is page 2 alone.
TEST_F(WholeDocumentPdf, AHeadingsRangeEndsOnThePageTheFlowPutItsEndOn)
{
    // The two numbers come from the range's start and end elements, the hyphen from the free text
    // between them. If the range ran on into the Arabic chapter, it would read 2-3.
    EXPECT_TRUE(pageText(pdf_, 1).contains(QStringLiteral("which spans pages 2-2."))) << text(pageText(pdf_, 1));
}

} // namespace
