// Outside libraries that keep memory for the life of the process, which
// the leak checker is told to ignore in this test program: fontconfig keeps
// a character set from parsing its configuration files, Qt the default
// collator that locale-aware comparison makes on first use.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}
