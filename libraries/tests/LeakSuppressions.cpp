// Memory that an outside library keeps for the life of the process, which
// the leak checker is told to ignore in this test program: Qt's default
// collator, made by the first locale-aware comparison of names.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QCollator::defaultCompare\n";
}
