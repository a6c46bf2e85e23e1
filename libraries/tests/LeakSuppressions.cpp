// Memory that outside libraries keep for the life of the process, which the
// leak checker is told to ignore in this test program: Qt's default collator,
// made by the first locale-aware comparison of names, and the character set
// fontconfig keeps from its configuration files when a document is laid out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QCollator::defaultCompare\n"
           "leak:libfontconfig.so\n";
}
