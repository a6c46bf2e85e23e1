// Reads arbitrary bytes as the X server's keymap-names property and names
// the keyboard's layouts from it, then asks the layout registry for each
// one's language. Every layout named must be non-empty and free of the
// property's separators. Anything else (a crash, a sanitizer report,
// unbounded time or memory) is a finding.

#include "pf/ui/KeyboardLayouts.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The property is read 4,096 bytes at most.
    if (size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& layout : pf::ui::keyboardLayoutsFromRulesNames(bytes)) {
        if (layout.isEmpty() || layout.contains(QLatin1Char(',')) || layout.contains(QChar(0)))
            std::abort();
        pf::ui::languageCodeOfKeyboardLayout(layout);
    }
    return 0;
}
