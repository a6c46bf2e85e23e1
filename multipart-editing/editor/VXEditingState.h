#pragma once
// Where the user was editing when a change was recorded: the range, the
// editor's selection and the model's working copy of a header, footer or
// comment. Undo and redo bring the user back to it.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

class VXEditingState : public pf::Object {
public:
    VXEditingState(pf::Ref<VXDocumentTextRange> range, pf::Ref<pf::Dictionary> selectionState,
                   pf::Ref<pf::Object> cachedAdaptor)
        : documentTextRange_(std::move(range)), selectionState_(std::move(selectionState)),
          cachedAdaptor_(std::move(cachedAdaptor))
    {
    }
    static pf::Ref<VXEditingState> initWithDocumentTextRangeSelectionStateCachedAdaptor(
        pf::Ref<VXDocumentTextRange> range, pf::Ref<pf::Dictionary> selectionState, pf::Ref<pf::Object> cachedAdaptor)
    {
        return pf::make<VXEditingState>(std::move(range), std::move(selectionState), std::move(cachedAdaptor));
    }

    pf::Dictionary* selectionState() const { return selectionState_.get(); }
    VXDocumentTextRange* documentTextRange() const { return documentTextRange_.get(); }
    pf::Object* cachedAdaptor() const { return cachedAdaptor_.get(); }

    QString description() const override;
    const char* className() const override { return "VXEditingState"; }

private:
    pf::Ref<VXDocumentTextRange> documentTextRange_;
    pf::Ref<pf::Dictionary> selectionState_;
    pf::Ref<pf::Object> cachedAdaptor_;
};
