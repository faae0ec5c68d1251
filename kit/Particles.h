#pragma once
#include <string>

namespace eng {
class Node;
}

namespace kit {

/// A particle effect from a description file, ready to be placed.
eng::Node* createParticles(const std::string& file);

} // namespace kit
