#pragma once
// What the text model asks of the editing layer when it is set up, answered
// for documents that are only shown: the style set of the document being
// read stands in for the user's default one, and new text knows no
// language (the programs know no user's choice).

#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "pf/Object.h"

#include <mutex>

class VXPreviewEditDelegate : public VXEditGlobalDelegate {
public:
    // The one instance; installShared() makes it the text model's delegate.
    static VXPreviewEditDelegate* shared();
    static VXPreviewEditDelegate* installShared();
    // The set of the document being read (may be none).
    void setDocumentStyleSet(pf::Ref<VXStyleSet> styleSet);

    pf::Ref<VXStyleSet> getDefaultStyleSet() override;
    pf::Ref<VXTextLanguage> defaultLanguage() override;

private:
    std::mutex lock_;
    pf::Ref<VXStyleSet> styleSet_;
};
