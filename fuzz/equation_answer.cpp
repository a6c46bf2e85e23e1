// Reads arbitrary bytes as one answer line of the equation typesetter and,
// when the reader takes it, checks what it promised: a self-contained SVG
// of a bounded size, or an error; then draws the SVG as the typesetter
// client would. Nothing may crash or reach outside the drawing.

#include "structures/equations/VXEquationAnswer.h"
#include "structures/equations/VXEquationDrawing.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<VXEquationAnswer> answer = VXReadEquationAnswer(line);
    if (!answer || !answer->error.isEmpty())
        return 0;
    if (!VXEquationSVGIsSelfContained(answer->svg) || answer->width <= 0 || answer->height <= 0
        || answer->width > VXEquationAnswerMaximumSide || answer->height > VXEquationAnswerMaximumSide)
        std::abort();
    // Kept small so one input stays quick.
    if (answer->width * answer->height < 1.0e6)
        (void)VXEquationPDFFromSVG(answer->svg, answer->width, answer->height);
    return 0;
}
