#include "game/tools/LevelSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>

namespace game {

namespace {

// One branch in 18 bits: perch k's type + 1 in bits 4k..4k+3 (0 = free perch)
// and the number of covered birds in bits 16..17. An empty branch is 0, so a
// sorted board lists its empty branches first.
using Code = std::uint32_t;
constexpr int kCodeBits = 18;
constexpr int kCoverShift = 16;
constexpr Code kTypesMask = 0xFFFF;
constexpr int kPerches = LevelBoard::kPerches;
constexpr int kMaxBranches = LevelSolver::kMaxBranches;
constexpr int kTypeSlots = LevelSolver::kMaxType + 1;
constexpr int kMaxWords = (kMaxBranches * kCodeBits + 63) / 64;

// Plain arrays on the hot paths: the tests run the solver in unoptimised
// builds, where every std::array access is a function call.
struct Board {
    Code branch[kMaxBranches];
    Code& operator[](int i) { return branch[i]; }
    Code operator[](int i) const { return branch[i]; }
    bool operator==(const Board& other) const {
        return std::memcmp(branch, other.branch, sizeof branch) == 0;
    }
};

// Perches fill from the bottom, so the length is the count of used slots.
int LengthOf(Code c) {
    return ((c & 0xF) != 0) + ((c & 0xF0) != 0) + ((c & 0xF00) != 0) + ((c & 0xF000) != 0);
}
int TypeAt(Code c, int perch) {
    return static_cast<int>((c >> (4 * perch)) & 0xF) - 1;
}
int CoveredOf(Code c) {
    return static_cast<int>((c >> kCoverShift) & 3);
}

Code Encode(const std::vector<int>& birds, int covered) {
    Code c = 0;
    for (size_t k = 0; k < birds.size(); ++k) c |= static_cast<Code>(birds[k] + 1) << (4 * k);
    return c | static_cast<Code>(covered) << kCoverShift;
}

// Takes `count` birds off the top, re-applying the fog rule after each one as
// the game does.
Code TakeTop(Code c, int count, bool fog) {
    int length = LengthOf(c);
    int covered = CoveredOf(c);
    Code types = c & kTypesMask;
    for (int i = 0; i < count; ++i) {
        --length;
        types &= ~(Code{0xF} << (4 * length));
        if (!fog) continue;
        if (length == 0) {
            covered = 0;
            continue;
        }
        bool mixed = false;
        for (int k = 1; k < length; ++k) mixed |= TypeAt(types, k) != TypeAt(types, 0);
        covered = mixed ? length - 1 : std::min(covered, length - 1);
    }
    return types | static_cast<Code>(covered) << kCoverShift;
}

// Lands `count` birds of `type` on the branch; a branch that becomes four
// uncovered birds of one type flies off and is empty.
Code Land(Code c, int type, int count) {
    const int length = LengthOf(c);
    for (int i = 0; i < count; ++i) c |= static_cast<Code>(type + 1) << (4 * (length + i));
    if (length + count == kPerches && CoveredOf(c) == 0) {
        bool uniform = true;
        for (int k = 1; k < kPerches; ++k) uniform &= TypeAt(c, k) == TypeAt(c, 0);
        if (uniform) return 0;
    }
    return c;
}

// The bound counts departures that must happen, no two of which can share a
// move. A run that is not a branch's bottom must fly: its uncovered birds in
// one move at best, but each covered bird only once it is the top, in a move
// of its own. A bottom run may stay as the place its type completes, provided
// its bottom bird is uncovered by then, so the birds above that bird must
// leave; any bottom run beyond the completions its type has left must fly
// too, which costs exactly one move more than staying.
//
// The part of the bound that belongs to one branch: its runs' departures, its
// bottom type (-1 when empty) and the birds of each type it holds.
struct BranchCost {
    int departures = 0;
    int bottom = -1;
};

BranchCost CostOf(Code c) {
    BranchCost cost;
    if (c == 0) return cost;
    const int length = LengthOf(c);
    const int covered = CoveredOf(c);
    cost.bottom = TypeAt(c, 0);
    int start = 0;
    while (start < length) {
        const int type = TypeAt(c, start);
        int end = start + 1;
        while (end < length && TypeAt(c, end) == type) ++end;
        const int hiddenEnd = end < covered ? end : covered;
        const int hidden = hiddenEnd > start ? hiddenEnd - start : 0;
        const int shown = end - start - hidden;
        if (start > 0) {
            cost.departures += hidden + (shown > 0 ? 1 : 0);
        } else if (hidden > 0) {
            cost.departures += hidden - 1 + (shown > 0 ? 1 : 0);
        }
        start = end;
    }
    return cost;
}

// The bottom runs of a type that cannot all stay: count / 4 of them may.
int ExtraBottoms(int bottoms, int count) {
    const int extra = bottoms - count / kPerches;
    return extra > 0 ? extra : 0;
}

int LowerBoundOf(const Board& board, int n) {
    int count[kTypeSlots] = {};
    int bottoms[kTypeSlots] = {};
    int bound = 0;
    for (int i = 0; i < n; ++i) {
        const Code c = board.branch[i];
        const int length = LengthOf(c);
        for (int k = 0; k < length; ++k) ++count[TypeAt(c, k)];
        const BranchCost cost = CostOf(c);
        bound += cost.departures;
        if (cost.bottom >= 0) ++bottoms[cost.bottom];
    }
    for (int t = 0; t < kTypeSlots; ++t) bound += ExtraBottoms(bottoms[t], count[t]);
    return bound;
}

void SortBoard(Board& board, int n) {
    Code* b = board.branch;
    for (int i = 1; i < n; ++i) {
        const Code c = b[i];
        int j = i;
        for (; j > 0 && b[j - 1] > c; --j) b[j] = b[j - 1];
        b[j] = c;
    }
}

struct Weights {
    std::uint32_t moves;  // weight of the moves made
    std::uint32_t bound;  // weight of the lower bound of the moves still needed
};

// One best-first pass over the sorted boards. Nodes are stored once each;
// a node reached again by a shorter way while still open is updated in place.
class Search {
public:
    enum class Outcome { Won, Exhausted, OutOfStates };

    Search(int branches, bool fog, size_t maxStates, Weights weights)
        : reopen_(weights.moves == weights.bound),
          n_(branches),
          words_((branches * kCodeBits + 63) / 64),
          fog_(fog),
          maxStates_(maxStates),
          weights_(weights) {}

    Outcome Run(const Board& start) {
        Board board = start;
        SortBoard(board, n_);
        const auto [root, isNew] = Insert(board);
        (void)isNew;
        g_[root] = 0;
        parent_[root] = root;
        Push(root);
        while (!open_.empty()) {
            const std::uint64_t entry = open_.top();
            open_.pop();
            const std::uint32_t node = 0xFFFFFFFFu - static_cast<std::uint32_t>(entry);
            if (closed_[node] || (entry >> 32) != Priority(node)) continue;  // stale entry
            closed_[node] = 1;
            Unpack(node, board);
            bool won = true;
            for (int i = 0; i < n_; ++i) won &= board[i] == 0;
            if (won) {
                goal_ = node;
                return Outcome::Won;
            }
            if (!Expand(node, board)) return Outcome::OutOfStates;
        }
        return Outcome::Exhausted;
    }

    // Boards from the start to the won board, each sorted.
    std::vector<Board> Path() const {
        std::vector<Board> path;
        for (std::uint32_t node = goal_;; node = parent_[node]) {
            Board board{};
            Unpack(node, board);
            path.push_back(board);
            if (parent_[node] == node) break;
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    size_t States() const { return g_.size(); }

private:
    // Lower is taken first: the weighted estimate, then the smaller bound,
    // then the newer node, so equal estimates go deep and the order is fixed.
    std::uint64_t Priority(std::uint32_t node) const {
        const std::uint64_t f = weights_.moves * g_[node] + weights_.bound * h_[node];
        return f << 8 | h_[node];
    }
    void Push(std::uint32_t node) { open_.push(Priority(node) << 32 | (0xFFFFFFFFu - node)); }

    bool Expand(std::uint32_t node, const Board& board) {
        int length[kMaxBranches] = {};
        int top[kMaxBranches] = {};
        int run[kMaxBranches] = {};
        BranchCost cost[kMaxBranches];
        int count[kTypeSlots] = {};
        int bottoms[kTypeSlots] = {};
        int departures = 0;
        for (int i = 0; i < n_; ++i) {
            const Code c = board[i];
            length[i] = LengthOf(c);
            if (length[i] == 0) continue;
            top[i] = TypeAt(c, length[i] - 1);
            const int free = length[i] - CoveredOf(c);
            int r = 1;
            while (r < free && TypeAt(c, length[i] - 1 - r) == top[i]) ++r;
            run[i] = r;
            for (int k = 0; k < length[i]; ++k) ++count[TypeAt(c, k)];
            cost[i] = CostOf(c);
            departures += cost[i].departures;
            ++bottoms[cost[i].bottom];
        }
        int extraBottoms = 0;
        for (int t = 0; t < kTypeSlots; ++t) extraBottoms += ExtraBottoms(bottoms[t], count[t]);

        // Empty branches sort first; one stands for all of them.
        const int firstEmpty = board[0] == 0 ? 0 : -1;
        const int g = g_[node] + 1;
        for (int s = 0; s < n_; ++s) {
            if (length[s] == 0) continue;
            for (int t = 0; t < n_; ++t) {
                if (t == s) continue;
                int moved = 0;
                if (length[t] == 0) {
                    if (t != firstEmpty) continue;
                    // A whole branch of one type onto an empty one only relabels branches,
                    // unless it is complete (LevelBoard::Useful, on packed branches).
                    if (run[s] == length[s] && length[s] < kPerches) continue;
                    moved = run[s];
                } else if (length[t] < kPerches && top[t] == top[s]) {
                    const int room = kPerches - length[t];
                    moved = run[s] < room ? run[s] : room;
                } else {
                    continue;
                }
                Board child = board;
                child[s] = TakeTop(board[s], moved, fog_);
                child[t] = Land(board[t], top[s], moved);
                const int bound = ChildBound(cost[s], cost[t], child[s], child[t], top[s],
                                             departures, extraBottoms, bottoms, count);
                SortBoard(child, n_);
                if (g_.size() >= maxStates_) return false;
                const auto [index, isNew] = Insert(child);
                if (isNew) {
                    h_[index] = static_cast<std::uint8_t>(bound < 255 ? bound : 255);
                } else if (g_[index] <= g || (closed_[index] && !reopen_)) {
                    continue;
                }
                // Reached again in fewer moves. The minimal pass takes such a node up
                // again even when it was already expanded, so the answer stays minimal.
                closed_[index] = 0;
                g_[index] = static_cast<std::uint16_t>(g);
                parent_[index] = node;
                Push(index);
            }
        }
        return true;
    }

    // The bound of a child from its parent's: only the source and the target
    // changed, and the per-type term only for the types they touch.
    static int ChildBound(const BranchCost& oldSource, const BranchCost& oldTarget, Code source,
                          Code target, int movedType, int departures, int extraBottoms,
                          int* bottoms, int* count) {
        const BranchCost newSource = CostOf(source);
        const BranchCost newTarget = CostOf(target);
        int types[5] = {oldSource.bottom, oldTarget.bottom, newSource.bottom, newTarget.bottom,
                        movedType};
        int distinct = 0;
        for (int i = 0; i < 5; ++i) {
            if (types[i] < 0) continue;
            bool seen = false;
            for (int j = 0; j < distinct; ++j) seen |= types[j] == types[i];
            if (!seen) types[distinct++] = types[i];
        }
        for (int i = 0; i < distinct; ++i)
            extraBottoms -= ExtraBottoms(bottoms[types[i]], count[types[i]]);
        const bool completed = target == 0;
        if (oldSource.bottom >= 0) --bottoms[oldSource.bottom];
        if (oldTarget.bottom >= 0) --bottoms[oldTarget.bottom];
        if (newSource.bottom >= 0) ++bottoms[newSource.bottom];
        if (newTarget.bottom >= 0) ++bottoms[newTarget.bottom];
        if (completed) count[movedType] -= kPerches;
        for (int i = 0; i < distinct; ++i)
            extraBottoms += ExtraBottoms(bottoms[types[i]], count[types[i]]);
        if (completed) count[movedType] += kPerches;
        if (newTarget.bottom >= 0) --bottoms[newTarget.bottom];
        if (newSource.bottom >= 0) --bottoms[newSource.bottom];
        if (oldTarget.bottom >= 0) ++bottoms[oldTarget.bottom];
        if (oldSource.bottom >= 0) ++bottoms[oldSource.bottom];
        return departures - oldSource.departures - oldTarget.departures + newSource.departures +
               newTarget.departures + extraBottoms;
    }

    void Pack(const Board& board, std::uint64_t* out) const {
        std::fill(out, out + words_, 0);
        for (int i = 0; i < n_; ++i) {
            const int bit = i * kCodeBits;
            const int word = bit / 64;
            const int shift = bit % 64;
            out[word] |= static_cast<std::uint64_t>(board[i]) << shift;
            if (shift + kCodeBits > 64) {
                out[word + 1] |= static_cast<std::uint64_t>(board[i]) >> (64 - shift);
            }
        }
    }

    void Unpack(std::uint32_t node, Board& board) const {
        const std::uint64_t* in = keys_.data() + static_cast<size_t>(node) * words_;
        const std::uint64_t mask = (std::uint64_t{1} << kCodeBits) - 1;
        for (int i = 0; i < n_; ++i) {
            const int bit = i * kCodeBits;
            const int word = bit / 64;
            const int shift = bit % 64;
            std::uint64_t value = in[word] >> shift;
            if (shift + kCodeBits > 64) value |= in[word + 1] << (64 - shift);
            board[i] = static_cast<Code>(value & mask);
        }
    }

    static std::uint32_t HashOf(const std::uint64_t* key, int words) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < words; ++i) {
            h ^= key[i];
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        h *= 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // The node of a board, made when it is new.
    std::pair<std::uint32_t, bool> Insert(const Board& board) {
        std::uint64_t key[kMaxWords] = {};
        Pack(board, key);
        const std::uint32_t hash = HashOf(key, words_);
        if ((g_.size() + 1) * 2 > table_.size()) Grow();
        size_t slot = hash & mask_;
        while (table_[slot] != 0) {
            const std::uint32_t node = table_[slot] - 1;
            if (hashes_.data()[node] == hash &&
                std::memcmp(key, keys_.data() + static_cast<size_t>(node) * words_,
                            sizeof(std::uint64_t) * words_) == 0) {
                return {node, false};
            }
            slot = (slot + 1) & mask_;
        }
        const auto node = static_cast<std::uint32_t>(g_.size());
        table_[slot] = node + 1;
        const size_t at = keys_.size();
        keys_.resize(at + static_cast<size_t>(words_));
        std::memcpy(keys_.data() + at, key, sizeof(std::uint64_t) * words_);
        hashes_.push_back(hash);
        g_.push_back(0);
        h_.push_back(0);
        parent_.push_back(node);
        closed_.push_back(0);
        return {node, true};
    }

    void Grow() {
        const size_t size = std::max<size_t>(1024, table_.size() * 2);
        table_.assign(size, 0);
        mask_ = size - 1;
        for (std::uint32_t node = 0; node < hashes_.size(); ++node) {
            size_t slot = hashes_[node] & mask_;
            while (table_[slot] != 0) slot = (slot + 1) & mask_;
            table_[slot] = node + 1;
        }
    }

    bool reopen_;
    int n_;
    int words_;
    bool fog_;
    size_t maxStates_;
    Weights weights_;
    std::uint32_t goal_ = 0;

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> hashes_;
    std::vector<std::uint16_t> g_;
    std::vector<std::uint8_t> h_;
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint8_t> closed_;
    std::vector<std::uint32_t> table_;
    size_t mask_ = 0;
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> open_;
};

Board BoardOf(const LevelBoard& level) {
    Board board{};
    for (int i = 0; i < level.BranchCount(); ++i)
        board[i] = Encode(level.Branch(i), level.Covered(i));
    return board;
}

Board SortedBoardOf(const LevelBoard& level) {
    Board board = BoardOf(level);
    SortBoard(board, level.BranchCount());
    return board;
}

std::string Unsupported(const LevelBoard& board) {
    if (board.BranchCount() > kMaxBranches) {
        return "the board has " + std::to_string(board.BranchCount()) +
               " branches; the solver handles at most " + std::to_string(kMaxBranches);
    }
    for (int i = 0; i < board.BranchCount(); ++i) {
        for (int type : board.Branch(i)) {
            if (type < 0 || type > LevelSolver::kMaxType) {
                return "branch " + std::to_string(i) + " holds type " + std::to_string(type) +
                       "; the solver handles types 0 to " + std::to_string(LevelSolver::kMaxType);
            }
        }
    }
    return {};
}

bool EveryTypeFillsBranches(const LevelBoard& board) {
    std::array<int, kTypeSlots> count{};
    for (int i = 0; i < board.BranchCount(); ++i) {
        for (int type : board.Branch(i)) ++count[type];
    }
    return std::all_of(count.begin(), count.end(), [](int c) { return c % kPerches == 0; });
}

// Turns the path of sorted boards back into moves between the branches of the
// board as given: at each step, the move whose result sorts to the next board.
std::vector<LevelMove> Replay(LevelBoard board, const std::vector<Board>& path) {
    std::vector<LevelMove> moves;
    const int n = board.BranchCount();
    for (size_t step = 1; step < path.size(); ++step) {
        bool found = false;
        for (int from = 0; from < n && !found; ++from) {
            for (int to = 0; to < n && !found; ++to) {
                if (!board.CanMove(from, to)) continue;
                LevelBoard next = board;
                next.Move(from, to);
                if (SortedBoardOf(next) == path[step]) {
                    moves.push_back({from, to});
                    board = std::move(next);
                    found = true;
                }
            }
        }
        if (!found) return {};  // cannot happen: every step of the path is one move
    }
    return moves;
}

}  // namespace

int LevelSolver::LowerBound(const LevelBoard& board) {
    if (!Unsupported(board).empty()) return 0;
    return LowerBoundOf(BoardOf(board), board.BranchCount());
}

SolveResult LevelSolver::Solve(const LevelData& level, PlayRules rules,
                               const SolveOptions& options) {
    return Solve(LevelBoard(level, rules), options);
}

SolveResult LevelSolver::Solve(const LevelBoard& board, const SolveOptions& options) {
    SolveResult result;
    result.error = Unsupported(board);
    if (!result.error.empty()) {
        result.status = SolveResult::Status::Unsupported;
        return result;
    }
    if (!EveryTypeFillsBranches(board)) {
        result.status = SolveResult::Status::Unsolvable;
        return result;
    }
    // The first pass proves the fewest moves; the later ones trade a few moves
    // for speed on boards too large to prove.
    static constexpr std::array<Weights, 4> kPasses{{{1, 1}, {2, 3}, {1, 2}, {1, 5}}};
    const size_t passes = options.allowNearMinimal ? kPasses.size() : 1;
    const bool fog = board.rules() == PlayRules::Fog;
    for (size_t pass = 0; pass < passes; ++pass) {
        Search search(board.BranchCount(), fog, options.maxStates, kPasses[pass]);
        const Search::Outcome outcome = search.Run(BoardOf(board));
        result.states += search.States();
        if (outcome == Search::Outcome::Exhausted) {
            result.status = SolveResult::Status::Unsolvable;
            return result;
        }
        if (outcome == Search::Outcome::Won) {
            result.status = SolveResult::Status::Solved;
            result.minimal = pass == 0;
            result.moves = Replay(board, search.Path());
            return result;
        }
    }
    result.status = SolveResult::Status::GaveUp;
    return result;
}

}  // namespace game
