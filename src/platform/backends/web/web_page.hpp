#pragma once

#include <functional>
#include <string>

// What the game needs from the page around it (web/page/), reached through small functions
// written in the page's JavaScript.
namespace engine::web {

// Whether a content file's bytes are here; a stand-in that is not starts its fetch (once).
bool fileArrived(const std::string& path);
// The same for a file the game only expects to need: it is fetched after those it waits for.
bool fileArrivedOrExpect(const std::string& path);
// The file of a small preview of a large picture once it is here, or empty (none, or not yet:
// then it is fetched ahead of everything else).
std::string previewOf(const std::string& path);
// Copies the browser-backed data folder to the browser's storage now (after a save). The
// changed file is also kept at once in the page's synchronous storage, because the copy to
// IndexedDB takes time and a tab closed meanwhile would lose the write.
void flushStorage(const std::string& changedPath, const std::string& dataDir);
// The game reads the device's orientation: where the browser needs the player's leave, the
// page asks for it at the next touch.
void wantDeviceOrientation(bool wanted);
// Opens a web address in a new tab; false when the browser refused.
bool openPage(const std::string& url);
// The browser keeps audio silent until the player's first gesture; resume it then.
void unlockAudioOnFirstGesture();
// Loads this many more workers for the game's threads beside the game (the page starts with
// the build's few).
void addThreadWorkers(int count);
// Called when the player presses the browser's (or the phone's) Back.
void onBackKey(std::function<void()> handler);

} // namespace engine::web
