/*
 * Draws one row for a recently opened document: a square preview, the file name and the time it
 * was last opened. The constructor starts a separate thumbnailer process that writes a picture
 * into a temporary folder; when it ends well, the picture is loaded and the view redrawn. Until
 * then, or if that fails, an empty frame stands in its place. The view owns both process and
 * folder, and the destructor stops the first before it deletes the second.
 */
#include "app/welcome/VXRecentDocumentView.h"

#include "app/controller/VXRecentDocuments.h"
#include "app/welcome/VXThumbnailerProgram.h"

#include "pf/Paths.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <cmath>

namespace {

// One run covers the whole text, which is cut with an ellipsis where it exceeds the width.
std::unique_ptr<pf::TextLabel> lineLabel(const QString& text, double size, double width, bool white, bool rtl)
{
    pf::TextLabel::Run run;
    run.length = int(text.size());
    run.family = QStringLiteral("DejaVu Sans");
    run.size = size;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = white ? 1.0 : 0.0;
    pf::TextLabel::Layout layout;
    layout.rtl = rtl;
    layout.width = width;
    layout.ellipsize = true;
    return std::make_unique<pf::TextLabel>(text, std::vector<pf::TextLabel::Run>{run}, layout);
}

} // namespace

VXRecentDocumentView::VXRecentDocumentView(const pf::Rect& frame, const QString& path) : View(frame), path_(path)
{
    // Presses belong to the row around it, which selects and opens.
    setIgnoresMouseEvents(true);
    fetchPreview();
}

VXRecentDocumentView::~VXRecentDocumentView()
{
    if (thumbnailer_) {
        // Disconnected first, because the kill makes the process finish, and the handler would
        // then call into a view that is being destroyed.
        thumbnailer_->disconnect();
        thumbnailer_->kill();
        // Waits up to a second for the process to end, so that it does not write into the folder
        // while it is removed.
        thumbnailer_->waitForFinished(1000);
    }
    // An empty path means the current directory to QDir, so without this test that directory would
    // be deleted.
    if (!thumbnailFolder_.isEmpty())
        QDir(thumbnailFolder_).removeRecursively();
}

QString VXRecentDocumentView::documentName() const { return QFileInfo(path_).fileName(); }

QString VXRecentDocumentView::dateStringFor(const QDateTime& opened, const QDateTime& now)
{
    const QLocale locale;
    // Counts calendar days, not spans of 24 hours: opened at 23:50 and looked at 00:10 gives 1, so
    // "Yesterday". A date in the future gives a negative number and is written out.
    const qint64 days = opened.date().daysTo(now.date());
    QString day = days == 0 ? QStringLiteral("Today")
                : days == 1 ? QStringLiteral("Yesterday")
                            : locale.toString(opened.date(), QLocale::ShortFormat);
    return QStringLiteral("Last Opened: %1 %2").arg(day, locale.toString(opened.time(), QLocale::ShortFormat));
}

QString VXRecentDocumentView::dateString() const
{
    // Turned into local time so that the day changes at the user's midnight.
    return dateStringFor(VXRecentDocuments::lastOpenedDate(path_).toLocalTime(), QDateTime::currentDateTime());
}

pf::Rect VXRecentDocumentView::previewRect() const
{
    const pf::Rect bounds = this->bounds();
    const double leadingCentre = 25;
    // The centre of the square lies 25 from the leading edge: in a row 300 wide, at 25, or at 275
    // from right to left.
    const double x = rtl_ ? bounds.size.width - leadingCentre - kPreviewSide / 2 : leadingCentre - kPreviewSide / 2;
    return pf::makeRect(std::round(x), std::round((bounds.size.height - kPreviewSide) / 2), kPreviewSide, kPreviewSide);
}

void VXRecentDocumentView::setThumbnailImage(pf::Ref<VXImage> image)
{
    thumbnail_ = std::move(image);
    setNeedsDisplay();
}

void VXRecentDocumentView::setDrawSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setNeedsDisplay();
}

void VXRecentDocumentView::fetchPreview()
{
    // The thumbnailer runs as a program of its own: a document that takes
    // long, or that it cannot read, costs the list nothing.
    const QString program = VXThumbnailerProgram::path();
    if (program.isEmpty())
        return;
    pf::Ref<pf::Error> error;
    thumbnailFolder_ = pf::makeTemporaryDirectory(QStringLiteral("tarsin-recent-"), &error);
    // Both early returns leave thumbnailer_ null, which the destructor allows for.
    if (thumbnailFolder_.isEmpty())
        return;
    const QString output = thumbnailFolder_ + QStringLiteral("/thumbnail.png");
    thumbnailer_ = std::make_unique<QProcess>();
    thumbnailer_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Connected before the start, so that even a quick end is not missed. The output path is
    // captured by value because it is a local.
    QObject::connect(thumbnailer_.get(), &QProcess::finished, thumbnailer_.get(),
                     [this, output](int code, QProcess::ExitStatus status) {
                         // A crashed process has no meaningful exit code, so both conditions are
                         // needed.
                         if (status == QProcess::NormalExit && code == 0)
                             setThumbnailImage(VXThumbnailerProgram::readThumbnail(output));
                     });
    // Asks for device pixels, so the preview stays sharp on a scaled screen.
    const int pixels = int(std::lround(kPreviewSide * VXThumbnailerProgram::screenScale()));
    // The arguments go as a list without a shell, so a path with spaces stays whole.
    thumbnailer_->start(program, {QStringLiteral("-s"), QString::number(pixels), path_, output});
}

void VXRecentDocumentView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect bounds = this->bounds();
    const bool white = selected_ || pf::ui::Appearance::isDark();
    const pf::Rect preview = previewRect();
    if (hasThumbnail()) {
        // The longer side fills the square; the picture sits on whole points.
        const pf::Size size = thumbnail_->size();
        // A picture of 200 × 100 gets the full width of the square and half its height, and is
        // centred; small pictures are enlarged.
        const double scale = kPreviewSide / std::max(size.width, size.height);
        const double w = std::round(size.width * scale), h = std::round(size.height * scale);
        const pf::Rect at = pf::makeRect(preview.origin.x + std::round((kPreviewSide - w) / 2),
                                         preview.origin.y + std::round((kPreviewSide - h) / 2), w, h);
        raster_.drawImageInRect(context, thumbnail_.get(), at);
        const double frame = pf::ui::Appearance::isDark() ? 0.0 : 0.588;
        context.setStrokeColor(frame, frame, frame, 1);
        context.setLineWidth(1);
        context.addRect(pf::makeRect(at.origin.x - 0.5, at.origin.y - 0.5, w + 1, h + 1));
        context.strokePath();
    } else {
        context.setStrokeColor(0.588, 0.588, 0.588, 1);
        context.setLineWidth(1);
        context.addRect(pf::makeRect(preview.origin.x + 0.5, preview.origin.y + 0.5, kPreviewSide - 1,
                                     kPreviewSide - 1));
        context.strokePath();
    }
    // 50 on the leading side for the preview and 8 on the trailing side: a row 300 wide leaves
    // 242, starting at 50, or at 8 from right to left.
    const double textWidth = bounds.size.width - 58;
    const double textX = rtl_ ? bounds.size.width - 50 - textWidth : 50;
    // The lines are placed around three quarters and one quarter of the height: with 48, q is 12
    // and they are drawn at 40 and 20.5.
    const double q = bounds.size.height / 4;
    lineLabel(documentName(), 13, textWidth, white, rtl_)->draw(&context, {textX, 3 * q - 10 + 14});
    lineLabel(dateString(), 11, textWidth, white, rtl_)->draw(&context, {textX, q - 4.5 + 13});
}
