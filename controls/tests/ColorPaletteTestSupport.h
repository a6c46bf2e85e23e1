#pragma once
// The colour tables' palette for tests: a data folder of the test's own that
// holds a known palette (greys from black to white, then hues), the shared
// colour-list manager made to look for it, and a click on a table's box as
// the mouse gives it.

#include "controls/pickers/VXColorTableView.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "libraries/colors/VXColorListManager.h"
#include "pf/Array.h"
#include "platform/testing/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace palettetest {

inline pf::Ref<pf::Array> knownPalette()
{
    auto colors = pf::MutableArray::create();
    for (double gray : {0.0, 0.25, 0.5, 0.75, 0.9, 1.0})
        colors->addObject(VXColor::colorWithWhite(gray));
    for (const char* hex : {"cc0000", "e67800", "f0c800", "009632", "0096a0", "005ac8", "6432aa", "c80082"})
        colors->addObject(VXColor::colorWithHexColorString(QString::fromLatin1(hex)));
    return colors;
}

class ScopedPalette {
public:
    explicit ScopedPalette(const pf::Array* palette = knownPalette().get())
    {
        VXTarsinDocumentFormat::registerShared();
        VXColorListManager::sharedManager()->setAssetAccessor(nullptr);
        if (palette)
            VXColorListManager::sharedManager()->saveDefaultColorPalette(palette);
    }
    ~ScopedPalette() { VXColorListManager::sharedManager()->setAssetAccessor(nullptr); }
    QString folder() const { return folder_.path() + QStringLiteral("/data"); }

private:
    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
};

// Presses the box's middle and releases it there after a short while.
inline void clickColorBox(VXColorTableView& table, size_t index, int releaseAfterMs = 30)
{
    const pf::Rect box = table.colorBoxRectForColorIndex(index);
    const QPoint at(int(pf::midX(box)), int(pf::midY(box)));
    QWidget* w = table.nativeWidget();
    QTimer::singleShot(releaseAfterMs, w, [w, at] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace palettetest
