#pragma once
// Windows metafiles (WMF), as older word processors embed pictures, turned
// into a one-page PDF of the same drawing through libwmf (its SVG device)
// and librsvg, so that they draw as vector pages do. The bytes are the
// file's own, placeable or not; the picture's size is the metafile's, in
// points. Colours come out as the nearest SVG colour name (libwmf's SVG
// device names them); bitmaps inside the metafile are kept inline.
// Enhanced metafiles (EMF) have no reader on this system.

#include <QByteArray>
#include <QString>

// The PDF, or empty with the reason in *problem when given.
QByteArray VXPDFFromWindowsMetafile(const QByteArray& wmf, QString* problem = nullptr);
