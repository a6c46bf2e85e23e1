/*
 * Holds the settings of an export in one Values struct, compares them and carries them to and from
 * XML. The encoder writes children under the tag constants, xmlBuilder pairs each tag with a
 * builder, and the decoder reads the results by the same tags and puts defaults in place of some
 * missing or unusable values. Each of these lists the fields by hand, as isEqual does, so a new
 * field has to be added to all four.
 */
#include "model/attributes/values/VXPXCSSExportOptions.h"

#include "model/attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <QHash>

namespace {

// The tags are the stored format and link encoder, decoder and builder table. Renaming one cuts
// off the values in files already written.
const QString kDirection = QStringLiteral("document-direction");
const QString kFamilyNames = QStringLiteral("export-font-family-names");
const QString kReferenceSize = QStringLiteral("reference-font-size");
const QString kImageFormat = QStringLiteral("export-image-format");
const QString kImageResolution = QStringLiteral("export-image-resolution");
const QString kPlainReferences = QStringLiteral("suppress-link-decorations-for-references");
const QString kPagePlaceholder = QStringLiteral("placeholder-text-for-page-number-references");
const QString kStoryPoints = QStringLiteral("expand-story-points-inline");
const QString kMarkers = QStringLiteral("export-markers");
const QString kTocHeading = QStringLiteral("toc-heading-text");
const QString kTocHeadingStyle = QStringLiteral("toc-heading-paragraph-style");
const QString kTagFlowHeadingStyle = QStringLiteral("tag-flow-heading-paragraph-style");
const QString kNoteSectionHeadingStyle = QStringLiteral("note-section-heading-paragraph-style");

// Falls back only when the decoder has no object for the key. A string object that is present but
// empty stays empty and does not bring the default back.
QString decodedString(VXXMLDecoder* decoder, const QString& key, const QString& missing)
{
    pf::Object* value = decoder->decodeObjectForKey(key);
    return value ? pf::stringValue(value) : missing;
}

} // namespace

pf::Ref<VXPXCSSMutableExportOptions> VXPXCSSExportOptions::mutableCopy() const
{
    // Passes the whole struct on, so a new field needs no line here.
    return pf::make<VXPXCSSMutableExportOptions>(values_);
}

bool VXPXCSSExportOptions::isEqual(const pf::Object* other) const
{
    // Null and foreign classes fail the cast and compare unequal; subclasses pass it.
    auto* o = dynamic_cast<const VXPXCSSExportOptions*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // Every field counts, and the font size is compared exactly, without a tolerance.
    return a.documentDirection == b.documentDirection && a.exportFontFamilyNames == b.exportFontFamilyNames &&
           a.referenceFontSize == b.referenceFontSize && a.exportImageFormat == b.exportImageFormat &&
           a.exportImageResolution == b.exportImageResolution &&
           a.suppressLinkDecorationsForReferences == b.suppressLinkDecorationsForReferences &&
           a.placeholderTextForPageNumberReferences == b.placeholderTextForPageNumberReferences &&
           a.expandStoryPointsInline == b.expandStoryPointsInline && a.exportMarkers == b.exportMarkers &&
           a.tocHeadingText == b.tocHeadingText && a.tocHeadingParagraphStyle == b.tocHeadingParagraphStyle &&
           a.tagFlowHeadingParagraphStyle == b.tagFlowHeadingParagraphStyle &&
           a.noteSectionHeadingParagraphStyle == b.noteSectionHeadingParagraphStyle;
}

size_t VXPXCSSExportOptions::hash() const
{
    // Two of the compared fields are enough: equal options agree in both and so hash alike.
    // Options that differ only in, say, the font size share a hash and are told apart by isEqual.
    // A field may be added here only if isEqual compares it too.
    return qHash(values_.tocHeadingText) ^ size_t(values_.exportImageResolution);
}

void VXPXCSSExportOptions::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A value not set is left out, and read as its default.
    if (values_.documentDirection)
        encoder->encodeObjectWithTag(values_.documentDirection.get(), kDirection);
    encoder->encodeBoolWithTag(values_.exportFontFamilyNames, kFamilyNames);
    encoder->encodeFloatWithTag(values_.referenceFontSize, kReferenceSize);
    if (values_.exportImageFormat)
        encoder->encodeObjectWithTag(values_.exportImageFormat.get(), kImageFormat);
    // The coder takes signed integers while the field is unsigned, hence the cast here and the one
    // back in the decoder.
    encoder->encodeIntegerWithTag(int64_t(values_.exportImageResolution), kImageResolution);
    encoder->encodeBoolWithTag(values_.suppressLinkDecorationsForReferences, kPlainReferences);
    encoder->encodeStringWithTag(values_.placeholderTextForPageNumberReferences, kPagePlaceholder);
    encoder->encodeBoolWithTag(values_.expandStoryPointsInline, kStoryPoints);
    encoder->encodeBoolWithTag(values_.exportMarkers, kMarkers);
    encoder->encodeStringWithTag(values_.tocHeadingText, kTocHeading);
    encoder->encodeStringWithTag(values_.tocHeadingParagraphStyle, kTocHeadingStyle);
    encoder->encodeStringWithTag(values_.tagFlowHeadingParagraphStyle, kTagFlowHeadingStyle);
    encoder->encodeStringWithTag(values_.noteSectionHeadingParagraphStyle, kNoteSectionHeadingStyle);
}

pf::Ref<pf::Object> VXPXCSSExportOptions::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Values values;
    // A missing child, or one of another class, gives null here and so becomes left to right.
    // Options read from a file therefore always have a direction, though the encoder allows for
    // none.
    auto* direction = pf::as<VXParagraphDirection>(decoder->decodeObjectForKey(kDirection));
    values.documentDirection = pf::Ref<VXParagraphDirection>(direction ? direction : VXParagraphDirection::leftToRight());
    // Handled like the direction, with the format of value 1 as the fallback.
    auto* format = pf::as<VXPXCSSExportImageFormatType>(decoder->decodeObjectForKey(kImageFormat));
    values.exportImageFormat = pf::Ref<VXPXCSSExportImageFormatType>(
        format ? format : VXPXCSSExportImageFormatType::cssExportImageFormatTypeWithValue(1));
    // Booleans and the font size are taken as the decoder returns them; this function sets no
    // default of its own for them.
    values.exportFontFamilyNames = decoder->decodeBoolForKey(kFamilyNames);
    values.referenceFontSize = decoder->decodeFloatForKey(kReferenceSize);
    const int64_t resolution = decoder->decodeIntegerForKey(kImageResolution);
    // The test runs on the signed number, before the cast. Both 0 and -5 give the default
    // resolution, while 1 is the smallest value kept. Cast first, -5 would become a huge positive
    // number and pass.
    values.exportImageResolution = resolution < 1 ? VXPXCSSDefaultImageResolution : uint64_t(resolution);
    values.suppressLinkDecorationsForReferences = decoder->decodeBoolForKey(kPlainReferences);
    // This text and the contents heading have visible defaults. The three style names below fall
    // back to a null string instead, so that no style is named.
    values.placeholderTextForPageNumberReferences = decodedString(decoder, kPagePlaceholder, QStringLiteral("[link]"));
    values.expandStoryPointsInline = decoder->decodeBoolForKey(kStoryPoints);
    values.exportMarkers = decoder->decodeBoolForKey(kMarkers);
    values.tocHeadingText = decodedString(decoder, kTocHeading, QStringLiteral("Table of Contents"));
    values.tocHeadingParagraphStyle = decodedString(decoder, kTocHeadingStyle, QString());
    values.tagFlowHeadingParagraphStyle = decodedString(decoder, kTagFlowHeadingStyle, QString());
    values.noteSectionHeadingParagraphStyle = decodedString(decoder, kNoteSectionHeadingStyle, QString());
    return optionsWithValues(std::move(values));
}

const VXXMLClass* VXPXCSSExportOptions::xmlClass()
{
    // Built on the first call and shared afterwards. It stores the address of xmlBuilder without
    // calling it, so the two functions can refer to each other.
    static const VXXMLClass c{"VXPXCSSExportOptions", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPXCSSExportOptions::xmlBuilder()
{
    // Booleans, the font size and the resolution all share the number builder; the decode call
    // chosen for a key settles the type. The direction and the image format need the builders of
    // their own classes, since the decoder casts to those and would otherwise use its defaults.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kDirection, VXParagraphDirection::xmlBuilder()},
                     {kFamilyNames, VXXMLNumberBuilder()},
                     {kReferenceSize, VXXMLNumberBuilder()},
                     {kImageFormat, VXPXCSSExportImageFormatType::xmlBuilder()},
                     {kImageResolution, VXXMLNumberBuilder()},
                     {kPlainReferences, VXXMLNumberBuilder()},
                     {kPagePlaceholder, VXXMLStringBuilder()},
                     {kStoryPoints, VXXMLNumberBuilder()},
                     {kMarkers, VXXMLNumberBuilder()},
                     {kTocHeading, VXXMLStringBuilder()},
                     {kTocHeadingStyle, VXXMLStringBuilder()},
                     {kTagFlowHeadingStyle, VXXMLStringBuilder()},
                     {kNoteSectionHeadingStyle, VXXMLStringBuilder()}});
}
