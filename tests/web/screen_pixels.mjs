// What a screenshot shows, read from its PNG (8-bit RGB or RGBA, as Chromium writes them), for
// tests and benchmarks that must tell a drawn picture from an empty frame.
import zlib from 'node:zlib';

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// {width, height, channels, pixels}: rows top first, `channels` bytes a pixel.
export function readPng(buffer) {
    if (buffer.readUInt32BE(12) !== 0x49484452) {
        throw new Error('not a PNG');
    }
    const width = buffer.readUInt32BE(16);
    const height = buffer.readUInt32BE(20);
    const depth = buffer[24];
    const colour = buffer[25];
    if (depth !== 8 || (colour !== 2 && colour !== 6) || buffer[28] !== 0) {
        throw new Error(`PNG of depth ${depth}, colour type ${colour}: only 8-bit RGB(A) is read`);
    }
    const channels = colour === 6 ? 4 : 3;
    const parts = [];
    for (let at = 8; at < buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('latin1', at + 4, at + 8);
        if (type === 'IDAT') {
            parts.push(buffer.subarray(at + 8, at + 8 + length));
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(parts));
    const stride = width * channels;
    const pixels = new Uint8Array(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = y * stride;
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[out + x - channels] : 0;
            const up = y > 0 ? pixels[out - stride + x] : 0;
            const upLeft = y > 0 && x >= channels ? pixels[out - stride + x - channels] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            pixels[out + x] = (row[x] + predicted) & 0xff;
        }
    }
    return {width, height, channels, pixels};
}

// Mean brightness (0-255) and the spread of brightness between pixels: a drawn room has both,
// a black or a flat frame has no spread.
export function brightness(image) {
    const {channels, pixels} = image;
    let sum = 0;
    let sumSquares = 0;
    const count = pixels.length / channels;
    for (let i = 0; i < pixels.length; i += channels) {
        const value = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
        sum += value;
        sumSquares += value * value;
    }
    const mean = sum / count;
    return {mean, spread: Math.sqrt(Math.max(0, sumSquares / count - mean * mean))};
}

// Whether the canvas shows a picture (not an empty or a flat frame) in a band across its middle.
export async function pictureShown(page) {
    const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    const shot = await page.screenshot({type: 'png',
        clip: {x: box.x, y: box.y + box.height * 0.4, width: box.width, height: box.height * 0.2}});
    const {mean, spread} = brightness(readPng(shot));
    return mean > 4 && spread > 2;
}
