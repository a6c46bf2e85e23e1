/*
 * Binds the shared inline editor adapter to hyperlinks by supplying the attribute key, the run
 * lookup and the rebuilding of the link, while the base class does the caching and writing back.
 */
#pragma once
// The display text of a hyperlink, edited on its own.

#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"

class VXHyperlinkEditorAdapter : public VXRenderedInlineEditorAdapter {
public:
    using VXRenderedInlineEditorAdapter::VXRenderedInlineEditorAdapter;
    static pf::Ref<VXHyperlinkEditorAdapter> initWithParentStringHyperlinkLocation(pf::Ref<VXString> parentString,
                                                                                   pf::Ref<VXDocumentTextRange> location)
    {
        return pf::make<VXHyperlinkEditorAdapter>(std::move(parentString), std::move(location));
    }
    VXDocumentTextRange* hyperlinkLocation() const { return location(); }
    // The range counts in the string that directly holds the link; for a link in a table cell,
    // parentStringRange gives the place in the parent string instead. It is not const because the
    // base may have to build the cell string first.
    pf::Range hyperlinkRange() { return elementRange(); }

    const char* className() const override { return "VXHyperlinkEditorAdapter"; }

protected:
    const QString& elementKey() const override;
    pf::Range elementRangeInText(const pf::AttributedString* text, uint64_t offset) const override;
    pf::Ref<pf::Object> elementBySettingRenderedString(pf::Object* element, const pf::AttributedString* text) const override;
    pf::Ref<pf::AttributedString> modelStringOfElement(pf::Object* element, const pf::Dictionary* attributes) const override;
};
