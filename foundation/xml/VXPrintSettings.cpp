/*
 * Reads and writes print settings that are held in two ways, as a decoded attribute dictionary and
 * as the raw bytes of both children. Decoding keeps the bytes and passes one child through the
 * installed decoder. Encoding starts from the dictionary and falls back to the bytes when there is
 * none or it can't be archived; equality and hashing also put the dictionary first. The decoder is
 * shared by all instances, so replacing it affects later reads.
 */
#include "foundation/xml/VXPrintSettings.h"

#include "foundation/xml/VXXMLNSDataBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Data.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/SequentialArchiveReader.h"

#include <QHash>

#include <atomic>

namespace {

const QString kKeyedData = QStringLiteral("keyed-data");
const QString kData = QStringLiteral("data");

// Atomic, so that a decoder can be installed while another thread reads settings. Each read loads
// it once and works with that one throughout.
std::atomic<VXPrintSettings::ArchivedDictionaryDecoder> archivedDictionaryDecoder{&VXPrintSettings::decodeArchivedDictionary};

void encodeBytes(VXXMLEncoder* encoder, const QByteArray& bytes, const QString& tag)
{
    encoder->encodeHexBytesLengthWithTag(reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()), tag);
}

} // namespace

VXPrintSettings::VXPrintSettings(const QByteArray& keyedData, const QByteArray& data, const pf::Ref<pf::Dictionary>& attributes)
    : keyedData_(keyedData), data_(data), attributes_(attributes)
{
}

void VXPrintSettings::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A null array signals that nothing was archived. Both children then come from the kept bytes,
    // so a written pair doesn't mix new and old.
    QByteArray keyed = attributes_ ? pf::keyedArchiveWithRootObject(attributes_.get(), nullptr) : QByteArray();
    const bool written = !keyed.isNull();
    if (!written)
        keyed = keyedData_;
    // Null leaves the child out; an array that is empty but not null still writes its element.
    if (!keyed.isNull())
        encodeBytes(encoder, keyed, kKeyedData);
    const QByteArray& sequential = written ? emptyDictionaryArchive() : data_;
    if (!sequential.isNull())
        encodeBytes(encoder, sequential, kData);
}

pf::Ref<pf::Dictionary> VXPrintSettings::decodeArchivedDictionary(const QByteArray& bytes, bool keyed)
{
    static const pf::ArchiveClassList classes = pf::ArchiveClassList::printInfo();
    pf::Ref<pf::Object> root = keyed ? pf::unarchiveKeyedArchive(bytes, classes, nullptr)
                                     : pf::unarchiveSequentialArchive(bytes, classes, nullptr);
    return pf::dynamicCast<pf::Dictionary>(root);
}

const QByteArray& VXPrintSettings::emptyDictionaryArchive()
{
    static const QByteArray bytes = pf::keyedArchiveWithRootObject(pf::Dictionary::create().get(), nullptr);
    return bytes;
}

pf::Ref<pf::Object> VXPrintSettings::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    pf::Object* keyed = decoder->decodeObjectForKey(kKeyedData);
    pf::Object* sequential = decoder->decodeObjectForKey(kData);
    const QByteArray keyedData = keyed ? pf::dataValue(keyed) : QByteArray();
    const QByteArray data = sequential ? pf::dataValue(sequential) : QByteArray();
    pf::Ref<pf::Dictionary> attributes;
    // A null decoder turns decoding off, and the bytes alone carry the settings. With both
    // children present only "keyed-data" is decoded; if that fails, "data" is not tried.
    if (auto decode = archivedDictionaryDecoder.load()) {
        if (keyed)
            attributes = decode(keyedData, true);
        else if (sequential)
            attributes = decode(data, false);
    }
    return create(keyedData, data, attributes);
}

const VXXMLClass* VXPrintSettings::xmlClass()
{
    static const VXXMLClass c{"VXPrintSettings", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPrintSettings::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kData, VXXMLNSDataBuilder::create()}, {kKeyedData, VXXMLNSDataBuilder::create()}});
}

void VXPrintSettings::setArchivedDictionaryDecoder(ArchivedDictionaryDecoder decoder)
{
    archivedDictionaryDecoder.store(decoder);
}

// Settings whose attributes were read are equal by their attributes, however
// the bytes that held them were laid out; others by their bytes.
bool VXPrintSettings::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXPrintSettings*>(other);
    if (!o)
        return false;
    if (attributes_ || o->attributes_)
        return pf::isEqual(o->attributes_.get(), attributes_.get());
    return o->keyedData_ == keyedData_ && o->data_ == data_;
}

// Must agree with isEqual: settings with equal attributes hash alike even when their bytes differ.
size_t VXPrintSettings::hash() const { return attributes_ ? attributes_->hash() : qHash(keyedData_) ^ qHash(data_); }
