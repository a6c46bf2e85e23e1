#pragma once
// The owner of the sample's document model: no window, panes, spelling or
// progress to tell, one author who makes the tracked change and the comment,
// and a fixed creation date so that the sample says the same each time it
// is made.

#include "extensions/sample/SampleDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTarsinDocumentModelOwner.h"

#include <QDateTime>
#include <QTimeZone>

class SampleDocumentOwner : public VXTarsinDocumentModelOwner {
public:
    void changeMadeForDocumentModel(int32_t, VXTarsinDocumentModel*) override {}
    void willMakeChangeForDocumentModel(int32_t, VXTarsinDocumentModel*) override {}
    void willLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override {}
    void didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override {}
    VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelDidFlowText(VXTarsinDocumentModel*) override {}
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager*, VXTarsinDocumentModel*) override {}
    VXSpellChecker* spellCheckerForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    QDateTime documentCreationDateForDocumentModel(VXTarsinDocumentModel*) override { return fixedDate(); }
    QDateTime documentOpeningDateForDocumentModel(VXTarsinDocumentModel*) override { return fixedDate(); }
    void resetMarkedTextForDocumentModel(VXTarsinDocumentModel*) override {}
    void triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel*, int32_t) override {}
    QString defaultAuthorNameForDocumentModel(VXTarsinDocumentModel*) override { return sample::kAuthorName; }
    VXAuthorColor* defaultAuthorColorForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelWillArchiveFileWrapper(VXTarsinDocumentModel*) override {}
    void transformSelectionForDocumentModel(const SelectionTransform&, VXTarsinDocumentModel*) override {}
    void documentModelWillRender(VXTarsinDocumentModel*) override {}
    void documentModelDidRender(VXTarsinDocumentModel*) override {}
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }

private:
    static QDateTime fixedDate() { return QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()); }
};
