#pragma once
// What the editing engine takes from the desktop once a program has
// windows: the clipboard as its general pasteboard (named pasteboards stay
// in memory, one a name, for the program's life), the main loop's timers
// as the clock the caret blinks by, and the keyboard's layouts as the input
// sources of the input language.

#include "text-editing/pasteboard/VXPlatformPasteboard.h"

namespace pf::ui {
class Pasteboard;
}

// The interface layer's pasteboard as the engine's: strings travel as
// UTF-8 data.
class VXDesktopPasteboard : public VXPlatformPasteboard {
public:
    explicit VXDesktopPasteboard(pf::ui::Pasteboard* pasteboard) : pasteboard_(pasteboard) {}

    QStringList types() const override;
    std::optional<QByteArray> dataForType(const QString& type) const override;
    std::optional<QString> stringForType(const QString& type) const override;
    void clearContents() override;
    void setDataForType(const QByteArray& data, const QString& type) override;
    void setStringForType(const QString& string, const QString& type) override;

    const char* className() const override { return "VXDesktopPasteboard"; }

private:
    pf::ui::Pasteboard* pasteboard_;
};

// Once, after the application exists.
void VXInstallDesktopEditingServices();
