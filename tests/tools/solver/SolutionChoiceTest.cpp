// The solution a stage publishes is a touch of its largest winning area, far from its edge, that
// clears no other stage where the area allows it: on small hand-made grids of outcomes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StageSummary.h"
#include "TouchGrid.h"
#include "WinningOverlap.h"

using solver::AttemptOutcome;

namespace wexolo_test {
namespace {

constexpr float kStep = 2;
// 15 x 15 cells of 2 x 2 units.
const solver::TouchGrid kGrid(engine::Size(30, 30), kStep);

// Every cell loses but those drawn as 'W' (row 0 is the top line of the picture).
std::vector<AttemptOutcome> outcomesOf(const std::vector<std::string>& rows) {
    std::vector<AttemptOutcome> outcomes(static_cast<size_t>(kGrid.size()), AttemptOutcome::Lost);
    for (size_t line = 0; line < rows.size(); ++line) {
        const int row = kGrid.rows - 1 - static_cast<int>(line);
        for (size_t column = 0; column < rows[line].size(); ++column) {
            if (rows[line][column] == 'W')
                outcomes[row * kGrid.columns + column] = AttemptOutcome::Won;
        }
    }
    return outcomes;
}

int cellOf(const engine::Vec2& touch) {
    return static_cast<int>(touch.y / kStep) * kGrid.columns + static_cast<int>(touch.x / kStep);
}

// A square room's winning area: the block round the ball, 11 x 11 cells.
const std::vector<std::string> kRoom = {
    "...............", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...",
    ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", ".WWWWWWWWWWW...",
    ".WWWWWWWWWWW...", ".WWWWWWWWWWW...", "...............", "...............", "...............",
};
// Another stage whose straight shot up a corridor wins on the room's centre column, and a third one
// that wins only far from the room.
const std::vector<std::string> kCorridor = {
    ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......",
    ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......",
    ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......", ".....WWW.......",
};
const std::vector<std::string> kFarCorner = {
    "............WWW", "............WWW", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};

TEST(SolutionChoiceTest, TheOverlapCountsTheCellsThatWinOnBothStages) {
    const std::map<int, std::vector<AttemptOutcome>> grids = {
        {1, outcomesOf(kRoom)}, {2, outcomesOf(kCorridor)}, {3, outcomesOf(kFarCorner)}};
    const solver::WinningOverlap overlap = solver::overlapOf(1, grids);
    // The corridor's three columns cross the room's eleven rows; the far corner touches nothing.
    EXPECT_EQ(overlap.withEach, (std::map<int, int>{{2, 33}}));
    int shared = 0;
    for (int cell = 0; cell < kGrid.size(); ++cell) {
        EXPECT_LE(overlap.othersWon[cell], 1);
        shared += overlap.othersWon[cell];
        if (overlap.othersWon[cell]) {
            EXPECT_EQ(grids.at(1)[cell], AttemptOutcome::Won);
            EXPECT_EQ(grids.at(2)[cell], AttemptOutcome::Won);
        }
    }
    EXPECT_EQ(shared, 33);
    EXPECT_TRUE(solver::overlapOf(4, grids).withEach.empty()) << "a stage not in the run shares nothing";
}

TEST(SolutionChoiceTest, TheSolutionLeavesTheTouchesThatClearAnotherStage) {
    const std::map<int, std::vector<AttemptOutcome>> grids = {
        {1, outcomesOf(kRoom)}, {2, outcomesOf(kCorridor)}, {3, outcomesOf(kFarCorner)}};
    const solver::StageSummary alone = solver::summarise(1, kGrid, grids.at(1));
    ASSERT_TRUE(alone.hasSolution);
    EXPECT_EQ(alone.solution, kGrid.point(6, 8)) << "the room's centre, on the corridor";

    const solver::StageSummary chosen =
        solver::summarise(1, kGrid, grids.at(1), solver::overlapOf(1, grids).othersWon);
    ASSERT_TRUE(chosen.hasSolution);
    EXPECT_EQ(chosen.largestArea, 121);
    const int cell = cellOf(chosen.solution);
    EXPECT_EQ(grids.at(1)[cell], AttemptOutcome::Won);
    EXPECT_NE(grids.at(2)[cell], AttemptOutcome::Won) << "the corridor's stage is cleared by the same touch";
    // Still well inside the room: as far from its edge as a cell beside the corridor can be, so that
    // every nudge by 2 and 4 units clears the room too.
    EXPECT_EQ(chosen.solution.y, alone.solution.y);
    EXPECT_TRUE(chosen.solution.x == kGrid.point(4, 0).x || chosen.solution.x == kGrid.point(8, 0).x)
        << chosen.solution.x;
    for (const engine::Vec2& offset : {engine::Vec2(-4, 0), engine::Vec2(4, 0), engine::Vec2(0, -4),
                                       engine::Vec2(0, 4), engine::Vec2(-2, 0), engine::Vec2(2, 0)})
        EXPECT_EQ(grids.at(1)[cellOf(chosen.solution + offset)], AttemptOutcome::Won);
}

// Where most touches of the room clear another stage too: enough nudges inside the room come first,
// then the fewest stages cleared.
TEST(SolutionChoiceTest, TheNudgesRoomComesBeforeTheOtherStages) {
    const std::vector<AttemptOutcome> room = outcomesOf(kRoom);
    auto othersWon = [&room](auto count) {
        std::vector<int> cells(room.size(), 0);
        for (int cell = 0; cell < kGrid.size(); ++cell)
            cells[cell] =
                room[cell] == AttemptOutcome::Won ? count(cell % kGrid.columns, cell / kGrid.columns) : 0;
        return cells;
    };
    const struct {
        const char* name;
        std::vector<int> othersWon;
        engine::Vec2 expected;
    } cases[] = {
        {"one other stage everywhere: the middle", othersWon([](int, int) { return 1; }), kGrid.point(6, 8)},
        {"two on the left half, one on the right: the right half's cell farthest from the edge",
         othersWon([](int column, int) { return column <= 6 ? 2 : 1; }), kGrid.point(7, 8)},
        {"none only in a corner, where half the nudges leave the room: the middle",
         othersWon([](int column, int row) { return column == 1 && row == 3 ? 0 : 1; }), kGrid.point(6, 8)},
        {"none only on the left edge, where 6 of the 8 nudges stay in: there, level with the middle",
         othersWon([](int column, int) { return column == 1 ? 0 : 1; }), kGrid.point(1, 8)},
    };
    for (const auto& c : cases) {
        const solver::StageSummary summary = solver::summarise(1, kGrid, room, c.othersWon);
        ASSERT_TRUE(summary.hasSolution) << c.name;
        EXPECT_EQ(summary.solution, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace wexolo_test
