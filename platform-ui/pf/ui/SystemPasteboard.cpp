/*
 * Serves reads from what the desktop's clipboard holds at that moment, while writes go into
 * pending_ and are then published whole; changeCount_ goes up on clearContents and on clipboard
 * changes that ownsClipboard_ does not mark as ours.
 */
#include "pf/ui/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pf::ui {

SystemPasteboard::SystemPasteboard()
{
    // Another program's copy counts as a change, as ours do.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] {
        if (!ownsClipboard_)
            ++changeCount_;
        ownsClipboard_ = false;
    });
}

SystemPasteboard::~SystemPasteboard() = default;

QStringList SystemPasteboard::types() const
{
    MimeDataPasteboard offered(QGuiApplication::clipboard()->mimeData());
    return offered.types();
}

QByteArray SystemPasteboard::dataForType(const QString& type) const
{
    MimeDataPasteboard offered(QGuiApplication::clipboard()->mimeData());
    return offered.dataForType(type);
}

bool SystemPasteboard::clearContents()
{
    pending_.clearContents();
    ++changeCount_;
    publish();
    return true;
}

bool SystemPasteboard::setDataForType(const QByteArray& data, const QString& type)
{
    pending_.setDataForType(data, type);
    publish();
    return true;
}

void SystemPasteboard::publish()
{
    // Set before the offer, since dataChanged may arrive while setMimeData runs; the handler then
    // takes the flag down and leaves the count alone.
    ownsClipboard_ = true;
    QGuiApplication::clipboard()->setMimeData(pending_.toMimeData());
}

} // namespace pf::ui
