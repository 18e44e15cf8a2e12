/*
 * Draws a mesh's vertices as points through the current program and records the three floats each
 * one emits into a slot's buffer. The slot's vertex array, bound on return, then replays those
 * positions with the caller's indices. The destructor deletes no GL objects, so release() has to
 * run while the context exists.
 */
#include "engine/render/SkinCaptureBuffers.h"

#include <epoxy/gl.h>

namespace engine {

SkinCaptureBuffers::~SkinCaptureBuffers() = default;

std::uint32_t SkinCaptureBuffers::capture(std::size_t slot, std::size_t vertexCount, std::uint32_t indexBuffer) {
    if (vertexCount == 0) return 0;
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertexCount * 3 * sizeof(float));
    if (!s.buffer) {
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.buffer);
    }
    // Storage is replaced only when outgrown: a slot that held 500 vertices takes 300 unchanged,
    // binding 300 x 12 = 3600 bytes.
    if (s.capacity < vertexCount) {
        glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, s.buffer);
        glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, bytes, nullptr, GL_DYNAMIC_COPY);
        s.capacity = vertexCount;
    }
    glBindBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, s.buffer, 0, bytes);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(vertexCount));
    glEndTransformFeedback();
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);

    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // The index binding belongs to the bound vertex array, so this must follow glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    return s.vao;
}

void SkinCaptureBuffers::release() {
    for (Slot& s : slots_) {
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
        if (s.buffer) glDeleteBuffers(1, &s.buffer);
    }
    slots_.clear();
}

} // namespace engine
