#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace eng {

class FileOps;
class Trace;

/// Integer key-value store kept in one file. Writes stay in memory until
/// `flush()`, which replaces the file so that a crash at any instant leaves
/// either the old or the new file whole: write a temporary file of a name no
/// other writer uses, fsync it, rename it over the old one, fsync the
/// directory. A flush holds an advisory lock ("<name>.lock") while it reads
/// the file again, lays this store's changes over it and writes it back, so
/// two processes sharing a data folder keep each other's keys and never tear
/// the file.
///
/// A file that is damaged (bad header, bad line, bad checksum, cut short, not
/// a regular file) is moved aside under a free name, "<name>.corrupt" or
/// "<name>.corrupt-N" (never deleted), logged once, and every key reads as
/// absent. Only a file that does not exist counts as absent: one that exists
/// but cannot be read is left untouched, the game runs on defaults in memory,
/// and no flush ever writes over it.
class Settings {
public:
    /// The file at `path` is read on first use. `trace` (may be null) receives
    /// "store" and "flush" events. A flush writes through `ops` (not owned,
    /// must outlive the store; null: the real file system calls).
    explicit Settings(std::string path, Trace* trace = nullptr, FileOps* ops = nullptr);

    /// 0 (or `defaultValue`) when absent.
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int32_t value);
    /// A first-run default: `value` unless the key already has one. The next
    /// flush writes it only where the file still lacks the key, so a value
    /// another process saved meanwhile is never overwritten by a default.
    void seedIntegerForKey(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const { return values().count(key) != 0; }
    /// Values written since the last flush.
    bool isDirty() const { return m_dirty; }
    /// Writes the file; false (with a log line) when it could not be written,
    /// in which case the old file is left as it was. The "flush" trace event
    /// comes after the attempt and says how it went ("ok", and "reason"). A
    /// failure that repeats the one before it is logged once; a store larger
    /// than the reader accepts (kMaxFileBytes) is never written.
    bool flush();

    /// The largest file the reader takes as a store.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    const std::string& path() const { return m_path; }
    const std::map<std::string, int32_t>& values() const
    {
        ensureLoaded();
        return m_values;
    }
    /// True when the file found at start-up was damaged and set aside.
    bool recoveredFromCorruption() const
    {
        ensureLoaded();
        return m_recovered;
    }

    /// True when the file exists but could not be read: it is never written.
    bool isReadOnly() const
    {
        ensureLoaded();
        return m_readOnly;
    }

    /// Parses file contents; false when they are not a whole, valid store.
    static bool parse(const std::string& text, std::map<std::string, int32_t>& out);
    static std::string serialize(const std::map<std::string, int32_t>& values);

private:
    std::string m_path;
    Trace* m_trace;
    FileOps* m_ops;
    mutable std::map<std::string, int32_t> m_values;
    mutable bool m_recovered = false;
    mutable bool m_readOnly = false;
    mutable bool m_loaded = false;
    bool m_dirty = false;
    bool m_toldReadOnly = false;
    bool m_toldNoLock = false;
    std::string m_lastFailure;                ///< the last flush's log line, "" after a good flush
    std::map<std::string, int32_t> m_changed; ///< written since the last flush
    std::map<std::string, int32_t> m_seeded;  ///< first-run defaults not yet flushed
    void ensureLoaded() const;
    bool writeFile(const std::map<std::string, int32_t>& values, std::string& reason);
};

} // namespace eng
