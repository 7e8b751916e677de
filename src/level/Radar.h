#pragma once
// Places a marker high above every star pickup ("Medal") and parking area ("Parking") so the
// top-down radar camera shows it. A marker farther than kFarDistance from the radar's centre
// is swapped for a rim twin, `switchDistance` from the centre in the marker's direction.
// The radar is centred on the player's ship: every frame, before the pass, its object moves
// to the ship's x and z (keeping its height), and the radar camera ("RadarCam") moves with
// it by the same amount, so the top-down map shows the ship's surroundings; the ship's own
// mark turns with the ship so the player reads which way it points.
#include <vector>

#include "platform/Behaviour.h"

class Radar : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    tw::GameObject* radarPrefab = nullptr;  ///< marker template for parking areas
    tw::GameObject* starPrefab = nullptr;   ///< marker template for star pickups
    tw::GameObject* enemyPrefab = nullptr;  ///< not used
    float switchDistance = 0;               ///< rim radius around the radar's centre, world units
    tw::GameObject* helpTransform = nullptr;  ///< turned towards a far marker to get its direction
    tw::GameObject* shipMarker = nullptr;   ///< the ship's own mark, turned to the ship's heading

    /// The height the markers float at, above everything the radar camera should not show.
    static constexpr float kMarkerHeight = 320;
    /// Beyond this 3-D distance from the radar's centre a marker shows on the rim instead.
    static constexpr float kFarDistance = 670;

    std::string_view typeName() const override { return "Radar"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;

    // Read-outs: the markers and their rim twins, paired by position.
    const std::vector<tw::Ref<tw::GameObject>>& markers() const { return radarObjects; }
    const std::vector<tw::Ref<tw::GameObject>>& rimTwins() const { return borderObjects; }

private:
    void createRadarObjects();
    /// Moves the radar and its camera over the player's ship, when there is one.
    void followShip();
    tw::GameObject* makeMarker(tw::GameObject* prefab, tw::Vec3 at, tw::GameObject* parent);

    std::vector<tw::Ref<tw::GameObject>> radarObjects;
    std::vector<tw::Ref<tw::GameObject>> borderObjects;
    tw::Ref<tw::GameObject> ship_;       ///< the player's ship the radar is centred on
    tw::Ref<tw::GameObject> camera_;     ///< the radar camera's object, moved along
    bool cameraLooked_ = false;          ///< the camera is looked up once, at the first frame
    int radarLayer_ = 0, hiddenLayer_ = 0;  ///< the layers shown and hidden, by name once
};
