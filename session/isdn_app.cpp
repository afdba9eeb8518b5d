#include "session/isdn_app.h"

#include "session/session_hooks.h"

CIsdnApp theApp;

namespace {

// Runs the application object's start and end around the module's life. Defined after theApp,
// so that it is made after it and goes before it.
class ModuleLifetime {
public:
    ModuleLifetime() : started_(theApp.InitInstance() != FALSE) {
        if (!started_) {
            theApp.ExitInstance();
        }
    }
    ~ModuleLifetime() {
        if (started_) {
            theApp.ExitInstance();
        }
    }
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

private:
    bool started_;
};

const ModuleLifetime moduleLifetime;

}  // namespace

CIsdnApp::CIsdnApp() : CWinApp("tavorin.dll") {}

BOOL CIsdnApp::InitInstance() {
    InstallSessionHooks();
    return TRUE;
}

int CIsdnApp::ExitInstance() { return CWinApp::ExitInstance(); }
