// fontconfig keeps a character set from parsing its configuration files for
// the life of the process; the leak checker is told to ignore it in this
// test program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
