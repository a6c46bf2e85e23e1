/*
 * Translates between a group format and the string the field edits. setFormat sends a format's
 * editor string to the base class, getFormat parses the field's text back, and the two overrides
 * tell which elements are tokens here and how they are drawn.
 */
#include "window/fields/VXIndexGroupFormatEditor.h"

#include "controls/tags/VXIndexFormatElementRendering.h"
#include "document/maps/VXIndexFormatEditorString.h"

void VXIndexGroupFormatEditor::setFormat(const VXIndexGroupFormat* format)
{
    pf::Ref<VXIndexGroupFormat> shown =
        format ? pf::Ref<VXIndexGroupFormat>(const_cast<VXIndexGroupFormat*>(format)) : VXIndexGroupFormat::initWithElements(nullptr);
    pf::Ref<pf::AttributedString> string = VXIndexGroupFormatConvertToFormatEditorString(shown.get());
    // An empty format must still reach the field with its closing U+0003 character, so an empty
    // string is replaced by that character alone.
    if (string->length() == 0)
        string = pf::AttributedString::create(QString(QChar(0x0003)), nullptr);
    showEditorString(string.get());
}

pf::Ref<VXIndexGroupFormat> VXIndexGroupFormatEditor::getFormat() const
{
    return VXIndexGroupFormatWithFormatEditorString(textWithEnd().get());
}

bool VXIndexGroupFormatEditor::isOwnElement(const pf::Object* element) const
{
    auto* own = pf::as<VXIndexGroupFormatElement>(element);
    return own && own->type() == VXIndexGroupFormatElement::GroupLetter;
}

pf::Ref<VXIndexFormatElementRendering> VXIndexGroupFormatEditor::renderingForElement(const VXIndexFormatElement*) const
{
    return pf::make<VXIndexGroupFormatElementRendering>();
}
