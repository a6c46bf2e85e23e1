// Copy and paste of table cells: the selection as a rectangular array of
// cell texts, and texts of any source broken into rows and cells.
#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "structure-operations/conversions/VXPlainTextExport.h"
#include "structure-operations/conversions/VXRTFTextImport.h"
#include "structure-operations/conversions/VXTableRowText.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXQuantizing.h"

#include "pf/Array.h"
#include "pf/FileWrapper.h"

namespace {

// Tag of the elements at both levels of a cell array: the rows in the array and the cell texts in
// each row.
const QString kElementTag = QStringLiteral("element");

// The document's notes are the context texts with notes are read in, for
// as long as one paste reads.
class NoteStreamContextScope {
public:
    explicit NoteStreamContextScope(VXNoteStreamContext* context) { VXNoteStream::setNoteStreamContext(context); }
    // Resets the context to null and does not bring back an earlier one, so scopes must not be
    // nested: the end of an inner scope would leave the outer one without its notes. As a
    // destructor it also runs on every early return of a paste and when a reader throws.
    ~NoteStreamContextScope() { VXNoteStream::setNoteStreamContext(nullptr); }
    // A copy would clear the context when the first of the two dies, while the other still counts
    // on it.
    NoteStreamContextScope(const NoteStreamContextScope&) = delete;
    NoteStreamContextScope& operator=(const NoteStreamContextScope&) = delete;
};

// Rows of at least one cell text each, every text ending in its
// end-of-text character; anything else is no cell array.
bool isRowArray(const pf::Array* rows)
{
    if (!rows || rows->count() == 0)
        return false;
    // Every row and cell is checked before the answer is true, because pasteRowArrayIntoSelection
    // casts them again without testing the results.
    for (const pf::Ref<pf::Object>& row : *rows) {
        auto* cells = pf::as<pf::Array>(row);
        if (!cells || cells->count() == 0)
            return false;
        for (const pf::Ref<pf::Object>& cell : *cells) {
            auto* text = pf::as<pf::AttributedString>(cell);
            // The length test has to come before back(), which needs a string that is not empty. A
            // text of U+0003 alone passes: it is an empty cell.
            if (!text || text->length() == 0 || text->string().back() != QChar(0x0003))
                return false;
        }
    }
    return true;
}

} // namespace

// Files each cell under the grid row where it begins, so a cell merged over several rows counts
// for its top row and the rows of the answer can differ in length. It relies on scanSelectedCells
// delivering the cells of one row together: tops 0, 0, 1 give a row of two cells and a row of one.
// The pointers are borrowed from the table's cells.
std::vector<std::vector<VXNewTableCell*>> VXTableEditorImp::selectionAsRowArrayOfCells()
{
    std::vector<std::vector<VXNewTableCell*>> rows;
    int64_t lastTop = -1;
    scanSelectedCells([&](VXNewTableCell* cell) {
        // The test for emptiness opens the first row whatever its top is; after that a change of
        // top opens the next.
        if (rows.empty() || cell->gridRect().origin.y != lastTop)
            rows.emplace_back();
        rows.back().push_back(cell);
        lastTop = cell->gridRect().origin.y;
    });
    return rows;
}

// Without a table the answer is an empty array and not null.
pf::Ref<pf::Array> VXTableEditorImp::selectionAsRowArrayOfStrings()
{
    auto rows = pf::MutableArray::create();
    VXEditableTable* table = tableRepresentation(false);
    if (!table)
        return rows;
    for (const auto& row : selectionAsRowArrayOfCells()) {
        auto texts = pf::MutableArray::create();
        // The texts leave rendered with their cell's resolved attributes.
        // pasteRowArrayIntoSelection reverses this with unrenderCellContents against the target
        // cell, so the two calls must be kept as a pair.
        for (VXNewTableCell* cell : row)
            texts->addObject(table->resolvedAttributesForCell(cell)->renderCellContents(cell->contents()));
        rows->addObject(texts);
    }
    return rows;
}

// The counterpart of rowsWithCellArrayDataEnvironment: a change of the format here needs the same
// change in the builders there.
QByteArray VXTableEditorImp::cellArrayDataWithRows(const pf::Array* rows)
{
    return VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(rows);
}

// Reads in two steps, bytes to package and package to rows. Each step catches its own exceptions,
// so bad data reaches the caller as null, the same answer as for data that holds no package.
pf::Ref<pf::Array> VXTableEditorImp::rowsWithCellArrayDataEnvironment(const QByteArray& data, pf::Object* environment)
{
    try {
        pf::Ref<pf::FileWrapper> package = VXXMLUnarchiver::fileWrapperFromKeyedArchiveData(data, nullptr);
        return package ? rowsWithCellArrayPackageEnvironment(package.get(), environment) : nullptr;
    } catch (const std::exception& e) {
        VXLog_imp(1, "%s unreadable cell array: %s", "rowsWithCellArrayData:", e.what());
        return nullptr;
    }
}

pf::Ref<pf::Array> VXTableEditorImp::rowsWithCellArrayPackageEnvironment(const pf::FileWrapper* package,
                                                                        pf::Object* environment)
{
    // Read from the inside out: the inner builder makes one row, an array of attributed strings,
    // and the outer one the array of those rows.
    auto builder = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
        VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXAttributedStringXMLBuilder(), kElementTag), kElementTag);
    try {
        pf::Ref<pf::Object> root =
            VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
                package, builder, environment);
        auto* rows = pf::as<pf::Array>(root);
        // An archive can be read without error and still hold something else, such as an empty row
        // or a text without its end mark. It is refused with null like an unreadable one; a root
        // that is no array arrives here as null, which isRowArray refuses too.
        return isRowArray(rows) ? pf::Ref<pf::Array>(rows) : nullptr;
    } catch (const std::exception& e) {
        VXLog_imp(1, "%s unreadable cell array: %s", "rowsWithCellArrayData:", e.what());
        return nullptr;
    }
}

// Offers the selection in several formats at once: the cell array, then the table object or rich
// text depending on the mode, and plain text in every case. With no table the pasteboard is left
// as it was, but a selection that yields no text clears it, so that an older copy is not pasted in
// its place.
void VXTableEditorImp::copyToPasteboardPlainTextOnly(VXTableCellPasteboard* pasteboard, bool plainTextOnly)
{
    VXEditableTable* table = tableRepresentation(false);
    if (!pasteboard || !table)
        return;
    pf::Ref<pf::Array> rows = selectionAsRowArrayOfStrings();
    // The rows joined into one text serve the rich text and plain text formats; the cell array is
    // written from the rows themselves.
    pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithRowArray(rows.get());
    if (!text) {
        pasteboard->clear();
        return;
    }
    VXTarsinDocumentModel* document = model_->documentModel();
    if (changeAuthor()) {
        // What is being tracked leaves with its changes accepted: others see
        // the text as it reads.
        text = attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
            VXRevisionSettling{.text = text.get(),
                               .accept = true,
                               .possibleBreakCharacters = 1,
                               .styleSet = document ? document->styleSet() : nullptr,
                               .configuration = document ? document->autotitleConfiguration() : nullptr,
                               .digInHooters = false,
                               .digInFloatingTextBoxes = false});
        // Accepting the changes can leave nothing, for example when all the selected text is a
        // tracked deletion. That is handled like a selection without text.
        if (!text || text->length() == 0) {
            pasteboard->clear();
            return;
        }
    }
    // Every early return lies above this line, so startAdd is matched by endAdd. A return added
    // further down would break the pair.
    pasteboard->startAdd();
    if (!plainTextOnly) {
        pasteboard->addDataForType(cellArrayDataWithRows(rows.get()), VXTarsinTableCellArrayPasteboardType);
        // In object mode the table itself is selected, so its own run of characters is cut out of
        // the document part's text and the row groups travel with it. Without a document there is
        // no such text, and in object mode neither this format nor rich text is added.
        if (objectMode_ && document) {
            const pf::Range run = tableRange()->fineRange();
            pf::Ref<pf::AttributedString> whole = document->stringForDocumentPart(tableRange()->documentPart());
            pasteboard->addDataForType(VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                                           whole->attributedSubstringFromRange(run), false, true),
                                       VXTarsinTableObjectPasteboardType);
        } else if (!objectMode_) {
            pasteboard->addDataForType(
                VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(text, false, true),
                VXTarsinRichTextPasteboardType);
        }
    }
    // Other programs read the rows as lines: the plain text writer the
    // text's own copies use turns the paragraph ends into line feeds.
    VXPlainTextExportRequest plain;
    plain.text = text.get();
    plain.autotitleConfiguration = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    pasteboard->addStringForType(VXPlainTextOfText(plain), VXPlainStringPasteboardType);
    pasteboard->endAdd();
}

// Takes the attributes of the first selected cell's text to stand for the whole selection. They
// are written under their XML names, which pasteAttributesOfType maps back with
// character_xmlToInternalMapping.
void VXTableEditorImp::copyCharacterAttributesToPasteboard(VXTableCellPasteboard* pasteboard)
{
    pf::Ref<pf::Dictionary> first = firstCellTextAttributes();
    if (!pasteboard || !first)
        return;
    pf::Ref<pf::Dictionary> named = translatedDictionaryWithMapping(
        dictionaryByExtractingCharacterAttributes(first.get()).get(), character_internalToXMLMapping());
    pasteboard->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(named.get()),
                               VXTableCharacterAttributesPasteboardType);
}

// Works like the character version, except that the keys go out untranslated; accordingly
// pasteAttributesOfType gives its paragraph builders no tag mapping.
void VXTableEditorImp::copyParagraphAttributesToPasteboard(VXTableCellPasteboard* pasteboard)
{
    pf::Ref<pf::Dictionary> first = firstCellTextAttributes();
    if (!pasteboard || !first)
        return;
    pasteboard->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(
                                   dictionaryByExtractingParagraphAttributes(first.get()).get()),
                               VXTableParagraphAttributesPasteboardType);
}

// The copy has to read the selection before clear() changes it.
void VXTableEditorImp::cutToPasteboard(VXTableCellPasteboard* pasteboard)
{
    copyToPasteboardPlainTextOnly(pasteboard, false);
    clear();
}

// Picks one type from the pasteboard and brings it into one of two forms: rows of cell texts,
// which replace contents, or attributes, which change the formatting of the text already there.
// False means that nothing was pasted.
bool VXTableEditorImp::pasteFromPasteboard(VXTableCellPasteboard* pasteboard)
{
    VXEditableTable* table = tableRepresentation(false);
    if (!pasteboard || !table)
        return false;
    VXTarsinDocumentModel* document = model_->documentModel();
    // The list runs from the type that keeps rows and cells down to those that carry attributes
    // alone. Plain text is not in it: it is asked for last, when none of these types matched.
    const QString type = pasteboard->availableTypeFromArray(
        {VXTarsinTableCellArrayPasteboardType, VXTarsinRichTextPasteboardType, VXRTFPasteboardType,
         VXTableCharacterAttributesPasteboardType, VXTableParagraphAttributesPasteboardType});
    NoteStreamContextScope notes(document->noteStreamContainer());
    pf::Ref<pf::AttributedString> text;
    if (type == VXTarsinTableCellArrayPasteboardType) {
        // A cell array that cannot be read is refused: the table stays as
        // it was and the caller hears that nothing was pasted.
        std::optional<QByteArray> data = pasteboard->dataForType(type);
        pf::Ref<pf::Array> rows = data ? rowsWithCellArrayDataEnvironment(*data, document->styleEnvironment()) : nullptr;
        return rows && pasteRowArrayIntoSelection(rows.get());
    }
    // The first selected cell's language goes to the RTF and plain text conversions; it is null
    // when there is no such cell.
    pf::Ref<pf::Dictionary> first = firstCellTextAttributes();
    VXTextLanguage* language = first ? resolveTextLanguage(first.get()) : nullptr;
    if (type == VXTarsinRichTextPasteboardType) {
        std::optional<QByteArray> data = pasteboard->dataForType(type);
        text = data ? VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(
                          *data, document->styleEnvironment(), true)
                    : nullptr;
    } else if (type == VXRTFPasteboardType) {
        std::optional<QByteArray> data = pasteboard->dataForType(type);
        if (!data)
            return false;
        text = tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            *data, document->styleEnvironment()->styleContext(), document->noteStreamContainer(),
            document->annotationsAuthor(), language);
    } else if (type == VXTableCharacterAttributesPasteboardType || type == VXTableParagraphAttributesPasteboardType) {
        // Attributes have no rows to break into, so this branch leaves before the common end of
        // the text types.
        return pasteAttributesOfType(pasteboard, type);
    } else if (std::optional<QString> plain = pasteboard->plainString()) {
        VXParagraphDirection* direction = table->tableDefinition() ? table->tableDefinition()->direction() : nullptr;
        text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            stringByConvertingNewlinesAndStrippingGarbage(*plain), document->styleSet(), direction, language, false, true);
    } else {
        return false;
    }
    // Rich text, RTF and plain text meet here and are broken into rows and cells. A text that
    // could not be read is null and ends as false, with the table unchanged.
    pf::Ref<pf::Array> rows = text ? breakTarsinStringIntoRowArray(text.get()) : nullptr;
    return rows && rows->count() > 0 && pasteRowArrayIntoSelection(rows.get());
}

// Applies copied attributes to the selected texts. They are read completely before the first text
// is touched, so missing or unreadable data answers false and changes nothing.
bool VXTableEditorImp::pasteAttributesOfType(VXTableCellPasteboard* pasteboard, const QString& type)
{
    std::optional<QByteArray> data = pasteboard->dataForType(type);
    if (!data)
        return false;
    VXTarsinDocumentModel* document = model_->documentModel();
    const bool character = type == VXTableCharacterAttributesPasteboardType;
    auto builder = character ? VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                                   character_attributeXMLBuilders(), character_xmlToInternalMapping())
                             : VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders());
    pf::Ref<pf::Dictionary> attributes;
    try {
        attributes = pf::dynamicCast<pf::Dictionary>(
            VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
                *data, builder, document->styleEnvironment()));
    } catch (const std::exception& e) {
        // The exception ends here; attributes is still null, and the test below turns that into a
        // refused paste.
        VXLog_imp(1, "%s unreadable attributes: %s", "pasteFromPasteboard:select:", e.what());
    }
    if (!attributes)
        return false;
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    // The author is passed on so that the replacement can be tracked; it is null while changes are
    // not. In the paragraph call the three flags are, in order: associated character style not
    // applied, smart character style application on, list attributes not cleared.
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        if (character)
            replaceCharacterAttributesRangeAutotitleConfigurationChangeAuthor(text, attributes.get(), range, autotitles, author);
        else
            replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
                text, attributes.get(), range, autotitles, false, true, false, author);
    });
    return true;
}

// Pairs pasted and selected cells by position and writes as far as both reach; the table does not
// grow and nothing is repeated. Three pasted rows of two cells on a selection of two rows of three
// fill two cells in each selected row: the third pasted row is dropped and the third cell of each
// row keeps its text.
bool VXTableEditorImp::pasteRowArrayIntoSelection(const pf::Array* rows)
{
    // Rows from breakTarsinStringIntoRowArray have not been checked before, unlike those from a
    // cell array. The casts in the loop depend on this test.
    if (!isRowArray(rows))
        return false;
    const std::vector<std::vector<VXNewTableCell*>> target = selectionAsRowArrayOfCells();
    if (target.empty())
        return false;
    // True is passed where the table is about to be changed; the methods that just read it pass
    // false.
    VXEditableTable* table = tableRepresentation(true);
    const size_t rowCount = std::min(target.size(), size_t(rows->count()));
    for (size_t i = 0; i < rowCount; ++i) {
        auto* pasted = pf::as<pf::Array>(rows->objectAtIndex(i));
        // Taken anew for each row, as merged cells make rows of different length.
        const size_t cellCount = std::min(target[i].size(), size_t(pasted->count()));
        for (size_t j = 0; j < cellCount; ++j) {
            VXNewTableCell* cell = target[i][j];
            auto* text = pf::as<pf::AttributedString>(pasted->objectAtIndex(j));
            cell->contents()->setAttributedString(table->resolvedAttributesForCell(cell)->unrenderCellContents(text).get());
        }
    }
    // The loop changes the editable table; the flush hands all cells over to the model in one
    // step. The status follows after it, so that the owner sees the finished table.
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
    return true;
}
