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
    s.area(box(240, 20, 300, 300))
    s.ball(270, 130)
    s.goal(245, 250, 50, 35)


@stage("A ball in a small room under a goal as wide as the room")
def _(s):
    s.area(box(210, 290, 310, 450))
    s.ball(260, 350)
    s.goal(215, 400, 90, 45)


@stage("A sideways shot into a goal on the right-hand wall")
def _(s):
    s.area(box(40, 340, 300, 440))
    s.ball(120, 390)
    s.goal(250, 355, 45, 70)


@stage("A diagonal shot into the far corner")
def _(s):
    s.area(box(60, 60, 260, 300))
    s.ball(210, 250)
    s.goal(65, 65, 55, 55)


@stage("A long straight shot down into a goal half as wide")
def _(s):
    s.area(box(110, 20, 210, 440))
    s.ball(160, 370)
    s.goal(135, 25, 50, 45)


# ---- 6-10: bank shots -----------------------------------------------------------------------------------

@stage("A shelf hides the goal: bank off the left-hand wall")
def _(s):
    s.area(box(60, 40, 260, 360))
    s.wall((170, 200), (260, 200))
    s.ball(210, 110)
    s.goal(170, 210, 85, 145)


@stage("Over the divider: bank off the top wall down into the other half")
def _(s):
    s.area(box(60, 40, 260, 340))
    s.wall((160, 40), (160, 200))
    s.ball(200, 170)
    s.goal(65, 45, 92, 150)


@stage("A wall right under the goal: go round it off a side wall")
def _(s):
    s.area(box(60, 40, 260, 380))
    s.wall((125, 300), (195, 300))
    s.ball(160, 120)
    s.goal(75, 325, 170, 50)


@stage("Round the corner of an L-shaped room")
def _(s):
    s.area([(40, 40), (280, 40), (280, 130), (130, 130), (130, 400), (40, 400)])
    s.ball(220, 85)
    s.goal(45, 300, 80, 95)


@stage("A slanted wall turns a straight push sideways")
def _(s):
    s.area(box(60, 40, 260, 440))
    s.wall((110, 330), (210, 430))
    s.ball(160, 250)
    s.goal(65, 310, 60, 125)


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
    s.wall((160, 150), (280, 150))
    s.ball(220, 175)
    s.goal(20, 390, 60, 50)


@stage("A blast through a slit too narrow for the ball")
def _(s):
    s.area(box(*ROOM))
    s.wall((10, 200), (230, 200))
    s.wall((250, 200), (310, 200))
    s.ball(240, 240)
    s.goal(205, 395, 70, 45)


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
    s.goal(200, 350, 100, 90)


# ---- 16-20: NG areas ------------------------------------------------------------------------------------

@stage("An NG area under the ball: no bomb may be set there, so it goes in the gap between them")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(10, 20, 130, 260))
    s.ball(70, 330)
    s.goal(15, 395, 110, 45)


@stage("An NG area in the way: its red edge breaks the ball")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(60, 230, 120, 290))
    s.ball(90, 100)
    s.goal(50, 395, 80, 45)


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
    s.ball(120, 120)
    s.goal(90, 380, 60, 40)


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
    s.ball(235, 110)
    s.goal(175, 390, 120, 45)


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
    s.ball(90, 150)
    s.ball(150, 150)
    s.goal(35, 390, 170, 45)


@stage("Billiards: one ball glances off the other and both roll in")
def _(s):
    s.area(box(60, 10, 180, 450))
    s.ball(110, 100)
    s.ball(125, 200)
    s.goal(65, 320, 110, 125)


@stage("A bomb between two balls sends them to two goals")
def _(s):
    s.area(box(10, 180, 310, 400))
    s.ball(90, 290)
    s.ball(190, 290)
    s.goal(20, 250, 35, 80)
    s.goal(265, 250, 35, 80)


@stage("Two balls on either side of a shielding wall")
def _(s):
    s.area(box(40, 10, 200, 450))
    s.wall((120, 60), (120, 330))
    s.ball(90, 90)
    s.ball(150, 90)
    s.goal(45, 385, 150, 60)


@stage("Two balls over an NG area: only the gap just under them takes the bomb")
def _(s):
    s.area(box(*ROOM))
    s.ng(box(170, 20, 250, 100))
    s.ball(190, 140)
    s.ball(230, 140)
    s.goal(140, 395, 140, 45)


# ---- 31-35: three balls ---------------------------------------------------------------------------------

@stage("Three balls in a row under one goal")
def _(s):
    s.area(box(90, 10, 290, 450))
    s.ball(150, 140)
    s.ball(190, 140)
    s.ball(230, 140)
    s.goal(95, 385, 190, 60)


@stage("Three balls around one spot, three goals")
def _(s):
    s.area(box(*ROOM))
    s.ball(130, 270)
    s.ball(80, 200)
    s.ball(180, 200)
    s.goal(95, 395, 70, 45)
    s.goal(20, 60, 60, 70)
    s.goal(240, 60, 60, 70)


@stage("A chain of three: each ball knocks on the next, down into the goal")
def _(s):
    s.area(box(30, 10, 130, 450))
    s.ball(80, 360)
    s.ball(80, 270)
    s.ball(80, 180)
    s.goal(35, 15, 90, 145)


@stage("Three balls racked in a triangle: break the rack")
def _(s):
    s.area(box(120, 10, 280, 450))
    s.ball(200, 150)
    s.ball(176, 190)
    s.ball(224, 190)
    s.goal(125, 330, 150, 115)


@stage("Three balls in a V over a red floor")
def _(s):
    s.area(box(40, 10, 240, 450))
    s.red((40, 10), (240, 10))
    s.ball(100, 275)
    s.ball(140, 245)
    s.ball(180, 275)
    s.goal(45, 340, 190, 105)


# ---- 36-40: sub-areas -----------------------------------------------------------------------------------

@stage("A walled island in the middle: go round it")
def _(s):
    s.area(box(*ROOM))
    s.block(box(90, 220, 230, 320))
    s.ball(200, 110)
    s.goal(165, 390, 70, 45)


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
    s.block(box(175, 120, 205, 320))
    s.ball(150, 130)
    s.ball(230, 130)
    s.goal(65, 385, 190, 60)


# ---- 41-45: goals behind narrow openings ----------------------------------------------------------------

@stage("The goal in a box with a narrow door facing the ball")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 150, 360, 250, 440, "bottom", 167, 233)
    s.ball(200, 120)


@stage("The goal's door faces away: bank in off the top wall")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 150, 260, 280, 340, "top", 165, 265)
    s.ball(70, 110)


@stage("A narrow door in red walls")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 60, 350, 160, 440, "bottom", 85, 135, red=True)
    s.ball(110, 140)


@stage("Two balls through one narrow door")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 110, 350, 270, 440, "bottom", 135, 245)
    s.ball(190, 130)
    s.ball(190, 200)


@stage("A door on the side of the goal box, and a shield before the ball")
def _(s):
    s.area(box(*ROOM))
    pocket(s, 180, 310, 300, 445, "left", 322, 438)
    s.wall((90, 130), (190, 130))
    s.ball(140, 160)


# ---- 46-50: stages larger than the screen ---------------------------------------------------------------

@stage("A tall stage: the whole field is shown smaller", height=640, start=(160, 320))
def _(s):
    s.area(box(10, 10, 310, 630))
    s.red((10, 630), (310, 630))
    s.ball(240, 110)
    s.goal(190, 560, 100, 50)


@stage("A wide stage: the room runs on past the screen's left edge, and a miss rolls out of sight", width=640,
       start=(480, 230))
def _(s):
    s.area(box(10, 60, 630, 400))
    red_lining(s, 10, 60, 630, 400, keep=("left",))
    s.ball(400, 230)
    s.goal(575, 195, 45, 70)


@stage("A tall stage of red banks", height=640, start=(160, 320))
def _(s):
    s.area(box(10, 10, 310, 630))
    red_lining(s, 10, 10, 310, 630, keep=("right", "bottom"))
    s.wall((10, 320), (160, 320))
    s.ball(80, 150)
    s.goal(20, 500, 150, 115)


@stage("A wide stage with two balls and two goals, the room running on past both edges of the screen",
       width=640, start=(320, 230))
def _(s):
    s.area(box(10, 100, 630, 360))
    red_lining(s, 10, 100, 630, 360, keep=("left", "right"))
    s.ball(290, 230)
    s.ball(380, 230)
    s.goal(215, 195, 35, 70)
    s.goal(440, 195, 35, 70)


@stage("The finale: a tall red-walled stage, three balls round one spot, three goals", height=600,
       start=(160, 300))
def _(s):
    s.area(box(10, 10, 310, 590))
    red_lining(s, 10, 10, 310, 590, keep=("bottom",))
    s.ball(140, 335)
    s.ball(110, 282.5)
    s.ball(170, 282.5)
    s.goal(100, 500, 80, 60)
    s.goal(20, 180, 40, 90)
    s.goal(260, 180, 40, 90)
