/*
 * Holds, compares and archives the bytes of one image. A missing image has null bytes in memory
 * but still needs a side file in the package, so the encoder writes a placeholder marked "missing"
 * and the constructor drops those bytes again on reading. The source file's name is not archived.
 */
#include "VXImageData.h"

#include "VXDocumentFormat.h"
#include "VXXMLArchiveVocabulary.h"
#include "VXXMLNSStringBuilder.h"
#include "VXXMLObjectBuilder.h"

#include "pf/Data.h"
#include "pf/String.h"

namespace {
const QString kImageRef = QStringLiteral("image-ref");
const QString kExtensionHint = QStringLiteral("extension-hint");
// Stands in the package for an image whose bytes are gone.
const QByteArray kMissingPlaceholder = QByteArrayLiteral("missing image data placeholder!!");
}

// Dropping the bytes here covers the decoder as well, so the placeholder never passes for image
// data.
VXImageData::VXImageData(const QByteArray& data, const QString& extension, const QString& originalFileName)
    : originalData_(extension == VXImageDataMissingExtension ? QByteArray() : data), fileExtension_(extension),
      originalFileName_(originalFileName)
{
}

bool VXImageData::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXImageData*>(other);
    // The name is left out here and in hash(), so the same bytes from two files compare equal and
    // hash alike.
    return o && o->fileExtension_ == fileExtension_ && o->originalData_ == originalData_;
}

size_t VXImageData::hash() const
{
    return qHash(originalData_) ^ qHash(fileExtension_);
}

void VXImageData::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Tests for null, not for empty: an array of length zero that is not null keeps its own
    // extension.
    const bool missing = originalData_.isNull();
    const QString extension = missing ? VXImageDataMissingExtension : fileExtension_;
    encoder->encodeBinaryObjectReferenceForTypeWithTagExtension(missing ? kMissingPlaceholder : originalData_,
                                                                VXXMLImagesFolder, kImageRef, extension);
    encoder->encodeStringWithTag(extension, kExtensionHint);
}

pf::Ref<pf::Object> VXImageData::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The reference is read as a dictionary with bytes and extension. Without it both stay null,
    // which makes a missing image.
    auto* descriptor = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kImageRef));
    auto* data = descriptor ? pf::as<pf::Data>(descriptor->objectForKey(VXXMLBinaryObjectDictObjectKey)) : nullptr;
    const QString extension = descriptor ? pf::stringValue(descriptor->objectForKey(VXXMLBinaryObjectDictExtensionKey)) : QString();
    return initWithDataExtensionOriginalFileName(data ? data->bytes() : QByteArray(), extension, QString());
}

const VXXMLClass* VXImageData::xmlClass()
{
    static const VXXMLClass c{"VXImageData", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXImageData::xmlBuilder()
{
    // Only "image-ref" is read back; the extension comes from its descriptor.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(),
                                                                     {{kImageRef, VXXMLBinaryObjectReferenceBuilder::builder()}});
}
