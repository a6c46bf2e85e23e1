#pragma once
// Reads an archive written by VXXMLArchiver back into objects. It checks the
// versions, reads each pooled object once with the builder registered for its
// element name, resolves pooled and binary references for the builders, and
// builds the root object with the root builder.
//
// Format-specific readers derive from it, register their pooled builders and
// side folders in registerBuildersAndFolders, and state their writer version.
// Reading makes only what the registered builders make: an element without a
// registered builder is skipped.

#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "foundation/xml/VXXMLParserImp.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <QHash>

#include <memory>
#include <vector>

class VXPackageMainDocument;

inline const QString VXXMLUnarchiverErrorDomain = QStringLiteral("VXXMLUnarchiverErrorDomain");

// The user-info key of the reference a "Pooled object not found" error could
// not resolve.
inline const QString VXXMLUnarchiverReferenceErrorKey = QStringLiteral("VXXMLUnarchiverReference");

enum VXXMLUnarchiverErrorCode : int32_t {
    VXXMLUnarchiverBadDocumentStructure = 0,
    VXXMLUnarchiverIncompatibleFormatVersion = 1,
    VXXMLUnarchiverMissingPooledObjectID = 2,
    VXXMLUnarchiverPooledObjectNotFound = 3,
    // "main.xml.gz" inflates past what is left of the package's expansion
    // budget (VXPackageExpansionBudget.h).
    VXXMLUnarchiverDocumentTooLarge = 4,
};

class VXXMLUnarchiver : public pf::Object, public VXEXMParserDelegate, public VXTarsinObjectBuildingParserContext {
public:
    VXXMLUnarchiver();
    ~VXXMLUnarchiver() override;

    // An unarchiver of the given class over the archive: main.xml of a
    // package (or its gzip form "main.xml.gz"), or a single file's contents.
    template <class Unarchiver = VXXMLUnarchiver>
    static pf::Ref<Unarchiver> initWithFileWrapper(const pf::FileWrapper* fileWrapper)
    {
        auto unarchiver = pf::make<Unarchiver>();
        unarchiver->openFileWrapper(fileWrapper);
        return unarchiver;
    }

    // Reads the archive with an unarchiver of the given class, calling the
    // environment (an environment object, an array of them, or none) just
    // before and after. The root object, or none with the reason in the error.
    template <class Unarchiver = VXXMLUnarchiver>
    static pf::Ref<pf::Object> unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError(
        const pf::FileWrapper* fileWrapper, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
        int64_t* formatVersionDelta, bool wantsUniqueObjects, pf::Ref<pf::Error>* outError)
    {
        pf::setError(outError, nullptr);
        auto unarchiver = initWithFileWrapper<Unarchiver>(fileWrapper);
        return unarchiver->unarchiveWithEnvironment(rootBuilder, environment, formatVersionDelta, wantsUniqueObjects, outError);
    }
    template <class Unarchiver = VXXMLUnarchiver>
    static pf::Ref<pf::Object> unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        const pf::FileWrapper* fileWrapper, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment)
    {
        int64_t delta = 0;
        return unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<Unarchiver>(
            fileWrapper, rootBuilder, environment, &delta, false, nullptr);
    }

    // Reads the keyed archive of a package (archivedFileWrapperDataWithRootObject
    // of the archiver, the pasteboard's form) as above. Only a file wrapper is
    // taken from the data.
    template <class Unarchiver = VXXMLUnarchiver>
    static pf::Ref<pf::Object> unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment(
        const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
        pf::Ref<pf::Error>* outError = nullptr)
    {
        pf::Ref<pf::FileWrapper> wrapper = fileWrapperFromKeyedArchiveData(data, outError);
        if (!wrapper)
            return nullptr;
        int64_t delta = 0;
        return unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<Unarchiver>(
            wrapper.get(), rootBuilder, environment, &delta, false, outError);
    }
    // Data written by older versions: a sequential archive whose root is
    // either a package, read as above, or an object of one of the caller's
    // classes, answered as it was decoded.
    template <class Unarchiver = VXXMLUnarchiver>
    static pf::Ref<pf::Object> unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment(
        const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
        const pf::ArchiveClassList& legacyClasses, pf::Ref<pf::Error>* outError = nullptr)
    {
        pf::Ref<pf::Object> decoded = objectFromLegacyArchiveData(data, legacyClasses, outError);
        auto* wrapper = dynamic_cast<pf::FileWrapper*>(decoded.get());
        if (!wrapper)
            return decoded;
        int64_t delta = 0;
        return unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<Unarchiver>(
            wrapper, rootBuilder, environment, &delta, false, outError);
    }
    // The file wrapper a keyed archive holds as its root; none with an error
    // (of pf::ArchiveErrorDomain) for anything else.
    static pf::Ref<pf::FileWrapper> fileWrapperFromKeyedArchiveData(const QByteArray& data, pf::Ref<pf::Error>* outError);
    // The root of a sequential archive, made from the given classes and file
    // wrappers; none with an error (of pf::ArchiveErrorDomain) when it cannot
    // be read or holds nothing.
    static pf::Ref<pf::Object> objectFromLegacyArchiveData(const QByteArray& data, const pf::ArchiveClassList& classes,
                                                           pf::Ref<pf::Error>* outError);

    pf::Ref<pf::Object> unarchiveRootObject();

    void registerPooledBuilderForTag(const pf::Ref<VXXMLObjectBuilding>& builder, const QString& pooledTag);
    // Pooled builders by tag, kept for the process (they must outlive the
    // read): the read uses a reading copy of one, made at the first pooled
    // object of its tag. A builder registered for the same tag wins.
    void registerSharedPooledBuilders(const VXXMLBuilderMap* builders) { sharedPooledBuilders_ = builders; }
    void setRootBuilder(const pf::Ref<VXXMLObjectBuilding>& builder) { rootObjectBuilder_ = builder; }
    void registerBinaryFolder(const QString& folder);

    // The context that builders reach through the parser.
    pf::Object* getPooledObjectForReference(const QString& reference) override;
    pf::Dictionary* getBinaryObjectForReference(const QString& reference) override;
    pf::Dictionary* getOptionalBinaryObjectForReference(const QString& reference) override;
    uint64_t archiveFormatVersion() const override { return archiveFormatVersion_; }
    bool wantsUniqueObjects() const override { return wantsUniqueObjects_; }
    void setWantsUniqueObjects(bool wants) { wantsUniqueObjects_ = wants; }
    // The archive's writer version minus this reader's.
    int64_t formatVersionDelta() const { return formatVersionDelta_; }

    pf::Error* error() const { return error_.get(); }
    // Keeps an error already set when the new one is only the parser's
    // "Delegate aborted", which a refusal of ours always causes.
    void setError(const pf::Ref<pf::Error>& error);
    void setErrorCode(int32_t code);
    // The text of a code; a null QString above 4.
    static QString stringFromErrorCode(int32_t code);
    void loadBinaries();

    const char* className() const override { return "VXXMLUnarchiver"; }

protected:
    // Hooks for format-specific readers.
    virtual void registerBuildersAndFolders() {}
    // The format version this reader writes.
    virtual uint64_t writerVersion() const { return 0; }
    // The "archive" element's attributes, once the version check has passed.
    virtual void archiveElementStart(pf::Dictionary* attributes) { (void)attributes; }
    virtual void archiveElementEnd() {}

private:
    void openFileWrapper(const pf::FileWrapper* fileWrapper);
    bool mainDocumentEndingFailed();
    pf::Ref<pf::Object> unarchiveWithEnvironment(const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
                                                 int64_t* formatVersionDelta, bool wantsUniqueObjects,
                                                 pf::Ref<pf::Error>* outError);
    bool refuse(int32_t code)
    {
        setErrorCode(code);
        return false;
    }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }

    pf::Ref<const pf::FileWrapper> fileWrapper_;
    pf::Ref<VXXMLParserImp> parser_;
    pf::Ref<pf::Object> rootObject_;
    pf::Ref<VXXMLObjectBuilding> rootObjectBuilder_;
    int32_t state_ = 0;
    bool archiveEnded_ = false;
    QHash<QString, pf::Ref<VXXMLObjectBuilding>> pooledBuilders_;
    const VXXMLBuilderMap* sharedPooledBuilders_ = nullptr;   // not owned
    std::vector<QString> binaryFolders_;
    QHash<QString, pf::Ref<pf::Object>> pooledObjects_;
    QString currentPooledObjectID_;
    QHash<QString, pf::Ref<pf::Dictionary>> binaryObjects_;
    bool didLoadBinaries_ = false;
    std::shared_ptr<VXPackageMainDocument> mainDocument_;   // of the last parse, for its error
    uint64_t archiveFormatVersion_ = 0;
    bool wantsUniqueObjects_ = false;
    int64_t formatVersionDelta_ = 0;
    pf::Ref<pf::Error> error_;
};

// Calls the environment's start or end: an environment object directly, an
// array of them member by member in order; anything else is left alone.
void VXXMLUnarchiverEnvironmentStart(pf::Object* environment);
void VXXMLUnarchiverEnvironmentEnd(pf::Object* environment);
