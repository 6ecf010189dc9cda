/*
 * Picks one player input at a time by weighted random draws and sends it to the game: a tap on a
 * video or review card, a move from a solved plan, a button press, a change of ads or network, or
 * a tap on a random branch. Act makes the choice and passes each line to the session, then to the
 * ledger. Move keeps the solver's plan between calls, with the board that plan should have led to,
 * and solves again when the real board differs. The random generator belongs to the caller and
 * must outlive the player.
 */
#include "app/harness/MonkeyPlayer.h"

#include "app/harness/LevelBot.h"
#include "engine/sdk/AdError.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "game/tools/LevelSolver.h"

namespace monkey {

namespace {

// The solver's budget for one board in play: a board it cannot solve within it
// gets a random tap instead.
constexpr size_t kSolverStates = 30000;

}  // namespace

void Player::Act(Session& s, VideoLedger& ledger, std::string& problem) {
    GameHost& host = s.host();
    // The ledger looks after each line, so what the first tap of a move changed is checked before
    // the second tap goes out.
    auto send = [&](const json& line) {
        s.Send(line, problem);
        ledger.Watch(s, problem);
    };
    // In the other 40 of 100 draws the input is chosen as if no video showed, so ordinary presses
    // are sent while one is up too.
    if (VideoShows(host) && In(rng_, 0, 99) < 60) {
        // A finger on the video: its small close, "Learn more", or its close button
        // (drawn only once the countdown has ended: before, the tap lands on the video).
        const int r = In(rng_, 0, 99);
        const char* path = r < 25   ? "AdVideo/BtnSkip"
                           : r < 45 ? "AdVideo/BtnLearnMore"
                                    : "AdVideo/BtnClose";
        send({{"cmd", "tap"}, {"path", path}});
        return;
    }
    if (ReviewShows(host) && In(rng_, 0, 99) < 70) {
        // The review card: a star, "Not now" or "Submit" (pressable once a star is lit).
        const int r = In(rng_, 0, 99);
        const std::string card = std::string(engine::sdk::SimulatedReviewService::kCardName);
        const std::string path = r < 50   ? card + "/Card/Star_" + std::to_string(In(rng_, 1, 5))
                                 : r < 75 ? card + "/Card/BtnLater"
                                          : card + "/Card/BtnSubmit";
        send({{"cmd", "tap"}, {"path", path}});
        return;
    }
    const int branches = int(host.Board().stacks.size());
    int r = In(rng_, 0, 999);
    if (r < solverWeight_) {
        for (const json& line : Move(host)) send(line);
        return;
    }
    r -= solverWeight_;
    struct Weighted {
        int weight;
        const char* button;
    };
    static constexpr Weighted kPresses[] = {
        {50, "btnUndo"},       {25, "btnReset"},     {30, "btnAddStack"}, {15, "btnRemoveFog"},
        {15, "btnSkip"},       {30, "btnContinue"},  {30, "btnX2Reward"}, {20, "btnSettings"},
        {8, "btnMusic"},       {8, "btnSound"},      {8, "btnVibrate"},   {15, "btnCloseSetting"},
        {20, "btnShop"},       {8, "btnTabBG"},      {8, "btnTabStack"},  {20, "btnConfirm"},
        {10, "btnClosePopup"}, {15, "btnCloseShop"}, {6, "btnRate"},      {8, "btnNo"},
        {6, "btnCloseRate"},
    };
    // Each entry passed over takes its weight off r, so the next comparison starts from 0 again.
    // With a solver weight of 0, a draw of 60 passes btnUndo (50), becomes 10 and presses btnReset
    // (10 < 25).
    for (const Weighted& w : kPresses) {
        if (r < w.weight) {
            send(Press(w.button));
            return;
        }
        r -= w.weight;
    }
    if (r < 30) {  // a shop cell, of either tab
        static constexpr const char* kCells[] = {
            "BackGround_001", "BackGround_002", "BackGround_003", "BackGround_004",
            "BackGround_005", "BackGround_006", "Stack_001",      "Stack_002",
            "Stack_003",      "Stack_004",      "Stack_005",      "Stack_006"};
        send(Press(kCells[In(rng_, 0, 11)]));
        return;
    }
    r -= 30;
    if (r < 15) {  // a star of the rating popup
        static constexpr const char* kStars[] = {"btnStar1", "btnStar2", "btnStar3", "btnStar4",
                                                 "btnStar5"};
        send(Press(kStars[In(rng_, 0, 4)]));
        return;
    }
    r -= 15;
    if (r < 15) {  // the ad network fills or fails the next loads and shows
        send(AdScript());
        return;
    }
    r -= 15;
    if (r < 12) {  // the device loses or finds its connection
        online_ = !online_;
        send({{"cmd", "network"}, {"online", online_}});
        return;
    }
    // With a solver weight of 0 the choices above take 427 of the 1000 draws, which leaves 573 for
    // this tap. The board must have at least one branch, or In gets an empty range.
    send({{"cmd", "tap_stack"}, {"index", In(rng_, 0, branches - 1)}});
}

// Half the scripts queue one to four load results, each a fill or a random error with even odds;
// 30 in 100 set a fill rate, and the rest make one show fail.
json Player::AdScript() {
    const int r = In(rng_, 0, 99);
    auto error = [&] {
        const auto& codes = engine::sdk::kAdErrorCodes;
        return std::string(
            engine::sdk::AdErrorName(codes[size_t(In(rng_, 0, int(std::size(codes)) - 1))]));
    };
    if (r < 50) {
        json loads = json::array();
        for (int i = In(rng_, 1, 4); i > 0; --i)
            loads.push_back(In(rng_, 0, 1) ? json("fill") : json(error()));
        return {{"cmd", "ads"}, {"loads", loads}};
    }
    if (r < 80) {
        static constexpr double kRates[] = {0.0, 0.3, 0.7, 1.0};
        return {{"cmd", "ads"}, {"fillRate", kRates[In(rng_, 0, 3)]}};
    }
    return {{"cmd", "ads"}, {"displayFailures", json::array({error()})}};
}

std::vector<json> Player::Move(GameHost& host) {
    const BoardView v = host.Board();
    auto tap = [](int index) { return json{{"cmd", "tap_stack"}, {"index", index}}; };
    // Putting the selection down uses up this input but no move of the plan, so next_ stays where
    // it is.
    if (v.choosed && v.selectedStack >= 0) return {tap(v.selectedStack)};
    const game::LevelBoard board = SolverBoard(v);
    // The plan holds as long as the board is the one predicted after the last move handed out. An
    // undo, a reset or a tap that did not take makes them differ and forces a new solve, as does a
    // plan played to its end. With no plan found, expected_ stays empty and the next call solves
    // again.
    if (!expected_ || !(*expected_ == board) || next_ >= moves_.size()) {
        game::SolveOptions options;
        options.maxStates = kSolverStates;
        game::SolveResult r = game::LevelSolver::Solve(board, options);
        expected_.reset();
        moves_.clear();
        next_ = 0;
        if (r.solved() && !r.moves.empty()) {
            moves_ = std::move(r.moves);
            expected_ = board;
        }
    }
    if (!expected_) return {tap(In(rng_, 0, int(v.stacks.size()) - 1))};
    const game::LevelMove m = moves_[next_++];
    // The prediction moves on before the taps are sent; the next call finds out whether the game
    // followed.
    expected_->Move(m);
    // The solver numbers the active branches alone, so its indexes are turned back into the
    // game's. With branches 0, 2 and 3 active, the solver's 1 is branch 2.
    const std::vector<int> active = ActiveBranches(v);
    return {tap(active[size_t(m.from)]), tap(active[size_t(m.to)])};
}

}  // namespace monkey
