"""Pictures of the person library and the visitor desk.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/vistor/idcard"   the identity-card outline shown in the person dialog's
                        left frame: a card with a photo box and text lines
    ":/common/search"   the magnifier of the person page's search button
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    INK, LINE, ACCENT, WHITE = g.INK, g.LINE, g.ACCENT, g.WHITE

    def idcard(state):
        body = (f'<rect x="8" y="8" width="255" height="182" rx="12" fill="{WHITE}"/>'
                f'<rect x="8" y="8" width="255" height="182" rx="12" {stroke_attrs(LINE, 2)}/>'
                f'<rect x="8" y="8" width="255" height="34" rx="12" fill="{ACCENT}" fill-opacity="0.18"/>'
                f'<rect x="24" y="58" width="72" height="92" rx="4" {stroke_attrs(INK, 2)}/>'
                f'<circle cx="60" cy="90" r="16" {stroke_attrs(INK, 2)}/>'
                f'<path d="M36,146 C40,122 80,122 84,146" {stroke_attrs(INK, 2)}/>')
        for index, width in enumerate((120, 96, 132, 80)):
            y = 66 + index * 22
            body += f'<path d="M114,{y} L{114 + width},{y}" {stroke_attrs(LINE, 6)}/>'
        body += f'<path d="M24,172 L246,172" {stroke_attrs(LINE, 4)}/>'
        return svg(271, 198, body)

    def search(state):
        return svg(24, 24, f'<circle cx="10" cy="10" r="6.5" {stroke_attrs(INK, 2)}/>'
                           f'<path d="M15,15 L21,21" {stroke_attrs(INK, 2.6)}/>')

    return [
        ("vistor/idcard", idcard, ()),
        ("common/search", search, ()),
    ]
