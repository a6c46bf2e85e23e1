/*
 * Finds the text, attributes, inline object or floating element that a document text range points
 * to, starting from the main text. Ordinary ranges first select the text of their document part,
 * then follow their location into it. An inline is found from outside: the range steps out of it,
 * and the attributes at that place hold the object. Floating text boxes go through the container
 * of floating elements on the main text instead. A missing link yields none, which the next lookup
 * accepts, so calls chain without checks between them.
 */
#include "structures/ranges/VXDocumentTextRangeAccess.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXGraphicObject.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

namespace {

bool isFloatingTextBox(const VXDocumentTextRange* range)
{
    return range->inlineType() == kILT_TextBox && range->documentPart()->type() == kDP_FloatingElement;
}

pf::Ref<pf::AttributedString> textOfDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part)
{
    switch (part->type()) {
    case kDP_Header:
    case kDP_Footer:
        // Headers, footers and notes are not reached from here directly: registered objects find
        // them, and until one is registered these parts have no text.
        if (VXHooterTextResolver* resolver = VXHooterTextResolver::registeredResolver())
            return resolver->resolveHooterStringForHooterDocumentPartHeightAutoHeight(mainText, part, nullptr, nullptr);
        return nullptr;
    // This is the main text itself, not a copy. The const_cast only lets the Ref hold it; it gives
    // callers no leave to change the text.
    case kDP_MainColumn:
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(mainText));
    case kDP_Note:
        if (VXDocumentPartNoteFinder* finder = VXDocumentPartNoteFinder::registeredFinder())
            if (auto* note = pf::as<VXNote>(finder->noteObjectWithDocumentPart(mainText, part)))
                return pf::Ref<pf::AttributedString>(note->text());
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

VXHooterTextResolver::Slot& VXHooterTextResolver::slot()
{
    static Slot installedAndActive;
    return installedAndActive;
}

VXHooterTextResolver* VXHooterTextResolver::registeredResolver()
{
    return slot().current();
}

void VXHooterTextResolver::registerResolver(VXHooterTextResolver* resolver)
{
    slot().install(resolver);
}

pf::Ref<pf::AttributedString> attributedStringAtDocumentTextRange(const pf::AttributedString* mainText,
                                                                  const VXDocumentTextRange* range)
{
    if (!mainText || !range)
        return nullptr;
    // Has to come before textOfDocumentPart, which knows no text for a floating element. The box's
    // text is taken from the graphic object, and inlineAtDocumentTextRange finds that without
    // calling back here.
    if (isFloatingTextBox(range)) {
        const pf::Ref<pf::Object> object = inlineAtDocumentTextRange(mainText, range);
        auto* textBox = pf::as<VXTextBoxInterface>(object);
        return textBox ? pf::Ref<pf::AttributedString>(textBox->text()) : nullptr;
    }
    const pf::Ref<pf::AttributedString> text = textOfDocumentPart(mainText, range->documentPart());
    return text ? attributedStringAtTextLocation(text.get(), range->location()) : nullptr;
}

pf::Ref<pf::AttributedString> attributedSubstringFromDocumentTextRange(const pf::AttributedString* mainText,
                                                                       const VXDocumentTextRange* range)
{
    const pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, range);
    const pf::Range fine = range ? range->fineRange() : pf::Range{};
    // Subtracting from the length, once the location is known to lie within it, avoids a sum that
    // could overflow. In a text of 10, location 8 with length 3 is refused because only 2 remain;
    // location 10 with length 0 gives an empty string.
    if (!text || fine.location > text->length() || fine.length > text->length() - fine.location)
        return nullptr;
    return text->attributedSubstringFromRange(fine);
}

pf::Ref<pf::Dictionary> attributesAtDocumentTextRange(const pf::AttributedString* mainText, const VXDocumentTextRange* range)
{
    const pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, range);
    const uint64_t offset = range ? range->fineOffset() : 0;
    // An offset equal to the length is refused, unlike an empty substring there, since no
    // character stands at it to carry attributes.
    if (!text || offset >= text->length())
        return nullptr;
    // Held, since an inline's text may be made for this call alone.
    return pf::Ref<pf::Dictionary>(text->attributesAtIndex(offset, nullptr));
}

VXFloatingElement* floatingElementAtDocumentTextRange(const pf::AttributedString* mainText,
                                                      const VXDocumentTextRange* range)
{
    if (!mainText || !range || range->documentPart()->type() != kDP_FloatingElement)
        return nullptr;
    const uint64_t start = range->documentPart()->pageRangeStart();
    if (start >= mainText->length())
        return nullptr;
    // The container is an attribute of the main text at the start of the part's page range, and
    // the part's unique ID picks the element within it. The result is a plain pointer, so the
    // caller does not own the element.
    auto* container = pf::as<VXFloatingElementsContainer>(
        mainText->attributeAtIndex(kFloatingElementsKey, start, nullptr));
    return container ? container->floatingElementWithIdentification(range->documentPart()->uniqueID()) : nullptr;
}

pf::Ref<pf::Object> inlineAtDocumentTextRange(const pf::AttributedString* mainText, const VXDocumentTextRange* range)
{
    if (!range)
        return nullptr;
    if (isFloatingTextBox(range)) {
        VXFloatingElement* element = floatingElementAtDocumentTextRange(mainText, range);
        return element ? pf::Ref<pf::Object>(element->graphicObject()) : nullptr;
    }
    // The object hangs on the text around the inline, so the lookup steps out first. If that text
    // is itself inside another inline, the location leads attributesAtDocumentTextRange there.
    const pf::Ref<pf::Dictionary> attributes =
        attributesAtDocumentTextRange(mainText, range->locationBySteppingOutOfInline().get());
    if (!attributes)
        return nullptr;
    // Annotations are told apart by ID, so an attribute key alone would not do; the other inline
    // types are looked up by the key for their type.
    if (range->inlineType() == kILT_Annotation)
        return pf::Ref<pf::Object>(annotationWithID(attributes.get(), range->annotationID()));
    const std::optional<QString> key = VXInlineLocationTypeAttributeKey(range->inlineType());
    return key ? pf::Ref<pf::Object>(attributes->objectForKey(*key)) : nullptr;
}

pf::Ref<VXDocumentTextRange> rangeOfInlineAtLocation(const pf::AttributedString* mainText,
                                                     const VXDocumentTextRange* range)
{
    if (!range)
        return nullptr;
    const pf::Ref<VXDocumentTextRange> outside = range->locationBySteppingOutOfInline();
    // If stepping out gives nothing, this gives no text either, so outside is used below only when
    // it is set.
    const pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, outside.get());
    if (!text)
        return nullptr;
    const uint64_t offset = outside->fineOffset();
    pf::Range found;
    switch (range->inlineType()) {
    case kILT_Annotation:
        found = rangeOfAnnotationWithIDAtOffset(text.get(), range->annotationID(), offset);
        break;
    // Both table types get the range of the table at the offset, not that of a single character.
    case kILT_Table:
    case kILT_TableObject:
        found = getTableRangeAtOffset(text.get(), offset);
        break;
    default:
        found = rangeOfVariableLengthInlineAtOffset(text.get(), offset);
        break;
    }
    // The range found counts in the text around the inline, so it is set on the stepped-out
    // location; range itself still points inside.
    return outside->locationBySettingFineRange(found);
}
