#pragma once
// The start-up of tarsin-rtf-import: as the preview program starts, then the
// full document format for writing, notes kept as editing keeps them, the
// given edit delegate for new texts, and the RTF reader behind the text
// model's seam.

class VXEditGlobalDelegate;

void RTFImportStartUp(VXEditGlobalDelegate* delegate);
