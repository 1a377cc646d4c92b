// The video filter as a COM object: identity, interfaces, reference counts,
// pins, states, persistence, aggregation and the DLL's own entry points.
#include "framework/com_ptr_adopt.h"
#include "tests/filter/video_filter_test_util_win.h"
#include "tests/framework/outer_unknown_win.h"

#include <cstring>

namespace orvel::test {
namespace {

using VideoFilterComTest = ComTest;

//---------------------------------------------------------------------------
// Identity and interfaces

TEST_F(VideoFilterComTest, CreatedByClsidAnswersItsInterfacesAndNoOthers)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));

    struct Case {
        const char* name;
        const IID* iid;
        bool supported;
    };
    // IPin and IMemInputPin belong to the pins, which are objects of their own, so the filter has
    // to refuse them even though it owns the pins.
    const Case cases[] = {
        {"IUnknown", &IID_IUnknown, true},
        {"IPersist", &IID_IPersist, true},
        {"IMediaFilter", &IID_IMediaFilter, true},
        {"IBaseFilter", &IID_IBaseFilter, true},
        {"IPersistStream", &IID_IPersistStream, true},
        {"IOrvelVideoFilter", &IID_IOrvelVideoFilter, true},
        {"IAMovieSetup", &IID_IAMovieSetup, true},
        {"IPin", &IID_IPin, false},
        {"IMemInputPin", &IID_IMemInputPin, false},
        {"IMediaSeeking", &IID_IMediaSeeking, false},
        {"IPersistPropertyBag", &IID_IPersistPropertyBag, false},
        {"IClassFactory", &IID_IClassFactory, false},
        {"IQualityControl", &IID_IQualityControl, false},
    };
    // COM promises a stable pointer for IUnknown alone; the other interface pointers of one object
    // may differ from each other. Whether two pointers mean the same object is therefore decided
    // by asking both for IUnknown.
    ComPtr<IUnknown> identity;
    ASSERT_HRESULT_SUCCEEDED(filter.As(&identity));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> answer;
        // Called directly, not through As, so that the exact HRESULT and the raw out pointer can
        // be checked. The ComPtr is new in each round because GetAddressOf does not release what
        // it already holds.
        const HRESULT hr = filter->QueryInterface(*c.iid, reinterpret_cast<void**>(answer.GetAddressOf()));
        if (!c.supported) {
            EXPECT_EQ(E_NOINTERFACE, hr);
            // A refused QueryInterface must leave null behind, or a caller that only looks at the
            // pointer would use and release something it never got.
            EXPECT_EQ(nullptr, answer.Get());
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        // Every interface reaches every other and has the same identity.
        for (const Case& other : cases) {
            // The seven supported interfaces give 49 pairs, the query for an interface from itself
            // included. This is COM's rule that queries are reflexive, symmetric and transitive.
            if (!other.supported)
                continue;
            SCOPED_TRACE(other.name);
            ComPtr<IUnknown> reached;
            EXPECT_EQ(S_OK, answer->QueryInterface(*other.iid, reinterpret_cast<void**>(reached.GetAddressOf())));
        }
        ComPtr<IUnknown> sameIdentity;
        ASSERT_HRESULT_SUCCEEDED(answer.As(&sameIdentity));
        EXPECT_EQ(identity.Get(), sameIdentity.Get());
    }
}

// IBaseFilter and IPersistStream both derive from IPersist, so GetClassID can be reached through
// two separate vtables. Both paths have to name the same class.
TEST_F(VideoFilterComTest, ClassIdIsTheFiltersForBaseFilterAndPersistStream)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(filter.As(&persist));
    // Starting from GUID_NULL makes a call that returns S_OK without writing the result fail the
    // comparison below.
    CLSID fromFilter = GUID_NULL;
    CLSID fromPersist = GUID_NULL;
    EXPECT_EQ(S_OK, filter->GetClassID(&fromFilter));
    EXPECT_EQ(S_OK, persist->GetClassID(&fromPersist));
    EXPECT_EQ(CLSID_OrvelVideoFilter, fromFilter);
    EXPECT_EQ(CLSID_OrvelVideoFilter, fromPersist);
    EXPECT_EQ(E_POINTER, filter->GetClassID(nullptr));
}

// Counts the filter's references as objects are taken from it: 1 after creation, 2 with the pin
// enumerator, 3 with a pin, 4 with the cloned enumerator and 5 with the media type enumerator. The
// exact numbers matter, since one reference too many keeps the filter alive for good and one too
// few destroys it under its user.
TEST_F(VideoFilterComTest, ReferenceCountsFollowEnumeratorsAndPinsAndLastReleaseIsZero)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    EXPECT_EQ(1u, RefCount(filter.Get()));

    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, filter->EnumPins(&pins));
    EXPECT_EQ(2u, RefCount(filter.Get())) << "the enumerator holds the filter";
    // The enumerator has a count of its own, unlike a pin, whose AddRef and Release go to the
    // filter. That is why the pin below reports the filter's 3 rather than 1.
    EXPECT_EQ(1u, RefCount(pins.Get()));

    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, pins->Next(1, &pin, nullptr));
    EXPECT_EQ(3u, RefCount(filter.Get())) << "a pin's reference is the filter's";
    EXPECT_EQ(3u, RefCount(pin.Get()));

    ComPtr<IEnumPins> clone;
    ASSERT_EQ(S_OK, pins->Clone(&clone));
    EXPECT_EQ(4u, RefCount(filter.Get()));

    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, pin->EnumMediaTypes(&types));
    EXPECT_EQ(5u, RefCount(filter.Get())) << "a type enumerator holds its pin";

    // Each object gives back its reference to the filter when it goes, which leaves the creator's
    // alone.
    types.Reset();
    clone.Reset();
    pin.Reset();
    pins.Reset();
    EXPECT_EQ(1u, RefCount(filter.Get()));
    // Detach hands the last reference over without releasing it, so the explicit Release is the
    // final one and its result can be read. With Get instead, the ComPtr would release a destroyed
    // filter at the end of the test.
    EXPECT_EQ(0u, filter.Detach()->Release());
}

TEST_F(VideoFilterComTest, PinsAreXFormInAndXFormOut)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));

    struct Case {
        const wchar_t* name;
        PIN_DIRECTION direction;
        bool memInput;
    };
    const Case cases[] = {
        {L"XForm In", PINDIR_INPUT, true},
        {L"XForm Out", PINDIR_OUTPUT, false},
    };

    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, filter->EnumPins(&pins));
    // Raw pointers, because Next fills a plain array. It is asked for one more pin than exists, so
    // it must return S_FALSE, report 2 and leave the enumerator at its end.
    IPin* fetched[3] = {};
    ULONG count = 0;
    EXPECT_EQ(S_FALSE, pins->Next(3, fetched, &count));
    ASSERT_EQ(2u, count);
    for (ULONG i = 0; i < count; ++i) {
        // The table is indexed by position, so the order of enumeration is checked as well: input
        // first, output second.
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "pin " << i);
        ComPtr<IPin> pin;
        // Next returned this pin with a reference that the caller owns; the ComPtr takes it over,
        // so that it is released on every way out of the loop body.
        orvel::com::Adopt(pin, fetched[i]);
        PIN_INFO info{};
        ASSERT_EQ(S_OK, pin->QueryPinInfo(&info));
        EXPECT_STREQ(c.name, info.achName);
        EXPECT_EQ(c.direction, info.dir);
        EXPECT_EQ(filter.Get(), info.pFilter);
        // QueryPinInfo returns the filter with an added reference. Without this Release the filter
        // would outlive the test.
        info.pFilter->Release();

        // The id is allocated by the pin and owned by the caller. It is freed only after FindPin
        // has used it to lead back to the very same pin object.
        LPWSTR id = nullptr;
        ASSERT_EQ(S_OK, pin->QueryId(&id));
        EXPECT_STREQ(c.name, id);
        ComPtr<IPin> found;
        EXPECT_EQ(S_OK, filter->FindPin(id, &found));
        EXPECT_EQ(pin.Get(), found.Get());
        ::CoTaskMemFree(id);

        ComPtr<IMemInputPin> memInput;
        // Samples are delivered to the input pin through IMemInputPin; an output pin receives none
        // and must refuse the interface.
        EXPECT_EQ(c.memInput ? S_OK : E_NOINTERFACE,
                  pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(memInput.GetAddressOf())));
        // Sharing the filter's reference count does not make a pin part of the filter's identity:
        // it must not answer for the filter's interfaces.
        ComPtr<IBaseFilter> notAPin;
        EXPECT_EQ(E_NOINTERFACE,
                  pin->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(notAPin.GetAddressOf())));

        ComPtr<IPin> peer;
        EXPECT_EQ(VFW_E_NOT_CONNECTED, pin->ConnectedTo(&peer));
        EXPECT_EQ(nullptr, peer.Get());
    }

    ComPtr<IPin> missing;
    EXPECT_EQ(VFW_E_NOT_FOUND, filter->FindPin(L"Capture", &missing));
    EXPECT_EQ(nullptr, missing.Get());

    // Skip and Reset walk the same two pins.
    ASSERT_EQ(S_OK, pins->Reset());
    // Reset is needed first, since the Next call above used up both pins. Skipping one then leaves
    // one, so a skip of two falls short and returns S_FALSE.
    EXPECT_EQ(S_OK, pins->Skip(1));
    EXPECT_EQ(S_FALSE, pins->Skip(2));
}

// No pin is connected here, so every change of state has to be complete when the call returns:
// GetState with a timeout of 0 must answer S_OK and not report a change still under way.
TEST_F(VideoFilterComTest, StateMachineStopPauseRunStop)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));

    struct Step {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets the table
        // hold the calls themselves.
        HRESULT (*op)(IBaseFilter*);
        FILTER_STATE expected;
    };
    // clang-format off
    const Step steps[] = {
        {"Stop", [](IBaseFilter* f) { return f->Stop(); }, State_Stopped},
        {"Pause", [](IBaseFilter* f) { return f->Pause(); }, State_Paused},
        {"Run", [](IBaseFilter* f) { return f->Run(0); }, State_Running},
        {"Pause", [](IBaseFilter* f) { return f->Pause(); }, State_Paused},
        {"Stop", [](IBaseFilter* f) { return f->Stop(); }, State_Stopped},
        {"Run from Stop", [](IBaseFilter* f) { return f->Run(0); }, State_Running},
        {"Stop", [](IBaseFilter* f) { return f->Stop(); }, State_Stopped},
    };
    // clang-format on
    FILTER_STATE state = State_Running;
    // The variable starts as State_Running, so the check for State_Stopped shows that GetState
    // really wrote it.
    ASSERT_EQ(S_OK, filter->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
    // The sequence includes Stop on a filter already stopped and Run without a Pause before it;
    // both must succeed like the usual steps.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(S_OK, step.op(filter.Get()));
        EXPECT_EQ(S_OK, filter->GetState(0, &state));
        EXPECT_EQ(step.expected, state);
    }
    EXPECT_EQ(E_POINTER, filter->GetState(0, nullptr));
}

TEST_F(VideoFilterComTest, ReferenceClockAndGraphAreKept)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IReferenceClock> clock;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                                                reinterpret_cast<void**>(clock.GetAddressOf())));
    ComPtr<IReferenceClock> got;
    // Having no clock is a valid state: the call succeeds and gives null.
    EXPECT_EQ(S_OK, filter->GetSyncSource(&got));
    EXPECT_EQ(nullptr, got.Get());
    EXPECT_EQ(S_OK, filter->SetSyncSource(clock.Get()));
    EXPECT_EQ(S_OK, filter->GetSyncSource(&got));
    EXPECT_EQ(clock.Get(), got.Get());
    EXPECT_EQ(S_OK, filter->SetSyncSource(nullptr));

    TestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.Create());
    ASSERT_HRESULT_SUCCEEDED(graph.Add(filter.Get(), L"Under test"));
    FILTER_INFO info{};
    ASSERT_EQ(S_OK, filter->QueryFilterInfo(&info));
    EXPECT_STREQ(L"Under test", info.achName);
    ASSERT_NE(nullptr, info.pGraph);
    // QueryFilterInfo adds a reference to the graph it returns. Left unreleased, it would keep the
    // graph alive, and with it the filter that the graph holds.
    info.pGraph->Release();
}

//---------------------------------------------------------------------------
// Control interface

TEST_F(VideoFilterComTest, SettingsBlockStartsAtTheCreationValuesAndStaysPut)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IOrvelVideoFilter> control = ControlOf(filter.Get());
    ASSERT_NE(nullptr, control.Get());
    FilterSettings* first = nullptr;
    FilterSettings* second = nullptr;
    ASSERT_EQ(S_OK, control->GetSettingsBlock(&first));
    ASSERT_EQ(S_OK, control->GetSettingsBlock(&second));
    ASSERT_NE(nullptr, first);
    // Callers may keep the pointer and write through it at any time, so the block must not move or
    // be handed out as a copy between calls.
    EXPECT_EQ(first, second);
    // A default-constructed FilterSettings is the yardstick, so a changed default in the struct
    // has to reach a new filter as well.
    const FilterSettings defaults;
    ExpectSameSettings(defaults, *first);
    EXPECT_EQ(S_OK, control->ApplySettings());
    EXPECT_EQ(E_POINTER, control->GetSettingsBlock(nullptr));
}

//---------------------------------------------------------------------------
// Persistence

TEST_F(VideoFilterComTest, PersistentStateIs35BytesAfterTheVersionAndRoundTrips)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    // This points into the filter itself. The values below are written straight into its settings
    // block, and ApplySettings then puts them into effect.
    FilterSettings* s = SettingsOf(filter.Get());
    ASSERT_NE(nullptr, s);
    s->negative = 1;
    s->twoColour = 1;
    const uint8_t low[3] = {41, 240, 110};
    const uint8_t high[3] = {210, 16, 146};
    std::memcpy(s->lowColour, low, 3);
    std::memcpy(s->highColour, high, 3);
    s->threshold = 1;
    s->thresholdLow = 60;
    s->thresholdHigh = 180;
    s->interlaced = 1;
    // Four different bytes, so that a wrong byte order or a field shifted by one shows in the
    // stored value.
    s->debugOutput = 0x01020304;
    s->rotation = 2;
    ASSERT_EQ(S_OK, ControlOf(filter.Get())->ApplySettings());

    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(filter.As(&persist));
    ULARGE_INTEGER max{};
    ASSERT_EQ(S_OK, persist->GetSizeMax(&max));
    // Four bytes of version come before the 35 of settings; the stream below must hold exactly
    // these 39.
    EXPECT_EQ(4u + 35u, max.QuadPart);

    ComPtr<IStream> stream;
    // TRUE makes the stream own its memory and free it on the last release, so the handle fetched
    // below is only borrowed and must not be freed here.
    ASSERT_HRESULT_SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ASSERT_EQ(S_OK, persist->Save(stream.Get(), TRUE));

    // The bytes as stored.
    STATSTG stat{};
    ASSERT_HRESULT_SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME));
    ASSERT_EQ(39u, stat.cbSize.QuadPart);
    HGLOBAL memory = nullptr;
    ASSERT_HRESULT_SUCCEEDED(::GetHGlobalFromStream(stream.Get(), &memory));
    const auto* raw = static_cast<const uint8_t*>(::GlobalLock(memory));
    // Copied while the memory is locked, since the raw pointer may not be used after the unlock.
    const std::vector<uint8_t> bytes(raw, raw + 39);
    ::GlobalUnlock(memory);
    // Offsets are written as 4 for the version plus the place in the settings. The 32-bit fields
    // there start at 3, 7, 19, 27 and 31, so they are not aligned and are read byte by byte; the
    // last one ends at 31 + 4 = 35.
    struct Field {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // clang-format off
    const Field fields[] = {
        {"version", 0, 0},           {"negative", 4 + 3, 1},      {"twoColour", 4 + 7, 1},
        {"threshold", 4 + 19, 1},    {"interlaced", 4 + 27, 1},   {"debugOutput", 4 + 31, 0x01020304},
    };
    // clang-format on
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.value, Le32(bytes, f.offset));
    }
    // The end is exclusive: places 11 to 16 hold the three bytes of the low colour, then the three
    // of the high one.
    const std::vector<uint8_t> colours(bytes.begin() + 4 + 11, bytes.begin() + 4 + 17);
    EXPECT_EQ((std::vector<uint8_t>{41, 240, 110, 210, 16, 146}), colours);
    EXPECT_EQ(60, bytes[4 + 23]);
    EXPECT_EQ(180, bytes[4 + 24]);
    // With these seven bytes every one of the 35 is accounted for, and none of them carries the
    // rotation. They must be zero so that equal settings always give equal streams.
    for (size_t filler : {0u, 1u, 2u, 17u, 18u, 25u, 26u}) {
        SCOPED_TRACE(testing::Message() << "filler byte " << filler);
        EXPECT_EQ(0, bytes[4 + filler]);
    }

    // Into a fresh filter: the same settings, except the rotation.
    ComPtr<IBaseFilter> fresh;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(fresh));
    ComPtr<IPersistStream> freshPersist;
    ASSERT_HRESULT_SUCCEEDED(fresh.As(&freshPersist));
    const LARGE_INTEGER zero{};
    // Save left the position behind the last byte; without going back, Load would find nothing to
    // read.
    ASSERT_HRESULT_SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, nullptr));
    ASSERT_EQ(S_OK, freshPersist->Load(stream.Get()));
    // The rotation of 2 set above is not stored, so a fresh filter keeps its initial 0. All other
    // fields must match.
    FilterSettings expected = *s;
    expected.rotation = 0;
    ExpectSameSettings(expected, *SettingsOf(fresh.Get()));
}

// Carries the call to the thread and its results back. The interface pointers are borrowed: the
// test holds the references until the thread has ended. Both results start as E_FAIL, so a call
// that was never made cannot pass for a success.
struct Work {
    IOrvelVideoFilter* control;
    IPersistStream* persist;
    IStream* stream;
    HRESULT applied = E_FAIL;
    HRESULT loaded = E_FAIL;
};

// A thread's stack as the program's threads have it (1 MiB), of which the
// work below finds only about 380 KiB left: less than the level tables.
constexpr SIZE_T kThreadStack = 1024 * 1024;
constexpr size_t kStackInUse = 640 * 1024;

// Must not be inlined, so that the large array has a stack frame of its own, which is in place
// before either call is made.
__attribute__((noinline)) void ApplyAndLoadDeep(Work* w)
{
    // Volatile, so that the writes below really happen and the array is not optimised away, which
    // would leave the calls nearly the whole stack.
    volatile uint8_t inUse[kStackInUse];
    inUse[0] = 1;
    inUse[kStackInUse - 1] = 1;
    w->applied = w->control->ApplySettings();
    w->loaded = w->persist->Load(w->stream);
    // Reading both ends again after the calls keeps the array in use until they have returned. The
    // sum is 1 + 1 = 2 unless something has overwritten the array, and then the result turns into
    // a failure.
    w->applied = inUse[0] + inUse[kStackInUse - 1] == 2 ? w->applied : E_UNEXPECTED;
}

DWORD WINAPI ApplyAndLoad(void* parameter)
{
    ApplyAndLoadDeep(static_cast<Work*>(parameter));
    return 0;
}

// The program applies settings from its UI thread and loads them from
// wherever it restores a graph; the level tables are about 520 KiB, so
// neither call may build them on the caller's stack. Run both where much of
// the thread's stack is already taken: building the tables there would
// overflow it.
TEST_F(VideoFilterComTest, ApplyAndLoadLeaveTheCallersStackAlone)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(filter.As(&persist));
    ComPtr<IStream> stream;
    ASSERT_HRESULT_SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    // Saving here gives the thread a valid stream to load; rewinding it now means that the thread
    // needs nothing but the Load call.
    ASSERT_EQ(S_OK, persist->Save(stream.Get(), TRUE));
    const LARGE_INTEGER zero{};
    ASSERT_HRESULT_SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, nullptr));

    const ComPtr<IOrvelVideoFilter> control = ControlOf(filter.Get());
    ASSERT_NE(nullptr, control.Get());
    Work work{control.Get(), persist.Get(), stream.Get()};
    // Without STACK_SIZE_PARAM_IS_A_RESERVATION the size would only be the part committed at
    // first, and the reserve would come from the executable's header. That may be larger than 1
    // MiB, and the test would then prove nothing.
    HANDLE thread =
        ::CreateThread(nullptr, kThreadStack, ApplyAndLoad, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(nullptr, thread);
    // A stack overflow in the thread would end the whole test process instead of failing a check
    // here. The results may be read only after this wait, as the thread writes them without a
    // lock.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 30000));
    DWORD exitCode = STILL_ACTIVE;
    ::GetExitCodeThread(thread, &exitCode);
    ::CloseHandle(thread);
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(S_OK, work.applied);
    EXPECT_EQ(S_OK, work.loaded);
}

//---------------------------------------------------------------------------
// Aggregation

TEST_F(VideoFilterComTest, AggregatedFilterDelegatesToItsOuterObject)
{
    OuterUnknown outer;
    ComPtr<IUnknown> wrongInterface;
    // An aggregated object may be created only through IUnknown, because the outer object needs
    // the inner one's own, non-delegating IUnknown to control its lifetime. Asking for another
    // interface must fail.
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              ::CoCreateInstance(CLSID_OrvelVideoFilter, &outer, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                 reinterpret_cast<void**>(wrongInterface.GetAddressOf())));
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_OrvelVideoFilter, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&outer.inner)));
    {
        // The block ends the life of both ComPtrs before the counts are checked. Their references
        // are held on the outer object, so they also have to go before the inner one is released.
        ComPtr<IOrvelVideoFilter> control;
        ASSERT_EQ(S_OK, outer.QueryInterface(IID_IOrvelVideoFilter, reinterpret_cast<void**>(control.GetAddressOf())));
        EXPECT_EQ(2u, outer.refs) << "the interface's reference is the outer object's";
        ComPtr<IUnknown> identity;
        ASSERT_EQ(S_OK, control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())));
        // Seen through any of its interfaces the filter must pass for the outer object, so a query
        // for IUnknown leads there and not to outer.inner.
        EXPECT_EQ(static_cast<IUnknown*>(&outer), identity.Get());
    }
    EXPECT_EQ(1u, outer.refs);
    // outer.inner is the only reference to the filter's own count, so releasing it returns 0 and
    // destroys the filter.
    EXPECT_EQ(0u, outer.inner->Release());
}

//---------------------------------------------------------------------------
// Self-registration through the filter

TEST_F(VideoFilterComTest, MovieSetupRegistersTheFilterAsTheDllDoes)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IAMovieSetup> setup;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IAMovieSetup, reinterpret_cast<void**>(setup.GetAddressOf())));
    // Registering again rewrites the same entries; the class stays creatable.
    EXPECT_EQ(S_OK, setup->Register());
    ComPtr<IBaseFilter> another;
    EXPECT_EQ(S_OK, CreateVideoFilter(another));
    wchar_t value[64] = {};
    // One character is held back from the 64, which leaves 126 of the 128 bytes, so the zeroed
    // array stays terminated whatever is read.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    EXPECT_EQ(ERROR_SUCCESS,
              ::RegGetValueW(HKEY_CLASSES_ROOT, L"CLSID\\{2C246204-78C1-47DD-8899-A5BBADC7BAE8}\\InprocServer32",
                             L"ThreadingModel", RRF_RT_REG_SZ, nullptr, value, &bytes));
    // "Both" lets the class be created directly in single-threaded and multithreaded apartments
    // alike, without a proxy between caller and filter.
    EXPECT_STREQ(L"Both", value);
}

//---------------------------------------------------------------------------
// The DLL's entry points, called directly

class VideoFilterDllTest : public ComTest {
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        wchar_t path[MAX_PATH];
        // A null module means the running executable, so the DLL is looked for next to the test
        // program, whatever the current directory is.
        const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        ASSERT_GT(length, 0u);
        std::wstring dll(path, length);
        // Keeps the path up to and including its last separator: "C:\t\a.exe" gives "C:\t\", to
        // which the DLL's name is added.
        dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"OrvelVideoFilter.dll";
        module_ = ::LoadLibraryW(dll.c_str());
        ASSERT_NE(nullptr, module_);
        // The cast goes by way of void* because compilers warn about a direct cast between unlike
        // function pointer types.
        getClassObject_ = reinterpret_cast<decltype(getClassObject_)>(
            reinterpret_cast<void*>(::GetProcAddress(module_, "DllGetClassObject")));
        canUnloadNow_ = reinterpret_cast<decltype(canUnloadNow_)>(
            reinterpret_cast<void*>(::GetProcAddress(module_, "DllCanUnloadNow")));
        ASSERT_NE(nullptr, getClassObject_);
        ASSERT_NE(nullptr, canUnloadNow_);
    }
    void TearDown() override
    {
        // Google Test calls TearDown even after a failed assertion in SetUp, so the module may
        // never have been loaded. It is freed before the base class undoes its own set-up, the
        // reverse of the order in SetUp.
        if (module_)
            ::FreeLibrary(module_);
        ComTest::TearDown();
    }

    HMODULE module_ = nullptr;
    // Both pointers lead into the DLL's code and are valid only while module_ is loaded.
    HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
};

// DllCanUnloadNow must answer S_FALSE while a factory, a filter or a server lock exists, because
// COM may unload the DLL on S_OK and any later call would run into missing code. Each of the three
// is tried as the sole reason.
TEST_F(VideoFilterDllTest, ClassObjectCreatesFiltersAndUnloadWaitsForThem)
{
    ComPtr<IClassFactory> unknownClass;
    // An interface id stands in for a class id here: it is a valid GUID, but not one of a class
    // that the DLL offers.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              getClassObject_(IID_IPersist, IID_IClassFactory, reinterpret_cast<void**>(unknownClass.GetAddressOf())));
    EXPECT_EQ(nullptr, unknownClass.Get());

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, getClassObject_(CLSID_OrvelVideoFilter, IID_IClassFactory,
                                    reinterpret_cast<void**>(factory.GetAddressOf())));
    EXPECT_EQ(S_FALSE, canUnloadNow_()) << "a factory is alive";

    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    ComPtr<IPin> notSupported;
    // A creation that fails at the interface query must also destroy the half-made filter. One
    // left behind would still be counted, and the S_OK expected after the reset of the real filter
    // would not come.
    EXPECT_EQ(E_NOINTERFACE,
              factory->CreateInstance(nullptr, IID_IPin, reinterpret_cast<void**>(notSupported.GetAddressOf())));
    factory.Reset();
    EXPECT_EQ(S_FALSE, canUnloadNow_()) << "a filter is alive";
    filter.Reset();
    EXPECT_EQ(S_OK, canUnloadNow_());

    ASSERT_EQ(S_OK, getClassObject_(CLSID_OrvelVideoFilter, IID_IClassFactory,
                                    reinterpret_cast<void**>(factory.GetAddressOf())));
    // The lock must outlast the factory it was set through, so the factory is released before the
    // answer is checked.
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    factory.Reset();
    EXPECT_EQ(S_FALSE, canUnloadNow_()) << "the server is locked";
    ASSERT_EQ(S_OK, getClassObject_(CLSID_OrvelVideoFilter, IID_IClassFactory,
                                    reinterpret_cast<void**>(factory.GetAddressOf())));
    // The lock belongs to the server and not to one factory, so a newly fetched factory can undo
    // what the earlier one did.
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    factory.Reset();
    EXPECT_EQ(S_OK, canUnloadNow_());
}

}  // namespace
}  // namespace orvel::test
