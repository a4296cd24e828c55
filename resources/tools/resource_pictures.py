"""Pictures of the resource management pages.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/resourceManage/addpage"   the device dialog's 670x350 background: a light panel
                                 with a thin frame and a title strip in the theme colour
"""


def rows(g):
    svg = g.svg
    NAVY, WHITE, LINE = g.NAVY, g.WHITE, g.LINE

    def add_page(state):
        return svg(670, 350,
                   f'<rect x="0.5" y="0.5" width="669" height="349" rx="4" fill="{WHITE}" stroke="{LINE}"/>'
                   f'<path d="M4.5,0.5 L665.5,0.5 A4,4 0 0 1 669.5,4.5 L669.5,26 L0.5,26 L0.5,4.5 '
                   f'A4,4 0 0 1 4.5,0.5 Z" fill="{NAVY}"/>'
                   f'<rect x="0.5" y="330" width="669" height="19.5" fill="#f2f5f8"/>')

    return [("resourceManage/addpage", add_page, ())]
