// The fixture of the ZoomText client's tests: a ZoomText stand-in started
// per test (or per row), with the installations and records of earlier
// runs forgotten.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "magnifier/split_screen_state.h"
#include "sim/zoomtext_stand_in_registry_win.h"
#include "tests/magnifier/zoomtext_stand_in_process_win.h"

namespace magnifier_test {

inline constexpr uint32_t kProcessId = 0x1234;
inline constexpr uint32_t kThreadId = 0x5678;
inline constexpr uint32_t kUnset = 0xDEADBEEF;
// A ZoomText whose camera feature works on every Windows (9.12).
inline constexpr wchar_t kRecentZoomText[] = L"--version 090C0000";

class ZoomTextClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        orvel::sim::RemoveZoomTextInstallations();
        orvel::sim::ResetZoomTextStandInRecords();
    }
    void TearDown() override
    {
        if (standIn_)
            standIn_->Kill();
        standIn_.reset();
        orvel::sim::RemoveZoomTextInstallations();
    }

    void StartStandIn(const std::wstring& options)
    {
        if (standIn_)
            standIn_->Kill();
        standIn_ = std::make_unique<ZoomTextStandInProcess>(options);
        ASSERT_TRUE(standIn_->Start()) << "zoomtext-stand-in " << testing::PrintToString(options);
        // The records of this start only.
        orvel::sim::ResetZoomTextStandInRecords();
    }
    void StopStandIn()
    {
        ASSERT_TRUE(standIn_);
        EXPECT_EQ(standIn_->Stop(), 0u);
        standIn_.reset();
    }

    static ZoomTextSplitRequest Request(int32_t position, Rect area = {})
    {
        ZoomTextSplitRequest request;
        request.processId = kProcessId;
        request.position = position;
        request.cameraArea = area;
        return request;
    }
    static Rect Screen() { return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

    std::unique_ptr<ZoomTextStandInProcess> standIn_;
};

}  // namespace magnifier_test
