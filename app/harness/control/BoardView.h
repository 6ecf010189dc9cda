// The board as a player reads it, in plain values: the part of the state
// command the level bot checks every frame. The state command's reply is
// built from the same view, so the two never disagree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BoardBird {
    int type = 0;
    bool fog = false;  // covered by the fog overlay
};

struct BoardBranch {
    int index = 0;
    bool active = false;
    std::vector<BoardBird> birds;  // bottom first
    bool moving = false;
    bool moveFinish = false;  // complete and flying off
    bool pressable = false;
};

struct BoardView {
    bool loaded = false;  // false when the scene has no game manager (the rest is unset)
    int level = 0;
    bool fog = false;  // the level is played under fog rules
    bool finish = false;
    bool inputBlocked = false;
    int flying = 0;  // birds in the air
    std::vector<BoardBranch> stacks;
    bool choosed = false;
    int selectedStack = -1;  // the branch of the selection, -1 without one
    int selectedCount = 0;
    int countMove = 0;
    int coins = 0;
    // The tutorial: its step counter, and what its hand points at while it is shown (a branch's
    // index or -1; a button's field name or empty).
    int tutorialStep = 0;
    int handStack = -1;
    std::string handButton;
    std::int64_t frame = 0;
    double time = 0;

    // No bird is on its way, no branch flies off, and taps get through.
    bool Settled() const {
        if (inputBlocked || flying > 0) return false;
        for (const BoardBranch& b : stacks)
            if (b.moving || b.moveFinish) return false;
        return true;
    }
};
