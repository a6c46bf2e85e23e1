// The explicit stage of the bidirectional algorithm: embeddings, overrides
// and their ends, one character at a time.
#pragma once

#include <cstdint>

class StageX {
public:
    static constexpr int kMaxLevel = 61;
    static constexpr int kStackSize = 256;

    enum Override : uint8_t { OverrideNone = 0, OverrideLeftToRight = 1, OverrideRightToLeft = 2 };

    explicit StageX(uint16_t baseLevel) : currentLevel_(baseLevel) {}

    // Takes one character's direction class, rewrites it where the explicit
    // stage decides (embedding codes become boundary neutrals, characters
    // under an override become strong) and answers the character's level.
    uint16_t process(int32_t& directionClass);

    uint16_t currentLevel() const { return currentLevel_; }
    int overflowCount() const { return overflowCount_; }
    int depth() const { return depth_; }

private:
    struct Saved {
        uint16_t level;
        uint8_t override;
    };

    uint16_t push(uint16_t newLevel, uint8_t newOverride);
    uint16_t pop();

    Saved stack_[kStackSize];
    int depth_ = 0;
    int overflowCount_ = 0;
    uint16_t currentLevel_;
    uint8_t currentOverride_ = OverrideNone;
};
