// perch-levels: generate, certify and chart level files (see LevelsCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/LevelsCommand.h"

int main(int argc, char** argv) {
    return game::RunLevelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                  std::cerr);
}
