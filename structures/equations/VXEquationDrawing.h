#pragma once
// The typesetter's SVG drawn as the one-page PDF an equation stores, with
// librsvg over Cairo. The SVG is read from memory with no base address, so
// nothing in it can make the drawing load a file or an address.

#include <QByteArray>
#include <QString>

// The PDF of the drawing on a page of width × height points; empty, with
// the reason in *problem when given, when the SVG cannot be drawn.
QByteArray VXEquationPDFFromSVG(const QByteArray& svg, double width, double height, QString* problem = nullptr);
