// Binding a device by its name: what the caller learns when nothing binds.
#include "framework/dshow/device_monikers.h"

#include <gtest/gtest.h>

#include <string>

namespace orvel::test {
namespace {

using Microsoft::WRL::ComPtr;

// COM for the test thread, or none at all.
class Apartment {
public:
    explicit Apartment(bool initialise) : initialised_(initialise && SUCCEEDED(::CoInitialize(nullptr))) {}
    ~Apartment()
    {
        if (initialised_)
            ::CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    bool Initialised() const { return initialised_; }

private:
    const bool initialised_;
};

TEST(BindDevice, AnEnumeratorThatCannotBeCreatedGivesItsOwnStatus)
{
    // Without an apartment on the thread (and none in the process that it
    // could join) the system's device enumerator cannot be created; a
    // device that is not there is another answer.
    const struct {
        const char* name;
        bool com;
        const wchar_t* device;
        HRESULT expected;
    } cases[] = {
        {"no apartment on the thread", false, L"", CO_E_NOTINITIALIZED},
        {"no device of the name", true, L"No Such Camera At All", VFW_E_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Apartment apartment(c.com);
        ASSERT_EQ(apartment.Initialised(), c.com);
        for (dshow::NameMatch match : {dshow::NameMatch::Whole, dshow::NameMatch::Prefix}) {
            ComPtr<IBaseFilter> filter;
            std::wstring bound = L"unchanged";
            EXPECT_EQ(dshow::BindDevice(CLSID_VideoInputDeviceCategory, c.device, match, filter, &bound), c.expected);
            EXPECT_EQ(filter, nullptr);
            EXPECT_EQ(bound, L"unchanged");
        }
    }
}

}  // namespace
}  // namespace orvel::test
