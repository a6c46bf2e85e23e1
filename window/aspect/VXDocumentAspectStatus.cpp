// What the pane tells the window's bottom bar: the page indicator, and the
// zoom the wheel asks for with Control held.
#include "window/aspect/VXDocumentAspect.h"

#include "controls/zoom/VXZoomManager.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/VXStyle.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "window/views/VXTextDocumentView.h"

#include <cmath>

QString VXDocumentAspect::pageIndicatorString() const
{
    const pf::Array* pages = documentModel_ ? documentModel_->plannedPages() : nullptr;
    if (!documentView_ || !pages || pages->count() == 0)
        return QString();
    const uint64_t index = documentView_->getVisiblePageIndex();
    auto* page = index < pages->count() ? dynamic_cast<VXPlannedPage*>(pages->objectAtIndex(index)) : nullptr;
    if (!page)
        return QString();
    // The page style in force where the page's page range starts.
    QString styleName;
    bool overridden = false;
    const pf::AttributedString* text = documentModel_->textModel() ? documentModel_->textModel()->text() : nullptr;
    if (text && text->length() > 0) {
        const uint64_t start = std::min<uint64_t>(page->pageRangeStart(), text->length() - 1);
        if (auto* style = dynamic_cast<VXStyle*>(getPageStyle(text->attributesAtIndex(start, nullptr), &overridden)))
            styleName = style->uiName(documentModel_->styleSet());
    }
    const QString format = overridden ? QStringLiteral("Page: %1+ %2 (%3 of %4)")
                                      : QStringLiteral("Page: %1 %2 (%3 of %4)");
    return format.arg(styleName, page->pageNumberString())
        .arg(qulonglong(index + 1))
        .arg(qulonglong(pages->count()));
}

bool VXDocumentAspect::documentViewZoomByWheelAtPoint(VXTextDocumentView& view, double deltaY, pf::Point point)
{
    // One preset a notch of the wheel; a touchpad's small steps add up to one.
    wheelZoomDelta_ += deltaY;
    if (std::fabs(wheelZoomDelta_) < kWheelZoomNotch)
        return true;
    const bool zoomIn = wheelZoomDelta_ > 0;
    wheelZoomDelta_ = 0;
    const double actual = actualZoomPercent();
    const double next = zoomIn ? VXZoomManager::getNextHigherZoomPercent(actual)
                               : VXZoomManager::getNextLowerZoomPercent(actual);
    if (next < 0)
        return true;
    const VXDocumentViewZoomAnchor anchor = view.zoomAnchorAtPoint(point);
    setNominalZoomValue(next);
    view.scrollToZoomAnchor(anchor);
    return true;
}
