// OpResult: the value every fallible operation of the program returns.
//
// A status code (0 success, kNoStatus for a failure without a system status,
// anything else the HRESULT of the failed call) and the id of the message in
// the string table that describes the failure. The text is looked up in the
// user-interface language when the result is reported, so this type has no
// platform dependency and the portable layers can return it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class OpResult {
public:
    static constexpr uint32_t kNoStatus = 0xFFFFFFFFu;

    // Success: code 0, no message.
    OpResult() = default;
    static OpResult Success() { return OpResult(); }

    // A failure described by a string-table message and the failing call's
    // status. A status of 0 makes the result count as success.
    OpResult(uint32_t messageId, uint32_t status) : code_(status), messageId_(messageId) {}

    // A failure without a system status (reported without a parenthesis).
    explicit OpResult(uint32_t messageId) : code_(kNoStatus), messageId_(messageId) {}

    bool IsOk() const { return code_ == 0; }
    uint32_t Code() const { return code_; }
    uint32_t MessageId() const { return IsOk() ? 0 : messageId_; }
    bool HasStatus() const { return code_ != 0 && code_ != kNoStatus; }

    bool operator==(const OpResult&) const = default;

private:
    uint32_t code_ = 0;
    uint32_t messageId_ = 0;
};

// The one line a failure report shows: "<Error>: <message>" and, for a
// result with a system status, " (<symbolic name>)".
std::wstring FormatReportText(std::wstring_view errorWord, std::wstring_view message,
                              const OpResult& result, std::wstring_view statusName);
