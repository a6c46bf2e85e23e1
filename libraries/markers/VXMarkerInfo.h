#pragma once
// The name and colour of one marker, as one marker file of the markers
// library holds them: a single-file archive of the document format whose
// root is a dictionary of "name" (a string) and "color" (a colour).

#include "attributes/colors/VXColor.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXMarkerInfo : public pf::Object {
public:
    VXMarkerInfo(QString name, pf::Ref<VXColor> color) : name_(std::move(name)), color_(std::move(color)) {}
    static pf::Ref<VXMarkerInfo> initWithNameColor(const QString& name, const VXColor* color);
    // The record a marker file's bytes hold, or none (logged) when they hold
    // no dictionary of a string name and a colour.
    static pf::Ref<VXMarkerInfo> markerInfoWithData(const QByteArray& contents);
    // The program's own name and colour of markers 1 to 8; none for any
    // other value.
    static pf::Ref<VXMarkerInfo> markerInfoWithMarkerType(int32_t markerValue);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    VXColor* color() const { return color_.get(); }
    void setColor(pf::Ref<VXColor> color) { color_ = std::move(color); }
    // The archive of the file, or empty when it cannot be made.
    QByteArray archivedData() const;

    const char* className() const override { return "VXMarkerInfo"; }

private:
    QString name_;
    pf::Ref<VXColor> color_;
};
