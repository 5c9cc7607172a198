// Cameras, ray casts against box colliders, and trigger contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {

// Checks three things against small scenes: that screen points and world points convert into each
// other through a camera, that ray casts pick the right box, and that trigger contacts are
// reported once to each side. A test needs a live Engine before it creates objects, and the camera
// tests also set the shared screen size. Ray casts answer at once, while new contacts are found
// when the engine runs a frame. Components attached to the boxes write the callbacks into a log
// that the test reaches through a namespace-level pointer, and the test compares that log with
// what it expects.
constexpr float kStep = 1.0f / 60;
constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

// Drops p onto the line at parameter t and measures what is left. The dot product is a distance
// along the line only for a direction of length 1. A negative t is accepted, so this measures to
// the whole line and not just to the part ahead of the origin.
float DistanceToLine(const Ray& r, Vector3 p) {
    float t = Vector3::Dot(p - r.origin, r.direction);
    return Vector3::Distance(r.GetPoint(t), p);
}

// Adds a root object carrying one box. With the default size of 1 the faces lie half a unit from
// the position, so a box at z = 5 is first met by a forward ray from the origin at 4.5.
BoxCollider& MakeBox(const std::string& name, Vector3 position, bool trigger = false,
                     Vector3 size = Vector3::one()) {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = position;
    auto& box = go.AddComponent<BoxCollider>();
    box.isTrigger = trigger;
    box.size = size;
    return box;
}

// Restores the global trigger setting whatever a test does with it.
struct TriggerSettingGuard {
    // Read when the guard is constructed, so the guard has to be declared before the setting is
    // changed. The destructor also runs when a failed ASSERT returns early, which keeps the static
    // setting from leaking into later tests.
    bool saved = Physics::queriesHitTriggers;
    ~TriggerSettingGuard() { Physics::queriesHitTriggers = saved; }
};

}  // namespace

// ---- cameras ----------------------------------------------------------------------

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    GameObject& go = GameObject::Create("Camera");
    auto& cam = go.AddComponent<Camera>();
    go.transform().localPosition = {3, 8, -12};
    go.transform().SetEulerAngles({35, -20, 10});
    // All four lie in front of the camera; the last is only about three units away, where an error
    // in angle shows most in pixels.
    const Vector3 worldPoints[] = {{0, 0, 0}, {4, 1, -2}, {-3, 2.5f, 6}, {3.2f, 7.6f, -9}};
    for (bool ortho : {false, true}) {
        for (Vector2 size : {Vector2{720, 1280}, Vector2{1920, 1080}, Vector2{1080, 2340}}) {
            SCOPED_TRACE(testing::Message()
                         << (ortho ? "orthographic " : "perspective ") << size.x << "x" << size.y);
            cam.orthographic = ortho;
            // Only the 1080x2340 screen gets a reference aspect. Its own aspect is about 0.46,
            // below 0.5625, so the round trip also covers the widened view.
            cam.referenceAspect = size.y > 2000 ? 0.5625f : 0;
            Screen::SetSize(int(size.x), int(size.y));
            for (Vector3 p : worldPoints) {
                Vector3 s = cam.WorldToScreenPoint(p);
                ASSERT_GT(s.z, 0);
                // The z of a screen point is depth along the camera's forward axis, not the
                // straight distance to the camera, and ScreenToWorldPoint below needs that same
                // depth to find the point again.
                EXPECT_NEAR(s.z,
                            Vector3::Dot(p - go.transform().position(), go.transform().forward()),
                            kTol);
                Ray ray = cam.ScreenPointToRay(s);
                // DistanceToLine on the next line relies on this unit length.
                EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
                EXPECT_LT(DistanceToLine(ray, p), kTol);
                ExpectNear(cam.ScreenToWorldPoint(s), p);
                // The ray's own points project back onto the same pixel.
                Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(7));
                EXPECT_NEAR(back.x, s.x, 0.01f);
                EXPECT_NEAR(back.y, s.y, 0.01f);
            }
        }
    }
}

TEST(CameraTest, ProjectionMatchesTheViewVolume) {
    Engine engine;
    Screen::SetSize(1000, 500);
    GameObject& go = GameObject::Create("Camera");
    auto& cam = go.AddComponent<Camera>();
    cam.fieldOfView = 90;  // tan(45) = 1: the top edge is at y = z
    // Screen right is the camera's right, up is up, origin bottom-left.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 4}), {500, 250, 4});
    // The aspect is 2, so at depth 4 the view reaches 4 up and 8 to the right; this point is the
    // top right corner of the screen and the next one the bottom left.
    ExpectNear(cam.WorldToScreenPoint({8, 4, 4}), {1000, 500, 4});
    ExpectNear(cam.WorldToScreenPoint({-8, -4, 4}), {0, 0, 4});
    Ray centre = cam.ScreenPointToRay({500, 250, 0});
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(centre.origin, {0, 0, cam.nearClipPlane});
    ExpectNear(centre.direction, {0, 0, 1});

    cam.orthographic = true;
    // Half the height of the view in world units; the half width is 5 * 2 = 10 at any depth, so
    // the z of 3 changes nothing in x and y.
    cam.orthographicSize = 5;
    ExpectNear(cam.WorldToScreenPoint({10, 5, 3}), {1000, 500, 3});
    Ray corner = cam.ScreenPointToRay({0, 0, 0});
    // In orthographic mode the pixel moves the ray's origin and leaves its direction alone, the
    // reverse of what a perspective camera does.
    ExpectNear(corner.origin, {-10, -5, cam.nearClipPlane});
    ExpectNear(corner.direction, {0, 0, 1});

    // A camera turned to look down -z keeps screen x on its own right, which is world -x.
    cam.orthographic = false;
    go.transform().SetEulerAngles({0, 180, 0});
    // The point is 1 to the camera's right at depth 4, where the half width is 8, so x comes to
    // 500 + 500 / 8 = 562.5.
    EXPECT_GT(cam.WorldToScreenPoint({-1, 0, -4}).x, 500);
}

// A portrait game keeps its sides in view on taller screens: below the reference
// aspect the view widens vertically; at and above it the vertical field holds.
TEST(CameraTest, ReferenceAspectHoldsTheSidesOnNarrowerScreens) {
    Engine engine;
    GameObject& go = GameObject::Create("Camera");
    auto& cam = go.AddComponent<Camera>();
    cam.fieldOfView = 90;  // tan(45) = 1
    cam.referenceAspect = 0.5f;
    struct Case {
        int w, h;
        Vector2 edgeAtUnitDepth;  // where the right and top edges meet the plane z = 1
    };
    // At 400x1000 the aspect is 0.4, below 0.5: the half width stays at 0.5 and the half height
    // grows to 0.5 / 0.4 = 1.25. At 500x1000 the two aspects are equal and nothing widens. The
    // wider screens keep a half height of 1 and take their half width from the aspect, 1600 / 900
    // = 16 / 9.
    for (const Case& k : {Case{500, 1000, {0.5f, 1}}, Case{400, 1000, {0.5f, 1.25f}},
                          Case{1000, 1000, {1, 1}}, Case{1600, 900, {16.0f / 9, 1}}}) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        Screen::SetSize(k.w, k.h);
        ExpectNear(cam.WorldToScreenPoint({k.edgeAtUnitDepth.x, k.edgeAtUnitDepth.y, 1}),
                   {float(k.w), float(k.h), 1}, 0.01f);
        Ray corner = cam.ScreenPointToRay({float(k.w), float(k.h), 0});
        // The ray starts on the near plane, so only its slope is compared: x / z is how far the
        // edge moves sideways per unit of depth.
        EXPECT_NEAR(corner.direction.x / corner.direction.z, k.edgeAtUnitDepth.x, kTol);
        EXPECT_NEAR(corner.direction.y / corner.direction.z, k.edgeAtUnitDepth.y, kTol);
    }
    cam.orthographic = true;
    cam.orthographicSize = 2;
    // The same rule without perspective: the half width is held at 2 * 0.5 = 1 and the half height
    // becomes 1 / 0.4 = 2.5.
    Screen::SetSize(400, 1000);
    EXPECT_NEAR(cam.HalfExtent().x, 1, kTol);
    EXPECT_NEAR(cam.HalfExtent().y, 2.5f, kTol);
}

TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    // Each of the three cameras created first fails one condition only: this one has no tag, the
    // next is disabled, and the third sits on an inactive object.
    GameObject::Create("Untagged").AddComponent<Camera>();
    GameObject& off = GameObject::Create("DisabledCamera");
    off.tag = "MainCamera";
    off.AddComponent<Camera>().SetEnabled(false);
    GameObject& hidden = GameObject::Create("HiddenCamera");
    hidden.tag = "MainCamera";
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& first = GameObject::Create("Main");
    first.tag = "MainCamera";
    auto& mainCam = first.AddComponent<Camera>();
    GameObject& second = GameObject::Create("Second");
    second.tag = "MainCamera";
    auto& secondCam = second.AddComponent<Camera>();
    // Both cameras qualify now, and the one whose object comes first in the scene is chosen.
    EXPECT_EQ(Camera::main(), &mainCam);
    mainCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &secondCam);
    // The hidden object was created before the others that qualify, so its camera takes over from
    // the second one as soon as it is active.
    hidden.SetActive(true);
    EXPECT_EQ(Camera::main()->gameObject().name, "HiddenCamera");
}

// The answer follows every change to the cameras: enabling, disabling, retagging,
// (de)activating, destroying, and the order of the objects they are on.
TEST(CameraTest, MainFollowsEnablingRetaggingAndDestroying) {
    Engine engine;
    GameObject& parent = GameObject::Create("Parent");
    // A child of the first root, so it comes before Late in scene order even though its camera
    // doesn't qualify until it is tagged.
    GameObject& early = GameObject::Create("Early", &parent.transform());
    auto& earlyCam = early.AddComponent<Camera>();
    GameObject& late = GameObject::Create("Late");
    late.tag = "MainCamera";
    auto& lateCam = late.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &lateCam);
    // The tag is a plain field, so assigning it notifies nobody; the lookup still has to see the
    // new value.
    early.tag = "MainCamera";  // retagged after it was enabled
    EXPECT_EQ(Camera::main(), &earlyCam);
    // The camera's own object is left as it was; being inactive through a parent is enough to rule
    // it out.
    parent.SetActive(false);
    EXPECT_EQ(Camera::main(), &lateCam);
    parent.SetActive(true);
    EXPECT_EQ(Camera::main(), &earlyCam);
    early.tag = "Untagged";
    EXPECT_EQ(Camera::main(), &lateCam);
    early.tag = "MainCamera";
    // A second camera on the same object comes after the first.
    auto& alsoEarly = early.AddComponent<Camera>();
    earlyCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &alsoEarly);
    // Takes both cameras on this object away. A frame is run before the answer is read.
    Destroy(early);
    engine.Frame(kStep);
    EXPECT_EQ(Camera::main(), &lateCam);
    // Only the component goes this time. Its object stays, still tagged, but has no camera to
    // offer.
    Destroy(lateCam);
    engine.Frame(kStep);
    EXPECT_EQ(Camera::main(), nullptr);
}

// ---- ray casts ----------------------------------------------------------------------

struct BoxCase {
    const char* label;
    // Set on a parent object that each case has, even when it is left at scale one and no turn.
    Vector3 parentScale, parentEuler;
    Vector3 position, euler, scale;  // local, under the parent
    // The collider's own box, in the object's local space, so the object's scale and turn act on
    // both values.
    Vector3 center, size;
    Vector3 origin, direction;
    // In world units along the ray, whatever the length of the direction.
    float maxDistance;
    bool hits;
    // This and the normal are compared only when the case hits; rows that miss fill in zeros.
    float distance;
    Vector3 normal;
};

TEST(RaycastTest, BoxesTurnedScaledAndParented) {
    // With infinity as the limit, only the shape and the direction decide whether those rows hit.
    const float inf = std::numeric_limits<float>::infinity();
    // About 0.707, half the diagonal of a unit square. A unit box turned 45 degrees about y has
    // its near edge at 5 - 0.707, and at x = 0.2 its face is 0.2 further back, giving about 4.493.
    // It reaches only 0.707 sideways, so the ray at x = 0.75 misses.
    const float r2 = std::sqrt(0.5f);
    // Scale, size and centre combine by multiplication. A centre offset of 2 under a z scale of 2
    // moves a box from 5 to 9, and its half depth of 1 puts the face at 8. Under a parent of scale
    // 2 turned 90 degrees about y, a child at x = 3 ends up at z = -6 with its near face at -5.
    const Vector3 one = Vector3::one(), zero = Vector3::zero(), fwd = Vector3::forward();
    // clang-format off
    const BoxCase cases[] = {
        // label                          parent scale, turn  position   turn        scale      center     size       ray origin     direction   max    hits  distance       normal
        {"unit box ahead",                one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       zero,          fwd,        inf,   true, 4.5f,          {0, 0, -1}},
        {"non-unit direction",            one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       zero,          {0, 0, 10}, inf,   true, 4.5f,          {0, 0, -1}},
        {"beside it",                     one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       {0.8f, 0, 0},  fwd,        inf,   false, 0,            zero},
        {"widened by scale",              one, zero,          {0, 0, 5}, zero,       {2, 1, 1}, zero,      one,       {0.8f, 0, 0},  fwd,        inf,   true, 4.5f,          {0, 0, -1}},
        {"widened by size",               one, zero,          {0, 0, 5}, zero,       one,       zero,      {2, 1, 1}, {0.8f, 0, 0},  fwd,        inf,   true, 4.5f,          {0, 0, -1}},
        {"deep by scale and size",        one, zero,          {0, 0, 10}, zero,      {1, 1, 2}, zero,      {1, 1, 2}, zero,          fwd,        inf,   true, 8,             {0, 0, -1}},
        {"centre offset is scaled",       one, zero,          {0, 0, 5}, zero,       {1, 1, 2}, {0, 0, 2}, one,       zero,          fwd,        inf,   true, 8,             {0, 0, -1}},
        {"turned 45 about y",             one, zero,          {0, 0, 5}, {0, 45, 0}, one,       zero,      one,       {0.2f, 0, 0},  fwd,        inf,   true, 5 - r2 + 0.2f, {r2, 0, -r2}},
        {"turned corner out of reach",    one, zero,          {0, 0, 5}, {0, 45, 0}, one,       zero,      one,       {0.75f, 0, 0}, fwd,        inf,   false, 0,            zero},
        {"turned and stretched",          one, zero,          {0, 0, 5}, {0, 0, 90}, {3, 1, 1}, zero,      one,       {0, 1.2f, 0},  fwd,        inf,   true, 4.5f,          {0, 0, -1}},
        {"from the side",                 one, zero,          {0, 0, 5}, {30, 0, 0}, one,       zero,      one,       {-6, 0, 5},    {1, 0, 0},  inf,   true, 5.5f,          {-1, 0, 0}},
        {"parent scale",                  {2, 2, 2}, zero,    {0, 0, 3}, zero,       one,       zero,      one,       zero,          fwd,        inf,   true, 5,             {0, 0, -1}},
        {"parent turn moves the child",   {2, 2, 2}, {0, 90, 0}, {3, 0, 0}, zero,    one,       zero,      one,       zero,          {0, 0, -1}, inf,   true, 5,             {0, 0, 1}},
        {"negative scale",                one, zero,          {0, 0, 5}, zero,       {-2, 1, -1}, zero,    one,       {0.8f, 0, 0},  fwd,        inf,   true, 4.5f,          {0, 0, -1}},
        {"beyond max distance",           one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       zero,          fwd,        4.4f,  false, 0,            zero},
        {"just within max distance",      one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       zero,          fwd,        4.5f,  true, 4.5f,          {0, 0, -1}},
        {"behind the origin",             one, zero,          {0, 0, -5}, zero,      one,       zero,      one,       zero,          fwd,        inf,   false, 0,            zero},
        {"starting inside",               one, zero,          {0, 0, 0}, zero,       {4, 4, 4}, zero,      one,       zero,          fwd,        inf,   false, 0,            zero},
        {"zero direction",                one, zero,          {0, 0, 5}, zero,       one,       zero,      one,       zero,          zero,       inf,   false, 0,            zero},
    };
    // clang-format on
    for (const BoxCase& c : cases) {
        // The last rows fix the edge cases: a distance equal to the limit still hits, while a ray
        // that starts inside a box, or has a zero direction, reports no hit. A negative scale
        // counts by its size, so -2 still covers x = 0.8.
        SCOPED_TRACE(c.label);
        // Made anew for each case, so that no box from an earlier row can be hit.
        Engine engine;
        GameObject& parent = GameObject::Create("Parent");
        parent.transform().localScale = c.parentScale;
        parent.transform().SetLocalEulerAngles(c.parentEuler);
        GameObject& go = GameObject::Create("Box", &parent.transform());
        go.transform().localPosition = c.position;
        go.transform().SetLocalEulerAngles(c.euler);
        go.transform().localScale = c.scale;
        auto& box = go.AddComponent<BoxCollider>();
        box.center = c.center;
        box.size = c.size;

        RaycastHit hit;
        bool got = Physics::Raycast({c.origin, c.direction}, hit, c.maxDistance);
        ASSERT_EQ(got, c.hits);
        if (!got) continue;
        EXPECT_EQ(hit.collider, &box);
        EXPECT_EQ(hit.transform, &go.transform());
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        ExpectNear(hit.normal, c.normal);
        // The direction is normalised because the distance is in world units: for 0, 0, 10 and 4.5
        // the point is at z = 4.5, not 45.
        ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance);
    }
}

TEST(RaycastTest, NearestEligibleColliderWins) {
    Engine engine;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // Created from far to near, so that taking the first box in creation order would give the
    // wrong answer.
    auto& far = MakeBox("Far", {0, 0, 20});
    auto& mid = MakeBox("Mid", {0, 0, 10});
    auto& near = MakeBox("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &near);

    near.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &mid);
    // Switching off the object rules its collider out just as disabling the collider does.
    mid.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &far);
    // The far box's face is at 19.5, beyond the limit of 10, and the two nearer boxes are out of
    // play.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 10));

    // Re-enabling puts the collider back; destroying takes it away for good.
    near.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &near);
    Destroy(near.gameObject());
    engine.Frame(kStep);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // The mid box is still inactive, so the far one is next in line.
    EXPECT_EQ(hit.collider, &far);
}

TEST(RaycastTest, EqualDistancesGoToSceneOrder) {
    Engine engine;
    // Both boxes fill the same space, so the two faces are met at exactly 4.5 and the distance
    // can't decide.
    auto& first = MakeBox("First", {0, 0, 5});
    auto& second = MakeBox("Second", {0, 0, 5});
    // Re-registering the first one puts it after the second in the module's list.
    first.SetEnabled(false);
    first.SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &first);
    first.SetEnabled(false);
    // Shows that the second box was a real candidate all along and lost only the tie.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &second);
}

TEST(RaycastTest, LayerMasksAndIgnoreRaycast) {
    Engine engine;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto& ignored = MakeBox("Ignored", {0, 0, 5});
    ignored.gameObject().layer = kIgnoreRaycastLayer;
    auto& special = MakeBox("Special", {0, 0, 10});
    special.gameObject().layer = 8;
    auto& plain = MakeBox("Plain", {0, 0, 15});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // Without a mask the nearest box is skipped because of its layer; layer 8 is not special and
    // is hit.
    EXPECT_EQ(hit.collider, &special);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, kAllLayers));
    EXPECT_EQ(hit.collider, &ignored);
    // Bit n of the mask stands for layer n. The plain box never had its layer set and is found on
    // layer 0, behind the two others.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider, &plain);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100, 1 << 9));
    special.gameObject().layer = 31;
    // Layer 31 uses the sign bit, so the mask is a negative int. Shifting an unsigned 1 avoids
    // shifting into the sign, and the query must test the bit and not whether the mask is
    // positive.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, int(1u << 31)));
    EXPECT_EQ(hit.collider, &special);
}

TEST(RaycastTest, TriggersFollowTheQuery) {
    // Declared first because the loop below overwrites the static setting.
    TriggerSettingGuard guard;
    Engine engine;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto& volume = MakeBox("Volume", {0, 0, 5}, true);
    auto& solid = MakeBox("Solid", {0, 0, 10});
    const float inf = std::numeric_limits<float>::infinity();
    // The volume stands in front of the solid, so the collider that is hit tells whether triggers
    // were considered. The setting decides only under UseGlobal; Ignore and Collide are each tried
    // with it set the other way and win.
    struct {
        bool global;
        QueryTriggerInteraction query;
        Collider* expected;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, &volume},
        {false, QueryTriggerInteraction::UseGlobal, &solid},
        {true, QueryTriggerInteraction::Ignore, &solid},
        {false, QueryTriggerInteraction::Collide, &volume},
    };
    for (auto& c : cases) {
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, inf, kDefaultRaycastLayers, c.query));
        EXPECT_EQ(hit.collider, c.expected) << c.global << " " << int(c.query);
    }
}

// ---- trigger contacts -------------------------------------------------------------

namespace {

// The engine creates the probes from their type alone, so they find the current test's log through
// this pointer. While it is null the callbacks write nothing.
std::vector<std::string>* contactLog = nullptr;

// Writes one line for each callback, naming its own object first and the other collider's object
// second. With a probe on both boxes, one contact therefore gives two lines.
class ContactProbe : public Component {
    SK_TYPE(ContactProbe)
public:
    bool disableColliderOnEnter = false;
    void OnTriggerEnter(Collider& other) override {
        if (contactLog) contactLog->push_back(name() + " enter " + other.name());
        // Ends the contact from inside its own callback, after the enter line is written, so an
        // exit reported from here comes later in the log.
        if (disableColliderOnEnter) GetComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerExit(Collider& other) override {
        if (contactLog) contactLog->push_back(name() + " exit " + other.name());
    }
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(ContactProbe, 0);

using Lines = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { contactLog = &log; }
    // Runs before the members are destroyed, so callbacks during the engine's teardown can't write
    // to a log that is already gone; log is declared after engine and is destroyed first.
    void TearDown() override { contactLog = nullptr; }

    // A 2x2x2 volume at the origin and a unit box well to its left, both probed.
    void MakePair() {
        // Created before the mover, so it has the lower id and its callback comes first in the
        // expected lines.
        volume = &MakeBox("Volume", {0, 0, 0}, true, {2, 2, 2});
        volume->gameObject().AddComponent<ContactProbe>();
        mover = &MakeBox("Mover", {-5, 0, 0});
        mover->gameObject().AddComponent<ContactProbe>();
    }
    Lines Take() {
        Lines out = std::move(log);
        // A moved-from vector is valid but its contents are unspecified, so the clear is what
        // guarantees an empty log for the next step. The probes keep writing to the same vector.
        log.clear();
        return out;
    }

    Engine engine;
    Lines log;
    BoxCollider* volume = nullptr;
    BoxCollider* mover = nullptr;
};

}  // namespace

TEST_F(TriggerTest, MovingThroughAVolumeEntersOnceAndExitsOnce) {
    MakePair();
    // A first frame with the boxes 3.5 apart: starting up reports nothing by itself.
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
    mover->transform().localPosition = {-1.6f, 0, 0};  // faces 0.1 apart
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
    mover->transform().localPosition = {-1.5f, 0, 0};  // touching counts
    engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume enter Mover", "Mover enter Volume"}));
    mover->transform().localPosition = {0.5f, 0.2f, 0};
    // The mover is well inside now; two frames show that a lasting contact is not reported again.
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
    mover->transform().localPosition = {5, 0, 0};
    engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume exit Mover", "Mover exit Volume"}));
    // The module has to forget the pair as well as report the exit.
    EXPECT_EQ(engine.Module<PhysicsModule>().contactCount(), 0u);
}

TEST_F(TriggerTest, TurnedBoxesUseTheirTrueShape) {
    MakePair();
    // Axis-aligned bounds of the turned mover would overlap; the boxes do not.
    volume->transform().SetEulerAngles({0, 0, 45});
    // The turned volume's face towards the mover lies 1 from the origin along the diagonal. The
    // mover's nearest corner is at -1.1, -1.1, which is 2.2 / 1.414 = 1.56 along it, so there is a
    // gap. The volume's axis-aligned bounds reach out to -1.414 and would take in that corner.
    mover->transform().localPosition = {-1.6f, -1.6f, 0};
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
    // The nearest corner is now at -0.7, -0.7, about 0.99 along the diagonal and just inside the
    // face at 1.
    mover->transform().localPosition = {-1.2f, -1.2f, 0};
    engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerTest, SolidsDoNotTouchEachOther) {
    MakePair();
    // Cleared before the first frame, so the pair never starts as a contact. The boxes overlap
    // completely, which leaves the missing trigger as the only reason for silence.
    volume->isTrigger = false;
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine.Module<PhysicsModule>().contactCount(), 0u);
}

TEST_F(TriggerTest, ATweenCarriesAnObjectThroughAVolume) {
    MakePair();
    // Ten units in one second is about 0.17 a frame. The boxes touch while x is between -1.5 and
    // 1.5, some 18 frames, so no step can jump across the volume.
    Tweens::Move(mover->transform(), {5, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // The move takes 60 frames; the ten more make sure that it has ended.
    for (int i = 0; i < 70; ++i) engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume enter Mover", "Mover enter Volume", "Volume exit Mover",
                             "Mover exit Volume"}));
}

TEST_F(TriggerTest, DeactivatingTheLeaverTellsTheOtherSide) {
    MakePair();
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    // Drops the two enter lines, so that the next check sees only what follows.
    Take();
    mover->gameObject().SetActive(false);
    // The exit is reported inside SetActive, with no frame in between. Only the volume hears it,
    // as the mover's own probe has become inactive with its object.
    EXPECT_EQ(Take(), (Lines{"Volume exit Mover"}));
    engine.Frame(kStep);
    // The next frame must not report the same exit again.
    EXPECT_TRUE(Take().empty());
    mover->gameObject().SetActive(true);
    engine.Frame(kStep);
    // Coming back while still overlapping counts as a new contact, found by the next frame.
    EXPECT_EQ(Take(), (Lines{"Volume enter Mover", "Mover enter Volume"}));

    // Deactivating a parent counts the same; the volume side can leave too.
    GameObject& holder = GameObject::Create("Holder");
    volume->transform().SetParent(&holder.transform());
    holder.SetActive(false);
    // The roles are swapped: the volume's object is inactive through its parent, so only the mover
    // is told.
    EXPECT_EQ(Take(), (Lines{"Mover exit Volume"}));
}

TEST_F(TriggerTest, DisablingAColliderEndsTheContactForBoth) {
    MakePair();
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    Take();
    mover->SetEnabled(false);
    // Unlike deactivation, this leaves the mover's object and its probe active, so both sides hear
    // of the exit, again without waiting for a frame.
    EXPECT_EQ(Take(), (Lines{"Volume exit Mover", "Mover exit Volume"}));
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DestroyingTheLeaverTellsTheOtherSideAndLeavesNothingBehind) {
    MakePair();
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    Take();
    Destroy(mover->gameObject());
    engine.Frame(kStep);
    // The mover's probe goes with its object, so only the volume has a line to write.
    EXPECT_EQ(Take(), (Lines{"Volume exit Mover"}));
    EXPECT_EQ(engine.Module<PhysicsModule>().contactCount(), 0u);
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());

    // The same with the volume going away and only its collider destroyed.
    auto& other = MakeBox("Other", {0, 0, 0});
    other.gameObject().AddComponent<ContactProbe>();
    engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume enter Other", "Other enter Volume"}));
    // Destroys the collider alone. The object and its probe stay and get their exit, and the
    // collider handed to the other side can still give its name during the callback.
    Destroy(*volume);
    engine.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"Volume exit Other", "Other exit Volume"}));
    engine.Frame(kStep);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, AContactEndedDuringItsEnterIsNeverHalfReported) {
    MakePair();  // the volume is the pair's first side
    // The volume is told first, disables its collider while handling the enter, and so ends the
    // contact before the mover's turn comes.
    volume->gameObject().GetComponent<ContactProbe>()->disableColliderOnEnter = true;
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    // The mover never heard of the enter, so it hears of no exit either.
    EXPECT_EQ(Take(), (Lines{"Volume enter Mover", "Volume exit Mover"}));
    EXPECT_EQ(engine.Module<PhysicsModule>().contactCount(), 0u);
}

TEST_F(TriggerTest, QuittingReportsNoExits) {
    MakePair();
    mover->transform().localPosition = {0, 0, 0};
    engine.Frame(kStep);
    Take();
    // The log pointer is still set here, so an exit reported while quitting would be caught.
    engine.Quit();
    EXPECT_TRUE(Take().empty());
}

}  // namespace sk

namespace sk {

namespace {

// Holds ids and not pointers, so that events can be compared and sorted by the same key as the
// reporting order.
struct ContactEvent {
    bool enter;
    uint64_t self, other;  // collider ids
};
std::vector<ContactEvent>* contactEvents = nullptr;

class ContactRecorder : public Component {
    SK_TYPE(ContactRecorder)
public:
    void OnTriggerEnter(Collider& other) override { Record(true, other); }
    void OnTriggerExit(Collider& other) override { Record(false, other); }
    template <class V>
    void Reflect(V&) {}

private:
    void Record(bool enter, Collider& other) {
        if (contactEvents)
            contactEvents->push_back(
                {enter, GetComponent<Collider>()->instanceId(), other.instanceId()});
    }
};
SK_REGISTER_COMPONENT(ContactRecorder, 0);

}  // namespace

// Many boxes, turned, scaled, parented and moved about at random, some exactly face
// to face: after every frame the contacts that the callbacks told of are exactly the
// touching pairs with a trigger among them, found by testing every pair, and the
// callbacks came exits first, then enters, each in the order of the pairs' collider
// ids, the side with the lower id first.
TEST(TriggerBroadPhaseTest, ContactsMatchEveryPairTestedAndComeInKeyOrder) {
    Engine engine;
    std::vector<ContactEvent> events;
    contactEvents = &events;
    // A fixed seed gives the same scene and moves on every run, so a failing frame can be
    // repeated.
    uint64_t state = 12345;
    auto uniform = [&state](float lo, float hi) {
        // Unsigned arithmetic wraps at 64 bits, which this generator counts on. The shift keeps
        // the top 24 bits, which a float holds exactly, and dividing by 2 to the 24th gives a
        // fraction from 0 up to but not including 1.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * float(state >> 40) / float(1ull << 24);
    };
    GameObject& turned = GameObject::Create("Turned");
    turned.transform().SetEulerAngles({0, 30, 10});
    // A different scale on each axis under a turned parent makes the world size and rotation of
    // its children depend on more than their own values.
    turned.transform().localScale = {1.5f, 0.7f, 1.2f};
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 90; ++i) {
        Vector3 at{uniform(-8, 8), uniform(-2, 2), uniform(-8, 8)};
        // Even numbers are triggers and odd ones solids, so all three kinds of pair occur,
        // including solid with solid, which must stay silent.
        auto& box = MakeBox("B" + std::to_string(i), at, i % 2 == 0,
                            {uniform(0.2f, 3), uniform(0.2f, 2), uniform(0.2f, 3)});
        // Boxes that are not a multiple of three keep their axes straight unless a parent turns
        // them, so straight and turned boxes meet.
        if (i % 3 == 0) box.transform().SetEulerAngles({uniform(0, 90), uniform(0, 360), 0});
        if (i % 10 == 0) box.transform().SetParent(&turned.transform(), false);
        box.gameObject().AddComponent<ContactRecorder>();
        boxes.push_back(&box);
    }
    // Face to face along x, and a trigger exactly touching a solid's corner.
    auto& left = MakeBox("Left", {30, 0, 0}, true, {2, 2, 2});
    auto& right = MakeBox("Right", {32, 0, 0}, false, {2, 2, 2});
    auto& corner = MakeBox("Corner", {31.5f, 1.5f, 1.5f}, true, {1, 1, 1});
    for (BoxCollider* b : {&left, &right, &corner}) {
        b->gameObject().AddComponent<ContactRecorder>();
        boxes.push_back(b);
    }

    // The contacts that are open according to the callbacks alone, carried from frame to frame. A
    // contact is in here twice, once from each side.
    std::set<std::pair<uint64_t, uint64_t>> told;  // (self, other)
    size_t enters = 0, exits = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // The stride runs from 1 to 4: all 90 boxes move in one frame, then every second, third
        // and fourth. The boxes left alone must keep their contacts correct while others move
        // around them.
        for (int i = 0; i < 90; i += 1 + frame % 4)
            boxes[size_t(i)]->transform().localPosition += {uniform(-1, 1), 0, uniform(-1, 1)};
        if (frame == 20) boxes[4]->SetEnabled(false);
        // What a kept world box depends on: a parent's pose, the box's own shape, and
        // where it hangs.
        if (frame == 10) turned.transform().localPosition += {0.5f, 0, 0.3f};
        if (frame == 15) turned.transform().SetEulerAngles({0, 75, 0});
        // Size and centre are written straight into fields, with no call that could announce the
        // change, yet the world box must follow.
        if (frame == 25) boxes[5]->size = boxes[5]->size * 1.7f;
        if (frame == 28) boxes[7]->center = {0.4f, 0, -0.3f};
        if (frame == 30) boxes[3]->transform().SetParent(&turned.transform());
        events.clear();
        engine.Frame(kStep);
        for (BoxCollider* b : boxes) {
            // The box as the transform gives it now, computed afresh.
            const Transform& t = b->transform();
            // A negative scale would give a negative extent, hence the absolute value before
            // halving: a size of 1 at scale -2 gives a half extent of 1.
            Vector3 s = Vector3::Scale(b->size, t.lossyScale());
            OrientedBox fresh{t.TransformPoint(b->center),
                              t.rotation(),
                              {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2}};
            OrientedBox kept = b->WorldBox();
            // Compared with no tolerance, so a stale world box can't pass for rounding. ASSERT
            // stops at the first difference, since the contacts checked below depend on these
            // boxes.
            ASSERT_EQ(kept.center, fresh.center) << b->name() << " frame " << frame;
            ASSERT_EQ(kept.rotation, fresh.rotation) << b->name() << " frame " << frame;
            ASSERT_EQ(kept.halfExtents, fresh.halfExtents) << b->name() << " frame " << frame;
        }

        std::set<std::pair<uint64_t, uint64_t>> expected;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                BoxCollider* a = boxes[i];
                BoxCollider* b = boxes[j];
                // Two solids never make a contact and a disabled collider takes part in none.
                // Activity isn't checked, because no object is deactivated here.
                if (!a->enabled() || !b->enabled() || (!a->isTrigger && !b->isTrigger)) continue;
                if (!OrientedBox::Overlap(a->WorldBox(), b->WorldBox())) continue;
                // Both directions go in, as each box has a recorder that reports the contact from
                // its own side.
                expected.insert({a->instanceId(), b->instanceId()});
                expected.insert({b->instanceId(), a->instanceId()});
            }
        // Each event must fit what was told before: insert fails on an enter for a contact already
        // open, and erase returns 0 for an exit without an enter. Comparing only the final sets
        // would miss such doubled or stray events.
        for (const ContactEvent& e : events) {
            if (e.enter)
                EXPECT_TRUE(told.insert({e.self, e.other}).second);
            else
                EXPECT_EQ(told.erase({e.self, e.other}), 1u);
            ++(e.enter ? enters : exits);
        }
        EXPECT_EQ(told, expected) << "frame " << frame;

        auto key = [](const ContactEvent& e) {
            // False sorts before true, so exits precede enters, and the last element puts the
            // lower id's side first. For ids 3 and 7 the order is: exit by 3, exit by 7, enter by
            // 3, enter by 7.
            return std::tuple(e.enter, std::min(e.self, e.other), std::max(e.self, e.other),
                              e.self != std::min(e.self, e.other));
        };
        // Comparing neighbours is enough to prove the whole list is in order, and starting at 1
        // lets an empty or single-event frame pass.
        for (size_t i = 1; i < events.size(); ++i)
            EXPECT_FALSE(key(events[i]) < key(events[i - 1])) << "frame " << frame;
    }
    // Guards against an empty success: if the boxes hardly met, the checks in the loop would pass
    // without testing much.
    EXPECT_GT(enters, 100u);
    EXPECT_GT(exits, 100u);
    auto id = [](BoxCollider& b) { return b.instanceId(); };
    // The exactly touching pairs are still open after 40 frames; the overlap test used for the
    // expected set can't vouch for that, as it would agree with a module that made the same
    // mistake.
    EXPECT_TRUE(told.count({id(left), id(right)}));
    EXPECT_TRUE(told.count({id(corner), id(right)}));
    contactEvents = nullptr;
}

}  // namespace sk
