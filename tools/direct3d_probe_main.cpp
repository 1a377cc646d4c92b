// direct3d-probe: says whether Direct3D 9 gives a device here, in one line,
// and exits with 0 when it does and 1 when it does not.
#include <windows.h>

#include <d3d9.h>

#include <cstdio>

#include "video/direct3d_probe_win.h"

int wmain()
{
    const HRESULT hr = ProbeDirect3DDevice();
    if (SUCCEEDED(hr)) {
        std::printf("Direct3D 9 gives a device\n");
        return 0;
    }
    if (hr == D3DERR_NOTAVAILABLE)
        std::printf("Direct3D 9 gives no device (D3DERR_NOTAVAILABLE)\n");
    else
        std::printf("Direct3D 9 gives no device (status 0x%08lX)\n", static_cast<unsigned long>(hr));
    return 1;
}
