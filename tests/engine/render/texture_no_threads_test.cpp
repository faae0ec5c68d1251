// Built with MAREL_NO_THREADS, as a web build without threads is: pictures
// asked for ahead are decoded on the calling thread when first used, and are
// the same pictures.
#include "engine/render/Texture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

static_assert(MAREL_THREADS == 0, "this test is built without threads");

namespace {

TEST(TexturesWithoutThreads, DecodeAheadWaitsForTheFirstUse)
{
    // The engine's other parts stay out of this program (they are built with
    // threads), so the file goes in a directory of its own making.
    std::string dir = (std::filesystem::temp_directory_path() / "marel-no-threads-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/checks.png";
    constexpr int kW = 5, kH = 3;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 37 + 11);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));

    auto texture = eng::RefPtr<eng::Texture>::adopt(new eng::Texture("checks.png", path, kW, kH));
    texture->picture().decodeAhead();
    EXPECT_FALSE(texture->picture().hasPendingDecode());
    EXPECT_FALSE(texture->picture().decodeFinished());
    EXPECT_FALSE(texture->picture().hasPixels()) << "nothing decoded before it is used";
    EXPECT_EQ(texture->picture().pixels(), rgba);
    EXPECT_TRUE(texture->picture().hasPixels());
    EXPECT_FALSE(texture->picture().isPlaceholder());
    std::filesystem::remove_all(dir);
}

} // namespace
