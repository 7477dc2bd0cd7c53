/*
 * Turns the commands queued for a frame into batched GL draws. addCommand() stores each in the
 * queue on top of the group stack; render() sorts and walks the main queue, descends into group
 * queues and gathers transformed vertices in one shared array. flush() uploads and draws that
 * array under the current batch key of texture, program, blend function and optional state.
 * Changes of stencil, and custom commands that do not draw through the renderer, flush first.
 * init() needs a current GL context and must come before render(); after a lost context,
 * forgetGLObjects() must precede recreateGLObjects(), or init() returns early.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/GroupCommand.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrianglesCommand.h"

namespace engine {

namespace {

// Only x and y are transformed. With a = d = 2, b = c = 0, tx = 10 and ty = 5, the corner (3, 4)
// lands at (16, 13).
inline void transformInto(V3F_C4B_T2F& out, const V3F_C4B_T2F& in, const AffineTransform& t) {
    out.vertices.x = t.a * in.vertices.x + t.c * in.vertices.y + t.tx;
    out.vertices.y = t.b * in.vertices.x + t.d * in.vertices.y + t.ty;
    out.vertices.z = in.vertices.z;
    out.colors = in.colors;
    out.texCoords = in.texCoords;
}

// The corners of `count` quads, moved by `t`, into `out`. The batch never overlaps a drawer's quads or
// transform; saying so spares the compiler's run-time overlap checks, which cost more than a quad's
// own work when, as mostly, a command has one quad.
void transformQuads(V3F_C4B_T2F* __restrict out, const V3F_C4B_T2F_Quad* __restrict quads, size_t count,
                    const AffineTransform& t) {
    // The order bl, br, tl, tr is the one writeQuadIndices() relies on to form the two triangles.
    for (size_t q = 0; q < count; ++q, out += 4) {
        transformInto(out[0], quads[q].bl, t);
        transformInto(out[1], quads[q].br, t);
        transformInto(out[2], quads[q].tl, t);
        transformInto(out[3], quads[q].tr, t);
    }
}

}  // namespace

Renderer::Renderer() : GLObjectOwner(Stage::Buffers) {
    _queues[0].reserve(kMainQueueReserve);
}

Renderer::~Renderer() {
    // After forgetGLObjects() the name is 0 and the list empty, so names of a dead context are not
    // deleted in a new one.
    if (_quadIndices)
        GLStateCache::deleteBuffer(_quadIndices);
    for (const BatchBuffers& buffers : _batchBuffers) {
        GLStateCache::deleteBuffer(buffers.vertices);
        GLStateCache::deleteBuffer(buffers.indices);
    }
}

bool Renderer::init() {
    if (_initialized)
        return true;
    if (!Texture2D::isRenderingEnabled()) {
        ENGINE_LOG_ERROR("renderer: no GL context is current");
        return false;
    }
    _alphaTestProgram = GLProgramCache::getInstance()->getGLProgram(
        GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST);
    if (!_alphaTestProgram)
        return false;
    // Draw order alone decides what covers what, and a mirroring transform reverses a quad's
    // winding, so neither test may drop anything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // 4096 vertices are 1024 quads, which take 1024 * 6 = 6144 indices.
    ensureCapacity(4096, 6144);
    // The index pattern of quads is the same in every batch, so one static buffer long enough for
    // the largest batch spares quads-only batches their index upload.
    std::vector<uint16_t> quadIndices(kMaxBatchVertices / 4 * 6);
    writeQuadIndices(quadIndices.data(), 0, kMaxBatchVertices / 4);
    glGenBuffers(1, &_quadIndices);
    GLStateCache::bindElementBuffer(_quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    _initialized = true;
    return !ENGINE_CHECK_GL_ERROR();
}

// The names died with the context, so nothing is deleted. Clearing _batchBuffers also drops the
// recorded sizes, which makes uploadBatch() allocate storage again, and resetting _initialized
// lets init() do its work a second time.
void Renderer::forgetGLObjects() {
    _quadIndices = 0;
    _batchBuffers.clear();
    _batchesThisFrame = 0;
    _initialized = false;
}

void Renderer::recreateGLObjects() {
    init();
}

void Renderer::clear() {
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    // glClear obeys the colour mask, so a mask left by other drawing would keep channels from
    // being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The stencil is left alone: every clip initialises its own bit first, and clearing it costs as
    // much as clearing the colour on software rasterisers.
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::setViewport(int x, int y, int width, int height) {
    // Remembered so that restoreViewport() can come back to it after something else, such as
    // RenderTarget::begin(), has set its own.
    _viewport = {x, y, width, height};
    glViewport(x, y, width, height);
}

void Renderer::restoreViewport() const {
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
}

Mat4 Renderer::orthoProjection(const Size& windowSize) {
    return Mat4::ortho(0, windowSize.width, 0, windowSize.height, -1024, 1024);
}

void Renderer::addCommand(RenderCommand* command) {
    ENGINE_ASSERT(!_rendering, "commands are queued while visiting, not from inside render()");
    ENGINE_ASSERT(command, "addCommand needs a command");
    if (!command || _rendering)
        return;
    // A picture made for first use is decoded and goes up now, before any of the frame's draws reach the
    // driver: uploaded between them, llvmpipe was measured holding 6 MB more at the peak.
    Texture2D* texture = nullptr;
    if (command->getType() == RenderCommand::Type::Quad)
        texture = static_cast<QuadCommand*>(command)->getTexture();
    else if (command->getType() == RenderCommand::Type::Triangles)
        texture = static_cast<TrianglesCommand*>(command)->getTexture();
    if (texture)
        texture->ensureUploaded();
    // The order number counts within one queue, so z and order are compared only among members of
    // the same group.
    std::vector<QueueEntry>& queue = _queues[_groupStack.back()];
    queue.push_back({command->getGlobalZOrder(), static_cast<uint32_t>(queue.size()), command});
}

void Renderer::pushGroup(GroupCommand* group) {
    ENGINE_ASSERT(group, "pushGroup needs a group command");
    if (!group || _rendering)
        return;
    // The group goes into its parent's queue before its own queue becomes the top of the stack.
    // Its children are therefore drawn at the group's place in the parent, whatever their own z.
    addCommand(group);
    // Queues made in earlier frames are handed out again with their memory; a new one is added
    // only when all are taken. Queue 0 is the main one.
    if (_queuesInUse == _queues.size()) {
        _queues.emplace_back();
        _queues.back().reserve(kGroupQueueReserve);
    }
    group->_queueID = _queuesInUse++;
    _groupStack.push_back(group->_queueID);
}

void Renderer::popGroup() {
    ENGINE_ASSERT(_groupStack.size() > 1, "popGroup without a matching pushGroup");
    // The main queue stays at the bottom, as addCommand() reads the top of the stack without
    // checking.
    if (_groupStack.size() > 1)
        _groupStack.pop_back();
}

void Renderer::render() {
    ENGINE_ASSERT(_initialized, "call Renderer::init() with a current GL context first");
    ENGINE_ASSERT(_groupStack.size() == 1, "every pushGroup needs its popGroup before render()");
    _drawnBatches = 0;
    _drawnVertices = 0;
    _batchesThisFrame = 0;
    if (_initialized) {
        _rendering = true;
        processQueue(0);
        // No later key change will push out the last batch, so it is drawn here.
        flush();
        ENGINE_ASSERT(_stencilDepth == 0, "every stencil BeginWrite needs its End");
        // A level left open would otherwise go on clipping whatever is drawn next.
        if (_stencilDepth != 0) {
            glDisable(GL_STENCIL_TEST);
            _stencilDepth = 0;
            _stencilWriting = false;
        }
        _rendering = false;
    }
    _drawingInParts = false;
    // The queues are emptied even when nothing could be drawn, as their command pointers are meant
    // for this frame only. clear() keeps the capacity for the next one.
    for (uint32_t i = 0; i < _queuesInUse; ++i)
        _queues[i].clear();
    _queuesInUse = 1;
    _groupStack.resize(1);
}

void Renderer::processQueue(uint32_t queueID) {
    std::vector<QueueEntry>& queue = _queues[queueID];
    // Sorting on (z, order) is the stable sort by z without the buffer std::stable_sort allocates.
    auto before = [](const QueueEntry& a, const QueueEntry& b) {
        return a.globalZ < b.globalZ || (a.globalZ == b.globalZ && a.order < b.order);
    };
    // Commands of equal z are already in order, since the order number rises with queuing; then
    // one linear pass replaces the sort.
    if (!std::is_sorted(queue.begin(), queue.end(), before))
        std::sort(queue.begin(), queue.end(), before);
    for (const QueueEntry& entry : queue) {
        RenderCommand* command = entry.command;
        switch (command->getType()) {
            case RenderCommand::Type::Quad:
                appendQuads(*static_cast<QuadCommand*>(command));
                break;
            case RenderCommand::Type::Triangles:
                appendTriangles(*static_cast<TrianglesCommand*>(command));
                break;
            case RenderCommand::Type::Custom: {
                auto* custom = static_cast<CustomCommand*>(command);
                // Such a callback may make GL calls of its own, so everything before it must be
                // drawn first. The other kind adds vertices through drawTriangles() and can join
                // the pending batch.
                if (!custom->drawsThroughRenderer)
                    flush();
                if (custom->func)
                    custom->func(_projection);
                break;
            }
            case RenderCommand::Type::Group:
                // There is no flush around a group, so a batch can run on across its borders.
                processQueue(static_cast<GroupCommand*>(command)->getRenderQueueID());
                break;
            case RenderCommand::Type::Stencil:
                // The pending vertices belong to the old stencil state and alpha threshold, both
                // of which take effect only when they are drawn.
                flush();
                applyStencil(*static_cast<StencilCommand*>(command));
                break;
        }
    }
}

// Inline: asked for every quad and triangles command.
inline Renderer::BatchKey Renderer::batchKeyFor(const BatchedCommand& command) const {
    Texture2D* texture = command.getTexture();
    GLProgram* program = command.getProgram();
    // While a stencil is written with a threshold, textured pixels at or below it must not mark it.
    if (_stencilWriting && texture && _alphaThreshold < 1.0f)
        program = _alphaTestProgram;
    return {texture ? texture->getName() : 0, program, command.getBlendFunc()};
}

void Renderer::startBatch(const BatchKey& key) {
    // The pending batch must be drawn under its old key, so the key changes only afterwards.
    flush();
    _batchKey = key;
}

void Renderer::grow(size_t vertices, size_t indices) {
    // Doubling keeps reallocations rare: with 4096 held, a need for 4100 gives 8192, and a need
    // for 10000 gives 10000.
    if (_vertices.size() < vertices)
        _vertices.resize(std::max(vertices, _vertices.size() * 2));
    if (_indices.size() < indices)
        _indices.resize(std::max(indices, _indices.size() * 2));
}

void Renderer::appendQuads(const QuadCommand& command) {
    ENGINE_ASSERT(command.getProgram(), "a quad command needs a program");
    if (!command.getProgram() || command.getQuadCount() == 0)
        return;
    const BatchKey key = batchKeyFor(command);
    useBatchKey(key);
    const AffineTransform& t = command.getModelView();
    const V3F_C4B_T2F_Quad* quads = command.getQuads();
    size_t remaining = command.getQuadCount();
    while (remaining > 0) {
        // Counts whole quads: 10 free vertices hold 2. When none fits, the batch is flushed and
        // the loop retries with an empty one, so a long command is split over several batches.
        size_t room = (batchVertexLimit() - _vertexCount) / 4;
        if (room == 0) {
            startBatch(key);
            continue;
        }
        size_t count = std::min(room, remaining);
        ensureCapacity(_vertexCount + count * 4, _indexCount + count * 6);
        transformQuads(_vertices.data() + _vertexCount, quads, count, t);
        // In a quads-only batch the indices are just counted, because the static buffer already
        // holds them.
        if (!_quadsOnly)
            writeQuadIndices(_indices.data() + _indexCount, _vertexCount, count);
        _vertexCount += count * 4;
        _indexCount += count * 6;
        quads += count;
        remaining -= count;
    }
}

// Adds up the sizes of the parts flushed since setDrawingInParts() and makes room for the sum,
// capped at a full batch. Below the cap, parts of 400 and 600 vertices lead to room for 1000.
void Renderer::growForRun(size_t vertices, size_t indices) {
    _runVertices = std::min(_runVertices + vertices, kMaxBatchVertices);
    _runIndices = std::min(_runIndices + indices, kMaxBatchVertices / 4 * 6);
    ensureCapacity(_runVertices, _runIndices);
}

void Renderer::writeQuadIndices(uint16_t* index, size_t firstVertex, size_t quadCount) {
    for (size_t q = 0; q < quadCount; ++q, index += 6) {
        // With firstVertex 8 the first quad gives 8, 9, 10 and 10, 9, 11, two triangles sharing
        // the diagonal from br to tl. Indices have 16 bits, so a batch must not go beyond 65536
        // vertices.
        const auto base = static_cast<uint16_t>(firstVertex + q * 4);
        index[0] = base;
        index[1] = static_cast<uint16_t>(base + 1);
        index[2] = static_cast<uint16_t>(base + 2);
        index[3] = static_cast<uint16_t>(base + 2);
        index[4] = static_cast<uint16_t>(base + 1);
        index[5] = static_cast<uint16_t>(base + 3);
    }
}

// Writes out the quad indices that were only counted so far, before other triangles join the
// batch. It must run after ensureCapacity(), and while _vertexCount still covers nothing but
// quads.
void Renderer::endQuadsOnlyBatch() {
    if (!_quadsOnly)
        return;
    writeQuadIndices(_indices.data(), 0, _vertexCount / 4);
    _quadsOnly = false;
}

void Renderer::appendTriangles(const TrianglesCommand& command) {
    const Triangles& triangles = command.getTriangles();
    ENGINE_ASSERT(command.getProgram(), "a triangles command needs a program");
    // A mesh is not split, since its indices may refer to any of its vertices; one too large for a
    // batch is left out.
    if (!command.getProgram() || triangles.indexCount == 0 || triangles.vertCount > kMaxBatchVertices)
        return;
    const BatchKey key = batchKeyFor(command);
    useBatchKey(key);
    if (_vertexCount + triangles.vertCount > batchVertexLimit())
        startBatch(key);
    ensureCapacity(_vertexCount + triangles.vertCount, _indexCount + triangles.indexCount);
    endQuadsOnlyBatch();
    const AffineTransform& t = command.getModelView();
    // Taken only after ensureCapacity(), as growing may move the array.
    V3F_C4B_T2F* out = _vertices.data() + _vertexCount;
    for (uint32_t i = 0; i < triangles.vertCount; ++i)
        transformInto(out[i], triangles.verts[i], t);
    uint16_t* index = _indices.data() + _indexCount;
    // Mesh indices count from the mesh's own first vertex: with 8 vertices already in the batch,
    // index 2 becomes 10.
    auto base = static_cast<uint32_t>(_vertexCount);
    for (uint32_t i = 0; i < triangles.indexCount; ++i) {
        ENGINE_ASSERT(triangles.indices[i] < triangles.vertCount, "triangle index beyond the vertices");
        index[i] = static_cast<uint16_t>(base + triangles.indices[i]);
    }
    _vertexCount += triangles.vertCount;
    _indexCount += triangles.indexCount;
}

// Positions and texture coordinates are copied into the batch before returning, but the state's
// uniforms are applied only at the flush, so the state must live until then. Leftover points that
// make no full triangle are ignored: 8 positions draw 2 triangles.
void Renderer::drawTriangles(GLProgramState* state, Texture2D* texture, const BlendFunc& blend,
                             const AffineTransform& modelView, const Vec2* positions, const Tex2F* texCoords,
                             size_t count) {
    ENGINE_ASSERT(_rendering, "drawTriangles is called from a custom command's callback");
    ENGINE_ASSERT(state, "drawTriangles needs a program state");
    if (!_rendering || !state || !positions || !texCoords)
        return;
    const BatchKey key{texture ? texture->getName() : 0, state->getGLProgram(), blend, state};
    useBatchKey(key);
    while (count >= 3) {
        // Rounded down to whole triangles, so 10 free vertices count as 9 and no triangle
        // straddles two batches.
        const size_t room = (batchVertexLimit() - _vertexCount) / 3 * 3;
        if (room == 0) {
            startBatch(key);
            continue;
        }
        const size_t take = std::min(room, count / 3 * 3);
        ensureCapacity(_vertexCount + take, _indexCount + take);
        endQuadsOnlyBatch();
        V3F_C4B_T2F* out = _vertices.data() + _vertexCount;
        uint16_t* index = _indices.data() + _indexCount;
        for (size_t i = 0; i < take; ++i) {
            const Vec2 p = modelView.apply(positions[i]);
            out[i].vertices = {p.x, p.y, 0};
            out[i].colors = Color4B::WHITE;
            out[i].texCoords = texCoords[i];
            index[i] = static_cast<uint16_t>(_vertexCount + i);
        }
        _vertexCount += take;
        _indexCount += take;
        positions += take;
        texCoords += take;
        count -= take;
    }
}

bool Renderer::BatchKey::sameUniforms(const BatchKey& o) const {
    // Without a state on both sides there is nothing to compare, and the answer is false.
    return state && o.state && state->hasSameUniforms(*o.state);
}

void Renderer::flush() {
    if (_indexCount == 0)
        return;
    GLProgram* program = _batchKey.program;
    if (_batchKey.state) {
        _batchKey.state->applyUniforms(_projection);
    } else {
        // Uniforms are written to the program in use, so use() has to come first.
        program->use();
        program->setUniformsForBuiltins(_projection);
    }
    if (program == _alphaTestProgram)
        program->setUniformLocationWith1f(program->getAlphaValueLocation(), _alphaThreshold);
    GLStateCache::bindTexture2D(_batchKey.texture);
    GLStateCache::blendFunc(_batchKey.blend);

    // Must precede the attribute pointers: glVertexAttribPointer records the array buffer bound at
    // that moment, and its last argument is then an offset into that buffer.
    uploadBatch();
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    GLStateCache::enableVertexAttribs(GLStateCache::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    GLStateCache::drawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_SHORT, nullptr);
    if (_drawingInParts) {
        // Submits this part to the driver at once. The counts are passed on before they are reset
        // below.
        glFlush();
        growForRun(_vertexCount, _indexCount);
    }

    ++_drawnBatches;
    _drawnVertices += _vertexCount;
    _vertexCount = 0;
    _indexCount = 0;
    // An empty batch counts as quads only until the first other triangles arrive.
    _quadsOnly = true;
}

void Renderer::setDrawingInParts(bool inParts) {
    // What is pending is still drawn under the old mode, and the totals are reset after it so that
    // they start from zero.
    flush();
    _drawingInParts = inParts;
    _runVertices = 0;
    _runIndices = 0;
}

void Renderer::uploadBatch() {
    // Each batch of a frame gets its own pair of buffers, since rewriting one that an earlier draw
    // still reads can make the driver wait. The pairs are reused in the next frame, from the first
    // on.
    if (_batchesThisFrame == _batchBuffers.size()) {
        BatchBuffers fresh;
        glGenBuffers(1, &fresh.vertices);
        glGenBuffers(1, &fresh.indices);
        _batchBuffers.push_back(fresh);
    }
    BatchBuffers& buffers = _batchBuffers[_batchesThisFrame++];
    const size_t vertexBytes = sizeof(V3F_C4B_T2F) * _vertexCount;
    const size_t indexBytes = sizeof(uint16_t) * _indexCount;
    GLStateCache::bindArrayBuffer(buffers.vertices);
    // Storage at least doubles: 1000 bytes held and 1200 needed gives 2000. glBufferData only
    // allocates here; the bytes in use follow by glBufferSubData.
    if (buffers.vertexBytes < vertexBytes) {
        buffers.vertexBytes = std::max(vertexBytes, buffers.vertexBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffers.vertexBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _vertices.data());
    if (_quadsOnly) {
        GLStateCache::bindElementBuffer(_quadIndices);
        return;
    }
    GLStateCache::bindElementBuffer(buffers.indices);
    if (buffers.indexBytes < indexBytes) {
        buffers.indexBytes = std::max(indexBytes, buffers.indexBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffers.indexBytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());
}

void Renderer::applyContentStencilTest() {
    // Each clip level owns one stencil bit. Two open levels give the mask 3, so content passes
    // only where both bits are set.
    int layers = std::min(_stencilDepth, StencilCommand::kMaxDepth);
    auto mask = static_cast<GLuint>((1u << layers) - 1u);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Content is tested against the marks but must not change them.
    glStencilMask(0);
}

void Renderer::applyStencil(const StencilCommand& command) {
    switch (command.getPhase()) {
        case StencilCommand::Phase::BeginWrite: {
            ENGINE_ASSERT(_stencilDepth < StencilCommand::kMaxDepth, "clipping nested deeper than 8 levels");
            // The level is counted even when it is too deep to have a bit, so that its End still
            // balances.
            int layer = _stencilDepth++;
            _stencilWriting = true;
            _alphaThreshold = command.getAlphaThreshold();
            if (layer >= StencilCommand::kMaxDepth)
                return;
            auto bit = static_cast<GLuint>(1u << layer);
            glEnable(GL_STENCIL_TEST);
            // Start the layer's bit as "outside", then let every stencil fragment flip it to "inside";
            // inverted clips start inside and are cut out by the stencil.
            glStencilMask(bit);
            // glClear obeys the stencil mask, so only this layer's bit is reset and the outer
            // clips keep theirs. Layer 1, for instance, has the bit value 2.
            glClearStencil(command.isInverted() ? static_cast<GLint>(bit) : 0);
            glClear(GL_STENCIL_BUFFER_BIT);
            // GL_NEVER: stencil fragments only mark the buffer, they never reach the colour buffer.
            glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
            // As the test fails for every fragment, only the first operation takes effect:
            // GL_REPLACE sets the layer's bit, GL_ZERO clears it.
            glStencilOp(command.isInverted() ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
            break;
        }
        case StencilCommand::Phase::BeginContent:
            ENGINE_ASSERT(_stencilDepth > 0, "stencil BeginContent without BeginWrite");
            _stencilWriting = false;
            if (_stencilDepth > 0)
                applyContentStencilTest();
            break;
        case StencilCommand::Phase::End:
            ENGINE_ASSERT(_stencilDepth > 0, "stencil End without BeginWrite");
            if (_stencilDepth == 0)
                return;
            _stencilWriting = false;
            --_stencilDepth;
            // The outer levels' bits are still in the buffer, so going back to them takes only a
            // narrower mask, not a redraw of their stencils.
            if (_stencilDepth == 0) {
                glDisable(GL_STENCIL_TEST);
            } else {
                applyContentStencilTest();
            }
            break;
    }
}

}  // namespace engine
