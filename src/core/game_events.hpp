#pragma once

// Names of the events that the game's parts send each other over the Messenger bus.
namespace GameEvent {
inline constexpr char DIALOG_UPDATE[] = "DIALOG_UPDATE";
inline constexpr char DIALOG_DISABLE[] = "DIALOG_DISABLE";
inline constexpr char CONTROL_ENABLE[] = "CONTROL_ENABLE";
// The misspelling is the event's name; listeners and broadcasters must agree on it.
inline constexpr char ITEM_EQUPPED[] = "ITEM_EQUPPED";
inline constexpr char SENSITIVITY_CHANGED[] = "SENSITIVITY_CHANGED";
inline constexpr char INVERSION_CHANGED[] = "INVERSION_CHANGED";
inline constexpr char UPDATE_PHONE[] = "UPDATE_PHONE";
} // namespace GameEvent

// Start-up notifications that nothing sends or listens to yet.
namespace StartupEvent {
inline constexpr char MANAGERS_STARTED[] = "MANAGERS_STARTED";
inline constexpr char MANAGERS_PROGRESS[] = "MANAGERS_PROGRES";
} // namespace StartupEvent
