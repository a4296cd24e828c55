"""Pictures of the electronic map.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/emap/c2"                  a camera placed on a map, 20x20, its lens to the
                                 right: turned with the item, the lens shows where
                                 the camera looks; a dark outline keeps it readable
                                 on light and dark floor plans
    ":/emap/rotate"              the "Rotate" menu entry
    ":/emap/compass"             the 93x93 compass; its west, east, north and south
                                 thirds are the scroll sectors
    ":/emap/mask"                100x100: opaque only where the folded overview keeps
                                 its button (the bottom-right 24x24 corner)
    ":/emap/overview_max", "overview_min"
                                 fold and unfold the overview (20x20, with hover and
                                 pressed forms)
    ":/emap/plus", ":/emap/minus" the zoom buttons at the ends of the zoom slider (35x27, 35x23)
    ":/common/map-hotzone", "map-hotzone-selected"
                                 the 32x32 marker of a hot zone (a map pin)
    ":/emap/floorplan"           a 960x640 floor plan (rooms, doors, a yard): the
                                 sample map of the tests and the screen shots
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, INK, NAVY = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.INK, g.NAVY
    OUTLINE = "#0c1a2c"
    result = []

    def camera(state):
        return svg(20, 20,
                   # body
                   f'<rect x="1.5" y="6" width="11" height="8" rx="1.5" fill="{ACCENT}" '
                   f'stroke="{OUTLINE}" stroke-width="1.2"/>'
                   # lens hood opening to the right: the looking direction
                   f'<path d="M12.5,8 L18.5,5 L18.5,15 L12.5,12 Z" fill="{WHITE}" '
                   f'stroke="{OUTLINE}" stroke-width="1.2" stroke-linejoin="round"/>'
                   f'<circle cx="5" cy="10" r="1.4" fill="{WHITE}"/>')

    def rotate(state):
        return svg(16, 16,
                   f'<path d="M13,8 A5,5 0 1 1 10.5,3.7" {stroke_attrs(INK, 1.6)}/>'
                   f'<path d="M9.2,1.4 L11.2,3.9 L8.4,5.4" {stroke_attrs(INK, 1.6)}/>')

    def compass(state):
        c = 46.5
        arrows = (
            f'<path d="M{c},6 L{c + 8},24 L{c - 8},24 Z" fill="{ACCENT}"/>',   # north
            f'<path d="M{c},87 L{c + 8},69 L{c - 8},69 Z" fill="{WHITE}"/>',   # south
            f'<path d="M6,{c} L24,{c - 8} L24,{c + 8} Z" fill="{WHITE}"/>',   # west
            f'<path d="M87,{c} L69,{c - 8} L69,{c + 8} Z" fill="{WHITE}"/>',  # east
        )
        return svg(93, 93,
                   f'<circle cx="{c}" cy="{c}" r="44" fill="{NAVY}" fill-opacity="0.78" '
                   f'stroke="{WHITE}" stroke-width="1.5"/>'
                   f'<circle cx="{c}" cy="{c}" r="16" fill="none" stroke="{WHITE}" stroke-opacity="0.6" '
                   f'stroke-width="1.2"/>'
                   + "".join(arrows) +
                   f'<text x="{c}" y="{c + 5}" font-family="sans-serif" font-size="14" font-weight="bold" '
                   f'text-anchor="middle" fill="{WHITE}">N</text>')

    def mask(state):
        return svg(100, 100, '<rect x="76" y="76" width="24" height="24" rx="3" fill="#000000"/>')

    def fill_for(state):
        return {"normal": WHITE, "hover": "#e3effa", "pressed": "#cfe2f4"}[state]

    def ink(state):
        return {"normal": INK, "hover": ACCENT, "pressed": ACCENT_DARK}[state]

    def corner_button(towards_corner):
        def draw(state):
            c = ink(state)
            # an arrow into (fold) or out of (unfold) the bottom-right corner
            arrow = ("M6,6 L14,14 M14,8.5 L14,14 L8.5,14" if towards_corner
                     else "M14,14 L6,6 M6,11.5 L6,6 L11.5,6")
            return svg(20, 20,
                       f'<rect x="0.5" y="0.5" width="19" height="19" rx="3" fill="{fill_for(state)}" '
                       f'stroke="{c}" stroke-width="1"/>'
                       f'<path d="{arrow}" {stroke_attrs(c, 1.8)}/>')
        return draw

    def zoom_button(plus):
        # 35x27 and 35x23: the slider's ends, plus above, minus below.
        width, height = (35, 27) if plus else (35, 23)
        cx, cy, r = width / 2, height / 2, min(width, height) / 2 - 1.5

        def draw(state):
            c = ink(state)
            bar = f"M{cx - 5},{cy} L{cx + 5},{cy}" + (f" M{cx},{cy - 5} L{cx},{cy + 5}" if plus else "")
            return svg(width, height,
                       f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill_for(state)}" stroke="{c}" stroke-width="1.2"/>'
                       f'<path d="{bar}" {stroke_attrs(c, 2)}/>')
        return draw

    def hot_zone(selected):
        def draw(state):
            pin = ACCENT if selected else "#f08a24"
            ring = (f'<ellipse cx="16" cy="28" rx="9" ry="3" fill="none" stroke="{ACCENT}" stroke-width="1.6"/>'
                    if selected else
                    f'<ellipse cx="16" cy="28.5" rx="6" ry="2" fill="{OUTLINE}" fill-opacity="0.35"/>')
            return svg(32, 32,
                       ring +
                       f'<path d="M16,28 C11,21 6,17 6,11.5 A10,10 0 0 1 26,11.5 C26,17 21,21 16,28 Z" '
                       f'fill="{pin}" stroke="{OUTLINE}" stroke-width="1.3" stroke-linejoin="round"/>'
                       f'<rect x="11" y="7.5" width="10" height="8" rx="1" fill="{WHITE}"/>'
                       f'<path d="M11,10 L14.5,8.5 L17.5,10 L21,8.5 M14.5,8.5 L14.5,15.5 M17.5,10 L17.5,15.5" '
                       f'{stroke_attrs(pin, 1)}/>')
        return draw

    def floorplan(state):
        wall = f'fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="square"'
        thin = f'stroke="{NAVY}" stroke-width="3"'
        rooms = [
            (40, 40, 300, 240, "Lobby"), (340, 40, 280, 240, "Office"), (620, 40, 300, 240, "Server room"),
            (40, 280, 420, 320, "Warehouse"), (460, 280, 200, 320, "Stairs"),
        ]
        body = f'<rect x="0" y="0" width="960" height="640" fill="#f4f6f8"/>'
        body += f'<rect x="660" y="280" width="260" height="320" fill="#dbe9d4"/>'
        for x, y, w, h, name in rooms:
            body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#ffffff" {thin}/>'
            body += (f'<text x="{x + w / 2}" y="{y + h / 2}" font-family="sans-serif" font-size="22" '
                     f'text-anchor="middle" fill="{INK}">{name}</text>')
        body += f'<text x="790" y="440" font-family="sans-serif" font-size="22" text-anchor="middle" fill="{INK}">Yard</text>'
        body += f'<path d="M40,40 L920,40 L920,280 M40,40 L40,600 L660,600 L660,280" {wall}/>'
        for x, y in ((170, 280), (340, 235), (620, 235), (560, 600)):  # door openings
            body += f'<rect x="{x - 22}" y="{y - 5}" width="44" height="10" fill="#ffffff"/>' if y in (280, 600) else \
                    f'<rect x="{x - 5}" y="{y - 22}" width="10" height="44" fill="#ffffff"/>'
        for y in range(300, 600, 40):  # stair treads
            body += f'<path d="M480,{y} L640,{y}" stroke="{INK}" stroke-width="1.5"/>'
        return svg(960, 640, body)

    result.append(("emap/floorplan", floorplan, ()))
    result.append(("emap/c2", camera, ()))
    result.append(("emap/rotate", rotate, ()))
    result.append(("emap/compass", compass, ()))
    result.append(("emap/mask", mask, ()))
    result.append(("emap/overview_max", corner_button(True), ("_hover", "_pressed")))
    result.append(("emap/overview_min", corner_button(False), ("_hover", "_pressed")))
    result.append(("emap/plus", zoom_button(True), ("_hover", "_pressed")))
    result.append(("emap/minus", zoom_button(False), ("_hover", "_pressed")))
    result.append(("common/map-hotzone", hot_zone(False), ()))
    result.append(("common/map-hotzone-selected", hot_zone(True), ()))
    return result
