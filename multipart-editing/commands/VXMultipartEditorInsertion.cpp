// Whether an object may be inserted where the pane's editor is, and the
// insertions that go through the document: bookmarks and hyperlinks.

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/story/VXStoryPoint.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/editing/VXString.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text-editing/typing/VXTextEditor.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

bool isHooterPart(const VXDocumentTextRange* range)
{
    // No range, or a range without a part, counts as outside headers and footers, so callers may
    // pass a null location.
    return range && range->documentPart() && range->documentPart()->isHooterType();
}

// The selected text with its attributes, from the text that holds it.
pf::Ref<pf::AttributedString> selectedText(VXTarsinDocumentModel* model, const VXDocumentTextRange* range)
{
    pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(range);
    const pf::Range fine = range->fineRange();
    // A range that reaches past the text gives an empty string instead of an invalid cut: location
    // 8 and length 5 end at 13, which a text of 12 characters cannot supply.
    if (!text || fine.location + fine.length > text->length())
        return pf::AttributedString::create(QString(), nullptr);
    return text->attributedSubstringFromRange(fine);
}

VXDocumentPartType partType(const VXDocumentTextRange* range)
{
    // A missing range or part reads as the main column, so the checks built on this don't refuse
    // merely for want of a location.
    return range && range->documentPart() ? range->documentPart()->type() : kDP_MainColumn;
}

} // namespace

bool VXMultipartEditor::canInsertInlines()
{
    // The null test has to come first: an editor that has not been made is null too and would
    // otherwise equal a null currentEditor_.
    return currentEditor_
           && (currentEditor_ == mainFlowEditor_.get() || currentEditor_ == tableCellEditor_.get()
               || currentEditor_ == hooterEditor_.get() || currentEditor_ == noteEditor_.get());
}

bool VXMultipartEditor::canInsertNote()
{
    return canInsertInlines() && partType(currentDocumentTextRange().get()) == kDP_MainColumn;
}

bool VXMultipartEditor::canInsertTable()
{
    // The cell editor passes canInsertInlines, so it is excluded here by name to keep a table out
    // of a table's cell.
    return canInsertInlines() && currentEditor_ != tableCellEditor_.get();
}

bool VXMultipartEditor::canInsertImage()
{
    // The editors of placed and floating objects come with the object
    // editing layer; until then only the text editors insert images.
    return canInsertInlines();
}

bool VXMultipartEditor::canInsertBookmark()
{
    return canInsertInlines() && !isHooterPart(currentDocumentTextRange().get());
}

bool VXMultipartEditor::canInsertHyperlink()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // A cell is let through whatever its inline type; elsewhere the location must not be inside an
    // element.
    return canInsertInlines() && owner_ && owner_->editingEnabledForMultipartEditor(this) && current
           && current->isTextLocation() && (current->inlineType() == kILT_None || current->inTableCell());
}

bool VXMultipartEditor::canInsertIndexMark()
{
    return owner_ && owner_->editingEnabledForMultipartEditor(this) && canInsertInlines()
           && !isHooterPart(currentDocumentTextRange().get());
}

bool VXMultipartEditor::canInsertVariable()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // Unlike the other checks, this one accepts a missing location and doesn't ask which editor is
    // current; only a text box is refused.
    return !current || current->inlineType() != kILT_TextBox;
}

bool VXMultipartEditor::canInsertExternalCitation()
{
    // Bibliography sections are read from the section facet, which the
    // sub-editors do not carry yet: every section takes citations.
    const VXDocumentPartType part = partType(currentDocumentTextRange().get());
    return canInsertInlines() && (part == kDP_MainColumn || part == kDP_Note);
}

// The part is judged first, then the element around the caret, then the table. A structure title
// passes in the main text outside tables and in headers and footers, even in their cells. A title
// that is no structure passes only in the main text outside tables.
bool VXMultipartEditor::canInsertAutotitleWithIsStructure(bool structure)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return false;
    const VXDocumentPartType part = partType(current.get());
    const bool hooter = part == kDP_Header || part == kDP_Footer;
    if (part != kDP_MainColumn && !hooter)
        return false;
    // A cell counts as no element here, so that the table test further down decides on it and can
    // let the cells of headers and footers through.
    const VXInlineLocationType inlineType = current->inTableCell() ? kILT_None : current->inlineType();
    if (inlineType != kILT_None && inlineType != kILT_Autotitle)
        return false;
    // Tables of the main text take no outline titles.
    if (current->inTableCell() && !hooter)
        return false;
    // Headers and footers take only structure titles.
    return structure || !hooter;
}

bool VXMultipartEditor::canInsertAutotitleWithStreamIdentification(const QString& identification)
{
    const VXAutotitleConfiguration* configuration =
        owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
    VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(identification) : nullptr;
    // No owner, no configuration or an unknown identification all end in a null stream and a
    // refusal.
    return stream && canInsertAutotitleWithIsStructure(stream->isStructure());
}

bool VXMultipartEditor::canMakeSectionFromSelection()
{
    return currentEditor_ == mainFlowEditor_.get() && mainFlowEditor_->canCut();
}

// Only the first character counts. U+2028, the line separator, is accepted wherever the caret is;
// any other break, and an empty string, needs the main text's editor.
bool VXMultipartEditor::canInsertBreak(const QString& breakString)
{
    // (No inline or floating object editor is current while only text
    // editors exist.)
    if (!breakString.isEmpty() && breakString.at(0) == QChar(0x2028))
        return true;
    return currentEditor_ == mainFlowEditor_.get();
}

void VXMultipartEditor::insertBookmark()
{
    if (!canInsertBookmark())
        return;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<pf::AttributedString> name = current->length() > 0 ? selectedText(documentEditor_, current.get())
                                                               : pf::AttributedString::create(QString(), nullptr);
    VXTarsinDocumentModel* model = documentEditor_;
    // The block is handed along so that the bookmark's ID can be made unique against the document,
    // which the text helper doesn't know.
    pf::Ref<VXBookmark> bookmark = bookmarkWithTarsinAttributedStringUniqueifingBlock(
        name.get(), [model](const QString& base) { return model->uniqueReferenceTargetIDWithBaseString(base); });
    pf::Ref<VXDocumentTextRange> inserted =
        documentEditor_->insertBookmarkAtLocation(bookmark.get(), current->locationByIgnoringEdge().get());
    if (!inserted)
        return;
    // The new bookmark is selected before the owner opens it for editing, and the owner gets the
    // location stepped into the element, not the placeholder's.
    selectDocumentTextRangeScroll(inserted.get(), 1);
    if (owner_)
        owner_->editObjectAtLocationForMultipartEditor(inserted->locationByMakingInline(kILT_Bookmark).get(), this);
}

// Inserts through the text editor, which doesn't report where the point went. The place is
// therefore worked out afterwards from the text's length and the caret. Null means that no new
// point was found.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::insertStoryPoint()
{
    if (!canInsertStoryPoint() || !currentEditor_)
        return nullptr;
    VXTextEditor* text = currentEditor_;
    VXString* string = text->stringModel();
    if (!string)
        return nullptr;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return nullptr;
    // A story point that is the whole selection: the new one follows it.
    const pf::Range selected = text->selectedRange();
    bool afterPoint = false;
    if (selected.length > 0 && selected.location < string->attributedString()->length()
        && string->attributedString()->attributeAtIndex(kInlineStoryPointKey, selected.location, nullptr)) {
        const pf::Range run = rangeOfVariableLengthInlineAtOffset(string->attributedString(), selected.location);
        // Both ends must match. With a point's run at 10 of length 3, a selection of 10 to 13 is
        // the point itself and the caret moves to 13; a selection of 10 to 18 holds more text and
        // gives the new point its name.
        afterPoint = run.location == selected.location && run.length == selected.length;
    }
    QString name;
    if (afterPoint)
        text->setSelectedRange(pf::makeRange(selected.location + selected.length, 0));
    else
        name = selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(0, true, true);
    // Reached with an empty name after an existing point, for a bare caret, or when the selection
    // leaves nothing once trimmed.
    if (name.isEmpty())
        name = VXLocalizedString("untitled story point");
    VXStoryPoint::Values values;
    values.name = name;
    // The time is stored as whole seconds since the start of 2001 in UTC, so noon on 2 January
    // 2001 is 129600. Both sides are in UTC, which keeps the local time zone out of the value.
    const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    values.time = double(referenceDate.secsTo(QDateTime::currentDateTimeUtc()));
    values.importance = 5;
    values.comment = VXMetadataComment::metadataCommentWithContent(QString());
    values.tags = VXTagSet::tagSet();
    pf::Ref<VXStoryPoint> point = VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
    const uint64_t before = string->attributedString()->length();
    text->insertStoryPointAtSelection(point.get());
    const uint64_t caret = text->selectedRange().location;
    if (string->attributedString()->length() == before || caret == 0)
        return nullptr;
    // The caret stands just behind the new point, so the character before it belongs to the
    // point's run. With the caret at 13, index 12 finds a run of 10 to 13. At caret 0 the unsigned
    // subtraction would wrap, hence the test above.
    const pf::Range inserted = rangeOfVariableLengthInlineAtOffset(string->attributedString(), caret - 1);
    if (inserted.length == 0)
        return nullptr;
    // The location taken before the insertion still supplies the part; only its fine range is
    // replaced by the new run.
    pf::Ref<VXDocumentTextRange> range = current->documentTextRangeBySettingFineRange(inserted);
    selectDocumentTextRangeScroll(range.get(), 1);
    return range->locationByMakingInline(kILT_StoryPoint);
}

// Works the other way round from insertBookmark: the link is edited first, and goes into the
// document only if the owner gives one back.
void VXMultipartEditor::insertHyperlink()
{
    if (!canInsertHyperlink() || !owner_)
        return;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<pf::Dictionary> surrounding = dictionaryByExtractingCharacterAttributes(currentEditor_->nullStyle());
    // Without a selection the link starts with a single space that carries the character
    // attributes at the caret, so it has some text to show in the surrounding style.
    pf::Ref<pf::AttributedString> text = current->length() > 0
                                             ? selectedText(documentEditor_, current.get())
                                             : pf::AttributedString::create(QStringLiteral(" "), surrounding.get());
    pf::Ref<VXHyperlink> link = VXHyperlink::hyperlinkWithTarsinAttributedString(text.get());
    pf::Ref<VXHyperlink> edited = pf::Ref<VXHyperlink>(
        pf::as<VXHyperlink>(owner_->editInlineObjectSurroundingAttributesForMultipartEditor(link.get(), surrounding.get(), this).get()));
    // Null covers both an edit that gave nothing back and an object that is no hyperlink. The
    // document has not been touched yet, so there is nothing to undo.
    if (!edited)
        return;
    // The dialog may have moved the selection.
    if (pf::Ref<VXDocumentTextRange> after = currentDocumentTextRange())
        documentEditor_->insertHyperlinkAtLocation(edited.get(), after.get());
}
