#pragma once
// The declarations of one CSS rule or inline style, in the order they were
// first set: setting a property again replaces its value in place.

#include <QString>

#include <utility>
#include <vector>

class VXCSSDeclarations {
public:
    void set(const QString& property, const QString& value);
    void setAll(const VXCSSDeclarations& other);
    bool contains(const QString& property) const;
    QString value(const QString& property) const;
    void remove(const QString& property);
    bool isEmpty() const { return entries_.empty(); }
    const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }
    bool operator==(const VXCSSDeclarations& other) const { return entries_ == other.entries_; }

    // "property:value" joined by ";" (by ";" and a line feed when pretty),
    // with no separator after the last.
    QString styleString(bool prettyPrint) const;

private:
    std::vector<std::pair<QString, QString>> entries_;
};
