#pragma once
// Citation scanning of a whole DOCX package. The package is read through
// the DOCX import's package accessor, so its limits hold (a part's and the
// package's expanded size, outside relationships never followed) and the
// parts' own limits are VXDXBSPartScanner's. The source file is never
// written: every part touched is held in memory and a complete new package
// is written to another path, whole or not at all (a file with no name
// that takes the destination's name in one rename once it is complete).
//
// The order of use: unscan (a file processed before shows its temporary
// citations and placeholders again), citationItems, setResults and scan,
// then writeToFile; or unscan and writeToFile for an unscanned copy.
//
// Custom document properties ("docProps/custom.xml"): a user-defined text
// property can be read and set; a package without the part gets it, with
// its relationship and content type. Names and values are written escaped,
// characters XML cannot hold left out.

#include "docx/package/VXDXIPackageAccessor.h"
#include "docx/scan/VXDXBSPartScanner.h"

#include "pf/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline const QString kDXBSCustomPropertiesRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties");
inline const QString kDXBSUserDefinedPropertyFormat = QStringLiteral("{D5CDD505-2E9C-101B-9397-08002B2CF9AE}");

class VXDXBibliographyScanner {
public:
    explicit VXDXBibliographyScanner(QString documentPath, VXDXBSScanOptions options = {});

    // Reads the main document, footnotes and endnotes parts; false with the
    // reason when the file is no DOCX package or a part cannot be read.
    bool open(QString* reason);
    // Takes formatted citations and bibliographies back to temporary ones.
    bool unscan(QString* reason);
    // The citations in reading order (a note's at its reference), numbered;
    // the section breaks' numbers, then one above the last.
    const std::vector<VXDXBSItem>& citationItems() const { return citations_; }
    const std::vector<uint64_t>& breakOffsets() const { return breakOffsets_; }
    bool listCitations(QString* reason);
    // The section each citation item stands in (0, 1, …), by the break
    // offsets.
    QList<int> sectionOfEachCitation() const;
    // Embeds the formatted citations (RTF, one per citation item), the
    // bibliography of each section (one per section, empty for a section
    // without one; none: no section bibliographies) and the whole
    // document's (empty: none); false when the counts differ or a part
    // cannot be read.
    bool scan(const QStringList& finalCitations, const QList<QByteArray>& sectionBibliographiesRTF,
              const QByteArray& masterBibliographyRTF, char16_t bracketCharacter, bool superscript, QString* reason);

    std::optional<QString> customProperty(const QString& name);
    // The language the document's text is in by default (its styles' run
    // defaults, "de-DE"); none when the file names none.
    std::optional<QString> defaultLanguage();
    void setCustomProperty(const QString& name, const QString& value);

    bool writeToFile(const QString& path, pf::Ref<pf::Error>* outError);

    // The package's budgets (VXDXIPackageAccessor); tests make them small.
    void setBudgets(uint64_t maximumPartSize, uint64_t maximumPackageSize)
    {
        package_->setBudgets(maximumPartSize, maximumPackageSize);
    }

    // The held bytes of a part (for tests).
    std::optional<QByteArray> dataForPath(const QString& path);

private:
    std::optional<QString> partPath(const QString& relationship);
    void setDataForPath(const QString& path, QByteArray data) { held_.insert(path, std::move(data)); }

    QString documentPath_;
    VXDXBSScanOptions options_;
    pf::Ref<VXDXIPackageAccessor> package_;
    QString mainPath_, footnotesPath_, endnotesPath_;
    QHash<QString, QByteArray> held_;
    QStringList additionalParts_;
    QString customPropertiesPath_;   // the part made here, once made
    std::vector<VXDXBSItem> citations_;
    std::vector<uint64_t> breakOffsets_;
};
