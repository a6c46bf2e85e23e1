// Outside libraries that keep memory for the life of the process, which
// the leak checker is told to ignore in this test program: fontconfig keeps
// what it parsed of its configuration once fonts are matched.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}
