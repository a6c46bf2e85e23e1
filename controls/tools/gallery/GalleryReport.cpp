/*
 * Writes the report lines to the file at the given path, or to stdout when the path is empty or
 * the file cannot be opened.
 */
#include "controls/tools/gallery/GalleryReport.h"

GalleryReport::GalleryReport(const QString& path)
{
    if (!path.isEmpty())
        file_ = std::fopen(path.toLocal8Bit().constData(), "w");
}

GalleryReport::~GalleryReport()
{
    // Closes only a file opened here; stdout is left open.
    if (file_)
        std::fclose(file_);
}

void GalleryReport::line(const QString& text)
{
    FILE* out = file_ ? file_ : stdout;
    std::fprintf(out, "%s\n", text.toUtf8().constData());
    std::fflush(out);
}

void GalleryReport::frame(const QString& name, const pf::Rect& r)
{
    line(QString("frame %1 %2 %3 %4 %5").arg(name).arg(r.origin.x).arg(r.origin.y).arg(r.size.width).arg(r.size.height));
}
