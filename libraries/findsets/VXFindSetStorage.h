#pragma once
// What one stored find set file holds: the set's name and its list of
// action identifiers.

#include "libraries/findsets/VXFindSet.h"

#include <QString>

class VXFindSetStorage : public pf::Object {
public:
    VXFindSetStorage(QString name, pf::Ref<VXFindSet> findSet) : name_(std::move(name)), findSet_(std::move(findSet)) {}
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    VXFindSet* findSet() const { return findSet_.get(); }
    void setFindSet(pf::Ref<VXFindSet> findSet) { findSet_ = std::move(findSet); }
    const char* className() const override { return "VXFindSetStorage"; }

private:
    QString name_;
    pf::Ref<VXFindSet> findSet_;
};
