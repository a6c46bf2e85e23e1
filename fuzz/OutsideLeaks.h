#pragma once
// Included by exactly one file of a fuzz program whose inputs reach fonts or
// locale-aware comparison: the outside libraries keep memory for the life of
// the process (fontconfig a character set from parsing its configuration, Qt
// the collator it makes on first use), which the leak checker must not
// report as the input's fault.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}
