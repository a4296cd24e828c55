"""Pictures of the resource management pages.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/resourceManage/addpage"   the device dialog's 670x350 background: a light panel
                                 with a thin frame and a title strip in the theme colour
    ":/resourceManage/add_group", "del_group"
                                 the group panel's 16x16 add and delete buttons: a folder
                                 with a plus or a minus badge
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

    INK, ACCENT, RED = g.INK, g.ACCENT, g.RECORD_RED

    def group_button(sign):
        def draw(state):
            badge = ACCENT if sign == "+" else RED
            cross = "M11,13.5 L15,13.5" + (" M13,11.5 L13,15.5" if sign == "+" else "")
            return svg(16, 16,
                       f'<path d="M1.5,3.5 L6,3.5 L7.5,5 L13.5,5 L13.5,9 M1.5,3.5 L1.5,13.5 L9,13.5" '
                       f'fill="none" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
                       f'<circle cx="13" cy="13.5" r="3" fill="{badge}"/>'
                       f'<path d="{cross}" stroke="{WHITE}" stroke-width="1.3"/>')
        return draw

    return [("resourceManage/addpage", add_page, ()),
            ("resourceManage/add_group", group_button("+"), ()),
            ("resourceManage/del_group", group_button("-"), ())]
