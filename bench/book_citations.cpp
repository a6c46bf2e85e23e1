// The 1,000-page book of the shared book tool (TARSIN_MAKE_BOOK, default
// /work/shared/tools/make_book.py) as a document of the sample's styles,
// numbered chapter headings, footnotes and tables, with 2,000 temporary
// citations added here (every tenth a group of two) over a library of 400
// references generated here (Latin, Hebrew and Arabic authors, CSL-JSON).
// Timed: the citations and the bibliography formatted in APA through
// pandoc's citeproc in one run (VXLocalReferenceLibraryManager), applied to
// the document (each citation built from its RTF, the bibliography put at
// the end) and the book flowed again. The peer in the same run: pandoc
// --citeproc over the book's own Markdown with the same citations added at
// the same paragraphs, the same library and style, written as plain text.
// Counters: the three steps' times, the pages before and after, the peak
// memory the timed steps add.

#include "preview/startup/VXPreviewStartUp.h"
#include "bench/BookChapters.h"
#include "bench/PeakMemory.h"
#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"
#include "extensions/sample/SampleMainText.h"
#include "extensions/sample/SampleStyles.h"

#include "document/maps/VXReferenceFormatRendering.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "foundation/records/VXGridRecords.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/maps/VXXRefMapConcrete.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "document/model/VXCitationScanData.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "libraries/references/VXCitationFormatter.h"
#include "libraries/references/VXReferenceManager.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXExternalCitation.h"

#include <QFile>

namespace {

constexpr size_t kCitations = 2000;
constexpr size_t kReferences = 400;
constexpr size_t kGroupEvery = 10;   // every tenth citation cites two references

// The bench's reference library: CSL-JSON of Latin, Hebrew and Arabic
// authors, keys "ref0" on.
QByteArray benchLibrary()
{
    const QStringList families = {QStringLiteral("Smith"), QStringLiteral("כהן"), QStringLiteral("حداد"), QStringLiteral("García"),
                                  QStringLiteral("Levi"), QStringLiteral("منصور")};
    const QStringList givens = {QStringLiteral("John"), QStringLiteral("דוד"), QStringLiteral("سمير"), QStringLiteral("María"),
                                QStringLiteral("רחל"), QStringLiteral("ليلى")};
    QJsonArray items;
    for (size_t i = 0; i < kReferences; ++i) {
        // One index picks both names, so family and given name stay in the same script and the two
        // lists must be equally long. The reference number is added to the family name, which
        // keeps all 400 authors distinct.
        const qsizetype a = qsizetype(i % size_t(families.size()));
        // References 0, 3, 6 and so on are books, the others articles. Years run from 1950 to 2019
        // and then repeat, so reference 70 is dated 1950 again. CSL-JSON wants the date as a list
        // of dates, each itself a list, hence the nested arrays.
        items.append(QJsonObject{
            {"id", QStringLiteral("ref%1").arg(i)},
            {"type", i % 3 ? "article-journal" : "book"},
            {"author", QJsonArray{QJsonObject{{"family", families[a] + QString::number(i)}, {"given", givens[a]}}}},
            {"title", QStringLiteral("Study %1 of printing").arg(i)},
            {"container-title", QStringLiteral("Journal of the Levant")},
            {"publisher", QStringLiteral("Press %1").arg(i % 17)},
            {"issued", QJsonObject{{"date-parts", QJsonArray{QJsonArray{int(1950 + i % 70)}}}}}});
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// The keys of citation c.
QStringList citationKeys(size_t c)
{
    // The multiplier shares no factor with 400, so any 400 consecutive citations reach every
    // reference once through this key: citation 0 cites ref0, 1 cites ref319, 2 cites ref238. Over
    // 2,000 citations that makes five uses of each. Another library size needs a multiplier that
    // keeps this property.
    QStringList keys{QStringLiteral("ref%1").arg((c * 7919) % kReferences)};
    // Citations 9, 19, 29 and so on get a second key; citation 9 cites ref71 and ref162. The two
    // keys of a group cannot coincide, because the difference of the two products is even and the
    // added 1 makes it odd, never a multiple of 400.
    if (c % kGroupEvery == kGroupEvery - 1)
        keys << QStringLiteral("ref%1").arg((c * 104729 + 1) % kReferences);
    return keys;
}

// Whether body paragraph p of n carries a citation (2,000 spread evenly),
// and which.
std::optional<size_t> citationOfParagraph(size_t p, size_t n)
{
    // The product divided by n is a staircase, and a paragraph carries a citation where it climbs.
    // With 10,000 paragraphs it climbs at paragraph 4 (citation 0), 9 (citation 1) and so on up to
    // 9,999 (citation 1,999). Every citation number appears only if n is at least 2,000; below
    // that, one step climbs by more than one and only the last number is returned.
    if (p * kCitations / n == (p + 1) * kCitations / n)
        return std::nullopt;
    return (p + 1) * kCitations / n - 1;
}

// The tokens are private use characters of one UTF-16 unit each. They hold the place of an object
// in the plain text until bookMainText swaps in the real run.
constexpr QChar kCitationToken(0xE000);
constexpr QChar kHeadingToken(0xE001);
constexpr QChar kNoteToken(0xE002);
constexpr QChar kTableToken(0xE003);

// One object to be placed in the text. The offset is that of its token in BookPlan's plain text,
// before any token has been replaced; only a table fills the rows, and only the other kinds fill
// the text.
struct BookObject {
    QChar kind;
    uint64_t offset = 0;
    QString text;   // a heading's title, a note's text, a citation's temporary text
    BookRows table;
};

// The book as plain text with tokens, and what is to replace them. The objects are in ascending
// order of offset, which bookMainText relies on when it walks them backwards.
struct BookPlan {
    QString plain;
    std::vector<BookObject> objects;
    std::vector<pf::Range> rightToLeftParagraphs;
    size_t citations = 0;
};

BookPlan planBook(const std::vector<BookChapter>& book)
{
    // Body paragraphs are counted beforehand because citationOfParagraph spreads the citations
    // over the total. Tables are left out here and in the second pass, so that both agree on the
    // numbering.
    size_t paragraphs = 0;
    for (const BookChapter& chapter : book)
        for (const BookBlock& block : chapter.blocks)
            paragraphs += block.table.empty();
    BookPlan plan;
    // The offset is taken before the token is appended, so it points at the token itself. Swapping
    // the two statements would put every offset one character too far.
    auto addObject = [&](QChar kind, QString text, BookRows table = {}) {
        plan.objects.push_back({kind, uint64_t(plan.plain.size()), std::move(text), std::move(table)});
        plan.plain += kind;
    };
    size_t paragraph = 0;
    for (size_t c = 0; c < book.size(); ++c) {
        // The break goes between chapters, so the first one starts without it and the book does
        // not open on an empty page.
        if (c)
            plan.plain += QChar(VXPageBreakCharacter);
        addObject(kHeadingToken, book[c].title);
        plan.plain += QChar(u'\r');
        for (const BookBlock& block : book[c].blocks) {
            if (!block.table.empty()) {
                addObject(kTableToken, {}, block.table);
                plan.plain += QChar(u'\r');
                // Leaving here skips the paragraph counter below; a table counted as a paragraph
                // would shift the citations away from those in the Markdown.
                continue;
            }
            const uint64_t start = uint64_t(plan.plain.size());
            plan.plain += block.paragraph;
            if (const std::optional<size_t> citation = citationOfParagraph(paragraph, paragraphs)) {
                QStringList components;
                // The temporary text of a group looks like "#ref71; #ref162". It carries the same
                // keys that the Markdown writes as "[@ref71; @ref162]".
                for (const QString& key : citationKeys(*citation))
                    components << QStringLiteral("#") + key;
                plan.plain += QLatin1Char(' ');
                addObject(kCitationToken, components.join(QStringLiteral("; ")));
                ++plan.citations;
            }
            // The note's token follows the citation's, the same order in which
            // markdownWithCitations places the two.
            if (!block.note.isEmpty())
                addObject(kNoteToken, block.note);
            plan.plain += QChar(u'\r');
            if (bookParagraphStartsRightToLeft(block.paragraph))
                plan.rightToLeftParagraphs.push_back(pf::makeRange(start, uint64_t(plan.plain.size()) - start));
            ++paragraph;
        }
    }
    if (plan.plain.endsWith(QChar(u'\r')))
        plan.plain.chop(1);
    return plan;
}

// The book's Markdown (make_book.py's own) with the same citations, at the
// end of the same paragraphs, before their note marks.
QByteArray markdownWithCitations(const QByteArray& markdown)
{
    QStringList lines = QString::fromUtf8(markdown).split(QLatin1Char('\n'));
    // Blank lines, headings, table rows and note definitions are no body text. What remains has to
    // match the paragraphs planBook counts, one line for each, or the two sides would carry their
    // citations at different places.
    const auto isBody = [](const QString& line) {
        return !line.isEmpty() && !line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1Char('|')) &&
               !line.startsWith(QLatin1String("[^"));
    };
    size_t paragraphs = 0;
    for (const QString& line : lines)
        paragraphs += isBody(line);
    size_t paragraph = 0;
    for (QString& line : lines) {
        if (!isBody(line))
            continue;
        if (const std::optional<size_t> citation = citationOfParagraph(paragraph, paragraphs)) {
            QStringList keys;
            for (const QString& key : citationKeys(*citation))
                keys << QStringLiteral("@") + key;
            const QString cite = QStringLiteral(" [") + keys.join(QStringLiteral("; ")) + QLatin1Char(']');
            // The last note mark in the line is sought so that the citation goes in front of it:
            // "Text.[^n3]" becomes "Text. [@ref71; @ref162][^n3]". Without a mark the search gives
            // -1 and the citation is added at the end.
            const qsizetype mark = line.lastIndexOf(QLatin1String("[^n"));
            if (mark > 0)
                line.insert(mark, cite);
            else
                line += cite;
        }
        ++paragraph;
    }
    // Pandoc's citeproc puts the bibliography at the end of the document, so a closing heading is
    // enough to give it a title.
    return lines.join(QLatin1Char('\n')).toUtf8() + "\n\n# References\n";
}

pf::Ref<pf::AttributedString> inlineRun(const pf::Dictionary* around, char16_t character, const QString& key,
                                        const pf::Ref<pf::Object>& object, uint64_t length = 1)
{
    auto attributes = around->mutableCopy();
    attributes->setObjectForKey(object, key);
    return pf::AttributedString::create(QString(qsizetype(length), QChar(character)),
                                        pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}


// Turns the plan into styled text: the plain string first gets its attributes, then each token is
// replaced by the model string of the object it stands for. Notes are made in the given footnote
// stream, and headings are measured with the given configuration, so both must be the ones the
// text model later receives.
pf::Ref<pf::MutableAttributedString> bookMainText(const BookPlan& plan, VXStyleSet* styleSet, VXNoteStream* footnotes,
                                                  VXAutotitleConfiguration* headings)
{
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plan.plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                    ->mutableCopy();
    // The ranges are in the plan's offsets, so they have to be applied before any token is
    // replaced by a run of another length.
    for (const pf::Range& paragraph : plan.rightToLeftParagraphs)
        text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), paragraph);
    // Working from the last object to the first keeps the remaining offsets valid. If a token at
    // 10 were replaced first by a run of 12 characters, a token recorded at 50 would already have
    // moved to 61.
    for (auto object = plan.objects.rbegin(); object != plan.objects.rend(); ++object) {
        // The attributes are read while the token is still in the text, as they are those of the
        // paragraph it stands in. Inline attributes are taken out so that the new object does not
        // inherit those of another.
        const pf::Ref<pf::Dictionary> around =
            dictionaryByRemovingInlineAttributes(text->attributesAtIndex(object->offset, nullptr), true);
        const pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(around.get());
        pf::Ref<pf::AttributedString> run;
        if (object->kind == kHeadingToken) {
            VXAutotitle::Values values;
            values.streamIdentification = QStringLiteral("chapter");
            values.attributedTitle = sampleParagraphs(object->text, characters.get());
            // The length comes from the configuration's main format for this stream and title,
            // with 1 where it has no answer. It is computed before the values are moved into the
            // autotitle.
            values.modelStringLength =
                headings->mainFormatModelStringLengthWithTitle(values.streamIdentification, values.attributedTitle.get()).value_or(1);
            run = VXAutotitle::initWithValues(std::move(values))->modelString(around.get());
        } else if (object->kind == kNoteToken) {
            run = VXNote::initWithTextStreamRuntimeID(sampleParagraphs(object->text, around.get()).get(), footnotes, 0)
                      ->modelString(around.get());
        } else if (object->kind == kTableToken) {
            run = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                bookTableRowGroups(object->table, characters.get()), around.get());
        } else {
            // A citation starts out temporary, holding only its keys. The benchmark later collects
            // these texts, has them formatted and applies the results to the document.
            run = VXExternalCitation::initWithTempCitation(pf::AttributedString::create(object->text, characters).get())
                      ->modelString(around.get());
        }
        // The token is removed before the run goes in at the same offset; after an insertion, the
        // offset would no longer point at the token.
        text->deleteCharactersInRange(pf::makeRange(object->offset, 1));
        text->insertAttributedStringAtIndex(run.get(), object->offset);
    }
    return text;
}

// Times each flow the model runs.
class FlowTimingOwner : public SampleDocumentOwner {
public:
    // One entry for each render the model reports, in order. The benchmark empties it after the
    // opening flow, so what is left tells how many flows the citations caused.
    std::vector<double> flowMilliseconds;
    // There is one timer, so a render has to end before the next one begins for the times to be
    // right.
    void documentModelWillRender(VXTarsinDocumentModel*) override { timer_.start(); }
    void documentModelDidRender(VXTarsinDocumentModel*) override { flowMilliseconds.push_back(double(timer_.nsecsElapsed()) / 1e6); }

private:
    QElapsedTimer timer_;
};


// What the model applies: the formatted citations and the bibliography.
class BenchScanSection : public VXCitationScanSection {
public:
    // Carries the formatted bibliography as RTF for the master section; the bytes are moved in and
    // handed out unchanged.
    explicit BenchScanSection(QByteArray rtf) : rtf_(std::move(rtf)) {}
    QByteArray bibliographyRTFData() const override { return rtf_; }

private:
    QByteArray rtf_;
};

// Hands the model the formatted results. The accessors return borrowed pointers to objects held
// here, so this object has to outlive any use of them. There are no subsections, which is
// expressed by an empty array instead of null.
class BenchScanData : public VXCitationScanData {
public:
    BenchScanData(pf::Ref<pf::Array> items, QByteArray bibliography)
        : items_(std::move(items)), master_(pf::make<BenchScanSection>(std::move(bibliography))), none_(pf::Array::create())
    {
    }
    const pf::Array* allCitationItems() const override { return items_.get(); }
    const pf::Array* bibliographySubsections() const override { return none_.get(); }
    const VXCitationScanSection* masterSection() const override { return master_.get(); }

private:
    pf::Ref<pf::Array> items_;
    pf::Ref<BenchScanSection> master_;
    pf::Ref<pf::Array> none_;
};

// What both benchmarks work on: the chapters for the document, and the library and Markdown files
// for pandoc. The temporary folder is removed with the fixture, so the paths are good only as long
// as it lives.
struct BookCitationsFixture {
    std::vector<BookChapter> book;
    QTemporaryDir folder;
    QString library, markdown;
    // Stays true only if the book was read, the library written, the tool ended with code 0 and
    // the Markdown written. Both benchmarks check it before they use anything else.
    bool ready = false;

    BookCitationsFixture()
    {
        VXPreviewStartUp();
        sampleDocumentPrepareProgram();
        // Formatted citations are built from their RTF by the RTF reader.
        VXRTFImportRegister();
        book = readBookChapters("book_citations");
        library = folder.filePath(QStringLiteral("library.json"));
        QFile file(library);
        ready = !book.empty() && file.open(QIODevice::WriteOnly) && file.write(benchLibrary()) > 0;
        // Closing writes out what is still buffered, so that readers of the path find the complete
        // library.
        file.close();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        QProcess process;
        process.start(QStringLiteral("python3"), {tool, QStringLiteral("1000")});
        markdown = folder.filePath(QStringLiteral("book.md"));
        QFile md(markdown);
        // The steps run from left to right and stop at the first failure, so output is read only
        // after the tool has ended well. It has 300,000 ms, five minutes, for the 1,000 pages.
        ready = ready && process.waitForFinished(300000) && process.exitCode() == 0 && md.open(QIODevice::WriteOnly) &&
                md.write(markdownWithCitations(process.readAllStandardOutput())) > 0;
    }
};

BookCitationsFixture& bookCitationsFixture()
{
    // Built on the first call, which both benchmarks make before their loops, so generating the
    // book is never timed. The second benchmark gets the same files.
    static BookCitationsFixture fixture;
    return fixture;
}

// The book opened and flowed (untimed); then, timed: its 2,000 citations
// and the bibliography formatted by pandoc's citeproc in one run, applied
// to the document, and the book flowed again.
void BM_BookCitationsFormat(benchmark::State& state)
{
    BookCitationsFixture& fixture = bookCitationsFixture();
    if (!fixture.ready || VXPandocProgram().isEmpty() || VXCSLStylePath(QStringLiteral("apa")).isEmpty()) {
        state.SkipWithError("no book, pandoc or CSL styles");
        return;
    }
    for (auto _ : state) {
        // The document is built anew within the iteration, with the clock stopped, because
        // applying the citations changes it.
        state.PauseTiming();
        pf::Ref<VXStyleSet> styleSet = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
        auto* noteStyle = dynamic_cast<VXNoteStyle*>(styleSet->noteStylesArray()->styleAtIndex(0));
        auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
        auto headings = sampleHeadings();
        auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({pf::Ref<pf::Object>(footnotes)}).get(), VXFloat::initWithNumber(200).get(),
            VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
        auto soup = VXSoup::create();
        const BookPlan plan = planBook(fixture.book);
        auto textModel = VXTextModel::
            initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                bookMainText(plan, styleSet.get(), footnotes.get(), headings.get()).get(), streams, headings, styleSet,
                VXBibliographySetup::setupWithStyleSet(styleSet.get()), soup, pf::Array::create().get(),
                VXStory::storyWithSoup(soup.get()), 0);
        // Declared before the model, so it is destroyed after it; the model holds a bare pointer
        // to this local object.
        FlowTimingOwner owner;
        // The model is first made on an empty text. The book comes in through the dictionary
        // loaded below, under the text model's key.
        auto model = VXTarsinDocumentModel::initWithText(
            tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                QString(), styleSet.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                .get(),
            VXTarsinLayoutServices::documentServices());
        model->setOwner(&owner);
        auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, textModel}});
        if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
            state.SkipWithError("the book did not load");
            return;
        }
        // This flow gives the page count to compare with and leaves the model laid out, so the
        // timed flow later is a re-flow of an open book.
        model->flowTextAndUpdateXrefs();
        const uint64_t pagesBefore = model->lastFlowPageCount();
        owner.flowMilliseconds.clear();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        // The baseline for the peak: it is taken once the book is open and flowed, so the document
        // itself is not charged to the timed steps.
        const long start = benchStartPeakMeasurement();
        VXReferenceScanRequest request;
        // The position in this list is the only link between a citation and its result. One
        // without temporary text therefore still adds an empty string, which keeps the later ones
        // in step.
        forEachCitationInScanOrder(model->mainTextString(), true, true, [&](const VXExternalCitation* citation) {
            request.tempCitations.append(citation->tempCitation() ? citation->tempCitation()->string() : QString());
        });
        request.formatName = QStringLiteral("apa");
        request.locale = QStringLiteral("en-US");
        request.shouldGenerateBibliography = true;
        VXLocalReferenceLibraryManager manager(fixture.library);
        // The formatter's cache would answer a second iteration: each
        // iteration is a process's first.
        const VXReferenceScanResult result = manager.scan(request);
        const double formatMs = double(timer.nsecsElapsed()) / 1e6;
        // The counts must agree, since the results are paired with the citations by index below. A
        // mismatch would give citations the text of others.
        if (result.statusCode != VXReferenceScanDone || result.finalCitations.size() != request.tempCitations.size()) {
            state.SkipWithError("the citations were not formatted");
            return;
        }
        pf::Ref<pf::MutableArray> items = pf::MutableArray::create();
        // The final citations decide the length of the loop. The other two lists are read with
        // value(), which gives an empty item where a list is shorter, while at() needs an index in
        // range.
        for (qsizetype i = 0; i < result.finalCitations.size(); ++i)
            items->addObject(VXCitationScanItem::initWithTempCitationFinalCitationXMLRecord(
                result.tempCitations.value(i), result.finalCitations.at(i), result.citationsXML.value(i)));
        auto scan = pf::make<BenchScanData>(pf::dynamicCast<pf::Array>(items->copy()), result.bibliographyRTFData);
        // The timer starts again after the items are built, so that work is in the benchmark's
        // total but in none of the three step times.
        timer.start();
        model->applyScanWithScanData(scan.get(), true, true, true, false, false, uint8_t(result.bracketCharacter),
                                     result.superscript);
        const double applyMs = double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        // Formatted citations differ in length from the temporary ones and the bibliography adds
        // pages, so the layout has to be brought up to date; this is the third timed step.
        model->flowTextAndUpdateXrefs();
        const double flowMs = double(timer.nsecsElapsed()) / 1e6;
        // Read before the check below, so that only the three steps count towards the peak.
        const long peakKB = benchPeakAboveKB(start);
        state.PauseTiming();
        // Every citation formatted, none left as "???" (no builder) or
        // temporary.
        size_t unformatted = 0;
        forEachCitationInScanOrder(model->mainTextString(), true, true, [&](const VXExternalCitation* citation) {
            // A citation counts as unformatted if it is not shown as final, has no final text or
            // shows the placeholder. The number is reported as a counter and does not stop the
            // run; zero means that all were formatted.
            unformatted += !citation->renderAsFinal() || !citation->finalCitation() ||
                           citation->finalCitation()->string() == QLatin1String("???");
        });
        state.counters["unformatted"] = double(unformatted);
        state.counters["citations"] = double(request.tempCitations.size());
        state.counters["format_ms"] = formatMs;
        state.counters["apply_ms"] = applyMs;
        state.counters["reflow_ms"] = flowMs;
        state.counters["pages_before"] = double(pagesBefore);
        state.counters["pages_after"] = double(model->lastFlowPageCount());
        state.counters["peak_MB"] = double(peakKB) / 1024;
        std::fprintf(stderr, "book_citations: %zu citations, %lu pages before, %lu after; format %.0f ms, apply %.0f ms, re-flow %.0f ms (%zu flows)\n",
                     plan.citations, static_cast<unsigned long>(pagesBefore),
                     static_cast<unsigned long>(model->lastFlowPageCount()), formatMs, applyMs, flowMs, owner.flowMilliseconds.size());
        // The owner is a local of this iteration, so the model is detached from it before the two
        // go out of scope.
        model->setOwner(nullptr);
        state.ResumeTiming();
    }
}
// Fixed at one iteration, because in a second one the formatter's cache would answer and the
// format time would no longer include pandoc's work.
BENCHMARK(BM_BookCitationsFormat)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer in the same run: pandoc formatting the same citations and the
// bibliography in the book's Markdown, a whole process.
void BM_PandocCiteprocBook(benchmark::State& state)
{
    BookCitationsFixture& fixture = bookCitationsFixture();
    const QString style = VXCSLStylePath(QStringLiteral("apa"));
    // The same conditions as for our own side, so the two benchmarks either both have their input
    // or are both skipped.
    if (!fixture.ready || VXPandocProgram().isEmpty() || style.isEmpty()) {
        state.SkipWithError("no book, pandoc or CSL styles");
        return;
    }
    for (auto _ : state) {
        // Starting pandoc, reading the files and writing the text are all inside the timed loop,
        // as the comparison is with a whole process.
        QProcess pandoc;
        pandoc.start(VXPandocProgram(), {fixture.markdown, QStringLiteral("--citeproc"), QStringLiteral("--bibliography"),
                                         fixture.library, QStringLiteral("--csl"), style, QStringLiteral("-t"),
                                         QStringLiteral("plain"), QStringLiteral("-o"), fixture.folder.filePath(QStringLiteral("book.txt"))});
        // The wait ends without success if pandoc could not start or needs more than 600,000 ms,
        // ten minutes. The exit code then tells a failed run from a finished one.
        if (!pandoc.waitForFinished(600000) || pandoc.exitCode() != 0) {
            state.SkipWithError("pandoc did not run");
            return;
        }
    }
}
// The work happens in a child process, so the wall time is the figure to compare; the CPU time
// reported here does not contain pandoc's.
BENCHMARK(BM_PandocCiteprocBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
