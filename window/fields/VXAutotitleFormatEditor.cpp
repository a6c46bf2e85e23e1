/*
 * Edits an autotitle format as text in which the format's elements stand inline. setFormat turns a
 * format into the editor string and puts its paragraph attributes aside; getFormat parses the
 * text, joins those attributes on again and validates the result. Elements inserted by code and
 * text inserted in the editor pass the same validation, which depends on the format key and level.
 * These are therefore set before formats are read or elements inserted.
 */
#include "window/fields/VXAutotitleFormatEditor.h"

#include "controls/tags/VXFormatElementRendering.h"
#include "document/maps/VXAutotitleFormatEditorString.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

VXHooterViewFlags VXAutotitleFormatEditor::defaultFlags()
{
    // Format elements take character attributes of their own.
    VXHooterViewFlags flags = VXHooterViewFlags::badgeLine();
    flags.allowEditingCharacterAttributes = true;
    return flags;
}

VXAutotitleFormatEditor::VXAutotitleFormatEditor(const pf::Rect& frame)
    : VXTarsinTextField(frame), formatKey_(VXAutotitleMainFormat)
{
    // Done before any text is set, so that the elements can be drawn from the first format on.
    VXAutotitleFormatElementRendering::registerAsFormatElementGlypher();
    setFlags(defaultFlags());
}

void VXAutotitleFormatEditor::setFormatKeyLevel(const QString& formatKey, int64_t level)
{
    formatKey_ = formatKey;
    // A negative level becomes 0. The text already in the field is not checked again; the new key
    // and level count from the next read or insertion.
    level_ = std::max<int64_t>(level, 0);
}

pf::Ref<VXAutotitleFormat> VXAutotitleFormatEditor::validated(const VXAutotitleFormat* format) const
{
    if (!format)
        return nullptr;
    // The key decides what is allowed and the level is passed beside it. The second argument asks
    // for plain text, hence the negated richTextAllowed.
    const VXAutotitleFormatOptions options = VXAutotitleConfiguration::formatOptionsForFormatKey(formatKey_);
    // The paragraph attributes are not the field's to change: they pass
    // through as they were.
    return format->autotitleFormatValidatingForLevelIsPlainTextMayHaveParagraphAttributesMayContainPageNumbersMayContainLineBreaks(
        level_, !options.richTextAllowed, options.paragraphAttributesAllowed, options.pageNumbersAllowed,
        options.lineBreaksAllowed);
}

pf::Ref<pf::AttributedString> VXAutotitleFormatEditor::editorString(const VXAutotitleFormat* format) const
{
    // The field shows the elements alone; its own paragraph style stands
    // for the format's paragraph attributes.
    pf::Ref<VXAutotitleFormat> elementsOnly =
        VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(format ? format->formatElements() : nullptr, nullptr);
    // A field without a direction of its own is treated as left to right. A null format still
    // yields an editor string, that of a format without elements.
    return convertToFormatEditorStringSurroundingParagraphStyleParagraphDirection(
        elementsOnly.get(), VXCharacterStyle::systemCharacterStyle(), VXParagraphStyle::systemParagraphStyle(),
        paragraphDirection() ? paragraphDirection() : VXParagraphDirection::leftToRight());
}

void VXAutotitleFormatEditor::setFormat(const VXAutotitleFormat* format)
{
    paragraphAttributes_ = format ? pf::Ref<pf::Dictionary>(format->paragraphAttributes()) : nullptr;
    // Keeps a change reported while setText runs from reaching formatDidChange, which is meant for
    // edits and not for values set by code.
    settingFormat_ = true;
    // Shown as it is, even a format that shows a level the stream is not
    // under: the person sees what to repair. What the field reads back is
    // valid.
    setText(editorString(format).get());
    settingFormat_ = false;
}

pf::Ref<VXAutotitleFormat> VXAutotitleFormatEditor::getFormat() const
{
    pf::Ref<pf::MutableAttributedString> text = getText();
    // The parser is given text that ends in an end-of-text character, U+0003. An empty field
    // becomes that character alone; the length is tested first because an empty string has no last
    // character.
    if (text->length() == 0 || !VXUDB_IsEOT(text->string().back().unicode()))
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), nullptr).get());
    pf::Ref<VXAutotitleFormat> read = formatWithFormatEditorStringSurroundingCharacterStyleSurroundingParagraphStyle(
        text.get(), VXCharacterStyle::systemCharacterStyle(), VXParagraphStyle::systemParagraphStyle());
    if (!read)
        return nullptr;
    // The text carries no paragraph attributes of the format, so those kept by setFormat are put
    // back before validation decides whether they may stay.
    pf::Ref<VXAutotitleFormat> withParagraph =
        VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(read->formatElements(), paragraphAttributes_.get());
    return validated(withParagraph.get());
}

void VXAutotitleFormatEditor::insertFormatElement(const VXAutotitleFormatElement* element)
{
    if (!element || !editor())
        return;
    // The element as this field admits it, or nothing when it admits none.
    auto one = pf::MutableArray::create();
    // Validation works on whole formats, so the element is wrapped in one of its own. If the
    // element is dropped the count is 0, and nothing is inserted.
    one->addObject(pf::make<VXAutotitleFormatElement>(element->type(), element->text(), element->specifier(),
                                                      element->characterAttributes()));
    pf::Ref<VXAutotitleFormat> valid =
        validated(VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(one.get(), nullptr).get());
    if (!valid || !valid->formatElements() || valid->formatElements()->count() != 1)
        return;
    editor()->insertCustomInlineAtSelectionSelect(pf::Ref<pf::Object>(valid->formatElements()->objectAtIndex(0)), false);
}

void VXAutotitleFormatEditor::filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text,
                                                                                   VXTextEditor* editor)
{
    // The base class filters first and may leave nothing to insert, which is why the length is
    // tested after it.
    VXTarsinTextField::filterMutableAttributedStringForInsertionInTextEditor(text, editor);
    if (!text || text->length() == 0)
        return;
    // Read as a format, made valid here, and written back without its end.
    pf::Ref<pf::MutableAttributedString> ended = text->mutableCopy();
    ended->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), nullptr).get());
    pf::Ref<VXAutotitleFormat> read = formatWithFormatEditorStringSurroundingCharacterStyleSurroundingParagraphStyle(
        ended.get(), VXCharacterStyle::systemCharacterStyle(), VXParagraphStyle::systemParagraphStyle());
    if (!read)
        return;
    pf::Ref<VXAutotitleFormat> valid = validated(read.get());
    // Getting the same object back is taken to mean that nothing had to change, and the text keeps
    // the form the base class gave it.
    if (valid.get() == read.get())
        return;
    pf::Ref<pf::AttributedString> rewritten = editorString(valid.get());
    pf::Ref<pf::MutableAttributedString> body = rewritten->mutableCopy();
    // The editor string ends with its end character, which must not land in the middle of the
    // field: for three characters and the end, length 4, the one at index 3 goes.
    body->deleteCharactersInRange(pf::makeRange(body->length() - 1, 1));
    text->setAttributedString(body.get());
    // The rewritten text was built with system styles and has not been through the base class's
    // filter, so it is applied again.
    VXTarsinTextField::filterMutableAttributedStringForInsertionInTextEditor(text, editor);
}

void VXAutotitleFormatEditor::hooterViewTextDidChange()
{
    VXTarsinTextField::hooterViewTextDidChange();
    // The base class hears of every change; the callback is optional and is skipped while
    // setFormat runs.
    if (!settingFormat_ && formatDidChange)
        formatDidChange();
}
