/*
 * Answers how the interface looks from sources asked in turn: an override for the process, then
 * the user default, then the lightness of Qt's palette. The override and the direction are atomics
 * shared by the static methods; the palette is read afresh at each call, so a changed desktop
 * colour shows at the next drawing.
 */
#include "pf/ui/Appearance.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>

#include <atomic>
#include <cstdlib>

namespace pf::ui {
namespace {

// -1: follow the setting; 0 light; 1 dark.
std::atomic<int> appearanceOverride{-1};
std::atomic<bool> rtlInterface{false};

bool desktopLooksDark()
{
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

// Only a running desktop says what its accent is; without one (a bare X
// server, the offscreen platform) Qt's built-in palette would decide, and
// that is no choice of the user's.
bool hasDesktop()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && *desktop && qGuiApp;
}

} // namespace

bool Appearance::isDark()
{
    // One load serves both tests, so a change made on another thread cannot fall between them.
    int forced = appearanceOverride.load();
    if (forced >= 0)
        return forced == 1;
    QString setting = UserDefaults::standard()->stringForKey(QString::fromLatin1(DefaultsKey));
    if (setting == QLatin1String("dark"))
        return true;
    if (setting == QLatin1String("light"))
        return false;
    // Any setting other than the two words above ends here, not only "system".
    return desktopLooksDark();
}

void Appearance::setDarkOverride(bool dark) { appearanceOverride = dark ? 1 : 0; }

void Appearance::clearOverride() { appearanceOverride = -1; }

AccentColor Appearance::accentColor()
{
    AccentColor color;
    if (!hasDesktop())
        return color;
    QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    // 257 spreads 8 bits over 16 exactly: 255 becomes 65535, and 128 becomes 32896 (0x8080).
    color.red = static_cast<uint16_t>(highlight.red() * 257);
    color.green = static_cast<uint16_t>(highlight.green() * 257);
    color.blue = static_cast<uint16_t>(highlight.blue() * 257);
    return color;
}

bool Appearance::interfaceIsRTL() { return rtlInterface.load(); }

void Appearance::setInterfaceIsRTL(bool rtl)
{
    rtlInterface = rtl;
    if (qGuiApp)
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

void Appearance::strokeFocusRing(GraphicsContext& context, const Rect& bounds)
{
    const AccentColor accent = accentColor();
    context.saveGState();
    context.setStrokeColor(accent.red / 65535.0, accent.green / 65535.0, accent.blue / 65535.0, 1);
    context.setLineWidth(2);
    context.beginPath();
    context.addRect(insetRect(bounds, 1, 1));
    context.strokePath();
    context.restoreGState();
}

} // namespace pf::ui
