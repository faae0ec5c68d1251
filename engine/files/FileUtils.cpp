/*
 * Resolves asset names to full paths by trying each search directory in order; the first regular
 * file wins.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

namespace eng {

std::string withSlash(std::string dir)
{
    // An empty path stays empty instead of becoming "/", which would mean the root directory.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

namespace {
bool isRegularFile(const std::string& p)
{
    struct stat st {};
    // stat() follows symbolic links, so a link to a file passes, while a directory does not.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

FileUtils::FileUtils(std::vector<std::string> builtinDirs, std::string writablePath)
    : m_writable(withSlash(std::move(writablePath)))
{
    for (auto& d : builtinDirs)
        m_paths.push_back(withSlash(std::move(d)));
}

void FileUtils::addSearchPath(const std::string& dir, bool front)
{
    std::string d = withSlash(dir);
    if (front) {
        // A directory put in front hides files of the same name in all the later ones, built-in
        // directories included.
        m_paths.insert(m_paths.begin(), d);
    } else {
        m_paths.push_back(d);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return {};
    // Absolute paths skip both the search list and the ".." check below.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // Bare names only: a name that climbs out of the search directories is not
    // an asset.
    if (name.find("..") != std::string::npos) return {};
    for (const auto& dir : m_paths) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    return {};
}

} // namespace eng
