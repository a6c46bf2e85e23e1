// Memory that outside libraries hold until the process ends, which the leak
// checker of this test program leaves alone: fontconfig keeps its parsed
// configuration once the tabs' titles have matched a font.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
