// The intro cut scene: a short dialogue between the boss and the player character,
// then a narration; it ends by loading the scene at build index 1. It cannot be
// skipped and plays in full each time its scene loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sk {

class CutScene : public Component {
    SK_TYPE(CutScene)
public:
    static constexpr float kLineSeconds = 4.0f;
    static constexpr float kPauseSeconds = 0.5f;
    static constexpr float kNarrationSeconds = 6.0f;
    static constexpr const char* kNarration =
        "\n\nNow its your time to start from stall and run the biggest of restaurants in the "
        "entire country\n\nwork hard, pave your way to sucess\n\nearn in billions";

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("boss1", boss1);
        v.Field("boss2", boss2);
        v.Field("boss3", boss3);
        v.Field("player1", player1);
        v.Field("player2", player2);
        v.Field("bossCharacter", bossCharacter);
        v.Field("playerCharacter", playerCharacter);
        v.Field("dialougetext", dialougetext);
    }

protected:
    Ref<Sprite> player1;
    Ref<Sprite> player2;

private:
    Routine Play();
    static void Show(Image& image, const Ref<Sprite>& picture);
    void Say(const char* line);
    void Pause();

    Ref<Sprite> boss1;
    Ref<Sprite> boss2;
    Ref<Sprite> boss3;
    Ref<Image> bossCharacter;
    Ref<Image> playerCharacter;
    Ref<Text> dialougetext;
};

}  // namespace sk
