"""Pictures of the record time line.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/iconButton/axis-left", "axis-right"     pan the day ruler one step
    ":/iconButton/axis-expand", "axis-collapse" zoom the day in and out
    ":/iconButton/topmost"                     mark mode (a flag)
                                 each 24x22 on the white tool bar, with "_hover" and
                                 "_pressed"
    ":/common/cut-open", "cut-down"            the cut cursors over the rows: open and
                                 closed scissors, 24x24, transparent around the blades
                                 (the hot spot is the middle)
    ":/iconButton/icon-up", "icon-down"        a search section's toggle: expanded and
                                 collapsed, 16x16 chevrons, with "_hover" and "_pressed"
    ":/iconButton/rili-icon"                   the calendar button beside a time field,
                                 20x20, with "_hover" and "_pressed"
    ":/iconButton/jianqie", "cunchu", "save"   the search panels' Cut, Down and Save:
                                 80x28 buttons with the glyph at the left and room for the
                                 caption drawn over them, with "_hover" and "_pressed"
"""


def rows(g):
    svg, stroke_attrs, ink_for = g.svg, g.stroke_attrs, g.ink_for
    WHITE, ACCENT, ACCENT_DARK, INK = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.INK
    HOVER_PRESSED = g.HOVER_PRESSED

    # ---- glyphs in a 16x16 box -----------------------------------------------------

    def arrow(c, left):
        head = "M9.6,3.6 L5.2,8 L9.6,12.4" if left else "M6.4,3.6 L10.8,8 L6.4,12.4"
        return (f'<path d="M2,13.6 L14,13.6" {stroke_attrs(c, 1.2)}/>'
                f'<path d="{head}" {stroke_attrs(c, 1.8)}/>')

    def zoom(c, wider):
        # two brackets around a span: pushed apart to widen, pulled in to narrow
        if wider:
            body = "M4.2,4.6 L1.6,8 L4.2,11.4 M11.8,4.6 L14.4,8 L11.8,11.4 M5.6,8 L10.4,8"
        else:
            body = "M1.6,4.6 L4.2,8 L1.6,11.4 M14.4,4.6 L11.8,8 L14.4,11.4 M6.2,8 L9.8,8"
        ruler = f'<path d="M2,14 L14,14 M5,14 L5,12.6 M8,14 L8,12 M11,14 L11,12.6" {stroke_attrs(c, 1)}/>'
        return f'<path d="{body}" {stroke_attrs(c, 1.6)}/>' + ruler

    def flag(c):
        return (f'<path d="M4.4,14.4 L4.4,1.8" {stroke_attrs(c, 1.5)}/>'
                f'<path d="M4.8,2.4 L12.8,4.8 L4.8,7.8 Z" fill="{c}" stroke="{c}" stroke-width="1" '
                f'stroke-linejoin="round"/>')

    def tool_button(glyph):
        def draw(state):
            ink = ink_for(state)
            frame = ""
            if state == "hover":
                frame = f'<rect x="0.5" y="0.5" width="23" height="21" rx="3" fill="#dfe8f0"/>'
            elif state == "pressed":
                frame = f'<rect x="0.5" y="0.5" width="23" height="21" rx="3" fill="{ACCENT}"/>'
                ink = WHITE
            return svg(24, 22, frame + f'<g transform="translate(4 3)">{glyph(ink)}</g>')
        return draw

    result = [
        ("iconButton/axis-left", tool_button(lambda c: arrow(c, True)), HOVER_PRESSED),
        ("iconButton/axis-right", tool_button(lambda c: arrow(c, False)), HOVER_PRESSED),
        ("iconButton/axis-expand", tool_button(lambda c: zoom(c, True)), HOVER_PRESSED),
        ("iconButton/axis-collapse", tool_button(lambda c: zoom(c, False)), HOVER_PRESSED),
        ("iconButton/topmost", tool_button(flag), HOVER_PRESSED),
    ]

    # ---- cut cursors ---------------------------------------------------------------

    def scissors(opened):
        spread = 26 if opened else 8

        def draw(state):
            blades = ''.join(
                f'<g transform="rotate({angle} 12 12)">'
                f'<path d="M12,12 L12,2.2" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
                f'<circle cx="12" cy="17.6" r="3" fill="none" stroke="{INK}" stroke-width="1.6"/>'
                f'</g>'
                for angle in (-spread / 2, spread / 2))
            halo = f'<circle cx="12" cy="12" r="1.6" fill="{WHITE}" stroke="{ACCENT_DARK}" stroke-width="1"/>'
            return svg(24, 24, blades + halo)
        return draw

    result.append(("common/cut-open", scissors(True), ()))
    result.append(("common/cut-down", scissors(False), ()))

    # ---- search panels -------------------------------------------------------------

    def chevron(direction):
        return lambda state: svg(16, 16, g.glyph_chevron(ink_for(state), direction, 1.8))

    def calendar(c):
        return (f'<rect x="2" y="3.5" width="12" height="10.5" rx="1.2" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M2,6.8 L14,6.8 M5.2,2 L5.2,5 M10.8,2 L10.8,5" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M5,9.4 L6.2,9.4 M7.4,9.4 L8.6,9.4 M9.8,9.4 L11,9.4 M5,11.8 L6.2,11.8 '
                f'M7.4,11.8 L8.6,11.8" {stroke_attrs(c, 1.2)}/>')

    def cut(c):
        return (f'<circle cx="4.4" cy="11.8" r="2.2" {stroke_attrs(c, 1.3)}/>'
                f'<circle cx="11.6" cy="11.8" r="2.2" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M5.8,10.2 L11.4,2 M10.2,10.2 L4.6,2" {stroke_attrs(c, 1.4)}/>')

    def store(c):
        return (f'<path d="M8,1.8 L8,9.6 M4.8,6.6 L8,9.8 L11.2,6.6" {stroke_attrs(c, 1.6)}/>'
                f'<path d="M2,9.6 L2,13.8 L14,13.8 L14,9.6" {stroke_attrs(c, 1.4)}/>')

    def disk(c):
        return (f'<path d="M2.2,2.2 L11.6,2.2 L13.8,4.4 L13.8,13.8 L2.2,13.8 Z" {stroke_attrs(c, 1.3)}/>'
                f'<path d="M5,2.4 L5,6 L10.6,6 L10.6,2.4 M4.6,13.6 L4.6,9.4 L11.4,9.4 L11.4,13.6" '
                f'{stroke_attrs(c, 1.2)}/>')

    def caption_button(glyph):
        def draw(state):
            ink = ink_for(state)
            fill = {"hover": "#eaf4fd", "pressed": "#d3e8fa"}.get(state, WHITE)
            edge = ACCENT if state in ("hover", "pressed") else "#c8c9cd"
            frame = f'<rect x="0.5" y="0.5" width="79" height="27" rx="3" fill="{fill}" stroke="{edge}"/>'
            return svg(80, 28, frame + f'<g transform="translate(8 6)">{glyph(ink)}</g>')
        return draw

    result.append(("iconButton/icon-up", chevron("up"), HOVER_PRESSED))
    result.append(("iconButton/icon-down", chevron("down"), HOVER_PRESSED))
    result.append(("iconButton/rili-icon",
                   lambda state: svg(20, 20, f'<g transform="translate(2 2)">{calendar(ink_for(state))}</g>'),
                   HOVER_PRESSED))
    result.append(("iconButton/jianqie", caption_button(cut), HOVER_PRESSED))
    result.append(("iconButton/cunchu", caption_button(store), HOVER_PRESSED))
    result.append(("iconButton/save", caption_button(disk), HOVER_PRESSED))
    return result
