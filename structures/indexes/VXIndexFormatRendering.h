#pragma once
// The texts the index formats make: a group heading for a group key, the
// text of a cross-reference target from its record path, and the frame a
// referring record puts around a cross-reference. Also the capitalisation of
// a cross-reference's first letter in the index's language.

#include "attributes/styles/index/VXIndexFormats.h"

#include "pf/AttributedString.h"

#include <QLocale>

#include <vector>

// The elements in order, each in its character attributes: free text, the
// group key for the group letter, U+0003 for the end; empty ones left out.
pf::Ref<pf::AttributedString> renderedStringWithGroupKey(const VXIndexGroupFormat* format, const QString& groupKey);

// The format with the record name taken by the last name of the path and
// the super name by the names above it (a deeper path nests them through
// the same format); names end in U+0003, and so does the result when the
// format has an end element.
pf::Ref<pf::AttributedString> renderedStringWithRecordHierarchy(
    const VXIndexRecordReferenceFormat* format, const std::vector<pf::Ref<pf::AttributedString>>& recordNames);

// The format with the reference body taken by the body (ending in U+0003,
// which is dropped), the body's runs laid over the element's attributes; no
// end element is written.
pf::Ref<pf::AttributedString> renderedStringWithReferenceBody(const VXIndexRecordReferenceFormat* format,
                                                              const pf::AttributedString* body);

// The text with its first character in upper case (the dotted capital I for
// i in Turkish), keeping that character's attributes; the text itself when
// the character has no upper-case form.
pf::Ref<pf::AttributedString> attributedStringByCapitalizingWithLocale(const pf::AttributedString* text,
                                                                        const QLocale& locale);
// A code point in upper case, as the character database maps it.
QString VXIndexUppercaseString(uint32_t c);
