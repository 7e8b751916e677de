#include "ship/Buoyancy.h"

#include <algorithm>
#include <cmath>

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
constexpr long long kSnapInterval = 15;  // frames between two surface snaps
constexpr float kMaxSinkLift = 3;        // a sinking point is held up by at most this
constexpr float kSpeedFade = 0.02f;      // pushes fade out towards 1 / this m/s
constexpr float kSlideLimit = 20;
constexpr float kSlideDecay = 0.05f;
}  // namespace

void Buoyancy::fields(tw::FieldReader& f) {
    f.field("magnitude", magnitude);
    f.field("ypos", ypos);
    f.field("CenterOfMassOffset", CenterOfMassOffset);
    f.field("dampCoeff", dampCoeff);
    // Every slice is sampled each physics step, so the grid and the smoothing window are bounded.
    f.field("SlicesX", SlicesX, 2, 64);
    f.field("SlicesZ", SlicesZ, 2, 64);
    f.field("interpolation", interpolation, 0, 600);
    f.field("useFixedUpdate", useFixedUpdate);
    f.field("moreAccurate", moreAccurate);
    f.field("ChoppynessAffectsPosition", ChoppynessAffectsPosition);
    f.field("ChoppynessFactor", ChoppynessFactor);
    f.field("WindAffectsPosition", WindAffectsPosition);
    f.field("WindFactor", WindFactor);
    f.field("xAngleAddsSliding", xAngleAddsSliding);
    f.field("slideFactor", slideFactor);
    f.field("cvisible", cvisible);
    f.field("wvisible", wvisible);
    f.field("svisible", svisible);
    f.field("_renderer", _renderer);
    f.field("renderQueue", renderQueue);
    f.field("sink", sink);
    f.field("sinkForce", sinkForce);
}

const tw::MethodTable& Buoyancy::methods() const {
    static const tw::MethodTable table{tw::method<&Buoyancy::Sink>("Sink")};
    return table;
}

void Buoyancy::Sink(bool isActive) { sink = isActive; }

void Buoyancy::onStart() {
    if (!_renderer) _renderer = gameObject()->getComponentInChildren<tw::Renderer>();
    if (_renderer && renderQueue > 0) _renderer->material()->renderQueue = renderQueue;
    if (!_renderer) {
        for (bool* flag : {&cvisible, &wvisible, &svisible}) {
            if (!*flag) continue;
            *flag = false;
            log().info("Renderer to check visibility not assigned.");
        }
    }

    dampCoeff = std::fabs(dampCoeff);

    rrigidbody = gameObject()->getComponent<tw::Rigidbody>();
    useGravity = rrigidbody ? rrigidbody->useGravity : true;
    if (interpolation > 0) {
        interpolate = true;
        intplt = interpolation;
        iF = 1.0f / static_cast<float>(interpolation);
    }

    SlicesX = std::max(SlicesX, 2);
    SlicesZ = std::max(SlicesZ, 2);

    ocean = &world().ocean();
    if (rrigidbody) rrigidbody->setCenterOfMass({0, CenterOfMassOffset, 0});

    blobs.clear();
    prevBoya.clear();
    sinkForces.clear();
    auto* box = gameObject()->getComponent<tw::BoxCollider>();
    if (!box) {
        // Nothing to sample: the body is not held up.
        log().error("Buoyancy needs a box collider on " + gameObject()->name());
        return;
    }
    const tw::Vec3 size = box->size();
    for (int gx = 0; gx < SlicesX; ++gx)
        for (int gz = 0; gz < SlicesZ; ++gz)
            blobs.push_back({size.x * (static_cast<float>(gx) / static_cast<float>(SlicesX - 1) - 0.5f), ypos,
                             size.z * (static_cast<float>(gz) / static_cast<float>(SlicesZ - 1) - 0.5f)});

    if (interpolate) prevBoya.assign(blobs.size() * static_cast<size_t>(intplt), 0.0f);
    float sum = 0;
    for (size_t i = 0; i < blobs.size(); ++i) {
        float r = random().range(0.0f, 1.0f);
        sinkForces.push_back(r * r);
        sum += r * r;
    }
    // All draws 0 would leave nothing to share out; the shares then stay 0.
    if (sum > 0)
        for (float& s : sinkForces) s *= sinkForce / sum;
}

void Buoyancy::onUpdate() {
    if (!useFixedUpdate) update();
}

void Buoyancy::onPhysicsStep() {
    if (useFixedUpdate) update();
}

void Buoyancy::update() {
    if (!ocean || !rrigidbody) return;
    tw::Transform& t = transform();

    // 1. Visibility; a body that comes into view is put back on the water.
    visible = _renderer ? _renderer->isVisible() : true;
    if (visible != lastvisible && visible) {
        const long long frame = time().frameCount;
        if (frame - lastFrame > kSnapInterval) {
            tw::Vec3 p = t.position();
            float ch = ocean->choppiness(p.x, p.z);
            t.setPosition({p.x, ocean->accurateWaterHeight(p.x - ch, p.z), p.z});
            lastFrame = frame;
        }
    }
    lastvisible = visible;

    // 2. Work saving for bodies out of view.
    if (cvisible) {
        if (useGravity) rrigidbody->setUseGravity(visible);
        if (!visible && wvisible && svisible) return;
    }

    // 3.-4. The spring at every point. The transform and the body's motion are read once,
    // and the point forces are summed into one force and one torque about the centre of mass,
    // which is what applying each at its point amounts to.
    const size_t n = blobs.size();
    const int c = random().range(0, static_cast<int>(n) - 1);
    const tw::Vec3 origin = t.position();
    const tw::Quat rot = t.rotation();
    const tw::Vec3 lossy = t.lossyScale();
    const tw::Vec3 com = rrigidbody->worldCenterOfMass();
    const tw::Vec3 lin = rrigidbody->velocity();
    const tw::Vec3 ang = rrigidbody->angularVelocity();
    const bool skipPoints = cvisible && !visible;
    const bool oceanOn = ocean->enabled();
    const bool canQuery = ocean->canQuery();
    const bool choppy = ocean->choppinessScale() > 0;
    const bool averaging = interpolate && visible;
    const bool pushesNeedPoint = ChoppynessAffectsPosition || WindAffectsPosition;
    // The water under every point first, all points in one batch (the same values as one
    // query per point, in point order).
    pointsWorld.resize(n);
    for (size_t i = 0; i < n; ++i) {
        pointsWorld[i] = origin + rot * tw::scale(lossy, blobs[i]);
        // The push point is taken for the wind too: a stale one would lever the hull about
        // wherever it last was.
        if (static_cast<int>(i) == c && pushesNeedPoint) cpos = pointsWorld[i];
    }
    if (n > 0) wpos = pointsWorld[n - 1];
    const bool queries = !skipPoints && oceanOn && canQuery;
    if (queries) {
        queryX.resize(n);
        queryZ.resize(n);
        water.resize(n);
        for (size_t i = 0; i < n; ++i) {
            queryX[i] = pointsWorld[i].x;
            queryZ[i] = pointsWorld[i].z;
        }
        if (choppy && !moreAccurate) {
            ocean->displacedWaterHeight(queryX.data(), queryZ.data(), water.data(), n);
        } else {
            if (choppy) {
                ocean->choppiness(queryX.data(), queryZ.data(), water.data(), n);
                for (size_t i = 0; i < n; ++i) queryX[i] -= water[i];
            }
            if (moreAccurate)
                ocean->accurateWaterHeight(queryX.data(), queryZ.data(), water.data(), n);
            else
                ocean->waterHeight(queryX.data(), queryZ.data(), water.data(), n);
        }
    }

    float lift = 0;
    tw::Vec3 torque{};
    for (size_t i = 0; i < n && !skipPoints; ++i) {
        const tw::Vec3 p = pointsWorld[i];
        float g;
        if (!oceanOn) {
            g = magnitude * p.y;
        } else if (canQuery) {
            if (moreAccurate) {
                g = magnitude * (p.y - water[i]);
            } else {
                g = prevBuoyancy + (magnitude * (p.y - water[i]) - prevBuoyancy) * 0.5f;
                prevBuoyancy = g;
            }
            bbboyancy = g;
        } else {
            g = bbboyancy;
        }

        if (sink) g = std::max(g, -kMaxSinkLift) + sinkForces[i];

        // Vertical velocity of the hull at the point: (v + w × r).y.
        const tw::Vec3 r = p - com;
        const float v = lin.y + (ang.z * r.x - ang.x * r.z);

        if (averaging) {
            float* slots = &prevBoya[i * static_cast<size_t>(intplt)];
            slots[tick] = g;
            float sum = 0;
            for (int k = 0; k < intplt; ++k) sum += slots[k];
            g = sum * iF;
        }

        // (0, f, 0) at the point: f up, and r × (0, f, 0) about the centre of mass.
        const float f = -(dampCoeff * v + g);
        lift += f;
        torque.x -= r.z * f;
        torque.z += r.x * f;
    }
    if (!skipPoints && n > 0) {
        rrigidbody->addForce({0, lift, 0});
        rrigidbody->addTorque(torque);
    }

    // 5.-6. Averaging slot and the push-point jitter.
    if (interpolate) tick = tick + 1 >= intplt ? 0 : tick + 1;
    ++tack;
    if (tack == random().range(2, 9))
        tack = 0;
    else if (tack >= 10)
        tack = 1;

    // 7.-9. Choppiness and wind pushes, fading out with speed.
    // The forces above only pile up for the next step: the velocity read at the start holds.
    const float s = kSpeedFade * lin.length();
    if (s < 1) {
        const float k = 1 - s;
        if (ChoppynessAffectsPosition && (!cvisible || visible) && choppy) {
            float ch = moreAccurate ? ocean->accurateFastChoppiness() : ocean->fastChoppiness();
            tw::Vec3 force{ch * ChoppynessFactor * random().range(0.5f, 1.3f) * k, 0, 0};
            rrigidbody->addForceAtPosition(force, tack == 0 ? cpos : t.position());
        }
        if (WindAffectsPosition && (!wvisible || visible)) {
            tw::Vec2 wind = ocean->wind();
            tw::Vec3 force = tw::Vec3{wind.x, 0, wind.y} * (WindFactor * k);
            rrigidbody->addForceAtPosition(force, tack == 1 ? cpos : t.position());
        }
    }

    // 10. Sliding down a wave.
    if (xAngleAddsSliding && (!svisible || visible)) slide();
}

namespace {
// The x of Transform::localEulerAngles(), 0 … 360, worked out alone: the other two angles
// cost two arc tangents per update that sliding never looks at. Same formula, same result.
float localPitch(const tw::Transform& t) {
    const tw::Quat q = t.localRotation();
    const float sx = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    const float d = std::fmod(std::asin(sx) * tw::kRad2Deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
}  // namespace

void Buoyancy::slide() {
    const float p = localPitch(transform());
    currAngleX = static_cast<int>(p);
    if (currAngleX != prevAngleX) {
        if (p > 270 && p < 355) accel = std::max(accel + (360 - p) * -0.1f * slideFactor, -kSlideLimit);
        if (p > 5 && p < 90) accel = std::min(accel + p * 0.1f * slideFactor, kSlideLimit);
        prevAngleX = currAngleX;
    }
    if (static_cast<int>(accel) != 0) rrigidbody->addRelativeForce({0, 0, accel}, tw::ForceMode::Acceleration);
    accel = accel > 0 ? std::max(accel - kSlideDecay, 0.0f) : std::min(accel + kSlideDecay, 0.0f);
}
