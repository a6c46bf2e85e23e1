/*
 * Holds the identifiers as plain strings and offers no way to change them after construction, so
 * an edited set is a new object. Decoding and copying both go through the same factory function.
 */
#pragma once
// An ordered list of find action identifiers, run one after the other;
// written as "find-action-names", an array of the identifiers.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QStringList>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXFindSet : public pf::Object, public VXXMLCoding {
public:
    explicit VXFindSet(QStringList findActions) : findActions_(std::move(findActions)) {}
    static pf::Ref<VXFindSet> initWithFindActions(const QStringList& findActions) { return pf::make<VXFindSet>(findActions); }
    const QStringList& findActions() const { return findActions_; }
    pf::Ref<pf::Object> copy() const override { return initWithFindActions(findActions_); }
    bool isEqual(const pf::Object* other) const override;

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXFindSet"; }

private:
    // Kept exactly as given: nothing here sorts the list, drops repeats or checks that an
    // identifier names a stored action.
    QStringList findActions_;
};
