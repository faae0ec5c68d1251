#pragma once
#include <string>
#include <vector>

namespace eng {

/// Finds asset files by bare name along an ordered list of directories and
/// knows the writable directory (settings file, downloaded extras).
class FileUtils {
public:
    /// `builtinDirs` are searched first, in order; `writablePath` ends in '/'.
    FileUtils(std::vector<std::string> builtinDirs, std::string writablePath);

    const std::string& getWritablePath() const { return m_writable; }
    /// Adds a directory to the search list: at the end unless `front`.
    void addSearchPath(const std::string& dir, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_paths; }
    /// The first existing file of that name along the search list; an
    /// absolute path that exists is returned as it is. "" when not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

private:
    std::vector<std::string> m_paths;
    std::string m_writable;
};

/// Ensures a directory path ends with '/'.
std::string withSlash(std::string dir);

} // namespace eng
