"""The fifty stages, one idea each, described with the vocabulary of stage.py (world units, y up). The
first five teach the straight shot; then banks, shielding walls, NG areas, red walls, two and three
balls, sub-areas, goals behind narrow openings and stages larger than the screen come one at a time and
then combine."""

from stage import Stage, box, pocket, red_lining

STAGES = []

ROOM = (10, 10, 310, 450)


def stage(idea, **size):
    def register(build):
        s = Stage(len(STAGES) + 1, idea, **size)
        build(s)
        STAGES.append(s)
        return build
    return register


# ---- 1-5: the straight shot ----------------------------------------------------------------------------

@stage("A straight shot up a short corridor into a wide goal")
def _(s):
    s.area(box(120, 20, 200, 300))
    s.ball(160, 130)
    s.goal(130, 250, 60, 35)


@stage("A ball in a small room under a goal as wide as the room")
def _(s):
    s.area(box(90, 40, 230, 340))
    s.ball(160, 150)
    s.goal(95, 290, 130, 45)


@stage("A sideways shot into a goal on the right-hand wall")
def _(s):
    s.area(box(40, 160, 300, 300))
    s.ball(120, 230)
    s.goal(250, 175, 45, 110)


@stage("A diagonal shot into the far corner")
def _(s):
    s.area(box(60, 60, 260, 300))
    s.ball(110, 110)
    s.goal(200, 240, 55, 55)


@stage("A long straight shot into a goal half as wide")
def _(s):
    s.area(box(110, 20, 210, 440))
    s.ball(160, 90)
    s.goal(135, 390, 50, 45)


# ---- 6-10: bank shots -----------------------------------------------------------------------------------

@stage("A shelf hides the goal: bank off the right-hand wall")
def _(s):
    s.area(box(60, 40, 260, 360))
    s.wall((60, 240), (200, 240))
    s.ball(110, 130)
    s.goal(65, 290, 60, 60)


@stage("Over the divider: bank off the top wall down into the other half")
def _(s):
    s.area(box(60, 40, 260, 340))
    s.wall((160, 40), (160, 250))
    s.ball(210, 110)
    s.goal(65, 45, 60, 60)


@stage("A wall right under the goal: go round it off a side wall")
def _(s):
    s.area(box(60, 40, 260, 380))
    s.wall((110, 300), (210, 300))
    s.ball(160, 120)
    s.goal(125, 330, 70, 45)


@stage("Round the corner of an L-shaped room")
def _(s):
    s.area([(40, 40), (280, 40), (280, 130), (130, 130), (130, 400), (40, 400)])
    s.ball(220, 85)
    s.goal(45, 350, 80, 45)


@stage("A slanted wall turns a straight push sideways")
def _(s):
    s.area(box(60, 40, 260, 380))
    s.wall((110, 260), (210, 360))
    s.ball(160, 120)
    s.goal(65, 270, 40, 100)


# ---- 11-15: walls that shield ---------------------------------------------------------------------------

@stage("The ball sits in a cup: only a blast from its open top reaches it")
def _(s):
    s.area(box(*ROOM))
    s.wall((120, 120), (120, 220))
    s.wall((120, 120), (200, 120))
    s.wall((200, 120), (200, 220))
    s.ball(160, 150)
    s.goal(120, 390, 80, 45)


@stage("A wall under the ball blocks the obvious spot: blast from the side")
def _(s):
    s.area(box(*ROOM))
    s.wall((100, 150), (220, 150))
    s.ball(160, 175)
    s.goal(20, 390, 60, 50)


@stage("A blast through a slit too narrow for the ball")
def _(s):
    s.area(box(*ROOM))
    s.wall((10, 200), (150, 200))
    s.wall((170, 200), (310, 200))
    s.ball(160, 240)
    s.goal(125, 395, 70, 45)


@stage("A wall beside the ball shields one side: push it along the wall")
def _(s):
    s.area(box(*ROOM))
    s.wall((120, 60), (120, 330))
    s.ball(145, 100)
    s.goal(130, 395, 60, 45)


@stage("The ball in a corner nook opening to the room")
def _(s):
    s.area(box(*ROOM))
    s.wall((10, 120), (90, 120))
    s.wall((90, 120), (90, 60))
    s.ball(50, 80)
    s.goal(240, 390, 60, 50)


# ---- 16-20: NG areas ------------------------------------------------------------------------------------

@stage("An NG area under the ball: no bomb may be set there")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(110, 20, 210, 110))
    s.ball(160, 140)
    s.goal(120, 395, 80, 45)


@stage("An NG area in the way: its red edge breaks the ball")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(130, 230, 190, 290))
    s.ball(160, 100)
    s.goal(120, 395, 80, 45)


@stage("An NG strip walls off most of the room: a diagonal shot past its open end")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(10, 200, 200, 240))
    s.ball(190, 90)
    s.goal(230, 390, 70, 50)


@stage("Two NG areas leave one narrow lane for the bomb")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(10, 20, 140, 140))
    s.ng(box(180, 20, 310, 140))
    s.ball(160, 170)
    s.goal(130, 395, 60, 45)


@stage("The goal sits among NG areas")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(60, 330, 120, 440))
    s.ng(box(200, 330, 260, 440))
    s.ball(160, 120)
    s.goal(135, 395, 50, 45)


# ---- 21-25: red walls -----------------------------------------------------------------------------------

@stage("A red wall behind the goal: overshoot and the ball breaks")
def _(s):
    s.area(box(*ROOM))
    s.red((10, 450), (310, 450))
    s.ball(160, 120)
    s.goal(130, 380, 60, 40)


@stage("A corridor lined with red: the shot must run true")
def _(s):
    s.area(box(110, 10, 210, 450))
    s.red((110, 60), (110, 380))
    s.red((210, 60), (210, 380))
    s.ball(160, 100)
    s.goal(130, 400, 60, 40)


@stage("A bank shot off the one wall that is not red")
def _(s):
    s.area(box(*ROOM))
    red_lining(s, *ROOM, keep=("right",))
    s.wall((10, 250), (200, 250))
    s.ball(80, 140)
    s.goal(20, 380, 70, 60)


@stage("Red posts stand between the ball and the goal")
def _(s):
    s.area(box(*ROOM))
    s.red((80, 260), (80, 300))
    s.red((160, 260), (160, 300))
    s.red((240, 260), (240, 300))
    s.ball(160, 110)
    s.goal(100, 390, 120, 45)


@stage("A red floor and a red ceiling: the push must be level")
def _(s):
    s.area(box(10, 160, 310, 300))
    s.red((10, 160), (310, 160))
    s.red((10, 300), (310, 300))
    s.ball(100, 230)
    s.goal(270, 200, 30, 60)


# ---- 26-30: two balls -----------------------------------------------------------------------------------

@stage("Two balls side by side under one wide goal")
def _(s):
    s.area(box(*ROOM))
    s.ball(130, 150)
    s.ball(190, 150)
    s.goal(60, 390, 200, 45)


@stage("Billiards: one ball knocks the other in")
def _(s):
    s.area(box(100, 10, 220, 450))
    s.ball(160, 100)
    s.ball(160, 230)
    s.goal(105, 395, 110, 50)


@stage("A bomb between two balls sends them to two goals")
def _(s):
    s.area(box(10, 120, 310, 340))
    s.ball(110, 230)
    s.ball(210, 230)
    s.goal(20, 190, 35, 80)
    s.goal(265, 190, 35, 80)


@stage("Two balls on either side of a shielding wall")
def _(s):
    s.area(box(80, 10, 240, 450))
    s.wall((160, 60), (160, 330))
    s.ball(130, 90)
    s.ball(190, 90)
    s.goal(85, 385, 150, 60)


@stage("Two balls, and an NG area where the easy bomb would go")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(120, 20, 200, 100))
    s.ball(140, 140)
    s.ball(180, 140)
    s.goal(90, 395, 140, 45)


# ---- 31-35: three balls ---------------------------------------------------------------------------------

@stage("Three balls in a row under one goal")
def _(s):
    s.area(box(60, 10, 260, 450))
    s.ball(120, 140)
    s.ball(160, 140)
    s.ball(200, 140)
    s.goal(65, 385, 190, 60)


@stage("Three balls around one spot, three goals")
def _(s):
    s.area(box(*ROOM))
    s.ball(160, 270)
    s.ball(110, 200)
    s.ball(210, 200)
    s.goal(125, 395, 70, 45)
    s.goal(20, 60, 60, 70)
    s.goal(240, 60, 60, 70)


@stage("A chain of three: each ball knocks on the next")
def _(s):
    s.area(box(110, 10, 210, 450))
    s.ball(160, 100)
    s.ball(160, 190)
    s.ball(160, 280)
    s.goal(125, 395, 70, 45)


@stage("Three balls racked in a triangle: break the rack")
def _(s):
    s.area(box(80, 10, 240, 450))
    s.ball(160, 150)
    s.ball(136, 190)
    s.ball(184, 190)
    s.goal(85, 385, 150, 60)


@stage("Three balls over a red floor")
def _(s):
    s.area(box(60, 10, 260, 450))
    s.red((60, 10), (260, 10))
    s.ball(120, 200)
    s.ball(160, 200)
    s.ball(200, 200)
    s.goal(65, 380, 190, 65)


# ---- 36-40: sub-areas -----------------------------------------------------------------------------------

@stage("A walled island in the middle: go round it")
def _(s):
    s.area(box(*ROOM))
    s.block(box(90, 220, 230, 320))
    s.ball(160, 110)
    s.goal(125, 390, 70, 45)


@stage("Islands as bumpers on the way to a corner goal")
def _(s):
    s.area(box(*ROOM))
    s.block(box(60, 180, 120, 240))
    s.block(box(200, 260, 260, 320))
    s.ball(90, 100)
    s.goal(230, 390, 70, 50)


@stage("A sub-area fills the room: only its channel takes the bomb, and the goal sits off the ball's line")
def _(s):
    s.area(box(*ROOM))
    s.block([(10, 10), (310, 10), (310, 450), (240, 450), (240, 80), (80, 80), (80, 450), (10, 450)])
    s.ball(120, 120)
    s.goal(175, 395, 55, 45)


@stage("A maze of islands with one clear line")
def _(s):
    s.area(box(*ROOM))
    s.block(box(10, 200, 100, 240))
    s.block(box(180, 200, 310, 240))
    s.block(box(130, 300, 310, 330))
    s.ball(200, 100)
    s.goal(20, 390, 70, 50)


@stage("Two balls on either side of an island")
def _(s):
    s.area(box(60, 10, 260, 450))
    s.block(box(145, 120, 175, 320))
    s.ball(120, 130)
    s.ball(200, 130)
    s.goal(65, 385, 190, 60)


# ---- 41-45: goals behind narrow openings ----------------------------------------------------------------

@stage("The goal in a box with a narrow door facing the ball")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 110, 360, 210, 440, "bottom", 140, 180)
    s.ball(160, 120)


@stage("The goal's door faces away: bank in off the top wall")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 110, 300, 210, 380, "top", 140, 180)
    s.ball(160, 120)


@stage("A narrow door in red walls")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 110, 360, 210, 440, "bottom", 143, 177, red=True)
    s.ball(120, 120)


@stage("Two balls through one narrow door")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 100, 360, 220, 440, "bottom", 130, 194)
    s.ball(162, 130)
    s.ball(162, 200)


@stage("A door on the side of the goal box, and a shield before the ball")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 200, 330, 300, 440, "left", 350, 415)
    s.wall((60, 80), (160, 80))
    s.ball(110, 110)


# ---- 46-50: stages larger than the screen ---------------------------------------------------------------

@stage("A tall stage: the whole field is shown smaller", height=640, start=(160, 320))
def _(s):
    s.area(box(10, 10, 310, 630))
    s.red((10, 630), (310, 630))
    s.ball(160, 110)
    s.goal(110, 560, 100, 50)


@stage("A wide stage: pan right to find the goal", width=640, start=(160, 230))
def _(s):
    s.area(box(10, 60, 630, 400))
    red_lining(s, 10, 60, 630, 400, keep=("left",))
    s.ball(160, 230)
    s.goal(580, 200, 40, 60)


@stage("A tall stage of red banks", height=640, start=(160, 320))
def _(s):
    s.area(box(10, 10, 310, 630))
    red_lining(s, 10, 10, 310, 630, keep=("right", "bottom"))
    s.wall((10, 320), (220, 320))
    s.ball(80, 150)
    s.goal(20, 560, 90, 55)


@stage("A wide stage with two balls and two far goals", width=640, start=(320, 230))
def _(s):
    s.area(box(10, 100, 630, 360))
    red_lining(s, 10, 100, 630, 360, keep=("left", "right"))
    s.ball(280, 230)
    s.ball(360, 230)
    s.goal(20, 200, 30, 60)
    s.goal(590, 200, 30, 60)


@stage("The finale: a tall red-walled stage, three balls round one spot, three goals", height=600,
       start=(160, 300))
def _(s):
    s.area(box(10, 10, 310, 590))
    red_lining(s, 10, 10, 310, 590, keep=("bottom",))
    s.ball(160, 335)
    s.ball(130, 282.5)
    s.ball(190, 282.5)
    s.goal(120, 500, 80, 60)
    s.goal(20, 180, 40, 90)
    s.goal(260, 180, 40, 90)
