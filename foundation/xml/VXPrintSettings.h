#pragma once
// Print settings as documents store them: two children, "keyed-data", the
// hexadecimal bytes of the settings' attribute dictionary in the keyed
// archive form, and "data", which older versions read in the sequential
// form. Reading takes "keyed-data" when present, else "data"; writing puts
// the attributes into "keyed-data" and, for older readers, the keyed archive
// of an empty dictionary (always the same 237 bytes) into "data".
//
// Settings whose attributes could not be read (or hold a value the keyed
// writer does not write) keep the bytes they were read with and write them
// back unchanged, so nothing is lost.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"

#include <QByteArray>

class VXXMLDecoder;
class VXXMLObjectBuilding;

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
    // keyed form ("keyed-data"), else the sequential one ("data").
    // decodeArchivedDictionary is installed from the start.
    using ArchivedDictionaryDecoder = pf::Ref<pf::Dictionary> (*)(const QByteArray& bytes, bool keyed);
    static void setArchivedDictionaryDecoder(ArchivedDictionaryDecoder decoder);
    // The print-info classes' reading of either form: the root dictionary (or
    // a print info's attributes), or none when the bytes hold anything else.
    static pf::Ref<pf::Dictionary> decodeArchivedDictionary(const QByteArray& bytes, bool keyed);
    // What "data" holds when the settings are written: the keyed archive of
    // an empty dictionary.
    static const QByteArray& emptyDictionaryArchive();

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXPrintSettings"; }

private:
    QByteArray keyedData_;
    QByteArray data_;
    pf::Ref<pf::Dictionary> attributes_;
};
