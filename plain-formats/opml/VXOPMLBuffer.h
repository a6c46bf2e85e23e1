#pragma once
// The OPML 1.0 file being written: a head with the title, and a body of
// nested "outline" elements. A heading more than one level below the one
// before gets empty outlines for the levels between.

#include "foundation/xml/VXXMLBuffer.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXOPMLBuffer : public pf::Object {
public:
    static pf::Ref<VXOPMLBuffer> create() { return pf::make<VXOPMLBuffer>(); }

    void startWithDocumentTitle(const QString& title);
    // The new outline stays open, for its note and deeper headings.
    void addOutlineWithTitleLevel(const QString& title, int64_t level);
    void addOutlineNote(const QString& note);
    void finish();
    QByteArray produceData() const { return buffer_->makeDataYesCopy(); }

    const char* className() const override { return "VXOPMLBuffer"; }

private:
    int64_t currentLevel_ = 0;
    pf::Ref<VXXMLBuffer> buffer_ = VXXMLBuffer::create();
};
