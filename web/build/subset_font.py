#!/usr/bin/env python3
"""Cuts the interface font down to the characters the game can show, for the web edition's data
bundle (the whole font is most of it, and the menu waits for the bundle).

Kept: Latin letters with their accents, punctuation, arrows and the euro sign, plus every
character that the content's texts use, so that a new line with a new character still shows.
"""
import argparse
import os
import subprocess
import sys

RANGES = ['U+0020-007E', 'U+00A0-017F', 'U+2010-205E', 'U+20AC', 'U+2122', 'U+2190-2199',
          'U+2212', 'U+FFFD']
TEXT_FILES = ('.json', '.txt')


def content_characters(content):
    found = set()
    for folder, _, files in os.walk(content):
        for name in files:
            if not name.endswith(TEXT_FILES):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding='utf-8') as f:
                    found.update(c for c in f.read() if ord(c) > 0x7E)
            except UnicodeDecodeError as error:
                raise SystemExit('subset_font: %s is not UTF-8 (%s)' % (path, error))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--font', required=True)
    parser.add_argument('--content', required=True)
    parser.add_argument('--output', required=True)
    args = parser.parse_args()
    extra = ['U+%04X' % ord(c) for c in sorted(content_characters(args.content))]
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    command = ['pyftsubset', args.font, '--unicodes=' + ','.join(RANGES + extra),
               '--layout-features=kern,liga', '--legacy-kern', '--no-hinting',
               '--output-file=' + args.output]
    try:
        subprocess.run(command, check=True, capture_output=True)
    except FileNotFoundError:
        print('subset_font: pyftsubset is missing (scripts/install-deps.sh installs fonttools)',
              file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as error:
        print('subset_font: %s failed: %s' % (args.font, error.stderr.decode(errors='replace')),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
