/*
 * Reads a package's main document into an object graph, acting as the parser's delegate and as the
 * context its builders get. A state machine follows the document from the archive element through
 * the pooled objects to the root. Each pooled element is handed to the builder for its tag, and
 * what that makes is stored under the element's id, where later elements find it by reference.
 * Side files are loaded when a builder first asks for one. openFileWrapper must come before
 * unarchiving, as it creates the parser and the main document.
 */
#include "foundation/xml/VXXMLUnarchiver.h"

#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/codec/VXPackageMainDocument.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLDummyTagBuilder.h"
#include "foundation/xml/VXXMLScalarText.h"
#include "foundation/xml/VXXMLUnarchiverEnvironment.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/Null.h"
#include "pf/String.h"

namespace {

// The usual path is 0, 1, then 2 and 3 in turn for each pooled object, 4, 2 again while the root
// is read, 6, and back to 0 when the archive element ends.
enum State : int32_t {
    OutsideArchive = 0,
    InArchive = 1,
    BetweenPooledObjects = 2,   // also from the start of "root" to its end
    InPooledObject = 3,
    AfterPooledObjects = 4,
    AfterRoot = 6,
};

} // namespace

VXXMLUnarchiver::VXXMLUnarchiver() = default;
VXXMLUnarchiver::~VXXMLUnarchiver() = default;

// The parser carries this object as its context and passes it to makeObject, which is how builders
// come to resolve references here.
void VXXMLUnarchiver::openFileWrapper(const pf::FileWrapper* fileWrapper)
{
    fileWrapper_ = fileWrapper;
    // A main document still on disk, or gzipped, is parsed as it is read,
    // never held whole.
    mainDocument_ = std::make_shared<VXPackageMainDocument>(fileWrapper);
    if (mainDocument_->isReadInPieces())
        parser_ = VXXMLParserImp::initWithPieceSource([document = mainDocument_] { return document->newReader(); });
    else
        parser_ = VXXMLParserImp::initWithData(mainDocument_->wholeBytes());
    parser_->setContext(this);
    registerBuildersAndFolders();
}

// The version delta and the error are handed out on failure too. The delta stays 0 when the parse
// stopped before the archive element.
pf::Ref<pf::Object> VXXMLUnarchiver::unarchiveWithEnvironment(const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                              pf::Object* environment, int64_t* formatVersionDelta,
                                                              bool wantsUniqueObjects, pf::Ref<pf::Error>* outError)
{
    setWantsUniqueObjects(wantsUniqueObjects);
    setRootBuilder(rootBuilder);
    VXXMLUnarchiverEnvironmentStart(environment);
    pf::Ref<pf::Object> root;
    // The environment must see an end for its start even when a builder throws, so the end is sent
    // before the exception goes on.
    try {
        root = unarchiveRootObject();
    } catch (...) {
        VXXMLUnarchiverEnvironmentEnd(environment);
        throw;
    }
    VXXMLUnarchiverEnvironmentEnd(environment);
    if (formatVersionDelta)
        *formatVersionDelta = formatVersionDelta_;
    pf::setError(outError, error_);
    return root;
}

// Clears what an earlier run left, so it can be called again. Registered builders and folders
// stay.
pf::Ref<pf::Object> VXXMLUnarchiver::unarchiveRootObject()
{
    formatVersionDelta_ = 0;
    error_ = nullptr;
    rootObject_ = nullptr;
    state_ = OutsideArchive;
    archiveEnded_ = false;
    pooledObjects_.clear();
    binaryObjects_.clear();
    didLoadBinaries_ = false;
    parser_->setDelegate(this);
    const VXXMLKnownBuildingContextScope knownContext(this, this);
    const bool parsed = parser_->parse();
    mainDocument_->letGoOfDescriptor();
    // The pools only serve references during the parse. Dropping them here, on success and failure
    // alike, leaves alive only what the root or someone else holds, and ends the life of borrowed
    // pointers nobody retained.
    pooledObjects_.clear();
    binaryObjects_.clear();
    if (!parsed) {
        // Asked before the parser's error is looked at, because a failed read also shows up as a
        // parse fault and would otherwise hide its cause.
        if (mainDocumentEndingFailed())
            return nullptr;
        setError(parser_->error());
        // The tokenizer stops on a few faults without a code; a failed read
        // still owes its caller a reason.
        if (!error_)
            setErrorCode(VXXMLUnarchiverBadDocumentStructure);
        return nullptr;
    }
    // A document that stops before its archive is complete (a truncated file)
    // or whose root builder made nothing is no archive.
    if (!rootObject_ || !archiveEnded_) {
        setErrorCode(VXXMLUnarchiverBadDocumentStructure);
        return nullptr;
    }
    // Hands over the only reference kept here, so the unarchiver does not keep the graph alive.
    return std::exchange(rootObject_, nullptr);
}

// A main document that cannot be read to its end is reported as such, not
// by the fault at which the parse stopped: "main.xml.gz" past the budget as
// too large, damaged as a bad structure, a file that cannot be read by why.
bool VXXMLUnarchiver::mainDocumentEndingFailed()
{
    switch (mainDocument_->endingAfterFailedRead()) {
    case VXPackageMainDocument::Ending::Intact: return false;
    case VXPackageMainDocument::Ending::TooLarge: setErrorCode(VXXMLUnarchiverDocumentTooLarge); return true;
    case VXPackageMainDocument::Ending::Damaged: setErrorCode(VXXMLUnarchiverBadDocumentStructure); return true;
    case VXPackageMainDocument::Ending::Unreadable: break;
    }
    // Only Unreadable gets this far; the document's own error says why.
    setError(pf::Ref<pf::Error>(mainDocument_->readError()));
    return true;
}

// A builder registered here wins over a shared one for the same tag, since the lookup asks this
// map first.
void VXXMLUnarchiver::registerPooledBuilderForTag(const pf::Ref<VXXMLObjectBuilding>& builder, const QString& pooledTag)
{
    pooledBuilders_.insert(pooledTag, builder);
}

void VXXMLUnarchiver::registerBinaryFolder(const QString& folder)
{
    binaryFolders_.push_back(folder);
}

bool VXXMLUnarchiver::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    auto attribute = [&](const QString& key) {
        return attributes ? pf::stringValue(attributes->objectForKey(key)) : QString();
    };
    if (name == VXXMLArchiveElementTag) {
        if (state_ != OutsideArchive)
            return refuse(VXXMLUnarchiverBadDocumentStructure);
        archiveFormatVersion_ = uint64_t(int64_t(VXXMLIntValue(attribute(VXXMLWriterVersion))));
        // The archive's version minus the writer's: an archive of version 12 read by writer
        // version 10 gives 2, the other way round -2. It is set before the compatibility check, so
        // a caller learns it even when the archive is refused.
        formatVersionDelta_ = int64_t(archiveFormatVersion_) - int64_t(writerVersion());
        // The archive names the oldest writer version that can read it. With writer version 10, a
        // compatibility version of 10 passes even if the archive's own version is 14, while 11 is
        // refused.
        if (writerVersion() < VXXMLUnsignedValue(attribute(VXXMLCompatibilityVersion)))
            return refuse(VXXMLUnarchiverIncompatibleFormatVersion);
        state_ = InArchive;
        archiveElementStart(attributes);
        return true;
    }
    if (name == VXXMLPooledObjectsElementTag) {
        if (state_ != InArchive)
            return refuse(VXXMLUnarchiverBadDocumentStructure);
        state_ = BetweenPooledObjects;
        return true;
    }
    if (name == VXXMLRootElementTag) {
        // The root is accepted only after the pool has closed, so every pooled object it may refer
        // to has been made by then.
        if (state_ != AfterPooledObjects || !rootObjectBuilder_)
            return refuse(VXXMLUnarchiverBadDocumentStructure);
        // Back in this state, an element start that reaches this object inside the root is treated
        // as a pooled object and needs an id too.
        state_ = BetweenPooledObjects;
        rootObjectBuilder_->attachToParserAttributes(parser, attributes);
        return true;
    }
    if (state_ != BetweenPooledObjects)
        return true;   // accepted and ignored
    pf::Object* id = attributes ? attributes->objectForKey(VXXMLPooledObjectIDAttribute) : nullptr;
    if (!id)
        return refuse(VXXMLUnarchiverMissingPooledObjectID);
    // Kept until the element ends, when the made object is stored under it.
    currentPooledObjectID_ = pf::stringValue(id);
    // Looks for the tag's builder here first, then among the shared ones, and falls back to the
    // null builder for unknown tags. The choice is put into this map because the end of the
    // element finds its builder again by name alone.
    pf::Ref<VXXMLObjectBuilding> builder = pooledBuilders_.value(name);
    if (!builder) {
        const auto shared = sharedPooledBuilders_ ? sharedPooledBuilders_->constFind(name) : VXXMLBuilderMap::const_iterator();
        const bool isShared = sharedPooledBuilders_ && shared != sharedPooledBuilders_->constEnd();
        builder = isShared ? shared.value()->readingCopy() : pf::Ref<VXXMLObjectBuilding>(VXXMLNullBuilder::builder());
        pooledBuilders_.insert(name, builder);
    }
    state_ = InPooledObject;
    builder->attachToParserAttributes(parser, attributes);
    return true;
}

// An element's end is where objects are made, since its builder has seen all of its content by
// then.
bool VXXMLUnarchiver::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name == VXXMLPooledObjectsElementTag) {
        state_ = AfterPooledObjects;
    } else if (name == VXXMLRootElementTag) {
        rootObject_ = rootObjectBuilder_ ? rootObjectBuilder_->makeObject(parser->context()) : nullptr;
        state_ = AfterRoot;
    } else if (state_ == InPooledObject) {
        pf::Ref<VXXMLObjectBuilding> builder = pooledBuilders_.value(name);
        pf::Ref<pf::Object> object = builder ? builder->makeObject(parser->context()) : nullptr;
        // Null results are not stored, so a reference to such an id fails as not found instead of
        // yielding a null object.
        if (object && !pf::isNull(object.get()))
            pooledObjects_.insert(currentPooledObjectID_, object);
        currentPooledObjectID_ = QString();
        state_ = BetweenPooledObjects;
    } else if (name == VXXMLArchiveElementTag) {
        state_ = OutsideArchive;
        archiveEnded_ = true;
        archiveElementEnd();
    }
    return true;
}

// Only pooled elements that have already ended are found, so an object must stand in the document
// before whatever refers to it. An empty reference means no object and is no error; an unknown one
// stops the parse. The pointer is borrowed from the pool: retain it to keep it beyond the parse.
pf::Object* VXXMLUnarchiver::getPooledObjectForReference(const QString& reference)
{
    if (reference.isEmpty())
        return nullptr;
    auto it = pooledObjects_.constFind(reference);
    if (it != pooledObjects_.constEnd())
        return it->get();
    parser_->abort();
    // Which reference failed goes with the error, for a reason that names it.
    const QString text = stringFromErrorCode(VXXMLUnarchiverPooledObjectNotFound);
    // Set directly, as the true cause; setError later keeps the parser's general "aborted" error
    // from replacing it.
    error_ = pf::Error::make(VXXMLUnarchiverErrorDomain, VXXMLUnarchiverPooledObjectNotFound, text,
                             pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)},
                                                             {VXXMLUnarchiverReferenceErrorKey, pf::str(reference)}}));
    return nullptr;
}

pf::Dictionary* VXXMLUnarchiver::getBinaryObjectForReference(const QString& reference)
{
    if (!didLoadBinaries_)
        loadBinaries();
    if (reference.isEmpty())
        return nullptr;
    auto it = binaryObjects_.constFind(reference);
    if (it != binaryObjects_.constEnd())
        return it->get();
    // A side file the document refers to is missing: the rest of the
    // document still opens, and what referred to it reads without its bytes
    // (an image then shows as missing).
    VXLog_imp(1, "side file %@ is missing from the package", reference);
    return nullptr;
}

// The same lookup for side files that may rightly be absent: a miss is not logged.
pf::Dictionary* VXXMLUnarchiver::getOptionalBinaryObjectForReference(const QString& reference)
{
    if (!didLoadBinaries_)
        loadBinaries();
    auto it = binaryObjects_.constFind(reference);
    return it != binaryObjects_.constEnd() ? it->get() : nullptr;
}

void VXXMLUnarchiver::loadBinaries()
{
    // Set before the checks, so a package without folders is not examined again at each lookup.
    didLoadBinaries_ = true;
    if (!fileWrapper_ || !fileWrapper_->isDirectory())
        return;
    const auto& children = fileWrapper_->fileWrappers();
    // Folders are read in the order they were registered, and all share one map. References carry
    // no folder or extension, so "a.png" and "a.jpg" both become "a" and the one inserted later
    // wins.
    for (const QString& folder : binaryFolders_) {
        auto it = children.find(folder);
        if (it == children.end() || !it->second->isDirectory())
            continue;
        for (const auto& [fileName, file] : it->second->fileWrappers()) {
            if (!file->isRegularFile())
                continue;
            const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
            // Only the last dot separates, and not one at the start: "photo.v2.png" gives
            // "photo.v2" and "png", whereas ".hidden" and "notes" stay whole with an empty
            // extension.
            const bool hasExtension = dot > 0;
            const QString base = hasExtension ? fileName.left(dot) : fileName;
            const QString extension = hasExtension ? fileName.mid(dot + 1) : QString();
            binaryObjects_.insert(base, pf::Dictionary::withStringKeys({
                                            {VXXMLBinaryObjectDictObjectKey, pf::Data::make(file->regularFileContents())},
                                            {VXXMLBinaryObjectDictExtensionKey, pf::str(extension)},
                                        }));
        }
    }
}

void VXXMLUnarchiver::setError(const pf::Ref<pf::Error>& error)
{
    if (error_ && error && error->domain() == VXXMLParserErrorDomain && error->code() == VXXMLParserDelegateAborted)
        return;
    error_ = error;
}

QString VXXMLUnarchiver::stringFromErrorCode(int32_t code)
{
    switch (code) {
    case VXXMLUnarchiverBadDocumentStructure: return QStringLiteral("Bad document structure");
    case VXXMLUnarchiverIncompatibleFormatVersion: return QStringLiteral("Incompatible format version");
    case VXXMLUnarchiverMissingPooledObjectID: return QStringLiteral("Missing id for pooled object");
    case VXXMLUnarchiverPooledObjectNotFound: return QStringLiteral("Pooled object not found");
    case VXXMLUnarchiverDocumentTooLarge:
        return QStringLiteral("The document is too large to open: its contents expand to more than %1.")
            .arg(VXPackageExpansionBudgetDescription());
    default: return QString();
    }
}

// Replaces whatever error is there, unlike setError. A code without a text gets no info
// dictionary.
void VXXMLUnarchiver::setErrorCode(int32_t code)
{
    const QString text = stringFromErrorCode(code);
    auto info = text.isNull() ? nullptr : pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)}});
    error_ = pf::Error::make(VXXMLUnarchiverErrorDomain, code, text, info);
}

// Arrays are walked recursively, so environments can be nested. Null and objects of other types
// match neither cast and are passed over.
void VXXMLUnarchiverEnvironmentStart(pf::Object* environment)
{
    if (auto* e = dynamic_cast<VXXMLUnarchiverEnvironment*>(environment))
        e->unarchiveWrapperStart();
    else if (auto* array = dynamic_cast<pf::Array*>(environment))
        for (const auto& member : *array)
            VXXMLUnarchiverEnvironmentStart(member.get());
}

void VXXMLUnarchiverEnvironmentEnd(pf::Object* environment)
{
    if (auto* e = dynamic_cast<VXXMLUnarchiverEnvironment*>(environment))
        e->unarchiveWrapperEnd();
    else if (auto* array = dynamic_cast<pf::Array*>(environment))
        for (const auto& member : *array)
            VXXMLUnarchiverEnvironmentEnd(member.get());
}

pf::Ref<pf::FileWrapper> VXXMLUnarchiver::fileWrapperFromKeyedArchiveData(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    static const pf::ArchiveClassList classes = pf::ArchiveClassList::fileWrappers();
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::unarchiveKeyedArchive(data, classes, &error);
    // A root that decodes to something other than a file wrapper counts as failure too; having no
    // error of its own, it is reported as a class that is not allowed.
    if (auto wrapper = pf::dynamicCast<pf::FileWrapper>(root))
        return wrapper;
    pf::setError(outError, error ? error
                                 : pf::Error::make(pf::ArchiveErrorDomain, int64_t(pf::ArchiveErrorCode::ClassNotAllowed),
                                                   QStringLiteral("The archive does not hold a package.")));
    return nullptr;
}

pf::Ref<pf::Object> VXXMLUnarchiver::objectFromLegacyArchiveData(const QByteArray& data, const pf::ArchiveClassList& classes,
                                                                 pf::Ref<pf::Error>* outError)
{
    // The caller's classes are added to those of file wrappers, so packages embedded in the
    // archive decode without being listed by the caller.
    pf::ArchiveClassList withPackages = pf::ArchiveClassList::fileWrappers();
    withPackages.add(classes);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::unarchiveSequentialArchive(data, withPackages, &error);
    if (!root)
        pf::setError(outError, error ? error
                                     : pf::Error::make(pf::ArchiveErrorDomain, int64_t(pf::ArchiveErrorCode::Malformed),
                                                       QStringLiteral("The archive holds no object.")));
    return root;
}
