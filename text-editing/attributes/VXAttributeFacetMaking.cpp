/*
 * Maps a facet kind to one of five concrete editor classes, so callers hold only the common
 * VXAttributesEditor type. Creation and the kind test switch over the same enumeration, so a new
 * kind needs a case in both. Each class offers one factory for a working facet and one for a
 * blocker, and the owner goes to either alike. The style block is set after creation, before the
 * caller sees the facet.
 */
#include "text-editing/attributes/VXAttributeFacetMaking.h"

#include "text-editing/attributes/VXCharacterEditorImp.h"
#include "text-editing/attributes/VXListEditorImp.h"
#include "text-editing/attributes/VXPageEditorImp.h"
#include "text-editing/attributes/VXParagraphEditorImp.h"
#include "text-editing/attributes/VXSectionEditorImp.h"

pf::Ref<VXAttributesEditor> VXMakeAttributeFacet(VXAttributeFacetKind kind, VXAttributesEditorOwner* owner, bool working,
                                                bool blockStyles)
{
    switch (kind) {
    case VXAttributeFacetKind::Character: {
        pf::Ref<VXCharacterEditorImp> facet =
            working ? VXCharacterEditorImp::editorWithOwner(owner) : VXCharacterEditorImp::blockerEditorWithOwner(owner);
        facet->setBlockStyles(blockStyles);
        return facet;
    }
    case VXAttributeFacetKind::Paragraph: {
        pf::Ref<VXParagraphEditorImp> facet =
            working ? VXParagraphEditorImp::editorWithOwner(owner) : VXParagraphEditorImp::blockerEditorWithOwner(owner);
        facet->setBlockStyles(blockStyles);
        return facet;
    }
    case VXAttributeFacetKind::List: {
        pf::Ref<VXListEditorImp> facet =
            working ? VXListEditorImp::editorWithOwner(owner) : VXListEditorImp::blockerEditorWithOwner(owner);
        facet->setBlockStyles(blockStyles);
        return facet;
    }
    // Section and page facets are made without blockStyles, so the flag has no effect on these two
    // kinds.
    case VXAttributeFacetKind::Section:
        return working ? VXSectionEditorImp::editorWithOwner(owner) : VXSectionEditorImp::blockerEditorWithOwner(owner);
    case VXAttributeFacetKind::Page:
        return working ? VXPageEditorImp::editorWithOwner(owner) : VXPageEditorImp::blockerEditorWithOwner(owner);
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

// Working facets and blockers of a kind both match, since they share a class; none matches no
// kind, as a dynamic_cast of a null pointer gives null.
bool VXAttributeFacetIsOfKind(const pf::Object* facet, VXAttributeFacetKind kind)
{
    switch (kind) {
    case VXAttributeFacetKind::Character: return dynamic_cast<const VXCharacterEditorImp*>(facet) != nullptr;
    case VXAttributeFacetKind::Paragraph: return dynamic_cast<const VXParagraphEditorImp*>(facet) != nullptr;
    case VXAttributeFacetKind::List: return dynamic_cast<const VXListEditorImp*>(facet) != nullptr;
    case VXAttributeFacetKind::Section: return dynamic_cast<const VXSectionEditorImp*>(facet) != nullptr;
    case VXAttributeFacetKind::Page: return dynamic_cast<const VXPageEditorImp*>(facet) != nullptr;
    }
    return false;
}

void VXSetPlaceholderListStyleOfListFacet(VXAttributesEditor* facet, VXListStyle* style)
{
    if (auto* list = dynamic_cast<VXListEditorImp*>(facet))
        list->setPlaceholderListStyle(style);
}
