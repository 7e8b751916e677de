#pragma once
// Applies a camera view (CameraHud::camCount: 0 behind, 1 cabin, 2 side, 3 top): which
// camera renders, whether the cabin overlay and the hull are shown, where the radar's
// viewport sits, and whether the main HUD is shown. One per level scene.
#include <optional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace tw { class Camera; }

class CamSwitchManager : public tw::Behaviour {
public:
    /// Registered before the first frame.
    static inline tw::Ref<CamSwitchManager> instance;
    /// The running tutorial, which registers itself here as it is created (it sits in the
    /// level, above the cameras): while it runs the radar waits for it and the cabin view
    /// leaves the HUD to it; reaching the top view tells it "topViewReached".
    static inline tw::Ref<tw::Behaviour> tutorial;

    // --- set-up (scene); the ship's parts are looked up on it when the scene leaves them out
    tw::Ref<tw::GameObject> CabinCanvas;    ///< the cabin overlay; found by name "CabinCanvas"
    tw::Ref<tw::Camera> RadarCam;           ///< the radar's camera; else the object "RadarCam"
    tw::Ref<tw::GameObject> cabin_camera;   ///< the cabin camera; else "CabinCam" on the ship
    tw::Ref<tw::GameObject> top_camera;     ///< the top camera; else "TopCam"
    tw::Ref<tw::GameObject> BodyMesh;       ///< the hull, hidden in the cabin view; else "BodyMesh" (or "Hull") on the ship
    tw::Ref<tw::GameObject> OrbitCamera;    ///< the orbit camera; found by name "OrbitCamera"
    /// The HUD's radar bezel; found by name "RadarFrame". In the outside views the radar's
    /// viewport follows its rectangle (square, under the corner buttons, on every screen
    /// shape) and it shows only while the radar does; without one, kRadarOutside holds.
    tw::Ref<tw::GameObject> radarFrame;
    /// Shown exactly while the radar is off: the set unlit (dark glass, its rings), where a
    /// lesson keeps a radar's frame up with the radar itself off. In the cabin view the live
    /// radar is on the console and this stays hidden, clear of the route arrow. Optional.
    tw::Ref<tw::GameObject> radarOff;
    /// The captain's popup (its Animator's "shown" state); found by name "CaptainPopUp". In the
    /// cabin view it shows this much higher (canvas units), over the windows instead of the
    /// console's screen.
    tw::Ref<tw::GameObject> captainPopUp;
    float cabinPopUpLift = 500;
    /// The route arrow; found by name "arrow". It hangs in the outside views' camera (where the
    /// scene puts it, over the ship ahead; at sideArrowPlace in the side view); in the cabin
    /// view it hangs from the cabin camera instead, at this place (metres from the eye)
    /// and this scale: out in the right-hand window, about 34° off the bow, where neither a
    /// window post, the captain's box nor a corner button covers it on any screen shape from
    /// 4:3 to 21:9.
    tw::Ref<tw::GameObject> arrow;
    tw::Vec3 cabinArrowPlace{4.05f, 0.2f, 6};
    float cabinArrowScale = 0.32f;
    /// In the side view the ship's upper decks and mast fill the middle of the picture, where
    /// the scene's place put the arrow among the rails: it hangs nearer the eye instead, at
    /// this place and this share of its scene scale, over the sea left of the upper decks and
    /// larger, as the ship is seen so close.
    tw::Vec3 sideArrowPlace{-4.8f, 3.4f, 16};
    float sideArrowScale = 0.9f;

    /// The radar's viewport (x, y, width, height in screen fractions) in the outside views
    /// (right-hand fifth, between the throttle lever below and the corner buttons above, on
    /// every screen shape) and in the cabin view at 16:9: the console's screen, right of the
    /// wheel and the lever.
    static constexpr tw::Rect kRadarOutside{0.8f, 0.52f, 0.19f, 0.33f};
    static constexpr tw::Rect kRadarCabin{0.6f, 0.06f, 0.24f, 0.24f};
    /// The cabin's radar on a screen of this shape: the cabin camera keeps its height of view,
    /// so on a wider screen the console's screen lies nearer the middle and looks narrower.
    static tw::Rect radarCabin(tw::Vec2 screen);

    std::string_view typeName() const override { return "CamSwitchManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;
    void onStart() override;
    void onLateUpdate() override;

    /// Applies the view named by the HUD's camCount (CameraHud::current); other numbers only
    /// play the button sound.
    void SwitchCamera();
    /// Sets the active state of every object in the HUD's UI_To_Hide list: true shows the
    /// list, false hides it.
    void HideMainUI(bool _wantToHide);

private:
    void resolveShipParts();
    void placeCaptainPopUp(bool cabin);
    void placeArrow(int view);
    void hideMainLeverInTheTutorial(bool cabin);
    bool cabinView_ = false;
    std::optional<tw::Vec3> popUpShown_;  // the popup's own "shown" position
    std::vector<tw::Ref<tw::GameObject>> hiddenInCabin_;  // main levers the cabin view hid in the tutorial
    struct ArrowHome {
        tw::Ref<tw::GameObject> parent;
        tw::Vec3 position, scale;
    };
    std::optional<ArrowHome> arrowHome_;  // where the scene hangs the arrow: the behind view's place
};
