// The sound manager on its real template: which source each identifier plays and how,
// what muteSound touches, and how the "Music" setting reaches the main camera's listener.
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/PlaySound.h"
#include "platform/AudioListener.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// How a sound is started, as the events show it: Restart logs a Play, the other two a OneShot.
// Only the plain OneShot leaves a muted source muted.
enum class Way { Restart, OneShot, UnmutedOneShot };

struct Row {
    int id;
    const char* source;  // the object of the audio source that plays it
    Way way;
    // Whether muteSound(id) mutes the source. This is separate from `way`: NEC can be muted, yet
    // playing it does not lift the mute.
    bool mutableByMuteSound;
};

// The sound table, row by row.
const Row kTable[] = {
    {SoundManager::BG, "BgSound", Way::Restart, true},
    {SoundManager::BUTTON, "ButtonSound", Way::UnmutedOneShot, true},
    {SoundManager::BUY, "BuySound", Way::UnmutedOneShot, true},
    {SoundManager::NEC, "NECSound", Way::OneShot, true},
    {SoundManager::POPUP, "PopUpSound", Way::OneShot, true},
    {SoundManager::DASH, "DashSound", Way::OneShot, true},
    {SoundManager::HORN, "HornSound", Way::OneShot, true},
    {SoundManager::LCSOUND, "LevelCompleteSound", Way::OneShot, true},
    {SoundManager::LFSOUND, "LevelFailSound", Way::OneShot, true},
    {SoundManager::TRANSITION, "TransitionSound", Way::OneShot, true},
    {SoundManager::WHEELROTATE, "WheelRotateSound", Way::OneShot, true},
    {SoundManager::CLAP, "ClapSound", Way::UnmutedOneShot, true},
    {SoundManager::CHUNG, "ChungEffect", Way::OneShot, true},
    {SoundManager::INGAMEBG, "ingameBgSound", Way::Restart, true},
    {SoundManager::INGAMEPOPUP, "ingamePopUpSound", Way::OneShot, false},
    {SoundManager::BOYSCREAM, "boyScreaming", Way::OneShot, false},
    {SoundManager::GIRLSCREAM, "girlScreaming", Way::OneShot, false},
    {SoundManager::BOXFALL, "boxFall", Way::OneShot, false},
    {SoundManager::Notification, "notificationSound", Way::OneShot, false},
    {SoundManager::BUGAL, "bugalSound", Way::OneShot, false},
    {SoundManager::FIREWORK, "fireWork", Way::UnmutedOneShot, true},
    {SoundManager::GEARSHIFT, "gearShift", Way::OneShot, false},
    {SoundManager::COLLECTIBLE, "collectibleSound", Way::OneShot, false},
    {SoundManager::SEASOUNDEFFECT, "SeaSound", Way::OneShot, true},  // not in field order
    {SoundManager::BEEPSOUND, "BeepSound", Way::OneShot, false},     // not in field order
};

// Gives each test a fresh world with one manager built from its template and a main camera
// carrying the listener. `sm` and `listener` point into that world and own nothing.
class SoundManagerTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    SoundManager* sm = nullptr;
    tw::AudioListener* listener = nullptr;
    void SetUp() override {
        w.spawn(R"([{"template": "SoundManager"},
                    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]}])");
        w.stepFrame();
        sm = SoundManager::instance.get();
        // Fatal, because the lines below and the tests dereference `sm`; a fatal failure in SetUp
        // skips the test body.
        ASSERT_NE(sm, nullptr);
        listener = w->mainCamera()->getComponent<tw::AudioListener>();
    }
    // Null when the object or its audio source is missing. It searches by name alone, so the
    // result is clear-cut only while a single manager exists.
    tw::AudioSource* source(const char* name) {
        tw::GameObject* g = w->findAny(name);
        return g ? g->getComponent<tw::AudioSource>() : nullptr;
    }
    std::vector<tw::AudioSource*> allSources() { return sm->gameObject()->getComponentsInChildren<tw::AudioSource>(); }
    void unmuteAll() {
        for (auto* s : allSources()) s->mute = false;
    }
};

TEST_F(SoundManagerTest, EachIdentifierPlaysItsOwnSourceTheWayTheTableSays) {
    for (const Row& r : kTable) {
        SCOPED_TRACE(r.source);
        tw::AudioSource* src = source(r.source);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(src->clip, nullptr);
        EXPECT_EQ(sm->sourceFor(r.id), src);
        // Muted beforehand, so that the event shows whether the way un-mutes.
        src->mute = true;
        // Drops the previous row's events, so the size check below proves that one call makes
        // exactly one event.
        w->audio().clearEvents();
        sm->PlayOneShot(r.id);
        ASSERT_EQ(w->audio().events().size(), 1u);
        const tw::AudioEvent& e = w->audio().events().front();
        EXPECT_EQ(e.source, src);
        EXPECT_EQ(e.clip, src->clip->name);  // the source's own clip
        EXPECT_EQ(e.kind, r.way == Way::Restart ? tw::AudioEvent::Kind::Play : tw::AudioEvent::Kind::OneShot);
        // The event keeps the mute state at the moment of playing: true for HORN, a plain
        // one-shot, but false for BUTTON, which was un-muted before it played.
        EXPECT_EQ(e.muted, r.way == Way::OneShot);  // restart and un-muted one-shot un-mute first
        EXPECT_EQ(src->mute, r.way == Way::OneShot);
        src->mute = false;
    }
}

// Audible counts reach 2 in both halves, so other signs tell the ways apart: isPlaying() stays
// false after one-shots, while a restart moves startedAt() to the current time.
TEST_F(SoundManagerTest, OneShotsOverlapAndRestartStartsTheMusicFromTheBeginning) {
    sm->PlayOneShot(SoundManager::DASH);
    sm->PlayOneShot(SoundManager::DASH);
    EXPECT_EQ(w->audio().countAudible("hull_dash"), 2);
    EXPECT_FALSE(source("DashSound")->isPlaying());  // one-shots leave the source's own play alone

    sm->PlayOneShot(SoundManager::BG);
    // Moves the clock between the two starts; without it startedAt() would match the current time
    // even if the second call did nothing.
    w.simulate(2);
    sm->PlayOneShot(SoundManager::BG);  // asked again while playing: from the start again
    EXPECT_EQ(w->audio().countAudible("menu_music"), 2);
    EXPECT_DOUBLE_EQ(source("BgSound")->startedAt(), w->time().time);
    EXPECT_TRUE(source("BgSound")->isPlaying());
}

// Checks every source of the manager for each identifier, not just the matching one. Where no row
// allows muting, `expected` stays null and all sources must remain un-muted.
TEST_F(SoundManagerTest, MuteSoundActsOnlyOnItsIdentifiersSourceAndOnlyFor0To13And20And23) {
    std::vector<int> ids;
    for (int id = -2; id <= 27; ++id) ids.push_back(id);  // the table and a margin either side
    for (int id : ids) {
        SCOPED_TRACE(id);
        // Clears the mute left by the previous identifier, which would otherwise fail the
        // comparison for this one.
        unmuteAll();
        sm->muteSound(id);
        const tw::AudioSource* expected = nullptr;
        for (const Row& r : kTable)
            if (r.id == id && r.mutableByMuteSound) expected = source(r.source);
        for (tw::AudioSource* s : allSources()) EXPECT_EQ(s->mute, s == expected) << s->gameObject()->name();
    }
}

// A muted source must still count as playing, and the events since the start of the test may hold
// no Stop.
TEST_F(SoundManagerTest, MutingNeverStopsASource) {
    sm->PlayOneShot(SoundManager::INGAMEBG);
    sm->muteSound(SoundManager::INGAMEBG);
    EXPECT_TRUE(source("ingameBgSound")->isPlaying());
    EXPECT_TRUE(source("ingameBgSound")->mute);
    for (const auto& e : w->audio().events()) EXPECT_NE(e.kind, tw::AudioEvent::Kind::Stop);
}

TEST_F(SoundManagerTest, NotEnoughCoinsAfterMuteStaysSilentButMusicAfterMuteRestartsAudibly) {
    sm->muteSound(SoundManager::NEC);
    sm->PlayOneShot(SoundManager::NEC);
    sm->PlayOneShot(SoundManager::NEC);
    // countPlayed includes plays nobody could hear, so 2 against 0 shows that both calls went
    // through and were silenced by the mute.
    EXPECT_EQ(w->audio().countPlayed("not_enough_coins"), 2);
    EXPECT_EQ(w->audio().countAudible("not_enough_coins"), 0);  // nothing un-mutes it

    sm->PlayOneShot(SoundManager::BG);
    w.simulate(1);
    sm->muteSound(SoundManager::BG);
    // Forgets the earlier audible play, so the count of 1 below can only come from the play after
    // the mute.
    w->audio().clearEvents();
    sm->PlayOneShot(SoundManager::BG);
    EXPECT_EQ(w->audio().countAudible("menu_music"), 1);
    EXPECT_FALSE(source("BgSound")->mute);
    EXPECT_DOUBLE_EQ(source("BgSound")->startedAt(), w->time().time);
}

TEST_F(SoundManagerTest, ValuesOutsideTheTableDoNothing) {
    // Takes both neighbours of the range 0 to 24, then two values further out.
    for (int id : {-1, 25, 26, 100}) {
        sm->PlayOneShot(id);
        sm->muteSound(id);
    }
    EXPECT_TRUE(w->audio().events().empty());
    for (auto* s : allSources()) EXPECT_FALSE(s->mute);
    // The announcement and event-voice sources have no identifier at all.
    EXPECT_NE(sm->captainsVoice, nullptr);
    EXPECT_NE(sm->OtherSoundSrc, nullptr);
    for (int id = 0; id <= 24; ++id) {
        EXPECT_NE(sm->sourceFor(id), sm->captainsVoice);
        EXPECT_NE(sm->sourceFor(id), sm->OtherSoundSrc);
    }
}

// Wherever a change is expected, the listener starts in the opposite state, so a call that did
// nothing would fail. The two cases with 5 start from each state to show that neither is altered.
TEST_F(SoundManagerTest, CheckMusicStatusAppliesTheSettingToTheListener) {
    struct Case {
        const char* what;
        int stored;         // value of "Music"; -1: key missing
        bool listenerBefore;
        bool listenerAfter;
    };
    const Case cases[] = {
        {"on", 1, false, true},
        {"off", 0, true, false},
        {"other value, was on", 5, true, true},    // left as it is
        {"other value, was off", 5, false, false},
        {"missing key", -1, true, false},          // reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave a value stored, so the missing-key case has to delete it; otherwise
        // 5 would still be read and the listener would stay on.
        if (c.stored < 0)
            w->prefs().deleteKey("Music");
        else
            w->prefs().setInt("Music", c.stored);
        listener->setEnabled(c.listenerBefore);
        sm->CheckMusicStatus();
        EXPECT_EQ(listener->enabled(), c.listenerAfter);
    }
}

// The setting works on the listener rather than on single sources, so a button click falls silent
// too, although its play is still logged.
TEST_F(SoundManagerTest, MusicOffSilencesEverySoundNotOnlyMusic) {
    w->prefs().setInt("Music", 0);
    sm->CheckMusicStatus();
    sm->PlayOneShot(SoundManager::BUTTON);
    sm->PlayOneShot(SoundManager::BG);
    EXPECT_EQ(w->audio().countPlayed("button_click"), 1);
    EXPECT_EQ(w->audio().countAudible("button_click"), 0);
    EXPECT_EQ(w->audio().countAudible("menu_music"), 0);
    w->prefs().setInt("Music", 1);
    sm->CheckMusicStatus();
    sm->PlayOneShot(SoundManager::BUTTON);
    // Two clicks have been played by now; only the one made after the setting came back on counts
    // as audible.
    EXPECT_EQ(w->audio().countAudible("button_click"), 1);
}

TEST_F(SoundManagerTest, CarriesTheAnnouncementClipsFromTheTemplate) {
    ASSERT_EQ(sm->captainsVoiceClips.size(), 10u);
    ASSERT_EQ(sm->captainsArrivalVoiceClips.size(), 10u);
    ASSERT_EQ(sm->otherVoiceClips.size(), 10u);
    EXPECT_EQ(sm->captainsVoiceClips[0]->name, "captain_start_1");
    EXPECT_EQ(sm->captainsArrivalVoiceClips[9]->name, "captain_arrival_10");
    EXPECT_EQ(sm->otherVoiceClips[0]->name, "storm_warning");
    EXPECT_EQ(sm->otherVoiceClips[1]->name, "plane_crash");
    // The list has ten slots, but a slot can be empty, so code that picks a clip by index has to
    // allow for null.
    EXPECT_EQ(sm->otherVoiceClips[2], nullptr);
}

// Both managers carry sources with the same names, so the test identifies the one that played by
// its parent object.
TEST_F(SoundManagerTest, LaterManagerReplacesTheEarlierInTheSlot) {
    tw::GameObject* second = w.spawn(R"({"template": "SoundManager"})");
    // No frame is stepped first: the new manager must take the slot as it is created.
    EXPECT_EQ(SoundManager::instance.get(), second->getComponent<SoundManager>());
    // Each manager plays its own sources.
    w->audio().clearEvents();
    SoundManager::instance->PlayOneShot(SoundManager::HORN);
    ASSERT_EQ(w->audio().events().size(), 1u);
    EXPECT_EQ(w->audio().events().front().source->gameObject()->parent(), second);
}

TEST_F(SoundManagerTest, AnimationEventsPlaySwishAndChungAndNeedNoManager) {
    auto* ps = w->createObject("Popup")->addComponent<PlaySound>();
    ps->gameObject()->sendMessage("playSwishSound");
    ps->gameObject()->sendMessage("playChungSound");
    EXPECT_EQ(w->audio().countAudible("popup_swish"), 1);
    EXPECT_EQ(w->audio().countAudible("chung"), 1);
    w->destroy(sm->gameObject());
    w.stepFrame();
    EXPECT_FALSE(SoundManager::instance);
    ps->playSwishSound();  // no manager: nothing, and no crash
    ps->playChungSound();
    // Still 1, from the message sent earlier: the direct call without a manager added no event.
    EXPECT_EQ(w->audio().countPlayed("popup_swish"), 1);
}

}  // namespace
