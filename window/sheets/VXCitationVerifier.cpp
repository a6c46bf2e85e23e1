/*
 * Looks up a citation's temporary text in the reference library on a worker thread and brings the
 * answer back to the main thread, where it replaces the citation. verify() gives the run a number
 * and stores it as the awaited one; abort() and the destructor set that to 0, so an answer that
 * arrives later finds no match and is dropped. The worker holds the shared state weakly and learns
 * from it whether the verifier still exists.
 */
#include "window/sheets/VXCitationVerifier.h"

#include "structures/citations/VXCitationScanning.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Dispatch.h"

#include <atomic>

struct VXCitationVerifier::Shared {
    // Which verification's answer is awaited; 0 when none.
    std::atomic<uint64_t> awaited{0};
    // The last number given out. It is raised before use, so the first run gets 1 and not 0, the
    // value for idle.
    uint64_t last = 0;
};

VXCitationVerifier::VXCitationVerifier(QString libraryPath)
    : libraryPath_(std::move(libraryPath)), shared_(std::make_shared<Shared>())
{
}

VXCitationVerifier::~VXCitationVerifier() { shared_->awaited = 0; }

bool VXCitationVerifier::isRunning() const { return shared_->awaited != 0; }

void VXCitationVerifier::verify()
{
    if (isRunning() || !citation_)
        return;
    VXReferenceScanRequest request;
    request.tempCitations.append(citation_->tempCitation() ? citation_->tempCitation()->string() : QString());
    const uint64_t id = ++shared_->last;
    shared_->awaited = id;
    std::weak_ptr<Shared> weak = shared_;
    VXCitationVerifier* self = this;
    // Copied here because the worker must not read members of a verifier that may be gone by then.
    const QString path = libraryPath_;
    pf::dispatchAsyncGlobal([weak, self, id, path, request] {
        VXLocalReferenceLibraryManager manager(path);
        VXReferenceScanResult result = manager.verify(request);
        pf::dispatchAsyncMain([weak, self, id, result = std::move(result)] {
            std::shared_ptr<Shared> shared = weak.lock();
            // Tested before self is touched: a dead pointer means the verifier is gone, another
            // number that this run was aborted or followed by a newer one.
            if (!shared || shared->awaited != id)
                return;
            // Cleared before finish, so the completion finds the verifier idle and can start it
            // again.
            shared->awaited = 0;
            self->finish(self->applyResult(result));
        });
    });
}

void VXCitationVerifier::abort()
{
    if (!isRunning())
        return;
    shared_->awaited = 0;
    std::weak_ptr<Shared> weak = shared_;
    VXCitationVerifier* self = this;
    pf::dispatchAsyncMain([weak, self] {
        if (weak.lock())
            self->finish(false);
    });
}

void VXCitationVerifier::finish(bool didApply)
{
    // The completion may let go of the verifier: keep it while it runs.
    Completion completion = completion_;
    if (completion)
        completion(didApply);
}

bool VXCitationVerifier::applyResult(const VXReferenceScanResult& result)
{
    message_ = result.message;
    if (!citation_ || result.statusCode == VXReferenceScanNoLibrary || result.tempCitations.isEmpty())
        return false;
    const pf::AttributedString* current = citation_->tempCitation();
    QString original = current ? current->string() : QString();
    bool selfRemove = false, dontEnclose = false, suppressSuperscript = false;
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&original, &selfRemove, &dontEnclose,
                                                                                  &suppressSuperscript);
    // The library looks up the members without the marks; they stay the
    // person's.
    QString text = stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation(result.tempCitations.last(), original);
    // Prepended from the innermost mark outwards: with all three set, "Smith, 2001" becomes
    // "!*_Smith, 2001".
    if (suppressSuperscript)
        text.prepend(QLatin1Char('_'));
    if (dontEnclose)
        text.prepend(QLatin1Char('*'));
    if (selfRemove)
        text.prepend(QLatin1Char('!'));
    const pf::Dictionary* attributes = current && current->length() > 0 ? current->attributesAtIndex(0, nullptr) : nullptr;
    pf::Ref<pf::AttributedString> verified =
        pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
    citation_ = citation_->citationBySettingNewTempCitationXMLRecordRenderAsFinal(
        verified.get(), result.citationsXML.value(result.citationsXML.size() - 1), citation_->renderAsFinal());
    return true;
}
