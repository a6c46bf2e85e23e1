#pragma once
// Writes a graph of objects into one archive: the main document "main.xml",
// whose root element "archive" holds a "pooled-objects" section and a "root"
// element, plus binary side files in folders beside it.
//
// Objects that many places refer to are pooled: each is written once in the
// pooled section under a short reference ("cs-3") and every use writes only
// that reference. A pooled object may refer only to pooled objects of types of
// a strictly lower level: types are written highest level first (so that
// everything they reference is still to be written) and appear in the file
// lowest level first (so that a reader meets every object before its uses).
// Large binary payloads become side files referred to the same way.
//
// Format-specific archivers derive from this class and register their pooled
// types, binary folders, versions and creator in their constructor.

#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/FileWrapper.h"
#include "pf/KeyedArchiveWriter.h"

#include <QHash>

#include <unordered_map>
#include <vector>

class VXXMLArchiver : public pf::Object, public VXXMLEncoder {
public:
    VXXMLArchiver();
    ~VXXMLArchiver() override;
    static pf::Ref<VXXMLArchiver> create() { return pf::make<VXXMLArchiver>(); }

    void setWriterVersion(uint64_t version) { writerVersion_ = version; }
    void setCompatibilityVersion(uint64_t version) { compatibilityVersion_ = version; }
    void setCreatorString(const QString& creator) { creatorString_ = creator; }
    uint64_t writerVersion() const { return writerVersion_; }
    uint64_t compatibilityVersion() const { return compatibilityVersion_; }

    // Registering a tag again replaces its record (and forgets its objects).
    void addPooledTypeLevelPrefix(const QString& pooledTag, uint64_t level, const QString& prefix);
    void addBinaryTypePrefix(const QString& typeName, const QString& prefix);
    void addNamedBinaryType(const QString& folder);

    // The root object writes the content of the "root" element.
    void encodeRootObject(const pf::Object* root);
    // Extra attributes of the "archive" element (text to text); none here.
    virtual pf::Ref<pf::Dictionary> customArchiveAttributes();
    // Assembles main.xml, writing every pooled object; does nothing the second time.
    void makeMainBuffer();
    // main.xml's bytes, handing over the buffer's storage.
    QByteArray detachMainBuffer();
    // A single file holds main.xml only, without side files; a package is a
    // folder with "main.xml" and the side folders that have files.
    pf::Ref<pf::FileWrapper> makeFileWrapper(bool singleFile);

    // An archive of the root object as a package, written by an archiver of
    // the given class so that its registrations apply.
    template <class Archiver = VXXMLArchiver>
    static pf::Ref<pf::FileWrapper> archivedFileWrapperWithRootObject(const pf::Object* root)
    {
        auto archiver = pf::make<Archiver>();
        archiver->encodeRootObject(root);
        return archiver->makeFileWrapper(false);
    }
    template <class Archiver = VXXMLArchiver>
    static pf::Ref<pf::FileWrapper> archivedSingleFileFileWrapperWithRootObject(const pf::Object* root)
    {
        auto archiver = pf::make<Archiver>();
        archiver->encodeRootObject(root);
        return archiver->makeFileWrapper(true);
    }

    // The package of archivedFileWrapperWithRootObject in the keyed archive
    // form, as it travels on the pasteboard (read back by the unarchiver's
    // unarchivedRootObjectWithFileWrapperData).
    template <class Archiver = VXXMLArchiver>
    static QByteArray archivedFileWrapperDataWithRootObject(const pf::Object* root)
    {
        return pf::keyedArchiveWithRootObject(archivedFileWrapperWithRootObject<Archiver>(root).get(), nullptr);
    }

    // The encoder interface.
    pf::Object* encoderContext() override { return nullptr; }
    void startChildWithTag(const QString& name) override;
    void endChild() override;
    void addAttributeStringValue(const QString& name, const QString& value) override;
    int64_t attributeBytesMark() const override;
    QByteArray attributeBytesSince(int64_t mark) const override;
    bool addAttributeBytes(const QByteArray& bytes) override;
    void addAttributeFloatValue(const QString& name, double value) override;
    void addAttributeDoubleValue(const QString& name, double value) override;
    void addAttributeIntValue(const QString& name, int64_t value) override;
    void addAttributeBoolValue(const QString& name, bool value) override;
    void addAttributeFourCharCodeValue(const QString& name, uint32_t code) override;
    void standAloneTag(const QString& name) override;
    void standAloneTagAttributeStringValue(const QString& name, const QString& attribute, const QString& value) override;
    void standAloneTagAttributeFloatValue(const QString& name, const QString& attribute, double value) override;
    void standAloneTagAttributeIntValue(const QString& name, const QString& attribute, int64_t value) override;
    void pushUnishortBufferLength(const char16_t* units, uint64_t length) override;
    void pushString(const QString& text) override;
    void encodeHexBytesLengthWithTag(const uint8_t* bytes, uint64_t length, const QString& tag) override;
    void encodeStringWithTag(const QString& text, const QString& tag) override;
    void encodeObjectWithTag(const pf::Object* object, const QString& tag) override;
    void encodeBoolWithTag(bool value, const QString& tag) override;
    void encodeFloatWithTag(double value, const QString& tag) override;
    void encodeIntegerWithTag(int64_t value, const QString& tag) override;
    void encodeArrayWithTagElementTags(const pf::Array* array, const QString& tag, const QString& elementTag) override;
    void encodeDictionaryKeyMappings(const pf::Dictionary* dictionary, const pf::Dictionary* keyMappings) override;
    void encodeDictionaryKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary, const pf::Dictionary* keyMappings,
                                                   const pf::Dictionary* encoderHelpers) override;
    void encodeDictionaryWithTagKeyMappings(const pf::Dictionary* dictionary, const QString& tag,
                                            const pf::Dictionary* keyMappings) override;
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary, const QString& tag,
                                                          const pf::Dictionary* keyMappings,
                                                          const pf::Dictionary* encoderHelpers) override;
    QString getPooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag) override;
    void encodePooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag) override;
    void encodePooledObjectReferenceForTypeWithTag(const pf::Object* object, const QString& pooledTag,
                                                   const QString& tag) override;
    void encodeBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& type,
                                                     const QString& extension) override;
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const QByteArray& data, const QString& type,
                                                            const QString& tag, const QString& extension) override;
    QString getBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& type,
                                                     const QString& extension) override;
    void encodeNamedBinaryNameFolder(const QByteArray& data, const QString& name, const QString& folder) override;

    const char* className() const override { return "VXXMLArchiver"; }

private:
    struct PooledType;
    struct BinaryType;
    struct NamedFolder;

    PooledType& pooledType(const QString& tag);
    BinaryType& binaryType(const QString& name);
    void openElement(const QString& name);
    void closeElement(const QString& name);

    VXXMLBuffer* currBuffer_ = nullptr;
    std::vector<QString> tagStack_;
    std::vector<std::unique_ptr<PooledType>> pooledTypes_;   // in registration order
    PooledType* lastPooledType_ = nullptr;                  // the type last looked up
    QHash<QString, PooledType*> pooledTypesByTag_;          // the same, by tag
    std::vector<std::unique_ptr<BinaryType>> binaryTypes_;
    std::vector<std::unique_ptr<NamedFolder>> namedBinaryTypes_;
    pf::Ref<VXXMLBuffer> rootBuffer_;
    pf::Ref<VXXMLBuffer> mainBuffer_;
    uint64_t writerVersion_ = 0;
    uint64_t compatibilityVersion_ = 0;
    QString creatorString_;
};

// Writes the content of the object's element: a class of its own through
// encodeWithVXXMLCoder, a platform value by its standard coding. Throws
// std::invalid_argument for an object that has no XML form.
void VXXMLEncodeObjectContent(const pf::Object* object, VXXMLEncoder* encoder);
