#pragma once
// How one note symbol looks (the reference in the text, or the symbol at the
// start of the note): its character attributes, laid over the surrounding
// ones, its numeral system and its decoration. Makes the symbol's text from a
// note number. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXNoteSymbolAttributes : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    VXNoteSymbolAttributes(const pf::Dictionary* characterAttributes, VXNoteSymbolType* symbolType,
                           VXNoteSymbolFormat* symbolFormat);
    static pf::Ref<VXNoteSymbolAttributes> initWithCharacterAttributesSymbolTypeSymbolFormat(
        const pf::Dictionary* characterAttributes, VXNoteSymbolType* symbolType, VXNoteSymbolFormat* symbolFormat)
    {
        return pf::make<VXNoteSymbolAttributes>(characterAttributes, symbolType, symbolFormat);
    }
    static pf::Ref<VXNoteSymbolAttributes> initWithNoteSymbolAttributes(const VXNoteSymbolAttributes* other);

    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }
    VXNoteSymbolType* symbolType() const { return symbolType_.get(); }
    VXNoteSymbolFormat* symbolFormat() const { return symbolFormat_.get(); }
    pf::Ref<VXNoteSymbolAttributes> noteSymbolAttributesWithCharacterAttributes(const pf::Dictionary* attributes) const;
    pf::Ref<VXNoteSymbolAttributes> noteSymbolAttributesWithSymbolFormat(VXNoteSymbolFormat* format) const;
    pf::Ref<VXNoteSymbolAttributes> noteSymbolAttributesWithSymbolType(VXNoteSymbolType* type) const;

    // The surrounding attributes with this symbol's laid over them, reduced
    // to character attributes; the surroundings' change marking is kept.
    pf::Ref<pf::Dictionary> noteSymbolAttributesWithSurroundingAttributes(const pf::Dictionary* surrounding) const;
    // The symbol of note number n; `symbolRange` (when asked for) receives
    // where the number stands in it.
    pf::Ref<pf::AttributedString> generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(
        uint64_t index, const pf::Dictionary* baseAttributes, bool format, pf::Range* symbolRange) const;

    bool isEqualToNoteSymbolAttributes(const VXNoteSymbolAttributes* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    const char* className() const override { return "VXNoteSymbolAttributes"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives: the character attributes, the type and the format.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    // Made anew on each call.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<pf::Dictionary> characterAttributes_;
    pf::Ref<VXNoteSymbolType> symbolType_;
    pf::Ref<VXNoteSymbolFormat> symbolFormat_;
};
