// Helpers for game tests: reaching reflected (also private) fields by name, building
// objects without running their lifecycle, and a small level world with the managers
// a stand needs, laid out in front of an orthographic main camera so that taps can
// be aimed at world positions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "boosts/powerUpManager.h"
#include "floor/CustomerInstantiate.h"
#include "menus/CameraMover.h"
#include "menus/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "stands/MachineMenuOpener.h"
#include "stands/MainMachine.h"
#include "stands/StandKinds.h"
#include "stands/playunlockParticle.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"
#include "state/SO_LVL.h"

namespace sk::test {

// Builds a level in code: the main objects are created switched off, wired through public members
// or, where those are private, through Field, and then activated. A test makes a World on its
// Engine, adds stands, changes what it needs and calls Start; Tap and Run then move the game on in
// steps of a sixtieth of a second. Wiring belongs before Start, so that the first lifecycle steps
// find it complete. The World owns the assets and the rigs, while the object pointers in both only
// refer.
constexpr float kStep = 1.0f / 60;

// The reflected field `name` of `obj`, which must be of type T.
template <class T>
T& Field(Reflected& obj, const char* name) {
    // Kept in a local because slot points into this vector. The returned reference goes through
    // slot->ptr to the field itself, so it does not depend on the vector.
    std::vector<FieldSlot> fields = obj.Fields();
    const FieldSlot* slot = obj.FindField(fields, name);
    if (!slot) throw std::logic_error(std::string("no reflected field ") + name);
    // Comparing the addresses of the ops tables checks the type before the cast. The match is
    // exact: a Ref<Text> field has to be asked for as Ref<Text>, not as Text.
    if (slot->ops != &OpsFor<T>()) throw std::logic_error(std::string("other type: ") + name);
    return *static_cast<T*>(slot->ptr);
}

// An object that runs no lifecycle step until it is activated.
inline GameObject& Dormant(const std::string& name, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    // Switched off while it has no components yet, so those added later arrive on an inactive
    // object.
    go.SetActive(false);
    return go;
}

// The new object is itself left active, so under a dormant parent it needs no activation of its
// own and comes up with the parent.
template <class T>
T& Child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    return go.AddComponent<T>();
}

// Each asset has its own heap allocation, so the reference stays good while the vector grows. It
// ends with the store, which has to outlive the reference's users.
template <class A>
A& Keep(std::vector<std::unique_ptr<Asset>>& store) {
    store.push_back(std::make_unique<A>());
    return static_cast<A&>(*store.back());
}

inline AudioClip& Clip(std::vector<std::unique_ptr<Asset>>& store, const std::string& name) {
    AudioClip& c = Keep<AudioClip>(store);
    c.name = name;
    return c;
}

// Log lines of a test.
class LogCapture {
public:
    // The sink is registered by address, so it must be removed before it is destroyed, which the
    // destructor sees to.
    LogCapture() { Log::AddSink(&sink); }
    ~LogCapture() { Log::RemoveSink(&sink); }
    bool Has(LogLevel level, const std::string& text) const { return sink.Contains(level, text); }
    // Counts entries of any level whose whole text equals `text`; a longer line that merely
    // contains it adds nothing.
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (auto& e : sink.entries) n += e.text == text;
        return n;
    }
    CapturingLogSink sink;
};

// One stand as built by World::AddStand, with the objects its menu and points use.
struct StandRig {
    // The pointers in a rig refer to objects made in AddStand; the rig owns none of them.
    MainMachine* stand = nullptr;
    GameObject* root = nullptr;
    GameObject* menu = nullptr;
    GameObject* upArrow = nullptr;
    GameObject* profitBonus = nullptr;
    GameObject* machineBonus = nullptr;
    Button* upgradeButton = nullptr;
    Button* closeButton = nullptr;
    Image* maxMarker = nullptr;
    Text* levelText = nullptr;
    Text* sellText = nullptr;
    Text* upgradeText = nullptr;
    Text* timeText = nullptr;
    // Holds star1 to star5 in that order, so stars[0] is star1.
    std::vector<Image*> stars;
    // tables[i] and crates[i] belong to entry i of the stand's points list.
    std::vector<GameObject*> tables;
    std::vector<GameObject*> crates;
    Vector3 position;
};

// The managers of a level scene, an orthographic main camera at the origin looking
// along +z, and any number of stands. Build, then Start() to activate and run the
// first frame (the start steps).
class World {
public:
    // The engine is kept by reference and has to outlive the World, so a fixture declares it
    // first.
    explicit World(Engine& engine) : engine_(engine) {
        level = &Keep<SO_LVL>(assets);
        // Defaults that a test may change through `level` before Start; RegistryTest lowers the
        // maximum to 3 and then sets its stands to that level.
        level->machineMaxLevel = 100;
        level->machineLevels = {1, 5, 20};
        // Each pair begins where the one before it ends, and the last one ends at the maximum
        // level of 100.
        level->sliderStats = {{1, 10}, {10, 25}, {25, 50}, {50, 75}, {75, 100}};
        // Two separate assets, so a test can tell by pointer which one a star image shows.
        blueStar = &Keep<Sprite>(assets);
        greyStar = &Keep<Sprite>(assets);

        // One dormant object carries all the managers, so none is activated before the others
        // exist and are wired.
        managers = &Dormant("Managers");
        wallet = &managers->AddComponent<EconomyManager>();
        coinsText = &Child<Text>(*managers, "Coins");
        Field<Ref<Text>>(*wallet, "totalCoinsText") = coinsText;

        registry = &managers->AddComponent<GameManager>();
        registry->levelSo = level;

        sound = &managers->AddComponent<SoundManager>();
        sound->audioSource = &Child<AudioSource>(*managers, "Effects");
        sound->bgAudioSource = &Child<AudioSource>(*managers, "Music");
        sound->bgAudioSource->isMusic = true;
        // Each clip has a different name, so a test can tell them apart by name as well as by
        // pointer.
        sound->buttonPressSound = &Clip(assets, "button");
        sound->powerButtonPressSound = &Clip(assets, "power");
        sound->coinsSound = &Clip(assets, "coins");
        sound->orderTakenAudio = &Clip(assets, "order");
        sound->crateOpenAudio = &Clip(assets, "crate");
        sound->thankYouSound = &Clip(assets, "thanks");
        sound->standUNlokcSound = &Clip(assets, "unlock");
        sound->customerSound = {&Clip(assets, "customer1"), &Clip(assets, "customer2")};
        sound->cashierSounds = {&Clip(assets, "cashier1")};
        sound->carHornSounds = {&Clip(assets, "horn1")};
        sound->carEngineSounds = {&Clip(assets, "engine1")};

        power = &managers->AddComponent<powerUpManager>();
        power->redArrow = &GameObject::Create("RedArrow", &managers->transform());
        power->allUpgradesComplete = &Child<Text>(*managers, "AllDone");

        ui = &managers->AddComponent<UIManager>();
        ui->settingsMenu = &GameObject::Create("Settings", &managers->transform());
        Field<Ref<GameObject>>(*ui, "upgradeMenu") =
            &GameObject::Create("PowerUps", &managers->transform());
        Field<Ref<GameObject>>(*ui, "stallUpgradeMenu") =
            &GameObject::Create("NextLevel", &managers->transform());

        spawner = &managers->AddComponent<CustomerInstantiate>();
        spawner->level_So = level;

        // Separate from the managers and dormant as well; Start switches it on after them and
        // before the camera.
        openerObject = &Dormant("TapToOpen");
        opener = &openerObject->AddComponent<MachineMenuOpener>();

        cameraObject = &Dormant("Camera");
        cameraObject->tag = "MainCamera";
        // Ten units back from the z = 0 plane, so that stands placed at z = 0 lie ahead of the
        // camera.
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = &cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10;
        mover = &cameraObject->AddComponent<CameraMover>();
    }

    // A stand of kind T at `position` with `points` service points; point i's table
    // and crate sit beside the stand.
    template <class T>
    StandRig& AddStand(const std::string& name, ItemNames item, Vector3 position, int points = 3) {
        // Held by unique_ptr so that the returned reference stays valid when later stands make the
        // vector reallocate.
        StandRig& r = *rigs_.emplace_back(std::make_unique<StandRig>());
        r.position = position;
        r.root = &Dormant(name);
        r.root->transform().localPosition = position;
        r.root->AddComponent<BoxCollider>();
        T& s = r.root->AddComponent<T>();
        r.stand = &s;
        // Field looks names up at run time, so renaming one of these fields in the stand still
        // compiles here and shows up as a logic_error when a test adds a stand.
        Field<ItemNames>(s, "itemName") = item;
        s.levleSo = level;
        s.startingSellPrice = 10;
        s.startingUpgradePrice = 100;
        s.timeToPrepare = 1.5f;
        s.machineUnlocked = true;

        r.menu = &GameObject::Create(name + "Menu", &r.root->transform());
        // The menu starts closed, while the children added to it below are left active themselves
        // and show once it opens.
        r.menu->SetActive(false);
        Field<Ref<GameObject>>(s, "upgradeMenu") = r.menu;
        r.levelText = &Child<Text>(*r.menu, "Level");
        r.sellText = &Child<Text>(*r.menu, "Sell");
        r.upgradeText = &Child<Text>(*r.menu, "Upgrade");
        r.timeText = &Child<Text>(*r.menu, "Time");
        Field<Ref<Text>>(s, "levelText") = r.levelText;
        Field<Ref<Text>>(s, "sellPriceText") = r.sellText;
        Field<Ref<Text>>(s, "upgradePriceText") = r.upgradeText;
        Field<Ref<Text>>(s, "timeText") = r.timeText;
        // Each string serves twice, as the object's name and as the name of the reflected field,
        // so it must match the stand's field exactly.
        const char* starNames[] = {"star1", "star2", "star3", "star4", "star5"};
        for (const char* sn : starNames) {
            Image& img = Child<Image>(*r.menu, sn);
            r.stars.push_back(&img);
            Field<Ref<Image>>(s, sn) = &img;
        }
        Field<Ref<Sprite>>(s, "bluestar") = blueStar;
        Field<Ref<Sprite>>(s, "greystar") = greyStar;
        s.fillImage = &Child<Image>(*r.menu, "Fill");

        r.upgradeButton = &Child<Button>(*r.menu, "UpgradeButton");
        Image& buttonImage = r.upgradeButton->gameObject().AddComponent<Image>();
        Field<Ref<Button>>(s, "upgradeButton") = r.upgradeButton;
        Field<Ref<Image>>(s, "upgradeButtonImage") = &buttonImage;
        // Two clearly different colours, so a test can see which of them the button image has
        // taken.
        Field<Color>(s, "originalBlueColor") = Color(0, 0, 1);
        Field<Color>(s, "greyButtonColor") = Color(0.5f, 0.5f, 0.5f);
        r.closeButton = &Child<Button>(*r.menu, "CloseButton");
        Field<Ref<Button>>(s, "closeButton") = r.closeButton;
        r.maxMarker = &Child<Image>(*r.menu, "Max");
        r.maxMarker->gameObject().SetActive(false);
        s.max = r.maxMarker;

        r.upArrow = &GameObject::Create("UpArrow", &r.root->transform());
        Field<Ref<GameObject>>(s, "upArrow") = r.upArrow;
        Field<Ref<TweenAnimation>>(s, "arrowScaleTween") =
            &r.upArrow->AddComponent<TweenAnimation>();
        r.profitBonus = &GameObject::Create("ProfitBonus", &r.root->transform());
        r.machineBonus = &GameObject::Create("MachineBonus", &r.root->transform());
        r.profitBonus->SetActive(false);
        r.machineBonus->SetActive(false);
        s.profitBonus = r.profitBonus;
        s.machineBonus = r.machineBonus;

        // A reference, so push_back below fills the stand's own list. Each point is copied in, so
        // its members have to be set before that. isUnlocked is not set here; a test that needs an
        // open point sets it in this list.
        auto& list = s.GetMachinePointsList();
        for (int i = 0; i < points; ++i) {
            MachinePoints p;
            p.mainMachine = &s;
            // Tables and crates are top-level, so the stand's pop leaves them alone.
            GameObject& table = GameObject::Create(name + "Table" + std::to_string(i + 1));
            table.SetActive(false);
            GameObject& crate = GameObject::Create(name + "Crate" + std::to_string(i + 1));
            crate.tag = ItemNameText(item);
            // Crates run to the right in steps of 2: for a stand at x = -4 with two points they
            // stand at x = -2 and x = 0. Another stand in the same row needs room for them, or its
            // collider may overlap theirs.
            crate.transform().localPosition = position + Vector3(float(i + 1) * 2.0f, 0, 0);
            crate.AddComponent<BoxCollider>();
            auto& smoke = crate.AddComponent<ParticleSystem>();
            crate.AddComponent<playunlockParticle>().smokeParticle = &smoke;
            p.table = &table;
            p.box = &crate;
            p.point = &table.transform();
            r.tables.push_back(&table);
            r.crates.push_back(&crate);
            list.push_back(p);
        }
        // The registry's list keeps the order of the AddStand calls. With two stands for one item
        // this matters, because GetMainMachine returns the one added first.
        Field<std::vector<Ref<MainMachine>>>(*registry, "mainMachinesList").push_back(&s);
        return r;
    }

    // Activates managers, camera and stands (in that order) and runs the first frame.
    void Start() {
        // Managers go first so that they are already active when the stands come up. A stand added
        // after this call stays dormant until the test activates it or calls Start again.
        managers->SetActive(true);
        openerObject->SetActive(true);
        cameraObject->SetActive(true);
        for (auto& r : rigs_) r->root->SetActive(true);
        engine_.Frame(kStep);
    }

    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // A press and release at a world position, one frame each.
    void Tap(Vector3 world) {
        auto& input = engine_.Module<InputModule>();
        // With both states set before a single frame, that frame would find only the release. The
        // screen position is worked out again for the release, so the pointer stays on the same
        // world point even if the camera moved during the first frame.
        input.SetPointer(true, ScreenOf(world));
        engine_.Frame(kStep);
        input.SetPointer(false, ScreenOf(world));
        engine_.Frame(kStep);
    }

    // Rounds up to whole frames: Run(0.04f) steps at t = 0, 0.017 and 0.033, so three frames, or
    // 0.05 seconds, go by. Zero or a negative time runs none.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine_.Frame(kStep);
    }

    // Stands are numbered from 0 in the order they were added; at() throws std::out_of_range for
    // an index past the last.
    StandRig& rig(size_t i) { return *rigs_.at(i); }

    // Declared first so that it is listening before the constructor's body builds anything, and is
    // the last member to be destroyed.
    LogCapture logs;  // keeps the console quiet and lets tests read the lines
    std::vector<std::unique_ptr<Asset>> assets;
    SO_LVL* level = nullptr;
    Sprite* blueStar = nullptr;
    Sprite* greyStar = nullptr;
    GameObject* managers = nullptr;
    EconomyManager* wallet = nullptr;
    Text* coinsText = nullptr;
    GameManager* registry = nullptr;
    SoundManager* sound = nullptr;
    powerUpManager* power = nullptr;
    UIManager* ui = nullptr;
    CustomerInstantiate* spawner = nullptr;
    GameObject* openerObject = nullptr;
    MachineMenuOpener* opener = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraMover* mover = nullptr;

private:
    Engine& engine_;
    std::vector<std::unique_ptr<StandRig>> rigs_;
};

}  // namespace sk::test
