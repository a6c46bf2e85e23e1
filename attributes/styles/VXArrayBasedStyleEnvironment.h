#pragma once
// The smallest style environment and style context: a plain list of styles,
// no style set and no private styles. RTF import matches its default styles
// and the styles it consolidates against one when no document is given.

#include "attributes/styles/VXStyleContext.h"

#include "pf/Array.h"

#include <QMultiHash>
#include <QString>

#include <vector>

class VXArrayBasedStyleEnvironment : public pf::Object, public VXStyleEnvironment, public VXStyleContext {
public:
    static pf::Ref<VXArrayBasedStyleEnvironment> initWithStyleArray(const pf::Array* styles);
    pf::Ref<VXArrayBasedStyleEnvironment> copyArrayEnvironment() const;
    const pf::Array* styleArray() const { return styleArray_.get(); }

    // Matching is always by full equality, name and identifier included.
    void setStyleMatchingMethod(int32_t) override {}
    pf::Ref<VXStyle> matchStyleAndRegisterInContextMethod(pf::Object* style, int32_t method) override;
    pf::Ref<VXStyle> matchStyleAndRegisterInContext(pf::Object* style) override;

    VXStyleSet* styleSet() const override { return nullptr; }
    VXStyleContext* styleContext() override { return this; }
    pf::Ref<VXStyle> styleWithNameOrIDOfClass(const QString*, const QString*, VXStyleKind) override { return nullptr; }
    pf::Ref<pf::Array> privateCharacterStyles() override { return nullptr; }
    bool privateCharacterStylesChanged() const override { return false; }
    pf::Ref<pf::Array> privateParagraphStyles() override { return nullptr; }
    bool privateParagraphStylesChanged() const override { return false; }
    pf::Ref<pf::Array> privateListStyles() override { return nullptr; }
    bool privateListStylesChanged() const override { return false; }
    pf::Ref<pf::Array> privateSectionStyles() override { return nullptr; }
    bool privateSectionStylesChanged() const override { return false; }
    pf::Ref<pf::Array> privatePageStyles() override { return nullptr; }
    bool privatePageStylesChanged() const override { return false; }
    pf::Ref<pf::Array> privateIndexStyles() override { return nullptr; }
    pf::Ref<pf::Array> privateNoteStyles() override { return nullptr; }
    pf::Ref<pf::Array> privateTableStyles() override { return nullptr; }
    pf::Ref<pf::Array> privateAutotitleStyles() override { return nullptr; }
    pf::Ref<pf::Object> copyEnvironment() const override { return copyArrayEnvironment(); }

    // Reading an archive in this environment makes it the style context of
    // every style class for the time of the read.
    void unarchiveWrapperStart() override;
    void unarchiveWrapperEnd() override;

    const char* className() const override { return "VXArrayBasedStyleEnvironment"; }

private:
    void append(VXStyle* style);

    pf::Ref<pf::MutableArray> styleArray_ = pf::MutableArray::create();
    // The styles of the array in its order, and where each identifier stands:
    // full equality includes the identifier, so only styles with the incoming
    // one's need comparing. A caller may give a registered style another
    // identifier (consolidation does, to every new style): such a style is
    // moved to its new identifier when a look-up meets it under its old one.
    // One changed to an identifier before any look-up under its old one is
    // still found there and moved then.
    std::vector<VXStyle*> styles_;
    QMultiHash<QString, size_t> positionsByID_;
};
