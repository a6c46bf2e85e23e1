#pragma once
// How table formulas show their results and read the numbers in other cells:
// decimal numbers in the user's locale, grouped, with at most three fraction
// digits (rounded half to even), and read back with the locale's decimal and
// grouping separators. Any Unicode decimal digits are read, so a cell
// written with Arabic-Indic or Devanagari digits counts like one written with
// ASCII digits.

#include <QLocale>
#include <QString>

#include <optional>

class VXTableFormulaNumberFormatter {
public:
    explicit VXTableFormulaNumberFormatter(const QLocale& locale);

    // The shared formatter of the user's locale (QLocale()), made once per
    // locale under a lock.
    static const VXTableFormulaNumberFormatter& commonFormulaFormatter();

    const QLocale& locale() const { return locale_; }
    const QString& decimalSeparator() const { return decimalSeparator_; }
    const QString& groupingSeparator() const { return groupingSeparator_; }

    QString stringFromNumber(double value) const;
    // The number of a text made of decimal digits, grouping separators and
    // at most one decimal separator, starting with a digit; none otherwise.
    std::optional<double> numberFromString(const QString& text) const;
    // Whether the unit belongs to a number's text: a decimal digit or a unit
    // of either separator.
    bool isNumberOrSeparatorCharacter(char16_t unit) const;

private:
    QLocale locale_;
    QString decimalSeparator_;
    QString groupingSeparator_;
};
