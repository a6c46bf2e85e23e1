#pragma once
// Opening a link followed in a document. Addresses come from documents and
// imports, unchecked, so only web and mail addresses go straight to the
// desktop; any other kind (files, desktop entries, addresses of other
// programs) is opened only after the person agreed, and what is not an
// address at all is refused. Nothing is run through a shell.

#include <QString>

#include <functional>

enum class VXLinkDisposition {
    OpenWithDesktop,
    AskFirst,
    Refuse,
};

VXLinkDisposition VXLinkDispositionForAddress(const QString& address);

namespace pf::ui {
class Window;
}

// The question before an address of another kind is opened, naming the
// address and its scheme; true when the person chose to open it.
bool VXAskToOpenAddress(const QString& address, const QString& scheme, pf::ui::Window* parent);

class VXHyperlinkOpener {
public:
    // Asks the person whether to open the address (its scheme named);
    // none refuses every address that needs asking.
    std::function<bool(const QString& address, const QString& scheme)> confirm;
    // Hands the address to the desktop.
    std::function<bool(const QString& address)> open;

    VXHyperlinkOpener();
    // Answers whether the address was handed to the desktop.
    bool openAddress(const QString& address) const;
};
