// The screen magnifier's version as the About box writes it.
#include "mainwindow/zoomtext_version.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomTextVersion, EachRangeOfNumbersHasItsOwnForm)
{
    const struct {
        unsigned version;
        const wchar_t* text;
    } cases[] = {
        {0, L""},  // unknown: the box keeps "No info"
        {1, L"v0"},      {800, L"v8"},        {903, L"v9"},        {904, L"v9.04"},     {950, L"v9.50"},
        {999, L"v9.99"}, {1000, L"v1.00.00"}, {1005, L"v1.00.05"}, {9113, L"v9.11.03"}, {10999, L"v10.99.09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(FormatZoomTextVersion(c.version), c.text);
    }
}

TEST(ZoomTextVersion, TheLargestNumberStillFits)
{
    EXPECT_EQ(FormatZoomTextVersion(4294967295u), L"v4294967.29.05");
}

}  // namespace
