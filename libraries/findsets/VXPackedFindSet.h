#pragma once
// A find set that carries its actions with it, the form in which sets are
// exported and imported ("pfs" files): one dictionary per action with its
// "name", the action ("object") and the identifier it had ("id").
//
// A packed set comes from elsewhere and its identifiers become file names
// in the library when it is added to a manager, so reading refuses a file
// past the archive bounds and any identifier that is not a safe file name
// (a "/", "..", NUL or other control character, a leading dot, too long):
// the whole set is refused with a message saying why.

#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindSet.h"

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Object.h"

#include <QString>

class VXFindActionManager;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXPackedFindSet : public pf::Object, public VXXMLCoding {
public:
    static inline const QString kNameKey = QStringLiteral("name");
    static inline const QString kObjectKey = QStringLiteral("object");
    static inline const QString kIDKey = QStringLiteral("id");

    explicit VXPackedFindSet(pf::Ref<pf::Array> findActions);
    static pf::Ref<VXPackedFindSet> initWithFindActions(const pf::Array* findActions);
    // Packs the actions the set names that the manager has, in order.
    static pf::Ref<VXPackedFindSet> initWithFindSetManager(const VXFindSet* findSet, VXFindActionManager* manager);
    // An unreadable or refused file gives a set without actions.
    static pf::Ref<VXPackedFindSet> initWithContentsOfFile(const QString& path);
    // None, with the reason, for a file that is unreadable or refused.
    static pf::Ref<VXPackedFindSet> packedFindSetWithContentsOfFileError(const QString& path, pf::Ref<pf::Error>* outError);
    static pf::Ref<VXPackedFindSet> packedFindSetWithDataError(const QByteArray& data, pf::Ref<pf::Error>* outError);
    [[nodiscard]] bool writeToFile(const QString& path) const;

    const pf::Array* findActions() const { return findActions_.get(); }

    // Adds each packed action the manager lacks (under a new identifier when
    // `newIdentifiers`) and answers the set of them all; none when empty.
    pf::Ref<VXFindSet> findSetByAddingPackedActionsToManager(VXFindActionManager* manager, bool newIdentifiers) const;

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXPackedFindSet"; }

private:
    pf::Ref<pf::Array> findActions_;
};
