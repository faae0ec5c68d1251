"""The program's icon: the title's first letter, as the title screen draws it,
on a rounded tile of the title's sea, with one of its gold stars. Square and
drawn at 256; the packaging rasterises it at each icon size (it is no game
picture, hence the leading underscore: the asset manifest skips it)."""

import common as c

BOOK = c.Book()
SIZE = 256


def icon():
    s = SIZE
    out = c.lin_grad("sea", [(0, "#b8f0ff"), (0.55, "#5cc6e6"), (1, "#2f8fc4")])
    out += c.rect(8, 8, s - 16, s - 16, "url(#sea)", rx=48, stroke=c.OUTLINE, sw=10)
    out += c.ellipse(s / 2, s * 0.56, s * 0.38, s * 0.3, "#ffffff", sw=0, opacity=0.35)
    # the "M" of the title word: the same colour, outline and white rim
    size = 200
    out += c.text(s / 2, s * 0.78, "M", size, "#ff6f91", stroke=c.OUTLINE, sw=size * 0.14, family="DejaVu Sans")
    out += c.text(s / 2, s * 0.78, "M", size, "none", stroke="#ffffff", sw=size * 0.03, family="DejaVu Sans",
                  opacity=0.5)
    out += c.path(c.star_path(s * 0.8, s * 0.2, 30, 13.5), c.GOLD, stroke=c.OUTLINE, sw=5)
    return out


BOOK.add("marel.png", SIZE, SIZE, icon)
