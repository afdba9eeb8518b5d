// The installed modems, read out of the registry's modem class key.
//
// ReadInstalledModems(): one entry per subkey of the class key, in enumeration order; null when
// neither key opens or it has no subkey. The class key is
// "SYSTEM\CURRENTCONTROLSET\SERVICES\CLASS\MODEM", else
// "SYSTEM\CONTROLSET001\CONTROL\CLASS\{4D36E96D-E325-11CE-BFC1-08002BE10318}". A subkey or value
// that cannot be read (missing, or longer than 255 bytes) leaves the entry's text empty; an
// "AttachedTo" longer than the 11 characters of its field is left empty too, so that opening the
// port fails rather than opening a port of a cut name.
#pragma once

#include <cstdint>
#include <memory>

struct ModemEntry {
    std::uint32_t index = 0;
    char keyName[256] = {};
    char model[256] = {};
    char attachedTo[12] = {};
    std::unique_ptr<ModemEntry> next;

    ModemEntry() = default;
    ModemEntry(const ModemEntry&) = delete;
    ModemEntry& operator=(const ModemEntry&) = delete;
    // Releases the entries behind this one one by one, whatever the list's length.
    ~ModemEntry();
};

std::unique_ptr<ModemEntry> ReadInstalledModems();
