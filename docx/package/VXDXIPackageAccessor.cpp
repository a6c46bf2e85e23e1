/*
 * Finds parts of a zipped package by following relationships, and reads their bytes within size
 * budgets. A request by relationship goes from the source part to its relationships part, which is
 * parsed once and kept, then to a target path resolved against the source's folder, and last to
 * the archive. The relationships parts are read through partDataAtPath too, so they draw on the
 * same budgets as the content. Failures come back as an empty optional, with an error where one is
 * known.
 */
#include "docx/package/VXDXIPackageAccessor.h"

#include "foundation/xml/VXXMLParserErrors.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/String.h"

#include <QStringList>

VXDXIPackageAccessor::VXDXIPackageAccessor(const QString& packagePath)
    : zipAccessor_(VXZipAccessor::initWithZipArchivePath(packagePath))
{
}

// New limits apply to parts not yet counted; a part already in counted_ is not measured against
// them again.
void VXDXIPackageAccessor::setBudgets(uint64_t maximumPartSize, uint64_t maximumPackageSize)
{
    maximumPartSize_ = maximumPartSize;
    maximumPackageSize_ = maximumPackageSize;
}

QString VXDXIPackageAccessor::stringFromErrorCode(int32_t code)
{
    switch (code) {
    case NoError: return QStringLiteral("No Error");
    case RelationshipTargetNotFound: return QStringLiteral("Relationship Target Not found");
    case PartTooLarge: return QStringLiteral("Package Part Too Large");
    default: return {};
    }
}

pf::Ref<pf::Error> VXDXIPackageAccessor::errorWithCode(int32_t code, const QString& details)
{
    QString reason = stringFromErrorCode(code);
    // The two-argument form of arg fills both places in one pass, so a "%1" inside the details is
    // not taken for a placeholder.
    if (!details.isEmpty())
        reason = QStringLiteral("%1 (%2)").arg(reason, details);
    return pf::Error::make(VXDXIPackageAccessorErrorDomain, code, reason,
                           pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(reason)}}));
}

// "word/document.xml" gives "word/_rels/document.xml.rels". An empty source part gives
// "_rels/.rels", the relationships of the package itself.
QString VXDXIPackageAccessor::relationshipsPathOfPart(const QString& sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    const QString name = slash < 0 ? sourcePart : sourcePart.mid(slash + 1);
    return folder + QStringLiteral("_rels/%1.rels").arg(name);
}

// From "word/document.xml", the target "../customXml/item1.xml" starts at "word", drops it and
// gives "customXml/item1.xml"; one more ".." would climb above the root and give nothing. Empty
// components are skipped, so the result never begins with a slash.
std::optional<QString> VXDXIPackageAccessor::resolveTarget(const QString& sourcePart, const QString& target)
{
    QStringList path = sourcePart.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!path.isEmpty())
        path.removeLast();   // the folder of the source part
    // A target that begins with "/" names a path from the package's root.
    if (target.startsWith(QLatin1Char('/')))
        path.clear();
    for (const QString& component : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String("..")) {
            if (path.isEmpty())
                return std::nullopt;   // above the root: outside the package
            path.removeLast();
        } else if (component != QLatin1String(".")) {
            path << component;
        }
    }
    return path.join(QLatin1Char('/'));
}

// The reference points into relationships_, so it should not be held across a call that may insert
// another part's entry.
const VXDXIPackageAccessor::Relationships& VXDXIPackageAccessor::relationshipsOfPart(const QString& sourcePart)
{
    const QString path = relationshipsPathOfPart(sourcePart);
    auto kept = relationships_.constFind(path);
    if (kept != relationships_.constEnd())
        return *kept;
    Relationships read;
    if (std::optional<QByteArray> data = partDataAtPath(path, &read.error)) {
        auto parser = VXDXIRelationshipParser::initWithData(*data);
        ++relationshipsParses_;
        if (parser->parse()) {
            read.parsed = parser;
        } else if (pf::Error* error = parser->parseError()) {
            // The message names the part that does not parse.
            const QString reason = QStringLiteral("%1: %2").arg(path, error->localizedDescription());
            read.error = pf::Error::make(error->domain(), error->code(), reason,
                                         pf::Dictionary::withStringKeys({{pf::LocalizedDescriptionKey, pf::str(reason)},
                                                                         {VXLocalizedFailureReasonErrorKey, pf::str(reason)}}));
        }
    }
    // Failures are kept as well: an entry with no parsed value holds the error, if there was one,
    // and later calls get it without reading or parsing again.
    return *relationships_.insert(path, read);
}

std::optional<QString> VXDXIPackageAccessor::partPathForRelationshipOf(const QString& sourcePart, const QString& type,
                                                                       const QString& identification,
                                                                       pf::Ref<pf::Error>* outError, bool* isExternal)
{
    // Cleared first, so that an error found after the call comes from this call and not an earlier
    // one.
    pf::setError(outError, nullptr);
    if (isExternal)
        *isExternal = false;
    const Relationships& relationships = relationshipsOfPart(sourcePart);
    if (!relationships.parsed) {
        pf::setError(outError, relationships.error);
        return std::nullopt;
    }
    // The type is used only when no identification is given; otherwise the identification alone
    // decides and the type is not checked.
    std::optional<VXDXIRelationshipTarget> found = identification.isEmpty()
                                                       ? relationships.parsed->target(true, type)
                                                       : relationships.parsed->target(false, identification);
    // A relationship that is not there is no error: the result is empty and outError stays clear.
    if (!found)
        return std::nullopt;
    // These targets are returned as written. Resolved, "null" in a part under "word" would turn
    // into "word/null" and callers could no longer recognise it.
    if (found->external || found->target == QLatin1String("null")) {
        if (isExternal)
            *isExternal = found->external;
        return found->target;
    }
    std::optional<QString> resolved = resolveTarget(sourcePart, found->target);
    if (!resolved) {
        // Kept as it stands, as data: it names nothing inside the package.
        if (isExternal)
            *isExternal = true;
        return found->target;
    }
    return resolved;
}

// An empty result with no error means the source part has no such relationship; one that exists
// but yields no data sets an error.
std::optional<QByteArray> VXDXIPackageAccessor::partDataForRelationshipOf(const QString& sourcePart, const QString& type,
                                                                          const QString& identification,
                                                                          pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    bool external = false;
    std::optional<QString> path = partPathForRelationshipOf(sourcePart, type, identification, outError, &external);
    if (!path)
        return std::nullopt;
    std::optional<QByteArray> data;
    // An external target is never looked up in the archive; it ends in the not-found error below,
    // with the target as its detail.
    if (!external)
        data = partDataAtPath(*path, outError);
    if (data)
        return data;
    // An error from the read, such as a part over budget, says more than the general one and is
    // kept.
    if (!outError || !*outError)
        pf::setError(outError, errorWithCode(RelationshipTargetNotFound, external ? *path : QString()));
    return std::nullopt;
}

// The part stays in counted_ and its size in bytesRead_, so reading it again is not charged a
// second time.
void VXDXIPackageAccessor::forgetPartData(const QString& partPath)
{
    zipAccessor_->forgetEntry(partPath);
}

std::optional<QByteArray> VXDXIPackageAccessor::partDataAtPath(const QString& partPath, pf::Ref<pf::Error>* outError)
{
    // Each path is charged once, by the size the archive declares, before its data is asked for.
    // An entry with no declared size goes uncounted to the archive, whose result is passed on.
    if (!counted_.contains(partPath)) {
        const std::optional<uint64_t> size = zipAccessor_->declaredSizeOfEntry(partPath);
        if (size) {
            // Compared with what is left, since adding a huge declared size to bytesRead_ could
            // overflow. With a package limit of 100 and 70 read, a part of 30 passes and one of 40
            // is refused; a refused part is not counted.
            if (*size > maximumPartSize_ || *size > maximumPackageSize_ - bytesRead_) {
                pf::setError(outError, errorWithCode(PartTooLarge, partPath));
                return std::nullopt;
            }
            bytesRead_ += *size;
            counted_.insert(partPath, true);
        }
    }
    return zipAccessor_->fileWithPathError(partPath, outError);
}
