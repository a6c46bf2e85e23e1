#pragma once
// What the object popovers' tests share.

namespace objectpopovertest {

// Indices into a popover's allAlignmentButtons: the floating pane's wrap
// buttons, then the inline pane's.
enum { WafLeft, WafBoth, WafRight, WafBigger, WafSkip, WaiLeft, WaiBoth, WaiRight, WaiSkipLeft, WaiSkipCenter, WaiSkipRight };

} // namespace objectpopovertest
