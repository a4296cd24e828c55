"""Pictures of the alarm-plan pages.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/resourceManage/num1".."num3"   the wizard's step numbers: a 24x24 disc with the digit
    ":/planConfig/setting"            a day bar's 16x16 gear that opens the period editor,
                                      "_hover" in the accent colour
    ":/common/down-arrow"             the 10x10 drop-down arrow of the wizard's combo boxes,
                                      "_hover" in the accent colour
"""

import math


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, INK = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.INK

    def step_number(digit):
        def draw(state):
            return svg(24, 24,
                       f'<circle cx="12" cy="12" r="11" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="1"/>'
                       f'<text x="12" y="16.6" font-family="sans-serif" font-size="13" font-weight="bold" '
                       f'text-anchor="middle" fill="{WHITE}">{digit}</text>')
        return draw

    def gear(state):
        color = INK if state == "normal" else ACCENT
        teeth = []
        for i in range(8):
            a = math.radians(i * 45)
            x1, y1 = 8 + 5.2 * math.sin(a), 8 - 5.2 * math.cos(a)
            x2, y2 = 8 + 7.2 * math.sin(a), 8 - 7.2 * math.cos(a)
            teeth.append(f"M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}")
        return svg(16, 16,
                   f'<path d="{" ".join(teeth)}" {stroke_attrs(color, 2)}/>'
                   f'<circle cx="8" cy="8" r="4.6" {stroke_attrs(color, 1.6)}/>'
                   f'<circle cx="8" cy="8" r="1.6" fill="{color}"/>')

    def down_arrow(state):
        color = INK if state == "normal" else ACCENT
        return svg(10, 10, f'<path d="M1.5,3 L5,7 L8.5,3" {stroke_attrs(color, 1.6)}/>')

    result = [(f"resourceManage/num{digit}", step_number(digit), ()) for digit in (1, 2, 3)]
    result.append(("planConfig/setting", gear, ("_hover",)))
    result.append(("common/down-arrow", down_arrow, ("_hover",)))
    return result
