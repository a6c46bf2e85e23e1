/*
 * Copies the state so that a nested run counts its lists apart.
 */
#include "rtf/rtfexport/VXRTFExporterState.h"

pf::Ref<VXRTFExporterState> VXRTFExporterState::stateCopy() const
{
    auto copied = pf::make<VXRTFExporterState>(*this);
    copied->listStatus = pf::make<VXListStatus>(*listStatus);
    return copied;
}
