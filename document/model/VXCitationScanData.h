#pragma once
// What a reference manager's scan of the document's citations hands back
// for the model to apply: the formatted citations in reading order, and the
// bibliographies as RTF (one per division of the document, and the master).

#include "pf/Array.h"
#include "pf/Object.h"

#include <QByteArray>

class VXCitationScanSection : public pf::Object {
public:
    virtual QByteArray bibliographyRTFData() const = 0;
    const char* className() const override { return "VXCitationScanSection"; }
};

class VXCitationScanData : public pf::Object {
public:
    virtual const pf::Array* allCitationItems() const = 0;
    // VXCitationScanSection, one per division.
    virtual const pf::Array* bibliographySubsections() const = 0;
    virtual const VXCitationScanSection* masterSection() const = 0;
    const char* className() const override { return "VXCitationScanData"; }
};
