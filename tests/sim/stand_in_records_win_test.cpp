// The stand-ins' configuration and records in the registry: what tests of
// the program write and read from another process.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "sim/stand_in_registry_win.h"

namespace {

using namespace orvel;

TEST(StandInRecordLines, EveryRecordReadsBackAsWritten)
{
    StandInRecords written;
    // The last two calls, with id 0x1008, are never formatted themselves: parsing a T line adds a
    // property call as well as a transfer. The casts make the failure codes negative, so
    // 0x80004005 is held as -2147467259.
    written.propertyCalls = {{0x41, true, 2, 0},
                             {0x101C, false, 0x12, 0},
                             {0x1234, false, 0, int32_t(0x80004001)},
                             {0x1008, true, 0, 0},
                             {0x1008, false, 0, int32_t(0x80004005)}};
    written.transfers = {{0x01608402, true, {0x12, 0x34}, true}, {0x01422502, false, {}, false}};
    written.procAmpSets = {{0, 200, 2, 0}, {3, -1, 1, int32_t(0x80070057)}};
    written.formats = {{"YUY2", 640, 480, 333333, 0}, {"", 0, 0, 0, int32_t(0x80040200)}};
    written.routes = {{0, 3, 0}, {0, 1, int32_t(0x80070057)}};
    written.hdCalls = {{0, 0, 0}, {1, 0xFFFFFFFF, 7}};
    written.unexpected = {"IBridgeControl method 4, property 4124"};

    // Only three property lines are written for five expected calls; the two transfer lines supply
    // the rest. They must follow the P lines, because the call lists are compared in order. The
    // result is passed separately and comes back in the 0x1008 call.
    std::vector<std::string> lines = {
        FormatPropertyRecord(written.propertyCalls[0]),
        FormatPropertyRecord(written.propertyCalls[1]),
        FormatPropertyRecord(written.propertyCalls[2]),
        FormatTransferRecord(written.transfers[0], 0),
        FormatTransferRecord(written.transfers[1], int32_t(0x80004005)),
    };
    for (const auto& r : written.procAmpSets)
        lines.push_back(FormatProcAmpRecord(r));
    for (const auto& r : written.formats)
        lines.push_back(FormatFormatRecord(r));
    for (const auto& r : written.routes)
        lines.push_back(FormatRouteRecord(r));
    for (const auto& r : written.hdCalls)
        lines.push_back(FormatHdCallRecord(r));
    lines.push_back(FormatUnexpectedRecord(written.unexpected[0]));

    // One object takes all the lines, so parsing has to append to what is already there.
    StandInRecords read;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(ParseRecordLine(line, read));
    }
    EXPECT_EQ(read.propertyCalls, written.propertyCalls);
    EXPECT_EQ(read.transfers, written.transfers);
    EXPECT_EQ(read.procAmpSets, written.procAmpSets);
    EXPECT_EQ(read.formats, written.formats);
    EXPECT_EQ(read.routes, written.routes);
    EXPECT_EQ(read.hdCalls, written.hdCalls);
    EXPECT_EQ(read.unexpected, written.unexpected);
    // 0x41 was set to 2 by the first call; 0x42 appears in no call, which must give nullopt and
    // not 0.
    EXPECT_EQ(read.LastValueSet(0x41), 2u);
    EXPECT_EQ(read.LastValueSet(0x42), std::nullopt);
}

TEST(StandInRecordLines, MalformedLinesAreRejected)
{
    // In turn: no kind letter, an unknown kind, a wrong word for the direction, a missing value
    // and result, an id that is not a number, and R and H lines short of their three fields.
    const char* lines[] = {"", "X 1 2", "P put 00000041 1 0", "P set 00000041", "T read zz 0", "R 0", "H 1 2"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        StandInRecords records;
        EXPECT_FALSE(ParseRecordLine(line, records));
    }
}

// Registry values outlive the process, so the cleanup matters even after a failed ASSERT, which
// leaves only the test body. There is no SetUp: a test that needs an empty start clears the
// configurations itself.
class StandInRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs({}));
        EXPECT_HRESULT_SUCCEEDED(sim::ResetStandInRecords());
    }
};

TEST_F(StandInRegistry, ConfigurationReadsBackAsWritten)
{
    StandInConfig named = StandInFromPreset(DevicePreset::Nomad);
    // The name identifies an instance, so it must differ from that of the plain Nomad preset,
    // which is written too.
    named.name = "Second Nomad";
    named.friendlyName = "Orvel Nomad (second)";
    named.serialNumber = "NMD2200002";
    // Values missing from the registry are filled in with defaults on reading. A field left at its
    // default would therefore compare equal even if it were never stored.
    named.signedProcAmpRanges = true;
    named.controllerDelayMs = 500;
    named.frameIntervalMs = 1500;
    named.filledRectangles = true;
    named.topDownRows = true;
    named.latencyStamp = true;
    std::vector<StandInConfig> configs;
    for (DevicePreset preset : AllDevicePresets())
        configs.push_back(StandInFromPreset(preset));
    configs.push_back(HdStandIn());
    configs.push_back(named);
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs(configs));
    std::vector<StandInConfig> read = sim::ReadStandInConfigs();
    // The registry lists instances in its own order.
    auto byName = [](const StandInConfig& a, const StandInConfig& b) { return a.name < b.name; };
    std::sort(configs.begin(), configs.end(), byName);
    std::sort(read.begin(), read.end(), byName);
    EXPECT_EQ(read, configs);
    EXPECT_TRUE(sim::HasStandInConfiguration());
}

TEST_F(StandInRegistry, NoConfigurationMeansTheDemoCamera)
{
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs({}));
    EXPECT_FALSE(sim::HasStandInConfiguration());
    const std::vector<StandInConfig> read = sim::ReadStandInConfigs();
    // ASSERT stops the test before read[0] is indexed if the lists differ.
    ASSERT_EQ(read, DefaultStandInConfigs());
    // Literal values pin the demo camera itself; the comparison above would follow any change to
    // the defaults.
    EXPECT_EQ(read[0].ListedName(), "Orvel Nomad");
    EXPECT_EQ(read[0].productId, 0xFE02);
}

TEST_F(StandInRegistry, HandWrittenKeysGetTheDefaultsOfTheirKind)
{
    // What a user types with "reg add": a key and a few values.
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs({}));
    // The type decides which member is written: text for REG_SZ, number for REG_DWORD. The other
    // is ignored.
    struct Value {
        const wchar_t* name;
        DWORD type;
        std::wstring text;
        DWORD number;
    };
    // clang-format off
    const struct {
        // The subkey under Instances, which becomes the name of the configuration read back.
        const wchar_t* key;
        std::vector<Value> values;
        StandInConfig expected;
    } cases[] = {
        {L"My Grabber", {{L"Kind", REG_SZ, L"Dazzle", 0}}, [] {
             StandInConfig c = StandInFromPreset(DevicePreset::DazzleGrabber);
             c.name = "My Grabber";
             return c;
         }()},
        {L"Weak Nomad", {{L"PowerInsufficient", REG_DWORD, L"", 1}}, [] {
             // Without a Kind value the Nomad preset is the base. The switch 1 is not kept as a
             // number but turns into the power word.
             StandInConfig c = StandInFromPreset(DevicePreset::Nomad);
             c.name = "Weak Nomad";
             c.powerWord = kInsufficientPowerWord;
             return c;
         }()},
        {L"Slow Nomad", {{L"SignedRanges", REG_DWORD, L"", 1}, {L"ControllerDelay", REG_DWORD, L"", 300},
                         {L"FrameInterval", REG_DWORD, L"", 1000}}, [] {
             StandInConfig c = StandInFromPreset(DevicePreset::Nomad);
             c.name = "Slow Nomad";
             c.signedProcAmpRanges = true;
             c.controllerDelayMs = 300;
             c.frameIntervalMs = 1000;
             return c;
         }()},
        {L"Desk", {{L"Product", REG_DWORD, L"", 0xFE05}, {L"ControllerAddress", REG_DWORD, L"", 0xA2}}, [] {
             // No Kind here either, yet product 0xFE05 with controller address 0xA2 must give the
             // complete DeskGarnet preset, not a Nomad with two values changed.
             StandInConfig c = StandInFromPreset(DevicePreset::DeskGarnet);
             c.name = "Desk";
             return c;
         }()},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(sim::NarrowUtf8(c.key));
        const std::wstring path = std::wstring(sim::kStandInsKey) + L"\\Instances\\" + c.key;
        HKEY key = nullptr;
        // Creates missing parent keys too, so Instances need not exist after the clearing above.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const Value& v : c.values) {
            // The size is in bytes and includes the terminating null: "Dazzle" takes (6 + 1) * 2 =
            // 14.
            const LONG status =
                v.type == REG_SZ
                    ? ::RegSetValueExW(key, v.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.text.c_str()),
                                       DWORD((v.text.size() + 1) * sizeof(wchar_t)))
                    : ::RegSetValueExW(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.number),
                                       sizeof v.number);
            // EXPECT, not ASSERT, so that a failed write still reaches RegCloseKey.
            EXPECT_EQ(status, ERROR_SUCCESS) << sim::NarrowUtf8(v.name);
        }
        ::RegCloseKey(key);
        // HasFailure covers the whole test so far, so a mismatch in an earlier case also ends the
        // loop here.
        ASSERT_FALSE(HasFailure()) << "the hand-written values are in the registry";
        // Keys of earlier cases are still present, so the entry is looked up by name. Without this
        // flag a missing entry would pass unnoticed, as nothing would be compared.
        bool found = false;
        for (const StandInConfig& config : sim::ReadStandInConfigs()) {
            if (config.name == c.expected.name) {
                found = true;
                EXPECT_EQ(config, c.expected);
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(StandInRegistry, UnpluggedSwitchAndRecordsBelongToOneInstance)
{
    ASSERT_HRESULT_SUCCEEDED(
        sim::WriteStandInConfigs({StandInFromPreset(DevicePreset::Nomad), StandInFromPreset(DevicePreset::Garnet)}));
    // Each change is made to one instance and then checked on both, so a switch or record list
    // shared between them would show.
    ASSERT_HRESULT_SUCCEEDED(sim::SetStandInUnplugged("Orvel Nomad", true));
    EXPECT_TRUE(sim::IsStandInUnplugged("Orvel Nomad"));
    EXPECT_FALSE(sim::IsStandInUnplugged("Orvel Garnet"));

    ASSERT_HRESULT_SUCCEEDED(sim::AppendStandInRecord("Orvel Nomad", "U first"));
    ASSERT_HRESULT_SUCCEEDED(sim::AppendStandInRecord("Orvel Nomad", "U second"));
    ASSERT_HRESULT_SUCCEEDED(sim::AppendStandInRecord("Orvel Garnet", "U other"));
    // Lines come back as raw text in the order they were appended, without the other instance's
    // line.
    EXPECT_EQ(sim::ReadStandInRecordLines("Orvel Nomad"), (std::vector<std::string>{"U first", "U second"}));
    ASSERT_HRESULT_SUCCEEDED(sim::ResetStandInRecords("Orvel Nomad"));
    EXPECT_TRUE(sim::ReadStandInRecordLines("Orvel Nomad").empty());
    EXPECT_EQ(sim::ReadStandInRecordLines("Orvel Garnet"), std::vector<std::string>{"U other"});
}

}  // namespace
