/* A GL call counter loaded with LD_PRELOAD in front of the GL library: it
 * counts every draw call the process makes, whoever makes it, and passes the
 * call on. The replay benchmark reads the count through
 * marel_gl_draw_calls() to check the renderer's own figures. */
#define _GNU_SOURCE // NOLINT(bugprone-reserved-identifier): asks glibc for dlsym's RTLD_NEXT
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <stdatomic.h>

static atomic_ullong s_draws;

unsigned long long marel_gl_draw_calls(void)
{
    return atomic_load(&s_draws);
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static void (*real)(GLenum, GLsizei, GLenum, const void*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glDrawElements");
    atomic_fetch_add(&s_draws, 1);
    real(mode, count, type, indices);
}

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static void (*real)(GLenum, GLint, GLsizei);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glDrawArrays");
    atomic_fetch_add(&s_draws, 1);
    real(mode, first, count);
}
