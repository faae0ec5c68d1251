#pragma once
#include <string>

namespace game {

/// Where the window was and how big, kept between runs in a small file of
/// its own in the data folder (the settings store holds the game's keys
/// only). Sizes and positions are in window points, as SDL gives them.
struct WindowState {
    int x = 0, y = 0;
    int width = 0, height = 0;

    /// The file's name in the data folder.
    static constexpr const char* kFileName = "window.txt";
    /// Sides beyond this (or below 1) make a file damaged.
    static constexpr int kMaxSide = 16384;
    /// Positions beyond this (either way) make a file damaged.
    static constexpr int kMaxPosition = 1 << 20;

    /// How a read went: no file yet (a first run), a usable state, or a file
    /// that is there but cannot be used (`error` says why).
    enum class Read { Missing, Ok, Damaged };
    static Read read(const std::string& path, WindowState& out, std::string& error);
    /// Writes the state under a temporary name and renames it into place, so
    /// a crash mid-write leaves the old file. False with `error` on failure.
    bool write(const std::string& path, std::string& error) const;

    /// The file's text ("position X Y", "size W H") and its strict reader.
    std::string serialize() const;
    static bool parse(const std::string& text, WindowState& out, std::string& error);
};

} // namespace game
