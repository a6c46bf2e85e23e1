#pragma once
// A link in the text: its display text (character attributes only) stands
// as a run of U+F702, one per character of the text it shows, each carrying
// the link under "hyperlinkKey". A value: changes answer new links.

#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <mutex>

class VXAttributeReplaceItemArray;
class VXChangeAuthor;
class VXStyleSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// Where a link made from a selection without text points: the maker's site.
inline const QString VXMakerWebSiteAddress = QStringLiteral("https://www.vindar.com/tarsin");

class VXHyperlink : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRenderedInlineInterface {
public:
    // An identification of 0 takes the next of this run's counter.
    VXHyperlink(const pf::AttributedString* displayText, const QString& urlString, bool displayAsLink,
                uint64_t identification);
    static pf::Ref<VXHyperlink> initWithDisplayTextUrlStringDisplayAsLinkIdentification(const pf::AttributedString* displayText,
                                                                                       const QString& urlString,
                                                                                       bool displayAsLink,
                                                                                       uint64_t identification)
    {
        return pf::make<VXHyperlink>(displayText, urlString, displayAsLink, identification);
    }
    // A link made from a selection: its text shown plainly, in the
    // attributes of its first character, pointing at the first address in it.
    static pf::Ref<VXHyperlink> hyperlinkWithTarsinAttributedString(const pf::AttributedString* selection);

    pf::AttributedString* displayText() const { return displayText_.get(); }
    const QString& urlString() const { return urlString_; }
    bool displayAsLink() const { return displayAsLink_; }
    uint64_t identification() const { return identification_; }
    // The display text and its end mark: U+F41B, or U+F41A alone when the
    // display text is empty, in the last character's character attributes.
    pf::Ref<pf::AttributedString> renderedString() const override;

    pf::Ref<VXHyperlink> hyperlinkBySettingDisplayText(const pf::AttributedString* displayText) const;
    pf::Ref<VXHyperlink> hyperlinkBySettingRenderedString(const pf::AttributedString* renderedString) const;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const;
    // One U+F702 per character of the rendered text.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A new hyperlink whose text has the style replacements of the arrays
    // applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXHyperlink> hyperlinkByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXHyperlink"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<pf::AttributedString> displayText_;
    QString urlString_;
    bool displayAsLink_;
    uint64_t identification_;
    mutable std::mutex renderedMutex_;
    mutable pf::Ref<pf::AttributedString> renderedString_;
};

// The characters a selection shows, as plain text, for a link's display
// text: inline objects that show a text of their own give that text, other
// object placeholders and the end-of-text mark are left out, and breaks of
// paragraphs, lines, pages, columns and sections become spaces.
QString VXPlainShownTextOfSelection(const pf::AttributedString* selection);
