/*
 * Draws the current engine's scene and UI through SDL's 2D renderer, which has no depth buffer.
 * Draw clears to the sky, then paints the world, the UI and an advertisement, each over the last.
 * For the world, visuals, ground and particles are turned into camera space, lit, clipped and
 * collected as flat polygons in faces_ and background_, then sorted from far to near and sent as
 * one list of triangles. The UI is painted directly, in canvas order. World and UI both use
 * vertices_ as scratch space, so each list is handed to SDL before the next is built. World and UI
 * coordinates have y up, SDL has y down.
 */
#include "platform/backends/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backends/sdl/DesktopAdPresenter.h"
#include "platform/backends/sdl/Meshes.h"
#include "platform/backends/sdl/Shapes2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Visual.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

namespace sk {

namespace {

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Alpha is kept. With k above 1 the result may exceed 1, which Byte cuts off on conversion.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The look of a button that cannot be pressed: greyed and darker.
Color Dimmed(Color c) {
    // Moves each channel 60% of the way to the grey of equal luminance, then darkens it to 70%.
    // Pure red (1, 0, 0) has luminance 0.299 and becomes about (0.41, 0.13, 0.13).
    float l = Luminance(c);
    auto mix = [l](float v) { return (v + (l - v) * 0.6f) * 0.7f; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// Counter-clockwise turn of an object on the screen, in degrees.
float ScreenAngle(const Transform& t) {
    // Looks at where the object's own x axis points once turned, and ignores its z part.
    Vector3 r = t.rotation() * Vector3::right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

// A deterministic spread of directions over the upper hemisphere.
Vector3 BurstDirection(int i, int count) {
    // Successive directions turn by about 137.5 degrees, so they do not line up, while y climbs in
    // even steps. For a count of 16 it runs from about 0.18 to 0.97. The radius r makes the vector
    // unit length.
    float golden = 2.39996323f;
    float y = 0.15f + 0.85f * (float(i) + 0.5f) / float(count);
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    float a = golden * float(i);
    return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

// The camera's values for one DrawWorld call, in which it lives as a local. Camera space has the
// eye at the origin and z growing away from it. The light pointers are borrowed from the scene's
// components.
struct SceneDrawer::View {
    Vector3 eye;
    Quaternion toCamera;
    bool ortho = false;
    // Half the visible extent: in world units for an orthographic camera, at depth 1 for a
    // perspective one, where Project multiplies it by the depth.
    float halfX = 1, halfY = 1;
    float nearZ = 0.3f, farZ = 1000;
    float width = 1, height = 1;
    // Towards the light, in world space.
    Vector3 lightDir = Vector3(-0.35f, 0.85f, -0.45f).normalized();
    std::vector<const Light*> lights;

    Vector3 ToCamera(Vector3 world) const { return toCamera * (world - eye); }
    // Camera space to SDL pixels (y down).
    SDL_FPoint Project(Vector3 c) const {
        // A perspective point needs z above 0, so callers clip or reject against nearZ first. With
        // width 800 and halfX 1, a point at x = 1, z = 2 gives nx = 0.5 and lands at pixel 600.
        float d = ortho ? 1.0f : c.z;
        float nx = c.x / (halfX * d), ny = c.y / (halfY * d);
        return {(nx + 1) * 0.5f * width, (1 - (ny + 1) * 0.5f) * height};
    }
    // Pixels per world unit at camera depth z.
    float PixelsPerUnit(float z) const { return height * 0.5f / (halfY * (ortho ? 1.0f : z)); }
    Color Lit(Color base, Vector3 normal, Vector3 where) const {
        // The fixed light alone scales the base colour by 0.52 for a face turned away and up to
        // 1.02 for one facing it.
        float diffuse = std::max(0.0f, Vector3::Dot(normal, lightDir));
        float k = 0.52f + 0.5f * diffuse;
        Color c = Shade(base, k);
        for (const Light* l : lights) {
            float range = std::max(l->range, 1e-3f);
            // A light fades in a straight line to nothing at its range and ignores the normal.
            // With range 10, intensity 1 and distance 5, fall is 0.5 and 0.06 of the light's
            // colour is added. The lower bound on the range avoids a division by zero.
            float fall = 1 - Vector3::Distance(l->transform().position(), where) / range;
            if (fall <= 0) continue;
            float s = fall * std::max(l->intensity, 0.0f) * 0.12f;
            c.r += l->color.r * s;
            c.g += l->color.g * s;
            c.b += l->color.b * s;
        }
        return c;
    }
};

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), text_(renderer, fonts) {}

void SceneDrawer::Draw(const DesktopAdPresenter* ads) {
    // Read again for each frame, so a resized output is picked up before anything is projected or
    // flipped.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // SDL_RenderGeometry without a texture blends by this mode, so the alpha of faces and UI
    // shapes depends on it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Color sky = ToSdl(kSky);
    SDL_SetRenderDrawColor(renderer_, sky.r, sky.g, sky.b, 255);
    SDL_RenderClear(renderer_);
    // Without an engine the frame is just the sky; the text cache still gets its EndFrame.
    if (Engine::TryCurrent()) {
        DrawWorld();
        DrawUi();
        if (ads && ads->showing()) DrawAds(*ads);
    }
    text_.EndFrame();
}

// ---- the world ---------------------------------------------------------------------

void SceneDrawer::DrawWorld() {
    Camera* cam = Camera::main();
    // Without a main camera the world is left out, but Draw goes on to the UI.
    if (!cam) return;
    View view;
    const Transform& ct = cam->transform();
    view.eye = ct.position();
    // The inverse of the camera's rotation takes world directions into camera space; ToCamera
    // subtracts the eye first.
    view.toCamera = ct.rotation().Inverse();
    view.ortho = cam->orthographic;
    view.width = float(width_);
    view.height = float(height_);
    // The camera's own extent, so that what is drawn is what taps and pinned UI hit.
    Vector2 half = cam->HalfExtent();
    // The lower bounds here and below keep Project from dividing by zero and the far plane beyond
    // the near one.
    view.halfX = std::max(half.x, 1e-4f);
    view.halfY = std::max(half.y, 1e-4f);
    view.nearZ = std::max(cam->nearClipPlane, 1e-3f);
    view.farZ = std::max(cam->farClipPlane, view.nearZ + 1e-3f);

    // Lights first: every visual is tinted by all of them.
    std::vector<GameObject*> drawn;
    for (Scene* scene : Engine::Current().loadedScenes()) {
        if (!scene->isLive()) continue;
        std::vector<GameObject*> stack;
        auto roots = scene->rootObjects();
        // Pushed in reverse so that objects are popped in hierarchy order, a parent before its
        // children and the first root's tree before the second's. The stable sort below falls back
        // on this order for ties.
        stack.assign(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // The children are not pushed either, so an inactive object hides its whole subtree,
            // lights included.
            if (!go->activeSelf()) continue;
            drawn.push_back(go);
            for (auto& c : go->components())
                if (auto* l = dynamic_cast<const Light*>(c.get()); l && l->enabled())
                    view.lights.push_back(l);
            auto& kids = go->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }

    faces_.clear();
    background_.clear();
    // The ground goes to background_, which is painted before faces_ and takes no part in the
    // sort.
    AddGround(view);
    for (GameObject* go : drawn) AddObject(view, *go);
    // Painted back to front: objects by their farthest point, which puts a floor
    // behind what stands on it, then the faces of each object by their centres.
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        // Larger values come first. The faces of one visual share the same order, so depth decides
        // among them and they are not mixed with those of a visual that has a different order.
        return a.order != b.order ? a.order > b.order : a.depth > b.depth;
    });

    vertices_.clear();
    for (const auto* list : {&background_, &faces_})
        for (const Face& f : *list)
            for (int i = 1; i + 1 < f.count; ++i) {
                vertices_.push_back(f.v[0]);
                vertices_.push_back(f.v[i]);
                vertices_.push_back(f.v[i + 1]);
            }
    // Triangles are painted in list order, so the later ones cover the earlier; this is what makes
    // the sort count.
    if (!vertices_.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
}

// Disabled components are skipped one by one; whether the object is active was settled when
// DrawWorld gathered it.
void SceneDrawer::AddObject(const View& view, GameObject& go) {
    for (auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* v = dynamic_cast<const Visual*>(c.get()))
            AddVisual(view, *v);
        else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()); p && p->isPlaying())
            AddParticles(view, go);
    }
}

void SceneDrawer::AddVisual(const View& view, const Visual& visual) {
    if (visual.color.a <= 0) return;
    Matrix4x4 model = visual.transform().localToWorldMatrix();
    const auto& m = model.m;
    // The determinant of the matrix's 3x3 part. Its size shows whether the shape still has volume,
    // and its sign whether the transform mirrors it.
    float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
    if (std::fabs(det) < 1e-12f) return;  // flattened to nothing
    // Light falloff is measured at this one point for the whole visual, so its faces differ in
    // shade by their normals alone.
    Vector3 where = model.MultiplyPoint(visual.center);
    std::vector<Vector3> world, cam;
    size_t first = faces_.size();
    float farthest = -1e30f;
    for (const MeshPart& part : PartsFor(visual.shape, visual.size)) {
        float partDet = part.scale.x * part.scale.y * part.scale.z;
        if (std::fabs(partDet) < 1e-12f) continue;
        // Mirroring reverses the winding and with it the cross product below. The matrix and the
        // part's scale can each mirror, and two mirrorings cancel out, so the normal is negated
        // when just one of them does.
        float flip = (det < 0) != (partDet < 0) ? -1.0f : 1.0f;
        const Mesh& mesh = *part.mesh;
        world.resize(mesh.vertices.size());
        cam.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            world[i] = model.MultiplyPoint(visual.center + part.offset +
                                           Vector3::Scale(mesh.vertices[i], part.scale));
            cam[i] = view.ToCamera(world[i]);
            // Taken over every vertex of the visual, also those of faces that are later dropped,
            // so the sorting value does not jump as faces turn away.
            farthest = std::max(farthest, cam[i].z);
        }
        for (const auto& t : mesh.triangles) {
            const Vector3 &a = world[size_t(t[0])], &b = world[size_t(t[1])],
                          &c = world[size_t(t[2])];
            // Taken from world positions that are already scaled, so it stays perpendicular under
            // uneven scaling. A triangle without area has no normal and is dropped next.
            Vector3 n = Vector3::Cross(b - a, c - a) * flip;
            if (n.magnitude() < 1e-12f) continue;
            n = n.normalized();
            Vector3 camN = view.toCamera * n;
            Vector3 pts[3] = {cam[size_t(t[0])], cam[size_t(t[1])], cam[size_t(t[2])]};
            // In an orthographic view the line of sight is +z throughout. In perspective it runs
            // from the eye, the origin here, to the face, so any corner of the face will do for
            // the test.
            bool back = view.ortho ? camN.z >= 0 : Vector3::Dot(camN, pts[0]) >= 0;
            if (back) continue;
            AddPolygon(view, pts, 3, ToSdl(view.Lit(visual.color, n, where)), true);
        }
    }
    // Replaces the order that AddPolygon set per face, from the first face of this visual on, so
    // that they sort as a block.
    for (size_t i = first; i < faces_.size(); ++i) faces_[i].order = farthest;
}

void SceneDrawer::AddGround(const View& view) {
    // The square is centred below the eye and moves with it, so its edge stays at the same
    // distance: the far plane or 400 units, whichever is nearer.
    float r = std::min(view.farZ, 400.0f);
    Vector3 c{view.eye.x, 0, view.eye.z};
    Vector3 corners[4] = {c + Vector3(-r, 0, -r), c + Vector3(r, 0, -r), c + Vector3(r, 0, r),
                          c + Vector3(-r, 0, r)};
    Vector3 cam[4];
    for (int i = 0; i < 4; ++i) cam[i] = view.ToCamera(corners[i]);
    // Seen from below, the ground is not there.
    Vector3 up = view.toCamera * Vector3::up();
    if (view.ortho ? up.z >= 0 : Vector3::Dot(up, cam[0]) >= 0) return;
    SDL_Color color = ToSdl(view.Lit(kGround, Vector3::up(), c));
    // Two triangles instead of one quad: cutting a triangle at the near plane leaves at most four
    // corners, which is what AddPolygon has room for, while a quad could leave five.
    Vector3 t1[3] = {cam[0], cam[1], cam[2]}, t2[3] = {cam[0], cam[2], cam[3]};
    AddPolygon(view, t1, 3, color, false);
    AddPolygon(view, t2, 3, color, false);
}

// Works out the burst from the elapsed time alone and stores no particles, so equal times give
// equal pictures.
void SceneDrawer::AddParticles(const View& view, GameObject& go) {
    auto* ps = go.GetComponent<ParticleSystem>();
    float duration = ps->duration > 0 ? ps->duration : 1.0f;
    float t = ps->elapsed();
    // A loop starts over, a single burst stays at its end: with duration 2 and 3 seconds elapsed,
    // phase is 0.5 when looping and 1 otherwise.
    float phase = ps->loop ? std::fmod(t, duration) / duration : std::min(t / duration, 1.0f);
    Vector3 s = go.transform().lossyScale();
    // Sparks are sized by the largest axis scale, with a small minimum so that they do not vanish
    // on an object scaled to 0.
    float unit = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z), 1e-3f});
    Vector3 origin = go.transform().position();
    // Fast at first, then slowing: halfway through, three quarters of the way is covered. The drop
    // below grows with the square of the phase.
    float travel = 1 - (1 - phase) * (1 - phase);
    constexpr int kCount = 16;
    Color base = ps->color;
    // Fades to 20% of the alpha at the end instead of to nothing.
    base.a *= 1 - phase * 0.8f;
    for (int i = 0; i < kCount; ++i) {
        Vector3 dir = BurstDirection(i, kCount);
        Vector3 p =
            origin + dir * (1.6f * unit * travel) - Vector3::up() * (0.6f * unit * phase * phase);
        Vector3 cp = view.ToCamera(p);
        // A spark is tested by its centre alone and is not clipped. The near test also keeps the
        // depth positive for Project and PixelsPerUnit.
        if (cp.z < view.nearZ || cp.z > view.farZ) continue;
        // Half the diamond's size in pixels. At 100 pixels per unit and unit 1 it starts at 11 and
        // shrinks to 40% of that.
        float half = 0.5f * 0.22f * unit * (1 - 0.6f * phase) * view.PixelsPerUnit(cp.z);
        SDL_FPoint c = view.Project(cp);
        Face f;
        f.count = 4;
        f.depth = cp.z;
        // A spark is its own sorting unit, compared by its depth with the farthest points of the
        // visuals.
        f.order = cp.z;
        // A diamond reads as a spark.
        SDL_FPoint pts[4] = {
            {c.x, c.y - half}, {c.x + half, c.y}, {c.x, c.y + half}, {c.x - half, c.y}};
        // Every third spark is brighter, with its channels capped at 1.
        Color tint = i % 3 == 0
                         ? Color{std::min(1.0f, base.r + 0.3f), std::min(1.0f, base.g + 0.3f),
                                 std::min(1.0f, base.b + 0.3f), base.a}
                         : base;
        for (int k = 0; k < 4; ++k) f.v[k] = {pts[k], ToSdl(tint), {0, 0}};
        faces_.push_back(f);
    }
}

// Clips a camera-space polygon at the near plane, projects it and files it as a face. `sorted`
// chooses between faces_ and the background_ list, which keeps the order of adding.
void SceneDrawer::AddPolygon(const View& view, const Vector3* pts, int count, SDL_Color color,
                             bool sorted) {
    Vector3 clipped[4];
    int n = 0;
    bool anyNear = false;
    for (int i = 0; i < count; ++i) {
        // Walks the edges in turn: a corner in front of the plane is kept, and an edge that
        // crosses it adds the crossing point. One corner behind turns a triangle into four points,
        // two corners behind leave three.
        Vector3 a = pts[i], b = pts[(i + 1) % count];
        bool ina = a.z >= view.nearZ, inb = b.z >= view.nearZ;
        if (ina) {
            if (n < 4) clipped[n++] = a;
            // The far plane does not cut; it drops a polygon when none of its points lies within
            // it.
            anyNear |= a.z <= view.farZ;
        }
        if (ina != inb && n < 4) {
            // The two depths lie on different sides of the plane, so the divisor is not 0. From z
            // = -1 to z = 1 with nearZ 0.3, k is 0.65.
            float k = (view.nearZ - a.z) / (b.z - a.z);
            clipped[n++] = a + (b - a) * k;
            anyNear = true;
        }
    }
    if (n < 3 || !anyNear) return;
    Face f;
    f.count = n;
    float depth = 0;
    for (int i = 0; i < n; ++i) {
        f.v[i] = {view.Project(clipped[i]), color, {0, 0}};
        depth += clipped[i].z;
    }
    // The mean depth orders faces within a visual. It also serves as the order until AddVisual
    // overwrites that.
    f.depth = depth / float(n);
    f.order = f.depth;
    (sorted ? faces_ : background_).push_back(f);
}

// ---- the UI --------------------------------------------------------------------------

void SceneDrawer::DrawUi() {
    // Canvases and their trees in the event system's order, so that what is drawn on
    // top is what takes the pointer.
    for (Canvas* canvas : UIEventSystem::ActiveCanvases())
        DrawCanvasTree(canvas->gameObject(), *canvas);
}

namespace {

// Counts a graphic on the object itself too, and does not ask whether it is enabled or its object
// active.
bool HasGraphicBelow(const GameObject& go) {
    if (go.GetComponent<Graphic>()) return true;
    for (const Transform* child : go.transform().children())
        if (HasGraphicBelow(child->gameObject())) return true;
    return false;
}

// How an element's colour changes with the button it belongs to.
Color ButtonLook(const Graphic& g, Color c) {
    // The button is looked up through the parents, so labels and icons inside a button change
    // along with its background.
    const Button* button = g.gameObject().GetComponentInParent<Button>();
    if (!button) return c;
    if (!button->interactable) return Dimmed(c);
    Engine& e = Engine::Current();
    auto* events = e.FindModule<UIEventSystem>();
    // The pointer must still be held as well; a remembered button alone does not darken the
    // element.
    if (events && events->pressedButton() == button && Input::PointerHeld()) return Shade(c, 0.82f);
    return c;
}

}  // namespace

// Paints an object before its children and siblings in order, so later elements cover earlier
// ones. An inactive object ends the walk for its subtree.
void SceneDrawer::DrawCanvasTree(GameObject& go, const Canvas& canvas) {
    if (!go.activeSelf()) return;
    // A nested canvas is not painted as part of this one; DrawUi starts a separate walk for each
    // canvas in its list.
    if (auto* nested = go.GetComponent<Canvas>(); nested && nested != &canvas) return;
    if (auto* slider = go.GetComponent<Slider>();
        slider && slider->enabled() && !HasGraphicBelow(go))
        DrawSliderTrack(*slider);
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->engineState().destroyed) continue;
        if (auto* image = dynamic_cast<Image*>(g))
            DrawImage(*image);
        else if (auto* text = dynamic_cast<Text*>(g))
            DrawText(*text);
    }
    for (Transform* child : go.transform().children()) DrawCanvasTree(child->gameObject(), canvas);
}

// Takes triples of screen points with y up and flips them for SDL. With a height of 600, y = 100
// becomes 500.
void SceneDrawer::FillTriangles(const std::vector<Vector2>& tris, Color color) {
    if (tris.empty() || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    vertices_.clear();
    vertices_.reserve(tris.size());
    float h = float(height_);
    for (Vector2 p : tris) vertices_.push_back({{p.x, h - p.y}, c, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
}

void SceneDrawer::PrintCentered(const std::string& s, const Rect& box, int pixels, bool bold,
                                Color color) {
    TextTexture t = text_.Get(s, pixels, bold, 0, 0);
    if (!t.texture) return;
    // Centres the text in the box; text larger than the box sticks out evenly on both sides. The
    // box's top edge is its yMax, hence height minus yMax.
    SDL_FRect dst{box.x + (box.width - t.width) * 0.5f,
                  float(height_) - box.yMax() + (box.height - t.height) * 0.5f, t.width, t.height};
    SDL_Color c = ToSdl(color);
    // A texture keeps its last colour and alpha modulation, so both are set before each copy.
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void SceneDrawer::DrawImage(const Image& image) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Rect rect = rt->GetScreenRect();
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(rect.width > 0.5f) || !(rect.height > 0.5f)) return;
    const Sprite* sprite = image.sprite.get();
    Color color = image.color;
    if (sprite) color = Mul(color, sprite->color);
    // The button's look is applied after the sprite's tint, so dimming works on the colour that is
    // really shown.
    color = ButtonLook(image, color);

    if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
        float aspect = float(sprite->width) / float(sprite->height);
        Vector2 c = rect.center();
        // Shrinks the longer direction around the same centre: a 200x100 sprite in a 300x100 rect
        // becomes 200x100.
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
        // The border radius is given in the sprite's own pixels, so it scales with the drawn
        // width: 10 on a sprite 100 wide becomes 20 when drawn 200 wide. Without one, a fifth of
        // the short side is used.
        float pixelScale = sprite && sprite->width > 0 ? rect.width / float(sprite->width) : 1.0f;
        radius = sprite && sprite->borderRadius > 0 ? sprite->borderRadius * pixelScale
                                                    : shortSide * 0.2f;
    }
    ShapeOutline outline = OutlineOf(shape, rect, radius);
    std::vector<Vector2> tris =
        FilledTriangles(outline, rect, image.fillMethod, image.fillAmount());
    float angle = ScreenAngle(image.transform());
    Vector2 pivot{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y};
    // Turned after the fill has been cut, so a partly filled image keeps its cut relative to its
    // own axes.
    RotatePoints(tris, pivot, angle);
    FillTriangles(tris, color);

    if (sprite && !sprite->glyph.empty() && color.a > 0) {
        // The label sits on the shape in a colour that stands out from it.
        Color ink =
            Luminance(color) > 0.62f ? Color{0.12f, 0.1f, 0.1f, color.a} : Color{1, 1, 1, color.a};
        int length = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped, so a two-byte letter counts once.
        for (unsigned char ch : sprite->glyph) length += (ch & 0xC0) != 0x80;
        float px = shortSide * (length <= 1 ? 0.62f : length == 2 ? 0.46f : 0.36f);
        int pixels = std::max(4, int(px));
        TextTexture t = text_.Get(sprite->glyph, pixels, true, 0, 0);
        // Measured once at the wished size, then reduced in proportion if it is wider than 90% of
        // the shape. At 40 pixels, a text 120 wide in a rect 100 wide goes down to 30.
        if (t.texture && t.width > rect.width * 0.9f)
            pixels = std::max(4, int(float(pixels) * rect.width * 0.9f / t.width));
        PrintCentered(sprite->glyph, rect, pixels, true, ink);
    }
}

void SceneDrawer::DrawText(const Text& text) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    Color color = ButtonLook(text, text.color);
    if (color.a <= 0) return;
    Rect rect = rt->GetScreenRect();
    int pixels = int(std::lround(text.PixelSize()));
    if (pixels < 3) return;
    // The alignment counts through three rows of three: 5 gives column 2 and row 1, so right and
    // middle. Reordering the enum would break this.
    int column = int(text.alignment) % 3;  // left, centre, right
    int row = int(text.alignment) / 3;     // upper, middle, lower
    // The rect's width, at least 1, goes along as the wrap width, and column - 1 gives the line
    // alignment as -1, 0 or 1.
    TextTexture t =
        text_.Get(text.text, pixels, text.bold, int(std::max(rect.width, 1.0f)), column - 1);
    if (!t.texture) return;
    float tw = t.width, th = t.height;
    float x = column == 0   ? rect.x
              : column == 2 ? rect.xMax() - tw
                            : rect.x + (rect.width - tw) * 0.5f;
    // The rect's upper edge in SDL's downward y, from which the three row positions are measured.
    float top = float(height_) - rect.yMax();
    float y = row == 0 ? top : row == 2 ? top + rect.height - th : top + (rect.height - th) * 0.5f;
    SDL_FRect dst{x, y, tw, th};
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    float angle = ScreenAngle(text.transform());
    if (std::fabs(angle) > 0.05f)
        SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, -angle, nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void SceneDrawer::DrawSliderTrack(const Slider& slider) {
    const auto* rt = slider.GetComponent<RectTransform>();
    if (!rt) return;
    Rect rect = rt->GetScreenRect();
    if (!(rect.width > 0.5f) || !(rect.height > 0.5f)) return;
    // Half the short side makes the ends full half circles.
    float radius = std::min(rect.width, rect.height) * 0.5f;
    ShapeOutline track = OutlineOf(SpriteShape::RoundedRect, rect, radius);
    FillTriangles(FanTriangles(track), {0.2f, 0.2f, 0.24f, 0.85f});
    // The filled part is cut from the same outline as the track, so its rounded end matches the
    // track's.
    FillTriangles(FilledTriangles(track, rect, FillMethod::Horizontal, slider.normalizedValue()),
                  {0.36f, 0.8f, 0.36f, 1});
}

void SceneDrawer::DrawAds(const DesktopAdPresenter& ads) {
    float w = float(width_), h = float(height_);
    Rect all{0, 0, w, h};
    FillTriangles(FanTriangles(OutlineOf(SpriteShape::Rect, all, 0)), {0.08f, 0.08f, 0.12f, 0.97f});
    // Text sizes and corner radius follow the shorter side, so they fit both upright and wide
    // screens.
    float u = std::min(w, h);
    Rect panel{w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
    FillTriangles(FanTriangles(OutlineOf(SpriteShape::RoundedRect, panel, u * 0.04f)),
                  {0.95f, 0.75f, 0.2f, 1});
    // Rects have y up, so the headline, from 55% to 95% of the panel's height, sits above the
    // second line, which takes 10% to 50%.
    PrintCentered("Advertisement",
                  {panel.x, panel.y + panel.height * 0.55f, panel.width, panel.height * 0.4f},
                  int(u * 0.08f), true, {0.15f, 0.1f, 0.05f, 1});
    bool rewarded = ads.kind() == AdKind::Rewarded;
    int left = ads.secondsLeft();
    // The countdown is appended while time is left, as in "Reward in 5"; at 0 the line turns into
    // a request to tap.
    std::string line = left > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(left)
                                : (rewarded ? "Tap to collect the reward" : "Tap to close");
    PrintCentered(line, {panel.x, panel.y + panel.height * 0.1f, panel.width, panel.height * 0.4f},
                  int(u * 0.055f), false, {0.15f, 0.1f, 0.05f, 1});
    Rect close = DesktopAdPresenter::CloseBox(width_, height_);
    // Chooses just the colour of the button: bright once the countdown is over, and from the start
    // for a rewarded advertisement.
    bool closable = left == 0 || rewarded;
    FillTriangles(FanTriangles(OutlineOf(SpriteShape::Circle, close, 0)),
                  closable ? Color{0.9f, 0.9f, 0.9f, 1} : Color{0.35f, 0.35f, 0.38f, 1});
    PrintCentered("X", close, int(close.height * 0.6f), true, {0.1f, 0.1f, 0.12f, 1});
}

}  // namespace sk
