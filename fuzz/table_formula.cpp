// Table formula code from documents: the character-level evaluator on raw
// bytes, a whole formula solved against a table getter, and the same bytes
// read as a cell's text for the number it gives other formulas.
//
// Input: the code itself. The numbers the getter answers come from the
// code's length and first bytes, so some inputs see ranges with numbers and
// some without.

#include "structures/tables/VXTableFormula.h"
#include "structures/tables/VXTableFormulaEvaluator.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The evaluator reads a zero-terminated code and must stop at its end.
    const std::string code(reinterpret_cast<const char*>(data), size);
    const char* start = code.c_str();
    const char* position = start;
    bool error = false;
    int resolved = 0;
    const double value = evaluate_formula_code(&position, &error, [&](const QString&, const QString&, bool* failed) {
        *failed = (++resolved % 3) == 0;
        return double(resolved);
    });
    require(position >= start && position <= start + code.size());
    require(!error || value == 0);

    std::vector<double> numbers;
    for (size_t i = 0; i < size % 5 && i < size; ++i)
        numbers.push_back(double(int8_t(data[i])) / 4);
    auto formula = VXTableFormula::tableFormulatWithCode(QString::fromUtf8(code.data(), qsizetype(code.size())));
    formula->solveWithValueGetterBlock([&](bool, int32_t valueType, bool) {
        require(valueType >= 0 && valueType <= 2);
        return numbers;
    });
    require(formula->errorFlag() ? formula->value() == 0 : std::isfinite(formula->value()));
    require(!formula->renderedValue().isEmpty());
    VXTableFormula::checkTableFormulaCodeSyntax(formula->code());

    const auto text = pf::AttributedString::create(QString::fromUtf8(code.data(), qsizetype(code.size())));
    for (int32_t type : {0, 1, 2})
        if (const std::optional<double> number = evaluateForTableFormulaWithValueType(text.get(), type))
            require(std::isfinite(*number));
    return 0;
}
