// Turns the pointer into UI clicks. A press picks the top-most hit graphic under the
// pointer and the button on it or on its nearest ancestor with one; the release
// clicks that button only if it is again the one hit and still clickable. A graphic
// drawn above a button shields it, whether or not that graphic has a button itself.
//
// Draw order: canvases by sortingOrder, then scene order; within a canvas, depth-first
// hierarchy order, later on top. A canvas nested in another draws as a canvas of its
// own. World ray casts never consult the UI.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"

namespace sk {

class Button;
class Canvas;
class GameObject;
class Graphic;

class UIEventSystem : public EngineModule {
public:
    // The current engine's event system, created after the input module so that it
    // reads this frame's pointer edges.
    static UIEventSystem& Ensure();

    void FrameBegin(Engine& engine) override;
    // One frame's pointer edges (a press before a release when both are set); what
    // FrameBegin does with the input module's state, and a hook for tests.
    void ProcessPointer(bool down, bool up, Vector2 position);

    // Every drawn graphic, back to front.
    std::vector<Graphic*> DrawList() const;
    // The top-most raycast target under a screen point, or nullptr.
    Graphic* RaycastTopGraphic(Vector2 screenPoint) const;
    GameObject* RaycastTop(Vector2 screenPoint) const;
    bool IsPointerOverUI(Vector2 screenPoint) const { return RaycastTopGraphic(screenPoint); }
    // The button a hit on `graphic` goes to: the nearest Button on its object or an
    // ancestor, if that one is clickable; otherwise nullptr.
    static Button* ButtonFor(const Graphic* graphic);

    // Enabled canvases on active objects of the loaded scenes, in drawing order
    // (sorting order, then scene order).
    static std::vector<Canvas*> ActiveCanvases();

    // The button held down since the last press, if any.
    Button* pressedButton() const;

private:
    std::vector<Graphic*> Collect(bool raycastTargetsOnly) const;
    Ref<Button> pressed_;
};

}  // namespace sk
