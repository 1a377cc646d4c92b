// The stand-in devices as the program meets them: listed by the device
// enumerator, bound through their monikers, identified through the
// bridge's EEPROM or properties, with every driver call recorded where
// another process can read it.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <wrl/client.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/dshow/device_monikers.h"
#include "sim/stand_in_interfaces_win.h"
#include "sim/stand_in_registry_win.h"

namespace {

using Microsoft::WRL::ComPtr;
using orvel::sim::IBridgeControl;

// The one code these tests expect both for binding an instance that is no longer configured and
// for any call to an unplugged one.
constexpr HRESULT kNotConnected = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);

//---------------------------------------------------------------------------
// Helpers

using orvel::dshow::DeviceEntry;
using orvel::dshow::ListDevices;

// Sorted, so tests can compare whole lists without depending on the order of enumeration. Expected
// lists must be sorted as well.
std::vector<std::string> Names(const std::vector<DeviceEntry>& devices)
{
    std::vector<std::string> names;
    for (const auto& d : devices)
        names.push_back(orvel::sim::NarrowUtf8(d.friendlyName));
    std::sort(names.begin(), names.end());
    return names;
}

// The whole name has to match. "Orvel Nomad" is also the tail of "Underpowered Orvel Nomad", and a
// match on part of a name could bind the wrong one.
HRESULT Bind(const CLSID& category, const std::string& name, ComPtr<IBaseFilter>& filter)
{
    return orvel::dshow::BindDevice(category, orvel::sim::WidenUtf8(name), orvel::dshow::NameMatch::Whole, filter);
}

// Gives an empty pointer for a null filter as well as for one without the interface, so callers
// check the result before using it. The returned pointer owns its own reference.
ComPtr<IBridgeControl> BridgeOf(IBaseFilter* filter)
{
    ComPtr<IBridgeControl> bridge;
    if (filter)
        filter->QueryInterface(orvel::sim::IID_IBridgeControl, reinterpret_cast<void**>(bridge.GetAddressOf()));
    return bridge;
}

// The property takes a pointer to a 32-bit value. Here that is the address of the parameter, which
// is valid only during the call.
HRESULT SetWord(IBridgeControl* bridge, ULONG property, uint32_t value)
{
    return bridge->SetValue(property, &value);
}

// Puts a device's bus address into property 0x100B. The result is the answer the tests look for: a
// failure means that nothing on this bridge has that address.
HRESULT Select(IBridgeControl* bridge, uint8_t device)
{
    return SetWord(bridge, 0x100B, device);
}

// One transfer as the program makes it: the address word, then the data.
HRESULT I2cRead(IBridgeControl* bridge, uint8_t device, uint8_t reg, uint8_t count, std::vector<uint8_t>& out)
{
    // The word carries the device in bits 16 to 23, the register in bits 8 to 15 and the count in
    // the low byte: device 0x60, register 0x25 and 2 bytes give 0x01602502. It must be set first,
    // because the data call names neither place nor length.
    HRESULT hr = SetWord(bridge, 0x1007, MakeI2cAddressWord(device, reg, count));
    // Room for four bytes, so count may be at most 4. If either call fails, out keeps what it held
    // before.
    uint8_t buffer[4] = {0, 0, 0, 0};
    if (SUCCEEDED(hr))
        hr = bridge->GetValue(0x1008, buffer);
    if (SUCCEEDED(hr))
        out.assign(buffer, buffer + count);
    return hr;
}

// The length travels only in the address word, taken from the size of the vector; the data call
// passes a bare pointer. A failed address word skips the data call and its error is returned.
HRESULT I2cWrite(IBridgeControl* bridge, uint8_t device, uint8_t reg, std::vector<uint8_t> bytes)
{
    HRESULT hr = SetWord(bridge, 0x1007, MakeI2cAddressWord(device, reg, static_cast<uint8_t>(bytes.size())));
    if (SUCCEEDED(hr))
        hr = bridge->SetValue(0x1008, bytes.data());
    return hr;
}

StandInConfig Preset(DevicePreset preset)
{
    return StandInFromPreset(preset);
}

// A Nomad in all but name and ids. The two bytes of each id differ, so an EEPROM read with swapped
// byte order cannot pass.
StandInConfig Custom()
{
    StandInConfig config = StandInFromPreset(DevicePreset::Nomad);
    config.name = "Custom Camera";
    config.vendorId = 0x1234;
    config.productId = 0x5678;
    return config;
}

// All presets plus the HD filter and the custom camera. Their listed names have to differ from one
// another, because the tests look devices up by name.
std::vector<StandInConfig> EveryKind()
{
    std::vector<StandInConfig> configs;
    for (DevicePreset preset : AllDevicePresets())
        configs.push_back(StandInFromPreset(preset));
    configs.push_back(HdStandIn());
    configs.push_back(Custom());
    return configs;
}

//---------------------------------------------------------------------------
// Fixture: COM, and the prefix's configuration put back to the default
// afterwards, so the run command finds the demo camera again.

class StandInTest : public ::testing::Test {
protected:
    // COM has to be up before anything is bound. Clearing all records gives each test an empty
    // log, and a fatal failure here skips the test body.
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    }
    // EXPECT and not ASSERT, so a failed step does not keep the later ones, CoUninitialize among
    // them, from running. Interface pointers belong in locals of the test body, which are released
    // before COM is shut down here.
    void TearDown() override
    {
        // An empty list stands for the default: registering it brings back the single "Orvel
        // Nomad", as the registration test shows.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({}));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        ::CoUninitialize();
    }

    // The order matters, since registration works from the configuration just written. A fatal
    // failure in here ends only this helper, not the test that called it.
    static void Configure(const std::vector<StandInConfig>& configs)
    {
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(configs));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
    }

    // The filter's own pointer goes out of scope on return, and the bridge's reference keeps the
    // object alive. A failed bind or a device without a bridge gives an empty pointer, which the
    // callers assert on.
    static ComPtr<IBridgeControl> BindBridge(const std::string& name)
    {
        ComPtr<IBaseFilter> filter;
        EXPECT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, name, filter)) << name;
        return BridgeOf(filter.Get());
    }
};

//---------------------------------------------------------------------------
// Enumeration and binding

using StandInEnumeration = StandInTest;

TEST_F(StandInEnumeration, ListsEveryConfiguredInstanceByFriendlyName)
{
    const std::vector<StandInConfig> configs = EveryKind();
    Configure(configs);

    const std::vector<DeviceEntry> devices = ListDevices(CLSID_VideoInputDeviceCategory);
    std::vector<std::string> expectedNames;
    for (const StandInConfig& config : configs)
        expectedNames.push_back(config.ListedName());
    std::sort(expectedNames.begin(), expectedNames.end());
    // Comparing whole sorted lists catches a missing, an extra and a doubled device alike.
    ASSERT_EQ(Names(devices), expectedNames);
    std::map<std::string, CLSID> listed;
    for (const DeviceEntry& d : devices)
        listed[orvel::sim::NarrowUtf8(d.friendlyName)] = d.clsid;
    for (const StandInConfig& config : configs) {
        SCOPED_TRACE(config.name);
        ASSERT_TRUE(listed.count(config.ListedName()));
        // The HD filter has a class of its own. All other kinds share one class and are told apart
        // by the instance they are listed as.
        const CLSID expected =
            config.kind == StandInKind::Hd ? orvel::sim::CLSID_HdCaptureSource : orvel::sim::CLSID_OrvelDemoCamera;
        EXPECT_TRUE(listed[config.ListedName()] == expected);
    }
    // Of all the kinds configured, just the grabber brings a crossbar. The size is asserted
    // through the list before the first entry is used.
    const std::vector<DeviceEntry> crossbars = ListDevices(AM_KSCATEGORY_CROSSBAR);
    ASSERT_EQ(Names(crossbars), std::vector<std::string>{"Dazzle DVC100 Crossbar"});
    EXPECT_TRUE(crossbars[0].clsid == orvel::sim::CLSID_OrvelDemoCrossbar);
}

// The steps run in order on the same registry and each replaces the configuration before it. That
// is how removal is tested: a device registered by one step must be gone after the next.
TEST_F(StandInEnumeration, RegistrationFollowsTheConfiguration)
{
    struct Step {
        const char* name;
        std::vector<StandInConfig> configs;
        std::vector<std::string> videoDevices;  // sorted
        std::vector<std::string> crossbars;
    };
    // clang-format off
    const Step steps[] = {
        {"two cameras", {Preset(DevicePreset::Nomad), Preset(DevicePreset::Garnet)}, {"Orvel Garnet", "Orvel Nomad"}, {}},
        {"one of them removed", {Preset(DevicePreset::Garnet)}, {"Orvel Garnet"}, {}},
        {"a grabber brings its crossbar", {Preset(DevicePreset::DazzleGrabber)}, {"Dazzle DVC100 Video"},
         {"Dazzle DVC100 Crossbar"}},
        {"the crossbar goes with it", {HdStandIn()}, {"HD Capture Source"}, {}},
        {"nothing configured: the demo camera", {}, {"Orvel Nomad"}, {}},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Configure(step.configs);
        EXPECT_EQ(Names(ListDevices(CLSID_VideoInputDeviceCategory)), step.videoDevices);
        EXPECT_EQ(Names(ListDevices(AM_KSCATEGORY_CROSSBAR)), step.crossbars);
    }
}

// Refusals are tested as well as answers, because a program can tell the kinds apart by the
// interfaces an object lacks.
TEST_F(StandInEnumeration, BoundObjectsAnswerTheInterfacesOfTheirKind)
{
    Configure({Preset(DevicePreset::Nomad), Preset(DevicePreset::DazzleGrabber), HdStandIn()});
    struct Case {
        const char* device;
        const char* interfaceName;
        IID iid;
        bool supported;
    };
    const Case cases[] = {
        {"Orvel Nomad", "IAMVideoProcAmp", IID_IAMVideoProcAmp, true},
        {"Orvel Nomad", "IBridgeControl", orvel::sim::IID_IBridgeControl, true},
        {"Orvel Nomad", "HD private", orvel::sim::IID_IHdCaptureSourcePrivate, false},
        {"Orvel Nomad", "IPersistPropertyBag", IID_IPersistPropertyBag, true},
        {"Orvel Nomad", "IAMFilterMiscFlags", IID_IAMFilterMiscFlags, true},
        {"Dazzle DVC100 Video", "IBridgeControl", orvel::sim::IID_IBridgeControl, true},
        {"Dazzle DVC100 Video", "IAMVideoProcAmp", IID_IAMVideoProcAmp, true},
        {"HD Capture Source", "IAMVideoProcAmp", IID_IAMVideoProcAmp, false},
        {"HD Capture Source", "IBridgeControl", orvel::sim::IID_IBridgeControl, false},
        {"HD Capture Source", "HD private", orvel::sim::IID_IHdCaptureSourcePrivate, true},
        {"HD Capture Source", "IAMCrossbar", IID_IAMCrossbar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.interfaceName);
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, c.device, filter));
        // COM requires a refused QueryInterface to null the pointer, so both the result and the
        // pointer are checked. Any COM interface can be held as IUnknown for this.
        ComPtr<IUnknown> answer;
        const HRESULT hr = filter->QueryInterface(c.iid, reinterpret_cast<void**>(answer.GetAddressOf()));
        EXPECT_EQ(SUCCEEDED(hr), c.supported);
        EXPECT_EQ(answer != nullptr, c.supported);
    }
}

// Asks the bound object itself for its class id, whereas the enumeration test reads it from the
// device listing. The two have to agree.
TEST_F(StandInEnumeration, ClassIdTellsTheHdFilterApart)
{
    Configure({Preset(DevicePreset::Nomad), HdStandIn()});
    const struct {
        const char* device;
        CLSID clsid;
    } cases[] = {{"Orvel Nomad", orvel::sim::CLSID_OrvelDemoCamera},
                 {"HD Capture Source", orvel::sim::CLSID_HdCaptureSource}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, c.device, filter));
        CLSID clsid{};
        ASSERT_HRESULT_SUCCEEDED(filter->GetClassID(&clsid));
        EXPECT_TRUE(clsid == c.clsid);
    }
}

// Leaves the registry listing behind the configuration on purpose: "Orvel Garnet" is still
// registered, so the refusal has to come from the binding, which looks at the current
// configuration.
TEST_F(StandInEnumeration, AnInstanceNoLongerConfiguredCannotBeBound)
{
    Configure({Preset(DevicePreset::Nomad), Preset(DevicePreset::Garnet)});
    // The configuration changes, the registration is not run again.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({Preset(DevicePreset::Nomad)}));
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(Bind(CLSID_VideoInputDeviceCategory, "Orvel Garnet", filter), kNotConnected);
    // The camera that is still configured binds as before, so the refusal above is tied to the one
    // instance.
    EXPECT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, "Orvel Nomad", filter));
}

//---------------------------------------------------------------------------
// The bridge

using StandInBridge = StandInTest;

TEST_F(StandInBridge, EepromHoldsTheConfiguredIdentity)
{
    const std::vector<StandInConfig> configs = EveryKind();
    Configure(configs);
    for (const StandInConfig& config : configs) {
        // The HD filter has no bridge and some bridges have no EEPROM, so there is nothing to read
        // from these.
        if (!config.HasBridge() || !config.hasEeprom)
            continue;
        SCOPED_TRACE(config.name);
        ComPtr<IBridgeControl> bridge = BindBridge(config.ListedName());
        ASSERT_TRUE(bridge);
        ASSERT_EQ(Select(bridge.Get(), 0xA0), S_OK);
        std::vector<uint8_t> bytes;
        // Reads four bytes from register 4 on. For the custom camera they are 0x34, 0x12, 0x78,
        // 0x56, which the shifts below put together as 0x1234 and 0x5678.
        ASSERT_EQ(I2cRead(bridge.Get(), 0xA0, 4, 4, bytes), S_OK);
        // Bytes 4..7: vendor and product id, each little-endian.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, config.vendorId);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, config.productId);
    }
}

TEST_F(StandInBridge, BridgeWithoutEepromAnswersTheIdentityProperties)
{
    Configure({Preset(DevicePreset::GenericBridge)});
    ComPtr<IBridgeControl> bridge = BindBridge("USB 2821 Video");
    ASSERT_TRUE(bridge);
    // The failed selection is what tells a caller that there is no EEPROM and that the identity
    // has to come from the properties read next.
    EXPECT_TRUE(FAILED(Select(bridge.Get(), 0xA0)));
    uint32_t value = 0;
    ASSERT_EQ(bridge->GetValue(0x1000, &value), S_OK);
    // Only bit 0x40 of this property and the low byte of the next are checked; the masks leave the
    // other bits free to change.
    EXPECT_EQ(value & 0x40, 0x40u);
    ASSERT_EQ(bridge->GetValue(0x101C, &value), S_OK);
    EXPECT_EQ(value & 0xFF, 0x12u);
}

// Each address is tried on devices that have it and on devices that lack it. The desk model
// answers at 0xA2 where the Nomad does not, and the Nomad at 0x60 where the desk model does not.
TEST_F(StandInBridge, OnlyDevicesOnTheBusCanBeSelected)
{
    Configure(EveryKind());
    struct Case {
        const char* device;
        uint8_t address;
        bool selectable;
    };
    // clang-format off
    const Case cases[] = {
        {"Orvel Nomad", 0x60, true},          {"Orvel Nomad", 0xA0, true},
        {"Orvel Nomad", 0xA2, false},         {"Orvel Desk Garnet", 0xA2, true},
        {"Orvel Desk Garnet", 0x60, false},   {"Orvel Garnet", 0x60, true},
        {"Dazzle DVC100 Video", 0x60, false}, {"Dazzle DVC100 Video", 0xA0, true},
        {"USB 2821 Video", 0xA0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The address is printed in decimal, so 0x60 appears as 96 in a failure message.
        SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.address));
        ComPtr<IBridgeControl> bridge = BindBridge(c.device);
        ASSERT_TRUE(bridge);
        EXPECT_EQ(SUCCEEDED(Select(bridge.Get(), c.address)), c.selectable);
    }
}

// The two cameras differ in the last of the four bytes at register 0x21, 3 against 1. No selection
// comes first, because the address word of the transfer names the device itself.
TEST_F(StandInBridge, PowerWordFollowsTheConfiguration)
{
    Configure({Preset(DevicePreset::Nomad), Preset(DevicePreset::UnderpoweredNomad)});
    const struct {
        const char* device;
        std::vector<uint8_t> powerWord;
    } cases[] = {{"Orvel Nomad", {0, 0, 0, 3}}, {"Underpowered Orvel Nomad", {0, 0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ComPtr<IBridgeControl> bridge = BindBridge(c.device);
        ASSERT_TRUE(bridge);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(I2cRead(bridge.Get(), 0x60, 0x21, 4, bytes), S_OK);
        EXPECT_EQ(bytes, c.powerWord);
    }
}

TEST_F(StandInBridge, DriverCallsAreRecordedInOrder)
{
    Configure({Preset(DevicePreset::Nomad)});
    ComPtr<IBridgeControl> bridge = BindBridge("Orvel Nomad");
    ASSERT_TRUE(bridge);
    // Cleared after binding, so calls made while the camera was being bound do not stand before
    // the ones this test expects.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords("Orvel Nomad"));

    // The results are not checked here because they are part of the expected records below. 0x41
    // is set twice so that the last value can be told from the first.
    SetWord(bridge.Get(), 0x42, 1);
    SetWord(bridge.Get(), 0x43, 1);
    SetWord(bridge.Get(), 0x41, 1);
    SetWord(bridge.Get(), 0x41, 2);
    std::vector<uint8_t> position;
    ASSERT_EQ(I2cRead(bridge.Get(), 0x60, 0x25, 2, position), S_OK);
    ASSERT_EQ(I2cWrite(bridge.Get(), 0x60, 0x84, {0x12, 0x34}), S_OK);
    uint32_t unknown = 0;
    EXPECT_EQ(bridge->GetValue(0x1234, &unknown), E_NOTIMPL);

    const StandInRecords records = orvel::sim::ReadStandInRecords("Orvel Nomad");
    // Each entry is the property, whether it was set, the value and the result. A transfer takes
    // two entries, the address word on 0x1007 and the data on 0x1008. The data entry shows 0 as
    // its value, since its bytes are kept in the transfer records.
    const std::vector<PropertyCall> expectedCalls = {
        {0x42, true, 1, S_OK},
        {0x43, true, 1, S_OK},
        {0x41, true, 1, S_OK},
        {0x41, true, 2, S_OK},
        {0x1007, true, 0x01602502, S_OK},
        {0x1008, false, 0, S_OK},
        {0x1007, true, 0x01608402, S_OK},
        {0x1008, true, 0, S_OK},
        {0x1234, false, 0, E_NOTIMPL},
    };
    EXPECT_EQ(records.propertyCalls, expectedCalls);
    // The read is expected to hold the very bytes the caller received, whatever the position was,
    // so the log and the answer cannot drift apart.
    const std::vector<TransferRecord> expectedTransfers = {
        {0x01602502, false, position, true},
        {0x01608402, true, {0x12, 0x34}, true},
    };
    EXPECT_EQ(records.transfers, expectedTransfers);
    EXPECT_EQ(records.LastValueSet(0x41), 2u);
    // A property the bridge does not know is logged with E_NOTIMPL among the ordinary calls and
    // does not count as unexpected.
    EXPECT_TRUE(records.unexpected.empty());
}

// Property number 0 is a real property on the grabber, so setting it has to succeed and be
// recorded like any other.
TEST_F(StandInBridge, GrabberTakesItsInputMode)
{
    Configure({Preset(DevicePreset::DazzleGrabber)});
    ComPtr<IBridgeControl> bridge = BindBridge("Dazzle DVC100 Video");
    ASSERT_TRUE(bridge);
    EXPECT_EQ(SetWord(bridge.Get(), 0x0000, 3), S_OK);
    EXPECT_EQ(orvel::sim::ReadStandInRecords("Dazzle DVC100 Video").LastValueSet(0x0000), 3u);
}

// State belongs to the named instance and not to the COM object. Two bindings of one name must see
// each other's writes, and a camera of another name must not.
TEST_F(StandInBridge, BindingsOfOneInstanceShareOneCamera)
{
    Configure({Preset(DevicePreset::Nomad), Preset(DevicePreset::PocketNomad)});
    ComPtr<IBaseFilter> first, second, other;
    ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, "Orvel Nomad", first));
    ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, "Orvel Nomad", second));
    ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, "Orvel Pocket Nomad", other));
    // Without two distinct objects the checks below would only show that an object remembers its
    // own writes.
    ASSERT_NE(first.Get(), second.Get());

    // A register written through one binding reads back through the other.
    ASSERT_EQ(I2cWrite(BridgeOf(first.Get()).Get(), 0x60, 0x84, {0x12, 0x34}), S_OK);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(I2cRead(BridgeOf(second.Get()).Get(), 0x60, 0x84, 2, bytes), S_OK);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x12, 0x34}));
    // The other camera still holds zeros in the same register, so the store is not shared between
    // instances.
    ASSERT_EQ(I2cRead(BridgeOf(other.Get()).Get(), 0x60, 0x84, 2, bytes), S_OK);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0x00}));

    // So are the picture controls.
    ComPtr<IAMVideoProcAmp> procAmpFirst, procAmpSecond;
    ASSERT_HRESULT_SUCCEEDED(
        first->QueryInterface(IID_IAMVideoProcAmp, reinterpret_cast<void**>(procAmpFirst.GetAddressOf())));
    ASSERT_HRESULT_SUCCEEDED(
        second->QueryInterface(IID_IAMVideoProcAmp, reinterpret_cast<void**>(procAmpSecond.GetAddressOf())));
    // Set through one binding and read through the other, as with the register above.
    ASSERT_EQ(procAmpFirst->Set(VideoProcAmp_Brightness, 200, VideoProcAmp_Flags_Manual), S_OK);
    LONG value = 0, flags = 0;
    ASSERT_EQ(procAmpSecond->Get(VideoProcAmp_Brightness, &value, &flags), S_OK);
    EXPECT_EQ(value, 200);
}

// One bridge pointer is kept through all steps. Unplugging has to reach a binding that already
// exists, and plugging in has to revive it without a new bind.
TEST_F(StandInBridge, AnUnpluggedInstanceFailsEveryCallUntilPluggedIn)
{
    Configure({Preset(DevicePreset::Nomad)});
    ComPtr<IBridgeControl> bridge = BindBridge("Orvel Nomad");
    ASSERT_TRUE(bridge);
    std::vector<uint8_t> bytes;
    struct Step {
        const char* name;
        bool unplugged;
        HRESULT expected;
    };
    const Step steps[] = {{"plugged in", false, S_OK}, {"unplugged", true, kNotConnected}, {"back", false, S_OK}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Switched by name from outside the bound object, which has to notice the change at its
        // next call.
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged("Orvel Nomad", step.unplugged));
        EXPECT_EQ(Select(bridge.Get(), 0x60), step.expected);
        EXPECT_EQ(I2cRead(bridge.Get(), 0x60, 0x21, 4, bytes), step.expected);
    }
}

// Calls through raw table positions instead of the declared interface, so reordering the
// interface's methods fails here even though every other test would still compile and pass.
TEST_F(StandInBridge, MethodsSitInTheVtablePlacesTheProgramCalls)
{
    Configure({Preset(DevicePreset::GenericBridge)});
    ComPtr<IBridgeControl> bridge = BindBridge("USB 2821 Video");
    ASSERT_TRUE(bridge);
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords("USB 2821 Video"));
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, ULONG, void*);
    // A COM object begins with the pointer to its method table. The first three entries are those
    // of IUnknown, so index 3 is the fourth place. The object is passed by hand as the first
    // argument, and the signature has to match the method, since on 32-bit Windows the callee
    // removes the arguments.
    Method* vtable = *reinterpret_cast<Method**>(bridge.Get());
    uint32_t value = 0;
    // 4th place: nobody's business; 5th: SetValue; 6th: GetValue.
    EXPECT_EQ(vtable[3](bridge.Get(), 0x101C, &value), E_NOTIMPL);
    value = 1;
    EXPECT_EQ(vtable[4](bridge.Get(), 0x43, &value), S_OK);
    // Set back to 0 so that the 0x12 checked below can only come from the call.
    value = 0;
    EXPECT_EQ(vtable[5](bridge.Get(), 0x101C, &value), S_OK);
    EXPECT_EQ(value, 0x12u);

    const StandInRecords records = orvel::sim::ReadStandInRecords("USB 2821 Video");
    // Only the calls in the fifth and sixth places count as property calls. The fourth is logged
    // as unexpected, with places counted from 1 and the property in decimal: 4124 is 0x101C.
    EXPECT_EQ(records.propertyCalls, (std::vector<PropertyCall>{{0x43, true, 1, S_OK}, {0x101C, false, 0x12, S_OK}}));
    EXPECT_EQ(records.unexpected, std::vector<std::string>{"IBridgeControl method 4, property 4124"});
}

//---------------------------------------------------------------------------
// The grabber's crossbar and the HD filter

using StandInCrossbar = StandInTest;

// The crossbar is a filter of its own, in another device category than the grabber's video device,
// and is bound from there.
TEST_F(StandInCrossbar, RoutesAreRecordedForTheGrabber)
{
    Configure({Preset(DevicePreset::DazzleGrabber)});
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(Bind(AM_KSCATEGORY_CROSSBAR, "Dazzle DVC100 Crossbar", filter));
    ComPtr<IAMCrossbar> crossbar;
    ASSERT_HRESULT_SUCCEEDED(
        filter->QueryInterface(IID_IAMCrossbar, reinterpret_cast<void**>(crossbar.GetAddressOf())));
    LONG outputs = 0, inputs = 0;
    ASSERT_EQ(crossbar->get_PinCounts(&outputs, &inputs), S_OK);
    EXPECT_EQ(outputs, 2);
    EXPECT_EQ(inputs, 4);

    // The output comes first, then the input: this connects input 3 to output 0.
    EXPECT_EQ(crossbar->Route(0, 3), S_OK);
    // Starts at -1, which is no input number, so a call that succeeds without filling it in is
    // noticed.
    LONG routed = -1;
    ASSERT_EQ(crossbar->get_IsRoutedTo(0, &routed), S_OK);
    EXPECT_EQ(routed, 3);
    // The audio tuner cannot feed the video decoder.
    EXPECT_TRUE(FAILED(crossbar->Route(0, 1)));

    // The routes are kept under the video device's name, not the crossbar's. The refused route is
    // logged too, with its error, so the records show attempts and not just successes.
    const StandInRecords records = orvel::sim::ReadStandInRecords("Dazzle DVC100 Video");
    EXPECT_EQ(records.routes, (std::vector<CrossbarRouteRecord>{{0, 3, S_OK}, {0, 1, E_INVALIDARG}}));
}

using StandInHd = StandInTest;

TEST_F(StandInHd, PrivateMethodInThe18thPlaceIsRecorded)
{
    Configure({HdStandIn()});
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(Bind(CLSID_VideoInputDeviceCategory, "HD Capture Source", filter));
    // Held as plain IUnknown; everything beyond its three methods is reached through the table
    // below.
    ComPtr<IUnknown> priv;
    ASSERT_HRESULT_SUCCEEDED(
        filter->QueryInterface(orvel::sim::IID_IHdCaptureSourcePrivate, reinterpret_cast<void**>(priv.GetAddressOf())));
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, DWORD, DWORD, DWORD);
    Method* vtable = *reinterpret_cast<Method**>(priv.Get());
    // Index 17 is the eighteenth place, counting the three methods of IUnknown. The three zeros
    // passed here are what the call record must hold.
    EXPECT_EQ(vtable[17](priv.Get(), 0, 0, 0), S_OK);

    StandInRecords records = orvel::sim::ReadStandInRecords("HD Capture Source");
    EXPECT_EQ(records.hdCalls, (std::vector<HdPrivateCallRecord>{{0, 0, 0}}));
    EXPECT_TRUE(records.unexpected.empty());

    // A neighbour of it is recorded as a call nobody should make.
    EXPECT_EQ(vtable[16](priv.Get(), 0, 0, 0), E_NOTIMPL);
    // The records are a copy taken at the time of reading, so they have to be read again after the
    // second call. The list of private calls must not have grown, and the neighbour appears as
    // method 17, which is index 16 counted from 1.
    records = orvel::sim::ReadStandInRecords("HD Capture Source");
    EXPECT_EQ(records.hdCalls, (std::vector<HdPrivateCallRecord>{{0, 0, 0}}));
    EXPECT_EQ(records.unexpected, std::vector<std::string>{"IHdCaptureSourcePrivate method 17"});
}

}  // namespace
