/*
 * Keeps one lookup for the whole program and asks it for sounds by name; whoever replaces it gets
 * the previous one back to restore later.
 */
#include "app/preferences/VXExpansionSound.h"

namespace {

VXExpansionSound::Lookup& currentLookup()
{
    static VXExpansionSound::Lookup lookup;
    return lookup;
}

} // namespace

std::unique_ptr<VXExpansionSound> VXExpansionSound::soundNamed(const QString& name)
{
    if (name.isEmpty() || !currentLookup())
        return nullptr;
    return currentLookup()(name);
}

VXExpansionSound::Lookup VXExpansionSound::setLookup(Lookup lookup)
{
    Lookup previous = std::move(currentLookup());
    currentLookup() = std::move(lookup);
    return previous;
}
