#pragma once
// What a token of the expression editor shows: a short sign for its kind
// (mirrored where the sign has a direction, in right-to-left text) and the
// notes written small beside it: repeat counts, a capture number, a lazy
// repeat and a negation.

#include "find/editing/VXRegexInlineGlypher.h"

#include "pf/GraphicsContext.h"

#include <QString>

// The sign of the token's kind.
QString regexTokenSign(const VXRegexInlineGlypher& token, bool rightToLeft);
// The repeat note: "" for exactly once, "?", "*", "+", "{m}", "{m,}",
// "{m,n}", with "?" after it for a lazy repeat; only on tokens that carry
// repeats (closing brackets and single tokens).
QString regexTokenRepeatText(const VXRegexInlineGlypher& token);
// Draws the token into its box (y upwards, the box in the context's
// coordinates).
void regexTokenDraw(pf::GraphicsContext& context, const VXRegexInlineGlypher& token, const pf::Rect& box,
                    bool rightToLeft, double fontSize);
