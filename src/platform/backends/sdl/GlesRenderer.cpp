/*
 * Turns a draw list into OpenGL ES calls, one frame at a time. Draw first flattens the UI layers
 * into one vertex array and a list of batches, printing missing texts into textures on the way,
 * and uploads the vertices. It then draws the meshes, grouped for instancing, next the UI standing
 * in the world, which is tested against the meshes' depth, and last the screen UI over everything.
 * Meshes and printed texts are cached between frames; meshes stay until the renderer goes, while
 * texts are dropped once they fall out of use. The stages share GL state, so each sets what it
 * needs and puts back what would disturb the next.
 */
#include "platform/backends/sdl/GlesRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/Fonts.h"
#include "platform/backends/sdl/Meshes.h"

namespace sk {

namespace {

// The shaders write these two counts as literal array sizes and add their lights up one by one, so
// a new value has to be carried into the shader text as well.
constexpr int kMaxDirectional = 2;
constexpr int kMaxPoints = 4;

// Point lights are summed at the vertices and directional and ambient light at
// every pixel: a software rasteriser pays for each instruction per pixel, and the
// point lights are few and broad. Lights beyond the count have no colour. With
// VERTEX_LIGHT every light is summed at the vertices, which costs a software
// rasteriser far less and looks the same on flat faces.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uPointPlace[4];  // position, 1 / range
uniform vec3 uPointColor[4];
out vec3 vNormal;
out vec3 vLight;
out vec4 vColor;
vec3 PointLight(int i, vec3 world, vec3 n) {
    vec3 l = uPointPlace[i].xyz - world;
    float dist = max(length(l), 0.0001);
    float fall = clamp(1.0 - dist * uPointPlace[i].w, 0.0, 1.0);
    return uPointColor[i] * (0.5 * fall * fall * max(dot(n, l) / dist, 0.0));
}
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vNormal = n;
    vLight = PointLight(0, world.xyz, n) + PointLight(1, world.xyz, n) +
             PointLight(2, world.xyz, n) + PointLight(3, world.xyz, n);
#ifdef VERTEX_LIGHT
    vLight += SceneLight(n);
#endif
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The ambient and directional light on a surface facing `n`, shared by both stages.
const char* kSceneLight = R"(
uniform vec3 uAmbient;
uniform vec3 uDirectionalTowards[2];
uniform vec3 uDirectionalColor[2];
vec3 SceneLight(vec3 n) {
    // Light from the sky is a little stronger on what faces up.
    return uAmbient * (0.82 + 0.18 * n.y) +
           uDirectionalColor[0] * max(dot(n, uDirectionalTowards[0]), 0.0) +
           uDirectionalColor[1] * max(dot(n, uDirectionalTowards[1]), 0.0);
}
)";

// The normal is normalised again because interpolation between vertices shortens it. The sum of
// the lights may exceed 1, so the colour is capped; alpha passes through unlit.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vLight;
in vec4 vColor;
out vec4 outColor;
void main() {
#ifdef VERTEX_LIGHT
    vec3 light = vLight;
#else
    vec3 light = vLight + SceneLight(normalize(vNormal));
#endif
    outColor = vec4(min(vColor.rgb * light, vec3(1.0)), vColor.a);
}
)";

// Serves both kinds of UI: uTransform holds the camera's view and projection for world layers and
// a pixel-to-clip matrix for the screen layer.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Text is printed in white and tinted here, so one texture serves a label in whatever colour it is
// drawn. Plain shapes sample a single white texel and come out in their vertex colour.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

// Throws with the driver's log when a shader or program failed to build; `erase`
// deletes the object first.
void Check(GLuint object, GLenum status, void (*getIv)(GLuint, GLenum, GLint*),
           void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*erase)(GLuint),
           const char* what) {
    // Shader and program queries have the same signatures, so one function serves both through the
    // pointers. The log has to be read before the erase, which takes it away with the object; the
    // last byte of the buffer stays zero for the terminator.
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return;
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    erase(object);
    throw std::runtime_error(std::string("cannot ") + what + " a shader: " + log);
}

// The caller owns the returned shader. On failure Check has already deleted it, so there is
// nothing to clean up after a throw.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    Check(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "build");
    return s;
}

GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    try {
        // A fragment shader that fails deletes itself in Compile, but the vertex shader already
        // exists by then and would leak without this catch.
        fs = Compile(GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing this
    // before Check means a failed link leaves no shaders behind either.
    glDeleteShader(vs);
    glDeleteShader(fs);
    Check(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "link");
    return p;
}

// Large sizes print at a nearby size and are drawn scaled, so that text growing in
// a tween does not print anew every frame.
int PrintSize(int pixels) {
    // Up to 24 the size is exact; up to 100 it goes to the nearest multiple of 4, above that of 8.
    // So 30 prints at 32, 25 at 24, 101 at 104, and 400 stays 400, which keeps the result within
    // the range the font library accepts.
    if (pixels <= 24) return pixels;
    if (pixels <= 100) return (pixels + 2) / 4 * 4;
    return (pixels + 4) / 8 * 8;
}

// Sixteen floats column after column, the layout glUniformMatrix4fv takes without transposing; the
// translation sits in v[12] to v[14].
struct Mat4 {
    float v[16];
};

// Matrix4x4 is indexed here as m[column][row], so column c lands at v[c * 4] onwards.
Mat4 ToGl(const Matrix4x4& m) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.v[c * 4 + r] = m.m[c][r];
    return out;
}

// The inverse transpose of a model matrix's 3x3 part, by columns, which turns
// normals the way the model turns surfaces.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // The letters name the 3x3 part row by row: a, b, c is the top row, which is why the first
    // index, the column, changes along it.
    const auto& m = model.m;
    // Cofactor matrix of the 3x3 part equals det * inverse transpose; the scale
    // does not matter once the shader normalises.
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    // For a scale of (2, 1, 1) this gives the diagonal (1, 2, 2), which is the inverse transpose
    // (0.5, 1, 1) times the determinant 2. Nothing is divided, so a model flattened to zero
    // thickness yields no infinities.
    float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    float det = a * cof[0][0] + b * cof[0][1] + c * cof[0][2];
    // A mirroring model has a negative determinant, which would turn the normals inwards. Scaling
    // by (-1, 1, 1) gives cofactors (1, -1, -1), and the sign brings them back to (-1, 1, 1).
    float s = det < 0 ? -1.0f : 1.0f;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

// The GL names of one uploaded shape; count is the number of indices, not of triangles. Copies
// share the names, and only the entry in Impl::meshes is freed.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
};

// Nine tightly packed floats. The attribute offsets in Init (0, 3 and 5 floats) follow this order,
// so the two must change together.
struct UiVertex {
    float x, y, z, u, v, r, g, b, a;
};

// A run of consecutive vertices in uiVertices that can go out in one draw call because its texture
// and state agree. Batches are drawn in the order they were added, which is what puts later UI on
// top.
struct UiBatch {
    GLuint texture;
    GLsizei first, count;
    bool world;
    bool blend;  // text, and shapes that are not opaque
};

// A texture of 0 records that printing failed. Such an entry is cached too, so the print is not
// tried again in every frame that asks for it.
struct TextEntry {
    GLuint texture = 0;
    float width = 0, height = 0;  // printed pixels
    uint64_t lastUsed = 0;
};

// Model matrix, normal matrix and colour, 29 floats for an instance. DrawMeshes fills them in this
// order and points attributes 2 to 9 at offsets 0, 16 and 25.
constexpr int kInstanceFloats = 16 + 9 + 4;

}  // namespace

struct GlesRenderer::Impl {
    FontLibrary& fonts;
    bool perPixelLight = true;
    GLuint meshProgram = 0, uiProgram = 0;
    GLint uViewProjection = -1, uAmbient = -1, uDirectionalTowards = -1, uDirectionalColor = -1,
          uPointPlace = -1, uPointColor = -1;
    GLint uTransform = -1, uTexture = -1;
    GLuint instanceBuffer = 0, uiBuffer = 0, uiVao = 0, white = 0;
    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes;

    // Instances that can share one draw call. Mirrored and transparent are part of the identity
    // because they need another front face and other blend and depth state.
    struct Group {
        MeshKey key;
        bool mirrored = false;
        bool transparent = false;
        std::vector<float> instances;
    };
    // Kept from frame to frame with only the instances cleared, so their memory is reused. A group
    // nothing uses in a frame stays, empty, and is skipped when drawing.
    std::vector<Group> groups;
    std::vector<float> instanceData;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;

    using TextKey = std::tuple<std::string, int, bool, int, int>;
    // Keyed by text, printed size, boldness, wrap width and alignment. Colour is left out since it
    // is applied when drawing.
    std::map<TextKey, TextEntry> texts;
    uint64_t frame = 0;

    explicit Impl(FontLibrary& f) : fonts(f) {}

    // The context must still be current here. GL ignores the name 0 in these deletes, so this also
    // cleans up after an Init that threw before everything was made.
    ~Impl() {
        for (auto& [key, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        for (auto& [key, t] : texts)
            if (t.texture) glDeleteTextures(1, &t.texture);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &uiBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
    }

    // Reads perPixelLight once, so that has to be set beforehand; changing it later has no effect
    // on the built programs.
    void Init() {
        // GLSL wants the version directive first, so the define and the shared light function are
        // added behind it. The light function goes into just the stage that calls it, ahead of the
        // main source, because GLSL needs a function declared before use.
        std::string head = "#version 300 es\n";
        if (!perPixelLight) head += "#define VERTEX_LIGHT 1\n";
        std::string vertex = head + (perPixelLight ? "" : kSceneLight) + kMeshVertex;
        std::string fragment = head + "precision mediump float;\n" +
                               (perPixelLight ? kSceneLight : "") + kMeshFragment;
        meshProgram = Link(vertex.c_str(), fragment.c_str());
        uiProgram = Link(kUiVertex, kUiFragment);
        // Uniforms belong to the linked program and not to a stage, so these lookups work
        // whichever shader the scene light went into.
        uViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        uAmbient = glGetUniformLocation(meshProgram, "uAmbient");
        uDirectionalTowards = glGetUniformLocation(meshProgram, "uDirectionalTowards");
        uDirectionalColor = glGetUniformLocation(meshProgram, "uDirectionalColor");
        uPointPlace = glGetUniformLocation(meshProgram, "uPointPlace");
        uPointColor = glGetUniformLocation(meshProgram, "uPointColor");
        uTransform = glGetUniformLocation(uiProgram, "uTransform");
        uTexture = glGetUniformLocation(uiProgram, "uTexture");
        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &uiBuffer);

        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        // glVertexAttribPointer stores the buffer bound at the time of the call in the vertex
        // array, so uiBuffer must be bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(5 * sizeof(float)));
        glBindVertexArray(0);

        // One white texel lets plain shapes go through the same shader as text, as multiplying by
        // white changes nothing.
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps. Without them the texture would be
        // incomplete and sample as black, so a filter without mipmaps has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // Builds and uploads a shape at its first use. The reference stays good when later shapes are
    // added, because unordered_map does not move its elements when it grows.
    const GpuMesh& MeshFor(const MeshKey& key) {
        auto it = meshes.find(key);
        if (it != meshes.end()) return it->second;
        MeshData data = BuildMesh(key);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        // Relies on the normal following directly after a Vector3 position at the start of
        // MeshData::Vertex.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                              reinterpret_cast<void*>(sizeof(Vector3)));
        glGenBuffers(1, &m.indices);
        // The index buffer binding is part of the vertex array's state, so it must be bound while
        // m.vao is. DrawMeshes then needs to bind just the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.count = GLsizei(data.indices.size());
        // The per-instance attributes (model, normal matrix, colour) are pointed at
        // the frame's instance buffer when drawn.
        for (GLuint a = 2; a <= 9; ++a) {
            // A divisor of 1 makes the attribute advance once per instance instead of once per
            // vertex.
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(key, m).first->second;
    }

    // ---- the world ------------------------------------------------------------------

    void DrawMeshes(const DrawList& list, const Mat4& viewProjection) {
        for (Group& g : groups) g.instances.clear();
        for (const MeshDraw& d : list.meshes) {
            // The determinant of the model's 3x3 part; below zero the model mirrors, and its
            // triangles wind the other way on the screen.
            const auto& m = d.model.m;
            float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                        m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                        m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
            bool mirrored = det < 0, transparent = d.color.a < 0.999f;
            auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                return g.key == d.mesh && g.mirrored == mirrored && g.transparent == transparent;
            });
            if (it == groups.end()) {
                groups.push_back({d.mesh, mirrored, transparent, {}});
                it = groups.end() - 1;
            }
            Mat4 model = ToGl(d.model);
            it->instances.insert(it->instances.end(), model.v, model.v + 16);
            float normal[9];
            NormalMatrix(d.model, normal);
            it->instances.insert(it->instances.end(), normal, normal + 9);
            it->instances.insert(it->instances.end(), {d.color.r, d.color.g, d.color.b, d.color.a});
        }
        // Planes after the other solid shapes: what stands on a floor hides most of
        // it, and hidden pixels are not shaded. Transparent shapes come last.
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
            auto rank = [](const Group& g) {
                return g.transparent ? 2 : g.key.shape == VisualShape::Plane ? 1 : 0;
            };
            return rank(a) < rank(b);
        });
        // Joined only after sorting: the draw loop finds each group's data by adding up sizes in
        // this same order, so the groups must not be reordered in between.
        instanceData.clear();
        for (const Group& g : groups)
            instanceData.insert(instanceData.end(), g.instances.begin(), g.instances.end());
        if (instanceData.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Gives the buffer new storage every frame, so the driver need not wait for draws that
        // still read the previous contents.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData.size() * sizeof(float)),
                     instanceData.data(), GL_STREAM_DRAW);

        glUseProgram(meshProgram);
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, viewProjection.v);
        const SceneLights& lights = list.lights;
        glUniform3f(uAmbient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
        // Starts at zero and is uploaded in full whatever the number of lights, so a light that
        // has left the list does not linger in the uniforms.
        float towards[3 * kMaxDirectional] = {}, dirColor[3 * kMaxDirectional] = {};
        int nd = std::min(int(lights.directional.size()), kMaxDirectional);
        for (int i = 0; i < nd; ++i) {
            const auto& l = lights.directional[size_t(i)];
            // Copies x, y and z in one go, which needs them to be three consecutive floats.
            std::memcpy(&towards[3 * i], &l.towards.x, 3 * sizeof(float));
            dirColor[3 * i] = l.color.r;
            dirColor[3 * i + 1] = l.color.g;
            dirColor[3 * i + 2] = l.color.b;
        }
        glUniform3fv(uDirectionalTowards, kMaxDirectional, towards);
        glUniform3fv(uDirectionalColor, kMaxDirectional, dirColor);
        // The points nearest the eye, when there are more than the shader takes.
        std::vector<const SceneLights::Point*> points;
        // Pointers are sorted because the list is const; they point into it and are used only
        // within this call.
        for (const auto& p : lights.points) points.push_back(&p);
        std::sort(points.begin(), points.end(), [&](auto* a, auto* b) {
            return Vector3::Distance(a->position, list.eye) <
                   Vector3::Distance(b->position, list.eye);
        });
        int np = std::min(int(points.size()), kMaxPoints);
        // Position and the reciprocal of the range; an unused light has no colour.
        float place[4 * kMaxPoints] = {}, col[3 * kMaxPoints] = {};
        for (int i = 0; i < np; ++i) {
            const auto& p = *points[size_t(i)];
            place[4 * i] = p.position.x;
            place[4 * i + 1] = p.position.y;
            place[4 * i + 2] = p.position.z;
            // A light of range 8 stores 0.125. At distance 4 the shader's falloff is 1 - 4 * 0.125
            // = 0.5, and a surface facing the light gets 0.5 * 0.5 * 0.5 = 0.125 of its colour.
            // The lower bound keeps a range of zero from dividing by zero.
            place[4 * i + 3] = 1 / std::max(p.range, 0.001f);
            col[3 * i] = p.color.r;
            col[3 * i + 1] = p.color.g;
            col[3 * i + 2] = p.color.b;
        }
        glUniform4fv(uPointPlace, kMaxPoints, place);
        glUniform3fv(uPointColor, kMaxPoints, col);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Counted in floats, not bytes: after a group of two instances it is 58, so the next
        // group's data begins at byte 232.
        size_t offset = 0;
        for (const Group& g : groups) {
            if (g.instances.empty()) continue;
            const GpuMesh& mesh = MeshFor(g.key);
            glBindVertexArray(mesh.vao);
            // MeshFor leaves the mesh's own vertex buffer bound when it has just built one. The
            // pointers below take whatever buffer is bound, so the instance buffer is bound again
            // for each group.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // OpenGL ES 3.0 cannot start an instanced draw at a later instance, so the attributes
            // are pointed at the group's own part of the buffer instead.
            auto at = [&](size_t floats) {
                return reinterpret_cast<void*>((offset + floats) * sizeof(float));
            };
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(4 * c));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + 3 * c));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
            // Camera space is left-handed like clip space: outward faces run
            // clockwise on the screen, and the other way round when mirrored.
            glFrontFace(g.mirrored ? GL_CCW : GL_CW);
            if (g.transparent) {
                glEnable(GL_BLEND);
                // Transparent shapes are still tested against solid ones but write no depth, so
                // they do not cut out what is drawn behind them later.
                glDepthMask(GL_FALSE);
            }
            GLsizei count = GLsizei(g.instances.size() / kInstanceFloats);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, count);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            offset += g.instances.size();
        }
        glBindVertexArray(0);
        // UI triangles may wind either way, so culling must be off before DrawUi runs.
        glDisable(GL_CULL_FACE);
    }

    // ---- UI -------------------------------------------------------------------------

    const TextEntry* Print(const TextLabel& label, float pixelsPerUnit, float& scale) {
        int wanted = std::clamp(int(std::lround(float(label.pixels) * pixelsPerUnit)), 4, 400);
        int size = PrintSize(wanted);
        TTF_Font* font = fonts.Get(size, label.bold);
        if (!font) return nullptr;
        // Printed pixels to layout units.
        scale = float(wanted) / float(size) / pixelsPerUnit;
        // The wrap width is given in layout units and SDL_ttf wants printed pixels. A 30 pixel
        // label at one pixel per unit prints at 32 with scale 0.9375, so a wrap width of 300
        // becomes 320.
        int wrap = label.wrapWidth > 0 ? int(float(label.wrapWidth) / scale) : 0;
        // Only text that does not fit is wrapped, so the wrap width of text that fits
        // does not matter for the cache.
        int w = 0, h = 0;
        bool multiline = label.text.find('\n') != std::string::npos;
        if (TTF_SizeUTF8(font, label.text.c_str(), &w, &h) == 0 && w <= wrap && !multiline)
            wrap = 0;
        wrap = std::max(wrap, 0);
        // Alignment changes the picture only when there are several lines, so for a single line it
        // is held at 0 and labels that differ just in alignment share a texture.
        TextKey key{label.text, size, label.bold, wrap, multiline || wrap > 0 ? label.align : 0};
        auto it = texts.find(key);
        if (it == texts.end()) {
            SDL_Color ink{255, 255, 255, 255};
            SDL_Surface* printed = nullptr;
            if (wrap > 0 || multiline) {
                // The alignment is a setting of the font, which other labels share, so it is set
                // before every wrapped print. A wrap width of 0 breaks at the newlines only.
                TTF_SetFontWrappedAlign(font, label.align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                              : label.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
                printed =
                    TTF_RenderUTF8_Blended_Wrapped(font, label.text.c_str(), ink, Uint32(wrap));
            } else {
                printed = TTF_RenderUTF8_Blended(font, label.text.c_str(), ink);
            }
            TextEntry e;
            if (printed) {
                // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is what
                // GL_RGBA with unsigned bytes reads.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(printed, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(printed);
                if (rgba) {
                    glGenTextures(1, &e.texture);
                    glBindTexture(GL_TEXTURE_2D, e.texture);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                    // Surface rows may be padded, so GL is told the true row length in pixels. It
                    // is put back to 0 afterwards, since it would skew later uploads.
                    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, rgba->pixels);
                    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    // Clamping keeps the linear filter from mixing in texels of the opposite edge
                    // at the border of the quad.
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    e.width = float(rgba->w);
                    e.height = float(rgba->h);
                    SDL_FreeSurface(rgba);
                }
            }
            it = texts.emplace(key, e).first;
        }
        // Stamped on every request, failed prints included, so an entry ages only while nothing
        // asks for it.
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }

    // Adds n vertices, extending the last batch if its state matches. Only the last one is
    // considered, because joining an earlier batch would change what is drawn over what. The first
    // vertex's alpha speaks for all n, so callers must give them one colour.
    void Emit(GLuint texture, bool world, const UiVertex* v, int n) {
        // Opaque shapes need no blending, which a software rasteriser pays for at
        // every pixel; edges are smoothed by multisampling either way.
        bool blend = texture != white || v[0].a < 0.999f;
        if (uiBatches.empty() || uiBatches.back().texture != texture ||
            uiBatches.back().world != world || uiBatches.back().blend != blend)
            uiBatches.push_back({texture, GLsizei(uiVertices.size()), 0, world, blend});
        uiVertices.insert(uiVertices.end(), v, v + n);
        uiBatches.back().count += n;
    }

    // Turns a layer's commands into vertices, with y pointing up. World layers are transformed
    // here on the CPU, so layers with different matrices can share batches.
    void AddLayer(const UiLayer& layer) {
        Matrix4x4 toWorld = layer.world ? layer.toWorld : Matrix4x4{};
        auto vertex = [&](Vector2 p, float u, float v, Color c) {
            Vector3 q = layer.world ? toWorld.MultiplyPoint({p.x, p.y, 0}) : Vector3{p.x, p.y, 0};
            return UiVertex{q.x, q.y, q.z, u, v, c.r, c.g, c.b, c.a};
        };
        for (const UiCommand& cmd : layer.commands) {
            if (cmd.kind == UiCommand::Kind::Triangles) {
                UiVertex tri[3];
                // Takes the points three at a time; one or two left over at the end are ignored.
                // Adding to i rather than subtracting from the unsigned count keeps a count below
                // 2 from wrapping round.
                for (uint32_t i = 0; i + 2 < cmd.count; i += 3) {
                    for (uint32_t k = 0; k < 3; ++k)
                        tri[k] = vertex(layer.points[cmd.first + i + k], 0.5f, 0.5f, cmd.color);
                    Emit(white, layer.world, tri, 3);
                }
                continue;
            }
            float scale = 1;
            const TextEntry* t = Print(cmd.label, layer.pixelsPerUnit, scale);
            if (!t) continue;
            float tw = t->width * scale, th = t->height * scale;
            // Shrinks text that is too wide, keeping its proportions, and does not enlarge any:
            // 200 wide in 150 gives k = 0.75, applied to the height as well.
            if (cmd.label.fitWidth > 0 && tw > cmd.label.fitWidth) {
                float k = cmd.label.fitWidth / tw;
                tw *= k;
                th *= k;
            }
            const Rect& box = cmd.box;
            // Column 0 is left and 2 right, row 0 top and 2 bottom; other values centre. Text 40
            // wide centred in a box 100 wide starts 30 in from the box's left edge.
            float x = cmd.column == 0   ? box.x
                      : cmd.column == 2 ? box.xMax() - tw
                                        : box.x + (box.width - tw) * 0.5f;
            float y = cmd.row == 0   ? box.yMax() - th
                      : cmd.row == 2 ? box.y
                                     : box.y + (box.height - th) * 0.5f;
            Vector2 corners[4] = {{x, y + th}, {x + tw, y + th}, {x + tw, y}, {x, y}};
            for (Vector2& p : corners) p = cmd.place.Apply(p);
            if (!layer.world && cmd.place.IsTranslation() && scale == 1) {
                // Text at its printed size lands on whole pixels, so it stays sharp.
                float dx = std::round(corners[0].x) - corners[0].x;
                float dy = std::round(corners[0].y) - corners[0].y;
                for (Vector2& p : corners) p = {p.x + dx, p.y + dy};
            }
            // Two triangles over the corners 0, 1, 2 and 0, 2, 3. The texture's first row is the
            // top of the text, so v is 0 at the upper corners.
            UiVertex quad[6] = {
                vertex(corners[0], 0, 0, cmd.color), vertex(corners[1], 1, 0, cmd.color),
                vertex(corners[2], 1, 1, cmd.color), vertex(corners[0], 0, 0, cmd.color),
                vertex(corners[2], 1, 1, cmd.color), vertex(corners[3], 0, 1, cmd.color)};
            Emit(t->texture, layer.world, quad, 6);
        }
    }

    // Draws either the world batches or the screen batches from the shared buffer, which Draw must
    // have filled before.
    void DrawUi(const DrawList& list, const Mat4& viewProjection, bool world) {
        bool any = false;
        for (const UiBatch& b : uiBatches) any |= b.world == world;
        if (!any) return;
        glUseProgram(uiProgram);
        glBindVertexArray(uiVao);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(uTexture, 0);
        if (world) {
            glUniformMatrix4fv(uTransform, 1, GL_FALSE, viewProjection.v);
            // Hidden by nearer shapes, but drawn over one another in order.
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
        } else {
            float w = float(list.width), h = float(list.height);
            // Maps pixels to clip space with the origin at the bottom left: at a width of 800, x =
            // 0 gives -1, 400 gives 0 and 800 gives 1.
            Mat4 ortho{{2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1}};
            glUniformMatrix4fv(uTransform, 1, GL_FALSE, ortho.v);
            glDisable(GL_DEPTH_TEST);
        }
        for (const UiBatch& b : uiBatches) {
            if (b.world != world) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            if (b.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void Draw(const DrawList& list) {
        // Advanced before any text is requested, so texts used now carry this frame's number when
        // EvictTexts compares them.
        ++frame;
        glViewport(0, 0, list.width, list.height);
        // Clearing obeys the scissor and the depth mask, so both are reset first; otherwise part
        // of the old picture or depth could remain.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(list.sky.r, list.sky.g, list.sky.b, 1);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        uiVertices.clear();
        uiBatches.clear();
        if (list.hasCamera)
            for (const UiLayer& layer : list.worldUi) AddLayer(layer);
        AddLayer(list.screenUi);
        if (!uiVertices.empty()) {
            // New storage goes into the same buffer name, so the pointers recorded in uiVao at
            // Init remain valid.
            glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(UiVertex)),
                         uiVertices.data(), GL_STREAM_DRAW);
        }

        Mat4 viewProjection = ToGl(list.projection * list.view);
        if (list.hasCamera) {
            DrawMeshes(list, viewProjection);
            DrawUi(list, viewProjection, true);
        }
        DrawUi(list, viewProjection, false);
        // Must come after the UI is drawn, since the batches refer to the textures by name.
        EvictTexts();
    }

    // Frees the texts that were not drawn for a while.
    void EvictTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            // A text last used in frame 40 survives frame 100 and goes in frame 101. lastUsed is
            // never ahead of frame, so the unsigned difference cannot wrap.
            if (frame - it->second.lastUsed > 60) {
                if (it->second.texture) glDeleteTextures(1, &it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlesRenderer::GlesRenderer(FontLibrary& fonts, LightQuality light)
    : impl_(std::make_unique<Impl>(fonts)) {
    // Has to be set before Init, which builds the shaders from it.
    impl_->perPixelLight = light == LightQuality::PerPixel;
    impl_->Init();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::Draw(const DrawList& list) {
    impl_->Draw(list);
}

bool IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when no context is current, and the answer is then false. The names
    // below are matched with case, anywhere in the renderer string.
    if (!name) return false;
    std::string renderer = name;
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (renderer.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace sk
