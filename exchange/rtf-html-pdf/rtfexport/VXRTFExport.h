#pragma once
// The entry of RTF export behind the text model's RTF seam: copying model
// text writes pasteboard RTF through it.

// Registers the writer behind the seam. Safe to call more than once.
void VXRTFExportRegister();
