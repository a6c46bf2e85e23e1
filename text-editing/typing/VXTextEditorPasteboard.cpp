// Copy, cut and paste by type: the selection goes on a pasteboard as the
// system's rich text, RTF and plain text together; a paste takes the first
// type offered in a fixed order of preference, converts it to model text,
// filters it to what the text part allows and inserts it as typing does.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/attributes/VXSectionEditorImp.h"
#include "text-editing/pasteboard/VXHTMLPasteReader.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXImageData.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"
#include "structure-operations/conversions/VXRTFTextImport.h"
#include "structure-operations/conversions/VXPlainTextExport.h"
#include "structure-operations/conversions/VXHTMLTextExport.h"
#include "structure-operations/conversions/VXRTFTextExport.h"
#include "structure-operations/maintenance/VXFlattening.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "structures/objects/VXTextBox.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"
#include "unicode/database/VXUDB.h"

#include "pf/Set.h"

#include <QUrl>

namespace {

// The keys under which the archived dictionaries of a copied citation and
// of image data hold their object.
const QString kCitationPasteboardKey = QStringLiteral("citation");
const QString kImageDataPasteboardKey = QStringLiteral("image-data");

// A pasteboard as the image and object readers of the model read one.
class PasteboardImageReading : public VXImagePasteboardReading {
public:
    // The pasteboard is borrowed, not owned, so a reading must not outlive the paste that made it.
    explicit PasteboardImageReading(const VXPasteboard* pasteboard) : pasteboard_(pasteboard) {}
    bool offersType(const QString& type) const override { return !pasteboard_->availableTypeFromArray({type}).isEmpty(); }
    // A type without data reads as an empty array, so the readers cannot tell the two apart.
    QByteArray dataForType(const QString& type) const override { return pasteboard_->dataForType(type).value_or(QByteArray()); }
    // Local files only: a file URL of another host names nothing here.
    QStringList fileNames() const override
    {
        QStringList files;
        // Several files come as one string with a URL on each line. Empty lines are skipped, and
        // trimming drops a carriage return left by a CR LF ending.
        const std::optional<QString> urls = pasteboard_->stringForType(VXFileURLPboardType);
        for (const QString& line : urls ? urls->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList()) {
            const QUrl url(line.trimmed());
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
        return files;
    }

private:
    const VXPasteboard* pasteboard_;
};


// What a paste takes at most: beyond it the text would not be edited at
// a useful pace, and the refusal leaves the document as it was.
constexpr qsizetype kMaximumPastedCharacters = 32 * 1024 * 1024;

// Every digging place but citations (1024 | … | 1, less 8).
constexpr int32_t kAllDiggingPlacesButCitations = 2039;

// Gives the comments on one character. An offset at or past the end, or a character without
// comments, gives an empty array and not null, so callers may count it directly.
pf::Ref<pf::Array> annotationsAt(const pf::AttributedString* text, uint64_t offset)
{
    auto* set = offset < text->length() ? pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, offset, nullptr))
                                        : nullptr;
    return set ? set->allObjects() : pf::Array::create();
}

// True at the first paragraph or section break; an empty string holds none.
bool holdsBreak(const QString& s)
{
    for (QChar c : s)
        if (VXUDBCharacterIsParagraphBreak(c.unicode()) || VXUDB_IsSectionBreak(c.unicode()))
            return true;
    return false;
}

} // namespace

// ---- copy ----

QString VXTextEditor::convertTarsinStringToPlainTextContainesParagraphBreaks(const pf::AttributedString* text,
                                                                             bool breaks)
{
    VXPlainTextExportRequest request;
    request.text = text;
    request.autotitleConfiguration = owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr;
    // List attributes are asked for when the copied text holds a break; a piece from inside one
    // paragraph goes out without them.
    request.listAttributes = breaks;
    return VXPlainTextOfText(request);
}

void VXTextEditor::copyToPasteboardPlainTextOnlyAppendSectionBreakAtEOT(VXPasteboard* pasteboard, bool plainTextOnly,
                                                                        bool appendSectionBreakAtEOT)
{
    VXString* string = stringModel();
    if (!pasteboard || !string)
        return;
    const pf::Range selection = selectedRange();
    // An empty selection, or one that runs past the text, empties the pasteboard; what was copied
    // earlier does not stay on it.
    if (selection.length == 0 || pf::maxRange(selection) > string->length()) {
        pasteboard->clear();
        return;
    }
    const pf::AttributedString* whole = string->attributedString();
    pf::Ref<pf::AttributedString> text = string->attributedSubstringFromRange(selection);
    // Comments that run on outside the copied range are not copied.
    pf::Ref<pf::Array> before = selection.location > 0 ? annotationsAt(whole, selection.location - 1) : pf::Array::create();
    // The characters just outside both edges tell which comments may cross them: for selection {5,
    // 4} these are offsets 4 and 9. At the start of the text there is no character before, hence
    // the empty array above.
    pf::Ref<pf::Array> after = annotationsAt(whole, pf::maxRange(selection));
    if (before->count() > 0 || after->count() > 0)
        text = stringByRemovingSplitAnnotationsAtStartEnd(text.get(), before.get(), after.get());
    if (changeAuthor()) {
        // What tracking keeps aside is copied as if every revision were taken.
        uint16_t breaks = 7;
        // The value is a set of bits, all three on at first. Without page and section attributes 7
        // - 6 leaves 1, without paragraphs 7 - 1 leaves 6, and without both nothing is left. Each
        // subtraction takes off bits that are still set, so their order does not matter.
        if (!pageAndSectionAttributes_)
            breaks -= 6;
        if (!allowParagraphs_)
            breaks -= 1;
        VXDocumentStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
        text =
            attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
                VXRevisionSettling{.text = text.get(),
                                   .accept = true,
                                   .possibleBreakCharacters = breaks,
                                   .styleSet = environment ? environment->styleSet() : nullptr,
                                   .configuration = owner_->autotitleConfigurationForTextEditor(this),
                                   .digInAutotitles = true,
                                   .digInHooters = false,
                                   .digInFloatingTextBoxes = false,
                                   .digInInlines = true});
    }
    // Settling the revisions can leave nothing, as when the selection held just deleted text; that
    // is treated like an empty selection.
    if (!text || text->length() == 0) {
        pasteboard->clear();
        return;
    }
    // Breaks are looked for in the settled text, so one that went with a revision no longer
    // counts.
    const bool breaks = holdsBreak(text->string());
    // The types added from here to endAdd describe the same selection; a later paste picks one of
    // them by its own order of preference.
    pasteboard->startAdd();
    if (!plainTextOnly) {
        // The model's own archive may get an extra section break, so it is kept apart from the
        // text that RTF, HTML and plain text are made from.
        pf::Ref<pf::AttributedString> archived = text;
        // The break is added when the selection stops just before the last character of the
        // string: with 20 characters, {12, 7} ends at 19 and qualifies. It takes the attributes of
        // the last copied character, so the section it closes keeps them.
        if (appendSectionBreakAtEOT && pf::maxRange(selection) == string->length() - 1) {
            auto withBreak = text->mutableCopy();
            withBreak->appendAttributedString(pf::AttributedString::create(
                QString(QChar(VXSectionBreakCharacter)), pf::Ref<pf::Dictionary>(text->attributesAtIndex(text->length() - 1, nullptr))).get());
            archived = withBreak;
        }
        // The two flags tell the archive whether this text part has pages and sections, and
        // paragraphs and lists, to write.
        pasteboard->addDataForType(VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                                       archived, pageAndSectionAttributes_, allowParagraphs_),
                                   VXTarsinPasteboardType);
        // Other programs read RTF when a writer is registered.
        if (VXRTFTextExport::registeredWriter()) {
            VXRTFTextExportRequest request;
            request.text = text.get();
            request.autotitleConfiguration = owner_ ? const_cast<VXAutotitleConfiguration*>(
                                                          owner_->autotitleConfigurationForTextEditor(this))
                                                    : nullptr;
            const QByteArray rtf = rtfDataWithTarsinAttributedString(request);
            // An empty result is not added, so that no program is offered an RTF type with nothing
            // behind it.
            if (!rtf.isEmpty())
                pasteboard->addDataForType(rtf, VXRTFPboardType);
        }
        // Mail programs and browsers read HTML.
        if (VXHTMLTextExport::registeredWriter()) {
            VXDocumentStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
            const QByteArray html = htmlDataWithTarsinAttributedString(
                {.text = text.get(),
                 .styleSet = environment ? environment->styleSet() : nullptr,
                 .autotitleConfiguration = owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr});
            if (!html.isEmpty())
                pasteboard->addDataForType(html, VXHTMLPboardType);
        }
    }
    // Plain text goes on in both modes; with plainTextOnly it is the one text type offered.
    pasteboard->addStringForType(convertTarsinStringToPlainTextContainesParagraphBreaks(text.get(), breaks),
                                 VXPasteboardTypeString);
    // The smart type carries no data. The paste methods ask whether it is offered, and its
    // presence alone makes them consider extra spaces.
    if (selection_->isSmart())
        pasteboard->addDataForType(QByteArray(), VXSmartPastePboardType);
    pasteboard->endAdd();
    clearTypingSequance();
}

bool VXTextEditor::canCut()
{
    // Without an owner there is nobody to allow editing, so cutting is off.
    return selection_->isRange() && owner_ && owner_->editingEnabledForTextEditor(this);
}

// True when the selection covers one citation exactly, which copy and cut then put on the
// pasteboard as an object and not as text.
bool VXTextEditor::selectionIsCitation() const
{
    VXString* string = stringModel();
    if (!string || !selection_->isRange())
        return false;
    const pf::Range selected = selection_->asNSRange();
    if (selected.location >= string->length() ||
        !string->attributedString()->attributeAtIndex(kInlineExternalCitationKey, selected.location, nullptr))
        return false;
    // Both ends must agree: with a citation at {8, 1}, a selection of {8, 3} starts on it but is
    // copied as text.
    const pf::Range citation = getCitationRangeAtOffset(string->attributedString(), selected.location);
    return citation.location == selected.location && citation.length == selected.length;
}

void VXTextEditor::copyToPasteboard(VXPasteboard* pasteboard)
{
    if (selectionIsCitation())
        copyCitationToPasteboard(pasteboard);
    else
        copyToPasteboardPlainTextOnlyAppendSectionBreakAtEOT(pasteboard, false, false);
}

void VXTextEditor::cutToPasteboard(VXPasteboard* pasteboard)
{
    VXString* string = stringModel();
    if (!pasteboard || !string || !selection_->isRange())
        return;
    // The citation is written before it is deleted, because the copy reads it from the text at the
    // selection.
    if (selectionIsCitation()) {
        copyCitationToPasteboard(pasteboard);
        deleteTextAtSelectionForwardSmartAtomic(false, true, true);
        clearTypingSequance();
        return;
    }
    // A whole final section cut comes back as a section when pasted.
    const pf::Range selection = selectedRange();
    // The last character of the string stays outside a cut of the final section. With 30
    // characters this is offset 29, and {12, 17} is the whole final section if a section break
    // stands at 11 and offset 29 carries a section tag. The copy then gets a section break of its
    // own, since the selection holds none at its end.
    const uint64_t end = string->length() - 1;
    const bool finalSection =
        pf::maxRange(selection) == end &&
        (selection.location == 0 || VXUDB_IsSectionBreak(string->getCharacterAtIndex(selection.location - 1))) &&
        string->attributedString()->attributeAtIndex(kSectionTagKey, end, nullptr) != nullptr;
    // Copying must come first: the deletion changes both the text and the selection that the copy
    // reads.
    copyToPasteboardPlainTextOnlyAppendSectionBreakAtEOT(pasteboard, false, finalSection);
    deleteTextAtSelectionForwardSmartAtomic(false, true, true);
    clearTypingSequance();
}

// Deletes the selection and returns the part of its extent that lies beyond the range the deletion
// reports. For extent {10, 5}, a reported {10, 5} gives {15, 0}, while {10, 0} gives {10, 5}. With
// nothing selected it returns an empty range at the caret.
pf::Range VXTextEditor::clear()
{
    // The extent has to be read before the deletion moves the selection. A smart selection may
    // reach further than what is selected, so its own range is asked for.
    const pf::Range extent = selection_->isSmart() ? selection_->rangeForSmartDelete() : selectedRange();
    if (extent.length == 0)
        return pf::makeRange(selection_->lowerOffset(), 0);
    const pf::Range deleted = deleteTextAtSelectionForwardSmartAtomic(false, selection_->isSmart(), true);
    const uint64_t visibleEnd = deleted.location + deleted.length;
    const uint64_t extentEnd = pf::maxRange(extent);
    // The offsets are unsigned; without the comparison a deletion reaching past the extent would
    // give a huge length.
    return pf::makeRange(visibleEnd, extentEnd > visibleEnd ? extentEnd - visibleEnd : 0);
}

// ---- paste ----

void VXTextEditor::filterMutableAttributedStringForPaste(pf::MutableAttributedString* text)
{
    if (!text)
        return;
    // A text part that takes inlines of both kinds and paragraphs can hold the pasted text as it
    // is.
    if (allowNormalInlines_ && allowCustomInlines_ && allowParagraphs_)
        return;
    // Where normal inlines are not allowed, citations are flattened too: 2039 | 8 is 2047, every
    // place. Where they are allowed the mask is 0 and no place is flattened.
    const int32_t mask = allowNormalInlines_ ? 0 : kAllDiggingPlacesButCitations | 8;
    // The one fixed false keeps comments in the pasted text; the other flags are the part's
    // permissions turned round.
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
        text, mask, !allowNormalInlines_, !allowCustomInlines_, false, !allowParagraphs_);
}

void VXTextEditor::addSmartPasteSpaces(pf::MutableAttributedString* text, bool spaceBefore, bool spaceAfter)
{
    if (!text || text->length() == 0 || (!spaceBefore && !spaceAfter))
        return;
    // The spaces take the look of the first pasted character without its inline attributes; with
    // them, a space beside an inline object would be marked as part of that object.
    pf::Ref<pf::Dictionary> first = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(0, nullptr), false);
    if (spaceBefore)
        text->insertAttributedStringAtIndex(pf::AttributedString::create(QStringLiteral(" "), first).get(), 0);
    // After a final paragraph break a space would open the next paragraph, so none is added there.
    const char16_t last = text->string().back().unicode();
    if (spaceAfter && !VXUDBCharacterIsParagraphBreak(last))
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" "), first).get());
}

// The last step of the pastes that carry attributes. It also returns true when the filter leaves
// nothing to insert or the text is null: the type was dealt with, and the caller looks for no
// other.
bool VXTextEditor::insertPastedTextSelect(pf::MutableAttributedString* text, bool select)
{
    filterMutableAttributedStringForPaste(text);
    if (text && text->length() > 0)
        insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
            text, true, select, true, false, true);
    triggerSpellingMarksUpdate();
    return true;
}

// Tries the types from the most specific to the plainest: citation, link, the model's own text,
// attributes for a facet, objects, RTF, image, HTML, plain text. The steps tested by their result
// (citation, link, facets, objects, image) let the next one try when they fail. For the types
// tested by being offered, the first one found decides, and its failure is the result of the whole
// paste.
bool VXTextEditor::pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    if (!pasteboard)
        return false;
    // Citations come before any text because a copied citation also carries a plain "{…}" string,
    // which would otherwise go in as mere characters.
    if (pasteCitationFromPasteboard(pasteboard) || pasteLinkFromPasteboard(pasteboard))
        return true;
    const QString rich = pasteboard->availableTypeFromArray({VXTarsinPasteboardType, VXTarsinTableObjectPasteboardType});
    if (!rich.isEmpty())
        return pasteTarsinStringFromPasteboardKeySelect(pasteboard, rich, select);
    // The loop runs over a copy: a facet that changes the editor's map while pasting cannot upset
    // the iteration, and the references in the copy keep the facets alive.
    const std::map<QString, pf::Ref<VXAttributesEditor>> facets = attributeEditors_;
    for (const auto& [key, facet] : facets)
        if (facet->tryToPasteRelevantAttributesFromPasteboard(pasteboard, key))
            return true;
    if (pasteObjectFromPasteboardSelect(pasteboard, select))
        return true;
    // RTF is taken before images, so a pasteboard that offers both pastes as text; HTML has to
    // wait until no image could be read.
    if (!pasteboard->availableTypeFromArray({VXRTFPboardType}).isEmpty())
        return pasteRTFFromPasteboardSelect(pasteboard, select);
    if (pasteImageFromPasteboardSelect(pasteboard, select))
        return true;
    if (!pasteboard->availableTypeFromArray({VXHTMLPboardType}).isEmpty())
        return pasteHTMLFromPasteboardSelect(pasteboard, select);
    if (pasteboard->plainString())
        return pastePlainTextFromPasteboardSelect(pasteboard, select);
    if (owner_)
        owner_->beepForTextEditor(this);
    return false;
}

bool VXTextEditor::pasteTarsinStringFromPasteboardKeySelect(VXPasteboard* pasteboard, const QString& key, bool select)
{
    std::optional<QByteArray> data = pasteboard ? pasteboard->dataForType(key) : std::nullopt;
    VXDocumentStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
    pf::Ref<pf::AttributedString> decoded =
        data ? VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(*data, environment,
                                                                                                        true)
             : nullptr;
    // A null pasteboard, a type without data and data that cannot be decoded all end here. Below
    // this point the pasteboard is known to exist, because the data came from it.
    if (!decoded) {
        VXLog_imp(1, "%s: the pasteboard's %s data is not a text of ours", "-[VXTextEditor pasteTarsinStringFromPasteboard:key:select:]",
                  key);
        if (owner_)
            owner_->beepForTextEditor(this);
        return false;
    }
    pf::Ref<pf::MutableAttributedString> text = decoded->mutableCopy();
    const bool table = key == VXTarsinTableObjectPasteboardType;
    bool spaceBefore = false, spaceAfter = false;
    // Whether spaces are needed depends on the selection's surroundings and the pasted string, so
    // this is asked before the text is altered.
    if (!pasteboard->availableTypeFromArray({VXSmartPastePboardType}).isEmpty())
        selection_->smartPasteShouldAddSpaceBeforeSpaceAfterString(&spaceBefore, &spaceAfter, text->string());
    VXString* string = stringModel();
    const pf::Range selection = selectedRange();
    bool breakBefore = false, breakAfter = false;
    // A table has to stand in paragraphs of its own. Pasted in the middle of a paragraph it needs
    // a break on both sides; right after a paragraph break it needs none before. At the last
    // character none is added after: with 20 characters and the caret at 19, the test 19 < 19
    // fails.
    if (table && string) {
        breakBefore = selection.location > 0 &&
                      !VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(selection.location - 1));
        breakAfter = pf::maxRange(selection) < string->length() - 1 &&
                     !VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(pf::maxRange(selection)));
    }
    // Spaces go in first, and a side that asked for one gets no break, so the two do not stand
    // together.
    addSmartPasteSpaces(text.get(), spaceBefore, spaceAfter);
    if (table && text->length() > 0) {
        // The break before the table closes the paragraph already in the document, so it takes the
        // attributes of the character before the selection. The break after closes the pasted part
        // and takes the attributes of the pasted text's start. Both go without inline attributes.
        pf::Ref<pf::Dictionary> first = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(0, nullptr), false);
        if (breakBefore && !spaceBefore)
            text->insertAttributedStringAtIndex(
                pf::AttributedString::create(QStringLiteral("\r"),
                                             dictionaryByRemovingInlineAttributes(
                                                 string->attributesAtIndex(selection.location - 1), false))
                    .get(),
                0);
        if (breakAfter && !spaceAfter)
            text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), first).get());
    }
    return insertPastedTextSelect(text.get(), select);
}

bool VXTextEditor::pasteRTFFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    std::optional<QByteArray> data = pasteboard ? pasteboard->dataForType(VXRTFPboardType) : std::nullopt;
    if (!data)
        return false;
    // The smart mark is passed as a flag because the next method sees just the data; the HTML
    // paste calls it too, with RTF it made itself.
    return pasteRTFDataSelectSmart(*data, select, !pasteboard->availableTypeFromArray({VXSmartPastePboardType}).isEmpty());
}

bool VXTextEditor::pasteRTFDataSelectSmart(const QByteArray& data, bool select, bool smart)
{
    // A range lends its first character's style to the null style. This must happen before the
    // null style is used below to find the language of the text.
    if (selection_->isRange())
        setNullStyleFromIndex(selection_->lowerOffset());
    VXDocumentStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
    pf::Ref<pf::AttributedString> read = tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
        data, environment ? environment->styleContext() : nullptr, nullptr, changeAuthor(),
        resolveTextLanguage(mutableNullStyle()));
    // Past this check there is at least one character, which the removal of the last one below
    // relies on.
    if (!read || read->length() == 0) {
        VXLog_imp(1, "%s: the RTF could not be read", "-[VXTextEditor pasteRTFData:select:smart:]");
        return false;
    }
    pf::Ref<pf::MutableAttributedString> text = read->mutableCopy();
    text->deleteCharactersInRange(pf::makeRange(text->length() - 1, 1));   // its end-of-text character
    // The spaces are worked out after the end-of-text character is gone, so that the neighbours
    // are compared with the real last character. A text that is empty by now gets none.
    if (smart) {
        bool before = false, after = false;
        selection_->smartPasteShouldAddSpaceBeforeSpaceAfterString(&before, &after, text->string());
        addSmartPasteSpaces(text.get(), before, after);
    }
    return insertPastedTextSelect(text.get(), select);
}

bool VXTextEditor::pasteHTMLFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    std::optional<QString> html = pasteboard ? pasteboard->stringForType(VXHTMLPboardType) : std::nullopt;
    if (!html)
        return false;
    // The limit is 32 * 1024 * 1024 = 33554432 characters of markup, tags included, and exactly
    // that many still pass. The check comes before the null style or the text is touched.
    if (html->size() > kMaximumPastedCharacters) {
        VXLog_imp(1, "%s: %lld characters are more than a paste takes", "-[VXTextEditor pasteHTMLFromPasteboard:select:]",
                  qlonglong(html->size()));
        if (owner_)
            owner_->beepForTextEditor(this);
        return false;
    }
    // As in the RTF paste, the style has to be set first, since the reader starts from it.
    if (selection_->isRange())
        setNullStyleFromIndex(selection_->lowerOffset());
    pf::Ref<pf::MutableAttributedString> text = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
        *html, mutableNullStyle());
    if (!text)
        return false;
    // What the platform's reader made goes on as RTF, read like any rich
    // text from another program: its paragraphs then take the document's
    // paragraph styles and lay out as the same text read from a file.
    VXRTFTextExportRequest request;
    request.text = text.get();
    // Without a registered writer, or when it gives nothing, the text goes in directly as the HTML
    // reader made it.
    const QByteArray rtf = VXRTFTextExport::registeredWriter() ? rtfDataWithTarsinAttributedString(request) : QByteArray();
    if (!rtf.isEmpty())
        return pasteRTFDataSelectSmart(rtf, select,
                                       !pasteboard->availableTypeFromArray({VXSmartPastePboardType}).isEmpty());
    return insertPastedTextSelect(text.get(), select);
}

bool VXTextEditor::pastePlainTextFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    std::optional<QString> plain = pasteboard ? pasteboard->plainString() : std::nullopt;
    if (!plain)
        return false;
    // The limit applies to the text as offered, before newlines are converted and unwanted
    // characters dropped.
    if (plain->size() > kMaximumPastedCharacters) {
        VXLog_imp(1, "%s: %lld characters are more than a paste takes",
                  "-[VXTextEditor pastePlainTextFromPasteboard:select:]", qlonglong(plain->size()));
        if (owner_)
            owner_->beepForTextEditor(this);
        return false;
    }
    QString text = stringByConvertingNewlinesAndStrippingGarbage(*plain);
    if (!pasteboard->availableTypeFromArray({VXSmartPastePboardType}).isEmpty()) {
        bool before = false, after = false;
        selection_->smartPasteShouldAddSpaceBeforeSpaceAfterString(&before, &after, text);
        if (before)
            text.prepend(QLatin1Char(' '));
        // The text is looked at again for being empty, since cleaning may have left nothing and no
        // space may have been put before it.
        if (after && !text.isEmpty() && !VXUDBCharacterIsParagraphBreak(text.back().unicode()))
            text.append(QLatin1Char(' '));
    }
    // In a part without paragraphs "a\rb" becomes "a b". This comes after the smart spaces on
    // purpose of order: a final "\r" still counts as a break above, so it turns into one space and
    // not two.
    if (!allowParagraphs_)
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // When cleaning leaves nothing, no characters go in and the paste still counts as done, as in
    // insertPastedTextSelect. Unlike there, the characters come without attributes of their own.
    if (!text.isEmpty())
        insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(text, select, true, true, nullptr);
    triggerSpellingMarksUpdate();
    return true;
}

// ---- citations, links, objects and images ----

bool VXTextEditor::canInsertCitations()
{
    if (!allowNormalInlines_)
        return false;
    // The cast gives null when the editor has no section facet of this kind, and then no
    // bibliography section is assumed. Citations are refused just inside a bibliography section.
    auto* sections = dynamic_cast<VXSectionEditorImp*>(attributesEditorForKey(VXSectionAttributesEditorKey));
    pf::Ref<VXEffectiveSectionAttributes> attributes = sections ? sections->getCurrentSectionAttributes() : nullptr;
    return !(attributes && attributes->isBibliographySection());
}

void VXTextEditor::copyCitationToPasteboard(VXPasteboard* pasteboard)
{
    VXString* string = stringModel();
    // When a condition fails the pasteboard keeps its earlier content; nothing is cleared here,
    // unlike in the text copy.
    if (!allowNormalInlines_ || !pasteboard || !string || selection_->lowerOffset() >= string->length())
        return;
    auto* citation = pf::as<VXExternalCitation>(
        string->attributedString()->attributeAtIndex(kInlineExternalCitationKey, selection_->lowerOffset(), nullptr));
    if (!citation)
        return;
    // The citation is archived inside a dictionary under one key, and
    // extractCitationFromPasteboardPrefixTextSuffixText reads it back under the same key. The two
    // have to change together.
    auto root = pf::MutableDictionary::create();
    root->setObjectForKey(pf::Ref<pf::Object>(citation), kCitationPasteboardKey);
    pasteboard->startAdd();
    pasteboard->addDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(root.get()),
                               VXTarsinCitationPasteboardType);
    // Programs that know just text get the temporary form in braces, or "{}" when the citation has
    // none.
    pasteboard->addStringForType(QStringLiteral("{%1}").arg(citation->tempCitation() ? citation->tempCitation()->string()
                                                                                      : QString()),
                                 VXPasteboardTypeString);
    pasteboard->endAdd();
}

pf::Ref<VXExternalCitation> VXTextEditor::extractCitationFromPasteboardPrefixTextSuffixText(VXPasteboard* pasteboard,
                                                                                           QString* prefix,
                                                                                           QString* suffix)
{
    // The outputs are emptied first, so the caller gets no leftovers when this returns early. An
    // archived citation has neither, and they stay empty.
    if (prefix)
        *prefix = QString();
    if (suffix)
        *suffix = QString();
    if (!pasteboard)
        return nullptr;
    const QString first =
        pasteboard->availableTypeFromArray({VXTarsinCitationPasteboardType, VXTarsinExternalCitationPasteboardType});
    // When the archived form is offered it decides: data that cannot be read gives null, with no
    // second try at the text forms.
    if (first == VXTarsinCitationPasteboardType) {
        std::optional<QByteArray> data = pasteboard->dataForType(VXTarsinCitationPasteboardType);
        VXXMLBuilderMap builders;
        // The unarchiver is given a builder for the citation's key alone, as the dictionary
        // written by the copy holds nothing else.
        builders.insert(kCitationPasteboardKey, VXExternalCitation::xmlBuilder());
        auto root = data ? pf::dynamicCast<pf::Dictionary>(
                               VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
                                   *data, VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(builders, nullptr),
                                   owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr))
                         : nullptr;
        auto* citation = root ? pf::as<VXExternalCitation>(root->objectForKey(kCitationPasteboardKey)) : nullptr;
        // The reference is made while the dictionary still holds the citation; the bare pointer
        // might not outlast it.
        return pf::Ref<VXExternalCitation>(citation);
    }
    // The external type brings its own string. For a pasteboard that offers just the reference
    // manager's citation type, the plain string is parsed.
    std::optional<QString> text = first == VXTarsinExternalCitationPasteboardType
                                      ? pasteboard->stringForType(VXTarsinExternalCitationPasteboardType)
                                      : pasteboard->plainString();
    if (!text || text->isEmpty())
        return nullptr;
    // The string may hold text around the citation, which comes back through prefix and suffix.
    // The citation takes the character attributes of the null style, so it looks like what would
    // be typed here.
    pf::Ref<VXExternalCitation> citation =
        stringToCitationPrefixTextSuffixText(*text, dictionaryByExtractingCharacterAttributes(mutableNullStyle()).get(), prefix, suffix);
    // A record on the same pasteboard is put into the citation by making a new one, which replaces
    // the parsed one.
    if (citation && !pasteboard->availableTypeFromArray({VXReferenceManagerRecordPasteboardType}).isEmpty())
        if (std::optional<QString> record = pasteboard->stringForType(VXReferenceManagerRecordPasteboardType))
            citation = citation->citationBySettingNewXMLRecord(*record);
    return citation;
}

bool VXTextEditor::pasteCitationFromPasteboard(VXPasteboard* pasteboard)
{
    if (!canInsertCitations() ||
        pasteboard->availableTypeFromArray({VXTarsinCitationPasteboardType, VXReferenceManagerCitationPasteboardType,
                                            VXTarsinExternalCitationPasteboardType})
            .isEmpty())
        return false;
    QString prefix, suffix;
    pf::Ref<VXExternalCitation> citation = extractCitationFromPasteboardPrefixTextSuffixText(pasteboard, &prefix, &suffix);
    // Nothing has been inserted yet, so returning false lets the caller go on to the other types
    // with the text unchanged.
    if (!citation)
        return false;
    // Prefix, citation and suffix go in one after the other at the selection, so the order of
    // these calls is their order in the text. The flag on the citation lets it join a group.
    if (!prefix.isEmpty())
        insertStringAtSelection(prefix);
    insertExternalCitationAtSelectionAllowMergeWithGroup(citation.get(), true);
    if (!suffix.isEmpty())
        insertStringAtSelection(suffix);
    return true;
}

bool VXTextEditor::pasteLinkFromPasteboard(VXPasteboard* pasteboard)
{
    // The pasteboard is used without a test for null; pasteFromPasteboardSelect has made it before
    // calling.
    if (!allowNormalInlines_ || pasteboard->availableTypeFromArray({VXURLPboardType}).isEmpty())
        return false;
    std::optional<QString> url = pasteboard->stringForType(VXURLPboardType);
    if (!url || url->trimmed().isEmpty())
        return false;
    // The title shows when there is one, else the address; neither may
    // bring control or placeholder characters into the text.
    const QString address = VXCleanedPastedLinkAddress(url->trimmed());
    std::optional<QString> title = pasteboard->stringForType(VXURLNamePboardType);
    QString shown;
    // Drops characters below 0x20, 0x7F and the range 0xF400 to 0xF8FF. They are left out and not
    // replaced, so a title "A\tB" shows as "AB".
    for (QChar c : title ? title->trimmed() : QString())
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !(c.unicode() >= 0xF400 && c.unicode() <= 0xF8FF))
            shown += c;
    if (shown.isEmpty())
        shown = address;
    // Cleaning may leave nothing of the address as well; a link without visible text is not
    // inserted, and the caller tries the next type.
    if (shown.isEmpty())
        return false;
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(shown, dictionaryByExtractingCharacterAttributes(mutableNullStyle())).get(), address, true, 0);
    insertHyperlinkAtSelection(link.get());
    return true;
}

// Looks for an inline image, then bare image data, then a text box. A type that is offered but
// cannot be read falls through to the next, and false lets the caller go on to RTF and the rest.
bool VXTextEditor::pasteObjectFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    if (!allowNormalInlines_)
        return false;
    PasteboardImageReading reading(pasteboard);
    if (reading.offersType(VXTarsinImagePasteboardType))
        if (pf::Ref<VXInlineImage> image = VXInlineImage::initWithPasteboard(&reading)) {
            insertInlineGraphicObjectAtSelectionSelect(image.get(), select);
            // The owner moves editing into the selected inline object, so this has to follow an
            // insertion that selects it; without select the caret stays in the text.
            if (select && owner_)
                owner_->switchToSelectedInlineForTextEditor(this);
            return true;
        }
    // Bare image data has no inline object of its own yet, so it goes through the insertion that
    // takes image data.
    if (reading.offersType(VXTarsinImageDataPasteboardType))
        if (auto imageData = pf::dynamicCast<VXImageData>(VXUnarchivedPasteboardObject(
                &reading, VXTarsinImageDataPasteboardType, kImageDataPasteboardKey, VXImageData::xmlBuilder()))) {
            insertInlineImageAtSelectionWithImageDataSelect(imageData, select);
            if (select && owner_)
                owner_->switchToSelectedInlineForTextEditor(this);
            return true;
        }
    if (reading.offersType(VXTarsinTextBoxPasteboardType))
        if (pf::Ref<VXTextBox> box = VXTextBox::initWithPasteboard(&reading)) {
            insertInlineGraphicObjectAtSelectionSelect(box.get(), select);
            if (select && owner_)
                owner_->switchToSelectedInlineForTextEditor(this);
            return true;
        }
    return false;
}

// Takes image formats that other programs offer, and image files, as far as the image reader finds
// them through the adaptor. It comes after the model's own objects, which bring more than the
// picture data.
bool VXTextEditor::pasteImageFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    if (!allowNormalInlines_)
        return false;
    PasteboardImageReading reading(pasteboard);
    pf::Ref<VXImageData> imageData = VXImageData::initWithPasteboard(&reading);
    // Null means that no image could be read; the caller then tries HTML and plain text.
    if (!imageData)
        return false;
    insertInlineImageAtSelectionWithImageDataSelect(imageData, select);
    if (select && owner_)
        owner_->switchToSelectedInlineForTextEditor(this);
    return true;
}
