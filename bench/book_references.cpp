// The 1,000-page book of the shared book tool (TARSIN_MAKE_BOOK, default
// /work/shared/tools/make_book.py) as a document of the sample's styles and
// numbered chapter headings, its footnotes and tables, with 2,000
// cross-references spread over it: a quarter to chapter headings (the
// heading's stream format and its page), a quarter to footnotes (the note's
// symbol and page, through a bookmark at the start of the note's text), a
// quarter to bookmarked pages ("see page #") and a quarter to the same
// pages in relative phrases ("above", "on the next page"). Their targets lie
// before and after them all through the book. An index of 200 records in
// English and Hebrew is marked 600 times.
//
// Measured, on a document model made with layout's services as a program
// makes it:
// - the document opened and flowed until its references settle (they all
//   begin as "#"): the number of flows and the time of each;
// - a table of contents put at the start and the index at the end, each
//   taking pages and so moving every target, then the flows until the
//   references settle again;
// - the peak memory of each step above the document built before it.
// The peer in the same run is the office suite (bench/book_references_office.py,
// through UNO from Debian's Python): the same book with as many references,
// bookmarks and marks spread the same way, made a DOCX by pandoc, opened
// and laid out (its reference fields take their pages then), and its table
// of contents, index and fields updated. It shows no count of flows; its
// pages are of its own page setup and fonts.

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

namespace {

// The three totals below are upper bounds: planBook puts at most one reference and one index mark
// in a body paragraph, so a book with fewer than 2,000 body paragraphs gets one reference in each
// and no more. The counts in BookPlan tell what was really placed.
constexpr size_t kReferences = 2000;
constexpr size_t kIndexRecords = 200;
constexpr size_t kIndexMarks = 600;
// A bookmark opens body paragraphs 0, 8, 16 and so on; tables and headings are not counted.
constexpr size_t kParagraphsPerBookmark = 8;

// The reference formats, one per kind of target.
pf::Ref<VXReferenceFormatElement> formatElement(int32_t type, std::initializer_list<std::pair<QString, QString>> contents = {})
{
    // Maps each case of the element, such as the default or the next page, to its phrase. An
    // element without contents gets an empty dictionary, not null.
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& [key, text] : contents)
        dictionary->setObjectForKey(pf::str(text), key);
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(type, dictionary.get(), nullptr);
}

// One format object for each kind of target, shared by the references of that kind in a document.
// The "#" in a phrase stands where the page goes, so a note reference reads like "note 3 on page
// 12". bookObjectRun picks a format by number, so a new one needs a place in its array and a kind
// in planBook.
struct BookReferenceFormats {
    pf::Ref<VXReferenceFormat> heading = VXReferenceFormat::initWithFormatElementsFormatName(
        {formatElement(VXReferenceFormatElement::AutotitleFormat),
         formatElement(VXReferenceFormatElement::FreeText, {{VXReferenceContentsDefault, QStringLiteral(", ")}}),
         formatElement(VXReferenceFormatElement::PageNumber, {{VXReferenceContentsDefault, QStringLiteral("page #")}})},
        QString());
    pf::Ref<VXReferenceFormat> note = VXReferenceFormat::initWithFormatElementsFormatName(
        {formatElement(VXReferenceFormatElement::FreeText, {{VXReferenceContentsDefault, QStringLiteral("note ")}}),
         formatElement(VXReferenceFormatElement::NoteSymbol),
         formatElement(VXReferenceFormatElement::PageNumber, {{VXReferenceContentsDefault, QStringLiteral(" on page #")}})},
        QString());
    pf::Ref<VXReferenceFormat> page = VXReferenceFormat::initWithFormatElementsFormatName(
        {formatElement(VXReferenceFormatElement::PageNumber, {{VXReferenceContentsDefault, QStringLiteral("see page #")}})},
        QString());
    // The default phrase serves targets that none of the other four cases fits: from page 12, a
    // target on page 13 reads "on the next page" and one on page 40 "on page 40". The phrases
    // differ in length, so a target that moves can change the length of the text and not just a
    // number in it.
    pf::Ref<VXReferenceFormat> relative = VXReferenceFormat::initWithFormatElementsFormatName(
        {formatElement(VXReferenceFormatElement::PageNumber,
                       {{VXReferenceContentsDefault, QStringLiteral("on page #")},
                        {VXReferenceContentsAboveSamePage, QStringLiteral("above")},
                        {VXReferenceContentsBelowSamePage, QStringLiteral("below")},
                        {VXReferenceContentsPreviousPage, QStringLiteral("on the previous page")},
                        {VXReferenceContentsNextPage, QStringLiteral("on the next page")}})},
        QString());
};

// Where an object of the book stands in its plain text: one private-use
// character that the object's run replaces once the text has its attributes.
struct BookObject {
    // The kind decides which of the other fields are filled. planBook fills them with brace lists
    // in the order declared here, so a field moved or put in between shifts the values in those
    // lists.
    enum Kind { Heading, Note, Table, Bookmark, Reference, IndexMark } kind;
    // Counted in the UTF-16 units of BookPlan::plain. addObject sets it, so the 0 in the brace
    // lists is only a filler.
    uint64_t offset = 0;
    QString text;   // a heading's title, a note's text
    QString identifier;   // a heading's, note's or bookmark's target; a reference's target; a mark's record
    BookRows table;
    int32_t format = 0;   // of a reference: 0 heading, 1 note, 2 page, 3 relative
};

// Objects are found again by their stored offset and not by a search for this character, so one
// that stood in the book's own text would stay as it is.
constexpr QChar kBookObjectToken(0xE000);

// The text and the places of everything in it, before any object is put in. The objects stand in
// rising order of offset, which bookReferencesMainText needs to replace them from the end, and the
// ranges hold only while each object is still one character long.
struct BookPlan {
    QString plain;
    std::vector<BookObject> objects;
    std::vector<pf::Range> rightToLeftParagraphs;
    // The counts of notes, bookmarks, references and marks also number the next object of their
    // kind as the plan is made, and the benchmark prints them all at the end.
    size_t chapters = 0, notes = 0, bookmarks = 0, references = 0, marks = 0;
};

// Spreads the references, bookmarks and marks over the body paragraphs;
// each reference names a target far before or after it.
BookPlan planBook(const std::vector<BookChapter>& book, const std::vector<QString>& recordIDs)
{
    // A first pass counts paragraphs and notes, because a reference may name a target further on
    // in the book: the totals must be known before the first target is chosen.
    size_t paragraphs = 0, notes = 0;
    for (const BookChapter& chapter : book)
        for (const BookBlock& block : chapter.blocks)
            if (block.table.empty()) {
                ++paragraphs;
                notes += !block.note.isEmpty();
            }
    // Rounded down, while the bookmarks placed are rounded up, so a target number below this
    // always has its bookmark. With 20 paragraphs this is 2 and the bookmarks page-0 to page-2 are
    // placed; with 5 it is 1, for page-0.
    const size_t bookmarks = std::max<size_t>(1, paragraphs / kParagraphsPerBookmark);
    BookPlan plan;
    auto addObject = [&](BookObject object) {
        // The offset is taken before the token is appended, so it points at the token itself.
        object.offset = uint64_t(plan.plain.size());
        plan.plain += kBookObjectToken;
        plan.objects.push_back(std::move(object));
    };
    // Counts body paragraphs over the whole book and skips tables, just as the first pass did. The
    // two must agree, or the spreading below would miss its totals.
    size_t paragraph = 0;
    for (size_t c = 0; c < book.size(); ++c) {
        // Each chapter but the first starts on a new page.
        if (c)
            plan.plain += QChar(VXPageBreakCharacter);
        addObject({BookObject::Heading, 0, book[c].title, QStringLiteral("chapter-%1").arg(c), {}, 0});
        plan.plain += QChar(u'\r');
        ++plan.chapters;
        for (const BookBlock& block : book[c].blocks) {
            if (!block.table.empty()) {
                addObject({BookObject::Table, 0, {}, {}, block.table, 0});
                plan.plain += QChar(u'\r');
                // A table takes a paragraph of its own and carries no bookmark, mark, note or
                // reference.
                continue;
            }
            // Taken before the bookmark's token, so that a right-to-left range covers the bookmark
            // as well.
            const uint64_t start = uint64_t(plan.plain.size());
            if (paragraph % kParagraphsPerBookmark == 0)
                addObject({BookObject::Bookmark, 0, {}, QStringLiteral("page-%1").arg(plan.bookmarks++), {}, 0});
            plan.plain += block.paragraph;
            // True where the scaled count steps to the next whole number, which spreads the marks
            // evenly. With 1,500 paragraphs, paragraph 2 goes from 1200/1500 = 0 to 1800/1500 = 1
            // and gets a mark, paragraph 3 stays at 1 and gets none, and paragraph 4 goes from 1
            // to 2. The multiplication must come before the division, or the fraction is lost.
            if (paragraph * kIndexMarks / paragraphs != (paragraph + 1) * kIndexMarks / paragraphs)
                addObject({BookObject::IndexMark, 0, {}, recordIDs[(plan.marks++ * 37) % recordIDs.size()], {}, 0});
            if (!block.note.isEmpty())
                addObject({BookObject::Note, 0, block.note, QStringLiteral("note-%1").arg(plan.notes++), {}, 0});
            // The same even spread as for the marks, with its own total, so a paragraph can hold a
            // mark, a note and a reference together, in that order after its text.
            if (paragraph * kReferences / paragraphs != (paragraph + 1) * kReferences / paragraphs) {
                const size_t r = plan.references++;
                // The kinds take turns, so any four references in a row hold one of each;
                // firstReferencesShown builds on this.
                const int32_t kind = int32_t(r % 4);
                // The large multiplier throws neighbouring references to distant targets: with 40
                // chapters, reference 0 names chapter-0 and reference 4 names chapter-36, as 4 *
                // 7919 = 31676 and 31676 % 40 = 36. The names must match those given to the
                // objects above letter for letter. The lower limit of 1 keeps the remainder
                // defined in a book without notes.
                const QString target = kind == 0   ? QStringLiteral("chapter-%1").arg((r * 7919) % book.size())
                                       : kind == 1 ? QStringLiteral("note-%1").arg((r * 7919) % std::max<size_t>(1, notes))
                                                   : QStringLiteral("page-%1").arg((r * 7919) % bookmarks);
                plan.plain += QStringLiteral(" (");
                addObject({BookObject::Reference, 0, {}, target, {}, kind});
                plan.plain += QStringLiteral(")");
            }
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

// Makes the run that stands for an inline object: its placeholder character, with the surrounding
// attributes and the object under its key. A longer run repeats the character, and all of it
// carries the same object.
pf::Ref<pf::AttributedString> inlineRun(const pf::Dictionary* around, char16_t character, const QString& key,
                                        const pf::Ref<pf::Object>& object, uint64_t length = 1)
{
    // The surrounding dictionary is copied first, since the caller still uses it for other text.
    auto attributes = around->mutableCopy();
    attributes->setObjectForKey(object, key);
    return pf::AttributedString::create(QString(qsizetype(length), QChar(character)),
                                        pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// What the objects of one document share. The notes must be made with the same stream that the
// document's container holds, and the headings measured with the configuration that the text model
// gets.
struct BookSetup {
    pf::Ref<VXStyleSet> styleSet;
    pf::Ref<VXNoteStream> footnotes;
    pf::Ref<VXAutotitleConfiguration> headings;
    BookReferenceFormats formats;
};

pf::Ref<pf::AttributedString> bookObjectRun(const BookObject& object, const pf::Dictionary* around, const BookSetup& setup)
{
    // Titles and table cells take only the character attributes of the place, while the runs that
    // go into the main text take all of those passed in.
    const pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(around);
    switch (object.kind) {
    case BookObject::Heading: {
        VXAutotitle::Values values;
        values.streamIdentification = QStringLiteral("chapter");
        values.attributedTitle = sampleParagraphs(object.text, characters.get());
        // The autotitle needs the length of its text in the model beforehand; where the
        // configuration gives none, one character is used.
        values.modelStringLength = setup.headings->mainFormatModelStringLengthWithTitle(values.streamIdentification,
                                                                                       values.attributedTitle.get())
                                       .value_or(1);
        // The name that heading references look for; notes and pages are found through a bookmark
        // instead.
        values.xRefTargetID = object.identifier;
        return VXAutotitle::initWithValues(std::move(values))->modelString(around);
    }
    case BookObject::Note: {
        // The note's target is a bookmark at the start of its text.
        auto text = sampleParagraphs(object.text, around)->mutableCopy();
        // Reading the attributes at index 0 needs a text that is not empty, which planBook ensures
        // by adding a note only where the block has one.
        text->insertAttributedStringAtIndex(inlineRun(text->attributesAtIndex(0, nullptr), VXBookmarkCharacter,
                                                      kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(object.identifier))
                                                .get(),
                                            0);
        return VXNote::initWithTextStreamRuntimeID(text.get(), setup.footnotes.get(), 0)->modelString(around);
    }
    case BookObject::Table:
        return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
            bookTableRowGroups(object.table, characters.get()), around);
    case BookObject::Bookmark:
        return inlineRun(around, VXBookmarkCharacter, kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(object.identifier));
    case BookObject::Reference: {
        // The order must match BookObject::format: 0 heading, 1 note, 2 page, 3 relative.
        const VXReferenceFormat* formats[] = {setup.formats.heading.get(), setup.formats.note.get(), setup.formats.page.get(),
                                              setup.formats.relative.get()};
        pf::Ref<VXReferenceFormat> format(const_cast<VXReferenceFormat*>(formats[object.format]));
        // As long as the format renders before its target is known.
        const uint64_t length = VXReferenceFormatRenderedLength(format.get(), nullptr, nullptr);
        // The offset in the plain text makes the unique ID, as no two objects share one. The
        // length given here and the length of the run below must be the same.
        auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
            object.identifier, format, QStringLiteral("xr-%1").arg(object.offset), length);
        return inlineRun(around, VXReferenceCharacter, kInlineReferenceKey, reference, length);
    }
    case BookObject::IndexMark:
        return inlineRun(around, VXIndexMarkCharacter, kInlineIndexMarkKey,
                         VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
                             object.identifier, QString(), VXIndexMarkType::indexMarkTypeWithValue(0),
                             VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString()));
    }
    return nullptr;
}

pf::Ref<pf::MutableAttributedString> bookReferencesMainText(const BookPlan& plan, const BookSetup& setup)
{
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plan.plain, setup.styleSet.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(),
                    true, true)
                    ->mutableCopy();
    // Done before any object goes in, as the ranges count the plain text. The objects' runs then
    // get the direction too, through the attributes read in the loop.
    for (const pf::Range& paragraph : plan.rightToLeftParagraphs)
        text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), paragraph);
    // From the end, so that the offsets of the objects before stay true.
    for (auto object = plan.objects.rbegin(); object != plan.objects.rend(); ++object) {
        // Read before the token is deleted, as its attributes go with it. Inline attributes are
        // taken out, so that the new run carries no object but its own.
        const pf::Ref<pf::Dictionary> around =
            dictionaryByRemovingInlineAttributes(text->attributesAtIndex(object->offset, nullptr), true);
        text->deleteCharactersInRange(pf::makeRange(object->offset, 1));
        text->insertAttributedStringAtIndex(bookObjectRun(*object, around.get(), setup).get(), object->offset);
    }
    return text;
}

// Times each flow the model runs.
class FlowTimingOwner : public SampleDocumentOwner {
public:
    // One entry for each flow that ended, in order. The benchmark copies the list and clears it
    // between its two steps, so the size of the list is the count of flows.
    std::vector<double> flowMilliseconds;
    // One timer serves all flows, so the two calls must come in pairs and a flow must not start
    // within another.
    void documentModelWillRender(VXTarsinDocumentModel*) override { timer_.start(); }
    void documentModelDidRender(VXTarsinDocumentModel*) override { flowMilliseconds.push_back(double(timer_.nsecsElapsed()) / 1e6); }

private:
    QElapsedTimer timer_;
};

// Keeps the index next to the text model because the benchmark must later insert the same index
// object that the model was made with.
struct BookReferencesDocument {
    pf::Ref<VXTextModel> textModel;
    pf::Ref<VXIndex> index;
    BookPlan plan;
};

// Builds in the order of need: the styles and the note stream, then the soup with the index and
// its records, then the plan, whose marks name those records, and last the text model over all of
// them. The default style set comes from the global delegate, so the fixture must have been made
// before.
BookReferencesDocument buildBookReferencesDocument(const std::vector<BookChapter>& book)
{
    BookReferencesDocument document;
    BookSetup setup;
    setup.styleSet = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
    auto* noteStyle = dynamic_cast<VXNoteStyle*>(setup.styleSet->noteStylesArray()->styleAtIndex(0));
    setup.footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
    setup.headings = sampleHeadings();
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(setup.footnotes)}).get(), VXFloat::initWithNumber(200).get(),
        VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    auto soup = VXSoup::create();
    // A text of one letter is made only to read the attributes that the style set gives; an empty
    // text would have no index 0 to read.
    const pf::Ref<pf::Dictionary> characters =
        dictionaryByExtractingCharacterAttributes(tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                                                      QStringLiteral("x"), setup.styleSet.get(), VXParagraphDirection::leftToRight(),
                                                      VXTextLanguage::noneLanguage(), true, true)
                                                      ->attributesAtIndex(0, nullptr));
    document.index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        soup.get(), sampleParagraphs(QStringLiteral("Index"), characters.get()).get(),
        VXIndexStyle::defaultAttributesWithStyleSet(setup.styleSet.get()).get());
    std::vector<QString> recordIDs;
    for (size_t r = 0; r < kIndexRecords; ++r) {
        auto record = VXIndexRecord::indexRecordWithSoup(soup.get());
        // Even records are English and odd ones Hebrew, 100 of each, so the index has to sort and
        // set both scripts.
        const QString name = r % 2 ? QStringLiteral("מונח %1").arg(r) : QStringLiteral("Term %1").arg(r);
        record->setName(sampleParagraphs(name, characters.get()).get());
        document.index->addRecord(record.get());
        recordIDs.push_back(record->soupKey());
    }
    document.plan = planBook(book, recordIDs);
    // The soup here must be the one that holds the index and its records, and the streams must
    // include the stream the notes were made with.
    document.textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            bookReferencesMainText(document.plan, setup).get(), streams, setup.headings, setup.styleSet,
            VXBibliographySetup::setupWithStyleSet(setup.styleSet.get()), soup,
            pf::Array::withObjects({pf::Ref<pf::Object>(document.index)}).get(), VXStory::storyWithSoup(soup.get()), 0);
    return document;
}

struct BookReferencesFixture {
    std::vector<BookChapter> book;
    bool ready = false;

    BookReferencesFixture()
    {
        // The programs' start-up, then the sample maker's editing notes,
        // format and delegate over it.
        VXPreviewStartUp();
        sampleDocumentPrepareProgram();
        book = readBookChapters("book_references");
        ready = !book.empty();
    }
};

BookReferencesFixture& bookReferencesFixture()
{
    // Made at the first call and kept until the program ends, so the start-up runs once and not
    // before a benchmark asks for it.
    static BookReferencesFixture fixture;
    return fixture;
}

// Numbers the flows from 1: two flows of the step "open" give open_flow1_ms, open_flow2_ms and
// open_flows = 2.
void reportFlows(benchmark::State& state, const char* step, const std::vector<double>& flows)
{
    for (size_t i = 0; i < flows.size(); ++i)
        state.counters[QStringLiteral("%1_flow%2_ms").arg(QLatin1String(step)).arg(i + 1).toStdString()] = flows[i];
    state.counters[std::string(step) + "_flows"] = double(flows.size());
}

// What the first reference of each kind shows after the flows, as read:
// inline strings as their text, the closing marks left out.
QString firstReferencesShown(VXTarsinDocumentModel* model)
{
    // Only the concrete map is asked here to render a reference; with any other map the report
    // says so and the run goes on.
    auto* map = dynamic_cast<VXXRefMapConcrete*>(model->xrefMap());
    if (!map)
        return QStringLiteral("<no reference map>");
    const pf::AttributedString* text = model->mainTextString();
    const QString& characters = text->string();
    QStringList shown;
    const VXReference* previous = nullptr;
    for (qsizetype i = 0; i < characters.size() && shown.size() < 4; ++i) {
        if (characters[i] != QChar(VXReferenceCharacter))
            continue;
        auto* reference = pf::as<VXReference>(text->attributeAtIndex(kInlineReferenceKey, uint64_t(i), nullptr));
        // A reference fills as many characters as it renders, all with the same object, so the
        // later characters of its run are passed over by comparing with the one before.
        if (!reference || reference == previous)
            continue;
        previous = reference;
        const pf::Ref<pf::AttributedString> rendered =
            map->generateRenderedStringForReferenceSurroundingAttributes(reference, nullptr);
        QString readable;
        // A reference that renders to nothing gives an empty text. The conditional makes a
        // temporary string, which lives as long as the name bound to it.
        const QString& r = rendered ? rendered->string() : QString();
        for (qsizetype k = 0; k < r.size(); ++k) {
            // A character of this code is not readable itself: its text is the value of the
            // attribute at the same index.
            if (r[k] == QChar(0xF700))
                readable += pf::stringValue(rendered->attributeAtIndex(kInlineStringGlyphKey, uint64_t(k), nullptr));
            else if (r[k] != QChar(0xF41B) && r[k] != QChar(0xF41A))
                readable += r[k];
        }
        shown << QStringLiteral("%1 -> \"%2\"").arg(reference->xRefTargetID(), readable);
    }
    return shown.join(QStringLiteral("; "));
}

QString flowList(const std::vector<double>& flows)
{
    QStringList out;
    for (double f : flows)
        out << QString::number(f, 'f', 0);
    return out.join(QStringLiteral(", "));
}

// One run: the document opened and flowed until its references settle,
// then the contents and the index put in and the references settled again.
void BM_BookReferencesSettle(benchmark::State& state)
{
    BookReferencesFixture& fixture = bookReferencesFixture();
    if (!fixture.ready) {
        state.SkipWithError("no book");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        BookReferencesDocument document = buildBookReferencesDocument(fixture.book);
        FlowTimingOwner owner;
        // The model starts with an empty text in the book's style set; the book comes in with the
        // dictionary below.
        auto model = VXTarsinDocumentModel::initWithText(
            tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                QString(), document.textModel->styleSet(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(),
                true, true)
                .get(),
            VXTarsinLayoutServices::documentServices());
        // Set before loading, so a flow run by the load would be counted with the opening.
        model->setOwner(&owner);
        auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, document.textModel}});
        if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
            state.SkipWithError("the book did not load");
            return;
        }
        state.ResumeTiming();

        // Opened: every reference shows "#" until its target's page is known.
        long start = benchStartPeakMeasurement();
        QElapsedTimer timer;
        timer.start();
        // One call can run several flows; their number is seen only through the owner.
        model->flowTextAndUpdateXrefs();
        const double openMs = double(timer.nsecsElapsed()) / 1e6;
        const long openPeakKB = benchPeakAboveKB(start);
        const std::vector<double> openFlows = owner.flowMilliseconds;
        // Read now, since the insertions below change the page count.
        const uint64_t pagesBefore = model->lastFlowPageCount();
        // No changed items in the map means that another flow would have no reference to bring up
        // to date.
        const bool settledOpen = !model->xrefMap()->hasChangedItems();

        // The contents at the start and the index at the end, each flowing
        // the book as it goes in.
        owner.flowMilliseconds.clear();
        start = benchStartPeakMeasurement();
        timer.start();
        // An empty range at 0, so the contents go in before the first chapter and replace nothing.
        const bool contents = model->insertTOCAtLocation(VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get());
        model->flowTextAndUpdateXrefs();
        // Read after the contents went in, as they make the text longer; the index goes in before
        // the last character.
        const uint64_t end = model->mainTextString()->length() - 1;
        model->insertIndexAtLocationForDocumentIndex(VXDocumentTextRange::plainLocation(end).get(), document.index.get());
        // Splits the list of flows: those up to here came with the insertions, the rest with the
        // settling that follows. With 5 flows here and 7 at the end, 2 were needed to settle. The
        // time and the peak memory of the step cover both parts.
        const uint64_t insertFlows = owner.flowMilliseconds.size();
        model->flowTextAndUpdateXrefs();
        const double insertMs = double(timer.nsecsElapsed()) / 1e6;
        const long insertPeakKB = benchPeakAboveKB(start);
        const std::vector<double> settleFlows(owner.flowMilliseconds.begin() + qsizetype(insertFlows),
                                              owner.flowMilliseconds.end());
        const std::vector<double> allInsertFlows = owner.flowMilliseconds;
        // The timed part ends here, so the benchmark's own time holds the opening and the
        // insertions but not the building or the report.
        state.PauseTiming();

        const bool settledAfter = !model->xrefMap()->hasChangedItems();
        reportFlows(state, "open", openFlows);
        reportFlows(state, "settle_after_index", settleFlows);
        state.counters["pages_opened"] = double(pagesBefore);
        state.counters["pages_with_contents_and_index"] = double(model->lastFlowPageCount());
        state.counters["references"] = double(document.plan.references);
        state.counters["missing_targets"] = double(model->xrefMap()->allVirtualTargetKeys().size());
        state.counters["open_ms"] = openMs;
        state.counters["open_peak_MB"] = double(openPeakKB) / 1024;
        state.counters["contents_and_index_ms"] = insertMs;
        state.counters["contents_and_index_flows"] = double(allInsertFlows.size());
        state.counters["contents_and_index_peak_MB"] = double(insertPeakKB) / 1024;
        state.counters["process_peak_MB"] = double(benchMemoryStatusKB("VmHWM:")) / 1024;
        std::fprintf(stderr,
                     "book_references: %zu chapters, %zu notes, %zu bookmarks, %zu references, %zu index marks, %lu characters\n"
                     "  opened: %lu pages, %zu flows (%s ms), %s, %.0f ms, peak %.0f MB\n"
                     "  contents %s and index in: %lu pages, %zu flows (%s ms), then %zu to settle (%s ms), %s, %.0f ms, peak %.0f MB\n",
                     document.plan.chapters, document.plan.notes, document.plan.bookmarks, document.plan.references,
                     document.plan.marks, static_cast<unsigned long>(model->mainTextString()->length()),
                     static_cast<unsigned long>(pagesBefore), openFlows.size(), qPrintable(flowList(openFlows)),
                     settledOpen ? "settled" : "not settled", openMs, double(openPeakKB) / 1024, contents ? "put" : "NOT put",
                     static_cast<unsigned long>(model->lastFlowPageCount()), allInsertFlows.size() - settleFlows.size(),
                     qPrintable(flowList(std::vector<double>(allInsertFlows.begin(), allInsertFlows.begin() + qsizetype(insertFlows)))),
                     settleFlows.size(), qPrintable(flowList(settleFlows)), settledAfter ? "settled" : "not settled", insertMs,
                     double(insertPeakKB) / 1024);
        std::fprintf(stderr, "  shown: %s; missing targets: %zu\n", qPrintable(firstReferencesShown(model.get())),
                     model->xrefMap()->allVirtualTargetKeys().size());
        // The owner is local to this pass and the model was given its plain address, so the link
        // is cut before the two go away.
        model->setOwner(nullptr);
        state.ResumeTiming();
    }
}
// A single pass: the counters are assigned and not added up, so with more passes they would show
// only the last one.
BENCHMARK(BM_BookReferencesSettle)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the office suite on the same content, timed by its script.
void BM_OfficeBookReferences(benchmark::State& state)
{
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    QTemporaryDir work;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/book_references_office.py"), tool, work.path()});
        // Waits at most 30 minutes. The wait also fails when Python could not be started, and
        // leaving the function then destroys the process object, which kills a script that is
        // still running.
        if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // The last 400 bytes are shown because a Python traceback ends with the error itself.
            std::fprintf(stderr, "book_references: the office suite's run failed: %s\n",
                         process.readAllStandardError().right(400).constData());
            state.SkipWithError("the office suite, pandoc or python3-uno did not run");
            return;
        }
        const QString figures = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        std::fprintf(stderr, "book_references, office suite: %s\n", qPrintable(figures));
        // The script prints pairs separated by spaces. A pair like pages=1000 becomes a counter; a
        // word without "=", with two of them, or with a value that is no number is passed over and
        // seen only in the printed line.
        for (const QString& pair : figures.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList keyValue = pair.split(QLatin1Char('='));
            bool isNumber = false;
            // Asking for part 1 through value() gives an empty string where there is none, and
            // that does not count as a number.
            const double value = keyValue.value(1).toDouble(&isNumber);
            if (keyValue.size() == 2 && isNumber)
                state.counters[keyValue[0].toStdString()] = value;
        }
    }
}
// The benchmark's own time covers the script from start to end, so the steps are to be compared
// through the script's figures.
BENCHMARK(BM_OfficeBookReferences)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
