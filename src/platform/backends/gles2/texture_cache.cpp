#include "platform/backends/gles2/texture_cache.hpp"

#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/content/file_arrival.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <utility>

namespace engine::gles2 {

namespace {
// Textures drawn within this many frames stay whatever the budget says: a sprite sheet hidden
// for a moment comes back without a stall.
constexpr std::uint64_t kRecentFrames = 60;
// Prefetched pictures decoding at once: each holds a few bands, and more would only share the
// same cores.
constexpr std::size_t kMostDecoding = 2;
// A preview is decoded at this fraction of the picture's size: a 4096x1024 menu picture
// decodes several times faster at 1024x256.
constexpr int kPreviewScale = 4;
// The room just left is held at this fraction of its size: 2048x1024 for a 4K room.
constexpr int kHeldScale = 2;
} // namespace

TextureCache::TextureCache(const GlApi& gl, std::size_t budgetBytes)
    : gl_(gl), budget_(budgetBytes), decoder_(&parts_) {}

void TextureCache::drawWithoutWaiting(PreviewLookup previews) {
    waits_ = false;
    previews_ = std::move(previews);
    if (!previewDecoder_) {
        previewDecoder_ = std::make_unique<PictureDecoder>();
    }
}

bool TextureCache::pending(const std::string& path) const {
    return std::find(waiting_.begin(), waiting_.end(), path) != waiting_.end() ||
           std::any_of(uploading_.begin(), uploading_.end(),
                       [&](const auto& upload) { return upload->path() == path; });
}

int TextureCache::residentScale(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? 0 : found->second.scale;
}

std::unique_ptr<PendingUpload> TextureCache::newUpload(const std::string& path, int scale) {
    return std::make_unique<PendingUpload>(gl_, path, decoder_, scale, &spares_);
}

void TextureCache::letGo(std::map<std::string, Entry>::iterator entry) {
    residentBytes_ -= entry->second.texture->byteSize();
    entry->second.texture->giveStripsTo(spares_);
    textures_.erase(entry);
}

PendingUpload* TextureCache::uploadOf(const std::string& path) {
    auto found = std::find_if(uploading_.begin(), uploading_.end(),
                              [&](const auto& upload) { return upload->path() == path; });
    return found == uploading_.end() ? nullptr : found->get();
}

const PictureTexture* TextureCache::acquire(const Picture& picture) {
    const PictureTexture* texture = find(picture);
    if (auto found = textures_.find(picture.path); found != textures_.end()) {
        found->second.drawnFrame = frame_;
        drawnReduced_ |= found->second.scale != 1;
    }
    return texture;
}

const PictureTexture* TextureCache::acquire(const Picture& picture, const SheetPart& drawn) {
    const std::string& path = picture.path;
    // Only texels inside the sheet can be asked for (a quad may read beyond it, clamped).
    const int x = std::clamp(drawn.x, 0, picture.width), y = std::clamp(drawn.y, 0, picture.height);
    const SheetPart part{x, y, std::clamp(drawn.right(), x, picture.width) - x,
                         std::clamp(drawn.bottom(), y, picture.height) - y};
    if (part.width <= 0 || part.height <= 0) {
        return acquire(picture);
    }
    if (!textures_.count(path)) {
        // Not up yet: a sheet shown in parts comes up with this one among them.
        std::vector<SheetPart> wanted = parts_.of(path);
        if (!wanted.empty() &&
            std::none_of(wanted.begin(), wanted.end(),
                         [&](const SheetPart& own) { return own.contains(part); })) {
            parts_.add(path, wanted, part);
            forgetUpload(path);
        }
    }
    const PictureTexture* texture = acquire(picture);
    if (!texture || texture->shows(part)) {
        return texture;
    }
    // A sprite that no room around said it shows: its sheet is decoded again with it.
    parts_.add(path, texture->parts(), part);
    if (!waits_) {
        if (!uploadOf(path)) {
            uploading_.insert(uploading_.begin(), newUpload(path));
        }
        needed_.insert(path);
        return texture; // drawn without that sprite until it is up
    }
    // Quads of this frame already batched draw from its textures: they go once it is drawn.
    auto shown = textures_.find(path);
    residentBytes_ -= shown->second.texture->byteSize();
    retired_.push_back(std::move(shown->second.texture));
    textures_.erase(shown);
    forgetUpload(path);
    const PictureTexture* whole = finishNow(*newUpload(path), "a sprite it was not up with");
    if (auto found = textures_.find(path); found != textures_.end()) {
        found->second.drawnFrame = frame_;
    }
    return whole;
}

void TextureCache::forgetUpload(const std::string& path) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), path), waiting_.end());
    std::erase_if(uploading_, [&](const auto& upload) { return upload->path() == path; });
}

const PictureTexture* TextureCache::finishNow(PendingUpload& upload, const std::string& why) {
    const auto start = std::chrono::steady_clock::now();
    const PictureTexture* texture = complete(upload, upload.finish());
    // Said in the log, as this is the stall that prefetching exists to avoid.
    Log::info("Picture needed before it was ready: " + upload.path() + " (" +
              (why.empty() ? "" : why + "; ") +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count()) +
              " ms)");
    return texture;
}

const PictureTexture* TextureCache::find(const Picture& picture) {
    if (auto found = textures_.find(picture.path); found != textures_.end()) {
        found->second.lastUsedFrame = frame_;
        PendingUpload* upload = uploadOf(picture.path);
        if (waits_ && found->second.scale == kHeldScale && (!upload || upload->scale() != 1) &&
            !heldEvenIfDrawn(picture.path)) {
            // Shown at half size: drawn so while the whole picture decodes, ahead of the rest.
            uploading_.erase(
                std::remove_if(uploading_.begin(), uploading_.end(),
                               [&](const auto& other) { return other->path() == picture.path; }),
                uploading_.end());
            uploading_.insert(uploading_.begin(), newUpload(picture.path));
        }
        return found->second.texture.get();
    }
    if (!waits_) {
        return startWithoutWaiting(picture.path);
    }
    if (heldEvenIfDrawn(picture.path) && shrinkable(picture.path)) {
        // The room being walked out of, seen in a flicker under the walk's black before its small
        // copy is up: left out (black, as the darkness around it) rather than waited for.
        return nullptr;
    }
    if (failed_.count(picture.path) || !fileArrived(picture.path)) {
        return nullptr;
    }
    if (showsPreview(picture)) {
        return showPreview(picture);
    }
    // Needed now: whatever of it is decoded already goes up, the rest as it comes.
    auto started = std::find_if(uploading_.begin(), uploading_.end(),
                                [&](const auto& upload) { return upload->path() == picture.path; });
    std::unique_ptr<PendingUpload> upload;
    if (started != uploading_.end()) {
        upload = std::move(*started);
        uploading_.erase(started);
    } else {
        waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), picture.path), waiting_.end());
        upload = newUpload(picture.path);
    }
    return finishNow(*upload, "");
}

const PictureTexture* TextureCache::startWithoutWaiting(const std::string& path) {
    if (failed_.count(path)) {
        return nullptr;
    }
    needed_.insert(path);
    if (fileArrived(path) && !pending(path)) {
        uploading_.insert(uploading_.begin(), newUpload(path));
    }
    std::string preview = previews_ ? previews_(path) : std::string();
    if (preview.empty() || failed_.count(preview)) {
        return nullptr;
    }
    if (auto found = textures_.find(preview); found != textures_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.texture.get();
    }
    if (!pending(preview)) {
        // Small: it is up within a frame or two, ahead of the picture itself. Before the first
        // frame it is decoded here: that frame waits for it, and in the browser the preview
        // worker may still be loading then.
        if (frame_ == 0) {
            previewDecoder_->decodeHere(preview);
        }
        uploading_.insert(uploading_.begin(),
                          std::make_unique<PendingUpload>(gl_, preview, *previewDecoder_));
    }
    needed_.insert(preview);
    return nullptr;
}

// Every decoded band of a picture on screen goes up now: the budget is for pictures ahead.
void TextureCache::uploadNeeded() {
    for (std::size_t i = 0; i < uploading_.size();) {
        if (!needed_.count(uploading_[i]->path())) {
            ++i;
            continue;
        }
        PendingUpload::Progress progress = uploading_[i]->uploadBand();
        while (progress == PendingUpload::Progress::Uploaded) {
            progress = uploading_[i]->uploadBand();
        }
        if (progress == PendingUpload::Progress::Waiting) {
            ++i;
            continue;
        }
        std::unique_ptr<PendingUpload> done = std::move(uploading_[i]);
        uploading_.erase(uploading_.begin() + static_cast<std::ptrdiff_t>(i));
        needed_.erase(done->path());
        complete(*done, progress);
    }
}

bool TextureCache::showsPreview(const Picture& picture) const {
    return quarterPreviews_ && hasFastJpegDecoder() &&
           static_cast<std::size_t>(picture.width) * picture.height * 2 >=
               PictureTexture::kStripFrom &&
           isJpegFile(picture.path);
}

const PictureTexture* TextureCache::showPreview(const Picture& picture) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<PendingUpload> upload = newUpload(picture.path, kPreviewScale);
    const PictureTexture* texture = complete(*upload, upload->finish());
    if (texture) {
        textures_[picture.path].scale = kPreviewScale;
    }
    if (texture && !pending(picture.path)) {
        waiting_.push_front(picture.path); // the whole picture next
    }
    Log::info("Picture shown as a preview until it is ready: " + picture.path + " (" +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count()) +
              " ms)");
    return texture;
}

const PictureTexture* TextureCache::complete(PendingUpload& upload,
                                             PendingUpload::Progress progress) {
    if (progress == PendingUpload::Progress::Failed) {
        failed_.insert(upload.path());
        Log::warning("Picture not shown: " + upload.error());
        return nullptr;
    }
    std::unique_ptr<PictureTexture> texture = upload.takeTexture();
    std::optional<std::uint64_t> drawn;
    if (auto shown = textures_.find(upload.path()); shown != textures_.end()) {
        // A preview or another size, replaced.
        drawn = shown->second.drawnFrame;
        letGo(shown);
    }
    residentBytes_ += texture->byteSize();
    const PictureTexture* kept = texture.get();
    textures_[upload.path()] = Entry{std::move(texture), frame_, upload.scale(), drawn};
    evictUnused();
    return kept;
}

void TextureCache::startAll(const std::vector<PictureRef>& pictures) {
    for (const PictureRef& picture : pictures) {
        const std::string& path = picture->path;
        // A file still on its way (a stand-in of the web edition) would decode as truncated.
        // One shown from a preview decodes whole after the frame: before it, that decode would
        // only take cores from the preview and the first drawing.
        if (textures_.count(path) || failed_.count(path) || !fileArrived(path) ||
            showsPreview(*picture) || uploadOf(path)) {
            continue;
        }
        waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), path), waiting_.end());
        uploading_.push_back(newUpload(path));
    }
}

void TextureCache::prefetch(const std::string& path) {
    if (!textures_.count(path) && !failed_.count(path) && !pending(path) && fileArrived(path)) {
        waiting_.push_back(path);
    }
}

void TextureCache::startWaiting() {
    while (uploading_.size() < kMostDecoding && !waiting_.empty()) {
        const std::string& path = waiting_.front();
        uploading_.push_back(newUpload(path, wantedScale(path)));
        waiting_.pop_front();
    }
}

void TextureCache::protect(Keep keep) {
    std::map<std::string, std::uint64_t> heldSince;
    for (const std::string& path : keep.held) {
        auto was = heldSince_.find(path);
        heldSince[path] = was != heldSince_.end() && keep_.held.count(path) ? was->second : frame_;
    }
    heldSince_ = std::move(heldSince);
    parts_.set(keep.parts);
    keep_ = std::move(keep);
    protected_.clear();
    for (const auto* paths : {&keep_.whole, &keep_.held, &keep_.leaving}) {
        protected_.insert(paths->begin(), paths->end());
    }
}

bool TextureCache::shrinkable(const std::string& path) {
    auto found = shrinkable_.find(path);
    if (found == shrinkable_.end()) {
        found = shrinkable_.emplace(path, hasFastJpegDecoder() && isJpegFile(path)).first;
    }
    return found->second;
}

bool TextureCache::heldEvenIfDrawn(const std::string& path) const {
    return keep_.leaving.count(path) && !keep_.whole.count(path);
}

int TextureCache::wantedScale(const std::string& path) {
    if (heldEvenIfDrawn(path) && shrinkable(path)) {
        return kHeldScale;
    }
    auto found = textures_.find(path);
    // Drawn before it was held (the room on screen as the walk's black hides it) does not count:
    // it is not seen again.
    auto held = heldSince_.find(path);
    const bool drawnLately =
        found != textures_.end() && found->second.drawnFrame &&
        frame_ - *found->second.drawnFrame < kDrawnFrames &&
        (held == heldSince_.end() || *found->second.drawnFrame >= held->second);
    return !drawnLately && !keep_.whole.count(path) && keep_.held.count(path) && shrinkable(path)
               ? kHeldScale
               : 1;
}

bool TextureCache::growing() const {
    return std::any_of(uploading_.begin(), uploading_.end(), [&](const auto& upload) {
        return upload->scale() < residentScale(upload->path());
    });
}

void TextureCache::changeLevels() {
    for (const std::string& path : protected_) {
        const int wanted = wantedScale(path);
        const int resident = residentScale(path);
        PendingUpload* upload = uploadOf(path);
        if (upload && (upload->scale() == wanted || needed_.count(path))) {
            continue;
        }
        const bool coming = upload != nullptr;
        if (upload) {
            // On its way at a size no longer wanted: what is up stays until the new one is.
            uploading_.erase(
                std::find_if(uploading_.begin(), uploading_.end(),
                             [&](const auto& other) { return other.get() == upload; }));
        }
        // A picture neither up nor on its way is brought by its prefetch, at the wanted size.
        if ((resident != 0 || coming) && resident != wanted) {
            if (wanted > 1) {
                smallerLater_.insert(path);
            } else {
                uploading_.push_back(newUpload(path, wanted));
            }
        }
        if (resident != 0 && resident < wanted) {
            // Not drawn lately (the room left): its memory goes now, not once its smaller copy
            // is up. Drawn again meanwhile, it is finished there and then (the room being walked
            // out of is left out instead).
            letGo(textures_.find(path));
        }
    }
    // The small copies wait for the whole ones on their way: one decode at a time keeps the
    // moment the rooms change places lowest.
    if (growing()) {
        return;
    }
    for (const std::string& path : std::exchange(smallerLater_, {})) {
        if (protected_.count(path) && !resident(path) && !uploadOf(path) && wantedScale(path) > 1) {
            uploading_.push_back(newUpload(path, kHeldScale));
        }
    }
}

void TextureCache::changeParts() {
    for (const auto& [path, entry] : textures_) {
        const std::vector<SheetPart> wanted = parts_.of(path);
        const std::vector<SheetPart>& own = entry.texture->parts();
        // A sheet no longer wanted in any part goes with the budget; a JPEG always comes whole.
        if (wanted == own || (wanted.empty() && !protected_.count(path)) ||
            (own.empty() && shrinkable(path)) || entry.scale != 1 || pending(path)) {
            continue;
        }
        uploading_.push_back(newUpload(path));
    }
}

void TextureCache::uploadPending(std::chrono::microseconds budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    uploadNeeded();
    changeLevels();
    changeParts();
    startWaiting();
    // At least one band goes up whatever the budget, so a busy frame still gets somewhere.
    bool progressed = true;
    for (bool first = true;
         progressed && !uploading_.empty() && (first || Clock::now() - start < budget);
         first = false) {
        progressed = false;
        for (std::size_t i = 0; i < uploading_.size(); ++i) {
            PendingUpload::Progress progress = uploading_[i]->uploadBand();
            if (progress == PendingUpload::Progress::Waiting) {
                continue;
            }
            progressed = true;
            if (progress != PendingUpload::Progress::Uploaded) {
                std::unique_ptr<PendingUpload> done = std::move(uploading_[i]);
                uploading_.erase(uploading_.begin() + static_cast<std::ptrdiff_t>(i));
                complete(*done, progress);
                startWaiting();
            }
            break; // the earliest request first, and a look at the clock after every band
        }
    }
}

void TextureCache::endFrame() {
    retired_.clear();
    // Spares stay only for a picture on its way that may still take them.
    spares_.endFrame([&](int width, int height) {
        return std::any_of(uploading_.begin(), uploading_.end(),
                           [&](const auto& upload) { return upload->mayCreate(width, height); });
    });
    ++frame_;
    drawnReduced_ = false;
    evictUnused();
}

void TextureCache::evictUnused() {
    // A panorama no one keeps any more (the menu's picture in the game, the last room in the menu
    // after it) goes once unused, budget or not: it is the largest thing to hold for nothing.
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto next = std::next(it);
        if (it->second.texture->inStrips() && !protected_.count(it->first) &&
            frame_ - it->second.lastUsedFrame > kRecentFrames) {
            Log::info("Picture let go, no longer kept: " + it->first + " (" +
                      std::to_string(it->second.texture->byteSize() / 1024) + " KB)");
            letGo(it);
        }
        it = next;
    }
    // Pictures on their way up count already: room is made as they arrive, not after.
    std::size_t arriving = 0;
    for (const auto& upload : uploading_) {
        arriving += upload->bytesOnDevice();
    }
    while (residentBytes_ + arriving > budget_) {
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            if (frame_ - it->second.lastUsedFrame > kRecentFrames && !protected_.count(it->first) &&
                (oldest == textures_.end() ||
                 it->second.lastUsedFrame < oldest->second.lastUsedFrame)) {
                oldest = it;
            }
        }
        if (oldest == textures_.end()) {
            return;
        }
        std::size_t bytes = oldest->second.texture->byteSize();
        // Said in the log: a picture let go and needed again is a stall to look for.
        Log::info("Picture let go for the texture budget: " + oldest->first + " (" +
                  std::to_string(bytes / 1024) + " KB)");
        letGo(oldest);
    }
}

} // namespace engine::gles2
