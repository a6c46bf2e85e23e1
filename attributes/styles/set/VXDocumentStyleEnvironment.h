#pragma once
// A document's style environment: its style set, the private styles it uses
// that the set lacks, and the matching of incoming styles (decoded from the
// document, pasted, imported, or brought in by a switch of style set).
//
// The matching methods (the value given to installAsContext or
// setStyleMatchingMethod):
//   0  same name: equal in ID and attributes; other names never
//   1  as 0, but a same-name-same-ID style with other attributes is kept as a
//      private copy with a new ID
//   2  same name: equal in attributes (ID ignored)
//   3  as 2, and an unmatched style becomes a private copy with a new ID
//   4  same name decides alone
//   5  as 4, and an unmatched style becomes a private copy with a new ID
//   6  equal in attributes (ID ignored; for other names the name ignored too)
//   7  as 6, and an unmatched style becomes a private copy with a new ID

#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/VXStyleContextOverride.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <QHash>

#include <memory>
#include <vector>

class VXDocumentStyleEnvironment : public pf::Object, public VXStyleEnvironment, public VXStyleContext {
public:
    explicit VXDocumentStyleEnvironment(VXStyleSet* styleSet);
    static pf::Ref<VXDocumentStyleEnvironment> initWithStyleSet(VXStyleSet* styleSet)
    {
        return pf::make<VXDocumentStyleEnvironment>(styleSet);
    }
    static pf::Ref<VXDocumentStyleEnvironment> styleEnvironmentWithStyleSet(VXStyleSet* styleSet)
    {
        return initWithStyleSet(styleSet);
    }
    // The nine private lists in the canonical kind order, and the changed
    // flags of the five kinds that keep one (character, paragraph, list,
    // section, page).
    static pf::Ref<VXDocumentStyleEnvironment> initWithStyleSetMatchingMethodStylesChangedFlags(
        VXStyleSet* styleSet, int32_t matchingMethod, const VXStyleLists& privateStyles,
        const std::array<bool, 5>& changedFlags);

    VXStyleSet* styleSet() const override { return styleSet_.get(); }
    // Replaces the set and drops the related-styles cache.
    void setStyleSet(VXStyleSet* styleSet);
    VXStyleContext* styleContext() override { return this; }
    int32_t matchingMethod() const { return matchingMethod_; }
    void setStyleMatchingMethod(int32_t method) override { matchingMethod_ = method; }

    // The set's styles and every style they refer to; computed when needed.
    VXStyleSet* styleSetRelatedStyles();
    // Drop the cache and mark the five kinds changed.
    void purgeRelatedStylesCache();
    void stylesChangedRendering() { purgeRelatedStylesCache(); }
    // Removes from each private list every style that the set's list of that
    // kind holds, then marks the five kinds changed.
    void subtractWithSet(const VXStyleSet* styleSet);

    // Installs this environment as the context of all nine style classes
    // with the method; uninstalling removes it again.
    void installAsContext(int32_t method);
    void uninstallAsContext();
    // An unarchiving run given this environment matches with method 1.
    void unarchiveWrapperStart() override { installAsContext(1); }
    void unarchiveWrapperEnd() override { uninstallAsContext(); }
    // While a document is read into this environment its private styles
    // are indexed for matching (see privateIndex_).
    void setIndexesPrivateStyles(bool indexes)
    {
        indexingPrivateStyles_ = indexes;
        privateIndex_ = {};
    }

    pf::Ref<VXStyle> matchStyleAndRegisterInContextMethod(pf::Object* style, int32_t method) override;
    pf::Ref<VXStyle> matchStyleAndRegisterInContext(pf::Object* style) override
    {
        return matchStyleAndRegisterInContextMethod(style, matchingMethod_);
    }
    // One search of the candidates; copies made go to `newStyles`.
    pf::Ref<VXStyle> matchStyleInArrayMethodNewStylesArray(VXStyle* style, const pf::Array* candidates, int32_t method,
                                                           pf::MutableArray* newStyles);

    // An ID match anywhere wins over a name match seen earlier.
    pf::Ref<VXStyle> styleWithNameOrIDOfClass(const QString* name, const QString* styleID, VXStyleKind kind) override;

    // The styles the document uses that its set lacks; each clears its
    // kind's changed flag.
    pf::Ref<pf::Array> privateCharacterStyles() override { return privateStyles(VXStyleKind::Character); }
    pf::Ref<pf::Array> privateParagraphStyles() override { return privateStyles(VXStyleKind::Paragraph); }
    pf::Ref<pf::Array> privateListStyles() override { return privateStyles(VXStyleKind::List); }
    pf::Ref<pf::Array> privateSectionStyles() override { return privateStyles(VXStyleKind::Section); }
    pf::Ref<pf::Array> privatePageStyles() override { return privateStyles(VXStyleKind::Page); }
    pf::Ref<pf::Array> privateIndexStyles() override { return privateStyles(VXStyleKind::Index); }
    pf::Ref<pf::Array> privateNoteStyles() override { return privateStyles(VXStyleKind::Note); }
    pf::Ref<pf::Array> privateTableStyles() override { return privateStyles(VXStyleKind::Table); }
    pf::Ref<pf::Array> privateAutotitleStyles() override { return privateStyles(VXStyleKind::Autotitle); }
    bool privateCharacterStylesChanged() const override { return changed(VXStyleKind::Character); }
    bool privateParagraphStylesChanged() const override { return changed(VXStyleKind::Paragraph); }
    bool privateListStylesChanged() const override { return changed(VXStyleKind::List); }
    bool privateSectionStylesChanged() const override { return changed(VXStyleKind::Section); }
    bool privatePageStylesChanged() const override { return changed(VXStyleKind::Page); }
    // The registered private styles of a kind, as they stand.
    pf::Array* registeredPrivateStyles(VXStyleKind kind) const { return private_[size_t(VXStyleKindIndex(kind))].get(); }
    // The related styles of the set's list of the kind, then the registered
    // private styles, leaving out the set's own styles and repeats.
    pf::Ref<pf::Array> extractPrivateStylesForStyleInArrayRelatedStylesArrayOtherStylesArray(
        const pf::Array* setStyles, const pf::Array* relatedStyles, const pf::Array* otherStyles) const;

    // The same set, method, private lists and flags; the cache starts empty.
    pf::Ref<pf::Object> copyEnvironment() const override;
    const char* className() const override { return "VXDocumentStyleEnvironment"; }

private:
    pf::Ref<pf::Array> privateStyles(VXStyleKind kind);
    bool changed(VXStyleKind kind) const;
    void setChanged(VXStyleKind kind, bool changed);
    void setAllChanged();

    // The registered private styles of a kind that a method other than 6
    // and 7 can match: those of the style's name, and for methods 0 and 1
    // of its name and ID, in their order; a copy, as a search may register.
    pf::Ref<pf::Array> privateCandidates(VXStyleKind kind, const VXStyle* style, int32_t method);

    // The private styles of each kind by name and by name and ID, kept up
    // with the list as it grows: a document of thousands of private styles
    // is read in linear time, not each style against all before it. Only
    // while a document is read, whose styles come whole and keep their
    // names and IDs; editing may rename a registered style or give it
    // another's ID, so other matches search the list in full.
    struct PrivateIndex {
        const pf::MutableArray* list = nullptr;
        uint64_t indexed = 0;
        QHash<QString, std::vector<VXStyle*>> byName;
        QHash<QString, std::vector<VXStyle*>> byNameAndID;
    };

    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXStyleSet> cacheStyleSetRelatedStyles_;
    std::array<PrivateIndex, VXStyleKindCount> privateIndex_;
    bool indexingPrivateStyles_ = false;
    int32_t matchingMethod_ = 2;
    std::array<pf::Ref<pf::MutableArray>, VXStyleKindCount> private_;
    std::array<bool, VXStyleKindCount> changed_{};
    std::unique_ptr<VXStyleContextOverrideScope> installation_;
};
