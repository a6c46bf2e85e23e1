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
