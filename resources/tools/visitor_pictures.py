"""Pictures of the person library and the visitor desk.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/vistor/idcard"   the identity-card outline shown in the person dialog's
                        left frame: a card with a photo box and text lines
    ":/common/search"   the magnifier of the person page's search button
    ":/vistor/match"    the stand-in face shown before a capture or a match
    ":/resourceManage/addpage"
                        the plain background of the manual-pass and refusal forms
    ":/common/pageto", ":/common/first-page", "prev-page", "next-page", "last-page",
    ":/common/gotopage" the records page's paging buttons (background and marks)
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

    def match(state):
        body = (f'<rect width="300" height="225" fill="#edf1f7"/>'
                f'<circle cx="150" cy="92" r="42" fill="{LINE}"/>'
                f'<path d="M76,225 C80,150 220,150 224,225 Z" fill="{LINE}"/>')
        return svg(300, 225, body)

    def addpage(state):
        return svg(482, 310, f'<rect x="0" y="0" width="482" height="310" fill="{WHITE}"/>'
                             f'<rect x="0.5" y="0.5" width="481" height="309" {stroke_attrs("#dce4eb", 1)}/>')

    def pageto(state):
        fill = {"normal": WHITE, "hover": "#e8f4fe", "pressed": "#cfe7fb"}.get(state, WHITE)
        return svg(26, 26, f'<rect x="0.5" y="0.5" width="25" height="25" rx="3" fill="{fill}"/>'
                           f'<rect x="0.5" y="0.5" width="25" height="25" rx="3" {stroke_attrs("#c7d5e0", 1)}/>')

    def mark(paths):
        def draw(state):
            return svg(12, 12, "".join(f'<path d="{d}" {stroke_attrs(INK, 1.6)}/>' for d in paths))
        return draw

    return [
        ("vistor/idcard", idcard, ()),
        ("vistor/match", match, ()),
        ("common/search", search, ()),
        ("resourceManage/addpage", addpage, ()),
        ("common/pageto", pageto, ("_hover", "_pressed")),
        ("common/first-page", mark(("M3,2 L3,10", "M9,2 L5,6 L9,10")), ()),
        ("common/prev-page", mark(("M8,2 L4,6 L8,10",)), ()),
        ("common/next-page", mark(("M4,2 L8,6 L4,10",)), ()),
        ("common/last-page", mark(("M9,2 L9,10", "M3,2 L7,6 L3,10")), ()),
        ("common/gotopage", lambda state: svg(26, 26, f'<path d="M7,13 L18,13 M14,8 L19,13 L14,18" '
                                                      f'{stroke_attrs(INK, 2)}/>'), ()),
    ]
