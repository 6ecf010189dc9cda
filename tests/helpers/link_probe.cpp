// Stands in for xdg-open in the link tests: appends each argument it was
// given, one per line, to the file named by PERCH_LINK_PROBE_OUT.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* out = std::getenv("PERCH_LINK_PROBE_OUT");
    if (!out) return 2;
    std::FILE* file = std::fopen(out, "a");
    if (!file) return 3;
    for (int i = 1; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return 0;
}
