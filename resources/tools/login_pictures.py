"""Pictures of the lock screen and the version page.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/lock/lock_2"     the lock screen's picture (also its collapsed window, so the
                        background outside the badge stays transparent)
    ":/common/ver_bg"   the version page's background, stretched to the page over
                        the working folder's picture (so clear at the top left)
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, NAVY, NAVY_LIGHT, NAVY_DEEP = g.WHITE, g.ACCENT, g.NAVY, g.NAVY_LIGHT, g.NAVY_DEEP

    def lock_badge(state):
        side = 96
        c = side / 2
        body = [
            '<defs>',
            f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY_LIGHT}"/>'
            f'<stop offset="1" stop-color="{NAVY_DEEP}"/></linearGradient>',
            '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0.82" stop-color="#000000" '
            'stop-opacity="0.28"/><stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>',
            '</defs>',
            f'<circle cx="{c}" cy="{c + 2}" r="{c}" fill="url(#glow)"/>',
            f'<circle cx="{c}" cy="{c}" r="{c - 6}" fill="url(#face)"/>',
            f'<circle cx="{c}" cy="{c}" r="{c - 8.5}" {stroke_attrs(ACCENT, 2)} stroke-opacity="0.85"/>',
            # the padlock: shackle, body and keyhole
            f'<path d="M36,45 L36,37 C36,24.5 60,24.5 60,37 L60,45" {stroke_attrs(WHITE, 5)}/>',
            f'<rect x="29" y="43" width="38" height="29" rx="5" fill="{WHITE}"/>',
            f'<circle cx="{c}" cy="54.5" r="4" fill="{NAVY}"/>',
            f'<path d="M{c},56 L{c},63.5" {stroke_attrs(NAVY, 3.2)}/>',
        ]
        return svg(side, side, "\n".join(body))

    def version_background(state):
        w, h = 1024, 768
        arcs = []
        for index, radius in enumerate(range(120, 760, 80)):
            opacity = 0.10 - index * 0.01
            arcs.append(f'<circle cx="{w - 40}" cy="{h + 60}" r="{radius}" fill="none" stroke="{ACCENT}" '
                        f'stroke-opacity="{max(opacity, 0.025):.3f}" stroke-width="2"/>')
        # The page's own picture ("./ver_bg.png" of the working folder) lies under this one:
        # the wash is clear at the top left and a light tint at the bottom right, so it shows.
        body = [
            '<defs><linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#e8eef5" stop-opacity="0.6"/></linearGradient></defs>',
            f'<rect width="{w}" height="{h}" fill="url(#bg)"/>',
            "\n".join(arcs),
            f'<rect x="0" y="{h - 6}" width="{w}" height="6" fill="{NAVY}" fill-opacity="0.85"/>',
            f'<rect x="0" y="{h - 6}" width="{w // 3}" height="6" fill="{ACCENT}"/>',
        ]
        return svg(w, h, "\n".join(body))

    return [
        ("lock/lock_2", lock_badge, ()),
        ("common/ver_bg", version_background, ()),
    ]
