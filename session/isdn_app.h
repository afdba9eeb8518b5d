// CIsdnApp: the module's application object, theApp, named "tavorin.dll" (the caption of every
// message box of the module).
//
// theApp is made when the module is loaded, and InitInstance runs right after it (when it fails,
// ExitInstance runs at once); ExitInstance runs when the module is unloaded, before theApp goes.
// InitInstance installs the session's hooks (InstallSessionHooks) and returns TRUE; ExitInstance
// returns the base's result.
#pragma once

#include "platform/ui/afx/win_app.h"

class CIsdnApp : public CWinApp {
public:
    CIsdnApp();

    // Overridables
    BOOL InitInstance() override;
    int ExitInstance() override;
};

extern CIsdnApp theApp;
