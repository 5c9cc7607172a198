/*
 * Plays one-shot sounds, background music and vibrations for callers that reach it through
 * Instance. Button, coin, order and crate sounds pass through SwitchedOneShot and obey stopSound;
 * the stand, thank-you, voice and car sounds go straight to OneShot and do not. The voice and car
 * methods only start a coroutine, which waits before it picks a clip.
 */
#include "audio/SoundManager.h"

#include "platform/scene/Random.h"
#include "platform/services/Haptics.h"

namespace sk {

void SoundManager::Awake() {
    Instance = this;
}

void SoundManager::OneShot(const Ref<AudioClip>& clip) {
    audioSource->PlayOneShot(*clip);
}

void SoundManager::SwitchedOneShot(const Ref<AudioClip>& clip) {
    if (stopSound) return;
    OneShot(clip);
}

void SoundManager::OneShotOfRandom(const std::vector<Ref<AudioClip>>& clips) {
    // An empty list is silent; without this return the index below would reach into an empty
    // vector.
    if (clips.empty()) return;
    OneShot(clips[size_t(Random::Range(0, int(clips.size())))]);
}

void SoundManager::OnButtonDownSound() {
    SwitchedOneShot(buttonPressSound);
}
void SoundManager::OnPowerDownButton() {
    SwitchedOneShot(powerButtonPressSound);
}
void SoundManager::OnCoinGained() {
    SwitchedOneShot(coinsSound);
}
void SoundManager::OnOrderTaken() {
    SwitchedOneShot(orderTakenAudio);
}
void SoundManager::OnCrateOpenSound() {
    SwitchedOneShot(crateOpenAudio);
}

void SoundManager::PlayStandUnlockSound() {
    OneShot(standUNlokcSound);
}

void SoundManager::PlayThankYouSound() {
    // Draws 0, 1 or 2, so about one call in three is heard.
    if (Random::Range(0, 3) == 1) OneShot(thankYouSound);
}

// The voices and car sounds run on the service's own object, so a caller that goes
// away does not cut them short; a scene change does.
void SoundManager::PlayCustomerSound() {
    StartCoroutine(PlayCustomerSoundWithDelay());
}
void SoundManager::PlayCashierSound() {
    StartCoroutine(PlayCashierSoundWithDelay());
}
void SoundManager::PlayCarHornSounds() {
    StartCoroutine(PlayCarHornSoundsWithDelay());
}
void SoundManager::PlayCarEngineSound() {
    StartCoroutine(PlayCarEngineSoundWithDelay());
}

Routine SoundManager::PlayCustomerSoundWithDelay() {
    co_await WaitForSeconds{2.0f};
    // Drawn from 0 and 1 after the wait, so about half of the calls stay silent.
    if (Random::Range(0, 2) != 1) co_return;
    OneShotOfRandom(customerSound);
}

Routine SoundManager::PlayCashierSoundWithDelay() {
    co_await WaitForSeconds{2.0f};
    if (Random::Range(0, 3) != 1) co_return;
    OneShotOfRandom(cashierSounds);
}

Routine SoundManager::PlayCarHornSoundsWithDelay() {
    co_await WaitForSeconds{2.5f};
    // Has no chance draw, unlike the voices. CarsBg requests horn and engine together, and the
    // engine, waiting one frame, normally comes first.
    OneShotOfRandom(carHornSounds);
}

Routine SoundManager::PlayCarEngineSoundWithDelay() {
    co_await NextFrame{};
    OneShotOfRandom(carEngineSounds);
}

void SoundManager::PlaySelectionVibration() {
    if (!stopVibration) Haptics::Selection();
}

void SoundManager::PlayMediumVibration() {
    if (!stopVibration) Haptics::MediumImpact();
}

void SoundManager::PlayStrongvibration() {
    if (!stopVibration) Haptics::HeavyImpact();
}

void SoundManager::PlayBgSound() {
    bgAudioSource->Play();
}

void SoundManager::StopBgSound() {
    bgAudioSource->Stop();
}

SK_REGISTER_COMPONENT(SoundManager, -95);

}  // namespace sk
