#pragma once
// The palette side of the character facet: what the character palette, the
// character style manager, the language manager and the markers palette ask
// of their front client, and the registries through which a facet becomes
// that client. The palettes themselves come with the interface; until then
// the application gives none and facets answer as if no palette listened.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include "table-editing/editor/VXTableStyleUIClient.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structures/shared/VXTextLanguageUI.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "foundation/records/VXGridRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class VXAppliedCharacterAttributes;
class VXCellBorder;
class VXCharacterStyle;
class VXDocumentStyleEnvironment;
class VXStyleEnvironment;
class VXTextLanguage;

class VXCharacterAttributesUIClient {
public:
    virtual ~VXCharacterAttributesUIClient() = default;
    virtual pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() = 0;
    // The applied attributes of each further run the selection reaches
    // (after the first, whose are getCurrentCharacterAttributes), each
    // differing from the one before, at most 256 of them; none for a caret
    // or a selection inside one run. The inspectors show a value mixed
    // where these differ from the first.
    virtual pf::Ref<pf::Array> otherSelectedRunsAttributes() { return nullptr; }
    // The null object removes the attribute (partial mode).
    virtual void setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value) = 0;
    virtual bool supportsNilCharacterAttributes() = 0;
    // The null object (none) stands for the empty family "".
    virtual void setMainFontFamily(const pf::Object* family) = 0;
    virtual void setSecondaryFontFamily(const pf::Object* family) = 0;
    virtual void convertCurrentFontFaceToBold(bool bold) = 0;
    virtual void convertCurrentFontFaceToItalic(bool italic) = 0;
    virtual void setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask) = 0;
    virtual double getCurrentViewScale() = 0;
    virtual bool editingEnabled() = 0;
    virtual bool isBlocker() = 0;
};

class VXCharacterStyleUIClient {
public:
    virtual ~VXCharacterStyleUIClient() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual pf::Ref<pf::Array> getPrivateCharacterStyles() = 0;
    // The styles at the selection; the overridden ones and the variations
    // through the out-arguments that are given.
    virtual pf::Ref<pf::Array> getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                                    pf::Ref<pf::Array>* variations) = 0;
    virtual bool hasCharacterStyles() = 0;
    virtual bool canEditCharacterStyles() = 0;
    virtual bool canHaveNullCharacterStyle() = 0;
    virtual bool nullStyleMeansNoVariation() = 0;
    virtual QString nullCharacterStyleName() = 0;
    // The null object stands for the ignored style.
    virtual void setCurrentCharacterStyleSmart(pf::Object* style, bool smart) = 0;
    virtual void setCurrentCharacterStyleVariation(pf::Object* variation) = 0;
    // Empty when there is nothing to save into.
    virtual QString getSaveCharacterStyleChangesStyleName() = 0;
    virtual void saveCharacterStyleChanges(const QString& newName) = 0;
    // None when nothing was made; an empty name lets the user edit it.
    virtual pf::Ref<VXCharacterStyle> createNewCharacterStyle(const QString& name) = 0;
    virtual bool editingEnabled() = 0;
    virtual void showLockedStyleSetAlert() = 0;
    virtual bool isBlocker() = 0;
};

class VXMarkerAttributesUIClient {
public:
    virtual ~VXMarkerAttributesUIClient() = default;
    virtual bool supportsAnyTextMarker() = 0;
    virtual pf::Ref<pf::Array> selectedMarkings() = 0;
    virtual void applyMarker(pf::Object* marker) = 0;
};

class VXParagraphStyle;
class VXTextFrameAccessor;
class VXAutotitleConfiguration;

class VXParagraphAttributesUIClient {
public:
    virtual ~VXParagraphAttributesUIClient() = default;
    // Whose styles the style pop-ups list; none turns them off.
    virtual VXStyleEnvironment* styleEnvironment() = 0;
    // A continuous change (a ruler drag) undoes as one step.
    virtual void startContinuesChanges() = 0;
    virtual void finishContinuesChanges() = 0;
    virtual pf::Ref<pf::Dictionary> paragraphAttributes() = 0;
    // The attributes of each further paragraph the selection reaches (after
    // the first, whose are paragraphAttributes), at most 256 of them; none
    // for a caret or a selection inside one paragraph. The inspectors show
    // a value mixed where these differ from the first.
    virtual pf::Ref<pf::Array> otherSelectedParagraphsAttributes() { return nullptr; }
    virtual void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) = 0;
    virtual pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() = 0;
    virtual double getCurrentViewScale() = 0;
    virtual double getAverageTextHeight() = 0;
    virtual uint64_t getSelectedTab() = 0;
    virtual void setSelectedTab(uint64_t tab) = 0;
    virtual const VXAutotitleConfiguration* autotitleConfiguration() = 0;
    virtual bool editingEnabled() = 0;
};

class VXParagraphStyleUIClient {
public:
    virtual ~VXParagraphStyleUIClient() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual bool canHaveNullParagraphStyle() = 0;
    virtual QString nullParagraphStyleName() = 0;
    virtual pf::Ref<pf::Array> getSelectedParagraphStyles(pf::Ref<pf::Array>* overridden) = 0;
    virtual pf::Ref<pf::Array> getPrivateParagraphStyles() = 0;
    virtual QString getSaveParagraphStyleChangesStyleName() = 0;
    virtual void saveParagraphStyleChanges(const QString& newName) = 0;
    virtual pf::Ref<VXParagraphStyle> createNewParagraphStyle(const QString& name) = 0;
    virtual bool canEditParagraphStyles() = 0;
    // The null object stands for the ignored style.
    virtual void setCurrentParagraphStyleSmartCharacterStyleApplication(pf::Object* style, bool smart) = 0;
    virtual void showLockedStyleSetAlert() = 0;
};

class VXListStyle;

class VXListLevelAttributesOverride;

class VXListLevelAttributes;

class VXListAttributesUIClient {
public:
    virtual ~VXListAttributesUIClient() = default;
    // The level of the paragraph at the selection, none outside a list; the
    // list's start number and the paragraph's direction through the
    // out-arguments that are given.
    virtual pf::Ref<VXListLevelAttributes> getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* startAt,
                                                                                           bool* isRTL) const = 0;
    // A style editor edits levels only: its lists have no start number.
    virtual bool isStyleEditorWindow() const = 0;
    virtual void setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride) = 0;
    virtual void incrementListLevel() = 0;
    virtual void decrementListLevel() = 0;
    virtual void resetListLevelToLevelZero() = 0;
    // Whether raising (step 1), lowering (-1) or ending (0) the list level
    // would change a paragraph of the selection; the menus turn the item
    // off where not. An editor that moves between levels only can always.
    virtual bool canChangeListLevel(int step) const
    {
        (void)step;
        return true;
    }
    virtual int64_t getStartAtIndex() const = 0;
    virtual bool getIsRTL() const = 0;
    virtual void setCurrentListStartAtIndex(int64_t startAt) = 0;
};

class VXListStyleUIClient {
public:
    virtual ~VXListStyleUIClient() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual pf::Ref<pf::Array> getSelectedListStyles(pf::Ref<pf::Array>* overridden) = 0;
    virtual pf::Ref<pf::Array> getPrivateListStyles() = 0;
    virtual void setCurrentListStyle(VXListStyle* style) = 0;
    // Empty when there is nothing to save into.
    virtual QString getSaveListStyleChangesStyleName() = 0;
    virtual void saveListStyleChanges(const QString& newName) = 0;
    // None when nothing was made; an empty name lets the user edit it.
    virtual pf::Ref<VXListStyle> createNewListStyleNewStyleName(VXListStyle* base, const QString& name) = 0;
};

class VXColumnOrder;
class VXEffectivePageAttributes;
class VXEffectiveSectionAttributes;
class VXPageStyle;
class VXSectionStyle;

class VXSectionAttributesUIClient {
public:
    virtual ~VXSectionAttributesUIClient() = default;
    // None while the client is blocked.
    virtual pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes() = 0;
    virtual void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value) = 0;
    // The order a section that gets more than one column takes; none keeps its own.
    virtual VXColumnOrder* defaultColumnOrder() = 0;
    // Whether the line numbering may start at a number of the section's own,
    // and whether all of its settings may be edited, beyond its restart mode.
    virtual bool canModifyStartAt() { return false; }
    virtual bool canEditLineNumberingAttributes() { return false; }
};

class VXSectionStyleUIClient {
public:
    virtual ~VXSectionStyleUIClient() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual pf::Ref<pf::Array> getSelectedSectionStyles(pf::Ref<pf::Array>* overridden) = 0;
    virtual pf::Ref<pf::Array> getPrivateSectionStyles() = 0;
    virtual void setCurrentSectionStyle(VXSectionStyle* style) = 0;
    virtual QString getSaveSectionStyleChangesStyleName() = 0;
    virtual void saveSectionStyleChanges(const QString& newName) = 0;
    virtual pf::Ref<VXSectionStyle> createNewSectionStyle(const QString& name) = 0;
};

class VXPageAttributesUIClient {
public:
    virtual ~VXPageAttributesUIClient() = default;
    virtual pf::Ref<VXEffectivePageAttributes> getCurrentPageAttributes() = 0;
    virtual void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) = 0;
    virtual int32_t displayedPageType() = 0;
    virtual void setDisplayedPageType(int32_t pageType) = 0;
    // Whether the palette should show the page type the view shows now.
    virtual bool shouldReadDisplayedPageType() const = 0;
    // The size of the laid-out page that shows the selection (its
    // orientation applied); none before it is laid out.
    virtual std::optional<pf::Size> currentPageSize() { return std::nullopt; }
    // A page style's editor: what belongs to a page range alone (a restart
    // of counting, the page it starts on) has nothing to change there.
    virtual bool editsPageStyle() const { return false; }
};

class VXPageStyleUIClient {
public:
    virtual ~VXPageStyleUIClient() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual pf::Ref<pf::Array> getSelectedPageStyles(pf::Ref<pf::Array>* overridden) = 0;
    virtual pf::Ref<pf::Array> getPrivatePageStyles() = 0;
    virtual void setCurrentPageStyle(VXPageStyle* style) = 0;
    virtual QString getSavePageStyleChangesStyleName() = 0;
    virtual void savePageStyleChanges(const QString& newName) = 0;
    virtual pf::Ref<VXPageStyle> createNewPageStyle(const QString& name) = 0;
};

// The application-wide palettes and managers a character facet talks to.
// Each keeps one front client (none clears it).
class VXCharacterAttributesUI {
public:
    virtual ~VXCharacterAttributesUI() = default;
    virtual void registerFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) = 0;
    virtual void resignFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) = 0;
    virtual void adjustForCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) = 0;
};

class VXCharacterStyleUI {
public:
    virtual ~VXCharacterStyleUI() = default;
    virtual void registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) = 0;
    virtual void resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) = 0;
    virtual void privateCharacterStylesChanged(VXCharacterStyleUIClient* client) = 0;
    virtual void selectedCharacterStylesChanged(VXCharacterStyleUIClient* client) = 0;
    // The submenu this interface adds to the text's context menu; none by
    // default.
    virtual pf::Ref<VXContextualActionItem> contextualActionItem() { return nullptr; }
};

class VXMarkerAttributesUI {
public:
    virtual ~VXMarkerAttributesUI() = default;
    virtual void registerFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) = 0;
    virtual void resignFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) = 0;
    virtual void adjustForMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) = 0;
    // The submenu this interface adds to the text's context menu; none by
    // default.
    virtual pf::Ref<VXContextualActionItem> contextualActionItem() { return nullptr; }
};

class VXParagraphAttributesUI {
public:
    virtual ~VXParagraphAttributesUI() = default;
    virtual void registerFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) = 0;
    virtual void resignFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) = 0;
    virtual void adjustForParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) = 0;
};

class VXParagraphStyleUI {
public:
    virtual ~VXParagraphStyleUI() = default;
    virtual void registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) = 0;
    virtual void resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) = 0;
    virtual void privateParagraphStylesChanged(VXParagraphStyleUIClient* client) = 0;
    virtual void selectedParagraphStylesChanged(VXParagraphStyleUIClient* client) = 0;
    // The submenu this interface adds to the text's context menu; none by
    // default.
    virtual pf::Ref<VXContextualActionItem> contextualActionItem() { return nullptr; }
};

class VXListAttributesUI {
public:
    virtual ~VXListAttributesUI() = default;
    virtual void registerFrontListAttributesUIClient(VXListAttributesUIClient* client) = 0;
    virtual void resignFrontListAttributesUIClient(VXListAttributesUIClient* client) = 0;
    virtual void adjustForListAttributesUIClient(VXListAttributesUIClient* client) = 0;
};

class VXListStyleUI {
public:
    virtual ~VXListStyleUI() = default;
    virtual void registerFrontListStyleUIClient(VXListStyleUIClient* client) = 0;
    virtual void resignFrontListStyleUIClient(VXListStyleUIClient* client) = 0;
    virtual void privateListStylesChanged(VXListStyleUIClient* client) = 0;
    virtual void selectedListStylesChanged(VXListStyleUIClient* client) = 0;
};

class VXSectionAttributesUI {
public:
    virtual ~VXSectionAttributesUI() = default;
    virtual void registerFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client) = 0;
    virtual void resignFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client) = 0;
    virtual void adjustForSectionAttributesUIClient(VXSectionAttributesUIClient* client) = 0;
};

class VXSectionStyleUI {
public:
    virtual ~VXSectionStyleUI() = default;
    virtual void registerFrontSectionStyleUIClient(VXSectionStyleUIClient* client) = 0;
    virtual void resignFrontSectionStyleUIClient(VXSectionStyleUIClient* client) = 0;
    virtual void privateSectionStylesChanged(VXSectionStyleUIClient* client) = 0;
    virtual void selectedSectionStylesChanged(VXSectionStyleUIClient* client) = 0;
};

class VXPageAttributesUI {
public:
    virtual ~VXPageAttributesUI() = default;
    virtual void registerFrontPageAttributesUIClient(VXPageAttributesUIClient* client) = 0;
    virtual void resignFrontPageAttributesUIClient(VXPageAttributesUIClient* client) = 0;
    virtual void adjustForPageAttributesUIClient(VXPageAttributesUIClient* client) = 0;
};

class VXPageStyleUI {
public:
    virtual ~VXPageStyleUI() = default;
    virtual void registerFrontPageStyleUIClient(VXPageStyleUIClient* client) = 0;
    virtual void resignFrontPageStyleUIClient(VXPageStyleUIClient* client) = 0;
    virtual void privatePageStylesChanged(VXPageStyleUIClient* client) = 0;
    virtual void selectedPageStylesChanged(VXPageStyleUIClient* client) = 0;
};

// The note streams' insertion items for the text's context menu.
class VXNoteUI {
public:
    virtual ~VXNoteUI() = default;
    virtual pf::Ref<VXContextualActionItem> contextualActionItem() = 0;
};

// Given by the application delegate; any of them may be none.
class VXEditUIProvider {
public:
    virtual ~VXEditUIProvider() = default;
    // The program's provider, which the editors of document windows report
    // to; none in tools and tests that show no palettes.
    static VXEditUIProvider* applicationProvider() { return applicationProvider_; }
    static void setApplicationProvider(VXEditUIProvider* provider) { applicationProvider_ = provider; }
    virtual VXCharacterAttributesUI* characterAttributesUI() = 0;
    virtual VXCharacterStyleUI* characterStyleUI() = 0;
    virtual VXTextLanguageUI* textLanguageUI() = 0;
    virtual VXMarkerAttributesUI* markerAttributesUI() = 0;
    virtual VXParagraphAttributesUI* paragraphAttributesUI() { return nullptr; }
    virtual VXParagraphStyleUI* paragraphStylesUI() { return nullptr; }
    virtual VXListAttributesUI* listAttributesUI() { return nullptr; }
    virtual VXListStyleUI* listStylesUI() { return nullptr; }
    virtual VXSectionAttributesUI* sectionAttributesUI() { return nullptr; }
    virtual VXSectionStyleUI* sectionStylesUI() { return nullptr; }
    virtual VXPageAttributesUI* pageAttributesUI() { return nullptr; }
    virtual VXPageStyleUI* pageStylesUI() { return nullptr; }
    virtual VXTableUI* tableUI() { return nullptr; }
    virtual VXTableStyleUI* tableStylesUI() { return nullptr; }
    virtual VXNoteUI* noteUI() { return nullptr; }

private:
    inline static VXEditUIProvider* applicationProvider_ = nullptr;
};
