#pragma once
// The picture a saved template shows in the template browser, put into the
// package's "Template info" folder as "template-image" in place of any
// picture it had: a page of it as our thumbnailer draws it (the program the
// desktop and the welcome window run), a picture the person chose, or none.

#include "attributes/values/VXImageData.h"

#include <QString>

#include <cstdint>

// What the save-as-template sheet asked for.
struct VXTemplatePreviewChoice {
    enum Type { NoPicture = 0, Page = 1, ChosenImage = 2 };
    Type type = Page;
    uint64_t page = 1;                 // counted from 1 (Page)
    pf::Ref<VXImageData> image;        // ChosenImage
};

class VXTemplatePreviewWriter {
public:
    // Pixels of the longer side: the grid's 160-point square at twice the
    // density.
    static constexpr int kPreviewSide = 320;
    // How long the thumbnailer may take before the template goes without.
    static constexpr int kTimeoutMilliseconds = 60000;

    // No picture removes any the package had and answers true. A page or a
    // chosen image answers false, leaving the package as it was, when
    // there is no thumbnailer, it made no picture, or no image was given.
    [[nodiscard]]
    static bool writePreviewIntoPackage(const QString& packagePath,
                                        const VXTemplatePreviewChoice& choice = VXTemplatePreviewChoice());
};
