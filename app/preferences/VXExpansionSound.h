#pragma once
// The sound played at each snippet expansion, found by its name. This
// desktop has no named sounds of its own, so the default lookup finds none
// and the expansion stays silent; the lookup can be replaced (tests hear
// what would be played through it).

#include <QString>

#include <functional>
#include <memory>

class VXExpansionSound {
public:
    virtual ~VXExpansionSound() = default;
    virtual void setVolume(double volume) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;

    using Lookup = std::function<std::unique_ptr<VXExpansionSound>(const QString& name)>;
    // None for an empty name or a name without a sound.
    static std::unique_ptr<VXExpansionSound> soundNamed(const QString& name);
    // Answers the lookup it replaces; an empty one restores the default.
    static Lookup setLookup(Lookup lookup);
};
