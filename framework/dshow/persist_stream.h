// IPersistStream for a filter: a 32-bit little-endian version word, then
// the filter's own bytes. The derived filter implements GetClassID (it
// answers for IPersist through IBaseFilter as well) and the three hooks.
#pragma once

#include "framework/dshow/dshow.h"

namespace orvel::dshow {

class CPersistStream : public IPersistStream {
public:
    CPersistStream() = default;
    virtual ~CPersistStream() = default;

    // IPersistStream
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

protected:
    // The version written before the filter's bytes.
    virtual DWORD GetSoftwareVersion() { return 0; }
    // The most bytes WriteToStream writes.
    virtual int SizeMax() = 0;
    virtual HRESULT WriteToStream(IStream* stream) = 0;
    // Reads what WriteToStream wrote; LoadedVersion tells which version.
    virtual HRESULT ReadFromStream(IStream* stream) = 0;

    void SetDirty(bool dirty) { dirty_ = dirty; }
    DWORD LoadedVersion() const { return loadedVersion_; }

private:
    bool dirty_ = false;
    DWORD loadedVersion_ = 0;
};

}  // namespace orvel::dshow
