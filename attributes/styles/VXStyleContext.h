#pragma once
// What a style class consults while styles are decoded, and the environment
// through which a document resolves and matches its styles.

#include "attributes/styles/VXStyleKind.h"
#include "foundation/xml/VXXMLUnarchiverEnvironment.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

namespace pf {
class Array;
}

class VXStyle;
class VXStyleSet;
class VXXMLObjectBuilding;

// Offered each style as it is decoded. A returned style takes the decoded
// one's place; none keeps the decoded style (the context has registered it
// where it keeps new styles).
class VXStyleContext {
public:
    virtual ~VXStyleContext() = default;
    virtual void setStyleMatchingMethod(int32_t method) = 0;
    // `style` may be any object: one that is no style matches nothing.
    virtual pf::Ref<VXStyle> matchStyleAndRegisterInContextMethod(pf::Object* style, int32_t method) = 0;
    // The same with the context's own method.
    virtual pf::Ref<VXStyle> matchStyleAndRegisterInContext(pf::Object* style) = 0;
};

// A document's view of its styles: its style set, the styles it uses that
// the set lacks (private styles), and the context that matches incoming
// styles. The unarchiver calls unarchiveWrapperStart/End around a read that
// it is given this environment for.
class VXStyleEnvironment : public VXXMLUnarchiverEnvironment {
public:
    virtual VXStyleSet* styleSet() const = 0;
    virtual VXStyleContext* styleContext() = 0;
    // `kind` stands for the class the original names.
    virtual pf::Ref<VXStyle> styleWithNameOrIDOfClass(const QString* name, const QString* styleID, VXStyleKind kind) = 0;
    virtual pf::Ref<pf::Array> privateCharacterStyles() = 0;
    virtual bool privateCharacterStylesChanged() const = 0;
    virtual pf::Ref<pf::Array> privateParagraphStyles() = 0;
    virtual bool privateParagraphStylesChanged() const = 0;
    virtual pf::Ref<pf::Array> privateListStyles() = 0;
    virtual bool privateListStylesChanged() const = 0;
    virtual pf::Ref<pf::Array> privateSectionStyles() = 0;
    virtual bool privateSectionStylesChanged() const = 0;
    virtual pf::Ref<pf::Array> privatePageStyles() = 0;
    virtual bool privatePageStylesChanged() const = 0;
    virtual pf::Ref<pf::Array> privateIndexStyles() = 0;
    virtual pf::Ref<pf::Array> privateNoteStyles() = 0;
    virtual pf::Ref<pf::Array> privateTableStyles() = 0;
    virtual pf::Ref<pf::Array> privateAutotitleStyles() = 0;
    // An environment whose private-style state is independent of this one.
    virtual pf::Ref<pf::Object> copyEnvironment() const = 0;
};
