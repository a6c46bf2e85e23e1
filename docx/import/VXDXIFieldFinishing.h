#pragma once
// The working markers of a DOCX text (field begin, separator and end;
// comment range start, range end and reference) and the passes that turn
// them into the model's objects when a text part is completed: recognised
// fields become page numbers, page counts, citations or a bibliography
// section, others keep their last shown result; comment ranges carry their
// comments. No marker survives either pass.

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXDXIBuilderContext;

inline constexpr char16_t kDXICommentReferenceMarker = 0xF408;
inline constexpr char16_t kDXICommentRangeEndMarker = 0xF409;
inline constexpr char16_t kDXICommentRangeStartMarker = 0xF40A;
inline constexpr char16_t kDXIFieldEndMarker = 0xF40B;
inline constexpr char16_t kDXIFieldSeparatorMarker = 0xF40C;
inline constexpr char16_t kDXIFieldBeginMarker = 0xF40D;
// On the begin marker of a locked field ("w:fldLock"), whose result stands
// as stored: a locked DATE keeps the date it shows.
inline const QString kDXIFieldLockedKey = QStringLiteral("dxi-field-locked");
// The character attribute that carries a comment marker's identifier.
inline const QString kDXICommentIDAttribute = QStringLiteral("w:id");

// Fields nested deeper are removed with what they show: the stack of open
// fields stays bounded.
inline constexpr uint64_t kDXIMaximumFieldNesting = 64;

// With `resultsOnly`, no field is converted: each keeps its result.
void finalizeFields(pf::MutableAttributedString* text, bool resultsOnly);
void appendCommentMarkerCommentId(pf::MutableAttributedString* text, char16_t marker, const QString& identification);
// Without a context (a comment's own text) the markers are only removed.
void finalizeComments(pf::MutableAttributedString* text, VXDXIBuilderContext* context);

// The replacement of a recognised field instruction, or none. The whole
// text and the offsets let citations and bibliographies take the field's
// result; `separator` is none for a field without one.
pf::Ref<pf::AttributedString> VXDXIFieldReplacementForInstruction(const QString& instruction,
                                                                  const pf::Dictionary* attributes,
                                                                  const pf::AttributedString* text, uint64_t begin,
                                                                  std::optional<uint64_t> separator, uint64_t end);
// The citation text of a reference-manager hyperlink field, or none.
std::optional<QString> VXDXICitationTextFromHyperlinkInstruction(const QString& instruction);
