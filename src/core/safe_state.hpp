#pragma once

// The close-up state of the safe behind the painting; saved by its number.
enum class SafeState : int { PICTURE = 0, CLOSE_SAFE = 1, CLOSE_SAFE_LIGHT = 2, OPEN_SAFE = 3 };
