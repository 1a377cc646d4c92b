// Shared pieces of the tests on our DirectShow base: COM for the test
// thread and frames with every byte value.
#pragma once

#include "tests/framework/dshow/dshow_test_filters_win.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

namespace orvel::test {

using Microsoft::WRL::ComPtr;

// COM in a multithreaded apartment for each test, so that the streaming
// threads and the graph's own threads never wait for this thread to pump
// messages.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
    void TearDown() override { ::CoUninitialize(); }
};

// A frame of width x height packed pixels whose bytes run through every
// value in an order that differs from frame to frame (`seed`).
inline std::vector<uint8_t> MakeFrame(int32_t width, int32_t height, uint32_t seed)
{
    std::vector<uint8_t> frame(static_cast<size_t>(width) * 2 * static_cast<size_t>(height));
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : frame) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return frame;
}

}  // namespace orvel::test
