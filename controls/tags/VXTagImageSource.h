#pragma once
// Where a tag's badge finds its icon: the user's tag library (built-in and
// custom tags), which the window's start-up installs (the controls stand
// below the libraries). Without a source a badge shows its name alone.

#include <QString>

class VXImage;

class VXTagImageSource {
public:
    virtual ~VXTagImageSource() = default;

    // The icon of the tag with that value; none when it has none.
    virtual VXImage* tagImageForTagValue(const QString& value) = 0;

    // The installed source, none until the window's start-up installs one.
    static VXTagImageSource* installed();
    static void install(VXTagImageSource* source);
    // Through the installed source; none without one.
    static VXImage* installedImageForTagValue(const QString& value);
};
