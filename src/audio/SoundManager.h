// The scene's sound and haptics service: one-shot effects (five of them silenced by
// `stopSound`), delayed random voices and car sounds, music on its own source, and
// three haptic strengths silenced by `stopVibration`. The switches are not saved.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sk {

// Cards and cashiers call this through Instance without a null test, so the reference has to be
// set before the first purchase tap or the first finished order.
class SoundManager : public Component {
    SK_TYPE(SoundManager)
public:
    // One reference for the whole program; being static inline it is defined here and needs no
    // definition in a source file.
    static inline Ref<SoundManager> Instance;

    Ref<AudioClip> buttonPressSound;
    Ref<AudioClip> powerButtonPressSound;
    Ref<AudioClip> coinsSound;
    Ref<AudioClip> orderTakenAudio;
    Ref<AudioClip> crateOpenAudio;
    // The vectors hold variants, from which a play picks one at random; an empty vector is allowed
    // and stays silent.
    std::vector<Ref<AudioClip>> carHornSounds;
    std::vector<Ref<AudioClip>> carEngineSounds;
    std::vector<Ref<AudioClip>> customerSound;
    Ref<AudioClip> thankYouSound;
    std::vector<Ref<AudioClip>> cashierSounds;
    Ref<AudioClip> standUNlokcSound;
    // Effects and music have separate sources, so starting or stopping the music does not cut off
    // an effect that is still sounding.
    Ref<AudioSource> audioSource;
    Ref<AudioSource> bgAudioSource;
    // These switches are inverted: false, the default, means that nothing is silenced.
    bool stopVibration = false;
    bool stopSound = false;
    bool stopMusic = false;

    void OnButtonDownSound();
    // Answers a power-up purchase; AbstractParent::SoundAndHaptic calls it just before the
    // selection haptic.
    void OnPowerDownButton();
    // A cashier calls this at payout, once the coins are added.
    void OnCoinGained();
    // Called when the take bar is full, before the cashier reports the order as taken.
    void OnOrderTaken();
    void OnCrateOpenSound();
    void PlayStandUnlockSound();
    void PlayThankYouSound();
    void PlayCustomerSound();
    // Called as a cashier sets out for a stand. The voice comes after a delay, and the cashier
    // starts walking without waiting for it.
    void PlayCashierSound();
    void PlayCarHornSounds();
    void PlayCarEngineSound();
    void PlaySelectionVibration();
    void PlayMediumVibration();
    void PlayStrongvibration();
    void PlayBgSound();
    void StopBgSound();

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        // The base goes first, so its fields reach the visitor before these. The strings copy the
        // member spellings, odd ones such as standUNlokcSound included, and whatever looks a
        // member up by name depends on them.
        Component::Reflect(v);
        v.Field("buttonPressSound", buttonPressSound);
        v.Field("powerButtonPressSound", powerButtonPressSound);
        v.Field("coinsSound", coinsSound);
        v.Field("orderTakenAudio", orderTakenAudio);
        v.Field("crateOpenAudio", crateOpenAudio);
        v.Field("carHornSounds", carHornSounds);
        v.Field("carEngineSounds", carEngineSounds);
        v.Field("customerSound", customerSound);
        v.Field("thankYouSound", thankYouSound);
        v.Field("cashierSounds", cashierSounds);
        v.Field("standUNlokcSound", standUNlokcSound);
        v.Field("audioSource", audioSource);
        v.Field("bgAudioSource", bgAudioSource);
        v.Field("stopVibration", stopVibration);
        v.Field("stopSound", stopSound);
        v.Field("stopMusic", stopMusic);
        v.Method("OnButtonDownSound", &SoundManager::OnButtonDownSound);
        v.Method("OnPowerDownButton", &SoundManager::OnPowerDownButton);
        v.Method("OnCoinGained", &SoundManager::OnCoinGained);
        v.Method("OnOrderTaken", &SoundManager::OnOrderTaken);
        v.Method("OnCrateOpenSound", &SoundManager::OnCrateOpenSound);
        v.Method("PlayStandUnlockSound", &SoundManager::PlayStandUnlockSound);
        v.Method("PlayThankYouSound", &SoundManager::PlayThankYouSound);
        v.Method("PlayCustomerSound", &SoundManager::PlayCustomerSound);
        v.Method("PlayCashierSound", &SoundManager::PlayCashierSound);
        v.Method("PlayCarHornSounds", &SoundManager::PlayCarHornSounds);
        v.Method("PlayCarEngineSound", &SoundManager::PlayCarEngineSound);
        v.Method("PlaySelectionVibration", &SoundManager::PlaySelectionVibration);
        v.Method("PlayMediumVibration", &SoundManager::PlayMediumVibration);
        v.Method("PlayStrongvibration", &SoundManager::PlayStrongvibration);
        v.Method("PlayBgSound", &SoundManager::PlayBgSound);
        v.Method("StopBgSound", &SoundManager::StopBgSound);
    }

private:
    // A one-shot on the effects source, unless the sound switch is off.
    void SwitchedOneShot(const Ref<AudioClip>& clip);
    // The path for effects that stopSound does not silence.
    void OneShot(const Ref<AudioClip>& clip);
    // One-shot of a random clip of `clips`, read when it plays; nothing when empty.
    void OneShotOfRandom(const std::vector<Ref<AudioClip>>& clips);

    // These are routines because a wait inside a plain method would stall the frame. They resume
    // on this object, so it must outlive the wait.
    Routine PlayCustomerSoundWithDelay();
    Routine PlayCashierSoundWithDelay();
    Routine PlayCarHornSoundsWithDelay();
    Routine PlayCarEngineSoundWithDelay();
};

}  // namespace sk
