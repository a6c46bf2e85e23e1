#pragma once
// Reads the parts of a DOCX package: finds a part through the relationships
// of the part that refers to it and reads its bytes from the zip archive.
// Only entries of the archive are ever read: a target outside the package
// ("External", or a path that climbs above the package's root) is handed
// back as data and never opened or fetched.
//
// What one package may expand to is bounded: a part larger than
// kDXIMaximumPartSize, or one that would take the bytes read so far past
// kDXIMaximumPackageSize, is refused from the size the archive declares,
// before anything is inflated (code 2), and the rest of the package stays
// readable.
//
// Each relationships part is parsed once and kept, with the error of a
// part that is missing or does not parse: a document of many pictures
// looks up one relationship for each.

#include "docx/package/VXDXIRelationshipParser.h"

#include "foundation/zip/VXZipAccessor.h"

#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

inline const QString VXDXIPackageAccessorErrorDomain = QStringLiteral("VXDXIPackageAccessor");
inline constexpr uint64_t kDXIMaximumPartSize = uint64_t(256) << 20;
inline constexpr uint64_t kDXIMaximumPackageSize = uint64_t(512) << 20;

// The relationship types the import looks up, each the transitional prefix
// followed by its name.
namespace dxrel {
inline const QString kPrefix = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
inline const QString kOfficeDocument = kPrefix + QStringLiteral("officeDocument");
inline const QString kSettings = kPrefix + QStringLiteral("settings");
inline const QString kStyles = kPrefix + QStringLiteral("styles");
inline const QString kNumbering = kPrefix + QStringLiteral("numbering");
inline const QString kFootnotes = kPrefix + QStringLiteral("footnotes");
inline const QString kEndnotes = kPrefix + QStringLiteral("endnotes");
inline const QString kComments = kPrefix + QStringLiteral("comments");
inline const QString kTheme = kPrefix + QStringLiteral("theme");
} // namespace dxrel

class VXDXIPackageAccessor : public pf::Object {
public:
    enum ErrorCode : int32_t {
        NoError = 0,
        RelationshipTargetNotFound = 1,
        PartTooLarge = 2,
    };

    explicit VXDXIPackageAccessor(const QString& packagePath);
    // Opening never fails: an unreadable archive fails at the first read.
    static pf::Ref<VXDXIPackageAccessor> initWithPackagePath(const QString& packagePath)
    {
        return pf::make<VXDXIPackageAccessor>(packagePath);
    }

    // The target of the relationship of the source part (the empty path is
    // the package root) with that identifier, or with that type when the
    // identifier is empty: a part path inside the package, or an outside
    // target exactly as written (see `isExternal`). None when there is none,
    // with an error only when the relationships could not be read.
    std::optional<QString> partPathForRelationshipOf(const QString& sourcePart, const QString& type,
                                                     const QString& identification, pf::Ref<pf::Error>* outError,
                                                     bool* isExternal = nullptr);
    // The bytes of that part, or none with an error. A target outside the
    // package is never read: it gives code 1.
    std::optional<QByteArray> partDataForRelationshipOf(const QString& sourcePart, const QString& type,
                                                        const QString& identification, pf::Ref<pf::Error>* outError);
    // The bytes of a part named by its path inside the package.
    std::optional<QByteArray> partDataAtPath(const QString& partPath, pf::Ref<pf::Error>* outError);
    // Lets go of the bytes of a part read before (its size stays counted
    // in the budget); a later read extracts it again.
    void forgetPartData(const QString& partPath);

    // Where the relationships of a part are kept: "word/_rels/document.xml.rels".
    static QString relationshipsPathOfPart(const QString& sourcePart);
    // A target resolved against the folder of its source part; none when it
    // climbs above the package's root.
    static std::optional<QString> resolveTarget(const QString& sourcePart, const QString& target);

    static QString stringFromErrorCode(int32_t code);
    static pf::Ref<pf::Error> errorWithCode(int32_t code, const QString& details = {});
    static QString contentTypesPath() { return QStringLiteral("[Content_Types].xml"); }
    static QString rootRelsPath() { return QStringLiteral("_rels/.rels"); }
    static QString customPropertiesContentType()
    {
        return QStringLiteral("application/vnd.openxmlformats-officedocument.custom-properties+xml");
    }

    // The budgets; tests make them small.
    void setBudgets(uint64_t maximumPartSize, uint64_t maximumPackageSize);
    uint64_t bytesRead() const { return bytesRead_; }
    // How many times a relationships part was parsed.
    uint64_t relationshipsParses() const { return relationshipsParses_; }
    const char* className() const override { return "VXDXIPackageAccessor"; }

private:
    // The parsed relationships of one part, or why there are none.
    struct Relationships {
        pf::Ref<VXDXIRelationshipParser> parsed;
        pf::Ref<pf::Error> error;
    };
    const Relationships& relationshipsOfPart(const QString& sourcePart);

    pf::Ref<VXZipAccessor> zipAccessor_;
    QHash<QString, Relationships> relationships_;   // by relationships part path
    QHash<QString, bool> counted_;   // parts whose size is in bytesRead_
    uint64_t bytesRead_ = 0;
    uint64_t relationshipsParses_ = 0;
    uint64_t maximumPartSize_ = kDXIMaximumPartSize;
    uint64_t maximumPackageSize_ = kDXIMaximumPackageSize;
};
