// What tells a hyperlink from a citation for their editors: the key of the
// element, its run, and how an edited text makes a new element.

#include "multipart-editing/adapters/VXCitationEditorAdapter.h"
#include "multipart-editing/adapters/VXHyperlinkEditorAdapter.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "text/helpers/VXModelTextHelpers.h"

// The base class looks up this key in the attributes at the element's offset, so it must be the
// key under which the object itself is stored.
const QString& VXHyperlinkEditorAdapter::elementKey() const { return kHyperlinkKey; }

// The result covers the whole run that a write replaces; the base class takes a NotFound location
// to mean that the link is gone.
pf::Range VXHyperlinkEditorAdapter::elementRangeInText(const pf::AttributedString* text, uint64_t offset) const
{
    return getHyperlinkRangeAtOffset(text, offset);
}

pf::Ref<pf::Object> VXHyperlinkEditorAdapter::elementBySettingRenderedString(pf::Object* element,
                                                                             const pf::AttributedString* text) const
{
    auto* link = pf::as<VXHyperlink>(element);
    // Null for an object of another class makes the base class leave the text unchanged.
    return link ? pf::Ref<pf::Object>(link->hyperlinkBySettingRenderedString(text)) : nullptr;
}

pf::Ref<pf::AttributedString> VXHyperlinkEditorAdapter::modelStringOfElement(pf::Object* element,
                                                                             const pf::Dictionary* attributes) const
{
    // The cast is not checked: the element must be a hyperlink, which holds for the base class's
    // call, since it passes on the non-null result of elementBySettingRenderedString.
    return pf::as<VXHyperlink>(element)->modelString(attributes);
}

const QString& VXCitationEditorAdapter::elementKey() const { return kInlineExternalCitationKey; }

pf::Range VXCitationEditorAdapter::elementRangeInText(const pf::AttributedString* text, uint64_t offset) const
{
    // The offset counts in the text passed in, which may be a cell's text.
    return getCitationRangeAtOffset(text, offset);
}

pf::Ref<pf::Object> VXCitationEditorAdapter::elementBySettingRenderedString(pf::Object* element,
                                                                            const pf::AttributedString* text) const
{
    // The stored citation is only the source; the edited text goes into the object returned here,
    // which then replaces the run.
    auto* citation = pf::as<VXExternalCitation>(element);
    return citation ? pf::Ref<pf::Object>(citation->citationBySettingNewRenderedString(text)) : nullptr;
}

pf::Ref<pf::AttributedString> VXCitationEditorAdapter::modelStringOfElement(pf::Object* element,
                                                                            const pf::Dictionary* attributes) const
{
    // As with hyperlinks, the caller must pass a citation; the attributes are those found at the
    // old run.
    return pf::as<VXExternalCitation>(element)->modelString(attributes);
}
