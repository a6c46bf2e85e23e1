#pragma once
// What the adapter of a comment's text tells its delegate.

class VXAnnotationAdapter;

// The document model, which lets the comment be edited.
class VXAnnotationAdapterDelegate {
public:
    virtual ~VXAnnotationAdapterDelegate() = default;
    // After each change of the text.
    virtual void annotationAdapterDidChange(VXAnnotationAdapter* adapter) = 0;
};
