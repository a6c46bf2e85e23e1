#pragma once
// What the layout of the oldest documents is fed with while such a document
// is converted: one frame per old page model (the first column less the
// header and footer), handed out in order with the page numbering the old
// pages had, and where each laid-out page began in the text, recorded as the
// pages are set. The offsets then go to convertFromPre19FormatWithPageModelsOffsets.
// The old layout engine drives it; its page information shows "##".

#include "document/legacy/VXPageModel.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class VXPageModelConversionBoxProvider {
public:
    // At least one page model.
    explicit VXPageModelConversionBoxProvider(pf::Ref<pf::Array> pageModels);

    void frameProviderStart();
    void frameProviderEnd() {}
    // The next page model's frame; past the last one, the last one again.
    pf::Rect getNextFrame();
    // A main-text stretch (offset, length) of the page just set, when the
    // page's main frame holds text; the note strikes do not count.
    struct MainStrike {
        uint64_t logicalOffset = 0;
        uint64_t logicalLength = 0;
    };
    void setFrameStrike(std::optional<MainStrike> mainStrike);
    bool canBreakOverPages() const { return true; }
    void loadPageModelForOffset(uint64_t offset) { (void)offset; }
    QString getPageNumberString() const { return QStringLiteral("##"); }
    QString getTotalPageNumberString() const { return QStringLiteral("##"); }

    // Where each page set so far began, in page order.
    const std::vector<uint64_t>& offsets() const { return offsets_; }

private:
    pf::Ref<pf::Array> pageModels_;
    std::vector<uint64_t> offsets_;
    uint64_t pageModelIterator_ = 0;
    int64_t effectivePageNumber_ = 1;
    uint64_t lastPageStart_ = 0;
};
