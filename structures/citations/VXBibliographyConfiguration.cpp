/*
 * Reads and writes the format name under a mutex and copies a configuration field by field.
 */
#include "structures/citations/VXBibliographyConfiguration.h"

QString VXBibliographyConfiguration::formatName() const
{
    std::lock_guard guard(formatNameLock_);
    return formatName_;
}

void VXBibliographyConfiguration::setFormatName(const QString& name)
{
    std::lock_guard guard(formatNameLock_);
    formatName_ = name;
}

pf::Ref<pf::Object> VXBibliographyConfiguration::copy() const
{
    auto configuration = create();
    configuration->shouldGenerateBibliography_ = shouldGenerateBibliography_;
    configuration->multibibOn_ = multibibOn_;
    configuration->multibibContinuous_ = multibibContinuous_;
    configuration->multibibAddMasterBib_ = multibibAddMasterBib_;
    configuration->formatIsNumbered_ = formatIsNumbered_;
    // Read through the getter so that this object's lock is held; the new object is known only
    // here, so its field needs no lock.
    configuration->formatName_ = formatName();
    return configuration;
}
