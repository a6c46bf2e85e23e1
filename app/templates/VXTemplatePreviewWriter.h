#pragma once
// The picture a saved template shows in the template browser: its first
// page as our thumbnailer draws it (the program the desktop and the welcome
// window run), put into the package's "Template info" folder as
// "template-image.png" in place of any picture it had.

#include <QString>

class VXTemplatePreviewWriter {
public:
    // Pixels of the longer side: the grid's 160-point square at twice the
    // density.
    static constexpr int kPreviewSide = 320;
    // How long the thumbnailer may take before the template goes without.
    static constexpr int kTimeoutMilliseconds = 60000;

    // False, leaving the package as it was, when there is no thumbnailer
    // or it made no picture.
    static bool writePreviewIntoPackage(const QString& packagePath);
};
