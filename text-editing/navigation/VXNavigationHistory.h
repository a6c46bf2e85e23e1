#pragma once
// The back-and-forward history of editing places of one editor: when the
// selection lands clearly elsewhere (another page, into or out of a note,
// into another note), the place being left becomes a milestone. Moving back
// or forward selects a remembered place again through the owner. Entries
// are document text ranges, kept valid as the text grows and shrinks.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXNavigationHistory;
class VXUndoManager;

inline const QString VXNavigationHistoryChangedNotification =
    QStringLiteral("VXNavigationHistory-navigation-history-changed-notification");

class VXNavigationHistoryLocationInfo : public pf::Object {
public:
    static pf::Ref<VXNavigationHistoryLocationInfo> locationInfoWithDocumentTextRangePageIndex(
        pf::Ref<VXDocumentTextRange> range, uint64_t pageIndex);
    VXDocumentTextRange* documentTextRange() const { return range_.get(); }
    uint64_t pageIndex() const { return pageIndex_; }
    const char* className() const override { return "VXNavigationHistoryLocationInfo"; }

private:
    pf::Ref<VXDocumentTextRange> range_;
    uint64_t pageIndex_ = 0;
};

class VXNavigationHistoryOwner {
public:
    virtual ~VXNavigationHistoryOwner() = default;
    virtual VXUndoManager* undoManagerForNavigationHistory(VXNavigationHistory* history) = 0;
    virtual pf::Ref<VXNavigationHistoryLocationInfo> currentInfoForNavigationHistory(VXNavigationHistory* history) = 0;
    virtual pf::Ref<VXDocumentTextRange> currentLocationForNavigationHistory(VXNavigationHistory* history) = 0;
    virtual uint64_t pageIndexWithLocationForNavigationHistory(const VXDocumentTextRange* location,
                                                               VXNavigationHistory* history) = 0;
    virtual void navigateToLocationForNavigationHistory(const VXDocumentTextRange* location,
                                                        VXNavigationHistory* history) = 0;
};

class VXNavigationHistory : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    static pf::Ref<VXNavigationHistory> initWithOwner(VXNavigationHistoryOwner* owner);
    static const QString& navigationHistoryChangedNotificationName() { return VXNavigationHistoryChangedNotification; }

    void update();
    void moveBack();
    void moveForward();
    bool canMoveBack() const { return history_->count() > 0; }
    bool canMoveForward() const { return future_->count() > 0; }
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    void setCurrentSelection(const VXDocumentTextRange* range);
    pf::Ref<VXDocumentTextRange> mostCurrentLocation();
    bool shouldCreateAMilestoneWithLocationInfo(const VXNavigationHistoryLocationInfo* info) const;
    void postChangeNotification();

    uint64_t historyLimit() const { return historyLimit_; }
    void setHistoryLimit(uint64_t limit) { historyLimit_ = limit; }
    VXNavigationHistoryLocationInfo* currentLocationInfo() const { return current_.get(); }
    // Oldest first; the next place forward is the last.
    const pf::Array* history() const { return history_.get(); }
    const pf::Array* future() const { return future_.get(); }

    const char* className() const override { return "VXNavigationHistory"; }

private:
    uint64_t historyLimit_ = 20;
    pf::Ref<VXNavigationHistoryLocationInfo> current_;
    pf::Ref<pf::MutableArray> history_ = pf::MutableArray::create();
    pf::Ref<pf::MutableArray> future_ = pf::MutableArray::create();
    VXNavigationHistoryOwner* owner_ = nullptr;
};
