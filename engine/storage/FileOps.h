#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace eng {

/// The file system calls a store makes to replace its file, one virtual
/// each. Every one does the real call (POSIX, errno set on failure), so a
/// subclass can watch their order or make one of them fail and pass the
/// rest through.
class FileOps {
public:
    virtual ~FileOps() = default;

    /// mkostemp(3) with O_CLOEXEC: `pathTemplate` ends in "XXXXXX", which is
    /// replaced by the name made. The descriptor, or -1.
    virtual int makeTemporary(std::string& pathTemplate);
    virtual int setMode(int fd, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    /// fsync(2): the file's data (or a directory's entries) on the disk.
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    /// A directory opened for sync(); -1 when it cannot be.
    virtual int openDirectory(const std::string& path);

    /// The real calls, shared by every store that is given no other.
    static FileOps& system();
};

} // namespace eng
