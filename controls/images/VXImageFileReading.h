#pragma once
// Pictures that the user drops on an image view or chooses for it: read
// only from files of this machine, recognised as images by their first
// bytes whatever their names say, and decoded through the program's image
// codec, whose limits on pixels (and child process for PostScript) keep a
// hostile file from taking the program's memory or time.

#include "attributes/values/VXImageData.h"
#include "pf/ui/Pasteboard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The largest file read as a picture: far above any photograph, far below
// what would strain memory before the decoder looks at it.
inline constexpr qint64 VXMaximumImageFileBytes = qint64(64) << 20;

// The extension that the bytes' signature names: "png", "jpeg", "tiff",
// "pdf" or "eps"; empty when they begin like none of them.
QString VXImageExtensionForBytes(const QByteArray& bytes);

// How many first bytes of a file tell whether it is a picture.
inline constexpr qsizetype VXPictureSignatureLength = 4096;

// Whether the first bytes of a file are those of a picture the program
// reads: a signature VXImageExtensionForBytes names, or an SVG's root.
bool VXBytesBeginAPicture(const QByteArray& head);

// The pasteboard type of SVG bytes ("image/svg+xml").
const QString& VXPasteboardTypeSVG();

// The files a drop or the clipboard names that lie on this machine, in
// order (a file URL of another host names nothing here).
QStringList VXLocalFilesOfPasteboard(const pf::ui::Pasteboard& pasteboard);

// Whether the first local file of the pasteboard begins as an image does.
bool VXPasteboardOffersLocalImageFile(const pf::ui::Pasteboard& pasteboard);

// The picture of a regular local file, or none with the reason.
pf::Ref<VXImageData> VXImageDataFromLocalFile(const QString& path, QString* error);

// The picture of a drop or the clipboard: its first local file when it
// names one, else the PNG, JPEG, TIFF, PDF or SVG bytes it carries, else the first of the files its drag
// named when it entered (a drop from another program can come without
// data on X, where the entry had them); none with the reason.
pf::Ref<VXImageData> VXImageDataFromPasteboard(const pf::ui::Pasteboard& pasteboard, QString* error,
                                               const QStringList& filesAtEntry = {});

// Image data whose bytes are of the type their signature names and decode:
// none with the reason otherwise. An SVG goes in as the PDF it is drawn
// into (VXPDFOfSVGPicture), at the size it states.
pf::Ref<VXImageData> VXImageDataFromBytes(const QByteArray& bytes, const QString& originalFileName, QString* error);

// A picture put into a document's text: as VXImageDataFromBytes, and GIF
// and WebP pictures too, which the codec reads within the same limits and
// which go in as PNG (a document keeps the formats every export writes).
pf::Ref<VXImageData> VXPictureDataFromBytes(const QByteArray& bytes, const QString& originalFileName, QString* error);
pf::Ref<VXImageData> VXPictureDataFromLocalFile(const QString& path, QString* error);
