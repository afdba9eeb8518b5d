// The applet module as the panel loads it: tavorin.so, opened at run time, and its three exports.
//
// - DefaultModulePath(): $VELTRIX_MODULE when set, else tavorin.so in the program's private
//   library folder, ../lib/veltrix from the running program's directory ("" when that directory
//   cannot be found).
// - AppletModule::Load(path, error): opens the module (RTLD_NOW | RTLD_LOCAL) and finds
//   IsdnDllEntry, FilterDllMsg and ProcessDllIdle; false with the loader's message in error when
//   it cannot, and the object then holds nothing. A relative path is refused before anything is
//   loaded. The destructor closes the module.
#pragma once

#include <string>

#include "platform/ui/window.h"

struct AppletExports {
    int (*isdnDllEntry)(HWND) = nullptr;
    BOOL (*filterDllMsg)(MSG*) = nullptr;
    void (*processDllIdle)() = nullptr;
};

std::string DefaultModulePath();

class AppletModule {
public:
    AppletModule() = default;
    ~AppletModule();
    AppletModule(const AppletModule&) = delete;
    AppletModule& operator=(const AppletModule&) = delete;

    bool Load(const std::string& path, std::string& error);
    const AppletExports& exports() const { return exports_; }

private:
    void* handle_ = nullptr;
    AppletExports exports_;
};
