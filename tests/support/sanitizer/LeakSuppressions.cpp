// Sanitizer builds: cairo and fontconfig keep their font caches for the whole process (the plots'
// text), which LeakSanitizer reports at exit. They are the libraries' own, never our code's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
