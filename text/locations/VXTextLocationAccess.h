#pragma once
// What a text location points at, read from the root text of its part: the
// text it counts in, the attributes and objects there, and whether a
// character exists there; and the dictionary form in which document parts and
// document ranges store a location.
//
// These accessors never raise: a location of the wrong kind, or one that
// points past its text, is logged at error level and answers none.

#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QString>

// The text of the cell for a location in a cell; the root text otherwise.
pf::AttributedString* attributedStringEnclosingTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The attributes of that text at the location's enclosing offset.
pf::Dictionary* attributesAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The row group of the table a location in a cell (or of type 7 or 15) is in.
pf::Object* tableAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The cell of a location in a cell, or of a type-7 location outside one.
pf::Object* tableCellAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
pf::Object* noteAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
pf::Object* citationAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
pf::Object* hyperlinkAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
pf::Object* textBoxAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The autotitle of a type-2 location, looked up in the text that encloses the
// location (the cell's text for an autotitle in a cell).
pf::Object* autotitleAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The inline object the location is in (for an annotation location, the
// annotation with its identifier); the run's marker through `marker`.
pf::Object* inlineAtTextLocationMarker(const pf::AttributedString* root, VXTextLocation location, pf::Object** marker);
pf::Object* inlineAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The text the location's fine offset counts in.
pf::Ref<pf::AttributedString> attributedStringAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
pf::Ref<pf::AttributedString> attributedSubstringFromTextLocationRange(const pf::AttributedString* root,
                                                                       VXTextLocationRange range);
QString stringAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// The character of the cell's text at the fine offset for a location in a
// cell, else of the root text at the root offset; 0 past the end.
char16_t characterAtTextLocation(const pf::AttributedString* root, VXTextLocation location);
// Whether the location points at a character that exists (the end-of-text
// character included, the end of the text not).
bool validTextLocation(const pf::AttributedString* root, VXTextLocation location);

// "root-offset", "cell-index" and "offset-in-cell" (in a cell),
// "inline-location-type" and "offset-in-inline" (inline). Annotation
// locations cannot be stored: they are logged and stored as plain ones.
pf::Ref<pf::Dictionary> encodableDictionaryRepresentationForTextLocation(VXTextLocation location);
VXTextLocation textLocationValue(const pf::Dictionary* dictionary);
