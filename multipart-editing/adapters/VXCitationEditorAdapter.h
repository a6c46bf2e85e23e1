/*
 * Binds the shared inline editor adapter to external citations by supplying the attribute key, the
 * run lookup and the rebuilding of the element, while the base class does the caching and writing
 * back.
 */
#pragma once
// The shown text of a citation, edited on its own.

#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"

class VXCitationEditorAdapter : public VXRenderedInlineEditorAdapter {
public:
    using VXRenderedInlineEditorAdapter::VXRenderedInlineEditorAdapter;
    static pf::Ref<VXCitationEditorAdapter> initWithParentStringCitationLocation(pf::Ref<VXString> parentString,
                                                                                 pf::Ref<VXDocumentTextRange> location)
    {
        return pf::make<VXCitationEditorAdapter>(std::move(parentString), std::move(location));
    }
    VXDocumentTextRange* citationLocation() const { return location(); }
    // The range counts in the string that directly holds the citation, which for a table cell is
    // the cell's own text and not the parent string. It is not const because the base may have to
    // build that cell string first.
    pf::Range citationRange() { return elementRange(); }

    const char* className() const override { return "VXCitationEditorAdapter"; }

protected:
    const QString& elementKey() const override;
    pf::Range elementRangeInText(const pf::AttributedString* text, uint64_t offset) const override;
    pf::Ref<pf::Object> elementBySettingRenderedString(pf::Object* element, const pf::AttributedString* text) const override;
    pf::Ref<pf::AttributedString> modelStringOfElement(pf::Object* element, const pf::Dictionary* attributes) const override;
};
