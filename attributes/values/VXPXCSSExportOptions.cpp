/*
 * Stores the EPUB page options as one Values struct and moves it to and from the document's XML.
 * The encoder, the decoder and the table in xmlBuilder share one set of key strings, so an option
 * survives saving only if all three handle it under the same key. Reading fills gaps with
 * defaults, so options written with unset parts can come back with those parts set. The reader
 * answers immutable options, and changes go through mutableCopy.
 */
#include "attributes/values/VXPXCSSExportOptions.h"

#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <QHash>

namespace {

// These strings are the element names in stored documents. With a changed string, a value written
// under the old name is no longer found, and the option reads as if it had never been stored.
const QString kCSSOptionsDirection = QStringLiteral("document-direction");
const QString kCSSOptionsFamilyNames = QStringLiteral("export-font-family-names");
const QString kCSSOptionsReferenceSize = QStringLiteral("reference-font-size");
const QString kCSSOptionsImageFormat = QStringLiteral("export-image-format");
const QString kCSSOptionsImageResolution = QStringLiteral("export-image-resolution");
const QString kCSSOptionsPlainReferences = QStringLiteral("suppress-link-decorations-for-references");
const QString kCSSOptionsPagePlaceholder = QStringLiteral("placeholder-text-for-page-number-references");
const QString kCSSOptionsStoryPoints = QStringLiteral("expand-story-points-inline");
const QString kCSSOptionsMarkers = QStringLiteral("export-markers");
const QString kCSSOptionsTocHeading = QStringLiteral("toc-heading-text");
const QString kCSSOptionsTocHeadingStyle = QStringLiteral("toc-heading-paragraph-style");
const QString kCSSOptionsTagFlowHeadingStyle = QStringLiteral("tag-flow-heading-paragraph-style");
const QString kCSSOptionsNoteSectionHeadingStyle = QStringLiteral("note-section-heading-paragraph-style");

// Answers the fallback only when the key yields no object at all. The caller picks the fallback,
// so a heading can have a default text while a style name stays a null string.
QString decodedCSSOptionsString(VXXMLDecoder* decoder, const QString& key, const QString& missing)
{
    pf::Object* value = decoder->decodeObjectForKey(key);
    return value ? pf::stringValue(value) : missing;
}

} // namespace

// The copy gets its own Values, so its setters never reach this object. The direction and image
// format objects are shared by both, which works because a setter swaps the reference and leaves
// the object it pointed to alone.
pf::Ref<VXPXCSSMutableExportOptions> VXPXCSSExportOptions::mutableCopy() const
{
    return pf::make<VXPXCSSMutableExportOptions>(values_);
}

bool VXPXCSSExportOptions::isEqual(const pf::Object* other) const
{
    // The cast also accepts the mutable subclass, so options and their mutable copy are equal
    // until a setter changes one of them.
    auto* o = dynamic_cast<const VXPXCSSExportOptions*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // A new field in Values has to be added here too, or options differing only in that field
    // would count as equal.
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

// Only two of the compared fields go into the hash. Equal options agree on both, so they hash
// alike; options that differ only elsewhere, say in exportMarkers, share a hash and are told apart
// by isEqual. On a mutable copy, setting the heading text or the resolution can change the hash,
// so don't change one while it is a key in a hashed container.
size_t VXPXCSSExportOptions::hash() const
{
    return qHash(values_.tocHeadingText) ^ size_t(values_.exportImageResolution);
}

void VXPXCSSExportOptions::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A value not set is left out, and read as its default.
    if (values_.documentDirection)
        encoder->encodeObjectWithTag(values_.documentDirection.get(), kCSSOptionsDirection);
    // Flags, numbers and strings are handed to the encoder whatever they hold, false, 0 and empty
    // included; only the two object values are tested for null first.
    encoder->encodeBoolWithTag(values_.exportFontFamilyNames, kCSSOptionsFamilyNames);
    encoder->encodeFloatWithTag(values_.referenceFontSize, kCSSOptionsReferenceSize);
    if (values_.exportImageFormat)
        encoder->encodeObjectWithTag(values_.exportImageFormat.get(), kCSSOptionsImageFormat);
    // The encoder takes a signed integer. A resolution of 0, as new options have, is written as 0
    // and comes back as 300, because the reader replaces anything below 1.
    encoder->encodeIntegerWithTag(int64_t(values_.exportImageResolution), kCSSOptionsImageResolution);
    encoder->encodeBoolWithTag(values_.suppressLinkDecorationsForReferences, kCSSOptionsPlainReferences);
    encoder->encodeStringWithTag(values_.placeholderTextForPageNumberReferences, kCSSOptionsPagePlaceholder);
    encoder->encodeBoolWithTag(values_.expandStoryPointsInline, kCSSOptionsStoryPoints);
    encoder->encodeBoolWithTag(values_.exportMarkers, kCSSOptionsMarkers);
    encoder->encodeStringWithTag(values_.tocHeadingText, kCSSOptionsTocHeading);
    encoder->encodeStringWithTag(values_.tocHeadingParagraphStyle, kCSSOptionsTocHeadingStyle);
    encoder->encodeStringWithTag(values_.tagFlowHeadingParagraphStyle, kCSSOptionsTagFlowHeadingStyle);
    encoder->encodeStringWithTag(values_.noteSectionHeadingParagraphStyle, kCSSOptionsNoteSectionHeadingStyle);
}

// Works from the decoder's keyed values alone and ignores the attribute dictionary. The keys may
// be read in any order, as no value depends on another.
pf::Ref<pf::Object> VXPXCSSExportOptions::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Values values;
    auto* direction = pf::as<VXParagraphDirection>(decoder->decodeObjectForKey(kCSSOptionsDirection));
    // Without a stored direction the book runs left to right, so options read from a document have
    // a direction even if the written ones had none.
    values.documentDirection = pf::Ref<VXParagraphDirection>(direction ? direction : VXParagraphDirection::leftToRight());
    auto* format = pf::as<VXPXCSSExportImageFormatType>(decoder->decodeObjectForKey(kCSSOptionsImageFormat));
    // Likewise the image format is never null after reading; the format with value 1 stands in for
    // a missing one.
    values.exportImageFormat = pf::Ref<VXPXCSSExportImageFormatType>(
        format ? format : VXPXCSSExportImageFormatType::cssExportImageFormatTypeWithValue(1));
    values.exportFontFamilyNames = decoder->decodeBoolForKey(kCSSOptionsFamilyNames);
    values.referenceFontSize = decoder->decodeFloatForKey(kCSSOptionsReferenceSize);
    const int64_t resolution = decoder->decodeIntegerForKey(kCSSOptionsImageResolution);
    // The test is made on the signed number, before the cast: -5 turned straight into uint64_t
    // would be an enormous resolution. So -5 and 0 both give 300, while 150 stays 150.
    values.exportImageResolution = resolution < 1 ? VXPXCSSDefaultImageResolution : uint64_t(resolution);
    values.suppressLinkDecorationsForReferences = decoder->decodeBoolForKey(kCSSOptionsPlainReferences);
    values.placeholderTextForPageNumberReferences = decodedCSSOptionsString(decoder, kCSSOptionsPagePlaceholder, QStringLiteral("[link]"));
    values.expandStoryPointsInline = decoder->decodeBoolForKey(kCSSOptionsStoryPoints);
    values.exportMarkers = decoder->decodeBoolForKey(kCSSOptionsMarkers);
    values.tocHeadingText = decodedCSSOptionsString(decoder, kCSSOptionsTocHeading, QStringLiteral("Table of Contents"));
    // The three style names fall back to a null string, which stands for no style chosen, whereas
    // the placeholder and the contents heading above have default texts.
    values.tocHeadingParagraphStyle = decodedCSSOptionsString(decoder, kCSSOptionsTocHeadingStyle, QString());
    values.tagFlowHeadingParagraphStyle = decodedCSSOptionsString(decoder, kCSSOptionsTagFlowHeadingStyle, QString());
    values.noteSectionHeadingParagraphStyle = decodedCSSOptionsString(decoder, kCSSOptionsNoteSectionHeadingStyle, QString());
    return optionsWithValues(std::move(values));
}

// The table is built on the first call and the same pointer is answered from then on. The last
// three entries, which VXTagSet fills with its pooled builder, tag and prefix, are null because
// these options are written in place and not pooled.
const VXXMLClass* VXPXCSSExportOptions::xmlClass()
{
    static const VXXMLClass c{"VXPXCSSExportOptions", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

// Pairs each key with the builder that reads its element. Flags, the font size and the resolution
// all go through the number builder, and the decoder then picks the type it wants. The builder for
// a key has to fit both what the encoder writes there and what the decoder asks for.
pf::Ref<VXXMLObjectBuilding> VXPXCSSExportOptions::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kCSSOptionsDirection, VXParagraphDirection::xmlBuilder()},
                     {kCSSOptionsFamilyNames, VXXMLNumberBuilder()},
                     {kCSSOptionsReferenceSize, VXXMLNumberBuilder()},
                     {kCSSOptionsImageFormat, VXPXCSSExportImageFormatType::xmlBuilder()},
                     {kCSSOptionsImageResolution, VXXMLNumberBuilder()},
                     {kCSSOptionsPlainReferences, VXXMLNumberBuilder()},
                     {kCSSOptionsPagePlaceholder, VXXMLStringBuilder()},
                     {kCSSOptionsStoryPoints, VXXMLNumberBuilder()},
                     {kCSSOptionsMarkers, VXXMLNumberBuilder()},
                     {kCSSOptionsTocHeading, VXXMLStringBuilder()},
                     {kCSSOptionsTocHeadingStyle, VXXMLStringBuilder()},
                     {kCSSOptionsTagFlowHeadingStyle, VXXMLStringBuilder()},
                     {kCSSOptionsNoteSectionHeadingStyle, VXXMLStringBuilder()}});
}
