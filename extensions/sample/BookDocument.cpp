/*
 * Turns the JSON of a book into a saved document in two passes. The first reads the chapters into
 * one plain string in which a single character holds the place of each heading, note and table,
 * and records where these stand. The second gives that string its attributes and swaps the
 * placeholders, last to first, for runs that carry the real objects. It runs as a callback of the
 * sample's writer, which supplies styles, note stream and headings and does the saving.
 */
#include "extensions/sample/BookDocument.h"

#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleMainText.h"

#include "foundation/records/VXGridRecords.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Array.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

using BookTable = std::vector<std::vector<QString>>;

// Where an object of the book stands in its plain text: one private-use
// character that the object's run replaces once the text has its attributes.
struct BookObject {
    enum Kind { Heading, Note, Table } kind;
    uint64_t offset;
    QString text;      // the heading's title or the note's text
    BookTable table;
};

struct BookText {
    QString plain;
    std::vector<BookObject> objects;
    std::vector<pf::Range> rightToLeftParagraphs;
};

// Placeholders are found by their recorded offsets, not by searching, so the same character in a
// book's own words is left alone.
constexpr QChar kObjectToken(0xE000);

class BookTextBuilder {
public:
    void startChapter(const QString& title)
    {
        // The first chapter finds the text empty and gets no break. With a first chapter of a
        // heading and the paragraph "Hi", the text is 5 characters long, the form feed lands at 5
        // and the second heading's placeholder at 6.
        if (!text_.plain.isEmpty())
            text_.plain += QLatin1Char('\f');
        addObject({BookObject::Heading, 0, title, {}});
        text_.plain += QLatin1Char('\r');
    }

    void addParagraph(const QString& paragraph, const QString& note)
    {
        // Taken before anything is appended, so that the range covers the words, the note's
        // placeholder and the paragraph break: ten characters with a note, starting at 2, give a
        // start of 2 and a length of 12.
        const uint64_t start = uint64_t(text_.plain.size());
        text_.plain += paragraph;
        if (!note.isEmpty())
            addObject({BookObject::Note, 0, note, {}});
        text_.plain += QLatin1Char('\r');
        if (bookParagraphStartsRightToLeft(paragraph))
            text_.rightToLeftParagraphs.push_back(pf::makeRange(start, uint64_t(text_.plain.size()) - start));
    }

    void addTable(BookTable rows)
    {
        addObject({BookObject::Table, 0, QString(), std::move(rows)});
        text_.plain += QLatin1Char('\r');
    }

    // The last paragraph ends the text without a paragraph break of its own.
    BookText finish()
    {
        if (text_.plain.endsWith(QLatin1Char('\r')))
            text_.plain.chop(1);
        return std::move(text_);
    }

private:
    void addObject(BookObject object)
    {
        // Read before the placeholder is appended, which makes it the placeholder's own index.
        // Appending in text order also keeps the objects sorted by offset, as the backward walk in
        // bookMainText needs.
        object.offset = uint64_t(text_.plain.size());
        text_.plain += kObjectToken;
        text_.objects.push_back(std::move(object));
    }

    BookText text_;
};

bool readBook(const QByteArray& json, BookText* book, QString* problem)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A failed parse gives a null document, which is not an object, so this one test catches
    // broken JSON as well as JSON without the list; the parse error tells them apart.
    if (!document.isObject() || !document.object().value(QStringLiteral("chapters")).isArray()) {
        *problem = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("no list of chapters");
        return false;
    }
    BookTextBuilder builder;
    // Below this level nothing is refused: a missing or mistyped value reads as an empty string,
    // array or object, so a chapter without a title gets an empty heading.
    for (const QJsonValue& chapterValue : document.object().value(QStringLiteral("chapters")).toArray()) {
        const QJsonObject chapter = chapterValue.toObject();
        builder.startChapter(chapter.value(QStringLiteral("title")).toString());
        for (const QJsonValue& blockValue : chapter.value(QStringLiteral("blocks")).toArray()) {
            const QJsonObject block = blockValue.toObject();
            if (block.contains(QStringLiteral("table"))) {
                BookTable rows;
                for (const QJsonValue& row : block.value(QStringLiteral("table")).toArray()) {
                    rows.emplace_back();
                    for (const QJsonValue& cell : row.toArray())
                        rows.back().push_back(cell.toString());
                }
                builder.addTable(std::move(rows));
            } else {
                builder.addParagraph(block.value(QStringLiteral("p")).toString(),
                                     block.value(QStringLiteral("note")).toString());
            }
        }
    }
    *book = builder.finish();
    return true;
}


pf::Ref<pf::AttributedString> objectRun(const BookObject& object, const pf::Dictionary* around, VXNoteStream* footnotes,
                                        const VXAutotitleConfiguration* headings)
{
    // Text inside the object takes only the character attributes of the surroundings, while the
    // run that stands in the main text is made with all of them.
    switch (object.kind) {
    case BookObject::Heading:
        return sampleHeading(QStringLiteral("chapter"), object.text, dictionaryByExtractingCharacterAttributes(around).get(),
                             headings)
            ->modelString(around);
    case BookObject::Note:
        return VXNote::initWithTextStreamRuntimeID(sampleParagraphs(object.text, around).get(), footnotes, 0)
            ->modelString(around);
    case BookObject::Table:
        return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
            bookTableRowGroups(object.table, dictionaryByExtractingCharacterAttributes(around).get()), around);
    }
    // Each kind returns above. A new kind needs a case of its own, or bookMainText would insert a
    // null run.
    return nullptr;
}

pf::Ref<pf::MutableAttributedString> bookMainText(const BookText& book, const VXStyleSet* styleSet,
                                                  VXNoteStream* footnotes, const VXAutotitleConfiguration* headings)
{
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    book.plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true,
                    true)
                    ->mutableCopy();
    // Directions go on first, while the ranges still match the text; the attributes read for an
    // object below then hold its paragraph's direction too.
    for (const pf::Range& paragraph : book.rightToLeftParagraphs)
        text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), paragraph);
    // From the end, so that the offsets of the objects before stay true.
    for (auto object = book.objects.rbegin(); object != book.objects.rend(); ++object) {
        pf::Ref<pf::Dictionary> around =
            dictionaryByRemovingInlineAttributes(text->attributesAtIndex(object->offset, nullptr), true);
        text->deleteCharactersInRange(pf::makeRange(object->offset, 1));
        text->insertAttributedStringAtIndex(objectRun(*object, around.get(), footnotes, headings).get(), object->offset);
    }
    return text;
}

} // namespace

bool bookDocumentWriteToPath(const QByteArray& bookJSON, const QString& path, pf::Ref<pf::Error>* outError)
{
    BookText book;
    QString problem;
    if (!readBook(bookJSON, &book, &problem)) {
        pf::setError(outError, pf::Error::make(QStringLiteral("BookDocument"), 1,
                                               QStringLiteral("The book is not a book's JSON: %1.").arg(problem)));
        return false;
    }
    // The note stream exists only inside the writer, so the text is made in a callback. It
    // captures the book by reference, which holds because the writer calls it before returning.
    return sampleWriteDocument(
        samplePlainStyling(), [&](const VXStyleSet* styleSet, VXNoteStream* footnotes, const VXAutotitleConfiguration* headings) {
            return bookMainText(book, styleSet, footnotes, headings);
        },
        nullptr, path, outError);
}

bool bookParagraphStartsRightToLeft(const QString& paragraph)
{
    // Digits, spaces and punctuation are passed over: "(1) " before a Hebrew word still gives
    // true, while a Latin letter before it gives false.
    for (QChar c : paragraph) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirL)
            return false;
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

VXTableRowGroupArray bookTableRowGroups(const std::vector<std::vector<QString>>& rows, const pf::Dictionary* characters)
{
    // Starts at 1, so that rows without cells still get a column. Rows of 3 and 2 cells give 3
    // columns, and the second row's last cell is filled with empty text.
    size_t columns = 1;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(columns, 140)).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (uint64_t row = 0; row < rows.size(); ++row) {
        auto cells = pf::MutableArray::create();
        for (size_t column = 0; column < columns; ++column) {
            const QString contents = column < rows[row].size() ? rows[row][column] : QString();
            // The grid row is 0 in each cell because a group holds a single row; the row's place
            // in the table goes to the group below.
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(column, 0, 1, 1), sampleParagraphs(contents, characters).get(), nullptr));
        }
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, rows.size()));
    }
    return table;
}
