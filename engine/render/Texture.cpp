#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace eng {

Texture::Texture(std::string key, std::string fullPath, int width, int height)
    : m_key(std::move(key)), m_path(std::move(fullPath)), m_width(width), m_height(height)
{
}

Texture::Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
    : m_key(std::move(key)), m_width(width), m_height(height), m_decoded(true), m_pixels(std::move(rgba))
{
}

Texture::~Texture() = default;

const std::vector<uint8_t>& Texture::pixels()
{
    if (!m_decoded) {
        m_decoded = true;
        int w = 0, h = 0;
        if (!decodePng(m_path, w, h, m_pixels) || w != m_width || h != m_height) {
            log("Cannot decode picture: %s", m_path.c_str());
            m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
        }
    }
    return m_pixels;
}

void Texture::releasePixels()
{
    if (m_path.empty() || !m_decoded) return;
    std::vector<uint8_t>().swap(m_pixels);
    m_decoded = false;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_decoded = true;
    ++m_version;
}

bool readPngSize(const std::string& path, int& width, int& height)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    uint32_t w = be32(h + 16), hh = be32(h + 20);
    if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return false;
    width = int(w);
    height = int(hh);
    return true;
}

bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        rgba.clear();
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

} // namespace eng
