// fontconfig 2.14 loses a block while parsing its configuration in FcInit; only FcFini frees
// it, and FcFini is unsafe while other code may still hold fontconfig objects. Sanitizer builds
// of the tests would otherwise fail on this leak that is not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
