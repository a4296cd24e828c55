"""Pictures of the view-plan tiles.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/planConfig/modify", ":/planConfig/del"   the tile's 21x14 modify (pencil) and delete
                                                (bin) halves of one rounded button;
                                                "_hover" in the accent colour
"""


def rows(g):
    svg, INK, ACCENT = g.svg, g.INK, g.ACCENT

    def half(glyph):
        def draw(state):
            color = INK if state == "normal" else ACCENT
            # The 16x16 glyph scaled into the 14-pixel-high button, centred.
            return svg(21, 14, f'<g transform="translate(4.5,0.5) scale(0.8)">{glyph(color)}</g>')
        return draw

    return [("planConfig/modify", half(g.glyph_pencil), ("_hover",)),
            ("planConfig/del", half(g.glyph_trash), ("_hover",))]
