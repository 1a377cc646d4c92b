// COrvelViewerApp: the application object. It owns the settings record and
// the main frame, brings the program up in InitInstance and down in
// ExitInstance.
#pragma once

#include "app/app_settings.h"
#include "framework/app_base.h"

class COrvelViewerFrm;

class COrvelViewerApp : public CWinApp {
public:
    COrvelViewerApp();
    ~COrvelViewerApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Failures in the program's form: "Error: <message> (<status name>)".
    void ReportFailure(const OpResult& result) override;

    AppSettings settings;

    COrvelViewerFrm* Frame() const;
};

// The one application object.
COrvelViewerApp& TheApp();
