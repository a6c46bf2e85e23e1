#include "VXPrintSettings.h"

#include "VXXMLNSDataBuilder.h"
#include "VXXMLObjectBuilder.h"

#include "pf/Data.h"

#include <QHash>

#include <atomic>

namespace {

const QString kKeyedData = QStringLiteral("keyed-data");
const QString kData = QStringLiteral("data");

std::atomic<VXPrintSettings::ArchivedDictionaryDecoder> archivedDictionaryDecoder{nullptr};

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
    if (!keyedData_.isNull())
        encodeBytes(encoder, keyedData_, kKeyedData);
    if (!data_.isNull())
        encodeBytes(encoder, data_, kData);
}

pf::Ref<pf::Object> VXPrintSettings::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    pf::Object* keyed = decoder->decodeObjectForKey(kKeyedData);
    pf::Object* sequential = decoder->decodeObjectForKey(kData);
    const QByteArray keyedData = keyed ? pf::dataValue(keyed) : QByteArray();
    const QByteArray data = sequential ? pf::dataValue(sequential) : QByteArray();
    pf::Ref<pf::Dictionary> attributes;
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

bool VXPrintSettings::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXPrintSettings*>(other);
    return o && o->keyedData_ == keyedData_ && o->data_ == data_ && pf::isEqual(o->attributes_.get(), attributes_.get());
}

size_t VXPrintSettings::hash() const { return qHash(keyedData_) ^ qHash(data_); }
