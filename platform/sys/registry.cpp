/*
 * Answers registry calls from a hive file parsed into memory. One Registry object, guarded by one
 * mutex, holds the current contents, the stamp of the file they came from and the table of open
 * handles. Using HKEY_LOCAL_MACHINE to open, enumerate or query first compares stamps and reloads
 * when they differ, while each open handle shares ownership of the contents it was opened on. The
 * free functions pass through to that object, and serialCommDevice is built on them as an outside
 * caller would be.
 */
#include "platform/sys/registry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sys/hive_file.h"
#include "platform/sys/notes.h"
#include "platform/sys/text.h"

namespace plat {

namespace {

constexpr const char* kDefaultPath = "/etc/veltrix/system.reg";

// What identifies one version of the file, to see that it changed.
struct FileStamp {
    // Part of the comparison, so pointing the environment variable at another file also causes a
    // reload.
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    // A file that cannot be looked up keeps -1 here, which tells it from an existing empty file of
    // size 0.
    off_t size = -1;
    std::int64_t mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    FileStamp s{path};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        // Whole nanoseconds, so 2 s and 5 ns become 2000000005 and two writes within one second
        // can still differ.
        s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

struct OpenKey {
    std::shared_ptr<const HiveFile> hive;  // keeps the contents alive while the key is open
    const HiveKey* key;
    // Where the last enumeration stopped: asking for the next subkey costs one step, so listing
    // every subkey in order is linear.
    std::uint32_t nextIndex = 0;  // 0: start again from the first
    // Stands at position nextIndex whenever that is not 0; at 0 it may be unset, and subkeyAt sets
    // it before use.
    HiveKey::Subkeys::const_iterator next{};
};

// The subkey at index (below the key's count), reached from where the key's enumeration stopped
// when it lies ahead; the enumeration then stops there.
HiveKey::Subkeys::const_iterator subkeyAt(OpenKey& open, std::uint32_t index) {
    // After index 4 was given, nextIndex is 5: asking for 5 takes no step, 7 takes two, and 2 goes
    // back to the first subkey and takes two.
    if (open.nextIndex == 0 || index < open.nextIndex) {
        open.next = open.key->subkeys().begin();
        open.nextIndex = 0;
    }
    for (; open.nextIndex < index; ++open.nextIndex) ++open.next;
    return open.next;
}

// The subkey the key's enumeration gave last, when it is the one named: a walk that opens each
// subkey it enumerates finds it without a search.
const HiveKey* enumerated(const OpenKey& open, std::string_view name) {
    if (open.nextIndex == 0) return nullptr;
    // enumKey moves next one past the name it gave, so that name is the element before; a nonzero
    // nextIndex guarantees there is one.
    const auto last = std::prev(open.next);
    return equalsNoCase(last->first, name) ? last->second.get() : nullptr;
}

// Copies a name with its terminator into a caller's buffer of nameSize bytes.
Error copyName(const std::string& text, char* name, std::uint32_t& nameSize) {
    // "COM1" needs 5 bytes: a nameSize of 4 fails and stays 4, while 5 succeeds and becomes 4, the
    // length without the terminator.
    if (text.size() + 1 > nameSize) return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), text.size() + 1);
    nameSize = static_cast<std::uint32_t>(text.size());
    return ERROR_SUCCESS;
}

class Registry {
public:
    Error open(HKey parent, std::string_view subKey, HKey& out) {
        std::lock_guard lock(mutex_);
        // A copy with its own share of the contents; its iterator stays valid because it points
        // into those same contents.
        OpenKey base;
        if (parent == HKEY_LOCAL_MACHINE) {
            refresh();
            const HiveKey* hklm = hive_->root.find("HKEY_LOCAL_MACHINE");
            if (hklm == nullptr) return ERROR_FILE_NOT_FOUND;
            base = OpenKey{hive_, hklm};
        } else if (auto it = open_.find(parent); it != open_.end()) {
            base = it->second;
        } else {
            return ERROR_INVALID_HANDLE;
        }
        const HiveKey* found = enumerated(base, subKey);
        if (found == nullptr) found = base.key->find(subKey);
        if (found == nullptr) return ERROR_FILE_NOT_FOUND;
        out = nextHandle_;
        // Handles run 0x1000, 0x1004 and so on. As multiples of 4 they can never equal
        // HKEY_LOCAL_MACHINE, 0x80000002.
        nextHandle_ += 4;
        open_.emplace(out, OpenKey{base.hive, found});
        return ERROR_SUCCESS;
    }

    // Runs fn with the mutex held, so fn must not call back into the registry: the mutex is not
    // recursive and the thread would block itself.
    template <typename Fn>
    Error withKey(HKey key, Fn fn) {
        std::lock_guard lock(mutex_);
        if (key == HKEY_LOCAL_MACHINE) {
            refresh();
            const HiveKey* hklm = hive_->root.find("HKEY_LOCAL_MACHINE");
            // Lets fn run when the hive has no such root, so the caller gets fn's own result for a
            // missing item instead of a handle error.
            static const HiveKey empty;
            return fn(hklm != nullptr ? *hklm : empty);
        }
        auto it = open_.find(key);
        if (it == open_.end()) return ERROR_INVALID_HANDLE;
        return fn(*it->second.key);
    }

    // Open keys enumerate from where their last enumeration stopped; HKEY_LOCAL_MACHINE, which
    // holds a few keys only, from its start.
    Error enumKey(HKey key, std::uint32_t index, char* name, std::uint32_t& nameSize) {
        {
            // The inner block releases the lock before withKey below takes the same mutex.
            std::lock_guard lock(mutex_);
            if (auto it = open_.find(key); it != open_.end()) {
                OpenKey& open = it->second;
                if (index >= open.key->subkeys().size()) return ERROR_NO_MORE_ITEMS;
                const Error e = copyName(subkeyAt(open, index)->first, name, nameSize);
                // A name that did not fit leaves the position at index, so a retry with a larger
                // buffer gets the same subkey without walking from the start.
                if (e == ERROR_SUCCESS) {
                    ++open.next;
                    ++open.nextIndex;
                }
                return e;
            }
        }
        return withKey(key, [&](const HiveKey& k) {
            if (index >= k.subkeys().size()) return ERROR_NO_MORE_ITEMS;
            return copyName(std::next(k.subkeys().begin(), index)->first, name, nameSize);
        });
    }

    Error close(HKey key) {
        std::lock_guard lock(mutex_);
        if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
        // Erasing the entry also drops its share of the contents; a replaced hive is freed when
        // its last open key goes.
        return open_.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

private:
    void refresh() {
        // Taken before the load, so a file that changes during or after reading shows a different
        // stamp at the next check and is read again.
        const FileStamp now = stampOf(registryPath());
        if (hive_ && now == stamp_) return;
        auto loaded = std::make_shared<HiveFile>();
        if (const Error e = loadHiveFile(now.path, *loaded); e != ERROR_SUCCESS) {
            leaveNote(now.path + ": cannot read the registry: " + errorText(e));
        }
        for (const std::string& p : loaded->problems) leaveNote(p);
        // Installed even when the load failed, together with the stamp, so the same failure is not
        // reported again until the stamp changes.
        hive_ = std::move(loaded);
        stamp_ = now;
    }

    std::mutex mutex_;
    std::shared_ptr<const HiveFile> hive_;
    FileStamp stamp_;
    std::map<HKey, OpenKey> open_;
    HKey nextHandle_ = 0x1000;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

std::string registryPath() {
    const char* env = std::getenv("VELTRIX_REGISTRY");
    // A variable set to the empty string counts as unset.
    return env != nullptr && *env != '\0' ? env : kDefaultPath;
}

Error regOpenKey(HKey parent, std::string_view subKey, HKey& out) {
    return registry().open(parent, subKey, out);
}

Error regEnumKey(HKey key, std::uint32_t index, char* name, std::uint32_t& nameSize) {
    return registry().enumKey(key, index, name, nameSize);
}

Error regEnumValue(HKey key, std::uint32_t index, char* name, std::uint32_t& nameSize) {
    return registry().withKey(key, [&](const HiveKey& k) {
        if (index >= k.values().size()) return ERROR_NO_MORE_ITEMS;
        return copyName(k.values()[index].name, name, nameSize);
    });
}

Error regQueryValue(HKey key, std::string_view valueName, std::uint32_t* type, std::uint8_t* data,
                    std::uint32_t& dataSize) {
    return registry().withKey(key, [&](const HiveKey& k) {
        const RegValue* v = k.value(valueName);
        if (v == nullptr) return ERROR_FILE_NOT_FOUND;
        const auto needed = static_cast<std::uint32_t>(v->data.size());
        // For 5 bytes of data and a buffer of 4, dataSize becomes 5 and type is left alone. A null
        // data skips this check and receives type and size only.
        if (data != nullptr && needed > dataSize) {
            dataSize = needed;
            return ERROR_MORE_DATA;
        }
        if (data != nullptr && needed > 0) std::memcpy(data, v->data.data(), needed);
        if (type != nullptr) *type = v->type;
        dataSize = needed;
        return ERROR_SUCCESS;
    });
}

Error regCloseKey(HKey key) { return registry().close(key); }

std::string serialCommDevice(std::string_view comName) {
    HKey key = 0;
    if (regOpenKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", key) != ERROR_SUCCESS)
        return "";
    std::string found;
    // Ends at the first match or when the values run out; each continue still moves on to the next
    // index.
    for (std::uint32_t i = 0; found.empty(); ++i) {
        char name[1024];
        std::uint32_t nameSize = sizeof name;
        const Error e = regEnumValue(key, i, name, nameSize);
        // A name this long is no device path: skip it and look on.
        if (e == ERROR_MORE_DATA) continue;
        if (e != ERROR_SUCCESS) break;
        std::uint8_t data[256];
        // One byte is held back so that the terminator written at data[dataSize] stays inside the
        // array even for 255 bytes of data.
        std::uint32_t dataSize = sizeof data - 1;
        std::uint32_t type = 0;
        if (regQueryValue(key, name, &type, data, dataSize) != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataSize] = 0;
        if (equalsNoCase(reinterpret_cast<const char*>(data), comName)) found = name;
    }
    regCloseKey(key);
    return found;
}

}  // namespace plat
