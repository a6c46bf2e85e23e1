/*
 * Holds a source and a destination repository together, so that a copy can be set up in one place
 * and run later in another. Creating the operation copies nothing; the work starts with
 * runSynchronouslyWithAbortBlockError, which hands everything to the destination.
 */
#pragma once
// Copies one repository over another (the user's local library into the
// shared folder or back), as VXAssetRepo::overwriteWithRepoAbortBlockError.

#include "libraries/assets/VXAssetRepo.h"

class VXAssetRepoCopyOperation : public pf::Object {
public:
    static pf::Ref<VXAssetRepoCopyOperation> copyOperationWithSourceRepoDestinationRepo(pf::Ref<VXAssetRepo> source,
                                                                                       pf::Ref<VXAssetRepo> destination);
    VXAssetRepoCopyOperation(pf::Ref<VXAssetRepo> source, pf::Ref<VXAssetRepo> destination)
        : source_(std::move(source)), destination_(std::move(destination)) {}

    VXAssetRepo* sourceRepo() const { return source_.get(); }
    VXAssetRepo* destinationRepo() const { return destination_.get(); }

    // Blocks the caller until the copy ends. False with no error set means the abort block stopped
    // it, so a caller must look at both. The destination is dereferenced here and must not be
    // null.
    bool runSynchronouslyWithAbortBlockError(const std::function<bool()>& abortBlock, pf::Ref<pf::Error>* outError) const
    {
        return destination_->overwriteWithRepoAbortBlockError(source_.get(), abortBlock, outError);
    }

    const char* className() const override { return "VXAssetRepoCopyOperation"; }

private:
    pf::Ref<VXAssetRepo> source_;
    pf::Ref<VXAssetRepo> destination_;
};

inline pf::Ref<VXAssetRepoCopyOperation> VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(
    pf::Ref<VXAssetRepo> source, pf::Ref<VXAssetRepo> destination)
{
    return pf::make<VXAssetRepoCopyOperation>(std::move(source), std::move(destination));
}
