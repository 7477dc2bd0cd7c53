#pragma once
// The render queue: drawers queue commands while the scene is visited, render() sorts them by global
// z (equal z keep their queuing order) and draws them, batching consecutive quads and triangles that
// share texture, program and blend function into one draw call from one shared vertex buffer.

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/Mat4.h"
#include "engine/render/StencilCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class BatchedCommand;
class GLProgram;
class GLProgramState;
class GroupCommand;
class QuadCommand;
class RenderCommand;
class Texture2D;
class TrianglesCommand;

class Renderer : public GLObjectOwner {
public:
    // Vertices in one draw call (16-bit indices).
    static constexpr size_t kMaxBatchVertices = 65536;
    // Vertices in one draw call while drawing in parts.
    static constexpr size_t kPartVertices = 2048;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GL buffers and looks up the programs it needs; a context must be current.
    bool init();
    // After a lost context: the buffers are made again (as init makes them), the settings stay.
    void forgetGLObjects() override;
    void recreateGLObjects() override;

    // --- target ---
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Clears the colour buffer to the clear colour.
    void clear();
    // In framebuffer pixels, origin lower-left.
    void setViewport(int x, int y, int width, int height);
    struct Viewport {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    const Viewport& getViewport() const { return _viewport; }
    // Sets the viewport last set again, after drawing into a render target.
    void restoreViewport() const;
    // Maps world (window-unit) coordinates to clip space for every command; default identity.
    void setProjection(const Mat4& projection) { _projection = projection; }
    const Mat4& getProjection() const { return _projection; }
    // The 2D projection showing window units (0, 0)..(width, height) over the whole viewport, z -1024..1024.
    static Mat4 orthoProjection(const Size& windowSize);

    // --- queue (between frames; not from inside render()) ---
    void addCommand(RenderCommand* command);
    // Queues `group` in the current queue, then sends what follows into the group until popGroup.
    void pushGroup(GroupCommand* group);
    void popGroup();
    // Draws the queue and empties it.
    void render();

    // --- from inside a custom command's callback (see CustomCommand::drawsThroughRenderer) ---
    // Adds a triangle list (three vertices per triangle, positions in the model-view's space) to the
    // pending batch, to be drawn with the state's program and uniform values under the projection (its
    // attribute arrays are not used). Consecutive triangles with the same texture, blend function and
    // program states of the same uniforms share one draw call.
    void drawTriangles(GLProgramState* state, Texture2D* texture, const BlendFunc& blend,
                       const AffineTransform& modelView, const Vec2* positions, const Tex2F* texCoords,
                       size_t count);
    // While set, a batch holds at most kPartVertices and goes to the driver (glFlush) once drawn. A
    // software rasteriser keeps every triangle sent since its last flush, and that store, once grown,
    // for the rest of the run: a one-off draw of thousands of quads (a picture drawn whole) would
    // otherwise raise the process's memory for good. The pending batch is drawn first; render() ends
    // with it cleared.
    void setDrawingInParts(bool inParts);

    // --- statistics of the last render(); custom commands add their own draws ---
    size_t getDrawnBatches() const { return _drawnBatches; }
    size_t getDrawnVertices() const { return _drawnVertices; }
    void addDrawnBatches(size_t batches) { _drawnBatches += batches; }
    void addDrawnVertices(size_t vertices) { _drawnVertices += vertices; }

private:
    struct QueueEntry {
        float globalZ;
        uint32_t order;
        RenderCommand* command;
    };
    struct BatchKey {
        GLuint texture = 0;
        GLProgram* program = nullptr;
        BlendFunc blend;
        // The uniforms of triangles from drawTriangles; null for commands, which use the built-ins only.
        GLProgramState* state = nullptr;
        // Inline: every command asks, and nearly every one matches the batch before it.
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && program == o.program && blend == o.blend &&
                   (state == o.state || sameUniforms(o));
        }
        // Two keys with different states still match when those states' uniforms have the same values.
        bool sameUniforms(const BatchKey& o) const;
    };

    void processQueue(uint32_t queueID);
    void appendQuads(const QuadCommand& command);
    void appendTriangles(const TrianglesCommand& command);
    // Starts a new batch when the key differs from the pending one.
    void useBatchKey(const BatchKey& key) {
        if (!(key == _batchKey)) {
            startBatch(key);
            _runVertices = 0;
            _runIndices = 0;
        }
    }
    // While drawing in parts, after each part: counts the run of parts of one batch key as if it were
    // one batch, and sizes the arrays for it, so that drawing the same run whole later (a picture's
    // children drawn directly) needs no allocation then.
    void growForRun(size_t vertices, size_t indices);
    size_t batchVertexLimit() const { return _drawingInParts ? kPartVertices : kMaxBatchVertices; }
    // Draws the pending batch and starts one with `key` (also when a full batch continues as a new one).
    void startBatch(const BatchKey& key);
    // The batch a quad or triangles command joins.
    BatchKey batchKeyFor(const BatchedCommand& command) const;
    void ensureCapacity(size_t vertices, size_t indices) {
        if (_vertices.size() < vertices || _indices.size() < indices)
            grow(vertices, indices);
    }
    // Enlarges the vertex or index array that is short of the count, at least doubling it.
    void grow(size_t vertices, size_t indices);
    // Indices of `quadCount` quads whose corners start at `firstVertex`, written from `index` on.
    static void writeQuadIndices(uint16_t* index, size_t firstVertex, size_t quadCount);
    // Writes the indices a batch of quads alone leaves out, before anything else joins it.
    void endQuadsOnlyBatch();
    void flush();
    void applyStencil(const StencilCommand& command);
    void applyContentStencilTest();

    // One pair of buffers per batch of a frame, kept from frame to frame: a batch writes into storage
    // no other draw of the frame uses, and storage is specified again only when a batch outgrows it.
    struct BatchBuffers {
        GLuint vertices = 0;
        GLuint indices = 0;
        size_t vertexBytes = 0;
        size_t indexBytes = 0;
    };
    // Binds the next batch's buffers and fills them with the pending vertices and indices (a batch of
    // quads alone binds the shared quad indices instead).
    void uploadBatch();

    std::vector<BatchBuffers> _batchBuffers;
    // Every quad indexes its corners alike, so a batch of quads alone draws with this element buffer,
    // filled once, and writes and uploads no indices of its own.
    GLuint _quadIndices = 0;
    bool _quadsOnly = true;
    size_t _batchesThisFrame = 0;
    GLProgram* _alphaTestProgram = nullptr;  // held by the program cache
    bool _initialized = false;
    bool _rendering = false;

    Color4F _clearColor{0, 0, 0, 1};
    Mat4 _projection;
    Viewport _viewport;

    // Room for a busy scene's commands from the start, so that a frame with more of them than any
    // before does not grow the queue in play.
    static constexpr size_t kMainQueueReserve = 4096;
    static constexpr size_t kGroupQueueReserve = 256;
    std::vector<std::vector<QueueEntry>> _queues{1};
    uint32_t _queuesInUse = 1;
    std::vector<uint32_t> _groupStack{0};

    // Pending batch; the vectors keep their size between frames, the counts say how much is used.
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    size_t _vertexCount = 0;
    size_t _indexCount = 0;
    BatchKey _batchKey;
    bool _drawingInParts = false;
    size_t _runVertices = 0;  // of the batch as drawn whole, while drawing in parts
    size_t _runIndices = 0;

    int _stencilDepth = 0;
    bool _stencilWriting = false;
    float _alphaThreshold = 1.0f;

    size_t _drawnBatches = 0;
    size_t _drawnVertices = 0;
};

}  // namespace engine
