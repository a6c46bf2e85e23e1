#pragma once
// What the adaptor of a header or footer tells its owner and asks of it.

class VXHooterAdaptor;
class VXTrackChangesInfoProvider;

// The document model, which lets the header or footer be edited.
class VXHooterAdaptorOwner {
public:
    virtual ~VXHooterAdaptorOwner() = default;
    // After each change of the text or of the height.
    virtual void hooterAdapterDidChange(VXHooterAdaptor* adaptor) = 0;
    // Whose author signs the write-back; none records no author.
    virtual VXTrackChangesInfoProvider* trackChangesInfoProvider() = 0;
};
