#pragma once
// The link between a document's citations and a reference manager: the
// requests the citation work sends (verify the temporary citations, scan
// them into formatted citations and a bibliography, the record of one
// reference) and their answers, field for field what the document applies.
// One backend stands behind it: the person's local reference library file,
// formatted through pandoc (VXLocalReferenceLibraryManager). Requests are
// answered synchronously; callers run them off the main thread.
//
// No counterpart here: live two-way messages (a manager that sends
// citations or results of its own accord), the manager's own windows and
// bringing them to the front, finding or selecting a reference in the
// manager, and synchronising its database.

#include "libraries/references/VXReferenceLibrary.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

inline const QString VXReferenceLibraryPathDefault = QStringLiteral("reference-library-file");

struct VXReferenceScanRequest {
    uint32_t documentID = 0;           // carried back in the answer
    QString formatName;                // the citation style ("apa"); empty: "apa"
    QString locale;                    // "en-US"; empty: the style's
    bool shouldGenerateBibliography = false;
    QStringList tempCitations;         // one per citation, in reading order
    QStringList recordIDs;             // the citations' record numbers ("" for none)
    // Several bibliographies: beside each citation, the part of the text it
    // stands in (0, 1, …). Each part with citations gets a bibliography of
    // what it cites. Empty, or citations in one part only: one bibliography.
    QList<int> partOfCitation;
    bool partsNumberedOn = false;      // numbered through the text, not from 1 in each part
    bool wholeBibliography = false;    // a bibliography of the whole text besides the parts'
};

enum VXReferenceScanStatus : int32_t {
    VXReferenceScanDone = 0,
    VXReferenceScanNoLibrary = 1,      // no library chosen, or it cannot be read
    VXReferenceScanNotFormatted = 2,   // verified, but the formatter failed
};

struct VXReferenceScanResult {
    uint32_t documentID = 0;
    int32_t statusCode = VXReferenceScanDone;
    QString message;                   // for the person; empty when all went well
    bool isProofreadingScan = false;   // verified temporary citations only
    QStringList tempCitations;         // verified: "Family, Year #key" per component
    QStringList finalCitations;        // RTF, one per citation
    QStringList citationsXML;          // the records, one per citation
    QByteArray bibliographyRTFData;    // the whole text's; empty with parts' only
    // With several parts: each part's bibliography, empty for a part that
    // cites nothing; empty with one bibliography.
    QList<QByteArray> partBibliographyRTF;
    QStringList unknownCitations;      // components no record matched
    char bracketCharacter = 0;         // the style brackets its own citations
    bool superscript = false;
    bool formatIsNumbered = false;
};

class VXReferenceManager {
public:
    virtual ~VXReferenceManager() = default;
    // Whether requests can be answered now, else why not.
    virtual bool isReady(QString* reason) const = 0;
    // The temporary citations verified against the references, each with
    // its record.
    virtual VXReferenceScanResult verify(const VXReferenceScanRequest& request) = 0;
    // Verified, then formatted: the citations and the bibliography.
    virtual VXReferenceScanResult scan(const VXReferenceScanRequest& request) = 0;
    // The reference of a record number as CSL-JSON; empty when unknown.
    virtual QJsonObject referenceInfo(const QString& recordID) = 0;
};

class VXLocalReferenceLibraryManager final : public VXReferenceManager {
public:
    // The library file at the path (read again whenever it changed).
    explicit VXLocalReferenceLibraryManager(QString libraryPath) : libraryPath_(std::move(libraryPath)) {}
    // The library named in the settings.
    static QString libraryPathFromSettings();

    bool isReady(QString* reason) const override;
    VXReferenceScanResult verify(const VXReferenceScanRequest& request) override;
    VXReferenceScanResult scan(const VXReferenceScanRequest& request) override;
    QJsonObject referenceInfo(const QString& recordID) override;

private:
    pf::Ref<VXReferenceLibrary> library(QString* reason) const;
    // Verification; the keys of each citation beside it, and the words each
    // member gives after its "@".
    VXReferenceScanResult verifyWithKeys(const VXReferenceScanRequest& request, const VXReferenceLibrary* library,
                                         QList<QStringList>* keys, QList<QStringList>* locators = nullptr) const;
    QString libraryPath_;
};

// The record XML of the keys, as citations keep it (each record a
// "rec-number" child of the records list).
QString VXReferenceRecordXML(const VXReferenceLibrary* library, const QStringList& keys);
