// Temporary tuning printout.
#include <cstdio>
#include <vector>
#include <algorithm>
#include "ShipFeel.h"

using shiptest::ShipRun;

// Nothing is asserted here: the figures are printed to be compared by eye. Each pass builds its
// own ShipRun, so no motion carries over from one ship or scale to the next.
TEST(ZzTune, Figures) {
    for (const char* name : {"Player1", "Player2", "Player3", "Player4", "Player5"}) {
        // rest on flat sea
        ShipRun r(name, 0);
        r.run(15);
        float d0 = r.draft();
        float p0 = r.pitch(), r0 = r.roll();
        // Draft is read again after five more seconds; a gap between the two printed values means
        // the ship had not settled when the run at speed began.
        r.run(5);
        float d1 = r.draft();
        // top speed
        r.setInput(1, 0);
        // -1 means not reached yet, which also makes the loop below keep only the first hit.
        double t90 = -1; float vmax = 0;
        double t = 0;
        std::vector<float> sp;
        // Speeds are stored because the 90% mark depends on the final speed, known only after the
        // run. Times assume one callback per 0.02 s step: index 249 gives 250 * 0.02 = 5 s.
        r.run(30, [&] { t += 0.02; float v = r.speed(); sp.push_back(v); });
        float vtop = r.speed();
        t = 0;
        for (size_t i = 0; i < sp.size(); ++i) if (t90 < 0 && sp[i] >= 0.9f * vtop) t90 = (i + 1) * 0.02;
        float pitchRun = r.pitch();
        // turning
        r.setInput(1, 1);
        // Keeps the entry into the turn out of the extents and the turn rate.
        r.run(20);
        float minx = 1e9, maxx = -1e9, minz = 1e9, maxz = -1e9; float rollT = 0; float h0 = r.heading();
        double turned = 0; float lastH = h0;
        r.run(40, [&] {
            auto p = r.position();
            minx = std::min(minx, p.x); maxx = std::max(maxx, p.x); minz = std::min(minz, p.z); maxz = std::max(maxz, p.z);
            // Unwraps the heading so full circles add up: 359 to 2 gives -357, corrected to +3.
            // This needs less than 180 degrees of turn between samples.
            float h = r.heading(); float dh = h - lastH; if (dh > 180) dh -= 360; if (dh < -180) dh += 360; turned += dh; lastH = h;
            rollT = r.roll();
        });
        float vturn = r.speed();
        // release steering: overshoot
        r.setInput(1, 0);
        // Net signed change, not the peak: 8 degrees on and 3 back prints 5.
        double over = 0; lastH = r.heading();
        r.run(10, [&] { float h = r.heading(); float dh = h - lastH; if (dh > 180) dh -= 360; if (dh < -180) dh += 360; over += dh; lastH = h; });
        printf("%s: draft %.3f->%.3f pitch0 %.2f roll0 %.2f | vtop %.2f t90 %.2f pitchRun %.2f | D %.1f x %.1f turnrate %.1f deg/s roll %.1f vturn %.2f | overshoot %.1f deg\n",
               name, d0, d1, p0, r0, vtop, t90, pitchRun, maxx - minx, maxz - minz, turned / 40, rollT, vturn, over);
    }
    for (const char* name : {"Player1", "Player5"}) for (float scale : {1.0f, 5.0f}) {
        ShipRun r(name, scale);
        r.run(5);
        float maxTilt = 0, minDraft = 1e9, maxDraft = -1e9, minFree = 1e9; double sumP2 = 0, sumR2 = 0; int n = 0;
        // Shared by the three runs below, so the extremes and the RMS divisor n span all of them;
        // the first five seconds are left out.
        auto track = [&] { maxTilt = std::max(maxTilt, r.tilt()); float d = r.draft(); minDraft = std::min(minDraft, d); maxDraft = std::max(maxDraft, d); minFree = std::min(minFree, r.freeboard()); sumP2 += r.pitch()*r.pitch(); sumR2 += r.roll()*r.roll(); ++n; };
        r.run(20, track);
        r.setInput(1, 0.5f);
        r.run(40, track);
        r.setInput(1, -1);
        r.run(20, track);
        printf("%s scale %.0f: maxTilt %.1f draft %.2f..%.2f minFree %.2f rmsPitch %.2f rmsRoll %.2f y %.2f\n", name, scale, maxTilt, minDraft, maxDraft, minFree,
               std::sqrt(sumP2 / n), std::sqrt(sumR2 / n), r.position().y);
    }
    for (const char* name : {"Player1", "Player3", "Player4", "Player5"}) for (float scale : {1.0f, 5.0f}) {
        ShipRun r(name, scale);
        r.run(10);
        double sp = 0, sr = 0, sy = 0; int n = 0; float y0 = r.position().y;
        // Heave is taken relative to the height at the start of this window, not to the mean
        // height.
        r.run(20, [&] { sp += r.pitch()*r.pitch(); sr += r.roll()*r.roll(); sy += (r.position().y - y0)*(r.position().y-y0); ++n; });
        r.setInput(1, 0);
        r.run(10);
        // Both limits start at 0, the initial heading, so a drift of 1 to 4 degrees prints
        // 0.0..4.0.
        float h0 = r.heading(), hmin = 0, hmax = 0; double turned = 0; float lastH = h0;
        r.run(30, [&] { float h = r.heading(); float dh = h - lastH; if (dh > 180) dh -= 360; if (dh < -180) dh += 360; turned += dh; lastH = h; hmin = std::min<float>(hmin, turned); hmax = std::max<float>(hmax, turned); });
        printf("%s scale %.0f at rest: rmsPitch %.2f rmsRoll %.2f rmsHeave %.2f | full ahead 30 s heading wander %.1f..%.1f speed %.2f\n", name, scale, std::sqrt(sp/n), std::sqrt(sr/n), std::sqrt(sy/n), hmin, hmax, r.speed());
    }
    {
        ShipRun r("Player1", 1);
        r.run(10);
        r.buoyancy()->setEnabled(false);
        r.run(10);
        printf("sink: y after 10 s %.2f vy %.2f\n", r.position().y, r.body()->velocity().y);
    }
}
