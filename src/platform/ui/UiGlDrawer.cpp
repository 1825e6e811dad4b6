/*
 * Turns ImGui's draw lists into GL draws in two passes over the same commands. The first gathers
 * all vertices and rebased indices into one pair of buffers; the second sets clip, program,
 * texture and blending for each command and draws its slice of the indices. Both passes must walk
 * lists and commands in the same order, since a running index count is all that ties a command to
 * its slice. The buffers and their vertex layout live in one vertex array made by the constructor.
 */
#include "platform/ui/UiGlDrawer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace iron {

namespace {

// The attribute locations 0, 1 and 2 must match the pointers set in the constructor; both programs
// use this vertex stage.
const char* const kVertex = R"(
layout (location = 0) in vec2 aPosition;
layout (location = 1) in vec2 aUv;
layout (location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";
const char* const kTexturedFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
// Leaves vUv unread; it is declared to match the shared vertex stage's output.
const char* const kSolidFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

unsigned textureOf(const ImDrawCmd& c) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.TextureId)); }

}  // namespace

// Each glVertexAttribPointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so
// vertices_ is bound first. The index buffer binding is part of the vertex array's own state, so
// it is made while vao_ is bound and stays with it.
UiGlDrawer::UiGlDrawer() : textured_(kVertex, kTexturedFragment, "widget"), solid_(kVertex, kSolidFragment, "solid widget") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, col)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);
}

UiGlDrawer::~UiGlDrawer() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void UiGlDrawer::draw(const ImDrawData& data, const std::function<bool(unsigned)>& opaqueTexture) {
    const float width = data.DisplaySize.x * data.FramebufferScale.x, height = data.DisplaySize.y * data.FramebufferScale.y;
    // Returns before any GL call, so the state stays as it was when there is no area or no vertex.
    if (width <= 0.0f || height <= 0.0f || data.TotalVtxCount == 0) return;

    // Every list in one upload, into a fresh store: a second upload into a store the frame's
    // earlier draws still read would have the driver finish them first.
    // Indices as 32-bit numbers into the one buffer of every list's vertices (GLES 3 has no base
    // vertex to draw with).
    vertexBytes_.resize(static_cast<std::size_t>(data.TotalVtxCount) * sizeof(ImDrawVert));
    // Clearing keeps the capacity, so later frames seldom allocate.
    indices32_.clear();
    std::size_t v = 0;
    std::uint32_t base = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        std::memcpy(vertexBytes_.data() + v, list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        v += static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        for (const ImDrawCmd& c : list.CmdBuffer) {
            // Makes an index absolute: if the first list has 100 vertices, index 5 of the second
            // list's command with a zero VtxOffset becomes 105.
            for (unsigned k = 0; k < c.ElemCount; ++k) indices32_.push_back(base + c.VtxOffset + list.IdxBuffer.Data[c.IdxOffset + k]);
        }
        base += static_cast<std::uint32_t>(list.VtxBuffer.Size);
    }
    // vao_ must be bound before the index upload, which goes to the element buffer the vertex
    // array holds. The array buffer is not part of that state, so it is bound by hand.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes_.size()), vertexBytes_.data());
    const auto indexBytes = static_cast<GLsizeiptr>(indices32_.size() * sizeof(std::uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices32_.data());

    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 leaves
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Bottom and top are swapped so that y grows downwards: at a height of 600, y 0 lands on the
    // top edge and y 600 on the bottom one.
    const glm::mat4 projection = glm::ortho(l, r, b, t);
    solid_.use();
    solid_.set("uProjection", projection);
    // textured_ is made current last, which is what solidInUse = false below relies on.
    textured_.use();
    textured_.set("uProjection", projection);
    textured_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    bool solidInUse = false;
    // -1 means not yet known, so the first command drawn always sets blending on or off.
    int blending = -1;
    std::size_t first = 0;  // the command's first index in the uploaded indices
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& c : list.CmdBuffer) {
            // The count moves on before any skip below; otherwise every command after a skipped
            // one would draw the wrong indices.
            const std::size_t begin = first;
            first += c.ElemCount;
            if (c.UserCallback != nullptr || c.ElemCount == 0) continue;
            const ImVec2 lo{(c.ClipRect.x - l) * data.FramebufferScale.x, (c.ClipRect.y - t) * data.FramebufferScale.y};
            const ImVec2 hi{(c.ClipRect.z - l) * data.FramebufferScale.x, (c.ClipRect.w - t) * data.FramebufferScale.y};
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // GL counts the scissor box from the bottom: with a 600 pixel high framebuffer, a clip
            // from y 100 to 300 starts at 300 and is 200 high.
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(height - hi.y), static_cast<GLsizei>(hi.x - lo.x),
                      static_cast<GLsizei>(hi.y - lo.y));
            const unsigned texture = textureOf(c);
            const bool solid = texture == kSolidTexture;
            // Opaque when every vertex is and so is what it reads: nothing behind shows through.
            // Anti-aliased edges (rounded corners, text) have see-through vertices: those stay blended.
            bool opaque = solid || opaqueTexture(texture);
            // These are the list's own indices, not the rebased ones, so VtxOffset alone finds the
            // vertex. The scan ends at the first vertex whose alpha is below 255.
            const ImDrawIdx* idx = list.IdxBuffer.Data + c.IdxOffset;
            for (unsigned k = 0; opaque && k < c.ElemCount; ++k) {
                opaque = ((list.VtxBuffer.Data[c.VtxOffset + idx[k]].col >> IM_COL32_A_SHIFT) & 0xFFu) == 0xFFu;
            }
            if (solid != solidInUse) {
                solidInUse = solid;
                (solid ? solid_ : textured_).use();
            }
            if (!solid) glBindTexture(GL_TEXTURE_2D, texture);
            if (blending != (opaque ? 0 : 1)) {
                blending = opaque ? 0 : 1;
                if (opaque) glDisable(GL_BLEND);
                else glEnable(GL_BLEND);
            }
            // The offset is in bytes: a slice that begins at index 600 starts at byte 2400.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.ElemCount), GL_UNSIGNED_INT, offset(begin * sizeof(std::uint32_t)));
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace iron
