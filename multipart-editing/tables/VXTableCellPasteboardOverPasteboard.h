#pragma once
// The text editors' pasteboard as the table editor reads and writes it, so
// that cells copied in one pane paste in another and into a cell.

#include "table-editing/editor/VXTableCellPasteboard.h"
#include "text-editing/pasteboard/VXPasteboard.h"

class VXTableCellPasteboardOverPasteboard : public VXTableCellPasteboard {
public:
    explicit VXTableCellPasteboardOverPasteboard(VXPasteboard* pasteboard) : pasteboard_(pasteboard) {}
    QString availableTypeFromArray(const QStringList& types) const override { return pasteboard_->availableTypeFromArray(types); }
    std::optional<QByteArray> dataForType(const QString& type) const override { return pasteboard_->dataForType(type); }
    std::optional<QString> plainString() const override { return pasteboard_->plainString(); }
    void startAdd() override { pasteboard_->startAdd(); }
    void addDataForType(const QByteArray& data, const QString& type) override { pasteboard_->addDataForType(data, type); }
    void addStringForType(const QString& string, const QString& type) override { pasteboard_->addStringForType(string, type); }
    void endAdd() override { pasteboard_->endAdd(); }
    void clear() override { pasteboard_->clear(); }

private:
    VXPasteboard* pasteboard_;
};

