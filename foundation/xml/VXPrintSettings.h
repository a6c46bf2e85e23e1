#pragma once
// Print settings as documents store them: two children, "keyed-data" and
// "data", each the hexadecimal bytes of an archive of the settings' attribute
// dictionary made by the other system's object archivers (keyed and
// sequential). This system has no reader or writer for those archives yet,
// so the settings keep the bytes they were read with and write them back
// unchanged; the attribute dictionary is opaque here. The one seam for a
// reader of those archives is setArchivedDictionaryDecoder.

#include "VXXMLCoding.h"
#include "VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

#include <QByteArray>

class VXPrintSettings : public pf::Object, public VXXMLCoding {
public:
    VXPrintSettings(const QByteArray& keyedData, const QByteArray& data, const pf::Ref<pf::Dictionary>& attributes);
    static pf::Ref<VXPrintSettings> create(const QByteArray& keyedData, const QByteArray& data,
                                           const pf::Ref<pf::Dictionary>& attributes = nullptr)
    {
        return pf::make<VXPrintSettings>(keyedData, data, attributes);
    }

    // The settings' attributes, when a decoder could read them; else none.
    pf::Dictionary* attributes() const { return attributes_.get(); }
    const QByteArray& keyedData() const { return keyedData_; }
    const QByteArray& data() const { return data_; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // An object builder with data builders for "keyed-data" and "data".
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // Reads an attribute dictionary from archived bytes: `keyed` for the
    // keyed form ("keyed-data"), else the sequential one ("data"). None is
    // installed until this system reads those archives.
    using ArchivedDictionaryDecoder = pf::Ref<pf::Dictionary> (*)(const QByteArray& bytes, bool keyed);
    static void setArchivedDictionaryDecoder(ArchivedDictionaryDecoder decoder);

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXPrintSettings"; }

private:
    QByteArray keyedData_;
    QByteArray data_;
    pf::Ref<pf::Dictionary> attributes_;
};
