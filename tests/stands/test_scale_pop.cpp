// The scale pops of a stand and its tables: a pop started while another runs ends at
// the running pop's end scale, whatever scale the object was authored with.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "stands/ScalePop.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;

class ScalePopTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }

    Engine engine;
    GameObject& go = GameObject::Create("Popped");
    Transform& t = go.transform();
    ScalePop pop;
};

}  // namespace

TEST_F(ScalePopTest, FromZeroRepeatedMidPopEndsAtTheFirstScale) {
    t.localScale = {2, 3, 4};
    pop.FromZero(t, 0.2f);
    Frames(2);
    EXPECT_EQ(pop.RestScale(t), (Vector3{2, 3, 4}));
    pop.FromZero(t, 0.2f);
    EXPECT_EQ(t.localScale, Vector3::zero());
    Frames(6);
    EXPECT_NE(t.localScale, (Vector3{2, 3, 4}));
    Frames(7);
    EXPECT_EQ(t.localScale, (Vector3{2, 3, 4}));
    // Once it has ended, the next pop reads the scale the object has then.
    t.localScale = {1, 1, 1};
    EXPECT_EQ(pop.RestScale(t), (Vector3{1, 1, 1}));
}

TEST_F(ScalePopTest, ThroughRepeatedInEitherHalfEndsAtTheFirstScale) {
    t.localScale = {0.5f, 0.5f, 0.5f};
    for (int framesBeforeRepeat : {3, 8}) {  // while growing, then while shrinking
        pop.Through(t, 1.2f, 0.1f, 0.1f);
        Frames(framesBeforeRepeat);
        EXPECT_NE(t.localScale, (Vector3{0.5f, 0.5f, 0.5f}));
        pop.Through(t, 1.2f, 0.1f, 0.1f);
        Frames(15);
        EXPECT_EQ(t.localScale, (Vector3{0.5f, 0.5f, 0.5f})) << framesBeforeRepeat;
    }
}

TEST_F(ScalePopTest, ThroughPeaksAtTheFactorOfTheRestScale) {
    t.localScale = {2, 2, 2};
    pop.Through(t, 1.2f, 0.1f, 0.1f);
    Frames(6);
    EXPECT_NEAR(t.localScale.x, 2.4f, 1e-4f);
    Frames(7);
    EXPECT_EQ(t.localScale, (Vector3{2, 2, 2}));
}

}  // namespace sk
