/*
 * Translates between a cross-reference format and the string the field edits, and decides which
 * elements may stay in it as tokens. setFormat makes sure that the shown string ends in U+0003,
 * and getFormat parses the field's text back into a format.
 */
#include "window/fields/VXIndexRecordReferenceFormatEditor.h"

#include "controls/tags/VXIndexFormatElementRendering.h"
#include "document/maps/VXIndexFormatEditorString.h"

#include "pf/MutableAttributedString.h"

void VXIndexRecordReferenceFormatEditor::setFormat(const VXIndexRecordReferenceFormat* format)
{
    pf::Ref<pf::AttributedString> string = format ? VXIndexRecordReferenceFormatConvertToFormatEditorString(format)
                                                  : pf::AttributedString::create(QString(), nullptr);
    // The length is tested first because back() needs a non-empty string. An empty string becomes
    // U+0003 alone, and one that already ends in it goes on unchanged, so the mark is not doubled.
    if (string->length() == 0 || string->string().back() != QChar(0x0003)) {
        auto ended = string->mutableCopy();
        ended->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), nullptr).get());
        string = ended;
    }
    showEditorString(string.get());
}

pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatEditor::getFormat() const
{
    return VXIndexRecordReferenceFormatWithFormatEditorString(textWithEnd().get());
}

bool VXIndexRecordReferenceFormatEditor::isOwnElement(const pf::Object* element) const
{
    auto* own = pf::as<VXIndexRecordReferenceFormatElement>(element);
    // Both bounds are exclusive: free text and the end mark belong to the format but are not
    // tokens.
    return own && own->type() > VXIndexRecordReferenceFormatElement::FreeText
           && own->type() < VXIndexRecordReferenceFormatElement::EndOfText;
}

pf::Ref<VXIndexFormatElementRendering> VXIndexRecordReferenceFormatEditor::renderingForElement(
    const VXIndexFormatElement* element) const
{
    return VXIndexRecordReferenceFormatElementRendering::initWithType(element ? element->type() : -1);
}

bool VXIndexRecordReferenceFormatEditor::keepsToken(const pf::Object* element) const
{
    // isOwnElement comes first, so a null or foreign element is refused before its type is read.
    return isOwnElement(element) && (!allowsElementType || allowsElementType(pf::as<VXIndexFormatElement>(element)->type()));
}
