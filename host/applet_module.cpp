/*
 * Finds the applet's shared object, opens it and resolves the three entry points the panel calls.
 * Load works on local variables and stores the handle and the exports together only after the last
 * lookup has succeeded, so a failed call changes no member. The pointers lead into the mapped
 * library and are good only while the AppletModule that loaded them lives.
 */
#include "host/applet_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

std::string ProgramDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and cuts a long target silently, so a result of all 4096 bytes
    // may be incomplete and counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return "";
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

// The loader's text for the last failure.
std::string LoaderError() {
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown loader error";
}

// Clears any older dlerror text first, so that what LoaderError returns on failure belongs to this
// lookup.
template <class Fn>
bool FindExport(void* handle, const char* name, Fn& fn, std::string& error) {
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        error = LoaderError();
        return false;
    }
    fn = reinterpret_cast<Fn>(symbol);
    return true;
}

}  // namespace

std::string DefaultModulePath() {
    if (const char* named = std::getenv("VELTRIX_MODULE"); named != nullptr && *named != '\0') {
        return named;
    }
    const std::string directory = ProgramDirectory();
    return directory.empty() ? std::string()
                             : directory + "/" VX_MODULE_DIR_FROM_PROGRAM "/tavorin.so";
}

AppletModule::~AppletModule() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
    }
}

bool AppletModule::Load(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "cannot find the directory of this program; name the module with VELTRIX_MODULE";
        return false;
    }
    // A relative path would load (and run the constructors of) whatever the current folder holds.
    if (path.front() != '/') {
        error = "the module's path must be absolute: " + path;
        return false;
    }
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = LoaderError();
        return false;
    }
    AppletExports found;
    if (!FindExport(handle, "IsdnDllEntry", found.isdnDllEntry, error) ||
        !FindExport(handle, "FilterDllMsg", found.filterDllMsg, error) ||
        !FindExport(handle, "ProcessDllIdle", found.processDllIdle, error)) {
        ::dlclose(handle);
        return false;
    }
    handle_ = handle;
    exports_ = found;
    return true;
}
