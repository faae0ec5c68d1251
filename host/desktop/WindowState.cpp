/*
 * Keeps a window's place and size in a short text file and reads them back. Reading goes from the
 * file through a size limit to the parser, which takes nothing but whole, in-range lines; writing
 * goes from the serializer through a temporary file to a rename. The parser fills a state of its
 * own and copies it out only at the end, so a caller's state stays untouched on a missing or
 * damaged file.
 */
#include "host/desktop/WindowState.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace game {

namespace {

/// Far more than the file ever holds: anything bigger is not ours.
constexpr std::streamsize kMaxFileBytes = 4096;

// The whole word must be a decimal number that fits an int: "12px" stops short of the end,
// "99999999999" sets the error code, and "+5" is refused because from_chars takes no plus sign.
bool toInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && !word.empty();
}

} // namespace

std::string WindowState::serialize() const
{
    std::ostringstream out;
    out << "# the marel window, as it was when last closed\n";
    out << "position " << x << ' ' << y << '\n';
    out << "size " << width << ' ' << height << '\n';
    return out.str();
}

bool WindowState::parse(const std::string& text, WindowState& out, std::string& error)
{
    WindowState s;
    bool havePosition = false, haveSize = false;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, a, b, rest;
        words >> key >> a >> b;
        int va = 0, vb = 0;
        // A fourth word that reads successfully makes the line too long; a missing one leaves `a`
        // or `b` empty, which toInt refuses.
        if (!(words >> rest).fail() || !toInt(a, va) || !toInt(b, vb)) {
            error = "line " + std::to_string(lineNo) + " is not \"KEY NUMBER NUMBER\"";
            return false;
        }
        // A key seen before falls through to the last branch, so a second "position" line is an
        // error and does not replace the first.
        if (key == "position" && !havePosition) {
            if (va < -kMaxPosition || va > kMaxPosition || vb < -kMaxPosition || vb > kMaxPosition) {
                error = "position out of range on line " + std::to_string(lineNo);
                return false;
            }
            s.x = va;
            s.y = vb;
            havePosition = true;
        } else if (key == "size" && !haveSize) {
            if (va < 1 || va > kMaxSide || vb < 1 || vb > kMaxSide) {
                error = "size out of range on line " + std::to_string(lineNo);
                return false;
            }
            s.width = va;
            s.height = vb;
            haveSize = true;
        } else {
            error = "unexpected \"" + key.substr(0, 40) + "\" on line " + std::to_string(lineNo);
            return false;
        }
    }
    if (!havePosition || !haveSize) {
        error = havePosition ? "no size" : "no position";
        return false;
    }
    out = s;
    return true;
}

WindowState::Read WindowState::read(const std::string& path, WindowState& out, std::string& error)
{
    // Only a clear "not there" counts as Missing. If the check itself fails, the open below
    // decides, and a refusal there is reported as Damaged.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return Read::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return Read::Damaged;
    }
    // One byte over the limit is enough to tell 4096 bytes, accepted, from 4097, refused. A
    // shorter file sets the fail bit but not the bad bit, so gcount gives the real length.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), kMaxFileBytes + 1);
    if (in.bad()) {
        error = "cannot be read";
        return Read::Damaged;
    }
    text.resize(size_t(in.gcount()));
    if (std::streamsize(text.size()) > kMaxFileBytes) {
        error = "too big to be a window file";
        return Read::Damaged;
    }
    return parse(text, out, error) ? Read::Ok : Read::Damaged;
}

bool WindowState::write(const std::string& path, std::string& error) const
{
    const std::string tmp = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        // The flush brings a full disk to light before the check, and the end of the block closes
        // the file before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << serialize();
        out.flush();
        if (!out) {
            error = std::string("cannot write ") + tmp + " (" + std::strerror(errno) + ")";
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::string("cannot replace ") + path + " (" + std::strerror(errno) + ")";
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace game
