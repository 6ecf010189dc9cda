// Placeholder entry until the game scene lands: prints how to run the tests.
#include <cstdio>

int main() {
    std::puts("perch: the game scene is not built yet; run scripts/test");
    return 0;
}
