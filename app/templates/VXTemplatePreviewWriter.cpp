/*
 * Puts a template's browser picture into its package, or takes it away. The bytes come either from
 * the chosen image or from a thumbnailer process that draws a page of the package on disk into a
 * temporary folder. Only once there are bytes to write are the old pictures removed and the new
 * file written.
 */
#include "app/templates/VXTemplatePreviewWriter.h"

#include "app/welcome/VXThumbnailerProgram.h"

#include "libraries/templates/VXTemplateManager.h"
#include "controls/images/VXImageFileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Used both to write the picture and to find old ones, whatever their extension.
const QString kTemplateImageBaseName = QStringLiteral("template-image");

// The picture the thumbnailer made, or empty.
QByteArray templatePreviewFromThumbnailer(const QString& packagePath, uint64_t page)
{
    const QString program = VXThumbnailerProgram::path();
    if (program.isEmpty())
        return {};
    // The folder is deleted with this object on return, so the picture is read into memory first.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarsin-template-preview-XXXXXX"));
    if (!folder.isValid())
        return {};
    const QString output = folder.filePath(QStringLiteral("preview.png"));
    QProcess thumbnailer;
    thumbnailer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    thumbnailer.start(program, {QStringLiteral("-s"), QString::number(VXTemplatePreviewWriter::kPreviewSide),
                                QStringLiteral("-p"), QString::number(std::max<uint64_t>(page, 1)), packagePath,
                                output});
    QByteArray png;
    // False on a timeout or when the program could not start; the exit code means something only
    // after a normal exit.
    if (thumbnailer.waitForFinished(VXTemplatePreviewWriter::kTimeoutMilliseconds) &&
        thumbnailer.exitStatus() == QProcess::NormalExit && thumbnailer.exitCode() == 0) {
        // What was read must be a picture of ours.
        if (VXThumbnailerProgram::readThumbnail(output)) {
            QFile file(output);
            if (file.open(QIODevice::ReadOnly))
                png = file.readAll();
        }
    } else {
        thumbnailer.kill();
        thumbnailer.waitForFinished(1000);
    }
    return png;
}

// One picture only: the browser shows the first it finds.
void removeTemplatePictures(const QDir& info)
{
    // completeBaseName drops just the last extension: "template-image.jpg" matches,
    // "template-image.old.jpg" does not and stays.
    for (const QFileInfo& old : info.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (old.completeBaseName() == kTemplateImageBaseName)
            QFile::remove(old.filePath());
}

} // namespace

bool VXTemplatePreviewWriter::writePreviewIntoPackage(const QString& packagePath, const VXTemplatePreviewChoice& choice)
{
    if (!QFileInfo(packagePath).isDir())
        return false;
    QDir info(packagePath + QLatin1Char('/') + VXTemplateInfoFolderName);
    if (choice.type == VXTemplatePreviewChoice::NoPicture) {
        if (info.exists())
            removeTemplatePictures(info);
        return true;
    }
    QByteArray bytes;
    QString extension = QStringLiteral("png");
    if (choice.type == VXTemplatePreviewChoice::ChosenImage) {
        if (!choice.image || choice.image->originalData().isEmpty())
            return false;
        // The picture as it was chosen, under its own kind.
        bytes = choice.image->originalData();
        // The extension follows from the bytes, not from a file name; bytes of an unrecognised
        // kind end here with the package untouched.
        extension = VXImageExtensionForBytes(bytes);
        if (extension.isEmpty())
            return false;
    } else {
        bytes = templatePreviewFromThumbnailer(packagePath, choice.page);
    }
    if (bytes.isEmpty())
        return false;
    if (!info.exists() && !QDir(packagePath).mkdir(VXTemplateInfoFolderName))
        return false;
    // A new picture may have another extension and so would not overwrite the old one. Every
    // failure to obtain bytes has returned by now, leaving the old picture in place.
    removeTemplatePictures(info);
    QFile file(info.filePath(kTemplateImageBaseName + QLatin1Char('.') + extension));
    // A short write counts as failure, and flush brings out errors that buffering would otherwise
    // hide from the answer.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}
