#pragma once
// The small helpers every window uses to speak to the player: a text by its
// code, a queued message box, and who is signed in. Each works before the
// scene is complete (an empty text, no message, no id) and never fails.

#include <string>

#include "client/app/GameMessageType.h"

namespace stylist {

// The player-facing text of a code in the player's language, or empty when
// the texts are not loaded.
std::string GameText(int code);

// Queues a message box of `type` (a plain one by default) showing `text`,
// with an item's picture when `item` is an item index.
void QueueMessage(std::string text, int item = -1);
void QueueMessage(GameMessageType type, std::string text, int item = -1);

// (Re)loads the shipped text table in the player's language, replacing any
// texts of another language, and shows each fixed label's text. Safe to call
// before sign-in, so the first screen speaks the player's language.
void LoadGameTexts();

// The signed-in account's id, or empty before sign-in.
std::string SignedInUserId();

}  // namespace stylist
