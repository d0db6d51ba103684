#!/usr/bin/env python3
"""Stages the content folder for the web edition.

Data files (scenes, templates, texts, atlases) go into the stage folder that the build bundles
with the game. Pictures and sounds are fetched by the page when the game needs them: in the
stage they are stand-ins that hold only their headers, which is all that loading content reads
(a picture's size, a sound's format and length), and their full bytes are copied to the site.
The list of stand-ins, with their sizes, is written for the page, and so is a small preview of
each large JPEG (at most 1024 pixels wide), which the game draws while the picture itself comes.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys

MEDIA = {'.jpg', '.jpeg', '.png', '.ogg', '.wav'}


# A JPEG this large (a panorama, a close-up) gets a preview: its fetch takes a while on a phone.
PREVIEW_FROM_BYTES = 64 * 1024
PREVIEW_WIDTH = 1024
PREVIEW_QUALITY = 65


class StandInError(Exception):
    pass


def jpeg_frame(data):
    """Where the frame header (which holds the size) starts, and where it ends."""
    if data[:2] != b'\xff\xd8':
        raise StandInError('not a JPEG')
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            raise StandInError('broken JPEG segment at byte %d' % i)
        marker = data[i + 1]
        if marker == 0xFF:
            i += 1
            continue
        length = struct.unpack('>H', data[i + 2:i + 4])[0]
        end = i + 2 + length
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            if length < 8 or end > len(data):
                raise StandInError('short JPEG frame header at byte %d' % i)
            return i, end
        i = end
    raise StandInError('no JPEG frame header')


def jpeg_head(data):
    """The bytes up to the end of the frame header."""
    return data[:jpeg_frame(data)[1]]


def jpeg_width(data):
    """The width in the frame header (after its marker, length, precision and height)."""
    start = jpeg_frame(data)[0]
    return struct.unpack('>H', data[start + 7:start + 9])[0]


def make_preview(source, target):
    """A small JPEG of the same picture, the same shape, for the game to stretch over it."""
    os.makedirs(os.path.dirname(target), exist_ok=True)
    command = ['convert', source, '-resize', '%dx%d>' % (PREVIEW_WIDTH, PREVIEW_WIDTH),
               '-quality', str(PREVIEW_QUALITY), '-strip', target]
    try:
        subprocess.run(command, check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError) as error:
        detail = getattr(error, 'stderr', b'') or b''
        raise StandInError('%s: no preview made (%s) %s' % (source, error, detail.decode(errors='replace')))
    return os.path.getsize(target)


def png_head(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        raise StandInError('not a PNG')
    return data[:33]


def ogg_head(data):
    """The first page (the stream's format) and the last page (its length in samples)."""
    if data[:4] != b'OggS':
        raise StandInError('not an Ogg stream')
    segments = data[26]
    first_end = 27 + segments + sum(data[27:27 + segments])
    last = data.rfind(b'OggS')
    return data[:first_end] + data[last:last + 27]


def wav_head(data):
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise StandInError('not a WAV file')
    i = 12
    while i + 8 <= len(data):
        size = struct.unpack('<I', data[i + 4:i + 8])[0]
        if data[i:i + 4] == b'data':
            return data[:i + 8]
        i += 8 + size + (size & 1)
    raise StandInError('no WAV data chunk')


HEADS = {'.jpg': jpeg_head, '.jpeg': jpeg_head, '.png': png_head, '.ogg': ogg_head,
         '.wav': wav_head}


def stage(content, stage_dir, site_dir, preview_dir):
    media = {}
    previews = {}
    for folder, _, files in os.walk(content):
        for name in sorted(files):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, content)
            extension = os.path.splitext(name)[1].lower()
            target = os.path.join(stage_dir, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if extension not in MEDIA:
                shutil.copyfile(source, target)
                continue
            with open(source, 'rb') as f:
                data = f.read()
            try:
                head = HEADS[extension](data)
            except StandInError as error:
                raise StandInError('%s: %s' % (source, error))
            with open(target, 'wb') as f:
                f.write(head)
            served = os.path.join(site_dir, relative)
            os.makedirs(os.path.dirname(served), exist_ok=True)
            shutil.copyfile(source, served)
            media[relative.replace(os.sep, '/')] = len(data)
            if (HEADS[extension] is jpeg_head and len(data) >= PREVIEW_FROM_BYTES
                    and jpeg_width(data) > PREVIEW_WIDTH):
                previews[relative.replace(os.sep, '/')] = make_preview(
                    source, os.path.join(preview_dir, relative))
    return media, previews


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--content', required=True)
    parser.add_argument('--stage', required=True)
    parser.add_argument('--site', required=True)
    parser.add_argument('--previews', required=True)
    parser.add_argument('--list', required=True)
    args = parser.parse_args()
    for folder in (args.stage, args.site, args.previews):
        shutil.rmtree(folder, ignore_errors=True)
    try:
        media, previews = stage(args.content, args.stage, args.site, args.previews)
    except StandInError as error:
        print('package_content: %s' % error, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(args.list), exist_ok=True)
    with open(args.list, 'w') as f:
        json.dump({'files': media, 'previews': previews}, f, indent=0, sort_keys=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
