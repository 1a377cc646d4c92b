/*
 * Checks a result type that carries a message id and an optional status, the report line built
 * from it, the macros that return early on failure, and the packing of a four-part file version.
 * Most tests walk a table of cases in one loop, and SCOPED_TRACE marks which row failed. The
 * early-return test runs the macros inside small member functions of a probe, which records
 * whether control got past the macro. The tests share no state and can run in any order.
 */
#include "common/op_result.h"

#include <gtest/gtest.h>

#include "app/file_version.h"

namespace {

TEST(OpResult, StatusDecidesSuccess)
{
    EXPECT_TRUE(OpResult().IsOk());
    EXPECT_TRUE(OpResult(111, 0).IsOk()) << "a message with status 0 is success and never reported";
    EXPECT_EQ(OpResult(111, 0).MessageId(), 0u);

    const OpResult withStatus(111, 0x80040216u);
    EXPECT_FALSE(withStatus.IsOk());
    EXPECT_TRUE(withStatus.HasStatus());
    EXPECT_EQ(withStatus.MessageId(), 111u);

    // A result built from a message id alone is a failure. Code() then holds kNoStatus, which
    // keeps "no status known" apart from status 0, which means success.
    const OpResult withoutStatus(115);
    EXPECT_FALSE(withoutStatus.IsOk());
    EXPECT_FALSE(withoutStatus.HasStatus());
    EXPECT_EQ(withoutStatus.Code(), OpResult::kNoStatus);
}

TEST(OpResult, ReportTextShowsTheSymbolicNameOnlyForASystemStatus)
{
    struct Case {
        const char* name;
        OpResult result;
        const wchar_t* expected;
    } cases[] = {
        {"system status", OpResult(111, 0x80040216u), L"Error: No device. (VFW_E_NOT_FOUND)"},
        {"no status", OpResult(111), L"Error: No device."},
        {"unknown status", OpResult(111, 0x8123ABCDu), L"Error: No device. (Unknown)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a status is also given a name here, L"Unknown". Its expected text has no
        // parentheses, so FormatReportText must decide from the result and not from the name.
        const wchar_t* name = c.result.Code() == 0x80040216u ? L"VFW_E_NOT_FOUND" : L"Unknown";
        EXPECT_EQ(FormatReportText(L"Error", L"No device.", c.result, name), c.expected);
    }
}

// The early returns: what comes back, and whether the rest of the function
// still ran.
struct EarlyReturnProbe {
    // Set only behind the macro, so false after a call means that the macro left the function.
    bool reachedEnd = false;

    OpResult OnStatus(int32_t status)
    {
        RETURN_OP_IF_FAILED(status, 111);
        reachedEnd = true;
        return OpResult::Success();
    }
    OpResult OnCondition(bool failed)
    {
        RETURN_OP_IF(failed, 112);
        reachedEnd = true;
        return OpResult::Success();
    }
    OpResult OnResult(OpResult inner)
    {
        RETURN_IF_NOT_OK(inner);
        reachedEnd = true;
        return OpResult::Success();
    }
};

TEST(OpResult, EarlyReturnsPassFailuresUpAndLetSuccessThrough)
{
    // clang-format off
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the probe
        // as an argument.
        OpResult (*run)(EarlyReturnProbe&);
        OpResult expected;
        bool reachesEnd;
    } cases[] = {
        {"failed HRESULT", [](EarlyReturnProbe& p) { return p.OnStatus(static_cast<int32_t>(0x80004005u)); },
         OpResult(111, 0x80004005u), false},
        {"S_FALSE is no failure", [](EarlyReturnProbe& p) { return p.OnStatus(1); }, OpResult::Success(), true},
        {"S_OK", [](EarlyReturnProbe& p) { return p.OnStatus(0); }, OpResult::Success(), true},
        {"condition holds", [](EarlyReturnProbe& p) { return p.OnCondition(true); }, OpResult(112), false},
        {"condition fails", [](EarlyReturnProbe& p) { return p.OnCondition(false); }, OpResult::Success(), true},
        {"inner failure unchanged", [](EarlyReturnProbe& p) { return p.OnResult(OpResult(113, 0x80070057u)); },
         OpResult(113, 0x80070057u), false},
        {"inner failure without status", [](EarlyReturnProbe& p) { return p.OnResult(OpResult(114)); },
         OpResult(114), false},
        {"inner success", [](EarlyReturnProbe& p) { return p.OnResult(OpResult::Success()); },
         OpResult::Success(), true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing resets reachedEnd, so each row needs a fresh probe; a shared one would stay true
        // after the first success.
        EarlyReturnProbe probe;
        EXPECT_EQ(c.run(probe), c.expected);
        EXPECT_EQ(probe.reachedEnd, c.reachesEnd);
    }
}

TEST(FileVersion, PacksEachPartIntoOneByte)
{
    struct Case {
        uint32_t major, minor, build, revision, packed;
    } cases[] = {
        {2, 5, 9, 0, 0x02050900u},
        {1, 0, 0, 0, 0x01000000u},
        {0x1FF, 0x102, 0x2003, 0xFF04, 0xFF020304u},  // only the low 8 bits of each part count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        // In the last row 0x1FF gives FF, 0x102 gives 02, 0x2003 gives 03 and 0xFF04 gives 04,
        // joined with major in the top byte.
        EXPECT_EQ(PackFileVersion(c.major, c.minor, c.build, c.revision), c.packed);
    }
}

}  // namespace
