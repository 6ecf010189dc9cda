// The randomized play test: a seeded sequence of what a player does at any
// moment, sent through the control protocol at random frames (many only a few
// frames apart, so that they land inside take-offs, flights, landings,
// fly-aways, entrances, panels' openings and videos' countdowns) on a shipped
// level: taps on branches, some of them the moves that win; undo, restart,
// extra branch, remove-fog and skip; the win panel's double reward and
// continue; the rewarded video's early close, "Learn more" and "Close"; the
// settings and their switches; the shop, its tabs, its items and its coin
// offer; the rating popup's stars and buttons. Around them, the outside world
// changes: video loads fill or fail, videos fail to show, the device goes
// offline and back.
//
// While it plays it checks that the stored coins never go below zero and that
// every video pays exactly what it was shown for, once, when it was watched to
// its end, and nothing when it was closed early. Once the game has been let
// settle it checks what a player relies on: the coins shown are the coins
// stored; the shop shows as owned and in use what is stored; the power-up
// stocks shown are the ones held; the switches show what is set; the input
// block is down whenever no panel shows; every bird a branch lists is drawn
// upright on that branch's lowest perches in list order, one a perch, on
// screen; no bird is lost or doubled; a board without birds is won; no branch
// stays locked. Then it closes every panel and video as a player would and
// checks that a tap reaches the board.
//
// Every third sequence plays a guided level instead (indices 0, 1 and 4): taps
// anywhere and at any moment, where the hand points and where it does not,
// while the guide waits for its first step, restarts and skips. Whatever they
// left, the level must then be finished by following the hand, and once the
// hand is gone by the moves the board allows (as the level bot plays); only a
// board that the player's own free moves left unwinnable may be restarted first.
//
// A sequence is the seed alone: the same seed gives the same level, the same
// lines and the same game (the game runs with that seed too). A failing
// sequence reports the exact control-protocol lines that reproduce it with
// `perch --headless --control --seed S --level L`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/harness/MonkeyResult.h"

class GameHost;

struct MonkeySummary {
    int sequences = 0, failed = 0;
    long long frames = 0;
    int videos = 0, watched = 0, wins = 0;
    std::map<std::string, int> rewards;
    double wallSeconds = 0;
    std::vector<MonkeyResult> failures;
};

class Monkey {
public:
    // Inputs in one sequence are drawn between these counts.
    int minInputs = 12, maxInputs = 40;
    // Game time a sequence's end is let settle before it counts as stuck.
    int settleFrames = 1800;
    // Sequences whose seed is a multiple of this play a guided level.
    int guidedEvery = 3;

    // Plays one sequence and checks the settled game.
    MonkeyResult Run(std::uint64_t seed) const;
    // Sequences seed, seed + 1, ... (count of them); failures are written to
    // `out` as they come, with the lines that reproduce them.
    MonkeySummary RunMany(std::uint64_t firstSeed, int count, std::FILE* out = nullptr) const;

    // The checks of a settled game, with the panels as they are: the first fault
    // a player would see, or empty.
    static std::string CheckSettled(GameHost& host);

    // The shell command and input lines that replay a result.
    static std::string Reproduction(const MonkeyResult& result);
    // The level indices a sequence other than a guided one may play: the shipped levels without
    // a tutorial (the tutorial's hand holds the input on purpose).
    static std::vector<int> Levels();
    // The guided level indices.
    static std::vector<int> GuidedLevels();
};
