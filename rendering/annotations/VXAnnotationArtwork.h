#pragma once
// The small pictures of the annotations pane, drawn by name: the reject (a
// cross) and accept (a tick) marks of a bubble's title buttons, and the
// arrows of the pane's paging buttons. They are drawn as dark gray paths,
// so that they stay sharp at every scale and in PDF output.

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <QString>

inline const QString kAnnotationBubbleRejectImage = QStringLiteral("annotation_bubble_reject");
inline const QString kAnnotationBubbleAcceptImage = QStringLiteral("annotation_bubble_accept");
inline const QString kAnnotationsPanePageUpImage = QStringLiteral("AP_page_up");
inline const QString kAnnotationsPanePageDownImage = QStringLiteral("AP_page_down");

// Draws the named picture whole into the rectangle at the opacity; false
// (nothing drawn) for a name it does not know.
bool VXDrawAnnotationArtworkInRect(pf::GraphicsContext* context, const QString& name, const pf::Rect& rect,
                                   double alpha);
