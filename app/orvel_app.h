// COrvelViewerApp: the application object. It owns the settings record and
// the main frame, brings the program up in InitInstance and down in
// ExitInstance, and handles the choice of language, which belongs to the
// settings it owns (commands reach it after the view and the frame).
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

protected:
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;

private:
    static const CommandEntry<COrvelViewerApp> kCommands[];

    // "Language selection ...": the choice is kept in the settings and
    // takes effect at the next start.
    void OnLanguage();
    void OnUpdateLanguage(CCmdUI* ui);
};

// The one application object.
COrvelViewerApp& TheApp();
