// Draws the current engine's picture into an SDL renderer: the scene seen from the
// main camera (solid shapes with flat shading, painted back to front, and particle
// bursts), then the UI canvases, then an advertisement on show. The renderer's
// output size must be the engine's screen size.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backends/sdl/Fonts.h"
#include "platform/core/Math.h"

namespace sk {

class Canvas;
class DesktopAdPresenter;
class GameObject;
class Image;
class Slider;
class Text;
class Visual;
struct Rect;

class SceneDrawer {
public:
    static constexpr Color kSky{0.56f, 0.76f, 0.93f, 1};
    static constexpr Color kGround{0.42f, 0.62f, 0.36f, 1};

    SceneDrawer(SDL_Renderer* renderer, FontLibrary& fonts);

    void Draw(const DesktopAdPresenter* ads = nullptr);

private:
    struct View;
    struct Face {
        SDL_Vertex v[4];
        int count;
        float depth;  // of the face's centre
        float order;  // of the object it belongs to
    };

    void DrawWorld();
    void AddObject(const View& view, GameObject& go);
    void AddVisual(const View& view, const Visual& visual);
    void AddGround(const View& view);
    void AddParticles(const View& view, GameObject& go);
    // Clips a camera-space polygon at the near plane, projects it and queues it.
    void AddPolygon(const View& view, const Vector3* camPoints, int count, SDL_Color color,
                    bool sorted);

    void DrawUi();
    void DrawCanvasTree(GameObject& go, const Canvas& canvas);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    void DrawSliderTrack(const Slider& slider);
    void DrawAds(const DesktopAdPresenter& ads);

    // Fills y-up screen triangles (three points each) in one colour.
    void FillTriangles(const std::vector<Vector2>& tris, Color color);
    // Prints one line of text centred in `box` (y-up screen space).
    void PrintCentered(const std::string& text, const Rect& box, int pixels, bool bold,
                       Color color);

    SDL_Renderer* renderer_;
    TextCache text_;
    int width_ = 1;
    int height_ = 1;
    std::vector<Face> faces_;
    std::vector<Face> background_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sk
