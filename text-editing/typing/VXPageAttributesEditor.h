#pragma once
// The page facet as the editors above the text editor see it: a facet that
// sets one page attribute over the page-style ranges of the selection.

#include "text-editing/typing/VXAttributesEditor.h"

#include <QString>

class VXPageAttributesEditor : public VXAttributesEditor {
public:
    virtual void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) = 0;
    const char* className() const override { return "VXPageAttributesEditor"; }
};
