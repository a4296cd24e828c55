"""Pictures of the resource management pages.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/resourceManage/add_group", "del_group"
                                 the group panel's 16x16 add and delete buttons: a folder
                                 with a plus or a minus badge
"""


def rows(g):
    svg = g.svg
    WHITE = g.WHITE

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

    return [("resourceManage/add_group", group_button("+"), ()),
            ("resourceManage/del_group", group_button("-"), ())]
