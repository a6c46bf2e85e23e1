#pragma once
// What the text model asks of the editing layer when it is set up, answered
// for documents that are only shown: the style set of the document being
// read stands in for the user's default one, and new text knows no
// language (the programs know no user's choice). The editing program gives
// it the folder of the user's learned words, one file a spelling language.

#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "pf/Object.h"

#include <QString>

#include <mutex>

class VXPreviewEditDelegate : public VXEditGlobalDelegate {
public:
    // The one instance; installShared() makes it the text model's delegate.
    static VXPreviewEditDelegate* shared();
    static VXPreviewEditDelegate* installShared();
    // The set of the document being read (may be none).
    void setDocumentStyleSet(pf::Ref<VXStyleSet> styleSet);

    // The folder of the learned-word lists ("<language>.txt" in it); none
    // (the default) keeps no learned words.
    void setLearnedWordListFolder(const QString& folder);

    pf::Ref<VXStyleSet> getDefaultStyleSet() override;
    pf::Ref<VXTextLanguage> defaultLanguage() override;
    QString learnedWordListFilePath(const QString& language) override;

private:
    std::mutex lock_;
    pf::Ref<VXStyleSet> styleSet_;
    QString learnedWordListFolder_;
};
