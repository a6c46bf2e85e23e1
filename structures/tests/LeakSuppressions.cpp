// Outside libraries that keep memory for the life of the process, which
// the leak checker is told to ignore in this test program: fontconfig keeps
// the configuration it parsed when the SVG drawing of an equation first
// looks a face up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
