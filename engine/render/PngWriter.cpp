/*
 * Writes RGBA8 pixels as PNG files in two ways: from a whole buffer straight to the path, or from
 * a renderer's last frame in bands. The second way fills a temporary file, closes it and only then
 * renames it over the target. A libpng error in the band writer long-jumps to its setjmp, which
 * frees the encoder and returns false; the caller owns the file and the band buffer.
 */
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    png_image image;
    // The simplified libpng API needs the fields not set below to be zero, its opaque pointer
    // above all.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

namespace {

// libpng does not allow an error handler to return.
[[noreturn]] void pngWriteError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void pngWriteWarning(png_structp, png_const_charp) {}

/// Rows a band: a quarter of a megabyte of a 1024-wide frame.
constexpr int kBandRows = 64;

/// The frame's rows band by band into `file`. Kept apart from the caller's
/// C++ objects: the band buffer lives outside the long jump.
bool writeBands(Renderer& renderer, std::FILE* file, std::vector<uint8_t>& band)
{
    int w = 0, h = 0;
    // The first band is read before the encoder exists because the header needs w and h; the loop
    // reuses it for top = 0.
    if (!renderer.readPixelRows(0, kBandRows, w, h, band)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteError, pngWriteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        return false;
    }
    // png and info must not change after this point: locals modified between setjmp and the jump
    // have indeterminate values.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = size_t(w) * 4;
    for (int top = 0; top < h; top += kBandRows) {
        int bw = w, bh = h;
        // The header already carries the size, so a frame that changes size midway cannot be
        // finished.
        if (top > 0 && (!renderer.readPixelRows(top, kBandRows, bw, bh, band) || bw != w || bh != h)) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        for (size_t at = 0; at + row <= band.size(); at += row)
            png_write_row(png, band.data() + at);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writeFramePng(Renderer& renderer, const std::string& path)
{
    // Only a regular file is replaced: a rename over a link or a device
    // would remove something the game never made.
    struct stat st {};
    // lstat does not follow a link, so a link is seen as itself and refused.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log("Screenshot: %s is not a regular file; left as it is", path.c_str());
        return false;
    }
    // Beside the target, so the rename stays within one file system.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        log("Screenshot: cannot write %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        log("Screenshot: cannot write %s (%s)", path.c_str(), std::strerror(err));
        return false;
    }
    std::vector<uint8_t> band;
    errno = 0;
    bool ok = writeBands(renderer, file, band) && std::fflush(file) == 0;
    int err = ok ? 0 : errno;
    // mkostemp creates the file with access for its owner only.
    ok = ok && ::fchmod(fd, 0644) == 0;
    // Closed even after a failure, which also closes fd. A late write error can first show here;
    // an earlier one is kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str()); // ours; whatever was at `path` stays
        log("Screenshot: cannot write %s (%s)", path.c_str(), err ? std::strerror(err) : "no pixels to write");
    }
    return ok;
}

} // namespace eng
