// The monkey's checks (Monkey.h): what a player relies on in a settled game,
// and the ways out of every panel back to the board.
#pragma once

#include <random>
#include <string>

#include "app/harness/MonkeySession.h"
#include "app/harness/MonkeyVideoLedger.h"

namespace monkey {

// The checks of a settled game, with the panels as they are: the first fault
// a player would see, or empty (Monkey::CheckSettled).
std::string CheckSettled(GameHost& host);

// Every check of a settled game, with the panels as they are, once a payout's
// coins have been let land and count.
std::string CheckAll(Session& s);

// Closes what covers the board as a player does: the shop's popup, the shop,
// the settings, the rating popup ("no"), and the win panel (continue, once it
// is offered), each let come to rest.
void ClosePanels(Session& s, VideoLedger& ledger, std::string& problem);

// With every panel and video closed, a tap on a branch reaches it.
void ProbeBoard(Session& s, std::mt19937_64& rng, std::string& problem);

}  // namespace monkey
