// The heap this thread holds through operator new, for tests that show a
// game keeps its memory flat from level to level (what a warm game stores
// needs no new room). Counted by the test binary's own global operator new
// and delete; not under AddressSanitizer, whose allocator keeps its own
// checks (LiveHeapCounted() is false there).
#pragma once

namespace perch_test {

bool LiveHeapCounted();
// Bytes allocated minus bytes freed by this thread so far. A block another
// thread made and this one frees counts down, so tests that show nothing
// grows check that the figure is not above where it was.
long long LiveHeapBytes();

}  // namespace perch_test
