#pragma once
// Who answers for tracked changes while a text is edited: the author under
// whose name an edit is recorded. The document model provides it to the
// editors of its text parts and to the adaptors that write an edited header
// or footer back into the main text.

class VXChangeAuthor;

class VXTrackChangesInfoProvider {
public:
    virtual ~VXTrackChangesInfoProvider() = default;
    // The author of new edits, or none while changes are not tracked.
    virtual VXChangeAuthor* changeAuthor() = 0;
};
