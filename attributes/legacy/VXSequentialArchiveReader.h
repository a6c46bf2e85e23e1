#pragma once
// Older binary documents stored attribute values in the other system's
// object archives. Each value class reads itself with a decoder,
//
//     static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
//
// listed in the caller's pf::ArchiveClassList: the sequential form in the
// fixed order chosen by the class version stored under its name (an
// enumerated value being one 32-bit integer), the keyed form by key.
// Nothing writes these archives. A file that reads values includes
// pf/ArchiveDecoder.h; one that only names the reader needs no more than this.

namespace pf {
class ArchiveDecoder;
}

using VXSequentialArchiveReader = pf::ArchiveDecoder;
