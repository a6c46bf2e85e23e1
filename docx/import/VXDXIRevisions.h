#pragma once
// Tracked changes of a DOCX text as the model's records: an inserted or
// deleted stretch ("w:ins", "w:del", and a move's two ends "w:moveTo",
// "w:moveFrom") becomes an insertion or deletion record over its
// characters, a run whose properties changed ("w:rPrChange") a character
// attributes change that keeps the properties before it, a paragraph whose
// properties changed ("w:pPrChange") a paragraph attributes change. Each record names
// its author and time; a change without an author is the unknown author's.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QString>

class VXChangeAuthor;
class VXDXIBuilderContext;

// The time stamp (seconds since 2001-01-01 UTC) of a DOCX date, 0 when it
// is none.
double VXDXITimeStampOfDate(const QString& date);

// The reviewer and time a change element names ("w:author", "w:date").
VXChangeAuthor* VXDXIChangeAuthorOf(VXDXIBuilderContext* context, const pf::Dictionary* elementAttributes);
double VXDXIChangeTimeStampOf(const pf::Dictionary* elementAttributes);

// Whether the element wraps inserted or deleted text, and which.
bool VXDXIIsRevisionElement(const QString& name);
bool VXDXIIsDeletionElement(const QString& name);

// The attributes an insertion or deletion element lays over what it wraps:
// the record under its key.
pf::Ref<pf::Dictionary> VXDXIRevisionAttributes(VXDXIBuilderContext* context, bool deletion,
                                                const pf::Dictionary* elementAttributes);

// What run properties keep of a change of themselves: the element's
// attributes and the raw properties before it, read as the run's own.
inline const QString kDXIPropertiesChangeKey = QStringLiteral("w:rPrChange");
inline const QString kDXIPropertiesChangeAttributesKey = QStringLiteral("w:rPrChange attributes");
// ...and of a paragraph mark that was inserted or deleted.
inline const QString kDXIMarkInsertionKey = QStringLiteral("w:ins");
inline const QString kDXIMarkDeletionKey = QStringLiteral("w:del");

// Adds to resolved character attributes the records that raw run
// properties hold: a change of the properties (its originals resolved over
// the same base) and, for a paragraph mark, its insertion or deletion.
pf::Ref<pf::Dictionary> VXDXIAttributesWithChangesOfRead(VXDXIBuilderContext* context, const pf::Dictionary* resolved,
                                                        const pf::Dictionary* read, const pf::Dictionary* base);

// Lays the revision attributes over text appended from `start` on.
void VXDXIAddRevisionAttributes(pf::MutableAttributedString* text, uint64_t start, const pf::Dictionary* revision);
