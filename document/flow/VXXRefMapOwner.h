#pragma once
// What a cross-reference map asks of its document while it records where
// targets and references were laid out: the autotitle numbering, the
// variables, the page number shown at a text offset and the main text. The
// document model answers it.

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXAutotitleMap;
class VXTextVariableProvider;
namespace pf {
class AttributedString;
}

class VXXRefMapOwner {
public:
    virtual ~VXXRefMapOwner() = default;
    virtual VXAutotitleConfiguration* autotitleConfiguration() const = 0;
    virtual VXTextVariableProvider* variableProvider() = 0;
    virtual VXAutotitleMap* autotitleMap() const = 0;
    virtual QString pageNumberStringForOffset(uint64_t offset) const = 0;
    virtual const pf::AttributedString* documentAttributedString() const = 0;
};
