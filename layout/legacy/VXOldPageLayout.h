#pragma once
// The layout of the oldest documents, run while such a document is
// converted: the old text model's text laid out into its page models'
// frames, answering where each old page began. Programs that open old
// documents register it once at start-up.

#include "document/legacy/VXOldBinaryDocument.h"

// The offset at which each page began, or none when the text could not be
// laid out (a page model of no size, a text that sets no lines).
std::optional<std::vector<uint64_t>> VXOldPageOffsets(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo);

// Makes VXOldPageOffsets the old page layout of the old-document conversion.
void VXRegisterOldPageLayout();
