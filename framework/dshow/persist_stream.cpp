/*
 * Saves and loads a filter's settings as a four-byte version followed by whatever the derived
 * filter's hooks write and read. Load stores the version before it calls ReadFromStream, so the
 * hook can choose a layout by it.
 */
#include "framework/dshow/persist_stream.h"

#include "framework/result_macros.h"

namespace orvel::dshow {

HRESULT STDMETHODCALLTYPE CPersistStream::IsDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CPersistStream::Load(IStream* stream)
{
    RETURN_HR_IF(E_POINTER, !stream);
    BYTE version[4] = {};
    ULONG read = 0;
    RETURN_IF_FAILED(stream->Read(version, sizeof(version), &read));
    // A read that ends early can still report success, so the count is checked too.
    RETURN_HR_IF(E_FAIL, read != sizeof(version));
    // The lowest byte comes first: 01 02 00 00 gives 0x00000201.
    loadedVersion_ = static_cast<DWORD>(version[0]) | static_cast<DWORD>(version[1]) << 8 |
                     static_cast<DWORD>(version[2]) << 16 | static_cast<DWORD>(version[3]) << 24;
    RETURN_IF_FAILED(ReadFromStream(stream));
    // A failed load does not get here and leaves the flag as it was.
    dirty_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPersistStream::Save(IStream* stream, BOOL clearDirty)
{
    RETURN_HR_IF(E_POINTER, !stream);
    const DWORD value = GetSoftwareVersion();
    const BYTE version[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                             static_cast<BYTE>(value >> 24)};
    RETURN_IF_FAILED(stream->Write(version, sizeof(version), nullptr));
    RETURN_IF_FAILED(WriteToStream(stream));
    if (clearDirty)
        dirty_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPersistStream::GetSizeMax(ULARGE_INTEGER* size)
{
    RETURN_HR_IF(E_POINTER, !size);
    // The extra 4 bytes are the version word.
    size->QuadPart = static_cast<ULONGLONG>(SizeMax()) + 4;
    return S_OK;
}

}  // namespace orvel::dshow
