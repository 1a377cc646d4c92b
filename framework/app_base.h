// CWinApp: the application object. One exists per program, as a global; it
// owns the settings profile and the main window, and runs the message loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/op_result.h"
#include "framework/command.h"
#include "framework/profile.h"
#include "framework/wnd.h"

class CWinApp : public CCmdTarget {
public:
    // `appName` is the program's title (message box captions) and the
    // profile name under the company key.
    explicit CWinApp(const wchar_t* appName);
    ~CWinApp() override;

    // Start-up; FALSE ends the program at once.
    virtual BOOL InitInstance() { return TRUE; }
    // Runs the message loop and returns ExitInstance's code.
    virtual int Run();
    // After the message loop: the exit code of the process.
    virtual int ExitInstance() { return exitCode_; }
    // Idle processing between messages; true to be called again. The
    // first call of an idle period (count 0) runs the main frame's
    // OnIdleUpdate (delayed layout, update handlers of the bars).
    virtual bool OnIdle(LONG count);
    virtual bool PreTranslateMessage(MSG* msg);

    // Shows a failed result to the user, once (AfxReportFailure comes here).
    // This default shows the result's message alone; a program gives the
    // report its own form, with the words of its string table.
    virtual void ReportFailure(const OpResult& result);

    // Puts the settings under HKCU\Software\<company>\<app name>.
    void SetRegistryKey(const wchar_t* company);
    const RegistryProfile& Profile() const { return profile_; }

    UINT GetProfileIntW(const wchar_t* section, const wchar_t* entry, int defaultValue) const;
    std::wstring GetProfileStringW(const wchar_t* section, const wchar_t* entry,
                                   const wchar_t* defaultValue = nullptr) const;
    bool GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const;
    bool WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const;
    bool WriteProfileStringW(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const;
    bool WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size) const;

    const wchar_t* AppName() const { return appName_.c_str(); }
    HINSTANCE Instance() const { return ::GetModuleHandleW(nullptr); }

    CWnd* MainWindow() const { return mainWindow_; }
    void SetMainWindow(CWnd* window) { mainWindow_ = window; }

protected:
    // The exit code carried by the quit request that ended the loop.
    int exitCode_ = 0;

private:
    std::wstring appName_;
    RegistryProfile profile_;
    CWnd* mainWindow_ = nullptr;
};

CWinApp* AfxGetApp();

// Common-control containment has no work to do in this framework; kept so
// start-up reads as a sequence of steps.
inline void AfxEnableControlContainer() {}

// The program's entry: InitInstance, the message loop, ExitInstance.
int AfxWinMain();
