#pragma once

#include "platform/backends/gles2/pending_upload.hpp"
#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/sheet_parts.hpp"
#include "platform/backends/gles2/texture.hpp"
#include "platform/content/resources.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::gles2 {

// The pictures on the GPU, by file. Pictures the game will probably show soon are prefetched:
// decoded on worker threads and uploaded a band at a time within a small share of each frame,
// so that no frame uploads a whole 4K picture. A picture the frame needs now and that is not
// up yet is finished at once (its decode may be well under way). Textures go, least recently
// drawn first, when the total passes the budget, except those drawn in the last frames and
// those kept (the rooms around the player). The panorama of the room just left is held at half
// its size.
class TextureCache {
public:
    // The interface's sheets (about 7 MB at 16 bits), the room on screen (16 MB at 4096x2048),
    // the room just left at half size (4 MB); the close-up sheets of the rooms around and the
    // room behind a door being walked to come on top, kept. Anything else goes once unused.
    static constexpr std::size_t kDefaultBudget = 32u << 20;

    // What to keep whatever the budget says, and at what size.
    struct Keep {
        std::set<std::string> whole; // the scene's sheets, the rooms on screen and ahead
        // The panoramas of the room just left and of the room ahead: held at half size, a
        // quarter of the memory (only a JPEG can be: it decodes at that size directly; any other
        // picture stays whole). One drawn since it was held goes up whole again and is drawn at
        // half size meanwhile; one not drawn since is let go whole at once.
        std::set<std::string> held;
        // The panoramas of the room being walked out of once the walk's black hides it: held at
        // half size even when seen again (its lights flickering under the black), as the player
        // is on the way out.
        std::set<std::string> leaving;
        // Sheets of which only some sprites can be shown around the player: up as those
        // sprites' rectangles alone. A sheet not listed (the interface's) goes up whole.
        SheetParts::Map parts;
    };

    explicit TextureCache(const GlApi& gl, std::size_t budgetBytes = kDefaultBudget);

    // The file of a small preview of a picture, once it can be read, or empty.
    using PreviewLookup = std::function<std::string(const std::string& path)>;
    // Where the frame must never wait for a decode (a browser page's own thread): a picture
    // needed before it is up is drawn from its preview, or left out, while it decodes and all
    // its decoded bands go up each frame. Previews decode on a worker of their own, so that a
    // preview never waits behind a whole picture's decode.
    void drawWithoutWaiting(PreviewLookup previews);

    // The picture's texture, uploaded now if needed; nullptr when the file cannot be decoded
    // (said once in the log).
    const PictureTexture* acquire(const Picture& picture);
    // The same for a rectangle of it (pixels) that is about to be drawn: a sheet up in parts
    // without that one is brought up with it.
    const PictureTexture* acquire(const Picture& picture, const SheetPart& part);
    // Starts decoding every one of these that is not up yet, side by side, before the frame
    // acquires them one by one.
    void startAll(const std::vector<PictureRef>& pictures);
    // Starts decoding a file the game will probably show soon; earlier requests go first.
    void prefetch(const std::string& path);
    // Uploads bands of prefetched pictures until this much of the frame is spent.
    void uploadPending(std::chrono::microseconds budget);
    // While on, a large JPEG needed before it is decoded is shown first at a quarter of its
    // size, decoded at once several times faster, and the whole picture follows as a prefetch
    // (the start-up's first frame: the menu is on the screen sooner).
    void allowPreviews(bool allow) { quarterPreviews_ = allow; }
    // The files kept whatever the budget says, until the next call.
    void protect(Keep keep);
    // Ends a frame: counts it and lets textures unused for a while go when over the budget.
    void endFrame();

    bool resident(const std::string& path) const { return textures_.count(path) > 0; }
    // Every picture drawn so far is up whole (none drawn from its preview or left out).
    bool allNeededShown() const { return needed_.empty(); }
    bool pending(const std::string& path) const;
    // 1 for a picture up whole, 2 at half size, 0 when it is not up.
    int residentScale(const std::string& path) const;
    std::size_t residentBytes() const { return residentBytes_; }
    // Textures of pictures let go, kept a moment for the next of their size.
    std::size_t spareBytes() const { return spares_.bytes(); }
    // This frame drew a picture below its size (held small or a preview) as it comes up whole.
    bool drawnReduced() const { return drawnReduced_; }

    // A picture drawn within this many frames is wanted whole whatever it is kept as.
    static constexpr int kDrawnFrames = 6;

private:
    struct Entry {
        std::unique_ptr<PictureTexture> texture;
        std::uint64_t lastUsedFrame = 0;
        int scale = 1;
        std::optional<std::uint64_t> drawnFrame; // the last frame that drew it
    };
    // acquire() but for counting the picture as drawn.
    const PictureTexture* find(const Picture& picture);
    const PictureTexture* complete(PendingUpload& upload, PendingUpload::Progress progress);
    const PictureTexture* startWithoutWaiting(const std::string& path);
    void uploadNeeded();
    // Whether the picture, needed now, is drawn from a quarter-size preview first.
    bool showsPreview(const Picture& picture) const;
    const PictureTexture* showPreview(const Picture& picture);
    void startWaiting();
    void evictUnused();
    // The size a kept picture should be up at now: 1 whole, 2 half.
    int wantedScale(const std::string& path);
    // Held small whether drawn or not (see Keep::leaving).
    bool heldEvenIfDrawn(const std::string& path) const;
    bool shrinkable(const std::string& path);
    PendingUpload* uploadOf(const std::string& path);
    std::unique_ptr<PendingUpload> newUpload(const std::string& path, int scale = 1);
    // Drops a texture, its strips kept a moment for the next picture of their size.
    void letGo(std::map<std::string, Entry>::iterator entry);
    // Starts the decodes that bring kept pictures to the size they are wanted at.
    void changeLevels();
    // Starts the decodes that bring sheets up in parts to the parts wanted now.
    void changeParts();
    // Drops what is on its way up for a file (asked for again differently).
    void forgetUpload(const std::string& path);
    // Finishes an upload on the frame path, said in the log with why when it is not the usual.
    const PictureTexture* finishNow(PendingUpload& upload, const std::string& why);
    // A picture up small is on its way up whole.
    bool growing() const;

    const GlApi& gl_;
    std::size_t budget_;
    SheetParts parts_; // read by decoder_'s worker
    PictureDecoder decoder_;
    std::unique_ptr<PictureDecoder> previewDecoder_; // while drawing without waiting
    SpareTextures spares_; // before the textures and uploads, which give it theirs as they go
    std::map<std::string, Entry> textures_;
    std::vector<std::unique_ptr<PendingUpload>> uploading_; // in the order they were asked for
    std::deque<std::string> waiting_;                       // asked for, not started yet
    Keep keep_;
    std::set<std::string> protected_;                // every file of keep_
    std::map<std::string, std::uint64_t> heldSince_; // the frame each of keep_.held was held from
    std::set<std::string> smallerLater_; // let go whole, their small copy after what is growing
    std::map<std::string, bool> shrinkable_;
    std::set<std::string> failed_;
    std::vector<std::unique_ptr<PictureTexture>> retired_; // replaced within the frame drawn
    std::set<std::string> needed_; // drawn from a preview or left out until they are up
    PreviewLookup previews_;
    bool waits_ = true;
    std::size_t residentBytes_ = 0;
    std::uint64_t frame_ = 0;
    bool drawnReduced_ = false;
    bool quarterPreviews_ = false;
};

} // namespace engine::gles2
