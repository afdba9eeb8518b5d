/*
 * Points VELTRIX_REGISTRY at a hive in the object's own temporary directory and puts the variable
 * back when the object goes. The constructor starts with an empty hive, and each install replaces
 * the whole file, so a caller passes the full list of modems every time.
 */
#include "tests/session/modem_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace sessiontest {

ModemRegistry::ModemRegistry() {
    // Copied before setenv, which may invalidate the text getenv returned. Left unset when the
    // variable did not exist, so that the destructor removes it instead of leaving it empty.
    if (const char* old = std::getenv("VELTRIX_REGISTRY"); old != nullptr) {
        saved_ = old;
    }
    ::setenv("VELTRIX_REGISTRY", path_.c_str(), 1);
    install({});
}

ModemRegistry::~ModemRegistry() {
    if (saved_) {
        ::setenv("VELTRIX_REGISTRY", saved_->c_str(), 1);
    } else {
        ::unsetenv("VELTRIX_REGISTRY");
    }
}

void ModemRegistry::install(const std::vector<InstalledModem>& modems,
                            const std::string& classKey) {
    // A new file each time, so that the registry sees the change however fast it comes.
    const std::string fresh = path_ + ".new";
    std::ofstream out(fresh, std::ios::trunc);
    out << "REGEDIT4\n\n";
    for (const InstalledModem& modem : modems) {
        out << "[HKEY_LOCAL_MACHINE\\" << classKey << "\\" << modem.keyName << "]\n";
        if (modem.model) {
            out << "\"Model\"=\"" << *modem.model << "\"\n";
        }
        if (modem.attachedTo) {
            out << "\"AttachedTo\"=\"" << *modem.attachedTo << "\"\n";
        }
        out << "\n";
    }
    // Closing flushes what is still buffered, so a failed write shows in the stream state checked
    // next, and only a complete file is renamed over the old hive.
    out.close();
    ASSERT_TRUE(out) << "cannot write " << fresh;
    ASSERT_EQ(std::rename(fresh.c_str(), path_.c_str()), 0) << path_;
}

}  // namespace sessiontest
