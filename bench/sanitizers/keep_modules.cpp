// keep_modules.cpp -- preloaded by make test-asan: dlclose leaves every library loaded until the process ends, so
// the leak checker still sees the globals and the names of drivers that would otherwise be unloaded at exit.
extern "C" int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
