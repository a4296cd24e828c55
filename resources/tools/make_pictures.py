#!/usr/bin/env python3
"""Writes the client's pictures as SVG sources and the resource lists that embed them.

Every picture is one row of PICTURES: its resource path (without extension), its
size in pixels, a drawing function and the state variants it needs. A drawing
function gets the state ("normal", "hover", "pressed" or "selected") and returns SVG markup.
Add a row (and, when needed, a drawing function) to extend the set, then run:

    python3 resources/tools/make_pictures.py [OUTPUT_ROOT]

OUTPUT_ROOT defaults to resources/; a test writes into a scratch folder and
compares with the committed files. Outputs, all committed: resources/pictures/<folder>/<name>.svg, resources/skins/*.svg,
resources/data/Theme/*.svg, and the resource lists resources/pictures.qrc and
resources/skins.qrc (aliases without extension, so ":/common/checkbox" names a picture).
Python standard library only.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)

# One palette for the whole client: dark-blue chrome, light work surfaces, one accent.
NAVY_DEEP = "#0c1a2c"
NAVY = "#16304f"          # theme colour (title strips), also in Theme/tc.ini
NAVY_LIGHT = "#24507f"
ACCENT = "#1e9bf0"
ACCENT_DARK = "#1273b6"
INK = "#34506e"           # line icons on light surfaces
INK_MUTED = "#93a4b6"     # disabled / offline
INK_ON_DARK = "#d5e1ee"   # line icons on the dark chrome
LINE = "#c3ced9"          # tree branch lines
WHITE = "#ffffff"
RECORD_RED = "#e0433a"    # a recording in progress reads as red everywhere

# Line icons on a selected table row: the green selection of the tables reads
# only a light picture, as it does the row's white text.
SELECTED_INK = WHITE

STROKE = 1.6


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def stroke_attrs(color, width=STROKE):
    return (f'fill="none" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"')


def ink_for(state, on_dark=False):
    if state == "selected":
        return SELECTED_INK
    if state == "hover":
        return ACCENT
    if state == "pressed":
        return ACCENT_DARK
    return INK_ON_DARK if on_dark else INK


def centred(width, height, glyph, size=16):
    """Places a 16x16 glyph in the middle of a larger canvas."""
    dx = (width - size) / 2
    dy = (height - size) / 2
    return f'<g transform="translate({dx:g},{dy:g})">{glyph}</g>'


# ---- glyphs drawn in a 16x16 box -------------------------------------------------

def glyph_check(color):
    return f'<polyline points="4,8.3 6.8,11 12,5.2" {stroke_attrs(color, 1.8)}/>'


def glyph_close(color):
    return f'<path d="M4.5,4.5 L11.5,11.5 M11.5,4.5 L4.5,11.5" {stroke_attrs(color, 1.8)}/>'


def glyph_min(color):
    return f'<path d="M3.5,11.5 L12.5,11.5" {stroke_attrs(color, 1.8)}/>'


def glyph_max(color):
    return f'<rect x="3.5" y="3.5" width="9" height="9" rx="1" {stroke_attrs(color)}/>'


def glyph_normal(color):
    return (f'<rect x="3.5" y="5.5" width="7" height="7" rx="1" {stroke_attrs(color)}/>'
            f'<path d="M5.5,3.5 L12.5,3.5 L12.5,10.5" {stroke_attrs(color)}/>')


def glyph_return(color):
    # back into the main window: an arrow into a frame
    return (f'<path d="M6.5,3.5 L12.5,3.5 L12.5,12.5 L6.5,12.5" {stroke_attrs(color)}/>'
            f'<path d="M2.5,8 L9.5,8 M6.5,5 L9.5,8 L6.5,11" {stroke_attrs(color)}/>')


def glyph_dragout(color):
    # out of the main window: an arrow leaving a frame
    return (f'<path d="M9.5,3.5 L3.5,3.5 L3.5,12.5 L9.5,12.5" {stroke_attrs(color)}/>'
            f'<path d="M6.5,8 L13.5,8 M10.5,5 L13.5,8 L10.5,11" {stroke_attrs(color)}/>')


def glyph_skin(color):
    return (f'<path d="M5,3 L3,5 L4.5,7 L5,6.5 L5,13 L11,13 L11,6.5 L11.5,7 L13,5 L11,3 '
            f'C10,4.4 6,4.4 5,3 Z" {stroke_attrs(color, 1.4)}/>')


def glyph_user(color):
    return (f'<circle cx="8" cy="5.5" r="2.6" {stroke_attrs(color)}/>'
            f'<path d="M3,13.2 C3.6,10.2 5.6,9 8,9 C10.4,9 12.4,10.2 13,13.2" {stroke_attrs(color)}/>')


def glyph_lock(color):
    return (f'<rect x="3.5" y="7.5" width="9" height="6" rx="1" {stroke_attrs(color)}/>'
            f'<path d="M5.5,7.5 L5.5,5.5 C5.5,2.5 10.5,2.5 10.5,5.5 L10.5,7.5" {stroke_attrs(color)}/>'
            f'<circle cx="8" cy="10.5" r="0.9" fill="{color}"/>')


def glyph_help(color):
    return (f'<circle cx="8" cy="8" r="5.8" {stroke_attrs(color)}/>'
            f'<path d="M6.2,6.4 C6.2,4.2 9.8,4.2 9.8,6.3 C9.8,7.8 8,7.8 8,9.4" {stroke_attrs(color)}/>'
            f'<circle cx="8" cy="11.5" r="0.9" fill="{color}"/>')


def glyph_sound(color, muted=False):
    body = (f'<path d="M2.5,6 L5,6 L8.5,3 L8.5,13 L5,10 L2.5,10 Z" {stroke_attrs(color, 1.4)}/>')
    if muted:
        body += f'<path d="M10.5,6 L14,10 M14,6 L10.5,10" {stroke_attrs(color, 1.4)}/>'
    else:
        body += (f'<path d="M10.5,5.8 C11.6,7 11.6,9 10.5,10.2" {stroke_attrs(color, 1.4)}/>'
                 f'<path d="M12.3,4 C14.3,6.2 14.3,9.8 12.3,12" {stroke_attrs(color, 1.4)}/>')
    return body


def glyph_plus_circle(color, filled=False):
    if filled:
        return (f'<circle cx="8" cy="8" r="6.6" fill="{color}"/>'
                f'<path d="M8,4.8 L8,11.2 M4.8,8 L11.2,8" {stroke_attrs(WHITE, 1.8)}/>')
    return (f'<circle cx="8" cy="8" r="6.2" {stroke_attrs(color)}/>'
            f'<path d="M8,5 L8,11 M5,8 L11,8" {stroke_attrs(color)}/>')


def glyph_trash(color):
    return (f'<path d="M2.8,4.5 L13.2,4.5 M6,4.5 L6,2.8 L10,2.8 L10,4.5" {stroke_attrs(color, 1.5)}/>'
            f'<path d="M4.2,4.5 L4.9,13.3 L11.1,13.3 L11.8,4.5" {stroke_attrs(color, 1.5)}/>'
            f'<path d="M6.8,7 L6.8,11 M9.2,7 L9.2,11" {stroke_attrs(color, 1.3)}/>')


def glyph_pencil(color):
    return (f'<path d="M3,13 L3.6,10.2 L10.6,3.2 L12.8,5.4 L5.8,12.4 Z" {stroke_attrs(color, 1.5)}/>'
            f'<path d="M9.2,4.6 L11.4,6.8 M3,13 L13,13" {stroke_attrs(color, 1.3)}/>')


def glyph_gear(color):
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        x1, y1 = 8 + 4.6 * math.cos(a), 8 + 4.6 * math.sin(a)
        x2, y2 = 8 + 6.6 * math.cos(a), 8 + 6.6 * math.sin(a)
        teeth.append(f"M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}")
    return (f'<circle cx="8" cy="8" r="4.4" {stroke_attrs(color, 1.5)}/>'
            f'<circle cx="8" cy="8" r="1.7" {stroke_attrs(color, 1.4)}/>'
            f'<path d="{" ".join(teeth)}" {stroke_attrs(color, 2.0)}/>')


def glyph_chevron(color, direction, width=STROKE):
    paths = {
        "right": "M6,3.5 L10.5,8 L6,12.5",
        "left": "M10,3.5 L5.5,8 L10,12.5",
        "up": "M3.5,10 L8,5.5 L12.5,10",
        "down": "M3.5,6 L8,10.5 L12.5,6",
    }
    return f'<path d="{paths[direction]}" {stroke_attrs(color, width)}/>'


def glyph_magnifier(color):
    return (f'<circle cx="7" cy="7" r="4.4" {stroke_attrs(color)}/>'
            f'<path d="M10.3,10.3 L13.5,13.5" {stroke_attrs(color, 1.9)}/>')


def glyph_undo(color):
    return (f'<path d="M5.5,3.5 L2.5,6.5 L5.5,9.5" {stroke_attrs(color)}/>'
            f'<path d="M2.8,6.5 L10,6.5 C12.2,6.5 13.5,8 13.5,9.8 C13.5,11.6 12.2,13 10,13 L6.5,13" '
            f'{stroke_attrs(color)}/>')


def glyph_folder(color, dashed=False):
    dash = ' stroke-dasharray="2,1.6"' if dashed else ''
    return (f'<path d="M1.8,4 L6.2,4 L7.6,5.6 L14.2,5.6 L14.2,12.8 L1.8,12.8 Z" '
            f'{stroke_attrs(color, 1.4)}{dash}/>'
            f'<path d="M1.8,7.4 L14.2,7.4" {stroke_attrs(color, 1.2)}{dash}/>')


def glyph_camera(color, slash=False, fill=None):
    body = ''
    if fill:
        body += f'<rect x="1.8" y="4.6" width="9" height="6.8" rx="1.2" fill="{fill}"/>'
    body += (f'<rect x="1.8" y="4.6" width="9" height="6.8" rx="1.2" {stroke_attrs(color, 1.4)}/>'
             f'<path d="M10.8,7 L14.2,5.2 L14.2,10.8 L10.8,9" {stroke_attrs(color, 1.4)}/>')
    if slash:
        body += f'<path d="M2,2.5 L14,13.5" {stroke_attrs(color, 1.4)}/>'
    return body


def glyph_play_channel():
    return (glyph_camera(ACCENT, fill="#d9eefc") +
            f'<path d="M5.2,6.3 L8.4,8 L5.2,9.7 Z" fill="{ACCENT}" stroke="{ACCENT}" '
            f'stroke-width="0.8" stroke-linejoin="round"/>')


def glyph_record():
    return (f'<circle cx="8" cy="8" r="5.6" {stroke_attrs(RECORD_RED, 1.4)}/>'
            f'<circle cx="8" cy="8" r="3" fill="{RECORD_RED}"/>')


def glyph_microphone(color):
    return (f'<rect x="6" y="2.2" width="4" height="7.4" rx="2" {stroke_attrs(color, 1.4)}/>'
            f'<path d="M3.8,7.6 C3.8,13 12.2,13 12.2,7.6 M8,11.9 L8,14 M5.8,14 L10.2,14" '
            f'{stroke_attrs(color, 1.4)}/>')


def glyph_dome(color):
    return (f'<path d="M2.5,4.5 L13.5,4.5" {stroke_attrs(color, 1.5)}/>'
            f'<path d="M3.6,4.5 C3.6,11.8 12.4,11.8 12.4,4.5" {stroke_attrs(color, 1.4)}/>'
            f'<circle cx="8" cy="7.6" r="1.6" {stroke_attrs(color, 1.3)}/>')


def glyph_recorder(color):
    return (f'<rect x="1.8" y="4.8" width="12.4" height="6.4" rx="1" {stroke_attrs(color, 1.4)}/>'
            f'<circle cx="4.6" cy="8" r="0.9" fill="{color}"/>'
            f'<circle cx="7" cy="8" r="0.9" fill="{color}"/>'
            f'<path d="M9.4,8 L12,8 M3.5,12.8 L3.5,11.2 M12.5,12.8 L12.5,11.2" {stroke_attrs(color, 1.3)}/>')


def glyph_attention(color):
    return (f'<path d="M18,4 L33,31 L3,31 Z" {stroke_attrs(color, 2.2)}/>'
            f'<path d="M18,13 L18,22" {stroke_attrs(color, 2.6)}/>'
            f'<circle cx="18" cy="26.3" r="1.6" fill="{color}"/>')


# ---- drawings: state -> SVG ------------------------------------------------------

def checkbox(kind):
    def draw(state):
        if kind == "unchecked":
            return svg(16, 16, f'<rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="{WHITE}" '
                               f'stroke="#7f94a9" stroke-width="1.2"/>')
        if kind == "checked":
            return svg(16, 16, f'<rect x="1" y="1" width="14" height="14" rx="2.8" fill="{ACCENT}"/>'
                               + glyph_check(WHITE))
        return svg(16, 16, f'<rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="{WHITE}" '
                           f'stroke="{ACCENT}" stroke-width="1.2"/>'
                           f'<rect x="4.5" y="7" width="7" height="2" rx="1" fill="{ACCENT}"/>')
    return draw


def scroll_arrow(direction):
    def draw(state):
        color = ACCENT if state == "hover" else "#7f94a9"
        d = "M1.5,3 L4,5.8 L6.5,3" if direction == "down" else "M1.5,6 L4,3.2 L6.5,6"
        return svg(8, 9, f'<path d="{d}" {stroke_attrs(color, 1.5)}/>')
    return draw


def branch(kind):
    # Branch lines stretched over the tree's indentation column (border-image).
    def draw(state):
        parts = {
            "vline": "M10.5,0 L10.5,20",
            "more": "M10.5,0 L10.5,20 M10.5,10.5 L20,10.5",
            "end": "M10.5,0 L10.5,10.5 L20,10.5",
        }
        return svg(20, 20, f'<path d="{parts[kind]}" fill="none" stroke="{LINE}" stroke-width="1"/>')
    return draw


def expander(direction):
    def draw(state):
        return svg(12, 12, f'<g transform="translate(-2,-2)">{glyph_chevron(INK, direction, 1.6)}</g>')
    return draw


def icon16(glyph, on_dark=False):
    def draw(state):
        return svg(16, 16, glyph(ink_for(state, on_dark)))
    return draw


def fixed16(markup):
    def draw(state):
        return svg(16, 16, markup)
    return draw


def edit_button(glyph):
    # Fills the 35-pixel button at the right end of a line edit; drawn from its top-left.
    def draw(state):
        color = ACCENT if state == "hover" else INK
        return svg(35, 24, centred(35, 24, glyph(color)))
    return draw


def arrow_button(direction):
    def draw(state):
        if state == "normal":
            ring, fill, mark = "#9fb2c5", WHITE, INK
        elif state == "hover":
            ring, fill, mark = ACCENT, WHITE, ACCENT
        else:
            ring, fill, mark = ACCENT_DARK, ACCENT_DARK, WHITE
        return svg(24, 24, f'<circle cx="12" cy="12" r="10.6" fill="{fill}" stroke="{ring}" stroke-width="1.4"/>'
                           + centred(24, 24, glyph_chevron(mark, direction, 1.8)))
    return draw


def toggle(on):
    def draw(state):
        track = ACCENT if on else "#b9c6d3"
        knob_x = 26 if on else 12
        return svg(38, 24, f'<rect x="2" y="3" width="34" height="18" rx="9" fill="{track}"/>'
                           f'<circle cx="{knob_x}" cy="12" r="7" fill="{WHITE}"/>')
    return draw


def busy_frame(index):
    # Twelve dots on a ring; the lit one walks clockwise from twelve o'clock.
    def draw(state):
        body = [f'<circle cx="33" cy="33" r="33" fill="{NAVY_DEEP}" fill-opacity="0.82"/>']
        for k in range(12):
            age = (index - 1 - k) % 12
            opacity = max(0.16, 1.0 - age * 0.2)
            radius = 3.6 if age == 0 else 3.0
            a = math.radians(k * 30 - 90)
            x, y = 33 + 19 * math.cos(a), 33 + 19 * math.sin(a)
            body.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{radius}" fill="{ACCENT}" '
                        f'fill-opacity="{opacity:.2f}"/>')
        return svg(66, 66, "\n".join(body))
    return draw


def title_button(glyph, on_skin=False):
    # 40x30 title-bar buttons: light glyph on the dark strip (or over a skin picture).
    def draw(state):
        back = ''
        if state == "hover":
            back = f'<rect width="40" height="30" fill="{WHITE}" fill-opacity="0.14"/>'
        elif state == "pressed":
            back = f'<rect width="40" height="30" fill="{ACCENT_DARK}"/>'
        shade = ''
        if on_skin:
            shade = f'<g transform="translate(12.5,7.5)" opacity="0.35">{glyph("#000000")}</g>'
        color = WHITE if state != "normal" else INK_ON_DARK
        return svg(40, 30, back + shade + centred(40, 30, glyph(color)))
    return draw


def dialog_close(state):
    color = {"normal": "#5d7189", "hover": ACCENT, "pressed": ACCENT_DARK}[state]
    return svg(16, 16, glyph_close(color))


def sound_button(muted):
    def draw(state):
        return svg(16, 16, glyph_sound(INK, muted))
    return draw


def attention(state):
    return svg(36, 36, glyph_attention(ACCENT))


def shadow(state):
    # Nine-slice source of the message box border: 5 px at the sides, 3 at the top,
    # 7 at the bottom, fading out towards the outer edge. The centre is never drawn.
    w, h, left, top, bottom = 210, 143, 5, 3, 7
    dark = "#000000"
    body = [
        '<defs>',
        f'<linearGradient id="l" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{dark}" stop-opacity="0"/>'
        f'<stop offset="1" stop-color="{dark}" stop-opacity="0.28"/></linearGradient>',
        f'<linearGradient id="r" x1="1" y1="0" x2="0" y2="0"><stop offset="0" stop-color="{dark}" stop-opacity="0"/>'
        f'<stop offset="1" stop-color="{dark}" stop-opacity="0.28"/></linearGradient>',
        f'<linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{dark}" stop-opacity="0"/>'
        f'<stop offset="1" stop-color="{dark}" stop-opacity="0.22"/></linearGradient>',
        f'<linearGradient id="b" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="{dark}" stop-opacity="0"/>'
        f'<stop offset="1" stop-color="{dark}" stop-opacity="0.34"/></linearGradient>',
        '</defs>',
        f'<rect x="0" y="{top}" width="{left}" height="{h - top - bottom}" fill="url(#l)"/>',
        f'<rect x="{w - left}" y="{top}" width="{left}" height="{h - top - bottom}" fill="url(#r)"/>',
        f'<rect x="{left}" y="0" width="{w - 2 * left}" height="{top}" fill="url(#t)"/>',
        f'<rect x="{left}" y="{h - bottom}" width="{w - 2 * left}" height="{bottom}" fill="url(#b)"/>',
        # corners: a softer quarter of each adjoining edge
        f'<rect x="0" y="0" width="{left}" height="{top}" fill="{dark}" fill-opacity="0.08"/>',
        f'<rect x="{w - left}" y="0" width="{left}" height="{top}" fill="{dark}" fill-opacity="0.08"/>',
        f'<rect x="0" y="{h - bottom}" width="{left}" height="{bottom}" fill="{dark}" fill-opacity="0.12"/>',
        f'<rect x="{w - left}" y="{h - bottom}" width="{left}" height="{bottom}" fill="{dark}" fill-opacity="0.12"/>',
    ]
    return svg(w, h, "\n".join(body))


# ---- skins: 1920x1080 backgrounds -------------------------------------------------

def skin(index):
    def draw(state):
        w, h = 1920, 1080
        body = []
        if index == 1:
            body.append(f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                        f'<stop offset="0" stop-color="{NAVY_LIGHT}"/><stop offset="1" stop-color="{NAVY_DEEP}"/>'
                        f'</linearGradient></defs><rect width="{w}" height="{h}" fill="url(#g)"/>')
        elif index == 2:
            body.append('<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
                        '<stop offset="0" stop-color="#0f3b57"/><stop offset="1" stop-color="#0a1b2b"/>'
                        f'</linearGradient></defs><rect width="{w}" height="{h}" fill="url(#g)"/>')
            grid = [f"M{x},0 L{x},{h}" for x in range(0, w + 1, 64)]
            grid += [f"M0,{y} L{w},{y}" for y in range(0, h + 1, 64)]
            body.append(f'<path d="{" ".join(grid)}" fill="none" stroke="#5fb8f0" stroke-opacity="0.08" '
                        f'stroke-width="1"/>')
        elif index == 3:
            body.append('<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
                        '<stop offset="0" stop-color="#1a2533"/><stop offset="1" stop-color="#243447"/>'
                        f'</linearGradient></defs><rect width="{w}" height="{h}" fill="url(#g)"/>')
            dots = []
            for row, y in enumerate(range(20, h, 40)):
                offset = 20 if row % 2 else 0
                for x in range(offset, w + 1, 40):
                    dots.append(f'<circle cx="{x}" cy="{y}" r="1.6"/>')
            body.append(f'<g fill="{ACCENT}" fill-opacity="0.14">' + "".join(dots) + '</g>')
        else:
            body.append(f'<rect width="{w}" height="{h}" fill="#08121f"/>'
                        f'<defs><radialGradient id="g" cx="0.7" cy="0.3" r="0.8">'
                        f'<stop offset="0" stop-color="{ACCENT}" stop-opacity="0.35"/>'
                        f'<stop offset="1" stop-color="{ACCENT}" stop-opacity="0"/></radialGradient></defs>'
                        f'<rect width="{w}" height="{h}" fill="url(#g)"/>')
            lines = [f"M0,{y} L{w},{y}" for y in range(0, h, 6)]
            body.append(f'<path d="{" ".join(lines)}" fill="none" stroke="#000000" stroke-opacity="0.18" '
                        f'stroke-width="2"/>')
        return svg(w, h, "\n".join(body))
    return draw


# ---- theme pictures (data folder, named by Theme/tc.ini) --------------------------

def logo(on_skin):
    def draw(state):
        text = WHITE
        mark = ACCENT
        shade = '<rect width="200" height="40" fill="none"/>'
        return svg(200, 40, shade +
                   f'<g transform="translate(6,6) scale(1.75)">{glyph_dome(mark)}</g>'
                   f'<text x="42" y="27" font-family="WenQuanYi Micro Hei, sans-serif" font-size="20" '
                   f'font-weight="bold" fill="{text}" letter-spacing="2">TALVEX</text>')
    return draw


def splash(language):
    def draw(state):
        w, h = 450, 280
        title = "视频监控客户端" if language == "zh_CN" else "Video Surveillance Client"
        body = [
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{NAVY_LIGHT}"/>'
            f'<stop offset="1" stop-color="{NAVY_DEEP}"/></linearGradient></defs>',
            f'<rect width="{w}" height="{h}" fill="url(#g)"/>',
            f'<g transform="translate(67,52) scale(2.6)">{glyph_dome(ACCENT)}</g>',
            f'<text x="118" y="80" font-family="WenQuanYi Micro Hei, sans-serif" font-size="30" font-weight="bold" '
            f'fill="{WHITE}" letter-spacing="3">TALVEX</text>',
            f'<text x="118" y="104" font-family="WenQuanYi Micro Hei, sans-serif" font-size="14" '
            f'fill="{INK_ON_DARK}">{title}</text>',
            # the track under the progress bar (the bar runs from x 67 to 383 at y 163)
            f'<rect x="66" y="162" width="318" height="11" rx="5.5" fill="{NAVY_DEEP}" stroke="{NAVY_LIGHT}"/>',
            f'<rect x="0" y="{h - 4}" width="{w}" height="4" fill="{ACCENT}"/>',
        ]
        return svg(w, h, "\n".join(body))
    return draw


def bar_piece(kind):
    def draw(state):
        if kind == "left":
            return svg(10, 8, f'<path d="M4,0 L10,0 L10,8 L4,8 A4,4 0 0 1 4,0 Z" fill="{ACCENT}"/>')
        if kind == "right":
            return svg(10, 8, f'<path d="M0,0 L6,0 A4,4 0 0 1 6,8 L0,8 Z" fill="{ACCENT}"/>')
        return svg(5, 8, f'<rect width="5" height="8" fill="{ACCENT}"/>')
    return draw


# ---- the table ---------------------------------------------------------------------
# (resource path, drawing, variant suffixes); "_hover" maps to the hover state,
# "_selected" to the selected one, every other suffix ("_pressed", "_press",
# "-hover", "-pressed") to the hover or pressed one.

HOVER_PRESSED = ("_hover", "_pressed")
HOVER_PRESS = ("_hover", "_press")
# The row buttons of the tables also stand on the row's selection.
ROW_BUTTON = HOVER_PRESS + ("_selected",)

PICTURES = [
    ("common/checkbox", checkbox("unchecked"), ()),
    ("common/checkbox_checked", checkbox("checked"), ()),
    ("common/checkbox_indeterm", checkbox("partial"), ()),
    ("common/up", scroll_arrow("up"), ("_hover",)),
    ("common/down", scroll_arrow("down"), ("_hover",)),

    ("deviceTree/vline", branch("vline"), ()),
    ("deviceTree/more", branch("more"), ()),
    ("deviceTree/end", branch("end"), ()),
    ("deviceTree/closed", expander("right"), ()),
    ("deviceTree/open", expander("down"), ()),
    ("deviceTree/search", edit_button(glyph_magnifier), ("_hover",)),
    ("deviceTree/return", edit_button(glyph_undo), ("_hover",)),
    ("deviceTree/group", icon16(glyph_folder), ()),
    ("deviceTree/group_empty", fixed16(glyph_folder(INK_MUTED, dashed=True)), ()),
    ("deviceTree/channel", icon16(glyph_camera), ()),
    ("deviceTree/channel_offline", fixed16(glyph_camera(INK_MUTED, slash=True)), ()),
    ("deviceTree/play", fixed16(glyph_play_channel()), ()),
    ("deviceTree/record", fixed16(glyph_record()), ()),
    ("deviceTree/istalk", fixed16(glyph_microphone(ACCENT)), ()),
    ("deviceTree/device", icon16(glyph_dome), ()),
    ("deviceTree/device_dvr", icon16(glyph_recorder), ()),

    ("resourceManage/delete", icon16(glyph_trash), ROW_BUTTON),
    ("resourceManage/modify", icon16(glyph_pencil), ROW_BUTTON),
    ("resourceManage/setting", icon16(glyph_gear), ROW_BUTTON),
    ("resourceManage/right", arrow_button("right"), HOVER_PRESS),
    ("resourceManage/left", arrow_button("left"), HOVER_PRESS),
    ("resourceManage/switch_up", icon16(lambda c: glyph_chevron(c, "up")), ()),
    ("resourceManage/switch_down", icon16(lambda c: glyph_chevron(c, "down")), ()),

    ("pointPatro/add", fixed16(glyph_plus_circle(ACCENT, filled=True)), ()),
    ("pointPatro/add_hover", fixed16(glyph_plus_circle(INK)), ()),

    ("planConfig/switch_off", toggle(False), ()),
    ("planConfig/switch_on", toggle(True), ()),

    ("icon/attention", attention, ()),
    ("background/shadow", shadow, ()),

    ("sysButton/exit", dialog_close, ("-hover", "-pressed")),
    ("sysButton/sound", sound_button(False), ()),
    ("sysButton/close-sound", sound_button(True), ()),
]

for index in range(1, 13):
    PICTURES.append((f"busyWidget/dot{index}", busy_frame(index), ()))

TITLE_GLYPHS = {
    "close": glyph_close, "min": glyph_min, "max": glyph_max, "return": glyph_normal,
    "returntowidget": glyph_return, "skin": glyph_skin, "user": glyph_user, "lock": glyph_lock,
    "help": glyph_help,
}
for name, glyph in TITLE_GLYPHS.items():
    PICTURES.append((f"sysButton/{name}", title_button(glyph), HOVER_PRESSED))

SKIN_TITLE_GLYPHS = {
    "max": glyph_max, "normal": glyph_normal, "dragreturn": glyph_dragout, "min": glyph_min,
    "skin": glyph_skin, "user": glyph_user, "lock": glyph_lock, "help": glyph_help,
}
for name, glyph in SKIN_TITLE_GLYPHS.items():
    PICTURES.append((f"skin_sysButton/{name}", title_button(glyph, on_skin=True), HOVER_PRESSED))

# Each area draws its own pictures in a module "<area>_pictures.py" beside this
# one, offering rows(make_pictures) -> list of rows; every such module takes part.
import importlib  # noqa: E402
for _module_file in sorted(os.listdir(HERE)):
    if _module_file.endswith("_pictures.py") and _module_file != "make_pictures.py":
        _module = importlib.import_module(_module_file[:-3])
        PICTURES.extend(_module.rows(sys.modules[__name__]))

SKINS = [(f"skin/skin_{i}", skin(i)) for i in range(1, 5)]

THEME_FILES = [
    ("logo", logo(False)),
    ("skinlogo", logo(True)),
    ("progress_main_en", splash("en")),
    ("progress_main_zh_CN", splash("zh_CN")),
    ("progress_bar_left", bar_piece("left")),
    ("progress_bar_center", bar_piece("center")),
    ("progress_bar_right", bar_piece("right")),
]


def state_of(suffix):
    if "selected" in suffix:
        return "selected"
    return "hover" if "hover" in suffix else "pressed"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def qrc(entries):
    lines = ['<!DOCTYPE RCC><RCC version="1.0">']
    prefixes = {}
    for alias, file in entries:
        prefix, name = alias.split("/", 1)
        prefixes.setdefault(prefix, []).append((name, file))
    for prefix in sorted(prefixes):
        lines.append(f'<qresource prefix="/{prefix}">')
        for name, file in sorted(prefixes[prefix]):
            lines.append(f'    <file alias="{name}">{file}</file>')
        lines.append('</qresource>')
    lines.append('</RCC>')
    return "\n".join(lines) + "\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else RESOURCES
    picture_entries = []
    for path, draw, variants in PICTURES:
        names = [(path, "normal")] + [(path + suffix, state_of(suffix)) for suffix in variants]
        for name, state in names:
            file = f"pictures/{name}.svg"
            write(os.path.join(root, file), draw(state))
            picture_entries.append((name, file))
    write(os.path.join(root, "pictures.qrc"), qrc(picture_entries + [("qss/vantor", "qss/vantor.qss")]))

    skin_entries = []
    for path, draw in SKINS:
        file = f"skins/{path.split('/')[1]}.svg"
        write(os.path.join(root, file), draw("normal"))
        skin_entries.append((path, file))
    write(os.path.join(root, "skins.qrc"), qrc(skin_entries))

    for name, draw in THEME_FILES:
        write(os.path.join(root, "data", "Theme", name + ".svg"), draw("normal"))

    print(f"{len(picture_entries)} pictures, {len(skin_entries)} skins, {len(THEME_FILES)} theme pictures",
          file=sys.stderr)


if __name__ == "__main__":
    main()
