/*
 * Compiles and links the shader pair used for drawing and looks up its uniforms. build must
 * succeed before the id or the locations mean anything; a failed build deletes what it made and
 * leaves the reason in `error`.
 */
#include "engine/render/gles2/GlProgram.h"

#include <GLES2/gl2.h>

namespace eng {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// `u_keep` scales colour but not alpha, so shading leaves a picture's coverage alone. In the
// capping pass every channel is `u_keep`, which a minimum blend turns into an upper limit.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform float u_alphaMin;
uniform float u_keep;
uniform float u_ceiling;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_tex, v_uv) * v_color;
    if (c.a <= u_alphaMin) discard;
    gl_FragColor = u_ceiling > 0.5 ? vec4(u_keep) : vec4(c.rgb * u_keep, c.a);
}
)";

// Returns 0 on failure, with the driver's log (cut to fit the buffer) in `error`.
GLuint compile(GLenum type, const char* src, std::string& error)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[512] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

bool GlProgram::build(std::string& error)
{
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is tried only after the vertex shader compiled, so `error` keeps the
    // first reason.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    // Locations take effect at linking, so they are bound before it; the renderer's flush feeds
    // attributes 0, 1 and 2 by number.
    glBindAttribLocation(m_id, 0, "a_pos");
    glBindAttribLocation(m_id, 1, "a_uv");
    glBindAttribLocation(m_id, 2, "a_color");
    glLinkProgram(m_id);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(m_id);
        m_id = 0;
        error = "shader program does not link";
        return false;
    }
    proj = glGetUniformLocation(m_id, "u_proj");
    tex = glGetUniformLocation(m_id, "u_tex");
    alphaMin = glGetUniformLocation(m_id, "u_alphaMin");
    keep = glGetUniformLocation(m_id, "u_keep");
    ceiling = glGetUniformLocation(m_id, "u_ceiling");
    return true;
}

void GlProgram::release()
{
    if (m_id) glDeleteProgram(m_id);
    m_id = 0;
}

} // namespace eng
