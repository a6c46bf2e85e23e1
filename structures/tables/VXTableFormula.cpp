/*
 * Holds the formula object of a table cell and the functions that find, copy, replace and read
 * formulas in attributed text. Solving hands the code to evaluate_formula_code, whose callback
 * turns an argument such as "col_all" into a range, gets its numbers from the table's getter and
 * applies the named function. The result stays in the formula, and renderedValue turns it into the
 * text that encoding writes out. The text functions share one walk over the placeholder runs,
 * which takes the formula from the xml_table_formula attribute.
 */
#include "structures/tables/VXTableFormula.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXTableFormulaEvaluator.h"
#include "structures/tables/VXTableValues.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <QStringList>

#include <cmath>

namespace {

// Encoding and decoding share this name; if they differed, a formula's code would not be found
// again on reading.
const QString kFormulaCode = QStringLiteral("code");

// What a range's numbers give under a function; the flag for an unknown name.
double formulaFunctionValue(const QString& name, const std::vector<double>& numbers, bool* error)
{
    // The numbers must not be empty, since the average divides by their count; the caller answers
    // 0 for an empty range before it gets here.
    double sum = 0, product = 1;
    for (double n : numbers) {
        sum += n;
        product *= n;
    }
    const double count = double(numbers.size());
    if (name == VXTableFormulaFunctionSum)
        return sum;
    if (name == VXTableFormulaFunctionAverage)
        return sum / count;
    if (name == VXTableFormulaFunctionProduct)
        return product;
    if (name == VXTableFormulaFunctionStandardDeviation) {
        const double mean = sum / count;
        double squares = 0;
        for (double n : numbers)
            squares += (n - mean) * (n - mean);
        // Divides by one less than the count, the deviation of a sample: 2, 4 and 6 have mean 4
        // and squares 8, so the result is the root of 8 / 2, which is 2.
        return std::sqrt(squares / (count - 1));   // one number: 0/0
    }
    *error = true;
    return 0;
}

// "col_all" → (column, all numbers) and the like; false for anything else.
bool formulaRangeOfArgument(const QString& argument, bool* isRow, int32_t* valueType, bool* segment)
{
    // Exactly two parts are needed, so "col" and "col_all_all" are refused. "row_segment" gives
    // isRow true, plain numbers and segment true. After a false return the outputs may be partly
    // written and must not be used.
    const QStringList parts = argument.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return false;
    if (parts[0] == QLatin1String("col"))
        *isRow = false;
    else if (parts[0] == QLatin1String("row"))
        *isRow = true;
    else
        return false;
    *segment = false;
    if (parts[1] == QLatin1String("all"))
        *valueType = VXTableFormulaValueTypeAll;
    else if (parts[1] == QLatin1String("form"))
        *valueType = VXTableFormulaValueTypeFormula;
    else if (parts[1] == QLatin1String("plain"))
        *valueType = VXTableFormulaValueTypePlain;
    else if (parts[1] == QLatin1String("segment"))
        *valueType = VXTableFormulaValueTypePlain, *segment = true;
    else
        return false;
    return true;
}

} // namespace

VXTableFormula::VXTableFormula(const QString& code, double value)
    : code_(code.isNull() ? QStringLiteral("0") : code), value_(value)
{
}

pf::Ref<VXTableFormula> VXTableFormula::tableFormulaWithFunctionParameter(const QString& function, const QString& parameter)
{
    return tableFormulatWithCode(pf::stringWithFormat("%@(%@)", function, parameter));
}

void VXTableFormula::solveWithValueGetterBlock(const VXTableFormulaValueGetter& getter)
{
    // The bytes need a name of their own: position points into them for the whole evaluation.
    const QByteArray utf8 = code_.toUtf8();
    const char* position = utf8.constData();
    bool failed = false;
    const double result = evaluate_formula_code(
        &position, &failed, [&](const QString& name, const QString& argument, bool* error) {
            bool isRow = false, segment = false;
            int32_t valueType = 0;
            if (!formulaRangeOfArgument(argument, &isRow, &valueType, &segment)) {
                *error = true;
                return 0.0;
            }
            const std::vector<double> numbers = getter ? getter(isRow, valueType, segment) : std::vector<double>();
            // An empty range, or a missing getter, counts as 0 before the function's name is
            // looked at. This spares the average a division by zero and makes PRODUCT over nothing
            // 0 instead of 1.
            if (numbers.empty())
                return 0.0;
            return formulaFunctionValue(name, numbers, error);
        });
    // Infinity (a division by zero) and NaN (the deviation of one number)
    // are no values a table can show or sum up: they fail like bad code.
    errorFlag_ = failed || !std::isfinite(result);
    value_ = errorFlag_ ? 0 : result;
}

QString VXTableFormula::renderedValue()
{
    // Solving does not touch the placeholder string, so this must run after it for the stored text
    // to follow the new value.
    placeholderString_ = errorFlag_ ? QStringLiteral("!") : commonFormulaFormatter().stringFromNumber(value_);
    return placeholderString_;
}

pf::Ref<pf::AttributedString> VXTableFormula::modelString(const pf::Dictionary* attributes) const
{
    // Works on a copy, so the caller's dictionary stays as it was. The run refers to this very
    // formula, not to a copy, and later solving shows through it; the cast is needed because the
    // dictionary holds non-const objects.
    auto withFormula = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    withFormula->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXTableFormula*>(this)), xml_table_formula);
    return pf::AttributedString::create(QString(qsizetype(VXTableFormulaModelStringLength), QChar(VXTableFormulaCharacter)),
                                        withFormula);
}

bool VXTableFormula::checkTableFormulaCodeSyntax(const QString& code)
{
    auto formula = tableFormulatWithCode(code);
    // The getter gives no numbers, so each range counts as 0, but its argument is still read:
    // "SUM(col_all)" passes and "SUM(total)" fails.
    formula->solveWithValueGetterBlock([](bool, int32_t, bool) { return std::vector<double>(); });
    return !formula->errorFlag();
}

bool VXTableFormula::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    // The cast gives null for null or for an object of another class, which compares as unequal.
    // Only the code counts; value, error flag and shown text may differ.
    return isEqualToTableFormula(dynamic_cast<const VXTableFormula*>(other));
}

QString VXTableFormula::description() const
{
    return pf::stringWithFormat("<VXTableFormula %@ = %g%@>", code_, value_,
                                errorFlag_ ? QStringLiteral(" (error)") : QString());
}

void VXTableFormula::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The value and the error flag are not written, so a decoded formula has value 0 and no error
    // until it is solved again. Until then only its placeholder string tells what was last shown.
    encoder->addAttributeStringValue(kFormulaCode, code_);
    encoder->pushString(placeholderString_);
}

pf::Ref<pf::Object> VXTableFormula::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    // Without attributes the code is null, which the constructor turns into "0".
    auto formula = tableFormulatWithCode(attributes ? pf::stringValue(attributes->objectForKey(kFormulaCode)) : QString());
    if (decoder)
        formula->placeholderString_ = decoder->contentsString();
    return formula;
}

const VXXMLClass* VXTableFormula::xmlClass()
{
    static const VXXMLClass c{"VXTableFormula", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTableFormula::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

// ---- formulas in text ----

namespace {

// The next U+F706 at or after `from`, else the length.
uint64_t nextFormulaCharacter(const pf::AttributedString* string, uint64_t from)
{
    return VXTextView(*string).firstIndexWhere(from, string->length(),
                                               [](char16_t unit) { return unit == VXTableFormulaCharacter; });
}

// Walks the formula runs of a text in order; the block gets each formula
// and its run.
template <class Block> void forEachTableFormulaRun(const pf::AttributedString* string, Block block)
{
    for (uint64_t i = nextFormulaCharacter(string, 0); i < string->length(); i = nextFormulaCharacter(string, i)) {
        auto* formula = pf::as<VXTableFormula>(string->attributeAtIndex(xml_table_formula, i, nullptr));
        if (!formula) {
            ++i;   // a placeholder without its formula is stepped over
            continue;
        }
        // The run: from here while the characters are formula placeholders
        // carrying this very formula (formulas compare by identity, so the
        // attribute's stretch ends where another formula's begins).
        pf::Range stretch;
        // The longest range is asked for so that a change of another attribute, such as the font,
        // inside the run does not split one formula into two.
        string->attributeAtIndexLongestEffectiveRangeInRange(xml_table_formula, i, &stretch,
                                                             pf::makeRange(i, string->length() - i));
        // Text may carry the formula's attribute without being a placeholder, so the run also ends
        // at the first other character. With placeholders at 5 to 104 the run is 100 long and the
        // walk goes on at 105.
        const uint64_t end = VXTextView(*string).firstIndexWhere(i, pf::maxRange(stretch), [](char16_t unit) {
            return unit != VXTableFormulaCharacter;
        });
        const pf::Range run = pf::makeRange(i, end - i);
        block(formula, run);
        i = std::max(pf::maxRange(run), i + 1);
    }
}

} // namespace

bool containsTableFormulas(const pf::AttributedString* string)
{
    // Looks at the characters only, so a placeholder without its formula counts here although
    // collectTableFormulas skips it.
    return string && nextFormulaCharacter(string, 0) < string->length();
}

pf::Ref<pf::Array> collectTableFormulas(const pf::AttributedString* string)
{
    if (!string)
        return nullptr;
    pf::Ref<pf::MutableArray> formulas;
    forEachTableFormulaRun(string, [&](VXTableFormula* formula, pf::Range) {
        // The array is made at the first formula, so callers get null, not an empty array, when
        // there is none. A formula object carried by two separate runs is listed twice.
        if (!formulas)
            formulas = pf::MutableArray::create();
        formulas->addObject(pf::Ref<pf::Object>(formula));
    });
    return formulas;
}

pf::Ref<pf::Array> collectAndCopyTableFormulas(pf::MutableAttributedString* string)
{
    if (!string)
        return nullptr;
    pf::Ref<pf::MutableArray> copies;
    forEachTableFormulaRun(string, [&](VXTableFormula* formula, pf::Range run) {
        // The copy is taken before the attribute is replaced, which may release the old formula.
        // Replacing attributes keeps the text's length, so the walk's positions stay valid.
        pf::Ref<VXTableFormula> copy = formula->copyFormula();
        string->addAttributeValueRange(xml_table_formula, copy, run);
        if (!copies)
            copies = pf::MutableArray::create();
        copies->addObject(copy);
    });
    return copies;
}

pf::Ref<pf::AttributedString> replacingFirstTableFormula(const pf::AttributedString* string,
                                                         const VXTableFormula* formula)
{
    if (!string || !formula)
        return nullptr;
    std::optional<pf::Range> first;
    forEachTableFormulaRun(string, [&](VXTableFormula*, pf::Range run) {
        if (!first)
            first = run;
    });
    if (!first)
        return nullptr;
    pf::Ref<pf::MutableAttributedString> replaced = string->mutableCopy();
    // The attributes of the old run still hold the old formula, and modelString overwrites it
    // under the same key. The new run has its full length whatever the old one had: a run of 3
    // placeholders makes the text 97 characters longer.
    replaced->replaceCharactersInRangeWithAttributedString(
        *first, formula->modelString(string->attributesAtIndex(first->location, nullptr)).get());
    return replaced;
}

std::optional<double> evaluateForTableFormulaWithValueType(const pf::AttributedString* string, int32_t valueType)
{
    if (!string)
        return std::nullopt;
    const VXTextView text(*string);
    const uint64_t length = string->length();
    // Only the first placeholder is looked at. If it carries no formula,
    // VXTableFormulaValueTypeAll goes on to the written number, while
    // VXTableFormulaValueTypeFormula gives nothing. Plain skips this block, so it reads digits
    // even in a cell that holds a formula.
    if (valueType == VXTableFormulaValueTypeAll || valueType == VXTableFormulaValueTypeFormula) {
        const uint64_t first = nextFormulaCharacter(string, 0);
        if (first < length)
            if (auto* formula = pf::as<VXTableFormula>(string->attributeAtIndex(xml_table_formula, first, nullptr)))
                return formula->value();
        if (valueType == VXTableFormulaValueTypeFormula)
            return std::nullopt;
    }
    const VXTableFormulaNumberFormatter& formatter = VXTableFormula::commonFormulaFormatter();
    const uint64_t start = text.firstIndexWhere(0, length, [](char16_t unit) { return QChar(unit).isDigit(); });
    if (start >= length)
        return std::nullopt;
    // Takes in all that the formatter accepts from the first digit on: in "x12y" the digits start
    // at 1 and end at 3, and "12" is converted.
    const uint64_t end = text.firstIndexWhere(start, length, [&](char16_t unit) {
        return !formatter.isNumberOrSeparatorCharacter(unit);
    });
    const std::optional<double> number = formatter.numberFromString(string->substringWithRange(pf::makeRange(start, end - start)));
    if (!number)
        return std::nullopt;
    // A minus sign just before the digits makes the number negative, at the
    // same precision as a positive one: "-123456789" and "123456789" cancel.
    if (start > 0 && text.at(start - 1) == u'-')
        return -*number;
    return number;
}
