#pragma once
// One answer of the equation typesetter (tarsin-typeset-equation.js), read
// from the line it wrote: the SVG of the typeset expression with its size
// and depth in points, or the typesetter's error. The reader trusts nothing
// of the line: it answers none for anything but a well-formed answer, and
// refuses an SVG that could reach outside itself (a link, a style, an
// address, a script, an embedded image or document).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

struct VXEquationAnswer {
    // The request answered; -1 when the typesetter could not read it.
    int64_t id = -1;
    // Set when the expression was refused; then there is no drawing.
    QString error;
    QByteArray svg;
    // The drawing's size and how far its bottom lies below the baseline.
    double width = 0;
    double height = 0;
    double depth = 0;
};

// The longest line read as an answer.
inline constexpr qsizetype VXEquationAnswerMaximumLength = 16 * 1024 * 1024;
// The largest drawing accepted, per side, in points.
inline constexpr double VXEquationAnswerMaximumSide = 10000;

// None, with the reason in *problem when given, for a line that is not an
// answer.
std::optional<VXEquationAnswer> VXReadEquationAnswer(QByteArrayView line, QString* problem = nullptr);

// Whether the SVG draws from itself alone: no element or attribute that
// links, styles, scripts, embeds or names an address outside the drawing.
bool VXEquationSVGIsSelfContained(QByteArrayView svg);
