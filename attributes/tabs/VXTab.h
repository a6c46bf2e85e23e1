#pragma once
// One tab stop: its type, position in points, the character decimal tabs
// align on, its leader and an identification that stays fixed while the user
// drags the stop on the ruler. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The user default holding the character new decimal tabs align on.
inline const QString VXDefaultAlignToCharacterKey = QStringLiteral("defaultAlignToCharacter");

class VXTab : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXTab(VXTabType* type, double position, char16_t alignmentCharacter, VXTabLeaderType* leaderType,
          uint64_t identification);

    static pf::Ref<VXTab> initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType* type, double position, char16_t alignmentCharacter, VXTabLeaderType* leaderType,
        uint64_t identification);
    static pf::Ref<VXTab> initWithTab(const VXTab& tab);
    static pf::Ref<VXTab> initWithTabIdentification(const VXTab& tab, uint64_t identification);
    static pf::Ref<VXTab> initWithTabPosition(const VXTab& tab, double position);
    static pf::Ref<VXTab> initWithTabAlignmentCharacter(const VXTab& tab, char16_t alignmentCharacter);
    static pf::Ref<VXTab> initWithTabLeaderType(const VXTab& tab, VXTabLeaderType* leaderType);

    VXTabType* type() const { return type_; }
    double position() const { return position_; }
    char16_t alignmentCharacter() const { return alignmentCharacter_; }
    VXTabLeaderType* leaderType() const { return leaderType_; }
    uint64_t identification() const { return identification_; }
    void typeValuePositionAlignmentCharacterLeaderTypeValue(int32_t* typeValue, double* position,
                                                            char16_t* alignmentCharacter, int32_t* leaderValue) const;

    // The user's character for new decimal tabs, "." unless set otherwise.
    static char16_t defaultAlignmentCharacter();
    static void setDefaultAlignmentCharacter(char16_t character);
    // While set, tabs that differ only in their identification compare equal.
    static void setIgnoreTabIdentificationWhenComparing(bool ignore);

    // Same identification (unless ignored), position, type and leader; the
    // alignment character counts only for decimal tabs.
    bool isEqualToTab(const VXTab* other) const;
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    // Leaves out what the comparison may leave out, so that equal tabs hash
    // alike whatever the comparison setting.
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    // -1, 0 or 1 as the receiver lies left of, at or right of the other.
    int comparePosition(const VXTab* other) const;

    // The tab writes its own element, "tab-stop".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives, by the stored version of "VXTab" (current: 1): the type,
    // the position ("f"), then from version 1 the alignment character ("S"),
    // the leader and the identification ("I"); version 0 the leader and the
    // identification, aligning on ".".
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXTab"; }
    QString description() const override;

private:
    VXTabType* type_;
    double position_;
    char16_t alignmentCharacter_;
    VXTabLeaderType* leaderType_;
    uint64_t identification_;
};
