/*
 * Turns a list of points into samples with running arc lengths, then answers position and
 * direction queries by binary search in that table. The constructor and closePath fill it through
 * bake, and the distance queries read nothing else, so a change to the points, the type or the
 * closed flag needs a new bake before the next query. Curves are evaluated only while baking;
 * queries interpolate linearly between samples. The facing and locking options are merely stored
 * and do not touch the table.
 */
#include "platform/Path.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
// Samples per curved segment: enough that arc-length steps stay within a fraction of a
// percent of the true curve for the few-point paths scenery uses.
constexpr int kCurveSamples = 32;

// Centripetal spacing: the knot grows by the square root of the gap, so points 4 units apart lie 2
// apart in t. The floor gives repeated points a small interval instead of none.
float knot(float t, Vec3 a, Vec3 b) { return t + std::max(std::sqrt(distance(a, b)), 1e-4f); }

// Gives a at ta and b at tb, and extrapolates when t lies outside them, which the first level of
// the pyramid relies on. A vanishing interval yields a instead of a division by almost zero.
Vec3 mix(Vec3 a, Vec3 b, float ta, float tb, float t) {
    float d = tb - ta;
    return d > 1e-9f ? a * ((tb - t) / d) + b * ((t - ta) / d) : a;
}
}  // namespace

Path::Path(std::vector<Vec3> points, Type type) : points_(std::move(points)), type_(type) { bake(); }

Path& Path::orientToPath(float lookAhead, int lockRotation) {
    orient_ = true;
    // std::clamp would let NaN through, so non-finite values are replaced by the minimum first.
    lookAhead_ = std::clamp(std::isfinite(lookAhead) ? lookAhead : kMinLookAhead, kMinLookAhead, kMaxLookAhead);
    lockRotation_ = lockRotation;
    return *this;
}

Path& Path::closePath(bool on) {
    if (closed_ != on) {
        closed_ = on;
        bake();
    }
    return *this;
}

int Path::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

Vec3 Path::controlPoint(int i) const {
    const int n = static_cast<int>(points_.size());
    // The second modulo handles negative indices: with 4 points, -1 becomes 3 and 5 becomes 1.
    if (closed_) return points_[((i % n) + n) % n];
    // An open path has no neighbour beyond its ends, so one is mirrored: points at 0 and 3 give
    // -3. This needs two points, which bake ensures by asking only when there are segments.
    if (i < 0) return points_[0] * 2.0f - points_[1];
    if (i >= n) return points_[n - 1] * 2.0f - points_[n - 2];
    return points_[i];
}

Vec3 Path::segmentPoint(int seg, float u) const {
    Vec3 p1 = controlPoint(seg), p2 = controlPoint(seg + 1);
    if (type_ == Type::Linear) return lerp(p1, p2, u);
    Vec3 p0 = controlPoint(seg - 1), p3 = controlPoint(seg + 2);
    // Centripetal Catmull-Rom (Barry-Goldman pyramid).
    float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    Vec3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
    Vec3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

void Path::bake() {
    samples_.clear();
    cumulative_.clear();
    segStart_.clear();
    if (points_.empty()) return;
    const int segs = segmentCount();
    const int k = type_ == Type::Linear ? 1 : kCurveSamples;
    samples_.push_back(points_[0]);
    cumulative_.push_back(0);
    for (int s = 0; s < segs; ++s) {
        // The newest sample is shared: it ends the previous segment and starts this one. Curved
        // segments therefore start at samples 0, 32, 64.
        segStart_.push_back(static_cast<int>(samples_.size()) - 1);
        for (int j = 1; j <= k; ++j) {
            // The segment's end is the next point exactly, so waypoints lie on the path.
            Vec3 p = j == k ? controlPoint(s + 1) : segmentPoint(s, static_cast<float>(j) / k);
            cumulative_.push_back(cumulative_.back() + distance(samples_.back(), p));
            samples_.push_back(p);
        }
    }
    // One extra entry marks the end of the last segment, so distanceAtPoint can answer for the
    // final point, or for the return to the first on a closed path.
    segStart_.push_back(static_cast<int>(samples_.size()) - 1);
}

float Path::distanceAtPoint(int index) const {
    if (segStart_.empty()) return 0;
    index = std::clamp(index, 0, static_cast<int>(segStart_.size()) - 1);
    return cumulative_[segStart_[index]];
}

Vec3 Path::pointAtDistance(float s) const {
    if (samples_.empty()) return {};
    // Written as !(s > 0) so that NaN also lands on the first sample.
    if (samples_.size() == 1 || !(s > 0)) return samples_.front();
    if (s >= cumulative_.back()) return samples_.back();
    // Some entry beyond s exists, as s is below the total here. Lengths 0, 3, 7 with s = 4 give i
    // = 2 and a blend of (4 - 3) / (7 - 3) = 0.25.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    size_t i = static_cast<size_t>(it - cumulative_.begin());  // first sample beyond s; i >= 1
    float a = cumulative_[i - 1], b = cumulative_[i];
    return b > a ? lerp(samples_[i - 1], samples_[i], (s - a) / (b - a)) : samples_[i];
}

Vec3 Path::tangentAtDistance(float s) const {
    if (samples_.size() < 2 || length() <= 0) return {};
    s = std::clamp(s, 0.0f, length());
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    // At the full length the search runs off the table; the clamp brings it back to the last
    // piece.
    size_t i = std::clamp<size_t>(static_cast<size_t>(it - cumulative_.begin()), 1, samples_.size() - 1);
    // Skip zero-length pieces (repeated points) in either direction.
    for (size_t j = i; j < samples_.size(); ++j)
        if (cumulative_[j] > cumulative_[j - 1]) return (samples_[j] - samples_[j - 1]).normalized();
    for (size_t j = i; j >= 1; --j)
        if (cumulative_[j] > cumulative_[j - 1]) return (samples_[j] - samples_[j - 1]).normalized();
    return {};
}

}  // namespace tw
