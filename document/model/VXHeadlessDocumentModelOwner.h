/*
 * Gives a document model the least an owner can answer: notices do nothing, requests for helper
 * objects return null, and only the author name and the dates carry real values. The name is fixed
 * at construction, while both dates come from the overridable documentDate(). Nothing here calls
 * back into the model or keeps a pointer to it, so one owner holds no state of any particular
 * model.
 */
#pragma once
// The owner of a document model that no window shows (converters, the
// sample's maker): no panes, spelling or progress to tell, one author, the
// time of the making as the document's dates.

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTarsinDocumentModelOwner.h"

#include <QDateTime>
#include <QString>

class VXHeadlessDocumentModelOwner : public VXTarsinDocumentModelOwner {
public:
    explicit VXHeadlessDocumentModelOwner(const QString& authorName) : authorName_(authorName) {}

    void changeMadeForDocumentModel(int32_t, VXTarsinDocumentModel*) override {}
    void willMakeChangeForDocumentModel(int32_t, VXTarsinDocumentModel*) override {}
    void willLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override {}
    void didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override {}
    VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelDidFlowText(VXTarsinDocumentModel*) override {}
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager*, VXTarsinDocumentModel*) override {}
    VXSpellChecker* spellCheckerForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    // documentDate() is asked afresh on each call, so with the default the creation and opening
    // dates can differ by a moment, and the same question asked later gets a later time. A
    // subclass that needs repeatable output overrides documentDate() alone, and both answers
    // follow.
    QDateTime documentCreationDateForDocumentModel(VXTarsinDocumentModel*) override { return documentDate(); }
    QDateTime documentOpeningDateForDocumentModel(VXTarsinDocumentModel*) override { return documentDate(); }
    void resetMarkedTextForDocumentModel(VXTarsinDocumentModel*) override {}
    void triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel*, int32_t) override {}
    QString defaultAuthorNameForDocumentModel(VXTarsinDocumentModel*) override { return authorName_; }
    VXAuthorColor* defaultAuthorColorForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelWillArchiveFileWrapper(VXTarsinDocumentModel*) override {}
    void transformSelectionForDocumentModel(const SelectionTransform&, VXTarsinDocumentModel*) override {}
    void documentModelWillRender(VXTarsinDocumentModel*) override {}
    void documentModelDidRender(VXTarsinDocumentModel*) override {}
    // VXTarsinDocumentModel::applyAutotitleStyleChanges passes this answer on when it replaces the
    // autotitle configuration. Null is also what it passes when the model has no owner at all, so
    // a headless model takes the same path there as an unowned one.
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }

protected:
    // The creation and opening date; now unless a maker wants a fixed one.
    virtual QDateTime documentDate() const { return QDateTime::currentDateTimeUtc(); }

private:
    QString authorName_;
};
