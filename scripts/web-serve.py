#!/usr/bin/env python3
"""Serves build/web/ on 127.0.0.1 only, with the types browsers insist on
(application/wasm for streaming compilation, the manifest's own type).

    web-serve.py [--dir build/web] [--port 8080] [--quiet]

Prints "serving http://127.0.0.1:PORT/" once listening (port 0 picks a free
one, which the browser test uses)."""
import argparse
import functools
import http.server
import sys

TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.webmanifest': 'application/manifest+json',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def end_headers(self):
        # The service worker is what keeps files; the browser's own cache
        # must not hand out an old worker or page after a new build.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--dir', default='build/web')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--quiet', action='store_true')
    args = ap.parse_args()
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=args.dir)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print(f'serving http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
