"""The vocabulary the stage descriptions are written in. Everything is in world units: x right, y up,
origin at the map's lower-left corner. On a map 320 wide and at most 460 high, started from x = 160,
the world sits 50 units above the window's lower edge, unscaled.
"""

from tmx import TmxMap


def box(left, bottom, right, top):
    """The four corners of a rectangle, counter-clockwise from the lower left."""
    return [(left, bottom), (right, bottom), (right, top), (left, top)]


class Stage:
    def __init__(self, number, idea, width=320, height=460, start=None):
        self.number = number
        self.idea = idea
        self.map = TmxMap(width, height)
        self.ball_count = 0
        x, y = start or (width / 2, height / 2)
        self.map.rect("start_point", x - 10, y - 10, 20, 20)

    def area(self, points):
        """The play area, in which bombs may be set (the first one only)."""
        self.map.polyline("main_shape", points + [points[0]])

    def block(self, points):
        """A walled island: balls bounce off it, blasts stop at it, no bomb may be set on it."""
        self.map.polyline("sub_shape", points + [points[0]])

    def wall(self, a, b):
        """A single wall between two points."""
        self.map.polyline("sub_shape", [a, b])

    def ng(self, points):
        """An NG area: no bomb may be set on it, and its red walls break the ball."""
        self.map.polyline("ng_shape", points + [points[0]])

    def red(self, a, b):
        """A single red wall between two points: it breaks the ball."""
        self.map.polyline("ng_shape", [a, b])

    def ball(self, x, y):
        self.map.rect("ball", x - 10, y - 10, 20, 20, ellipse=True)
        self.ball_count += 1

    def goal(self, left, bottom, width, height):
        self.map.rect("goal_area", left, bottom, width, height, name="goal_area")


def edges(left, bottom, right, top):
    """The four sides of a rectangle by name, each as a pair of points."""
    return {
        "bottom": ((left, bottom), (right, bottom)),
        "right": ((right, bottom), (right, top)),
        "top": ((right, top), (left, top)),
        "left": ((left, top), (left, bottom)),
    }


def pocket(s, left, bottom, right, top, side, start, end, red=False):
    """A goal inside walls on all four sides of a rectangle but for an opening on `side` from `start`
    to `end` (coordinates along that side); red walls break the ball."""
    s.goal(left + 5, bottom + 5, right - left - 10, top - bottom - 10)
    make = s.red if red else s.wall
    for name, (a, b) in edges(left, bottom, right, top).items():
        if name != side:
            make(a, b)
            continue
        horizontal = a[1] == b[1]
        lo, hi = (min(a[0], b[0]), max(a[0], b[0])) if horizontal else (min(a[1], b[1]), max(a[1], b[1]))
        at = a[1] if horizontal else a[0]
        point = (lambda v: (v, at)) if horizontal else (lambda v: (at, v))
        if start > lo:
            make(point(lo), point(start))
        if end < hi:
            make(point(end), point(hi))


def red_lining(s, left, bottom, right, top, keep=()):
    """Red walls just inside the sides of a rectangle, but for the sides named in `keep`."""
    for name, (a, b) in edges(left, bottom, right, top).items():
        if name not in keep:
            s.red(a, b)
