/*
 * Scans the text once with a counter and two flags, without parsing, so the measuring itself does
 * not recurse however deep the brackets go.
 */
#include "engine/platform/JsonDepth.h"

#include <algorithm>

namespace engine {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket with nothing open is ignored; the unsigned depth would wrap round
            // otherwise.
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
