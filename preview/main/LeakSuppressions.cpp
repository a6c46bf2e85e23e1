// In a build with the leak checker, the memory that outside libraries keep
// for the life of the process (fontconfig's configuration, Qt's collator)
// is theirs, not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}
