#include "engine/storage/Settings.h"

#include "engine/base/Log.h"
#include "engine/base/Number.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <stdio.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace eng {

namespace {
constexpr const char* kMagic = "MAREL-SETTINGS 1";

uint32_t crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool validKey(const std::string& k)
{
    if (k.empty() || k.size() > 256) return false;
    for (char c : k)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// A store larger than this is not ours (a handful of integers).
constexpr size_t kMaxFileBytes = Settings::kMaxFileBytes;

enum class ReadResult {
    Absent,     ///< no such file
    Read,       ///< a regular file, read whole into `out`
    Unreadable, ///< there, but opening or reading it failed (`reason` says why)
    NotAStore,  ///< not a regular file, or far too large to be one
};

// Opens without blocking, so a FIFO or device named like the store cannot
// hang the game; only a regular file is read.
ReadResult readStore(const std::string& path, std::string& out, std::string& reason)
{
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Absent;
        reason = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return ReadResult::NotAStore;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
        if (out.size() > kMaxFileBytes) {
            ::close(fd);
            return ReadResult::NotAStore;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// Moves a damaged file to the first free "<path>.corrupt[-N]", never over an
// older one.
bool moveAside(const std::string& path, std::string& aside)
{
    constexpr unsigned kMaxTries = 1000000;
    for (unsigned i = 0; i < kMaxTries; ++i) {
        aside = path + ".corrupt" + (i ? "-" + std::to_string(i) : std::string());
        if (renameNoReplace(path.c_str(), aside.c_str())) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

std::string baseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(FileOps& ops, int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ops.write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(w);
    }
    return true;
}

std::string dirOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Temporary files left by writers that were killed mid-flush. Called with the
// lock held, when no other writer can be half-way through one.
void removeStaleTemporaries(const std::string& path)
{
    const std::string prefix = baseName(path) + ".tmp-";
    const std::string dir = dirOf(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
            ::unlink((dir + "/" + std::string(name)).c_str());
    }
    ::closedir(d);
}

// An exclusive advisory lock on "<path>.lock" for as long as it lives. The
// lock file is opened without following links (a link there must not make or
// touch a file elsewhere) and must be a regular file. When it cannot be had
// (a read-only folder, a link, something else in its place) `held()` is
// false and `reason()` says why; the flush goes on unlocked, still never
// tearing the file.
class StoreLock {
public:
    explicit StoreLock(const std::string& path)
        : m_fd(
              ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644))
    {
        if (m_fd < 0) {
            m_reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
            return;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_reason = "it is not a regular file";
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        int rc = 0;
        while ((rc = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            m_reason = std::strerror(errno);
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0) ::close(m_fd); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return m_fd >= 0; }
    const std::string& reason() const { return m_reason; }

private:
    int m_fd;
    std::string m_reason;
};
} // namespace

bool renameNoReplaceByLink(const char* from, const char* to)
{
    if (::link(from, to) == 0) {
        if (::unlink(from) == 0) return true;
        // Both names hold the file now; take the new one back.
        int err = errno;
        ::unlink(to);
        errno = err;
        return false;
    }
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // No hard links here (FAT, some FUSE file systems): look, then rename.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from, to) == 0;
}

bool renameNoReplace(const char* from, const char* to)
{
    // glibc has the kernel's no-replace rename; Android's and emscripten's C
    // libraries do not, and a file system may refuse it: those link instead.
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    return renameNoReplaceByLink(from, to);
}

Settings::Settings(std::string path, Trace* trace, FileOps* ops)
    : m_path(std::move(path)), m_trace(trace), m_ops(ops ? ops : &FileOps::system())
{
}

std::string Settings::serialize(const std::map<std::string, int32_t>& values)
{
    std::string body;
    for (const auto& [k, v] : values)
        body += k + " " + std::to_string(v) + "\n";
    char tail[32];
    std::snprintf(tail, sizeof tail, "END %08x\n", crc32(body));
    return std::string(kMagic) + "\n" + body + tail;
}

bool Settings::parse(const std::string& text, std::map<std::string, int32_t>& out)
{
    out.clear();
    std::string header = std::string(kMagic) + "\n";
    if (text.compare(0, header.size(), header) != 0) return false;
    size_t endPos = text.rfind("END ");
    if (endPos == std::string::npos || endPos < header.size()) return false;
    if (text[endPos - 1] != '\n') return false;
    std::string body = text.substr(header.size(), endPos - header.size());
    std::string tail = text.substr(endPos);
    unsigned crc = 0;
    char nl = 0;
    if (tail.size() != 13 || std::sscanf(tail.c_str(), "END %8x%c", &crc, &nl) != 2 || nl != '\n') return false;
    if (crc != crc32(body)) return false;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        auto sp = line.find(' ');
        if (sp == std::string::npos) return false;
        std::string key = line.substr(0, sp), num = line.substr(sp + 1);
        if (!validKey(key) || num.empty()) return false;
        auto v = parseNumber<int32_t>(num);
        if (!v) return false;
        out[key] = *v;
    }
    return true;
}

void Settings::ensureLoaded() const
{
    if (m_loaded) return;
    m_loaded = true;
    std::string text, reason;
    switch (readStore(m_path, text, reason)) {
    case ReadResult::Absent:
        return;
    case ReadResult::Read:
        if (parse(text, m_values)) return;
        break;
    case ReadResult::Unreadable:
        // Maybe the player's progress: play on defaults, never write over it.
        m_values.clear();
        m_readOnly = true;
        log("Settings file %s cannot be read (%s); playing with defaults and leaving the file untouched",
            m_path.c_str(), reason.c_str());
        return;
    case ReadResult::NotAStore:
        break;
    }
    m_values.clear();
    m_recovered = true;
    // Keep the damaged file for inspection; never destroy what may be a
    // player's progress. Under the lock, as a flush would.
    std::string aside;
    StoreLock lock(m_path);
    if (moveAside(m_path, aside)) {
        log("Settings file %s is damaged; moved to %s and starting from defaults", m_path.c_str(), aside.c_str());
    } else {
        m_readOnly = true;
        log("Settings file %s is damaged and could not be moved aside (%s); playing with defaults and leaving it "
            "untouched",
            m_path.c_str(), std::strerror(errno));
    }
}

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) const
{
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void Settings::seedIntegerForKey(const std::string& key, int32_t value)
{
    if (!validKey(key)) {
        log("Settings: key \"%s\" cannot be stored", key.c_str());
        return;
    }
    ensureLoaded();
    if (m_values.count(key)) return;
    m_values[key] = value;
    m_seeded[key] = value;
    m_dirty = true;
    if (m_trace) m_trace->emit("store", {{"key", key}, {"value", int64_t(value)}});
}

void Settings::setIntegerForKey(const std::string& key, int32_t value)
{
    if (!validKey(key)) {
        log("Settings: key \"%s\" cannot be stored", key.c_str());
        return;
    }
    ensureLoaded();
    m_values[key] = value;
    m_changed[key] = value;
    m_seeded.erase(key);
    m_dirty = true;
    if (m_trace) m_trace->emit("store", {{"key", key}, {"value", int64_t(value)}});
}

bool Settings::flush()
{
    ensureLoaded();
    std::string reason;
    bool ok = false;
    if (m_readOnly) {
        reason = "the file could not be read, so it is not written over";
    } else {
        StoreLock lock(m_path);
        if (!lock.held() && !m_toldNoLock) {
            m_toldNoLock = true;
            log("Settings: cannot lock %s.lock (%s); saving without the lock", m_path.c_str(), lock.reason().c_str());
        }
        if (lock.held()) removeStaleTemporaries(m_path);
        // Another process may have flushed since this one read the file: lay
        // this store's changes over what is there now.
        std::map<std::string, int32_t> merged = m_values;
        std::string text, why, aside;
        std::map<std::string, int32_t> onDisk;
        switch (readStore(m_path, text, why)) {
        case ReadResult::Absent:
            break;
        case ReadResult::Read:
            if (parse(text, onDisk)) {
                merged = std::move(onDisk);
                // A default fills only a key the file still lacks.
                for (const auto& [k, v] : m_seeded)
                    merged.emplace(k, v);
                for (const auto& [k, v] : m_changed)
                    merged[k] = v;
                break;
            }
            [[fallthrough]];
        case ReadResult::NotAStore:
            if (moveAside(m_path, aside)) {
                log("Settings file %s was damaged; moved to %s", m_path.c_str(), aside.c_str());
            } else {
                reason = std::string("a damaged file is in the way (") + std::strerror(errno) + ")";
            }
            break;
        case ReadResult::Unreadable:
            reason = "the file cannot be read (" + why + ")";
            break;
        }
        if (reason.empty() && writeFile(merged, reason)) {
            ok = true;
            m_values = std::move(merged);
            m_changed.clear();
            m_seeded.clear();
            m_dirty = false;
        }
    }
    if (m_trace) {
        if (ok) {
            m_trace->emit("flush", {{"ok", true}});
        } else {
            m_trace->emit("flush", {{"ok", false}, {"reason", reason}});
        }
    }
    // A file kept read-only was announced when it was read; say it once more,
    // not at every flush. A failure like the one before it is not repeated.
    if (ok) {
        m_lastFailure.clear();
    } else if (!(m_readOnly && m_toldReadOnly)) {
        std::string line = format("Settings: cannot write %s (%s)", m_path.c_str(), reason.c_str());
        if (line != m_lastFailure) logLine(line);
        m_lastFailure = std::move(line);
    }
    if (m_readOnly) m_toldReadOnly = true;
    return ok;
}

bool Settings::writeFile(const std::map<std::string, int32_t>& values, std::string& reason)
{
    const std::string data = serialize(values);
    if (data.size() > kMaxFileBytes) {
        // The reader would refuse it and set it aside: keep the file there is.
        reason = format("the store would be %zu bytes, more than the %zu a store may hold", data.size(), kMaxFileBytes);
        return false;
    }
    FileOps& ops = *m_ops;
    std::string tmp = m_path + ".tmp-XXXXXX";
    int fd = ops.makeTemporary(tmp);
    if (fd < 0) {
        reason = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return false;
    }
    // The new contents are on the disk before the name points at them, and
    // the directory's new entry after: a crash leaves the old file or the new.
    bool ok = ops.setMode(fd, 0644) == 0 && writeAll(ops, fd, data) && ops.sync(fd) == 0;
    int err = ok ? 0 : errno;
    if (ops.close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ops.rename(tmp, m_path) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        reason = std::strerror(err);
        ops.unlink(tmp);
        return false;
    }
    int dfd = ops.openDirectory(dirOf(m_path));
    if (dfd >= 0) {
        ops.sync(dfd);
        ops.close(dfd);
    }
    return true;
}

} // namespace eng
