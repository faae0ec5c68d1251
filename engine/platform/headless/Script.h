#pragma once
#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace eng {

/// One line of an input script: "<time> tap|down|move|up x y",
/// "<time> key back|<code>", "<time> background|foreground". x, y are design
/// coordinates; '#' starts a comment.
struct ScriptEvent {
    enum class Kind { Tap, Down, Move, Up, Key, Background, Foreground };
    double time = 0;
    Kind kind = Kind::Tap;
    Vec2 point;
    int key = 0;
    int line = 0;
};

/// Parses a whole script. On the first bad line returns false and sets
/// `error` to a message naming the line and what is wrong with it.
bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);

} // namespace eng
