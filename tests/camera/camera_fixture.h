// A camera on the bench: the bridge model with its controller, the channel
// and the transport over it, and a clock whose pauses move the controller's
// simulated time instead of sleeping.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "camera/bridge_channel.h"
#include "camera/register_transport.h"
#include "resources/resource.h"
#include "sim/bridge_model.h"
#include "sim/device_presets.h"

class SimulatedClock final : public WaitClock {
public:
    explicit SimulatedClock(ControllerModel* controller) : controller_(controller) {}

    std::chrono::milliseconds Now() override { return now_; }
    void Sleep(std::chrono::milliseconds duration) override
    {
        now_ += duration;
        if (controller_)
            controller_->Advance(duration);
    }

private:
    ControllerModel* controller_;
    std::chrono::milliseconds now_{0};
};

struct BenchCamera {
    explicit BenchCamera(BridgeConfig config = MakeBridgeConfig(DevicePreset::Nomad))
        : bridge(std::move(config)), channel(bridge), clock(bridge.Controller()), transport(clock)
    {}
    explicit BenchCamera(DevicePreset preset) : BenchCamera(MakeBridgeConfig(preset)) {}

    OpResult Open() { return transport.OpenBridge(channel, 1); }

    // Opens and forgets the traffic of opening. A camera that does not
    // open fails the test here, before the steps that need it.
    BenchCamera& Opened()
    {
        EXPECT_EQ(Open(), OpResult()) << "the bench camera did not open";
        bridge.ClearTrace();
        return *this;
    }

    ControllerModel& controller() { return *bridge.Controller(); }

    BridgeModel bridge;
    BridgeChannel channel;
    SimulatedClock clock;
    RegisterTransport transport;
};

// A transfer as the trace shows it.
inline TransferRecord Write(uint32_t word, std::initializer_list<uint8_t> bytes)
{
    return {word, true, bytes, true};
}
inline TransferRecord Read(uint32_t word, std::vector<uint8_t> bytes)
{
    return {word, false, std::move(bytes), true};
}

// The writes of a trace, in order.
inline std::vector<TransferRecord> WritesOf(const std::vector<TransferRecord>& trace)
{
    std::vector<TransferRecord> writes;
    for (const TransferRecord& record : trace) {
        if (record.write)
            writes.push_back(record);
    }
    return writes;
}

// The control words written to register 0x80 of the controller at 0x60.
inline std::vector<uint32_t> ControlWordsOf(const std::vector<TransferRecord>& trace)
{
    std::vector<uint32_t> words;
    for (const TransferRecord& record : trace) {
        if (record.write && record.addressWord == 0x01608004 && record.bytes.size() == 4) {
            words.push_back(uint32_t{record.bytes[0]} << 24 | uint32_t{record.bytes[1]} << 16 |
                            uint32_t{record.bytes[2]} << 8 | record.bytes[3]);
        }
    }
    return words;
}

inline OpResult CommunicationError()
{
    return OpResult(IDS_DEVICE_COMMUNICATION);
}
inline OpResult NotInitialized()
{
    return OpResult(IDS_NOT_INITIALIZED);
}
