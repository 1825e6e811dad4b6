/*
 * Sets up a hidden window, a GL context and a colour framebuffer in its constructor, each step
 * needing the one before it. A failed step records its message and returns early, so callers check
 * ok() before drawing and read error() when it is false. After that the order of use is clear(),
 * the caller's own GL drawing, then pixels(), all on the same framebuffer. The context stays
 * current on the thread that constructed the object, and the calls belong there.
 */
#pragma once
// An OpenGL 3.3 core context without a display (SDL's offscreen driver: Mesa through EGL) and a
// framebuffer of a chosen size to draw into and read back. Tests skip when it cannot be had.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace uitest {

class OffscreenGl {
public:
    OffscreenGl(int width, int height) : size_(width, height) {
        // Whatever SDL_VIDEODRIVER says (CI sets dummy, which has no GL), this context is offscreen.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            fail("SDL video: ");
            return;
        }
        // Set once SDL video is up, so the destructor balances this init even when a later step
        // fails.
        video_ = true;
        // SDL reads these attributes when it creates the window and context, so they have to come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            fail("window: ");
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            fail("GL context: ");
            return;
        }
        // Colour is the only attachment: with no depth buffer, depth testing has no effect here.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            fail("framebuffer incomplete");
            return;
        }
        ok_ = true;
    }
    ~OffscreenGl() {
        // Teardown runs in reverse: the GL names need the live context, and the context goes
        // before its window.
        if (context_ != nullptr) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &color_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    glm::ivec2 size() const { return size_; }

    // Leaves the framebuffer bound and the viewport covering it, so drawing that follows lands in
    // the image pixels() reads.
    void clear(glm::vec4 c) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, size_.x, size_.y);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // RGBA rows from the top.
    std::vector<std::uint8_t> pixels() const {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(size_.x * size_.y * 4));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // Rows must be tightly packed to match the buffer: at an alignment of 8, a 3-pixel row of
        // 12 bytes would take up 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<std::uint8_t> flipped(rows.size());
        const std::size_t stride = static_cast<std::size_t>(size_.x) * 4;
        // GL returns the bottom row first; with a height of 4, row 0 moves to row 3 and row 1 to
        // row 2.
        for (int y = 0; y < size_.y; ++y) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                        flipped.begin() + static_cast<std::ptrdiff_t>((size_.y - 1 - y) * stride));
        }
        return flipped;
    }

private:
    void fail(const std::string& what) { error_ = what + SDL_GetError(); }

    glm::ivec2 size_;
    bool video_ = false, ok_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0, color_ = 0;
    std::string error_;
};

}  // namespace uitest
