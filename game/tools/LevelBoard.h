// The board as the level tools see it: branches of up to four birds, bottom
// first, and the move rules of play without any scene, animation or timing.
// The solver, the level designer, the tests and the level bot all play on it.
//
// Rules, as in the game: a pick-up takes the run of same-type birds at the top
// of a branch; it lands on an empty branch or on a top bird of its own type,
// and only as many birds fly as the target has free perches (the rest stay as
// the source's new top). A target that then holds four birds of one type is
// complete and flies off at once. The level is won when every branch is empty.
//
// Fog rules (every fifth level): a mixed branch hides all its birds but the
// top one, a pick-up takes only uncovered birds, and a branch with a covered
// bird is never complete. Covered birds always form the bottom of a branch,
// so the board keeps, per branch, how many of its lowest birds are covered.
#pragma once

#include <vector>

#include "game/core/LevelData.h"

namespace game {

enum class PlayRules { Classic, Fog };

struct LevelMove {
    int from = 0;
    int to = 0;
    bool operator==(const LevelMove&) const = default;
};

class LevelBoard {
public:
    static constexpr int kPerches = LevelData::kPerches;

    // The board a level sets up: its first numStack − 2 branches filled from
    // birdType, the last two empty; under fog rules every mixed branch is covered.
    LevelBoard(const LevelData& level, PlayRules rules);
    // Any board, each branch bottom first (at most four birds each). Under fog
    // rules the fog rule is applied to every branch, as the level setup does.
    LevelBoard(std::vector<std::vector<int>> branches, PlayRules rules);
    // A board in play, with the fog as it lies: covered[i] of branch i's lowest
    // birds are covered (clamped so the top bird is always uncovered; ignored
    // under classic rules, and missing entries count as 0).
    LevelBoard(std::vector<std::vector<int>> branches, std::vector<int> covered, PlayRules rules);

    PlayRules rules() const { return rules_; }
    int BranchCount() const { return static_cast<int>(branches_.size()); }
    const std::vector<int>& Branch(int index) const { return branches_[index]; }
    // How many of the branch's lowest birds are covered by fog (0 under classic rules).
    int Covered(int index) const { return covered_[index]; }

    // Birds a pick-up from the branch takes (0 for an empty branch).
    int TopRun(int index) const;
    // Birds that would fly from `from` to `to`; 0 when the move is not legal.
    int BirdsToMove(int from, int to) const;
    bool CanMove(int from, int to) const { return BirdsToMove(from, to) > 0; }
    // A legal move that changes more than the branches' order: every one but
    // a whole branch of one type, short of complete, onto an empty branch
    // (the same board with two branches swapped). A complete branch moved
    // onto an empty one completes there and flies off, so that move counts.
    bool Useful(int from, int to) const;
    // Every useful move, by source and then target branch.
    void UsefulMoves(std::vector<LevelMove>& moves) const;

    struct MoveResult {
        int birds = 0;           // birds that flew; 0 when the move was refused
        bool completed = false;  // the target was complete and flew off
    };
    // Makes the move when it is legal; a refused move changes nothing.
    MoveResult Move(int from, int to);
    MoveResult Move(LevelMove move) { return Move(move.from, move.to); }

    bool Won() const;
    // True when the branch holds four birds of one type, none covered.
    bool Complete(int index) const;

    // The extra branch: one more empty branch at the end of the board.
    void AddBranch();
    // The fog is blown away: every bird is uncovered and play goes on under classic rules.
    void RemoveFog();

    bool operator==(const LevelBoard&) const = default;

private:
    void ApplyFogRule(int index);

    PlayRules rules_;
    std::vector<std::vector<int>> branches_;
    std::vector<int> covered_;
};

}  // namespace game
