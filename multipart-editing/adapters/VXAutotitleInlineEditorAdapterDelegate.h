#pragma once
// What the adapter of an autotitle's title asks of the editor that made it
// (the multipart editor).

class VXAutotitleConfiguration;

class VXAutotitleInlineEditorAdapterDelegate {
public:
    virtual ~VXAutotitleInlineEditorAdapterDelegate() = default;
    // The streams and formats the rebuilt autotitle takes its length from.
    virtual const VXAutotitleConfiguration* autotitleConfiguration() = 0;
};
