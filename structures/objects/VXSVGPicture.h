#pragma once
// SVG pictures. A document keeps the formats every export writes, so an SVG
// goes into a document as the one-page PDF librsvg draws it into, at the
// size the SVG states: vector data that the PDF image reader draws sharp at
// any size. The SVG is read from memory with no base address, so nothing in
// it can make the drawing load a file or an address; the XML parser keeps
// its limits on depth and expansion, and librsvg its limit on referenced
// elements. A size past the bounds of a PDF page image is refused before
// anything is drawn.

#include <QByteArray>
#include <QString>

// Whether the bytes begin as an SVG file does: an <svg> root after at most
// an XML declaration, comments, a document type and white space.
bool VXBytesAreSVG(const QByteArray& bytes);

// The PDF of the SVG at the size it states (CSS pixels of 1/96 in; a
// viewBox alone gives its size in pixels); empty, with the reason in
// *error when given, when it cannot be read, states no usable size or
// cannot be drawn.
QByteArray VXPDFOfSVGPicture(const QByteArray& svg, QString* error = nullptr);
