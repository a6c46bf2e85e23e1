#pragma once
// The pasteboards of the system as the editing engine sees them: a list of
// types, each with data or a string. The interface layer installs the
// system clipboard, its named pasteboards and drag pasteboards behind this;
// until then, and in tests, every pasteboard is one in memory.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The platform's two string types.
inline const QString VXStringPboardType = QStringLiteral("NSStringPboardType");
inline const QString VXPasteboardTypeString = QStringLiteral("public.utf8-plain-text");
// The platform's rich-text and HTML types (the desktop's text/rtf and text/html).
inline const QString VXRTFPboardType = QStringLiteral("public.rtf");
inline const QString VXHTMLPboardType = QStringLiteral("public.html");

class VXPlatformPasteboard : public pf::Object {
public:
    virtual QStringList types() const = 0;
    virtual std::optional<QByteArray> dataForType(const QString& type) const = 0;
    virtual std::optional<QString> stringForType(const QString& type) const = 0;
    virtual void clearContents() = 0;
    virtual void setDataForType(const QByteArray& data, const QString& type) = 0;
    virtual void setStringForType(const QString& string, const QString& type) = 0;

    // The general pasteboard and the named ones, as installed.
    static VXPlatformPasteboard* generalPasteboard();
    static VXPlatformPasteboard* pasteboardWithName(const QString& name);
    // The interface layer's pasteboards; none puts the memory ones back.
    using Finder = VXPlatformPasteboard* (*)(const QString& name);   // empty name: the general one
    static void installFinder(Finder finder);

    const char* className() const override { return "VXPlatformPasteboard"; }
};

// A pasteboard in memory: types in the order written.
class VXMemoryPasteboard : public VXPlatformPasteboard {
public:
    QStringList types() const override { return order_; }
    std::optional<QByteArray> dataForType(const QString& type) const override;
    std::optional<QString> stringForType(const QString& type) const override;
    void clearContents() override;
    void setDataForType(const QByteArray& data, const QString& type) override;
    void setStringForType(const QString& string, const QString& type) override;
    const char* className() const override { return "VXMemoryPasteboard"; }

private:
    QStringList order_;
    std::map<QString, QByteArray> data_;
    std::map<QString, QString> strings_;
};
