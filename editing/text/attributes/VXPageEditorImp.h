#pragma once
// The page facet of an editor: reads the effective page attributes of the
// page-style range that holds the selection and applies page attributes and
// styles over whole page-style ranges. After a change of which pages a range
// has or how they are numbered, and after every selection move, the palette
// is told to read again which page type (first, odd, even) the view shows.
// It takes no part in copying and pasting attributes.

#include "editing/text/typing/VXPageAttributesEditor.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

class VXAttributesEditorOwner;
class VXDocumentStyleEnvironment;
class VXEffectivePageAttributes;
class VXPageStyle;

class VXPageEditorImp : public VXPageAttributesEditor {
public:
    VXPageEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXPageEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXPageEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    bool isBlocker() const override { return isBlocker_; }
    void selectionChanged(const QString& key) override;

    pf::Ref<VXEffectivePageAttributes> getCurrentPageAttributes();
    void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    void setCurrentPageStyle(VXPageStyle* style);
    // The selection widened to whole page-style ranges.
    pf::Range effectiveSelectionRange();
    // 0 first page, 1 odd, 2 even; reading it clears the request to read it.
    int32_t displayedPageType();
    bool shouldReadDisplayedPageType() const { return needToReadPageType_; }
    VXDocumentStyleEnvironment* styleEnvironment();
    pf::Ref<pf::Array> getSelectedPageStyles(pf::Ref<pf::Array>* overridden);
    pf::Ref<pf::Array> getPrivatePageStyles();

    const char* className() const override { return "VXPageEditorImp"; }

private:
    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
    bool needToReadPageType_ = false;
};
