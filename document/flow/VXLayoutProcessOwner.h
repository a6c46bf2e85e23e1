#pragma once
// What the layout of one flow asks of the document it lays out: how many
// pages the last flow made (page-total fields), the autotitle numbering along
// the text and the document's note streams. The document model answers it.

#include <cstdint>

class VXAutotitleMap;
class VXNoteStreamContainer;

class VXLayoutProcessOwner {
public:
    virtual ~VXLayoutProcessOwner() = default;
    virtual uint64_t lastFlowPageCount() const = 0;
    virtual VXAutotitleMap* autotitleMap() const = 0;
    virtual VXNoteStreamContainer* noteStreamContainer() const = 0;
};
