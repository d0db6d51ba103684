/*
 * Holds the field readers that need no template: lists of floats, and references to sprites,
 * pictures and clips. The three resource codecs share one reader that differs only in the kind
 * named in errors and the store call. Every failure goes through the load context, which throws
 * with the current position.
 */
#include "platform/content/field.hpp"

namespace engine {

// `out` must have room for `maxCount` floats. A shorter list leaves the remaining ones as they
// were, which is how a colour given as [r, g, b] keeps the alpha of 1 its codec set beforehand.
void readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                LoadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.fail(minCount == maxCount
                     ? "expected a list of " + std::to_string(minCount) + " numbers"
                     : "expected a list of " + std::to_string(minCount) + " to " +
                           std::to_string(maxCount) + " numbers");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.fail("expected numbers only");
        }
        out[i] = j[i].get<float>();
    }
}

namespace {
template <class Loader>
auto readResource(const nlohmann::json& j, LoadContext& ctx, const char* kind, Loader load) {
    // Null is a valid value meaning no resource; the empty result takes its type from what `load`
    // returns.
    if (j.is_null()) {
        return decltype(load(std::string{})){};
    }
    if (!j.is_string()) {
        ctx.fail(std::string("expected the name of a ") + kind);
    }
    std::string name = j.get<std::string>();
    // Going through the context adds this file, object and field to an error the store throws. An
    // empty result is a separate case, handled next.
    auto loaded = ctx.load([&] { return load(name); });
    if (!loaded) {
        ctx.fail(std::string("no ") + kind + " named '" + name + "'");
    }
    return loaded;
}
} // namespace

// The old value survives a failed read, because the assignment happens only after the reader
// returns.
void FieldCodec<SpriteRef>::read(const nlohmann::json& j, SpriteRef& value, LoadContext& ctx) {
    value = readResource(j, ctx, "sprite",
                         [&](const std::string& n) { return ctx.resources.loadSprite(n); });
}
// An empty reference is written as null, which the reader accepts as empty again.
nlohmann::json FieldCodec<SpriteRef>::write(const SpriteRef& value) {
    return value ? nlohmann::json(value->name) : nlohmann::json(nullptr);
}

void FieldCodec<PictureRef>::read(const nlohmann::json& j, PictureRef& value, LoadContext& ctx) {
    value = readResource(j, ctx, "picture",
                         [&](const std::string& n) { return ctx.resources.loadPicture(n); });
}
nlohmann::json FieldCodec<PictureRef>::write(const PictureRef& value) {
    return value ? nlohmann::json(value->name) : nlohmann::json(nullptr);
}

void FieldCodec<ClipRef>::read(const nlohmann::json& j, ClipRef& value, LoadContext& ctx) {
    value = readResource(j, ctx, "sound clip",
                         [&](const std::string& n) { return ctx.resources.loadClip(n); });
}
nlohmann::json FieldCodec<ClipRef>::write(const ClipRef& value) {
    return value ? nlohmann::json(value->name) : nlohmann::json(nullptr);
}

} // namespace engine
