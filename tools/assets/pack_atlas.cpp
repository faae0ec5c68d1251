// Packs pictures onto atlas pages for the build.
//
//   marel_pack OUT_DIR PAGE_PREFIX SUFFIX PAGE_SIZE PAD INDEX PICTURE...
//   marel_pack --alone OUT_DIR PAGE OWN_FILE PAD INDEX PICTURE
//
// PAGE_SIZE is a side ("2048") or width and height ("2048x1024").
//
// Writes OUT_DIR/PAGE_PREFIX_<n>SUFFIX.png pages and the index INDEX, one
// line a picture: "<name> <page file> <x> <y> <w> <h> <vx> <vy> <vw> <vh>"
// (pixels, y down from the page's top row), the last four the part of the
// picture that shows: the box of its pixels that are not fully transparent,
// one transparent pixel wider on every side where the picture has it (so
// filtering at the box's edge samples what it did across the whole picture),
// relative to the picture; 0 0 0 0 for a picture with nothing to show. The
// renderer draws only that part, which looks the same and fills less. A
// field 1 after them says only that part is on the page (every pixel outside
// it was transparent black, so nothing is lost): x y w h then place the whole
// picture as if it were there, and the rest of that rectangle may hold
// other pictures. 0: the whole picture is on the page. A last field N (a
// whole number, 1 when left out) says the page holds the picture shrunk N
// times each way: every number before it is in the full picture's pixels,
// the page's are N of them, and the picture is drawn at its full size,
// stretched back by the GL's bilinear filtering. Pictures are packed
// along a skyline, tallest first (ties by name, so the same inputs always give
// the same pages), at the page width that needs the fewest pages and then
// covers the fewest pixels; `PAD`
// pixels apart from each other and from the page's edge; each picture's edge
// pixels are repeated into its padding, so sampling at the picture's border
// between two texels never mixes in a neighbour. Pages are cut down to what
// they use.
//
// With --alone, one big picture gets a page of its own, OUT_DIR/PAGE, and
// INDEX its one line, whichever of these the pixels allow first:
// - shrunk: when a copy shrunk 8, 4 or 2 times each way (each pixel the mean
//   of its block) and stretched back as the GL samples it (bilinear between
//   texel centres, clamped at the edges) is within kSmoothError of the
//   picture on every channel of every pixel, the page is that copy (the
//   largest factor that passes) and the line ends with the factor;
// - trimmed: when it shows clearly less than the whole (under
//   kTrimMaxShare of its pixels) and the rest is transparent black, the page
//   is the part that shows, padded by PAD only on the sides where something
//   was cut (where the part reaches the picture's own edge, clamping at the
//   page's edge samples what the whole picture did);
// - else it stays the file OWN_FILE ("<name> OWN_FILE 0 0 w h"), no page
//   written (one left from an earlier build is removed).
// Every file is written under a temporary name and renamed.
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

struct Picture {
    std::string name, path;
    int w = 0, h = 0;
    int page = 0, x = 0, y = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0; ///< the part that shows
    int sx = 0, sy = 0, sw = 0, sh = 0; ///< the part put on the page
    bool trimmed = false;
    std::vector<uint8_t> rgba;
};

/// Puts only the visible part on the page when all the rest is transparent
/// black (then nothing but its size is lost).
void chooseStoredPart(Picture& p)
{
    bool restIsEmpty = true;
    for (int y = 0; y < p.h && restIsEmpty; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (x >= p.vx && x < p.vx + p.vw && y >= p.vy && y < p.vy + p.vh) continue;
            const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4];
            if (px[0] | px[1] | px[2] | px[3]) {
                restIsEmpty = false;
                break;
            }
        }
    }
    p.trimmed = restIsEmpty;
    if (p.trimmed) {
        p.sx = p.vx, p.sy = p.vy, p.sw = p.vw, p.sh = p.vh;
    } else {
        p.sx = p.sy = 0, p.sw = p.w, p.sh = p.h;
    }
}

/// The box of pixels with alpha above 0, grown by one pixel within the picture.
void findVisiblePart(Picture& p)
{
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        p.vx = p.vy = p.vw = p.vh = 0;
        return;
    }
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(p.w - 1, x1 + 1), y1 = std::min(p.h - 1, y1 + 1);
    p.vx = x0, p.vy = y0, p.vw = x1 - x0 + 1, p.vh = y1 - y0 + 1;
}

struct Page {
    int w = 0, h = 0;
};

/// Page widths tried, in steps of this many pixels.
constexpr int kWidthStep = 64;

struct Place {
    int page = 0, x = 0, y = 0;
};

/// Where every picture goes for one page width.
struct Layout {
    bool ok = false;
    int width = 0;
    std::vector<Page> pages;
    std::vector<Place> places; ///< in the order given
    long long area() const
    {
        long long a = 0;
        for (const Page& p : pages)
            a += (long long)p.w * p.h;
        return a;
    }
};

/// Skyline packing, bottom-left: each picture (tallest first) goes where its
/// top edge ends highest up on the page (ties: leftmost), `pad` pixels from
/// its neighbours and from the page's edge; a picture that fits nowhere
/// starts the next page.
Layout layOut(const std::vector<Picture*>& order, int pageW, int pageH, int pad)
{
    Layout l;
    l.width = pageW;
    struct Segment {
        int x, w, y; ///< a stretch of the skyline: first free row below it
    };
    std::vector<Segment> sky;
    auto newPage = [&] {
        l.pages.push_back({});
        sky.assign(1, {0, pageW, 0});
    };
    newPage();
    for (const Picture* p : order) {
        const int w = p->sw + 2 * pad, h = p->sh + 2 * pad;
        if (w > pageW || h > pageH) return l;
        int bestY = -1, bestX = 0;
        size_t bestAt = 0;
        for (int attempt = 0; attempt < 2 && bestY < 0; ++attempt) {
            if (attempt == 1) newPage();
            for (size_t i = 0; i < sky.size(); ++i) {
                const int x = sky[i].x;
                if (x + w > pageW) break;
                int y = 0;
                for (size_t j = i, covered = 0; covered < size_t(w); ++j) {
                    y = std::max(y, sky[j].y);
                    covered = size_t(sky[j].x + sky[j].w - x);
                }
                if (y + h > pageH) continue;
                if (bestY < 0 || y < bestY) bestY = y, bestX = x, bestAt = i;
            }
        }
        if (bestY < 0) return l;
        // The skyline over [bestX, bestX + w) rises to bestY + h.
        std::vector<Segment> next(sky.begin(), sky.begin() + long(bestAt));
        next.push_back({bestX, w, bestY + h});
        for (size_t j = bestAt; j < sky.size(); ++j) {
            const int end = sky[j].x + sky[j].w;
            if (end <= bestX + w) continue;
            const int from = std::max(sky[j].x, bestX + w);
            next.push_back({from, end - from, sky[j].y});
        }
        sky.swap(next);
        l.places.push_back({int(l.pages.size()) - 1, bestX + pad, bestY + pad});
        Page& pg = l.pages.back();
        pg.w = std::max(pg.w, bestX + w);
        pg.h = std::max(pg.h, bestY + h);
    }
    l.ok = true;
    return l;
}

/// Shrinks a PNG losslessly in place with optipng (no shell involved). Rows
/// keep filter "none": a page then decodes two to three times faster (what
/// a scene switch waits for) than with the filters optipng would pick, and
/// with the strongest deflate it is no bigger either.
bool optimise(const std::string& path)
{
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execlp("optipng", "optipng", "-quiet", "-f0", "-zc9", "-zm8", "-zs0", "-strip", "all", path.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool writeAtomically(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    std::string tmp = path + "." + std::to_string(getpid()) + ".tmp.png";
    if (!eng::writePng(tmp, w, h, rgba) || !optimise(tmp)) {
        std::filesystem::remove(tmp);
        return false;
    }
    std::filesystem::rename(tmp, path);
    return true;
}

bool writeTextAtomically(const std::string& path, const std::string& text)
{
    std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream out(tmp);
        out << text;
        if (!out) {
            std::filesystem::remove(tmp);
            return false;
        }
    }
    std::filesystem::rename(tmp, path);
    return true;
}

/// How far (in 1/255 of full scale, on any channel of any pixel) a lone
/// picture stretched back from a shrunk copy may be from the original.
constexpr double kSmoothError = 2.0;
/// Shrink factors tried, largest first.
constexpr int kShrinkFactors[] = {8, 4, 2};
/// A lone picture is stored trimmed only when what shows covers less than
/// this share of it: a little saved is not worth a page of its own.
constexpr long long kTrimMaxShareNum = 3, kTrimMaxShareDen = 4;

/// The picture shrunk `n` times each way (its sides multiples of `n`): each
/// pixel the rounded mean of its n x n block, channel by channel.
std::vector<uint8_t> shrink(const Picture& p, int n)
{
    const int sw = p.w / n, sh = p.h / n;
    std::vector<uint8_t> out(size_t(sw) * size_t(sh) * 4);
    const int cells = n * n;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < n; ++dy) {
                    for (int dx = 0; dx < n; ++dx)
                        sum += p.rgba[((size_t(y) * n + dy) * size_t(p.w) + size_t(x) * n + dx) * 4 + c];
                }
                out[(size_t(y) * size_t(sw) + size_t(x)) * 4 + c] = uint8_t((sum + cells / 2) / cells);
            }
        }
    }
    return out;
}

/// Where a pixel of the full picture samples its copy shrunk `n` times
/// (`side` texels): the two texels around its centre and the second one's
/// weight, clamped at the edges as the GL does.
struct Tap {
    int a, b;
    double t;
};
std::vector<Tap> taps(int full, int side, int n)
{
    std::vector<Tap> out(static_cast<size_t>(full));
    for (int i = 0; i < full; ++i) {
        const double at = (i + 0.5) / n - 0.5;
        const int lo = int(std::floor(at));
        out[size_t(i)] = {std::clamp(lo, 0, side - 1), std::clamp(lo + 1, 0, side - 1), at - lo};
    }
    return out;
}

/// True when the picture drawn from `small` (shrunk `n` times) and
/// stretched back bilinearly is everywhere within kSmoothError of it.
bool stretchesBack(const Picture& p, const std::vector<uint8_t>& small, int n)
{
    const int sw = p.w / n, sh = p.h / n;
    const std::vector<Tap> xs = taps(p.w, sw, n), ys = taps(p.h, sh, n);
    auto texel = [&](int x, int y, int c) { return double(small[(size_t(y) * size_t(sw) + size_t(x)) * 4 + c]); };
    for (int y = 0; y < p.h; ++y) {
        const Tap& ty = ys[size_t(y)];
        for (int x = 0; x < p.w; ++x) {
            const Tap& tx = xs[size_t(x)];
            for (int c = 0; c < 4; ++c) {
                const double top = texel(tx.a, ty.a, c) + (texel(tx.b, ty.a, c) - texel(tx.a, ty.a, c)) * tx.t;
                const double low = texel(tx.a, ty.b, c) + (texel(tx.b, ty.b, c) - texel(tx.a, ty.b, c)) * tx.t;
                const double v = top + (low - top) * ty.t;
                if (std::abs(v - p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4 + c]) > kSmoothError) return false;
            }
        }
    }
    return true;
}

std::string indexLine(const Picture& p, const std::string& page, int x, int y, int stored)
{
    std::string line = p.name + " " + page;
    for (int v : {x, y, p.w, p.h, p.vx, p.vy, p.vw, p.vh, int(p.trimmed)})
        line.append(" ").append(std::to_string(v));
    if (stored != 1) line.append(" ").append(std::to_string(stored));
    return line.append("\n");
}

/// --alone: one big picture on a page of its own (see the top of the file).
int packAlone(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: marel_pack --alone OUT_DIR PAGE OWN_FILE PAD INDEX PICTURE\n");
        return 2;
    }
    const std::string outDir = argv[2], pageName = argv[3], ownFile = argv[4], index = argv[6];
    const int pad = std::atoi(argv[5]);
    const std::string pagePath = outDir + "/" + pageName;
    Picture p;
    p.path = argv[7];
    p.name = std::filesystem::path(p.path).filename().string();
    if (pad < 0 || !eng::decodePng(p.path, p.w, p.h, p.rgba)) {
        std::fprintf(stderr, "marel_pack: cannot read %s\n", p.path.c_str());
        return 1;
    }
    findVisiblePart(p);
    chooseStoredPart(p);
    std::string line;
    for (int n : kShrinkFactors) {
        if (p.w % n != 0 || p.h % n != 0) continue;
        std::vector<uint8_t> small = shrink(p, n);
        if (!stretchesBack(p, small, n)) continue;
        if (!writeAtomically(pagePath, p.w / n, p.h / n, small)) {
            std::fprintf(stderr, "marel_pack: cannot write %s\n", pagePath.c_str());
            return 1;
        }
        p.trimmed = false; // all of it is on the page, only smaller
        line = indexLine(p, pageName, 0, 0, n);
        break;
    }
    const long long shown = (long long)p.vw * p.vh, all = (long long)p.w * p.h;
    if (line.empty() && p.trimmed && shown > 0 && shown * kTrimMaxShareDen < all * kTrimMaxShareNum) {
        // Padding only where the cut is: the part's edge pixels repeated.
        const int left = p.vx > 0 ? pad : 0, top = p.vy > 0 ? pad : 0;
        const int right = p.vx + p.vw < p.w ? pad : 0, bottom = p.vy + p.vh < p.h ? pad : 0;
        const int pw = p.vw + left + right, ph = p.vh + top + bottom;
        std::vector<uint8_t> px(size_t(pw) * size_t(ph) * 4);
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                const int sx = p.vx + std::clamp(x - left, 0, p.vw - 1), sy = p.vy + std::clamp(y - top, 0, p.vh - 1);
                const uint8_t* s = &p.rgba[(size_t(sy) * size_t(p.w) + size_t(sx)) * 4];
                std::copy(s, s + 4, &px[(size_t(y) * size_t(pw) + size_t(x)) * 4]);
            }
        }
        if (!writeAtomically(pagePath, pw, ph, px)) {
            std::fprintf(stderr, "marel_pack: cannot write %s\n", pagePath.c_str());
            return 1;
        }
        line = indexLine(p, pageName, left - p.vx, top - p.vy, 1);
    }
    if (line.empty()) {
        std::error_code ec;
        std::filesystem::remove(pagePath, ec); // from a build when the picture was otherwise
        line = p.name + " " + ownFile + " 0 0 " + std::to_string(p.w) + " " + std::to_string(p.h) + "\n";
    }
    if (!writeTextAtomically(index, line)) {
        std::fprintf(stderr, "marel_pack: cannot write %s\n", index.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--alone") == 0) return packAlone(argc, argv);
    if (argc < 8) {
        std::fprintf(stderr, "usage: marel_pack OUT_DIR PAGE_PREFIX SUFFIX PAGE_SIZE PAD INDEX PICTURE...\n");
        return 2;
    }
    const std::string outDir = argv[1], prefix = argv[2], suffix = argv[3], index = argv[6];
    // PAGE_SIZE: "2048" (square) or "2048x1024".
    const int pad = std::atoi(argv[5]);
    int pageW = std::atoi(argv[4]), pageH = pageW;
    if (const char* by = std::strchr(argv[4], 'x')) pageH = std::atoi(by + 1);
    std::vector<Picture> pics;
    for (int i = 7; i < argc; ++i) {
        Picture p;
        p.path = argv[i];
        p.name = std::filesystem::path(p.path).filename().string();
        if (!eng::decodePng(p.path, p.w, p.h, p.rgba)) {
            std::fprintf(stderr, "marel_pack: cannot read %s\n", p.path.c_str());
            return 1;
        }
        if (p.w + 2 * pad > pageW || p.h + 2 * pad > pageH) {
            std::fprintf(stderr, "marel_pack: %s (%dx%d) does not fit a %dx%d page\n", p.name.c_str(), p.w, p.h, pageW,
                         pageH);
            return 1;
        }
        findVisiblePart(p);
        chooseStoredPart(p);
        pics.push_back(std::move(p));
    }
    std::vector<Picture*> order;
    order.reserve(pics.size());
    for (Picture& p : pics)
        order.push_back(&p);
    std::sort(order.begin(), order.end(),
              [](const Picture* a, const Picture* b) { return a->sh != b->sh ? a->sh > b->sh : a->name < b->name; });

    // Every page width from the full side down in steps is tried; the one
    // with the fewest pages wins (each page costs a draw call wherever it is
    // used), then the one whose pages cover the fewest pixels, then the
    // wider: a scene with a few pictures gets a small page rather than a
    // strip of the full width with room left under its short pictures.
    Layout best;
    for (int w = pageW; w >= kWidthStep; w -= kWidthStep) {
        Layout l = layOut(order, w, pageH, pad);
        if (!l.ok) break; // narrower still: some picture no longer fits at all
        const auto cost = [](const Layout& x) { return std::make_tuple(x.pages.size(), x.area(), -x.width); };
        if (!best.ok || cost(l) < cost(best)) best = std::move(l);
    }
    if (!best.ok) {
        std::fprintf(stderr, "marel_pack: the pictures do not fit %dx%d pages\n", pageW, pageH);
        return 1;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->page = best.places[i].page;
        order[i]->x = best.places[i].x; // where the stored part goes
        order[i]->y = best.places[i].y;
    }
    const std::vector<Page>& pages = best.pages;
    auto pageFile = [&](int n) { return prefix + "_" + std::to_string(n) + suffix + ".png"; };

    std::string indexText;
    for (size_t n = 0; n < pages.size(); ++n) {
        const Page& pg = pages[n];
        std::vector<uint8_t> px(size_t(pg.w) * size_t(pg.h) * 4, 0);
        for (const Picture& p : pics) {
            if (p.page != int(n)) continue;
            // The picture and its padding, each padding pixel a copy of the
            // nearest edge pixel.
            if (p.sw == 0 || p.sh == 0) continue;
            for (int dy = -pad; dy < p.sh + pad; ++dy) {
                for (int dx = -pad; dx < p.sw + pad; ++dx) {
                    int sx = p.sx + std::clamp(dx, 0, p.sw - 1), sy = p.sy + std::clamp(dy, 0, p.sh - 1);
                    const uint8_t* s = &p.rgba[(size_t(sy) * size_t(p.w) + size_t(sx)) * 4];
                    uint8_t* d = &px[(size_t(p.y + dy) * size_t(pg.w) + size_t(p.x + dx)) * 4];
                    std::copy(s, s + 4, d);
                }
            }
        }
        const std::string file = pageFile(int(n));
        if (!writeAtomically(std::string(outDir).append("/").append(file), pg.w, pg.h, px)) {
            std::fprintf(stderr, "marel_pack: cannot write %s/%s\n", outDir.c_str(), file.c_str());
            return 1;
        }
        std::printf("%s/%s\n", outDir.c_str(), file.c_str());
    }
    std::vector<const Picture*> byName;
    byName.reserve(pics.size());
    for (const Picture& p : pics)
        byName.push_back(&p);
    std::sort(byName.begin(), byName.end(), [](const Picture* a, const Picture* b) { return a->name < b->name; });
    for (const Picture* p : byName) {
        // The whole picture's place, as if all of it were on the page.
        indexText += indexLine(*p, pageFile(p->page), p->x - p->sx, p->y - p->sy, 1);
    }
    if (!writeTextAtomically(index, indexText)) {
        std::fprintf(stderr, "marel_pack: cannot write %s\n", index.c_str());
        return 1;
    }
    return 0;
}
