#pragma once
// The picture of the sample document: a small PNG drawn here, so that the
// sources hold no image file of unknown origin.

#include <QByteArray>

struct SamplePicture {
    QByteArray png;
    int width = 0;
    int height = 0;
};

// Three coloured bands on white, 120 × 60 pixels.
SamplePicture samplePicture();
