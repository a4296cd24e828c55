"""Pictures of the settings pages.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/common/wav-sound"   the test-play button of a sound row: a speaker with waves
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    INK, ACCENT = g.INK, g.ACCENT

    def wav_sound(state):
        side = 20
        body = [
            f'<path d="M3,8 L6.5,8 L11,4 L11,16 L6.5,12 L3,12 Z" fill="{INK}"/>',
            f'<path d="M13.5,7.5 C14.8,8.8 14.8,11.2 13.5,12.5" {stroke_attrs(ACCENT, 1.6)}/>',
            f'<path d="M15.5,5.5 C18.2,8.2 18.2,11.8 15.5,14.5" {stroke_attrs(ACCENT, 1.6)}/>',
        ]
        return svg(side, side, "\n".join(body))

    return [
        ("common/wav-sound", wav_sound, ()),
    ]
