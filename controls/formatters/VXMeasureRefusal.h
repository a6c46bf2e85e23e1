#pragma once
// A measure typed into a field that is not taken says why, next to the
// field (pf::ui::TextField::showRefusal), with the beep: not a number, a unit
// the fields do not know, a negative value where none is allowed, or a value
// outside the field's range. The field then shows its old value again.

#include <QString>

#include <optional>

class VXMeasureUnitFormatter;

namespace pf::ui {
class TextField;
} // namespace pf::ui

// Why the typed text is no measure the formatter reads, in words.
QString VXMeasureReadingRefusal(const VXMeasureUnitFormatter& formatter, const QString& typed);

// Why the typed text is no measure, read strictly (a word after the number
// that is no unit is refused, where the field's own reading passes over
// it), or empty when it reads as one. A relative value ("50%") and the
// no-value sign are left to the field's own reading.
QString VXStrictMeasureRefusal(const VXMeasureUnitFormatter& formatter, const QString& typed);

// Why a measure of so many points lies outside least..most (given in
// points), or empty when it lies inside.
QString VXMeasureRangeRefusal(const VXMeasureUnitFormatter& formatter, double points, double least, double most);

// Beeps and shows the reason at the field; it stays until the next key
// typed there (a value read again when the editing ends keeps it).
void VXRefuseTypedMeasure(pf::ui::TextField& field, const QString& reason);

// The measure of the field's text in points, within least..most; none, with
// the refusal shown at the field, when it reads as no measure or lies outside.
std::optional<double> VXTakeTypedMeasure(pf::ui::TextField& field, const VXMeasureUnitFormatter& formatter, double least,
                                         double most);
