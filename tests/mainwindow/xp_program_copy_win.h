// A copy of the program beside the tests that Wine runs as Windows XP (its
// application defaults in the prefix's registry): split screen there draws
// with the windowless VMR-9 into the clipping window, and ZoomText before
// 9.12 has its camera feature.
#pragma once

#include <string>

namespace mainwindow_test {

class XpProgramCopy {
public:
    XpProgramCopy() = default;
    ~XpProgramCopy() { Remove(); }
    XpProgramCopy(const XpProgramCopy&) = delete;
    XpProgramCopy& operator=(const XpProgramCopy&) = delete;

    // Copies the program and sets its Windows version; false when either
    // fails.
    [[nodiscard]] bool Make();
    // Deletes the copy and its application defaults.
    void Remove();
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace mainwindow_test
