/*
 * Passes each call straight to the system, leaving results and errno for the caller to check.
 * Nothing is retried here.
 */
#include "engine/storage/FileOps.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

int FileOps::makeTemporary(std::string& pathTemplate)
{
    // The name is written into the string's own buffer; its length does not change.
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

int FileOps::setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

ssize_t FileOps::write(int fd, const void* data, size_t size)
{
    // May write fewer bytes than asked, so callers loop over the rest.
    return ::write(fd, data, size);
}

int FileOps::sync(int fd)
{
    return ::fsync(fd);
}

int FileOps::close(int fd)
{
    return ::close(fd);
}

int FileOps::rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

int FileOps::unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int FileOps::openDirectory(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FileOps& FileOps::system()
{
    // Built on the first call and shared after that.
    static FileOps s_system;
    return s_system;
}

} // namespace eng
