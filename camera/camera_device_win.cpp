/*
 * Finds the USB video bridge behind the chosen capture source and opens the camera's register
 * transport over it. CameraDevice::Open first closes whatever was open, then either opens the
 * transport without a bridge (the HD capture class) or has a new BridgeAccess look the device up
 * by name. The transport then works through the channel inside that BridgeAccess, whose SetValue
 * and GetValue pass requests to the driver's interface. The transport must therefore be closed
 * before the bridge is released, and Close keeps that order.
 */
#include "camera/camera_device_win.h"

#include "camera/dazzle_crossbar.h"
#include "camera/device_identity.h"
#include "resources/resource.h"
#include "video/video_graph_win.h"

using Microsoft::WRL::ComPtr;

namespace {

// The names under which the generic USB 28xx driver installs its devices.
const char* const kGenericDeviceNames[] = {
    "USB 2800 Video", "USB 2801 Video", "USB 2700 Camera", "USB 2701 Camera", "USB 2840 Video",  "USB 2841 Video",
    "USB 2830 Video", "USB 2831 Video", "USB 2820 Video",  "USB 2821 Video",  "USB 2710 Camera", "USB 2711 Camera",
};

// Returns an empty string when the property can't be read or converted, so a caller can't tell a
// nameless device from a failed read.
std::string FriendlyNameInAnsi(IMoniker* moniker)
{
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))))
        return {};
    VARIANT value;
    ::VariantInit(&value);
    std::string name;
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
        char buffer[260] = "";
        // The length -1 converts the terminator too, so at most 258 bytes of name fit; a longer
        // one makes the call return 0 and the name stays empty.
        if (::WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, buffer, 259, nullptr, nullptr) > 0) {
            buffer[259] = '\0';
            name = buffer;
        }
    }
    ::VariantClear(&value);
    return name;
}

// Routes the grabber's crossbar to its video input; nothing is reported.
void RouteDazzleCrossbar()
{
    ComPtr<IBaseFilter> crossbarFilter;
    if (FAILED(VideoGraph::FindFilterByFriendlyName(crossbarFilter.GetAddressOf(), AM_KSCATEGORY_CROSSBAR,
                                                    kDazzleCrossbarNameW)) ||
        !crossbarFilter)
        return;
    ComPtr<IAMCrossbar> crossbar;
    if (SUCCEEDED(crossbarFilter.As(&crossbar)))
        crossbar->Route(kDazzleVideoDecoderOutput, kDazzleCompositeInput);
}

}  // namespace

std::string ToAnsiName(const std::wstring& name)
{
    // The first call only measures. "USB 2800 Video" gives 15, its 14 characters plus the
    // terminator, which the resize below cuts off again.
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string ansi(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(size) - 1);
    return ansi;
}

//---------------------------------------------------------------------------
// BridgeAccess

BridgeAccess::BridgeAccess() : channel_(*this) {}

BridgeAccess::~BridgeAccess() = default;

// Compares by prefix, so "USB 2800 Video" also finds "USB 2800 Video 2". A match that fails to
// bind doesn't end the search; the next one is tried.
ComPtr<IBaseFilter> BridgeAccess::FindDevice(const std::string& name)
{
    ComPtr<ICreateDevEnum> devices;
    // COM must already be initialised on the calling thread, or this fails and no device is found.
    lastStatus_ = ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices));
    if (FAILED(lastStatus_))
        return nullptr;
    ComPtr<IEnumMoniker> monikers;
    lastStatus_ = devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0);
    // An empty category yields S_FALSE, which FAILED would let through, with no enumerator to
    // walk.
    if (lastStatus_ != S_OK || !monikers)
        return nullptr;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        const std::string deviceName = FriendlyNameInAnsi(moniker.Get());
        if (deviceName.empty() && !name.empty())
            continue;
        if (deviceName.compare(0, name.size(), name) != 0)
            continue;
        ComPtr<IBaseFilter> filter;
        lastStatus_ = moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter));
        if (SUCCEEDED(lastStatus_) && filter)
            return filter;
    }
    return nullptr;
}

// The order of the table decides, not that of the system's devices: each name gets its own
// enumeration, and the first that binds wins.
ComPtr<IBaseFilter> BridgeAccess::FindDefaultDevice()
{
    for (const char* name : kGenericDeviceNames)
        if (ComPtr<IBaseFilter> filter = FindDevice(name))
            return filter;
    return nullptr;
}

bool BridgeAccess::Connect(const std::string& name)
{
    ComPtr<IBaseFilter> filter = FindDevice(name);
    if (!filter)
        filter = FindDefaultDevice();
    if (!filter)
        return false;
    // This instance of the filter is not the one in the graph; the driver
    // interface keeps it alive.
    lastStatus_ = filter.As(&control_);
    return SUCCEEDED(lastStatus_) && control_;
}

// Before a successful Connect there is no driver interface, and the call yields E_POINTER instead
// of reaching the driver.
BridgeStatus BridgeAccess::SetValue(uint32_t propertyId, void* data)
{
    lastStatus_ = control_ ? control_->SetValue(propertyId, data) : E_POINTER;
    return static_cast<BridgeStatus>(lastStatus_);
}

BridgeStatus BridgeAccess::GetValue(uint32_t propertyId, void* data)
{
    lastStatus_ = control_ ? control_->GetValue(propertyId, data) : E_POINTER;
    return static_cast<BridgeStatus>(lastStatus_);
}

//---------------------------------------------------------------------------
// CameraDevice

CameraDevice::CameraDevice() = default;

// Without this call bridge_, declared after transport_, would be destroyed first, while the
// transport was still open on its channel.
CameraDevice::~CameraDevice()
{
    // Closing only lets the bridge go; it cannot fail.
    IgnoreResult(Close());
}

OpResult CameraDevice::Open(const std::wstring& name, const CLSID& sourceClassId, uint32_t suppressedVideoLines)
{
    IgnoreResult(Close());  // lets the previous device go; cannot fail
    // This source has no bridge: bridge_ stays null and the name is not looked at.
    if (IsEqualCLSID(sourceClassId, CLSID_HdCaptureSource)) {
        transport_.OpenHdCaptureSource();
        return OpResult::Success();
    }

    bridge_ = std::make_unique<BridgeAccess>();
    if (!bridge_->Connect(ToAnsiName(name))) {
        bridge_.reset();
        return OpResult(IDS_NOT_ORVEL_DEVICE);
    }
    const OpResult result = transport_.OpenBridge(bridge_->Channel(), suppressedVideoLines);
    // A failed result alone doesn't drop the bridge; as long as the transport keeps it, bridge_
    // must stay alive too.
    if (!transport_.HasBridge()) {
        // The identity could not be read: the bridge is of no further use.
        bridge_.reset();
        return result;
    }
    // A camera short of power counts as opened here, so its crossbar is still routed; the caller
    // gets the result with its message unchanged.
    const bool opened = result.IsOk() || result.MessageId() == IDS_INSUFFICIENT_POWER;
    if (opened && transport_.GetModel() == kDazzleModel)
        RouteDazzleCrossbar();
    return result;
}

OpResult CameraDevice::Close()
{
    transport_.Close();
    bridge_.reset();
    return OpResult::Success();
}

OpResult CameraDevice::SetDeinterlace(bool byDevice)
{
    transport_.SetDeinterlace(byDevice);
    return OpResult::Success();
}
