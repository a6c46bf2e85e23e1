#pragma once
// How the bibliography and the citations that reference managers produce are
// styled in a document: the paragraph and character style of bibliography
// entries, and two tables that map the plain formatting of incoming text
// (plain, bold, italic, bold italic, with and without underline, then
// superscript, subscript, small caps) to a character style and a variation,
// the citation table behind a switch. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"

class VXCharacterStyle;
class VXParagraphStyle;
class VXStyleSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAttributeReplaceItemArray;

class VXBibliographySetup : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // No bibliography table means eight empty entries; a citation table of
    // ten entries or fewer is padded with plain-variation entries to eleven.
    VXBibliographySetup(VXParagraphStyle* paragraphStyle, VXCharacterStyle* characterStyle,
                        const pf::Array* bibliographyCharacterStyleMappings, bool citationStyleMappingActive,
                        const pf::Array* citationStyleMappings);
    static pf::Ref<VXBibliographySetup>
    initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
        VXParagraphStyle* paragraphStyle, VXCharacterStyle* characterStyle, const pf::Array* bibliographyMappings,
        bool citationStyleMappingActive, const pf::Array* citationMappings)
    {
        return pf::make<VXBibliographySetup>(paragraphStyle, characterStyle, bibliographyMappings,
                                             citationStyleMappingActive, citationMappings);
    }
    // The set's default paragraph and character styles; none for no set.
    static pf::Ref<VXBibliographySetup> setupWithStyleSet(const VXStyleSet* styleSet);

    VXParagraphStyle* bibliographyParagraphStyle() const { return paragraphStyle_.get(); }
    VXCharacterStyle* bibliographyCharacterStyle() const { return characterStyle_.get(); }
    pf::Array* bibliographyCharacterStyleMappings() const { return bibliographyMappings_.get(); }
    bool citationStyleMappingActive() const { return citationStyleMappingActive_; }
    pf::Array* citationStyleMappings() const { return citationMappings_.get(); }

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return citationMappings_->count(); }
    const char* className() const override { return "VXBibliographySetup"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // None without a bibliography paragraph style.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // ---- style replacement (defined with the replace items) ----
    // The paragraph and character styles, then each mapping that names a
    // character style.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXStyleSet* styleSet, bool onlyDocumentStyles) const;
    // A new setup with the replacements chosen (a mapping is replaced
    // whole); none when nothing had one.
    pf::Ref<VXBibliographySetup> bibliographySetupByReplacingCharacterAttributesParagraphAttributesArea(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area) const;

private:
    pf::Ref<VXParagraphStyle> paragraphStyle_;
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<pf::Array> bibliographyMappings_;
    bool citationStyleMappingActive_;
    pf::Ref<pf::Array> citationMappings_;
};
