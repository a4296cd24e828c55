"""Pictures of the download window.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/download/start", "pause", "delete", "save", "clear"
                                 the row buttons (start, pause, cancel, open
                                 folder, delete) on the light lists, 16x16, with
                                 "_hover" and "_pressed" in the accent, and
                                 "_selected" in white for a selected row's green
    ":/download/downflag"        the running list's mark: an arrow into a tray
    ":/download/ok"              the finished list's mark: a green tick
    ":/download/videoflag"       a row's mark: a small camera, with "_selected"
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    INK, ACCENT, ACCENT_DARK = g.INK, g.ACCENT, g.ACCENT_DARK
    GREEN = "#32b334"

    def start(c):
        return f'<path d="M5,3 L13,8 L5,13 Z" fill="{c}"/>'

    def pause(c):
        return (f'<rect x="4" y="3" width="3" height="10" rx="0.6" fill="{c}"/>'
                f'<rect x="9" y="3" width="3" height="10" rx="0.6" fill="{c}"/>')

    def delete(c, width=1.4):
        return (f'<circle cx="8" cy="8" r="6.2" {stroke_attrs(c, width)}/>'
                f'<path d="M5.6,5.6 L10.4,10.4 M10.4,5.6 L5.6,10.4" {stroke_attrs(c, width + 0.1)}/>')

    def down(c):
        return (f'<path d="M8,2 L8,10 M4.6,6.8 L8,10.2 L11.4,6.8" {stroke_attrs(c, 1.6)}/>'
                f'<path d="M2.5,10.5 L2.5,13.5 L13.5,13.5 L13.5,10.5" {stroke_attrs(c, 1.4)}/>')

    def tick(c):
        return (f'<circle cx="8" cy="8" r="7" fill="{c}"/>'
                f'<path d="M4.6,8.2 L7,10.6 L11.6,5.6" {stroke_attrs("#ffffff", 1.7)}/>')

    def button(glyph, selected_glyph=None):
        def draw(state):
            if state == "selected" and selected_glyph:
                return svg(16, 16, selected_glyph(g.SELECTED_INK))
            ink = {"hover": ACCENT, "pressed": ACCENT_DARK, "selected": g.SELECTED_INK}.get(state, INK)
            return svg(16, 16, glyph(ink))
        return draw

    result = []
    row_button = ("_hover", "_pressed", "_selected")
    # White on the selection green is barely above what text needs: the thin
    # circle of the cancel button is drawn heavier there, so that its strokes
    # cover whole pixels.
    for name, draw, variants in (("start", button(start), row_button), ("pause", button(pause), row_button),
                                 ("delete", button(delete, lambda c: delete(c, 2)), row_button),
                                 ("save", button(lambda c: g.glyph_folder(c)), row_button),
                                 ("clear", button(lambda c: g.glyph_trash(c)), row_button)):
        result.append((f"download/{name}", draw, variants))
    result.append(("download/downflag", lambda state: svg(16, 16, down(ACCENT)), ()))
    result.append(("download/ok", lambda state: svg(16, 16, tick(GREEN)), ()))
    result.append(("download/videoflag", lambda state: svg(16, 16, g.glyph_camera(g.ink_for(state))),
                   ("_selected",)))
    return result
