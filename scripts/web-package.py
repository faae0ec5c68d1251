#!/usr/bin/env python3
"""Packs the built assets for the web page as three data packages, so that a
browser downloads only the pictures its screen shows:

  marel-common      sounds, word timings, particles, the font: every device
  marel-pictures-1x the 1x atlas index and every picture file it opens
  marel-pictures-2x the 2x atlas index and every picture file it opens

each as NAME.data with its loader NAME.js (emscripten's file packager), all
mounted at /assets. Which files a set opens is read from the atlas indexes
the asset build writes, as the game's texture cache reads them: a picture an
index lists comes from that index's page, a picture it does not list from its
own file. A particle description's picture must also be there as a file of
its own (the particle system looks for the file before asking for the
picture), so those files go with the shared package. Other pictures only an
atlas page draws from (their own files stay in the native tree) go in no
package.

    web-package.py ASSET_DIR OUT_DIR WORK_DIR

Packs again only when the assets changed (a stamp in WORK_DIR)."""
import hashlib
import os
import re
import shutil
import subprocess
import sys

PACKAGER = '/usr/share/emscripten/tools/file_packager.py'
INDEX = {1: 'atlas.txt', 2: 'atlas@2x.txt'}
MOUNT = '/assets'
PARTICLE_PICTURE = re.compile(r'<key>textureFileName</key>\s*<string>([^<]+)</string>')


def read_index(path):
    """Picture name -> page file, as the texture cache takes the lines."""
    pages = {}
    if not os.path.exists(path):
        return pages
    with open(path, encoding='utf-8') as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 6:
                pages[fields[0]] = fields[1]
    return pages


def split(assets):
    """{package name: sorted file names} for the files in `assets`."""
    files = sorted(f for f in os.listdir(assets) if os.path.isfile(os.path.join(assets, f)))
    pngs = [f for f in files if f.endswith('.png')]
    index = {s: read_index(os.path.join(assets, name)) for s, name in INDEX.items()}
    all_pages = set(index[1].values()) | set(index[2].values())
    # Every name the game may ask the texture cache for: what the indexes
    # list, and loose pictures (no page of either index, no 2x file name).
    names = set(index[1]) | set(index[2])
    names |= {p for p in pngs if p not in all_pages and '@2x' not in p}
    particles = set()
    for f in files:
        if f.endswith('.plist'):
            with open(os.path.join(assets, f), encoding='utf-8', errors='replace') as plist:
                particles.update(m.strip() for m in PARTICLE_PICTURE.findall(plist.read()))
    common = [f for f in files if not f.endswith('.png') and f not in INDEX.values()]
    out = {'marel-common': common + sorted(p for p in particles if p in pngs)}
    for scale, idx in index.items():
        # (A file the shared package has is not packed twice.)
        wanted = {idx.get(n, n) for n in names} - set(out['marel-common'])
        missing = sorted(w for w in wanted if w not in pngs)
        if missing:
            sys.exit(f'web-package: the {scale}x pictures name files the assets lack: {", ".join(missing[:5])}')
        listed = [INDEX[scale]] if os.path.exists(os.path.join(assets, INDEX[scale])) else []
        out[f'marel-pictures-{scale}x'] = listed + sorted(wanted)
    return out


def stamp_of(assets, packages):
    h = hashlib.sha256(open(__file__, 'rb').read())
    for name, files in sorted(packages.items()):
        h.update(name.encode())
        for f in files:
            st = os.stat(os.path.join(assets, f))
            h.update(f'{f} {st.st_size} {st.st_mtime_ns}\n'.encode())
    return h.hexdigest()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split('\n\n')[2].strip())
    assets, out, work = (os.path.abspath(a) for a in sys.argv[1:4])
    packages = split(assets)
    stamp = stamp_of(assets, packages)
    stamp_file = os.path.join(work, 'packages.stamp')
    outputs = [os.path.join(out, n + ext) for n in packages for ext in ('.data', '.js')]
    if all(os.path.exists(o) for o in outputs) and os.path.exists(stamp_file) and \
            open(stamp_file).read() == stamp:
        print('web-package: the packages are up to date')
        return 0
    os.makedirs(out, exist_ok=True)
    env = {**os.environ, 'NODE_PATH': '/usr/share/nodejs'}
    for name, files in packages.items():
        # The packager takes a folder: one of links to this package's files.
        stage = os.path.join(work, 'packages', name)
        shutil.rmtree(stage, ignore_errors=True)
        os.makedirs(stage)
        for f in files:
            os.symlink(os.path.join(assets, f), os.path.join(stage, f))
        # Run in OUT with plain names: the loader keeps the name it was given.
        r = subprocess.run([sys.executable, PACKAGER, name + '.data', '--preload', f'{stage}@{MOUNT}',
                            '--js-output=' + name + '.js', '--no-node'],
                           cwd=out, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f'web-package: packing {name} failed:\n{r.stderr[-2000:]}')
        size = os.path.getsize(os.path.join(out, name + '.data'))
        print(f'web-package: {name}.data, {len(files)} files, {size / (1 << 20):.1f} MB')
    with open(stamp_file, 'w') as f:
        f.write(stamp)
    return 0


if __name__ == '__main__':
    sys.exit(main())
