#pragma once
// The expression evaluator of table formulas: a character-level parser with
// its own operator order. An expression is numbers, function calls such as
// SUM(col_all), parenthesised groups and the operators + - * / ^; a level is
// reduced by operator type in the fixed order ^ / * - +, each from left to
// right (so 2^3^2 is 64). Numbers are read at single precision.
//
// Code comes from documents, so every bound is checked: at most
// VXTableFormulaMaximumComponents components per level, 255 characters per
// number, name and argument, and VXTableFormulaMaximumNesting levels of
// parentheses; anything past them is an error, never a deeper recursion.

#include <QString>

#include <cstdint>
#include <functional>

inline constexpr int VXTableFormulaMaximumComponents = 256;
inline constexpr int VXTableFormulaMaximumTokenLength = 255;
inline constexpr int VXTableFormulaMaximumNesting = 100;

// A number (type 0) or an operator: 1 "+", 2 "-", 3 "*", 4 "/", 5 "^".
struct evaluation_component {
    int32_t type = 0;
    double value = 0;
};

// The value of a function applied to an argument (SUM with "col_all"); sets
// the flag when it cannot be had.
using VXTableFormulaNameResolver = std::function<double(const QString& name, const QString& argument, bool* error)>;

// Evaluates one level from the position up to the end of the code or the
// closing parenthesis of the level, and leaves the position after the
// character that ended it (at the end of the code, on its final zero byte).
// A closing parenthesis at the outermost level ends the evaluation; a nested
// level that meets the end of the code is an error. On failure the answer
// is 0 and the flag is set.
double evaluate_formula_code(const char** position, bool* error, const VXTableFormulaNameResolver& resolver);

bool is_group_opening(char c);
bool is_group_closing(char c);
bool is_legal_name_character(char c);
bool is_digit(char c);
bool is_decimal_separator(char c);
bool is_legal_number_prefix(char c);
bool is_number_sign(char c);
bool is_legal_operator(char c);
// 3 for "*", 2 for "-", 4 for "/", 5 for "^", 1 for anything else.
int32_t component_type_for_operator_char(char c);
// For diagnostics: "%f" of a number, else the operator's character; joined
// with single blanks.
QString evaluation_component_to_string(evaluation_component component);
QString evaluation_components_to_string(const evaluation_component* components, int count);
