#pragma once
// The page facet of an editor: reads the effective page attributes of the
// page-style range that holds the selection and applies page attributes and
// styles over whole page-style ranges. After a change of which pages a range
// has or how they are numbered, and after every selection move, the palette
// is told to read again which page type (first, odd, even) the view shows.
// It takes no part in copying and pasting attributes.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXPageAttributesEditor.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

class VXAttributesEditorOwner;
class VXDocumentStyleEnvironment;
class VXEffectivePageAttributes;
class VXPageStyle;

class VXPageEditorImp : public VXPageAttributesEditor, public VXPageAttributesUIClient, public VXPageStyleUIClient {
public:
    VXPageEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXPageEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXPageEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    bool isBlocker() const override { return isBlocker_; }
    void selectionChanged(const QString& key) override;
    void stringModelChanged(const QString& key) override;
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void statusAdjust(const QString& key) override;

    // While a header or footer is edited, its height as the override in force.
    pf::Ref<VXEffectivePageAttributes> getCurrentPageAttributes() override;
    // The edited header's or footer's height key sets its height override
    // and nothing else.
    void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    void setCurrentPageStyle(VXPageStyle* style) override;
    // The selection widened to whole page-style ranges.
    pf::Range effectiveSelectionRange();
    // 0 first page, 1 odd, 2 even; reading it clears the request to read it.
    int32_t displayedPageType() override;
    // Shows the first page of that type among the range's first three.
    void setDisplayedPageType(int32_t pageType) override;
    bool shouldReadDisplayedPageType() const override { return needToReadPageType_; }
    std::optional<pf::Size> currentPageSize() override;
    VXDocumentStyleEnvironment* styleEnvironment() override;
    pf::Ref<pf::Array> getSelectedPageStyles(pf::Ref<pf::Array>* overridden) override;
    pf::Ref<pf::Array> getPrivatePageStyles() override;
    QString getSavePageStyleChangesStyleName() override;
    void savePageStyleChanges(const QString& newName) override;
    pf::Ref<VXPageStyle> createNewPageStyle(const QString& name) override;
    // The attributes with every header and footer text's tracked changes
    // accepted; the same dictionary when no text changed.
    pf::Ref<pf::Dictionary> processAttributesForStyleInclusion(const pf::Dictionary* attributes, bool* changed);

    const char* className() const override { return "VXPageEditorImp"; }

private:
    void applyPageAttributeAtSelection(const QString& key, const pf::Ref<pf::Object>& value);
    pf::Ref<pf::Dictionary> attributesAtSelection(bool willEdit);
    VXEditUIProvider* uiProvider();

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
    bool needToReadPageType_ = false;
};
