// What one sequence of the randomized play test (Monkey.h) did and found.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MonkeyResult {
    std::uint64_t seed = 0;
    int level = 0;  // the level index played first
    bool ok = true;
    std::string problem;                 // what a check found, when not ok
    std::vector<std::string> lines;      // every control-protocol line sent, in order
    long long frames = 0;                // frames the game ran
    int videos = 0;                      // videos shown
    int watched = 0;                     // of them, watched to their end
    std::map<std::string, int> rewards;  // what the watched videos paid, by the armed flag's name
    int wins = 0;                        // levels won
};
