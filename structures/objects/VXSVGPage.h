#pragma once
// One page of PDF drawn from an SVG that librsvg has read: the form in which
// vector pictures (SVG files, metafiles, typeset equations) are kept and
// drawn. The callers read the SVG with their own limits and choose its size;
// this draws it.

#include <QByteArray>
#include <QString>

typedef struct _RsvgHandle RsvgHandle;

// The PDF page, width × height points, with the SVG drawn to fill it; empty,
// with librsvg's or cairo's reason in *problem, when drawing fails. The
// handle stays the caller's.
QByteArray VXPDFPageOfSVG(RsvgHandle* handle, double width, double height, QString* problem);
