#!/usr/bin/env python3
"""Draws the app's images into this folder: python3 draw_images.py [NAME...].

One flat style for all: shapes on a transparent ground, drawn on a grid of 24 units scaled to
each image's size, strokes two units wide with round ends, in the app's blue with a few status
colours. Toolbar and tab icons are tinted by the app, so their shape lies in the alpha alone.
Cairo is called through ctypes, so the script needs nothing the build does not have already.
"""

import ctypes
import ctypes.util
import math
import os
import sys

cairo = ctypes.CDLL(ctypes.util.find_library("cairo") or "libcairo.so.2")
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_create.restype = ctypes.c_void_p
for name in ("cairo_create", "cairo_destroy", "cairo_surface_destroy", "cairo_surface_flush",
             "cairo_fill", "cairo_fill_preserve", "cairo_stroke", "cairo_new_path",
             "cairo_close_path", "cairo_new_sub_path", "cairo_save", "cairo_restore"):
    getattr(cairo, name).argtypes = [ctypes.c_void_p]
cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
cairo.cairo_scale.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_set_source_rgba.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 4
cairo.cairo_set_line_width.argtypes = [ctypes.c_void_p, ctypes.c_double]
cairo.cairo_set_line_cap.argtypes = [ctypes.c_void_p, ctypes.c_int]
cairo.cairo_set_line_join.argtypes = [ctypes.c_void_p, ctypes.c_int]
cairo.cairo_set_fill_rule.argtypes = [ctypes.c_void_p, ctypes.c_int]
cairo.cairo_move_to.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_line_to.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_arc.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 5
cairo.cairo_arc_negative.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 5
cairo.cairo_curve_to.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 6
cairo.cairo_rectangle.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 4
cairo.cairo_select_font_face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int,
                                         ctypes.c_int]
cairo.cairo_set_font_size.argtypes = [ctypes.c_void_p, ctypes.c_double]
cairo.cairo_show_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
cairo.cairo_text_path.argtypes = [ctypes.c_void_p, ctypes.c_char_p]


class TextExtents(ctypes.Structure):
    _fields_ = [(field, ctypes.c_double) for field in
                ("x_bearing", "y_bearing", "width", "height", "x_advance", "y_advance")]


cairo.cairo_text_extents.argtypes = [ctypes.c_void_p, ctypes.c_char_p,
                                     ctypes.POINTER(TextExtents)]

BLUE = (0x1E, 0x6F, 0xA8)
LIGHT_BLUE = (0xB9, 0xD6, 0xEC)
ORANGE = (0xF2, 0x8C, 0x28)
RED = (0xD6, 0x45, 0x41)
GREEN = (0x2E, 0x9E, 0x5B)
YELLOW = (0xF2, 0xC2, 0x30)
GREY = (0x8A, 0x96, 0xA3)
WHITE = (0xFF, 0xFF, 0xFF)


class Pen:
    """A Cairo context on the 24-unit grid."""

    def __init__(self, cr):
        self.cr = cr
        cairo.cairo_set_line_cap(cr, 1)   # round
        cairo.cairo_set_line_join(cr, 1)  # round
        self.width(2)

    def colour(self, rgb, alpha=1.0):
        cairo.cairo_set_source_rgba(self.cr, rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, alpha)
        return self

    def width(self, units):
        cairo.cairo_set_line_width(self.cr, units)
        return self

    def lines(self, *points, closed=False):
        cairo.cairo_move_to(self.cr, *points[0])
        for point in points[1:]:
            cairo.cairo_line_to(self.cr, *point)
        if closed:
            cairo.cairo_close_path(self.cr)
        return self

    def circle(self, x, y, r):
        cairo.cairo_new_sub_path(self.cr)
        cairo.cairo_arc(self.cr, x, y, r, 0, 2 * math.pi)
        return self

    def arc(self, x, y, r, start, end):
        cairo.cairo_new_sub_path(self.cr)
        cairo.cairo_arc(self.cr, x, y, r, math.radians(start), math.radians(end))
        return self

    def curve(self, *points):
        cairo.cairo_curve_to(self.cr, *points)
        return self

    def rounded(self, x, y, w, h, r):
        cairo.cairo_new_sub_path(self.cr)
        cairo.cairo_arc(self.cr, x + w - r, y + r, r, -math.pi / 2, 0)
        cairo.cairo_arc(self.cr, x + w - r, y + h - r, r, 0, math.pi / 2)
        cairo.cairo_arc(self.cr, x + r, y + h - r, r, math.pi / 2, math.pi)
        cairo.cairo_arc(self.cr, x + r, y + r, r, math.pi, 3 * math.pi / 2)
        cairo.cairo_close_path(self.cr)
        return self

    def text(self, x, y, text, size, rgb):
        """Bold text centred on (x, y)."""
        cairo.cairo_select_font_face(self.cr, b"DejaVu Sans", 0, 1)
        cairo.cairo_set_font_size(self.cr, size)
        extents = TextExtents()
        cairo.cairo_text_extents(self.cr, text.encode(), ctypes.byref(extents))
        cairo.cairo_move_to(self.cr, x - extents.width / 2 - extents.x_bearing,
                            y - extents.height / 2 - extents.y_bearing)
        self.colour(rgb)
        cairo.cairo_show_text(self.cr, text.encode())
        return self

    def fill(self, rgb, alpha=1.0):
        self.colour(rgb, alpha)
        cairo.cairo_fill(self.cr)
        return self

    def stroke(self, rgb, alpha=1.0):
        self.colour(rgb, alpha)
        cairo.cairo_stroke(self.cr)
        return self

    def fill_and_stroke(self, fill, stroke):
        self.colour(fill)
        cairo.cairo_fill_preserve(self.cr)
        return self.stroke(stroke)


# The drawings, each on the 24-unit grid.

def thermometer(p):
    p.rounded(9.5, 2.5, 5, 14, 2.5).stroke(BLUE)
    p.circle(12, 18, 4).fill(RED)
    p.lines((12, 8), (12, 16)).width(2.4).stroke(RED)
    for y in (6, 9, 12):
        p.lines((16.5, y), (18.5, y)).width(1.5).stroke(BLUE)


def gear(p, rgb=BLUE):
    teeth = 8
    cairo.cairo_new_path(p.cr)
    for i in range(teeth * 2):
        angle = math.pi * i / teeth
        radius = 10 if i % 2 == 0 else 7.6
        for half in (-0.2, 0.2):
            a = angle + half * math.pi / teeth * 2
            x, y = 12 + radius * math.cos(a), 12 + radius * math.sin(a)
            if i == 0 and half < 0:
                cairo.cairo_move_to(p.cr, x, y)
            else:
                cairo.cairo_line_to(p.cr, x, y)
    cairo.cairo_close_path(p.cr)
    cairo.cairo_set_fill_rule(p.cr, 1)  # even-odd: the hub is a hole
    p.circle(12, 12, 3.4)
    p.fill(rgb)
    cairo.cairo_set_fill_rule(p.cr, 0)


def magnifier(p):
    p.circle(10, 10, 6).width(2.4).stroke(BLUE)
    p.lines((14.5, 14.5), (20.5, 20.5)).width(3.4).stroke(BLUE)


def chevron(p, left):
    if left:
        p.lines((15, 4), (7, 12), (15, 20)).width(2.8).stroke(BLUE)
    else:
        p.lines((9, 4), (17, 12), (9, 20)).width(2.8).stroke(BLUE)


def calendar(p, label=None):
    p.rounded(3, 5, 18, 16, 2.5).stroke(BLUE)
    p.rounded(3, 5, 18, 5, 2.5).fill(BLUE)
    for x in (8, 16):
        p.lines((x, 2.5), (x, 6.5)).stroke(BLUE)
    if label is None:
        for x in (7.5, 12, 16.5):
            for y in (13.5, 17.5):
                p.circle(x, y, 1.2).fill(BLUE)
    else:
        p.text(12, 15.5, label, 8.5, BLUE)


def refresh(p):
    end = math.radians(240)
    p.arc(12, 12, 7, -50, 240).width(2.4).stroke(BLUE)
    # The arrow head where the arc ends, pointing on along it.
    x, y = 12 + 7 * math.cos(end), 12 + 7 * math.sin(end)
    dx, dy = -math.sin(end), math.cos(end)
    p.lines((x + 4.5 * dx, y + 4.5 * dy), (x - 3.5 * dy - dx, y + 3.5 * dx - dy),
            (x + 3.5 * dy - dx, y - 3.5 * dx - dy), closed=True).fill(BLUE)


def sign_out(p):
    p.lines((13, 7), (13, 4), (4, 4), (4, 20), (13, 20), (13, 17)).stroke(BLUE)
    p.lines((9, 12), (20, 12)).stroke(BLUE)
    p.lines((16.5, 8.5), (20, 12), (16.5, 15.5)).stroke(BLUE)


def sort(p):
    p.lines((7, 4), (7, 20)).stroke(BLUE)
    p.lines((3.5, 16.5), (7, 20), (10.5, 16.5)).stroke(BLUE)
    for y, length in ((6, 9), (11, 6.5), (16, 4)):
        p.lines((13, y), (13 + length, y)).stroke(BLUE)


def options(p):
    for x in (5, 12, 19):
        p.circle(x, 12, 2.3).fill(BLUE)


def hamburger(p):
    for y in (6, 12, 18):
        p.lines((4, y), (20, y)).width(2.4).stroke(BLUE)


def bullet_list(p):
    for y in (6, 12, 18):
        p.circle(5, y, 1.8).fill(BLUE)
        p.lines((10, y), (20, y)).stroke(BLUE)


def clipboard(p):
    p.rounded(4.5, 4, 15, 18, 2).stroke(BLUE)
    p.rounded(8.5, 2, 7, 4, 1.2).fill(BLUE)
    for y in (10.5, 14, 17.5):
        p.lines((8, y), (16, y)).width(1.6).stroke(BLUE)


def checklist(p):
    for y in (6, 12, 18):
        p.lines((3.5, y), (5.5, y + 2), (9, y - 2)).width(1.8).stroke(GREEN)
        p.lines((12, y), (20.5, y)).stroke(BLUE)


def bar_chart(p):
    p.lines((3, 3), (3, 21), (21, 21)).stroke(BLUE)
    for x, top in ((6.5, 13), (11, 8), (15.5, 11), (20, 5)):
        p.rounded(x - 1.6, top, 3.2, 19.5 - top, 0.8).fill(BLUE)


def level_chart(p):
    p.lines((3, 3), (3, 21), (21, 21)).stroke(BLUE)
    p.lines((5, 17), (9, 12), (13, 14), (20, 6)).width(2.4).stroke(ORANGE)
    for x, y in ((9, 12), (13, 14)):
        p.circle(x, y, 1.6).fill(ORANGE)


def categories(p):
    for x, y, rgb in ((3, 3, BLUE), (13, 3, ORANGE), (3, 13, GREEN), (13, 13, BLUE)):
        p.rounded(x, y, 8, 8, 2).fill(rgb)


def layers(p):
    for offset, rgb in ((8, LIGHT_BLUE), (4, BLUE)):
        p.lines((12, 6 + offset), (21, 10.5 + offset), (12, 15 + offset), (3, 10.5 + offset),
                closed=True)
        p.fill(rgb)
    p.lines((12, 2), (21, 6.5), (12, 11), (3, 6.5), closed=True).fill(ORANGE)


def barn(p):
    p.lines((2.5, 11), (12, 3.5), (21.5, 11)).width(2.2).stroke(BLUE)
    p.lines((5, 10), (5, 21), (19, 21), (19, 10)).stroke(BLUE)
    p.lines((9.5, 21), (9.5, 14), (14.5, 14), (14.5, 21)).stroke(ORANGE)


def building(p):
    p.lines((3, 21), (21, 21)).stroke(BLUE)
    p.rounded(5, 4, 9, 17, 1).stroke(BLUE)
    p.lines((14, 10), (19, 10), (19, 21)).stroke(BLUE)
    for y in (8, 12, 16):
        p.lines((8, y), (11, y)).width(1.6).stroke(BLUE)


def keypad_hide(p):
    p.rounded(2, 3, 20, 12, 2).stroke(BLUE)
    for y in (7, 11):
        for x in (6, 10, 14, 18):
            p.circle(x, y, 1).fill(BLUE)
    p.lines((8, 18), (12, 21.5), (16, 18)).width(2.2).stroke(BLUE)


def sliders(p):
    for y, knob in ((6, 15), (12, 8), (18, 13)):
        p.lines((3, y), (21, y)).stroke(BLUE)
        p.circle(knob, y, 2.6).fill_and_stroke(WHITE, BLUE)


def info(p, filled):
    if filled:
        p.circle(12, 12, 10).fill(BLUE)
        ink = WHITE
    else:
        p.circle(12, 12, 9).stroke(BLUE)
        ink = BLUE
    p.circle(12, 7.2, 1.6).fill(ink)
    p.lines((12, 10.5), (12, 17.5)).width(2.8).stroke(ink)


def id_card(p):
    p.rounded(2, 5, 20, 14, 2).stroke(BLUE)
    p.circle(8, 10.5, 2.2).fill(BLUE)
    p.lines((4.8, 16.5))
    p.curve(5.2, 13.5, 10.8, 13.5, 11.2, 16.5)
    p.stroke(BLUE)
    for y in (10, 13.5):
        p.lines((14, y), (19, y)).width(1.6).stroke(BLUE)


def records(p):
    for y in (17, 12):
        p.lines((4, y))
        p.curve(4, y + 3.5, 20, y + 3.5, 20, y)
        p.stroke(BLUE)
    cairo.cairo_save(p.cr)
    cairo.cairo_scale(p.cr, 1, 0.4)
    p.circle(12, 7 / 0.4, 8).stroke(BLUE)
    cairo.cairo_restore(p.cr)
    p.width(2).lines((4, 7), (4, 17)).stroke(BLUE)
    p.lines((20, 7), (20, 17)).stroke(BLUE)


def logo(p):
    p.circle(12, 12, 11).fill(BLUE)
    p.circle(17.5, 6.5, 2.6).fill(ORANGE)
    p.lines((3.5, 15.5), (8, 15.5), (10, 11.5), (12.5, 19), (15, 13), (16.5, 15.5), (20.5, 15.5))
    p.width(2).stroke(WHITE)


def badge(p, rgb):
    p.circle(12, 12, 10.5).fill(rgb)


def pips(count):
    def draw(p):
        badge(p, BLUE)
        spots = {1: [(12, 12)], 2: [(8, 12), (16, 12)], 3: [(12, 7.5), (7.8, 15), (16.2, 15)]}
        for x, y in spots[count]:
            p.circle(x, y, 2.6).fill(WHITE)
    return draw


def eye(p):
    badge(p, YELLOW)
    p.lines((5, 12))
    p.curve(8, 7, 16, 7, 19, 12)
    p.curve(16, 17, 8, 17, 5, 12)
    p.fill(WHITE)
    p.circle(12, 12, 2.4).fill(YELLOW)


def raised(p):
    badge(p, ORANGE)
    p.lines((12, 18), (12, 7)).width(2.8).stroke(WHITE)
    p.lines((7.5, 11), (12, 6.5), (16.5, 11)).width(2.8).stroke(WHITE)


def alarm(p):
    badge(p, RED)
    # A small bell in the badge.
    p.lines((7.5, 15.5))
    p.curve(9, 14, 8.5, 11, 8.8, 10)
    p.curve(9.2, 7.5, 10.8, 6.5, 12, 6.5)
    p.curve(13.2, 6.5, 14.8, 7.5, 15.2, 10)
    p.curve(15.5, 11, 15, 14, 16.5, 15.5)
    cairo.cairo_close_path(p.cr)
    p.fill(WHITE)
    p.circle(12, 17.3, 1.5).fill(WHITE)


def critical(p):
    points = [(12 + 10.5 * math.cos(math.radians(22.5 + 45 * i)),
               12 + 10.5 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    p.lines(*points, closed=True).fill(RED)
    p.lines((12, 6), (12, 13.5)).width(3).stroke(WHITE)
    p.circle(12, 17.5, 1.7).fill(WHITE)


def status_default(p):
    p.circle(12, 12, 9.5).width(2.4).stroke(GREY)
    p.lines((7.5, 12), (16.5, 12)).width(2.6).stroke(GREY)


def flag(p):
    p.lines((5, 22), (5, 3)).width(2.6).stroke(BLUE)
    p.lines((5, 3.5), (20, 3.5), (16, 8.5), (20, 13.5), (5, 13.5), closed=True).fill(RED)


def channel(on):
    def draw(p):
        if on:
            p.circle(12, 12, 10).fill(GREEN)
            p.lines((7, 12.5), (10.5, 16), (17, 8.5)).width(2.8).stroke(WHITE)
        else:
            p.circle(12, 12, 9.5).width(2.2).stroke(GREY)
            p.lines((8, 8), (16, 16)).width(2.4).stroke(GREY)
    return draw


def tag(p):
    p.lines((3, 4), (12, 4), (21, 13), (13, 21), (3, 12), closed=True).fill(BLUE)
    p.circle(8, 9, 2).fill(WHITE)


def heart(p):
    p.lines((12, 21))
    p.curve(4, 15, 1.5, 10, 3.5, 6)
    p.curve(5.5, 2.5, 10, 2.5, 12, 6.5)
    p.curve(14, 2.5, 18.5, 2.5, 20.5, 6)
    p.curve(22.5, 10, 20, 15, 12, 21)
    cairo.cairo_close_path(p.cr)
    p.fill(RED)
    p.lines((5, 12), (9, 12), (10.5, 9), (13, 15), (14.5, 12), (19, 12)).width(1.6).stroke(WHITE)


def system(p):
    gear(p, GREY)


def note(p):
    p.lines((4, 3), (15, 3), (20, 8), (20, 21), (4, 21), closed=True).fill(YELLOW)
    p.lines((15, 3), (15, 8), (20, 8), closed=True).fill(ORANGE)
    for y in (11, 14.5, 18):
        p.lines((7.5, y), (16.5, y)).width(1.5).stroke(BLUE)


def status_alert(p):
    p.lines((12, 2.5), (22, 20.5), (2, 20.5), closed=True).fill(RED)
    p.lines((12, 8.5), (12, 14)).width(2.6).stroke(WHITE)
    p.circle(12, 17.3, 1.5).fill(WHITE)


def status_stale(p):
    p.circle(12, 12, 10.5).fill(ORANGE)
    p.lines((12, 6), (12, 12), (16, 14.5)).width(2.4).stroke(WHITE)


def status_missing(p):
    p.circle(12, 12, 10.5).fill(GREY)
    p.text(12, 12.5, "?", 15, WHITE)


def status_current(p):
    p.circle(12, 12, 10.5).fill(GREEN)
    p.lines((6.5, 12.5), (10.5, 16.5), (17.5, 8)).width(2.8).stroke(WHITE)


# Every image the code names, at the size it is drawn from.
IMAGES = {
    "about.png": (32, lambda p: info(p, False)),
    "app_logo.png": (64, logo),
    "channel_off.png": (32, channel(False)),
    "channel_on.png": (32, channel(True)),
    "event_kind_entity.png": (24, tag),
    "event_kind_health.png": (24, heart),
    "event_kind_note.png": (24, note),
    "event_kind_system.png": (24, system),
    "event_status_alert.png": (16, status_alert),
    "event_status_current.png": (16, status_current),
    "event_status_missing.png": (16, status_missing),
    "event_status_stale.png": (16, status_stale),
    "form_settings.png": (32, sliders),
    "icon_categories.png": (32, categories),
    "icon_chart.png": (32, bar_chart),
    "icon_keypad_hide.png": (32, keypad_hide),
    "icon_launcher.png": (32, layers),
    "icon_level.png": (32, level_chart),
    "icon_list.png": (32, bullet_list),
    "icon_menu.png": (32, hamburger),
    "icon_menu_commands.png": (32, checklist),
    "icon_menu_list.png": (32, clipboard),
    "icon_next.png": (32, lambda p: chevron(p, False)),
    "icon_options.png": (32, options),
    "icon_period.png": (32, calendar),
    "icon_period_3.png": (32, lambda p: calendar(p, "3")),
    "icon_period_6.png": (32, lambda p: calendar(p, "6")),
    "icon_previous.png": (32, lambda p: chevron(p, True)),
    "icon_refresh.png": (32, refresh),
    "icon_search.png": (32, magnifier),
    "icon_settings.png": (32, gear),
    "icon_sign_out.png": (32, sign_out),
    "icon_sort.png": (32, sort),
    "icon_subjects.png": (32, barn),
    "icon_temperature.png": (32, thermometer),
    "icon_workspace.png": (32, building),
    "info_logo.png": (48, lambda p: info(p, True)),
    "record-detail.png": (32, id_card),
    "records.png": (32, records),
    "status_default.png": (24, status_default),
    "status_first_1.png": (24, pips(1)),
    "status_first_2.png": (24, pips(2)),
    "status_first_3.png": (24, pips(3)),
    "status_flag.png": (16, flag),
    "status_second_alarm.png": (24, alarm),
    "status_second_critical.png": (24, critical),
    "status_second_raised.png": (24, raised),
    "status_second_watch.png": (24, eye),
}


def draw(name, folder):
    size, drawing = IMAGES[name]
    surface = cairo.cairo_image_surface_create(0, size, size)  # ARGB32
    cr = cairo.cairo_create(surface)
    cairo.cairo_scale(cr, size / 24, size / 24)
    drawing(Pen(cr))
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_flush(surface)
    cairo.cairo_surface_write_to_png(surface, os.path.join(folder, name).encode())
    cairo.cairo_surface_destroy(surface)


def main(names):
    folder = os.path.dirname(os.path.abspath(__file__))
    unknown = [name for name in names if name not in IMAGES]
    if unknown:
        sys.exit("No drawing for " + ", ".join(unknown))
    for name in names or sorted(IMAGES):
        draw(name, folder)


if __name__ == "__main__":
    main(sys.argv[1:])
