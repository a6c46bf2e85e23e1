#pragma once
// The user's reference library: a BibTeX or CSL-JSON file the person names
// in the General pane, read into records keyed by citation key. The file is
// outside input, so both readers are bounded (bytes, entries, nesting, the
// length of an expanded value) and nothing in it is evaluated: BibTeX's TeX
// commands stay text, "@string" macros are expanded once, when they are
// defined, from macros defined before them (a macro naming itself or one not
// yet defined is a problem of that entry, never a loop). Every record is
// kept as CSL-JSON, the form the formatter hands on. Entries that cannot be
// read are left out, each with a line in problems(); a file that cannot be
// read at all gives no library and the reason.

#include "pf/Object.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

inline constexpr qsizetype VXReferenceLibraryMaximumBytes = 64 * 1024 * 1024;
inline constexpr qsizetype VXReferenceLibraryMaximumEntries = 100000;
inline constexpr int VXReferenceLibraryMaximumDepth = 64;
inline constexpr qsizetype VXReferenceLibraryMaximumValueLength = 1024 * 1024;
inline constexpr qsizetype VXReferenceLibraryMaximumProblems = 100;

enum class VXReferenceLibraryFormat { BibTeX, CSLJSON };

struct VXReferenceRecord {
    QString key;
    QJsonObject csl;   // the record as CSL-JSON, "id" the key
    // "Family, Year" of the first author (or editor), for matching a
    // temporary citation typed without a key.
    QString firstFamily;
    QString year;
};

class VXReferenceLibrary : public pf::Object {
public:
    // Reads the bytes in the given form; none with the reason when the bytes
    // are too many, not of that form at all, or hold too many entries.
    static pf::Ref<VXReferenceLibrary> libraryWithData(const QByteArray& data, VXReferenceLibraryFormat format,
                                                       QString* reason);
    // Reads the file at the path: ".json" (or bytes starting with "[") is
    // CSL-JSON, anything else BibTeX. The file's size is checked before it
    // is read.
    static pf::Ref<VXReferenceLibrary> libraryAtPath(const QString& path, QString* reason);

    const std::vector<VXReferenceRecord>& records() const { return records_; }
    const VXReferenceRecord* recordForKey(const QString& key) const;
    // The record a temporary-citation component names: the key after "#",
    // the whole component as a key, or the one record whose first family
    // name and year it gives ("Cohen, 2001", "Cohen 2001"); none when none
    // or several match.
    const VXReferenceRecord* recordForCitationComponent(const QString& component) const;
    // The records of the keys as one CSL-JSON array (each once; unknown keys
    // left out).
    QByteArray cslJSONForKeys(const QStringList& keys) const;
    const QStringList& problems() const { return problems_; }

    // Where the library was read from and the file's time then (empty for
    // bytes).
    const QString& path() const { return path_; }
    const QDateTime& modified() const { return modified_; }

    const char* className() const override { return "VXReferenceLibrary"; }

private:
    void addRecord(VXReferenceRecord record);
    void addProblem(const QString& problem);
    friend class VXReferenceLibraryReading;

    std::vector<VXReferenceRecord> records_;
    QHash<QString, size_t> byKey_;
    QStringList problems_;
    QString path_;
    QDateTime modified_;
};

// The library at the path, read again only when the file's time or size
// changed since the last read; none with the reason when it cannot be read.
// Safe from any thread; the library answered is not changed afterwards.
pf::Ref<VXReferenceLibrary> VXCurrentReferenceLibraryAtPath(const QString& path, QString* reason);
