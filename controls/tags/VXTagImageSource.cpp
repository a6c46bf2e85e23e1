/*
 * Keeps the installed icon source as a plain pointer in one static slot; its installer must keep
 * it alive, and lookups give null while none is installed.
 */
#include "controls/tags/VXTagImageSource.h"

#include "foundation/services/VXProcessSlot.h"

namespace {
constinit VXProcessSlot<VXTagImageSource*> installedSource("VXTagImageSource");
}

VXTagImageSource* VXTagImageSource::installed() { return installedSource.load(); }

void VXTagImageSource::install(VXTagImageSource* source) { installedSource.store(source); }

VXImage* VXTagImageSource::installedImageForTagValue(const QString& value)
{
    VXTagImageSource* source = installed();
    return source ? source->tagImageForTagValue(value) : nullptr;
}
