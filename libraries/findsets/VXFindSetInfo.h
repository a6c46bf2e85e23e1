#pragma once
// A stored find set as the store's listing knows it: its identifier (the
// file name without extension), the name stored in it and the file's
// modification time (seconds since 1 January 2001 GMT).

#include "pf/Object.h"

#include <QString>

class VXFindSetInfo : public pf::Object {
public:
    VXFindSetInfo(QString findSetID, QString name, double readTimeStamp)
        : findSetID_(std::move(findSetID)), name_(std::move(name)), readTimeStamp_(readTimeStamp) {}
    const QString& findSetID() const { return findSetID_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    double readTimeStamp() const { return readTimeStamp_; }
    const char* className() const override { return "VXFindSetInfo"; }

private:
    QString findSetID_;
    QString name_;
    double readTimeStamp_;
};
