/*
 * Computes the value of formula code such as "2*(SUM(col_all)+1)" in one pass over its bytes. Each
 * level of parentheses collects numbers and operators in turn in a FormulaLevel, calls itself for
 * a nested group, and reduces the list to one number when it ends. Names with an argument go to
 * the resolver, which supplies their value. A failure at any depth sets the error flag, and every
 * enclosing level then returns at once.
 */
#include "structures/tables/VXTableFormulaEvaluator.h"

#include "pf/Format.h"

#include <QStringList>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Expect covers both the place of an operand and that of an operator; the number of components so
// far tells which.
enum class FormulaLexState { Expect, Name, Argument, Integer, Fraction };

// Numbers in formula code always use "." whatever the user's locale; the C
// library's conversion would follow the thread's locale.
float formulaStringToFloat(const char* text)
{
    // Made once, at the first call, and kept for the life of the program. If it cannot be made,
    // the plain conversion is used.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return cLocale ? strtof_l(text, nullptr, cLocale) : std::strtof(text, nullptr);
}

// A fixed list of one level's components.
struct FormulaLevel {
    evaluation_component components[VXTableFormulaMaximumComponents];
    int count = 0;

    // A full list refuses the component and stays unchanged; callers treat this as an error in the
    // formula.
    bool append(evaluation_component component)
    {
        if (count >= VXTableFormulaMaximumComponents)
            return false;
        components[count++] = component;
        return true;
    }
    // Type 0 marks a number; operators have types 1 to 5 and the value 0.
    bool appendNumber(double value) { return append({0, value}); }

    // Reduces by operator type in the order ^ / * - +, each left to right.
    double reduce()
    {
        // The list must alternate number, operator, number, so operators stand at odd places and
        // each has a number after it. Division goes before multiplication and minus before plus to
        // keep the usual results: 10-2+3 gives 8+3 = 11, where adding first would give 10-5. Equal
        // operators go from the left, so 2^3^2 is 8^2 = 64.
        for (int32_t type : {5, 4, 3, 2, 1}) {
            int i = 1;
            while (i < count) {
                if (components[i].type != type) {
                    i += 2;
                    continue;
                }
                const double a = components[i - 1].value, b = components[i + 1].value;
                double result = 0;
                switch (type) {
                case 5: result = std::pow(a, b); break;
                case 4: result = a / b; break;
                case 3: result = a * b; break;
                case 2: result = a - b; break;
                default: result = a + b; break;
                }
                components[i - 1].value = result;
                // Closes the gap of the used operator and number. The index stays put, because the
                // next operator has moved to it: 2*3*4 becomes 6*4 with i still 1.
                for (int k = i; k + 2 < count; ++k)
                    components[k] = components[k + 2];
                count -= 2;
            }
        }
        return count > 0 ? components[0].value : 0;
    }
};

// A token of at most 255 characters.
struct FormulaToken {
    // One more byte than the longest token, for the zero that the conversions rely on.
    char text[VXTableFormulaMaximumTokenLength + 1] = {};
    int length = 0;

    void clear() { length = 0, text[0] = 0; }
    bool append(char c)
    {
        if (length >= VXTableFormulaMaximumTokenLength)
            return false;
        text[length++] = c;
        text[length] = 0;
        return true;
    }
};

double evaluateFormulaLevel(const char** position, bool* error, const VXTableFormulaNameResolver& resolver, int depth);

double failFormula(bool* error)
{
    *error = true;
    return 0;
}

double evaluateFormulaLevel(const char** position, bool* error, const VXTableFormulaNameResolver& resolver, int depth)
{
    // Groups call this function again, so the limit bounds the recursion that the code's text can
    // cause. The caller's position moves only on success, and error must not be null.
    if (depth > VXTableFormulaMaximumNesting)
        return failFormula(error);
    // Kept off the stack: deep nesting must not take a deep stack.
    auto level = std::make_unique<FormulaLevel>();
    FormulaToken name, argument, number;
    FormulaLexState state = FormulaLexState::Expect;
    bool negate = false, signSeen = false;
    const char* p = *position;

    for (;;) {
        const char c = *p;
        switch (state) {
        case FormulaLexState::Expect:
            // An even count means an operand is due. The end of the code is not one, so an empty
            // code, "()" and "1+" all fail.
            if (level->count % 2 == 0) {
                // After an operator, a plus or minus is a sign: "5--2" is 5 minus -2, which is 7.
                // The sign goes into the operand before any operator is applied, so "-2^2" gives
                // 4.
                if (is_number_sign(c)) {
                    negate = c == '-';
                    signSeen = true;
                    ++p;
                    break;
                }
                // Drops the sign of an earlier operand: in "-2*3" negate is still true when the 3
                // is reached, but no new sign was seen, so the 3 stays positive.
                negate = signSeen && negate;
                signSeen = false;
                if (is_legal_name_character(c)) {
                    name.clear();
                    name.append(c);
                    state = FormulaLexState::Name;
                    ++p;
                } else if (is_legal_number_prefix(c)) {
                    number.clear();
                    number.append(c);
                    // A number that begins with its point is already in its fraction, so ".5" is
                    // read and a second point is refused.
                    state = is_decimal_separator(c) ? FormulaLexState::Fraction : FormulaLexState::Integer;
                    ++p;
                } else if (is_group_opening(c)) {
                    ++p;
                    // Starts behind the opening parenthesis and leaves p behind the matching
                    // closing one.
                    const double value = evaluateFormulaLevel(&p, error, resolver, depth + 1);
                    if (*error || !level->appendNumber(negate ? -value : value))
                        return failFormula(error);
                } else {
                    return failFormula(error);
                }
            } else {
                if (is_legal_operator(c)) {
                    if (!level->append({component_type_for_operator_char(c), 0}))
                        return failFormula(error);
                    ++p;
                } else if (is_group_closing(c)) {
                    *position = p + 1;
                    return level->reduce();
                } else if (c == 0) {
                    // Inside parentheses the code may not end before they close.
                    if (depth > 0)
                        return failFormula(error);
                    *position = p;
                    return level->reduce();
                } else {
                    return failFormula(error);
                }
            }
            break;
        case FormulaLexState::Name:
            if (is_group_opening(c)) {
                argument.clear();
                state = FormulaLexState::Argument;
            } else if (!is_legal_name_character(c) || !name.append(c)) {
                return failFormula(error);
            }
            ++p;
            break;
        case FormulaLexState::Argument:
            if (is_group_closing(c)) {
                bool failed = false;
                // Names and arguments hold only ASCII letters and underscores, so the conversion
                // loses nothing. Without a resolver each function counts as 0.
                const double value = resolver ? resolver(QString::fromLatin1(name.text), QString::fromLatin1(argument.text), &failed)
                                              : 0;
                if (failed || !level->appendNumber(negate ? -value : value))
                    return failFormula(error);
                state = FormulaLexState::Expect;
            } else if (!is_legal_name_character(c) || !argument.append(c)) {
                return failFormula(error);
            }
            ++p;
            break;
        case FormulaLexState::Integer:
        case FormulaLexState::Fraction:
            if (is_legal_operator(c) || is_group_closing(c) || c == 0) {
                // A number may not end in its point, so "1." fails. The token holds at least its
                // first character, which keeps the index valid.
                if (number.text[number.length - 1] == '.')
                    return failFormula(error);
                const double value = double(formulaStringToFloat(number.text));
                if (!level->appendNumber(negate ? -value : value))
                    return failFormula(error);
                state = FormulaLexState::Expect;   // the same byte again, as an operator
            } else if (is_digit(c) || (state == FormulaLexState::Integer && is_decimal_separator(c))) {
                if (!number.append(c))
                    return failFormula(error);
                if (is_decimal_separator(c))
                    state = FormulaLexState::Fraction;
                ++p;
            } else if (state == FormulaLexState::Integer) {
                ++p;   // skipped: "1 000" reads as 1000
            } else {
                return failFormula(error);
            }
            break;
        }
    }
}

} // namespace

double evaluate_formula_code(const char** position, bool* error, const VXTableFormulaNameResolver& resolver)
{
    bool failed = false;
    const char* p = *position;
    // After a failure p is still at the start, so the caller's position does not move. The flag is
    // written on success too and need not be cleared beforehand; a null error is allowed.
    const double value = evaluateFormulaLevel(&p, &failed, resolver, 0);
    *position = p;
    if (error)
        *error = failed;
    return failed ? 0 : value;
}

bool is_group_opening(char c) { return c == '('; }
bool is_group_closing(char c) { return c == ')'; }
// Digits are left out, so an argument such as "col_1" is refused.
bool is_legal_name_character(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_decimal_separator(char c) { return c == '.'; }
bool is_legal_number_prefix(char c) { return is_decimal_separator(c) || is_digit(c); }
bool is_number_sign(char c) { return c == '+' || c == '-'; }
bool is_legal_operator(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }

int32_t component_type_for_operator_char(char c)
{
    // These numbers must match the cases in FormulaLevel::reduce and the table in
    // evaluation_component_to_string. Any other character gives 1, the type of plus, so callers
    // test with is_legal_operator first.
    switch (c) {
    case '*': return 3;
    case '-': return 2;
    case '/': return 4;
    case '^': return 5;
    default: return 1;
    }
}

QString evaluation_component_to_string(evaluation_component component)
{
    static const char operators[] = {'?', '+', '-', '*', '/', '^'};
    if (component.type == 0)
        return pf::stringWithFormat("%f", component.value);
    // The range is tested before the table is read; a type outside 1 to 5 shows as "?".
    return QString(QLatin1Char(component.type > 0 && component.type <= 5 ? operators[component.type] : '?'));
}

QString evaluation_components_to_string(const evaluation_component* components, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << evaluation_component_to_string(components[i]);
    return parts.join(QLatin1Char(' '));
}
