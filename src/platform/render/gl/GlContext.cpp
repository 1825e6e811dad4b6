#include "platform/render/gl/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstring>

namespace iron {

namespace {
// `what` went wrong, with SDL's own words for it when it has any.
Failure sdlFailure(const std::string& what) {
    return fail(what + (SDL_GetError()[0] != '\0' ? std::string(": ") + SDL_GetError() : std::string()));
}
// SDL unloads the GL driver with the last GL window and frees its video device when video
// stops; Mesa's allocations, reachable only from the unloaded driver, then read as leaks to the
// sanitizers, and the next context loads it all over again. So the first context pins both for
// the rest of the program: one more start of SDL video and one more load of the GL library, each
// never undone (the process's exit releases them).
void keepGlDriverLoaded() {
    static const bool pinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
}
}  // namespace

Checked<std::unique_ptr<GlContext>> GlContext::create(const GlContextOptions& options) {
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (options.offscreen) {
        // CI exports SDL_VIDEODRIVER=dummy, which has no GL: the offscreen driver must win.
        if (videoWasUp && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
            return sdlFailure(std::string("SDL video already runs the \"") + SDL_GetCurrentVideoDriver() +
                              "\" driver; an offscreen context needs \"offscreen\"");
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdlFailure("cannot start SDL video");
    keepGlDriverLoaded();
    auto ctx = std::make_unique<GlContext>(Key{});
    ctx->offscreen_ = options.offscreen;

#if defined(__EMSCRIPTEN__)
    // The browser offers WebGL2 as OpenGL ES 3.0; a desktop profile is refused there.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#if defined(__EMSCRIPTEN__)
    // An opaque canvas: the page need not blend every frame's pixels over what lies under it.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif

#if defined(__EMSCRIPTEN__)
    // The page sizes the canvas with CSS (a resizable window follows it); the drawing size, the
    // CSS size times the capped pixel ratio, is the browser frame loop's to set.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    ctx->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                                    options.size.y, flags);
    if (ctx->window_ == nullptr) {
        return sdlFailure("cannot open a window");  // the destructor releases SDL video
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
#if defined(__EMSCRIPTEN__)
    if (ctx->context_ == nullptr) {
        return sdlFailure("this browser offers no WebGL2");
    }
#else
    if (ctx->context_ == nullptr) {
        return sdlFailure("cannot create an OpenGL 3.3 core context");
    }
    if (epoxy_gl_version() < 33) {
        return sdlFailure("OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3");
    }
#endif
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return ctx;
}

GlContext::~GlContext() {
    if (displayLost_) return;
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
        for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::drawableSize() const {
    int w = 0, h = 0;
#if defined(__EMSCRIPTEN__)
    // The canvas's own pixels, as the browser frame loop sized them.
    emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
    SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
    return {w, h};
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__  // the browser paces frames itself, and WebGL cannot wait on a fence
    fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // Frames already done leave the queue; while too many are queued the oldest is waited for
    // (a second at most: a GPU that hangs longer is not waited on forever).
    while (!fences_.empty()) {
        auto* oldest = static_cast<GLsync>(fences_.front());
        const bool tooMany = static_cast<int>(fences_.size()) > kFramesInFlight;
        const GLenum state = glClientWaitSync(oldest, tooMany ? GL_SYNC_FLUSH_COMMANDS_BIT : 0,
                                              tooMany ? GLuint64(1'000'000'000) : GLuint64(0));
        if (state == GL_TIMEOUT_EXPIRED && !tooMany) break;
        glDeleteSync(oldest);
        fences_.pop_front();
    }
#endif
}

void GlContext::finish() { glFinish(); }

glm::ivec2 GlContext::largestFramebuffer() const {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return {std::min(viewport[0], renderbuffer), std::min(viewport[1], renderbuffer)};
}

RgbaImage GlContext::readPixels() const {
    RgbaImage image;
    const glm::ivec2 size = drawableSize();
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace iron
