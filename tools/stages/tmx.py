"""Writes a stage as the TMX map Tiled 1.8.2 itself would save: one-space indent, attributes at their
default left out, polylines relative to their object, map properties before the object groups. Shapes
come in world units (y up, origin at the map's lower-left corner) and are written in file pixels (y down)
at the game's content scale of 2, on whole pixels so that Tiled keeps them exactly.
"""

SCALE = 2  # file pixels per world unit
TILE = 40  # tile size in file pixels: 20 world units

# The object groups in the order the game's stage maps keep them.
GROUP_ORDER = ("start_point", "main_shape", "sub_shape", "ng_shape", "ball", "goal_area", "goal_image")


def _num(value):
    pixels = round(value * SCALE)
    assert abs(pixels - value * SCALE) < 1e-9, f"{value} is not on a whole file pixel"
    return str(pixels)


class TmxMap:
    def __init__(self, width, height):
        """`width` x `height` world units, whole tiles."""
        tile = TILE // SCALE
        assert width % tile == 0 and height % tile == 0, "stage sizes are whole tiles of 20 units"
        self.width, self.height = width, height
        self.groups = {name: [] for name in GROUP_ORDER}
        self.properties = {}

    def _y(self, y):
        return self.height - y

    def rect(self, group, left, bottom, width, height, name=None, ellipse=False, properties=None):
        self.groups[group].append(("rect", name, left, bottom + height, width, height, ellipse, properties or {}))

    def polyline(self, group, points, name=None):
        self.groups[group].append(("polyline", name, points))

    def xml(self):
        groups = [(name, objects) for name, objects in self.groups.items() if objects]
        object_id = 1
        body = []
        for layer_id, (name, objects) in enumerate(groups, start=1):
            body.append(f' <objectgroup id="{layer_id}" name="{name}">')
            for obj in objects:
                named = f' name="{obj[1]}"' if obj[1] else ""
                if obj[0] == "rect":
                    _, _, left, top, width, height, ellipse, properties = obj
                    head = (f'  <object id="{object_id}"{named} x="{_num(left)}" y="{_num(self._y(top))}" '
                            f'width="{_num(width)}" height="{_num(height)}"')
                    children = []
                    if properties:
                        children.append("   <properties>")
                        for key in sorted(properties):
                            kind, value = properties[key]
                            typed = f' type="{kind}"' if kind != "string" else ""
                            children.append(f'    <property name="{key}"{typed} value="{value}"/>')
                        children.append("   </properties>")
                    if ellipse:
                        children.append("   <ellipse/>")
                    if children:
                        body.append(head + ">")
                        body.extend(children)
                        body.append("  </object>")
                    else:
                        body.append(head + "/>")
                else:
                    points = obj[2]
                    x0, y0 = points[0]
                    relative = " ".join(f"{_num(x - x0)},{_num(y0 - y)}" for x, y in points)
                    body.append(f'  <object id="{object_id}"{named} x="{_num(x0)}" y="{_num(self._y(y0))}">')
                    body.append(f'   <polyline points="{relative}"/>')
                    body.append("  </object>")
                object_id += 1
            body.append(" </objectgroup>")
        head = ['<?xml version="1.0" encoding="UTF-8"?>',
                '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                f'width="{self.width * SCALE // TILE}" height="{self.height * SCALE // TILE}" '
                f'tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="{len(groups) + 1}" '
                f'nextobjectid="{object_id}">']
        if self.properties:
            head.append(" <properties>")
            for key in sorted(self.properties):
                head.append(f'  <property name="{key}" value="{self.properties[key]}"/>')
            head.append(" </properties>")
        return "\n".join(head + body + ["</map>"]) + "\n"
