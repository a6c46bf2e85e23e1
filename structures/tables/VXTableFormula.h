#pragma once
// A formula in a table cell, such as SUM(col_all): its code, the value it
// last computed, whether that failed, and the text last shown for it (which
// documents store). In the cell's text a formula is a run of U+F706
// characters that all carry it under "table-formula".
//
// A formula computes from the cells above it in its column or before it in
// its row (header rows and leading columns apart from the body); the table's
// formulas are evaluated together whenever the table is read or changed.
// A failed formula shows "!" and counts as 0.

#include "attributes/values/VXDeepEquality.h"
#include "structures/tables/VXTableFormulaNumberFormatter.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

#include <functional>
#include <optional>
#include <vector>

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXTableFormulaFunctionSum = QStringLiteral("SUM");
inline const QString VXTableFormulaFunctionAverage = QStringLiteral("AVERAGE");
inline const QString VXTableFormulaFunctionStandardDeviation = QStringLiteral("STDEV");
inline const QString VXTableFormulaFunctionProduct = QStringLiteral("PRODUCT");
inline const QString VXTableFormulaParameterColumnAll = QStringLiteral("col_all");
inline const QString VXTableFormulaParameterRowAll = QStringLiteral("row_all");

// Which numbers a range gives: formula results and plain numbers (0), plain
// numbers only (1), formula results only (2).
enum : int32_t {
    VXTableFormulaValueTypeAll = 0,
    VXTableFormulaValueTypePlain = 1,
    VXTableFormulaValueTypeFormula = 2,
};

// The numbers of a formula's range: its row (isRow) or its column, of the
// value type; with segment, only those after the last cell holding a
// formula. Empty when there are none.
using VXTableFormulaValueGetter = std::function<std::vector<double>(bool isRow, int32_t valueType, bool segment)>;

// The length of a formula's run of placeholders.
inline constexpr uint64_t VXTableFormulaModelStringLength = 100;

class VXTableFormula : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    // A missing (null) code is "0"; an empty one stays empty and fails.
    VXTableFormula(const QString& code, double value);
    static pf::Ref<VXTableFormula> initWithCodeValue(const QString& code, double value)
    {
        return pf::make<VXTableFormula>(code, value);
    }
    static pf::Ref<VXTableFormula> tableFormulatWithCode(const QString& code) { return initWithCodeValue(code, 0); }
    // "FUNCTION(parameter)".
    static pf::Ref<VXTableFormula> tableFormulaWithFunctionParameter(const QString& function, const QString& parameter);
    // The code and value; neither the error flag nor the shown text.
    pf::Ref<VXTableFormula> copyFormula() const { return initWithCodeValue(code_, value_); }
    pf::Ref<pf::Object> copy() const override { return copyFormula(); }

    const QString& code() const { return code_; }
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    bool errorFlag() const { return errorFlag_; }
    void setErrorFlag(bool flag) { errorFlag_ = flag; }
    const QString& placeholderString() const { return placeholderString_; }

    // Evaluates the code against the table; a failure (including a result
    // that is no finite number, such as a division by zero) sets the flag
    // and the value 0.
    void solveWithValueGetterBlock(const VXTableFormulaValueGetter& getter);
    // "!" after a failure, else the value as the user's locale writes it;
    // kept as the placeholder string.
    QString renderedValue();
    static const VXTableFormulaNumberFormatter& commonFormulaFormatter()
    {
        return VXTableFormulaNumberFormatter::commonFormulaFormatter();
    }
    // The formula's run: 100 U+F706 with the attributes and the formula.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;
    // Whether the code has the shape of a formula (function names are not
    // checked: a range without numbers never asks for them).
    static bool checkTableFormulaCodeSyntax(const QString& code);

    bool isEqualToTableFormula(const VXTableFormula* other) const { return other && other->code_ == code_; }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override;
    const char* className() const override { return "VXTableFormula"; }
    QString description() const override;

    // The attribute "code" and the shown text as the element's text.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString code_;
    double value_ = 0;
    bool errorFlag_ = false;
    QString placeholderString_;
};

// ---- formulas in text ----
// Whether the text holds U+F706.
bool containsTableFormulas(const pf::AttributedString* string);
// The formulas of the text, one per run in text order; none without any.
pf::Ref<pf::Array> collectTableFormulas(const pf::AttributedString* string);
// The same walk, each formula replaced over its run by a copy of itself;
// the copies, or none.
pf::Ref<pf::Array> collectAndCopyTableFormulas(pf::MutableAttributedString* string);
// The text with its first formula's run replaced by the formula's own run,
// in the attributes the old run began with; none when the text holds no
// formula.
pf::Ref<pf::AttributedString> replacingFirstTableFormula(const pf::AttributedString* string,
                                                         const VXTableFormula* formula);
// The number a cell's text gives a formula range of the value type: its
// first formula's value, or the first number written in it (a "-" just
// before its first digit negates it); none otherwise.
std::optional<double> evaluateForTableFormulaWithValueType(const pf::AttributedString* string, int32_t valueType);
