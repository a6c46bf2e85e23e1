#pragma once
// A document's bibliography options as the reference manager reported them
// in its last scan: whether it generates a bibliography, one per division
// of the document (numbered continuously, with a master bibliography too),
// and its format's name and numbering.

#include "pf/Object.h"

#include <QString>

#include <mutex>

class VXBibliographyConfiguration : public pf::Object {
public:
    // Every flag off, no format name.
    static pf::Ref<VXBibliographyConfiguration> create() { return pf::make<VXBibliographyConfiguration>(); }

    bool shouldGenerateBibliography() const { return shouldGenerateBibliography_; }
    void setShouldGenerateBibliography(bool on) { shouldGenerateBibliography_ = on; }
    bool multibibOn() const { return multibibOn_; }
    void setMultibibOn(bool on) { multibibOn_ = on; }
    bool multibibContinuous() const { return multibibContinuous_; }
    void setMultibibContinuous(bool on) { multibibContinuous_ = on; }
    bool multibibAddMasterBib() const { return multibibAddMasterBib_; }
    void setMultibibAddMasterBib(bool on) { multibibAddMasterBib_ = on; }
    bool formatIsNumbered() const { return formatIsNumbered_; }
    void setFormatIsNumbered(bool on) { formatIsNumbered_ = on; }
    // Read and set under a lock: the scan reports from another queue.
    QString formatName() const;
    void setFormatName(const QString& name);

    // A new configuration with the same six values.
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXBibliographyConfiguration"; }

private:
    bool shouldGenerateBibliography_ = false;
    bool multibibOn_ = false;
    bool multibibContinuous_ = false;
    bool multibibAddMasterBib_ = false;
    bool formatIsNumbered_ = false;
    mutable std::mutex formatNameLock_;
    QString formatName_;
};
