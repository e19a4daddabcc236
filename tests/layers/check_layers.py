#!/usr/bin/env python3
"""Checks the folders' layers in the sources and in the built objects.

Includes and links run one way: common uses nothing; startup, settings and payload use common;
display may also use startup, settings and payload; every core folder may use the seam
(platform/platform.h, platform/events.h). A back end (platform/win32, platform/x11, platform/wasm,
and the page's host in studio/) reaches the core's code only through the entries of platform/events.h;
it may use common's and payload's definitions that cost no call (constants, inline rules), and
the page's host and the X11 player (which names what is wrong with a saver before it plays it)
also use the saver format and scrpack, as the tools do.

usage: check_layers.py SOURCE_ROOT [OBJECT_DIR...]
Each OBJECT_DIR holds objects named after their sources (CMake's TARGET.dir), and the links
between them are read with llvm-nm: which folder's objects define what another's leave open.
"""
import os
import re
import subprocess
import sys

CORE = ['common', 'startup', 'settings', 'payload', 'display']
CORE_USES = {
    'common': set(),
    'startup': {'common'},
    'settings': {'common'},
    'payload': {'common'},
    'display': {'common', 'startup', 'settings', 'payload'},
}
SEAM = {'platform/platform.h', 'platform/events.h'}
BACK_ENDS = ['platform/win32', 'platform/x11', 'platform/wasm', 'studio']
# What a back end may include besides the seam and its own folder.
BACK_END_INCLUDES = {
    'platform/win32': {'common', 'payload', 'resources'},
    'platform/x11': {'common', 'payload', 'tools/scrpack'},
    'platform/wasm': {'common'},
    'studio': {'common', 'payload', 'platform/wasm', 'tools/scrpack'},
}
# What a back end may link to besides the events: the page's host packs savers as scrpack does,
# and the X11 player reads them as scrpack does.
BACK_END_LINKS = {'platform/win32': set(), 'platform/x11': {'payload', 'tools/scrpack'},
                  'platform/wasm': set(), 'studio': {'payload'}}


def folder_of(path):
    for f in sorted(CORE + BACK_ENDS + ['platform', 'tools/scrpack', 'resources'], key=len,
                    reverse=True):
        if path == f or path.startswith(f + '/'):
            return f
    return None


def check_includes(root):
    problems = []
    for folder in CORE + BACK_ENDS:
        for dirpath, dirnames, files in os.walk(os.path.join(root, folder)):
            dirnames[:] = [d for d in dirnames if d not in ('tests', 'page', 'node_modules')]
            for name in files:
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                if folder_of(path) != folder:
                    continue
                with open(os.path.join(root, path), encoding='utf-8') as f:
                    for target in re.findall(r'^#include "([^"]+)"', f.read(), re.M):
                        used = folder_of(target)
                        if used in (None, folder) or target in SEAM:
                            continue
                        allowed = CORE_USES.get(folder, BACK_END_INCLUDES.get(folder, set()))
                        if used not in allowed:
                            problems.append(f'{path} includes {target}')
    return problems


def symbols(obj):
    out = subprocess.run(['llvm-nm', '-C', obj], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        m = re.match(r'^(?:[0-9a-fA-F]+)?\s+([A-Za-z])\s+(.*)$', line)
        if not m:
            continue
        kind, name = m.groups()
        if kind == 'U':
            undefined.add(name)
        elif kind in 'TDBR':  # a strong definition; inline and weak ones are everyone's
            defined.add(name)
    return defined, undefined


def event_names(root):
    with open(os.path.join(root, 'platform/events.h'), encoding='utf-8') as f:
        return set(re.findall(r'^\w[\w:<> ]*?\b(\w+)\(', f.read(), re.M))


def check_links(root, object_dirs):
    problems = []
    events = event_names(root)
    for object_dir in object_dirs:
        objects = {}
        for dirpath, _, files in os.walk(object_dir):
            for name in files:
                if re.search(r'\.(cpp|c)\.(o|obj)$', name):
                    obj = os.path.join(dirpath, name)
                    source = re.sub(r'\.(o|obj)$', '', os.path.relpath(obj, object_dir))
                    # A stale object of a source since removed would speak for no code.
                    if folder_of(source) and os.path.exists(os.path.join(root, source)):
                        objects[source] = symbols(obj)
        owner = {}
        for source, (defined, _) in objects.items():
            for name in defined:
                owner.setdefault(name, folder_of(source))
        for source, (_, undefined) in sorted(objects.items()):
            user = folder_of(source)
            for name in sorted(undefined):
                used = owner.get(name)
                if used in (None, user):
                    continue
                if user in CORE_USES and used in BACK_ENDS:
                    ok = True  # the seam: the core calls platform/platform.h, a back end defines it
                elif user in CORE_USES:
                    ok = used in CORE_USES[user]
                elif user in BACK_END_LINKS:
                    base = re.sub(r'\(.*$', '', name).split('::')[-1]
                    ok = used not in CORE_USES or base in events or used in BACK_END_LINKS[user]
                else:
                    ok = True
                if not ok:
                    problems.append(f'{os.path.basename(object_dir)}: {source} uses {name} '
                                    f'from {used}/')
    return problems


def main():
    root, object_dirs = sys.argv[1], sys.argv[2:]
    problems = check_includes(root) + check_links(root, object_dirs)
    for p in problems:
        print('layers:', p)
    print(f'layers: {len(problems)} use(s) against the layers in the sources and '
          f'{len(object_dirs)} object folder(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
