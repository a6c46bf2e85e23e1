#pragma once
// The C library writes and reads numbers by the calling thread's locale, and a
// desktop application takes the user's locale at start-up: under a
// comma-decimal locale "%g" of 0.5 would write "0,5" into a document. Every
// place that turns numbers into stored text, or reads them back, with the C
// library does so inside this scope, which switches the thread to the "C"
// locale and back.

#include <locale.h>

namespace pf {

class CNumericLocaleScope {
public:
    CNumericLocaleScope();
    ~CNumericLocaleScope();
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    locale_t previous_;
};

} // namespace pf
