#pragma once
// Readable texts for tracked changes, as the lists and bubbles of revisions
// show them: for an insertion or deletion the text concerned, objects and
// breaks shown by bracketed names; for an attribute change the attributes it
// set, each with its name and, where useful, its formatted value.
//
// Names and formats are interface texts (VXLocalizedString), looked up once
// per program run.

#include "structures/changes/VXAttributesChange.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QHash>
#include <QString>
#include <QStringList>

// For one kind of attributes: the keys described, in order; each key's name
// (no entry: "Unknown"; an empty name: never described); each key's value
// format (no entry: the value's own description; empty: the name alone).
struct VXAttributeDescriptionTable {
    QStringList keys;
    QHash<QString, QString> names;
    QHash<QString, QString> formats;
};

const VXAttributeDescriptionTable& VXCharacterAttributeDescriptionTable();
const VXAttributeDescriptionTable& VXParagraphAttributeDescriptionTable();
const VXAttributeDescriptionTable& VXListAttributeDescriptionTable();
const VXAttributeDescriptionTable& VXSectionAttributeDescriptionTable();
const VXAttributeDescriptionTable& VXPageAttributeDescriptionTable();

// "Name: value" for every key of the table present in the attributes, joined
// by the separator; the terminator ends a text that is not empty.
QString describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(const pf::Dictionary* attributes,
                                                                             const VXAttributeDescriptionTable& table,
                                                                             const QString& separator,
                                                                             const QString& terminator);
QString describeCharacterAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                           const QString& terminator);
QString describeParagraphAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                           const QString& terminator);
QString describeListAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                      const QString& terminator);
QString describeSectionAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                         const QString& terminator);
QString describePageAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                      const QString& terminator);

// What the change set at the offset: the attributes of its kind there whose
// values differ from the record's originals, joined by ", "; empty when
// nothing differs.
QString descriptionForCharacterAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                        uint64_t offset);
QString descriptionForParagraphAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                        uint64_t offset);
QString descriptionForListAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                   uint64_t offset);
QString descriptionForSectionAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                      uint64_t offset);
QString descriptionForPageAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                   uint64_t offset);

// The visible text of an inserted or deleted range (at most about 2048
// units), objects by bracketed names, breaks by name or as pilcrows, white
// space alone as "<white space>".
QString substringOfChangeDescriptionWithRange(const pf::AttributedString* s, pf::Range range);

// The description of a value where no format is given.
QString VXAttributeValueStringDescription(const pf::Object* value);
