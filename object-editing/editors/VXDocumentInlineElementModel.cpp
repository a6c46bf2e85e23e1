/*
 * Resolves a location inside an inline object to the graphic object held by its placeholder
 * character, and hands replacement and deletion to the document. Without a document or a location,
 * reads give null and changes do nothing.
 */
#include "object-editing/editors/VXDocumentInlineElementModel.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"

pf::Ref<VXGraphicObject> VXDocumentInlineElementModel::modelObject()
{
    if (!document_ || !location_)
        return nullptr;
    pf::Ref<VXDocumentTextRange> placeholder = location_->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> holder = document_->attributedStringAtRange(placeholder.get());
    const uint64_t at = placeholder->fineOffset();
    // An offset equal to the length is already past the last character, so it gives null too.
    if (!holder || at >= static_cast<uint64_t>(holder->length()))
        return nullptr;
    return pf::Ref<VXGraphicObject>(pf::as<VXGraphicObject>(holder->attributeAtIndex(kInlineElementObjectKey, at, nullptr)));
}

void VXDocumentInlineElementModel::applyModelObject(pf::Ref<VXGraphicObject> object)
{
    if (!document_ || !location_ || !object)
        return;
    // A null result keeps the old location.
    if (pf::Ref<VXDocumentTextRange> replaced =
            document_->replaceInlineGraphicObjectAtLocationWithGraphicObject(location_.get(), object))
        location_ = replaced;
}

void VXDocumentInlineElementModel::deleteInlineElement()
{
    if (document_ && location_)
        document_->deleteInlineAtLocation(location_.get());
}
