#include "platform/draw/SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/render/Visual.h"
#include "platform/draw/Shapes2D.h"

namespace sk {

namespace {

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The look of a button that cannot be pressed: greyed and darker.
Color Dimmed(Color c) {
    float l = Luminance(c);
    auto mix = [l](float v) { return (v + (l - v) * 0.6f) * 0.7f; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// How an element's colour changes with the button it belongs to (the nearest on
// its object or above it).
Color ButtonLook(const Button* button, Color c) {
    if (!button) return c;
    if (!button->interactable) return Dimmed(c);
    auto* events = Engine::Current().FindModule<UIEventSystem>();
    if (events && events->pressedButton() == button && Input::PointerHeld()) return Shade(c, 0.82f);
    return c;
}

// Counter-clockwise turn of an object on the screen, in degrees.
float ScreenAngle(const Transform& t) {
    Vector3 r = t.rotation() * Vector3::right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

// A deterministic spread of directions over the upper hemisphere.
Vector3 BurstDirection(int i, int count) {
    float golden = 2.39996323f;
    float y = 0.15f + 0.85f * (float(i) + 0.5f) / float(count);
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    float a = golden * float(i);
    return {r * std::cos(a), y, r * std::sin(a)};
}

float Determinant3(const Matrix4x4& model) {
    const auto& m = model.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
           m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
           m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
}

Matrix4x4 Scaling(Vector3 s) {
    return Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), s);
}

Matrix4x4 Translation(Vector3 t) {
    return Matrix4x4::TRS(t, Quaternion::identity(), Vector3::one());
}

// Shapes whose mesh does not depend on their proportions are drawn from one unit
// mesh, scaled; the others get a mesh of their own size.
bool ScalesFreely(VisualShape s) {
    return s != VisualShape::Capsule && s != VisualShape::RoundedBox;
}

bool HasGraphicBelow(const GameObject& go) {
    if (go.GetComponent<Graphic>()) return true;
    for (const Transform* child : go.transform().children())
        if (HasGraphicBelow(child->gameObject())) return true;
    return false;
}

std::vector<Vector2> Placed(std::vector<Vector2> points, const Affine2& place) {
    if (!(place.IsTranslation() && place.tx == 0 && place.ty == 0))
        for (Vector2& p : points) p = place.Apply(p);
    return points;
}

// Draws an image whose rect is `rect` in its own layout space, placed into the
// layer by `place`.
void AddImage(UiLayer& layer, const Image& image, Rect rect, const Affine2& place,
              const Button* button) {
    if (!(rect.width > 0.5f) || !(rect.height > 0.5f)) return;
    const Sprite* sprite = image.sprite.get();
    Color color = image.color;
    if (sprite) color = Mul(color, sprite->color);
    color = ButtonLook(button, color);
    if (color.a <= 0) return;

    if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
        float aspect = float(sprite->width) / float(sprite->height);
        Vector2 c = rect.center();
        if (rect.width / rect.height > aspect)
            rect.width = rect.height * aspect;
        else
            rect.height = rect.width / aspect;
        rect.x = c.x - rect.width * 0.5f;
        rect.y = c.y - rect.height * 0.5f;
    }

    SpriteShape shape = sprite ? sprite->shape : SpriteShape::Rect;
    float shortSide = std::min(rect.width, rect.height);
    float radius = 0;
    if (shape == SpriteShape::RoundedRect || shape == SpriteShape::Icon) {
        float pixelScale = sprite && sprite->width > 0 ? rect.width / float(sprite->width) : 1.0f;
        radius = sprite && sprite->borderRadius > 0 ? sprite->borderRadius * pixelScale
                                                    : shortSide * 0.2f;
    }
    ShapeOutline outline = OutlineOf(shape, rect, radius);
    layer.AddTriangles(
        Placed(FilledTriangles(outline, rect, image.fillMethod, image.fillAmount()), place), color);

    if (sprite && !sprite->glyph.empty()) {
        // The label sits on the shape in a colour that stands out from it.
        Color ink =
            Luminance(color) > 0.62f ? Color{0.12f, 0.1f, 0.1f, color.a} : Color{1, 1, 1, color.a};
        int length = 0;
        for (unsigned char ch : sprite->glyph) length += (ch & 0xC0) != 0x80;
        float px = shortSide * (length <= 1 ? 0.62f : length == 2 ? 0.46f : 0.36f);
        TextLabel label;
        label.text = sprite->glyph;
        label.pixels = std::max(4, int(px));
        label.bold = true;
        label.fitWidth = rect.width * 0.9f;
        layer.AddText(std::move(label), rect, 1, 1, ink, place);
    }
}

// Draws a label laid out in `rect` of its own layout space at `pixels` per glyph.
void AddLabel(UiLayer& layer, const Text& text, Rect rect, int pixels, const Affine2& place,
              const Button* button) {
    if (text.text.empty() || pixels < 3) return;
    Color color = ButtonLook(button, text.color);
    if (color.a <= 0) return;
    int column = int(text.alignment) % 3;  // left, centre, right
    int row = int(text.alignment) / 3;     // upper, middle, lower
    TextLabel label;
    label.text = text.text;
    label.pixels = pixels;
    label.bold = text.bold;
    label.wrapWidth = int(std::max(rect.width, 1.0f));
    label.align = column - 1;
    layer.AddText(std::move(label), rect, column, row, color, place);
}

void AddSliderTrack(UiLayer& layer, const Slider& slider) {
    const auto* rt = slider.GetComponent<RectTransform>();
    if (!rt) return;
    Rect rect = rt->GetScreenRect();
    if (!(rect.width > 0.5f) || !(rect.height > 0.5f)) return;
    float radius = std::min(rect.width, rect.height) * 0.5f;
    ShapeOutline track = OutlineOf(SpriteShape::RoundedRect, rect, radius);
    layer.AddTriangles(FanTriangles(track), {0.2f, 0.2f, 0.24f, 0.85f});
    layer.AddTriangles(
        FilledTriangles(track, rect, FillMethod::Horizontal, slider.normalizedValue()),
        {0.36f, 0.8f, 0.36f, 1});
}

// One object of a canvas's tree and those below it. `button` is the nearest button
// above the object; `scale` the screen pixels per canvas unit above it: the canvas's
// scale times the scales of the objects below the canvas.
void AddCanvasTree(UiLayer& layer, GameObject& go, const Canvas& canvas, const Button* button,
                   float scale) {
    if (!go.activeSelf()) return;
    bool root = &go == &canvas.gameObject();
    if (!root) scale *= std::fabs(go.transform().localScale.y);
    // One look at each component, by its exact type (none of these is derived from).
    const Slider* slider = nullptr;
    for (const auto& c : go.components()) {
        const TypeInfo& type = c->type();
        if (&type == &Canvas::StaticType() && !root) return;  // a nested canvas draws on its own
        if (&type == &Button::StaticType()) button = static_cast<const Button*>(c.get());
        if (&type == &Slider::StaticType()) slider = static_cast<const Slider*>(c.get());
    }
    if (slider && slider->enabled() && !HasGraphicBelow(go)) AddSliderTrack(layer, *slider);
    for (const auto& c : go.components()) {
        const TypeInfo& type = c->type();
        bool image = &type == &Image::StaticType(), text = &type == &Text::StaticType();
        if ((!image && !text) || !c->enabled() || c->engineState().destroyed) continue;
        const auto& g = static_cast<const Graphic&>(*c);
        const RectTransform* rt = g.rectTransform();
        if (!rt) continue;
        Rect rect = rt->GetScreenRect();
        float angle = ScreenAngle(g.transform());
        if (image) {
            Vector2 pivot{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y};
            AddImage(layer, static_cast<const Image&>(g), rect, Affine2::Rotation(angle, pivot),
                     button);
        } else {
            const auto& label = static_cast<const Text&>(g);
            int pixels = int(std::lround(label.PixelSize()));
            AddLabel(layer, label, rect, pixels, Affine2::Rotation(angle, rect.center()), button);
        }
    }
    for (Transform* child : go.transform().children())
        AddCanvasTree(layer, child->gameObject(), canvas, button, scale);
}

// The walk of the world: shapes, lights, particles and world-space UI.
class WorldWalk {
public:
    WorldWalk(DrawList& out, const Camera& cam) : out_(out), cam_(cam) {
        const Transform& ct = cam.transform();
        camForward_ = ct.forward();
        float h = float(out.height);
        // The camera's own extent, so that what is drawn is what taps and pinned UI hit.
        halfY_ = std::max(cam.HalfExtent().y, 1e-4f);
        pixelsPerUnitAtOne_ = h * 0.5f / halfY_;
    }

    void Walk(GameObject& go, int layer, bool underCanvas) {
        if (!go.activeSelf()) return;
        // One look at each component, by its exact type (none of these is derived
        // from): the walk visits every object of the scene every frame.
        const RectTransform* rt = nullptr;
        for (auto& c : go.components()) {
            const TypeInfo& type = c->type();
            if (&type == &Canvas::StaticType())
                underCanvas = true;
            else if (&type == &RectTransform::StaticType())
                rt = static_cast<const RectTransform*>(c.get());
            if (!c->enabled() || c->engineState().destroyed) continue;
            if (&type == &Visual::StaticType())
                AddVisual(static_cast<const Visual&>(*c));
            else if (&type == &Light::StaticType())
                AddLight(static_cast<const Light&>(*c));
            else if (&type == &ParticleSystem::StaticType()) {
                auto& p = static_cast<const ParticleSystem&>(*c);
                if (p.isPlaying()) AddParticles(p);
            }
        }
        if (underCanvas) rt = nullptr;
        if (!rt) layer = -1;
        if (rt) {
            if (layer < 0) layer = StartLayer(go);
            AddWorldGraphics(go, *rt, size_t(layer));
        }
        for (Transform* child : go.transform().children())
            Walk(child->gameObject(), layer, underCanvas);
    }

private:
    // Layout units of a world element to its object's local space: mirrored in x so
    // that the element reads from the side its forward axis points to.
    static Matrix4x4 LayoutToLocal() {
        float k = 1 / SceneLook::kWorldUiUnits;
        return Scaling({-k, k, k});
    }

    int StartLayer(GameObject& root) {
        UiLayer layer;
        layer.world = true;
        const Transform& t = root.transform();
        layer.toWorld = t.localToWorldMatrix() * LayoutToLocal();
        Vector3 where = t.position();
        float depth = Vector3::Dot(where - out_.eye, camForward_);
        layer.distance = depth;
        Vector3 s = t.lossyScale();
        float scale = std::max(std::fabs(s.y), 1e-4f) / SceneLook::kWorldUiUnits;
        float perUnit = cam_.orthographic
                            ? pixelsPerUnitAtOne_
                            : pixelsPerUnitAtOne_ / std::max(depth, cam_.nearClipPlane);
        layer.pixelsPerUnit = std::clamp(perUnit * scale, 0.05f, 8.0f);
        out_.worldUi.push_back(std::move(layer));
        layerRoots_.push_back(out_.worldUi.back().toWorld.Inverse());
        return int(out_.worldUi.size()) - 1;
    }

    void AddWorldGraphics(GameObject& go, const RectTransform& rt, size_t layer) {
        UiLayer& target = out_.worldUi[layer];
        // The element's layout space in the layer's: both planes are the same one
        // when the element is not turned against its root.
        Matrix4x4 rel = layerRoots_[layer] * go.transform().localToWorldMatrix() * LayoutToLocal();
        Affine2 place;
        place.a = rel.m[0][0];
        place.b = rel.m[0][1];
        place.c = rel.m[1][0];
        place.d = rel.m[1][1];
        place.tx = rel.m[3][0];
        place.ty = rel.m[3][1];
        float w = rt.sizeDelta.x, h = rt.sizeDelta.y;
        Rect rect(rt.anchoredPosition.x - w * rt.pivot.x, rt.anchoredPosition.y - h * rt.pivot.y, w,
                  h);
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || g->engineState().destroyed) continue;
            const Button* button = go.GetComponentInParent<Button>();
            if (auto* image = dynamic_cast<Image*>(g))
                AddImage(target, *image, rect, place, button);
            else if (auto* text = dynamic_cast<Text*>(g))
                AddLabel(target, *text, rect, text->fontSize, place, button);
        }
    }

    void AddVisual(const Visual& visual) {
        if (visual.color.a <= 0) return;
        Matrix4x4 model = visual.transform().localToWorldMatrix() * Translation(visual.center);
        MeshDraw draw;
        draw.color = visual.color;
        draw.mesh.shape = visual.shape;
        if (ScalesFreely(visual.shape)) {
            model = model * Scaling(visual.size);
        } else {
            draw.mesh.size = {std::fabs(visual.size.x), std::fabs(visual.size.y),
                              std::fabs(visual.size.z)};
            if (visual.shape == VisualShape::RoundedBox) {
                float most =
                    0.5f * std::min({draw.mesh.size.x, draw.mesh.size.y, draw.mesh.size.z});
                draw.mesh.radius = std::clamp(visual.radius, 0.0f, most);
            }
            model =
                model * Scaling({visual.size.x < 0 ? -1.0f : 1.0f, visual.size.y < 0 ? -1.0f : 1.0f,
                                 visual.size.z < 0 ? -1.0f : 1.0f});
        }
        if (std::fabs(Determinant3(model)) < 1e-12f) return;  // flattened to nothing
        draw.model = model;
        out_.meshes.push_back(draw);
    }

    void AddLight(const Light& l) {
        float k = std::max(l.intensity, 0.0f);
        Color c{l.color.r * k, l.color.g * k, l.color.b * k, 1};
        switch (l.kind) {
            case LightType::Directional:
                out_.lights.directional.push_back({-l.transform().forward().normalized(), c});
                haveDirectional_ = true;
                break;
            case LightType::Ambient:
                ambient_.r += c.r;
                ambient_.g += c.g;
                ambient_.b += c.b;
                haveAmbient_ = true;
                break;
            case LightType::Point:
                out_.lights.points.push_back({l.transform().position(), c, l.range});
                break;
        }
    }

    void AddParticles(const ParticleSystem& ps) {
        float duration = ps.duration > 0 ? ps.duration : 1.0f;
        float t = ps.elapsed();
        float phase = ps.loop ? std::fmod(t, duration) / duration : std::min(t / duration, 1.0f);
        const Transform& tr = ps.transform();
        Vector3 s = tr.lossyScale();
        float unit = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z), 1e-3f});
        Vector3 origin = tr.position();
        float travel = 1 - (1 - phase) * (1 - phase);
        constexpr int kCount = 16;
        Color base = ps.color;
        for (int i = 0; i < kCount; ++i) {
            Vector3 dir = BurstDirection(i, kCount);
            Vector3 p = origin + dir * (1.6f * unit * travel) -
                        Vector3::up() * (0.6f * unit * phase * phase);
            float size = 0.22f * unit * (1 - 0.7f * phase);
            Color tint = i % 3 == 0
                             ? Color{std::min(1.0f, base.r + 0.3f), std::min(1.0f, base.g + 0.3f),
                                     std::min(1.0f, base.b + 0.3f), 1}
                             : Color{base.r, base.g, base.b, 1};
            MeshDraw draw;
            draw.mesh.shape = VisualShape::Sphere;
            draw.model = Matrix4x4::TRS(p, Quaternion::identity(), {size, size, size});
            draw.color = tint;
            out_.meshes.push_back(draw);
        }
    }

public:
    void FinishLights() {
        if (haveAmbient_)
            out_.lights.ambient = ambient_;
        else
            out_.lights.ambient = SceneLook::kDefaultAmbient;
        if (!haveDirectional_ && !haveAmbient_)
            out_.lights.directional.push_back(
                {Vector3(-0.35f, 0.85f, -0.45f).normalized(), SceneLook::kDefaultSun});
    }

private:
    DrawList& out_;
    const Camera& cam_;
    Vector3 camForward_;
    float halfY_ = 1;
    float pixelsPerUnitAtOne_ = 1;
    std::vector<Matrix4x4> layerRoots_;  // world to each layer's layout space
    Color ambient_{0, 0, 0, 1};
    bool haveAmbient_ = false;
    bool haveDirectional_ = false;
};

void SetCamera(DrawList& out, const Camera& cam) {
    const Transform& ct = cam.transform();
    out.hasCamera = true;
    out.eye = ct.position();
    out.view = Matrix4x4::TRS(out.eye, ct.rotation(), Vector3::one()).Inverse();
    float n = std::max(cam.nearClipPlane, 1e-3f);
    float f = std::max(cam.farClipPlane, n + 1e-3f);
    Matrix4x4 p;
    for (auto& col : p.m)
        for (float& v : col) v = 0;
    Vector2 half = cam.HalfExtent();
    float halfX = std::max(half.x, 1e-4f), halfY = std::max(half.y, 1e-4f);
    if (cam.orthographic) {
        p.m[0][0] = 1 / halfX;
        p.m[1][1] = 1 / halfY;
        p.m[2][2] = 2 / (f - n);
        p.m[3][2] = -(f + n) / (f - n);
        p.m[3][3] = 1;
    } else {
        // Camera space looks along +z: clip w is the depth itself.
        p.m[0][0] = 1 / halfX;
        p.m[1][1] = 1 / halfY;
        p.m[2][2] = (f + n) / (f - n);
        p.m[3][2] = -2 * f * n / (f - n);
        p.m[2][3] = 1;
    }
    out.projection = p;
}

void AddGround(DrawList& out, const Camera& cam) {
    float r = std::min(std::max(cam.farClipPlane, 1.0f), 400.0f);
    MeshDraw ground;
    ground.mesh.shape = VisualShape::Plane;
    // Just below the floors that scenes lay at height 0.
    ground.model =
        Matrix4x4::TRS({out.eye.x, -0.02f, out.eye.z}, Quaternion::identity(), {2 * r, 1, 2 * r});
    ground.color = SceneLook::kGround;
    out.meshes.push_back(ground);
}

}  // namespace

void BuildDrawList(DrawList& out, int width, int height) {
    out.Clear();
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.sky = SceneLook::kSky;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (Camera* cam = Camera::main()) {
        SetCamera(out, *cam);
        AddGround(out, *cam);
        WorldWalk walk(out, *cam);
        for (Scene* scene : engine->loadedScenes()) {
            if (!scene->isLive()) continue;
            for (GameObject* root : scene->rootObjects()) walk.Walk(*root, -1, false);
        }
        walk.FinishLights();
        // Far layers first, so that nearer ones are drawn over them.
        std::stable_sort(
            out.worldUi.begin(), out.worldUi.end(),
            [](const UiLayer& a, const UiLayer& b) { return a.distance > b.distance; });
    }
    // Canvases and their trees in the event system's order, so that what is drawn on
    // top is what takes the pointer.
    for (Canvas* canvas : UIEventSystem::ActiveCanvases())
        AddCanvasTree(out.screenUi, canvas->gameObject(), *canvas,
                      canvas->gameObject().GetComponentInParent<Button>(), canvas->scaleFactor());
}

}  // namespace sk
