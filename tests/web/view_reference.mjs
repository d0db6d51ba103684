// What a correct renderer shows of a room: the view into an equirectangular panorama on an
// unrotated sphere around the camera, under the darkness overlay, computed on the CPU from the
// camera's heading, pitch and field of view (the same model as the desktop renderer tests'
// reference, tests/desktop/view_reference.cpp), and compared with a screenshot on a grid.

const toRadians = Math.PI / 180;

// The camera's axes for a view of `pitch` (down is positive) and `heading` degrees, no roll.
function cameraAxes(pitchDeg, headingDeg) {
    const p = pitchDeg * toRadians;
    const h = headingDeg * toRadians;
    const forward = [Math.sin(h) * Math.cos(p), -Math.sin(p), Math.cos(h) * Math.cos(p)];
    const right = [Math.cos(h), 0, -Math.sin(h)];
    const up = [forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
        forward[0] * right[1] - forward[1] * right[0]];
    return {forward, right, up};
}

// Where in the panorama (u right, v down, both 0..1) the pixel (x, y) of a width x height screen
// (rows from the top) looks, for a vertical field of view of `fieldOfView` degrees.
export function panoramaPointOf(view, x, y) {
    const {width, height, fieldOfView, pitch, yaw} = view;
    const {forward, right, up} = cameraAxes(pitch, yaw);
    const halfHeight = Math.tan(fieldOfView * 0.5 * toRadians);
    const halfWidth = halfHeight * width / height;
    const nx = ((x + 0.5) / width) * 2 - 1;
    const ny = ((height - y - 0.5) / height) * 2 - 1;
    const d = [0, 1, 2].map((i) => forward[i] + right[i] * nx * halfWidth + up[i] * ny * halfHeight);
    const length = Math.hypot(...d);
    const heading = Math.atan2(d[0], d[2]) / toRadians;
    const pitchOfRay = Math.asin(Math.max(-1, Math.min(1, -d[1] / length))) / toRadians;
    return {u: heading / 360 + 0.5, v: pitchOfRay / 180 + 0.5};
}

const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// The screen rectangle (pixels, rows from the top) that a flat sprite placed on the sphere of
// views covers: {placement: {heading, pitch, distance}, offset: [x, y, z] in the placed object's
// axes, size: [width, height]}; null when it is not wholly in front of the camera.
export function screenRectOf(view, sprite) {
    const {heading, pitch, distance} = {heading: 0, pitch: 0, distance: 1, ...sprite.placement};
    const placed = cameraAxes(pitch, heading);
    const along = (axes, x, y, z) => [0, 1, 2].map((i) => axes.right[i] * x + axes.up[i] * y + axes.forward[i] * z);
    const [ox, oy, oz] = sprite.offset;
    const [w, h] = sprite.size;
    const camera = cameraAxes(view.pitch, view.yaw);
    const halfHeight = Math.tan(view.fieldOfView * 0.5 * toRadians);
    const halfWidth = halfHeight * view.width / view.height;
    const xs = [];
    const ys = [];
    for (const [sx, sy] of [[-1, -1], [-1, 1], [1, -1], [1, 1]]) {
        const corner = along(placed, ox + sx * w / 2, oy + sy * h / 2, distance + oz);
        const depth = dot(corner, camera.forward);
        if (depth <= 0.01) {
            return null;
        }
        xs.push((dot(corner, camera.right) / (depth * halfWidth) + 1) / 2 * view.width);
        ys.push((1 - (dot(corner, camera.up) / (depth * halfHeight) + 1) / 2) * view.height);
    }
    return {left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys)};
}

// How many samples the screenshot {width, height, channels, pixels} misses: a sample holds when
// some pixel within `reach` pixels of it is within `tolerance` plus `relative` of the expected
// colour in every channel (the sphere's flat facets shift the picture by a texel or two, which
// moves sharp edges by a few screen pixels).
export function compareWithScreen(shot, samples, {tolerance, relative = 0, reach}) {
    let missed = 0;
    let first = null;
    for (const {x, y, rgb} of samples) {
        const allowed = rgb.map((c) => tolerance + relative * c);
        let found = false;
        for (let dy = -reach; dy <= reach && !found; ++dy) {
            for (let dx = -reach; dx <= reach && !found; ++dx) {
                const sx = Math.min(Math.max(x + dx, 0), shot.width - 1);
                const sy = Math.min(Math.max(y + dy, 0), shot.height - 1);
                const at = (sy * shot.width + sx) * shot.channels;
                found = [0, 1, 2].every((c) => Math.abs(shot.pixels[at + c] - rgb[c]) <= allowed[c]);
            }
        }
        if (!found) {
            missed += 1;
            if (!first) {
                const at = (y * shot.width + x) * shot.channels;
                first = `(${x}, ${y}) is ${[...shot.pixels.subarray(at, at + 3)]}, expected ${rgb.map(Math.round)}`;
            }
        }
    }
    return {sampled: samples.length, missed, first};
}
