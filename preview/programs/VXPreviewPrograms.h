#pragma once
// The preview and thumbnail programs the desktop runs for Tarsin documents:
//   tarsin-preview DOCUMENT OUTPUT.pdf
//     a PDF of the document's first pages, as many as the application's
//     preference "VXQuickViewPreviewLimit" says;
//   tarsin-thumbnail -s SIZE [-p PAGE] DOCUMENT OUTPUT.png
//     the first page (or page PAGE, counted from 1) scaled to fit
//     SIZE × SIZE pixels.
// Each answers 0 once the output is complete. Otherwise it writes nothing,
// prints one line naming the file and the reason on stderr and answers 1
// (2 for wrong arguments).

#include <QString>
#include <QStringList>

#include <cstdint>

// The application's preferences, which the programs read but never write.
inline const QString VXTarsinApplicationIdentifier = QStringLiteral("com.vindar.tarsin");
inline const QString VXQuickViewPreviewLimitKey = QStringLiteral("VXQuickViewPreviewLimit");
// Pages previewed when the preference is unset or 0.
inline constexpr uint64_t VXDefaultPreviewPageCount = 10;
// The largest thumbnail side the program makes, in pixels.
inline constexpr int VXMaximumThumbnailSide = 4096;
// The highest page number the thumbnailer is asked for (a flow that far
// must stay within the text bound anyway).
inline constexpr uint64_t VXMaximumThumbnailPage = 100000;

// The page limit for the stored preference: -1 no limit (0), 0 the default
// count, any other value that count (a negative one as a huge count).
uint64_t VXPreviewPageLimitForPreference(int64_t stored);
// The preference as the application stored it (0 when it is unset).
int64_t VXStoredPreviewPageLimit();

// How the first page fits the largest thumbnail: a page taller than wide
// fills the height, any other the width; a small page is enlarged.
struct VXThumbnailFit {
    double scale = 1;
    double width = 0;
    double height = 0;
};
VXThumbnailFit VXThumbnailFitForPage(double pageWidth, double pageHeight, double maximumWidth, double maximumHeight);

// The programs; the arguments without the program's name. The preview
// leaves the flowed document to the end of the process (to be called once,
// by a program that ends after it).
int VXRunPreviewProgram(const QStringList& arguments);
int VXRunThumbnailProgram(const QStringList& arguments);
