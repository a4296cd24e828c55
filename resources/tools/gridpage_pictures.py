"""Pictures of the grid page.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/contextMenu/..."      16x16 line icons of the grid's right-click menus, dark ink
                             on the white menu; "_select" marks an entry that is on
    ":/realCtrlBar/..."      the live control bar on its dark panels: split buttons
                             24x19 ("spt1-normal" / "spt1-hover" ...), 17x17 save,
                             polling and full-screen buttons with "_hover" and
                             "_press", the combo boxes' 10x10 arrows
    ":/playCtrlBar/synch-play", "stopall", "splitwnd"
                             the playback buttons not drawn with the players' bar
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, INK, RECORD_RED = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.INK, g.RECORD_RED
    GLYPH = "#e6eef7"
    BAR_INK = "#b5b5b6"

    result = []

    # ---- right-click menus (16x16) ---------------------------------------------------

    def stop_all(c):
        return (f'<rect x="1.5" y="1.5" width="5.5" height="5.5" rx="1" fill="{c}"/>'
                f'<rect x="9" y="1.5" width="5.5" height="5.5" rx="1" fill="{c}"/>'
                f'<rect x="1.5" y="9" width="5.5" height="5.5" rx="1" fill="{c}"/>'
                f'<rect x="9" y="9" width="5.5" height="5.5" rx="1" fill="{c}"/>')

    def stop_current(c):
        return (f'<rect x="1.5" y="1.5" width="13" height="13" rx="1.5" {stroke_attrs(c, 1.3)}/>'
                f'<rect x="5" y="5" width="6" height="6" rx="0.8" fill="{c}"/>')

    def switch(c):
        return (f'<path d="M2,5 L13,5 M10,2 L13,5 L10,8" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M14,11 L3,11 M6,8 L3,11 L6,14" {stroke_attrs(c, 1.4)}/>')

    def camera(c):
        return (f'<path d="M1.5,5 L4.6,5 L5.8,3.2 L10.2,3.2 L11.4,5 L14.5,5 L14.5,13 L1.5,13 Z" '
                f'{stroke_attrs(c, 1.3)}/><circle cx="8" cy="8.8" r="2.5" {stroke_attrs(c, 1.3)}/>')

    def record(c, dot):
        return (f'<circle cx="8" cy="8" r="6.2" {stroke_attrs(c, 1.3)}/>'
                f'<circle cx="8" cy="8" r="3.4" fill="{dot}"/>')

    def playback(c):
        return (f'<path d="M3.2,5 A5.8,5.8 0 1 1 2.4,9.6" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M1.4,2.4 L3.2,5.4 L6.2,4" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M8,5 L8,8.4 L10.4,9.8" {stroke_attrs(c, 1.3)}/>')

    def ptz(c):
        arrows = ''.join(f'<path d="{d}" fill="{c}"/>' for d in (
            "M8,0.8 L10.2,3.4 L5.8,3.4 Z", "M8,15.2 L10.2,12.6 L5.8,12.6 Z",
            "M0.8,8 L3.4,5.8 L3.4,10.2 Z", "M15.2,8 L12.6,5.8 L12.6,10.2 Z"))
        return arrows + f'<circle cx="8" cy="8" r="2.9" {stroke_attrs(c, 1.3)}/>'

    def magnifier(c):
        return (f'<circle cx="6.8" cy="6.8" r="4.6" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M10.2,10.2 L14.4,14.4" {stroke_attrs(c, 2)}/>'
                f'<path d="M4.6,6.8 L9,6.8 M6.8,4.6 L6.8,9" {stroke_attrs(c, 1.2)}/>')

    def microphone(c):
        return (f'<rect x="6" y="1.6" width="4" height="7.8" rx="2" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M3.4,7.4 C3.4,13 12.6,13 12.6,7.4 M8,11.8 L8,14.4 M5.4,14.4 L10.6,14.4" '
                f'{stroke_attrs(c, 1.3)}/>')

    def expand(c):
        return (f'<path d="M1.8,6 L1.8,1.8 L6,1.8 M10,1.8 L14.2,1.8 L14.2,6 '
                f'M14.2,10 L14.2,14.2 L10,14.2 M6,14.2 L1.8,14.2 L1.8,10" {stroke_attrs(c, 1.4)}/>')

    def shrink(c):
        return (f'<path d="M1.8,6 L6,6 L6,1.8 M10,1.8 L10,6 L14.2,6 '
                f'M14.2,10 L10,10 L10,14.2 M6,14.2 L6,10 L1.8,10" {stroke_attrs(c, 1.4)}/>')

    def menu_icon(glyph, on=False):
        def draw(state):
            ink = ACCENT_DARK if on else INK
            return svg(16, 16, glyph(ink))
        return draw

    for name, glyph in (("stopall", stop_all), ("stopcur", stop_current), ("switch", switch),
                        ("capture", camera), ("electronic", magnifier),
                        ("fullscreen", expand), ("quitfullscreen", shrink)):
        result.append((f"contextMenu/{name}", menu_icon(glyph), ()))
    result.append(("contextMenu/record", menu_icon(lambda c: record(c, RECORD_RED)), ()))
    result.append(("contextMenu/record_select", menu_icon(lambda c: record(c, RECORD_RED), on=True), ()))
    for name, glyph in (("playback", playback), ("cloud", ptz), ("talkback", microphone)):
        result.append((f"contextMenu/{name}", menu_icon(glyph), ()))
        result.append((f"contextMenu/{name}_select", menu_icon(glyph, on=True), ()))

    # ---- live control bar ------------------------------------------------------------

    def split_glyph(count):
        # the layout drawn as cells in a 20x15 frame, the big cell first for 6 and 8
        cells = []
        if count in (6, 8):
            side = 3 if count == 6 else 4
            w, h = 20 / side, 15 / side
            cells.append((0, 0, w * (side - 1), h * (side - 1)))
            for i in range(side):
                cells.append((w * (side - 1), h * i, w, h))
            for i in range(side - 1):
                cells.append((w * i, h * (side - 1), w, h))
        else:
            n = {1: 1, 4: 2, 9: 3, 16: 4, 25: 5, 36: 6, 64: 8}[count]
            w, h = 20 / n, 15 / n
            cells = [(w * c, h * r, w, h) for r in range(n) for c in range(n)]
        return ''.join(f'<rect x="{x + 2.4:.2f}" y="{y + 2.4:.2f}" width="{max(w - 0.8, 0.6):.2f}" '
                       f'height="{max(h - 0.8, 0.6):.2f}" fill="{{ink}}"/>' for x, y, w, h in cells)

    def split_button(count):
        def draw(state):
            ink = ACCENT if state != "normal" else BAR_INK
            return svg(24, 19, f'<rect x="1.5" y="1.5" width="21" height="16" rx="2" fill="none" '
                               f'stroke="{ink}" stroke-width="0.8"/>' + split_glyph(count).format(ink=ink))
        return draw

    for count in (1, 4, 6, 8, 9, 16, 25, 36, 64):
        draw = split_button(count)
        result.append((f"realCtrlBar/spt{count}-normal", lambda state, d=draw: d("normal"), ()))
        result.append((f"realCtrlBar/spt{count}-hover", lambda state, d=draw: d("hover"), ()))

    def save(c):
        return (f'<path d="M2.5,2.5 L11.5,2.5 L13.5,4.5 L13.5,13.5 L2.5,13.5 Z" {stroke_attrs(c, 1.3)}/>'
                f'<rect x="5" y="2.5" width="5" height="3.5" fill="{c}"/>'
                f'<rect x="4.5" y="8.5" width="7" height="5" {stroke_attrs(c, 1.1)}/>')

    def tour(c):
        return (f'<path d="M13,6 A5.4,5.4 0 0 0 3.2,5" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M3,10 A5.4,5.4 0 0 0 12.8,11" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M13.4,2.4 L13.2,6.2 L9.6,5.6" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M2.6,13.6 L2.8,9.8 L6.4,10.4" {stroke_attrs(c, 1.3)}/>')

    def tour_stop(c):
        return tour(c) + f'<rect x="5.6" y="5.6" width="4.8" height="4.8" rx="0.6" fill="{RECORD_RED}"/>'

    def bar_button(glyph):
        def draw(state):
            ink = {"normal": BAR_INK, "hover": ACCENT}.get(state, ACCENT_DARK)
            return svg(17, 17, f'<g transform="translate(0.5 0.5)">{glyph(ink)}</g>')
        return draw

    for name, glyph in (("save", save), ("seq", tour), ("seqstop", tour_stop), ("max", expand), ("min", shrink)):
        result.append((f"realCtrlBar/{name}", bar_button(glyph), ("_hover", "_press")))

    def down_arrow(hover):
        def draw(state):
            ink = ACCENT if hover else BAR_INK
            return svg(10, 10, f'<path d="M1.5,3.2 L5,6.8 L8.5,3.2" {stroke_attrs(ink, 1.5)}/>')
        return draw

    result.append(("realCtrlBar/down_arrow1", down_arrow(False), ()))
    result.append(("realCtrlBar/down_arrow_hover1", down_arrow(True), ()))

    # ---- playback buttons the players' bar does not have -----------------------------

    def synch_play(c):
        return (f'<path d="M2,2.5 L8,6 L2,9.5 Z" fill="{c}"/>'
                f'<path d="M8,6.5 L14,10 L8,13.5 Z" fill="{c}"/>')

    def split_window(c):
        return (f'<rect x="1.5" y="2.5" width="13" height="11" rx="1" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M8,2.5 L8,13.5 M1.5,8 L14.5,8" {stroke_attrs(c, 1.2)}/>')

    def play_button(glyph):
        def draw(state):
            ink = ACCENT if state != "normal" else GLYPH
            return svg(16, 16, glyph(ink))
        return draw

    for name, glyph in (("synch-play", synch_play), ("stopall", stop_all), ("splitwnd", split_window)):
        result.append((f"playCtrlBar/{name}", play_button(glyph), ("_hover",)))
    return result
