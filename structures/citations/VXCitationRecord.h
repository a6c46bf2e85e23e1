#pragma once
// The reference record of a citation: XML that an outside reference manager
// wrote, describing the records the citation cites (the children of the root
// element's first child, each with a "rec-number"). It is outside input, so
// it is read with bounds: at most VXCitationRecordMaximumBytes of UTF-8, at
// most VXCitationRecordMaximumDepth nested elements. The reader resolves no
// entities but the five predefined ones and refuses document type
// declarations with internal subsets; nothing is ever fetched. A record that
// cannot be read gives a clear error and no records.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"

#include <QString>

inline constexpr qsizetype VXCitationRecordMaximumBytes = 4 * 1024 * 1024;
inline constexpr int64_t VXCitationRecordMaximumDepth = 64;
inline const QString VXCitationRecordErrorDomain = QStringLiteral("VXCitationRecordErrorDomain");
enum VXCitationRecordError : int32_t {
    VXCitationRecordTooLarge = 1,
    VXCitationRecordTooDeep = 2,
    VXCitationRecordMalformed = 3,
};

// The generic document tree of the record (VXXMLGenericXMLExtractor.h), or
// none with the reason.
pf::Ref<pf::Dictionary> VXCitationRecordDocument(const QString& xmlRecord, pf::Ref<pf::Error>* error);
// The record elements of a document tree; none when the tree lacks the
// nesting (text between the elements is passed over).
pf::Ref<pf::Array> VXCitationRecordList(const pf::Dictionary* document);
// The document with its record list replaced, written back as XML text.
QString VXCitationRecordWithRecordList(const pf::Dictionary* document, const pf::Array* records);
// The record number of one record element; empty when it has none.
QString VXCitationRecordNumber(const pf::Dictionary* record);
