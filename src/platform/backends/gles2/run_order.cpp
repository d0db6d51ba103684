#include "platform/backends/gles2/run_order.hpp"

namespace engine::gles2 {

bool isFlat(const Mat4& t) {
    const auto& m = t.m;
    // x' from x alone, y' from y alone, w = 1.
    return m[4] == 0 && m[8] == 0 && m[1] == 0 && m[9] == 0 && m[3] == 0 && m[7] == 0 &&
           m[11] == 0 && m[15] == 1;
}

bool outsideView(const Mat4& transform, const Vec3* points, std::size_t count) {
    if (count == 0) {
        return true;
    }
    // Per edge of the clip volume (left, right, bottom, top, near, far): how many points lie
    // beyond it.
    std::size_t beyond[6] = {};
    for (std::size_t i = 0; i < count; ++i) {
        auto [x, y, z, w] = transform.apply(points[i]);
        beyond[0] += x < -w;
        beyond[1] += x > w;
        beyond[2] += y < -w;
        beyond[3] += y > w;
        beyond[4] += z < -w;
        beyond[5] += z > w;
    }
    for (std::size_t n : beyond) {
        if (n == count) {
            return true;
        }
    }
    return false;
}

std::vector<std::vector<std::size_t>> groupRuns(const std::vector<RunPlace>& runs) {
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunPlace& run = runs[i];
        const bool movable = isFlat(*run.transform);
        std::size_t into = groups.size();
        // Back through the groups drawn so far, while the run could be drawn before them.
        for (std::size_t g = groups.size(); movable && g-- > 0;) {
            if (runs[groups[g].front()].state == run.state) {
                into = g;
                break;
            }
            bool passes = true;
            for (std::size_t member : groups[g]) {
                const RunPlace& other = runs[member];
                if (other.transform->m != run.transform->m || other.bounds.meets(run.bounds)) {
                    passes = false;
                    break;
                }
            }
            if (!passes) {
                break;
            }
        }
        if (into < groups.size()) {
            groups[into].push_back(i);
        } else {
            groups.push_back({i});
        }
    }
    return groups;
}

} // namespace engine::gles2
