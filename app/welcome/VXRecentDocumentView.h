#pragma once
// One recent document in the welcome window's list: its first page in
// small (our thumbnailer's picture, made in the background; the file's
// kind until it comes, or when none can be made), its name, and when it was
// last opened.

#include "attributes/values/VXImageDecoding.h"
#include "controls/images/VXImageRaster.h"

#include "pf/ui/View.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QProcess;

class VXRecentDocumentView : public pf::ui::View {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kPreviewSide = 32;

    VXRecentDocumentView(const pf::Rect& frame, const QString& path);
    ~VXRecentDocumentView() override;

    QString documentPath() const { return path_; }
    QString documentName() const;
    // "Last Opened: Today 14:07" and the like.
    QString dateString() const;
    // Where the picture stands: whole points, so that a thumbnail shows
    // pixel for pixel.
    pf::Rect previewRect() const;
    bool hasThumbnail() const { return thumbnail_ && !thumbnail_->isMissingImage(); }
    void setThumbnailImage(pf::Ref<VXImage> image);
    void setRightToLeft(bool rtl) { rtl_ = rtl; }
    void setDrawSelected(bool selected);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // The date string of a moment, as seen at another ("Today", "Yesterday",
    // else the short date).
    static QString dateStringFor(const QDateTime& opened, const QDateTime& now);

private:
    void fetchPreview();

    QString path_;
    pf::Ref<VXImage> thumbnail_;
    VXImageRaster raster_;
    bool rtl_ = false;
    bool selected_ = false;
    std::unique_ptr<QProcess> thumbnailer_;
    QString thumbnailFolder_;
};
