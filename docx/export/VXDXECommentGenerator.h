#pragma once
// The comments of an export, in the order they are first met; a comment's
// identifier is its place, from 0.

#include "docx/export/VXDXEElements.h"

#include "structures/objects/VXAnnotation.h"

#include <QHash>

#include <vector>

class VXDXETextContext;

class VXDXECommentGenerator {
public:
    QString registerAnnotation(VXAnnotation* annotation);
    size_t commentCount() const { return annotations_.size(); }
    // w:comments holding every comment registered.
    pf::Ref<VXXMLWriterElement> element(VXDXETextContext& context);

private:
    std::vector<pf::Ref<VXAnnotation>> annotations_;
    QHash<const VXAnnotation*, size_t> places_;
};
