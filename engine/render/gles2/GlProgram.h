#pragma once
#include <string>

namespace eng {

/// The one shader program every draw goes through, and where its uniforms
/// are. Made and deleted in the context that is current.
class GlProgram {
public:
    /// Compiles and links the shaders; false with a reason when the context
    /// will not.
    bool build(std::string& error);
    /// Deletes the program.
    void release();
    /// The context died with the program in it: forgets its name.
    void forget() { m_id = 0; }
    unsigned id() const { return m_id; }

    // Uniform locations.
    int proj = -1;     ///< design space to clip space: scale xy, offset zw
    int tex = -1;      ///< the sampler
    int alphaMin = -1; ///< fragments with alpha at most this are discarded
    int keep = -1;     ///< share of colour the frame keeps under a shade
    int ceiling = -1;  ///< 1: the shade's capping pass (every channel = keep)

private:
    unsigned m_id = 0;
};

} // namespace eng
