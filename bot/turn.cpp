/*
 * Plays one action on a board, then reshuffles only if the level is neither won nor out of moves
 * and no legal move remains.
 */
#include "bot/turn.h"

namespace glintara::bot {
namespace {

void settle(Board &board) {
    if (!board.won() && board.moves > 0 && !board.hasMove()) board.shuffle();
}

} // namespace

bool playSwap(Board &board, Move move) {
    if (board.swap(move.a, move.b).empty()) return false;
    settle(board);
    return true;
}

void playSmash(Board &board, Pos cell) {
    board.smash(cell.r, cell.c);
    settle(board);
}

bool finished(Board &board) { return board.won() || board.moves <= 0 || !board.hasMove(); }

} // namespace glintara::bot
