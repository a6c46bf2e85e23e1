/*
 * Draws the bands into an image context, has it written as a PNG in a temporary folder, and reads
 * the bytes back before the folder goes.
 */
#include "extensions/sample/SamplePicture.h"

#include "pf/GraphicsContext.h"

#include <QFile>
#include <QTemporaryDir>

SamplePicture samplePicture()
{
    SamplePicture picture;
    picture.width = 120;
    picture.height = 60;
    auto context = pf::GraphicsContext::createImage(picture.width, picture.height);
    context->setFillColor(1, 1, 1, 1);
    context->fillRect({{0, 0}, {120, 60}});
    const double bands[3][3] = {{0.16, 0.38, 0.67}, {0.85, 0.55, 0.13}, {0.20, 0.60, 0.35}};
    for (int band = 0; band < 3; ++band) {
        context->setFillColor(bands[band][0], bands[band][1], bands[band][2], 1);
        // The bands start at 10, 45 and 80, each 30 wide, leaving gaps of 5 and a margin of 10 on
        // every side.
        context->fillRect({{10.0 + 35.0 * band, 10}, {30, 40}});
    }
    // The context writes PNG files only; the bytes go into the document.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    // A failure leaves the bytes empty but the size set.
    if (!folder.isValid() || !context->writePNG(path))
        return picture;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        picture.png = file.readAll();
    return picture;
}
