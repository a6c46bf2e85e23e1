#pragma once
// A stored find action as the manager's listing knows it: its identifier
// (the file name without extension), the name stored in it and the file's
// modification time (seconds since 1 January 2001 GMT).

#include "pf/Object.h"

#include <QString>

class VXFindActionInfo : public pf::Object {
public:
    VXFindActionInfo(QString actionID, QString name, double readTimeStamp)
        : actionID_(std::move(actionID)), name_(std::move(name)), readTimeStamp_(readTimeStamp) {}
    const QString& actionID() const { return actionID_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    double readTimeStamp() const { return readTimeStamp_; }
    const char* className() const override { return "VXFindActionInfo"; }

private:
    QString actionID_;
    QString name_;
    double readTimeStamp_;
};
