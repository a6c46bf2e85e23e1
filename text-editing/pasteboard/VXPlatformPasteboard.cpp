/*
 * Answers requests for the general or a named pasteboard through one lookup, which asks the
 * installed finder and, while none is set, a table of pasteboards in memory. A memory pasteboard
 * keeps a type either as data or as a string, and turns one into the other through UTF-8 when it
 * is read the other way.
 */
#include "text-editing/pasteboard/VXPlatformPasteboard.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<VXPlatformPasteboard::Finder> installedFinder{nullptr};

// The memory pasteboards of a process without the interface layer, one a
// name (the empty name is the general one), kept for the process's life.
VXPlatformPasteboard* memoryPasteboardNamed(const QString& name)
{
    static std::mutex lock;
    static std::map<QString, pf::Ref<VXMemoryPasteboard>> pasteboards;
    std::lock_guard<std::mutex> guard(lock);
    // An unseen name gets an empty entry here, filled under the same lock, so two threads asking
    // for one name get the same object.
    pf::Ref<VXMemoryPasteboard>& found = pasteboards[name];
    if (!found)
        found = pf::make<VXMemoryPasteboard>();
    // The caller borrows this pointer; the table holds the reference.
    return found.get();
}

VXPlatformPasteboard* find(const QString& name)
{
    VXPlatformPasteboard::Finder finder = installedFinder.load();
    return finder ? finder(name) : memoryPasteboardNamed(name);
}

} // namespace

VXPlatformPasteboard* VXPlatformPasteboard::generalPasteboard() { return find(QString()); }

VXPlatformPasteboard* VXPlatformPasteboard::pasteboardWithName(const QString& name) { return find(name); }

void VXPlatformPasteboard::installFinder(Finder finder) { installedFinder.store(finder); }

std::optional<QByteArray> VXMemoryPasteboard::dataForType(const QString& type) const
{
    auto found = data_.find(type);
    if (found != data_.end())
        return found->second;
    auto string = strings_.find(type);
    if (string != strings_.end())
        return string->second.toUtf8();
    return std::nullopt;
}

std::optional<QString> VXMemoryPasteboard::stringForType(const QString& type) const
{
    auto found = strings_.find(type);
    if (found != strings_.end())
        return found->second;
    auto data = data_.find(type);
    if (data != data_.end())
        return QString::fromUtf8(data->second);
    return std::nullopt;
}

void VXMemoryPasteboard::clearContents()
{
    order_.clear();
    data_.clear();
    strings_.clear();
}

void VXMemoryPasteboard::setDataForType(const QByteArray& data, const QString& type)
{
    if (!order_.contains(type))
        order_ << type;
    // The other form has to go: dataForType looks in data_ first and stringForType in strings_
    // first, so with both kept they could give different contents for one type.
    strings_.erase(type);
    data_[type] = data;
}

void VXMemoryPasteboard::setStringForType(const QString& string, const QString& type)
{
    if (!order_.contains(type))
        order_ << type;
    data_.erase(type);
    strings_[type] = string;
}
