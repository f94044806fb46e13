// Stand-ins for DirectML.dll in the test prefix's System32, built twice: with a DMLCreateDevice
// that refuses every device the way DirectML refuses one it cannot run on
// (DXGI_ERROR_UNSUPPORTED), and without that entry point at all (a library of the same name
// that is not DirectML).
#include <windows.h>

#ifdef FAKE_DIRECTML_WITH_ENTRY
__declspec(dllexport) HRESULT WINAPI
    DMLCreateDevice(void* device, int flags, const GUID* riid, void** created) {
    (void)device, (void)flags, (void)riid;
    if (created != NULL) *created = NULL;
    return (HRESULT)0x887A0004L;
}
#else
__declspec(dllexport) int notDirectML(void) {
    return 0;
}
#endif
