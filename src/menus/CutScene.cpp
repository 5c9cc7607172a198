/*
 * Plays the dialogue as one coroutine in which each line shows a speaker, sets the text and waits.
 * Five lines of 4 s with four pauses of 0.5 s take 22 s, and the narration adds 6 s, so the next
 * scene loads after about 28 s.
 */
#include "menus/CutScene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/ui/RectTransform.h"

namespace sk {

void CutScene::Awake() {
    StartCoroutine(Play());
}

void CutScene::Show(Image& image, const Ref<Sprite>& picture) {
    image.SetEnabled(true);
    image.SetSprite(picture);
    // Has to follow SetSprite, since the native size is that of the sprite now set.
    image.SetNativeSize();
}

void CutScene::Say(const char* line) {
    dialougetext->SetEnabled(true);
    dialougetext->text = line;
}

// A pause only clears the text; the next line enables it again.
void CutScene::Pause() {
    dialougetext->text = "";
}

Routine CutScene::Play() {
    // Keeps the dialogue out of Awake; the first picture is set one frame later.
    co_await NextFrame{};

    Show(*bossCharacter, boss1);
    playerCharacter->SetEnabled(false);
    Say("you are fired, don't show your face again!");
    co_await WaitForSeconds{kLineSeconds};

    bossCharacter->SetEnabled(false);
    Pause();
    co_await WaitForSeconds{kPauseSeconds};

    bossCharacter->SetEnabled(false);
    Show(*playerCharacter, player1);
    Say("but i did not do anything wrong, sir");
    co_await WaitForSeconds{kLineSeconds};

    playerCharacter->SetEnabled(false);
    Pause();
    co_await WaitForSeconds{kPauseSeconds};

    Show(*bossCharacter, boss2);
    playerCharacter->SetEnabled(false);
    Say("Our decision is final, now get out lad!");
    co_await WaitForSeconds{kLineSeconds};

    bossCharacter->SetEnabled(false);
    Pause();
    co_await WaitForSeconds{kPauseSeconds};

    Show(*playerCharacter, player2);
    Say("I will get homeless! please don't do this to me!");
    co_await WaitForSeconds{kLineSeconds};

    playerCharacter->SetEnabled(false);
    Pause();
    co_await WaitForSeconds{kPauseSeconds};

    // The last line is centred, as is the narration after it.
    bossCharacter->SetEnabled(true);
    bossCharacter->SetSprite(boss3);
    // Without a rect transform the picture simply keeps its place.
    if (RectTransform* rect = bossCharacter->rectTransform()) rect->anchoredPosition = {0, 0};
    bossCharacter->SetNativeSize();
    Say("Get OUT before i break your bones!");
    co_await WaitForSeconds{kLineSeconds};

    bossCharacter->SetEnabled(false);
    if (RectTransform* rect = dialougetext->rectTransform()) rect->anchoredPosition = {0, 0};
    // No pause came before this, so the text is still enabled and the narration directly replaces
    // the boss's last line.
    dialougetext->text = kNarration;
    // Stored before the wait, so the mark is set even if the scene goes away during the narration.
    Prefs::SetInt("cutscene", 1);
    co_await WaitForSeconds{kNarrationSeconds};

    SceneManager::LoadScene(1);
}

SK_REGISTER_COMPONENT(CutScene, 0);

}  // namespace sk
