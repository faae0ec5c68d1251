#include "engine/storage/Settings.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace eng {

namespace {
constexpr const char* kMagic = "MAREL-SETTINGS 1";

uint32_t crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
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

bool readWhole(const std::string& path, std::string& out, bool& exists)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr;
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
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
} // namespace

Settings::Settings(std::string path, Trace* trace) : m_path(std::move(path)), m_trace(trace) {}

std::string Settings::serialize(const std::map<std::string, int32_t>& values)
{
    std::string body;
    for (const auto& [k, v] : values) body += k + " " + std::to_string(v) + "\n";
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
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(num.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
        out[key] = int32_t(v);
    }
    return true;
}

void Settings::ensureLoaded() const
{
    if (m_loaded) return;
    m_loaded = true;
    std::string text;
    bool exists = false;
    bool read = readWhole(m_path, text, exists);
    if (!exists) return;
    if (read && parse(text, m_values)) return;
    m_values.clear();
    m_recovered = true;
    // Keep the damaged file for inspection; never destroy what may be a
    // player's progress.
    std::string aside = m_path + ".corrupt";
    for (int i = 1; ::access(aside.c_str(), F_OK) == 0 && i < 1000; ++i)
        aside = m_path + ".corrupt-" + std::to_string(i);
    if (std::rename(m_path.c_str(), aside.c_str()) == 0)
        log("Settings file %s is damaged; moved to %s and starting from defaults", m_path.c_str(), aside.c_str());
    else
        log("Settings file %s is damaged and could not be moved aside (%s); starting from defaults",
            m_path.c_str(), std::strerror(errno));
}

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) const
{
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void Settings::setIntegerForKey(const std::string& key, int32_t value)
{
    if (!validKey(key)) {
        log("Settings: key \"%s\" cannot be stored", key.c_str());
        return;
    }
    ensureLoaded();
    m_values[key] = value;
    m_dirty = true;
    if (m_trace) m_trace->emit("store", {{"key", key}, {"value", int64_t(value)}});
}

bool Settings::flush()
{
    ensureLoaded();
    if (m_trace) m_trace->emit("flush");
    const std::string data = serialize(m_values);
    const std::string tmp = m_path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Settings: cannot write %s (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), m_path.c_str()) != 0) {
        log("Settings: cannot replace %s (%s)", m_path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    m_dirty = false;
    int dfd = ::open(dirOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace eng
