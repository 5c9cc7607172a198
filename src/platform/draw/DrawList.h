// What one frame shows, as plain data: the camera, the lights, the solid shapes of
// the world, and the UI as layers of flat triangles and text labels. The render
// layer builds it from the scene (BuildDrawList); a backend draws it. Nothing here
// knows how it is drawn, so tests and benchmarks can read it without a GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Visual.h"

namespace sk {

// The mesh a shape is drawn with, built at its size; equal keys share one mesh.
struct MeshKey {
    VisualShape shape = VisualShape::Box;
    Vector3 size = Vector3::one();
    float radius = 0;  // rounded box only
    bool operator==(const MeshKey&) const = default;
};

struct MeshDraw {
    MeshKey mesh;
    Matrix4x4 model;  // mesh space (centred on the shape) to world
    Color color;
};

struct SceneLights {
    struct Directional {
        Vector3 towards;  // unit vector from the scene towards the light
        Color color;      // times the intensity
    };
    struct Point {
        Vector3 position;
        Color color;  // times the intensity
        float range = 10;
    };
    Color ambient;
    std::vector<Directional> directional;
    std::vector<Point> points;
};

// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    // Turns `degrees` counter-clockwise about `pivot`.
    static Affine2 Rotation(float degrees, Vector2 pivot);
    bool IsTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
};

// One string printed in white on a transparent ground and tinted when drawn.
struct TextLabel {
    std::string text;
    int pixels = 16;  // glyph size in layout units
    bool bold = false;
    int wrapWidth = 0;   // layout units; 0: break only at line breaks
    int align = 0;       // lines left, centred or right: -1, 0, 1
    float fitWidth = 0;  // drawn smaller when it prints wider than this; 0: never
};

struct UiCommand {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    Color color;
    // Triangles: points [first, first + count) of the layer, three a triangle.
    uint32_t first = 0;
    uint32_t count = 0;
    // Text: the label laid out in `box` (column and row: 0 left/upper, 1 centre,
    // 2 right/lower), then placed by `place` into the layer's layout space.
    TextLabel label;
    Rect box;
    int column = 1;
    int row = 1;
    Affine2 place;
};

// UI in one plane. The screen layer's layout units are screen pixels (origin at the
// bottom-left, y up). A world layer's are mapped into the world by `toWorld`
// (z = 0 of layout space); its labels are printed at `pixelsPerUnit` screen pixels
// per layout unit, about their size on the screen.
struct UiLayer {
    bool world = false;
    Matrix4x4 toWorld;
    float distance = 0;  // from the camera, for drawing far layers first
    float pixelsPerUnit = 1;
    std::vector<Vector2> points;
    std::vector<UiCommand> commands;

    void AddTriangles(const std::vector<Vector2>& triangles, Color color);
    void AddText(TextLabel label, Rect box, int column, int row, Color color, Affine2 place = {});
};

struct DrawList {
    int width = 1;
    int height = 1;
    Color sky;
    bool hasCamera = false;
    Vector3 eye;
    Matrix4x4 view;        // world to camera space (x right, y up, z forward)
    Matrix4x4 projection;  // camera space to clip space, OpenGL conventions
    SceneLights lights;
    std::vector<MeshDraw> meshes;
    std::vector<UiLayer> worldUi;  // drawn with the world, hidden by what is nearer
    UiLayer screenUi;              // drawn over everything

    void Clear();
};

// A backend that draws frames.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace sk
