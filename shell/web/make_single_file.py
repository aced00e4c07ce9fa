#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the browser edition as one HTML file that runs from a disk.

    make_single_file.py <site folder> <output file>

A browser loads no file beside a page opened from disk, so the page's style,
its script, the program (orbit.js, and orbit.wasm packed with gzip, in base64,
which the page unpacks) and the icon all go inside. The manifest and the
service worker are for the served site only.
"""
import base64
import gzip
import pathlib
import sys


def inline_script(text):
    # Inside a script element only "</script" would end it early.
    return '<script>\n' + text.replace('</script', '<\\/script') + '</script>'


def replace_once(page, old, new):
    if page.count(old) != 1:
        sys.exit(f'make_single_file.py: index.html no longer has {old!r} once')
    return page.replace(old, new)


def main():
    site = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2])
    page = (site / 'index.html').read_text(encoding='utf-8')
    icon = base64.b64encode((site / 'favicon.png').read_bytes()).decode('ascii')
    # mtime 0 keeps the file the same from one build to the next.
    packed = gzip.compress((site / 'orbit.wasm').read_bytes(), compresslevel=9, mtime=0)
    wasm = base64.b64encode(packed).decode('ascii')

    page = replace_once(page, 'href="favicon.png"', f'href="data:image/png;base64,{icon}"')
    page = replace_once(page, '<link rel="apple-touch-icon" href="icon-192.png">\n', '')
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', '')
    page = replace_once(
        page, '<p id="download"><a href="orbit-simulator.html" download>Download Orbit Simulator as one '
        'file</a>, to open from a disk without a network or to hand out to a class.</p>\n', '')
    page = replace_once(page, '<link rel="stylesheet" href="page.css">',
                        '<style>\n' + (site / 'page.css').read_text(encoding='utf-8') + '</style>')
    page = replace_once(page, '<script src="page.js"></script>',
                        inline_script((site / 'page.js').read_text(encoding='utf-8')))
    program = ('Module.packedProgram = "' + wasm + '";\n' +
               (site / 'orbit.js').read_text(encoding='utf-8'))
    page = replace_once(
        page, '<script src="orbit.js" onerror="Module.loadFailed(\'orbit.js could not be loaded.\')"></script>',
        inline_script(program))
    output.write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
