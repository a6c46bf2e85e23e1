#pragma once
// The desktop's clipboard as the general pasteboard. Writes gather in
// memory and go to the clipboard as one offer after each change, so that
// other programs always see a whole set of types.

#include "pf/ui/Pasteboard.h"

namespace pf::ui {

class SystemPasteboard : public Pasteboard {
public:
    SystemPasteboard();
    ~SystemPasteboard() override;
    QStringList types() const override;
    QByteArray dataForType(const QString& type) const override;
    bool clearContents() override;
    bool setDataForType(const QByteArray& data, const QString& type) override;
    int changeCount() const override { return changeCount_; }

private:
    void publish();

    MemoryPasteboard pending_;
    int changeCount_ = 0;
    bool ownsClipboard_ = false;
};

} // namespace pf::ui
