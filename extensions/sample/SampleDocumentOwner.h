#pragma once
// The owner of the sample's document model: no window, panes, spelling or
// progress to tell, one author who makes the tracked change and the comment,
// and a fixed creation date so that the sample says the same each time it
// is made.

#include "extensions/sample/SampleDocument.h"

#include "document/model/VXHeadlessDocumentModelOwner.h"

#include <QDateTime>
#include <QTimeZone>

class SampleDocumentOwner : public VXHeadlessDocumentModelOwner {
public:
    SampleDocumentOwner() : VXHeadlessDocumentModelOwner(sample::kAuthorName) {}

protected:
    QDateTime documentDate() const override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()); }
};
