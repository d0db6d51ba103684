#include "platform/bounded_json.hpp"

namespace engine {

namespace {

// The library's messages start with a bracketed tag that means nothing to a reader.
std::string withoutLibraryTag(const std::string& message) {
    if (!message.empty() && message.front() == '[') {
        if (size_t end = message.find("] "); end != std::string::npos) {
            return message.substr(end + 2);
        }
    }
    return message;
}

struct TooDeep {
    int depth;
};

// Writes a dump only up to a limit, so that excerpting a huge value costs no more than the cut.
class LimitedOutput : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit LimitedOutput(std::size_t limit) : limit_(limit) {}
    void write_character(char c) override { write_characters(&c, 1); }
    void write_characters(const char* s, std::size_t length) override {
        total_ += length;
        if (text_.size() < limit_) {
            text_.append(s, std::min(length, limit_ - text_.size()));
        }
    }
    const std::string& text() const { return text_; }
    std::size_t total() const { return total_; }

private:
    std::size_t limit_;
    std::string text_;
    std::size_t total_ = 0;
};

} // namespace

nlohmann::json parseBoundedJson(std::string_view text, int maxDepth) {
    // The parser itself keeps its own stack, but everything after it (copies, dumps, the
    // content walk) recurses, so depth is refused here, as soon as the parser meets it.
    auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            throw TooDeep{depth + 1};
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        throw JsonTextError("nested deeper than " + std::to_string(maxDepth) +
                            " arrays and objects");
    } catch (const nlohmann::json::exception& error) {
        // parse_error for bad syntax, out_of_range for a number beyond a double.
        throw JsonTextError("not valid JSON: " + excerpt(withoutLibraryTag(error.what()), 200));
    }
}

std::string excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t cut = limit;
    // Step back over UTF-8 continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string excerptOf(const nlohmann::json& value, std::size_t limit) {
    auto output = std::make_shared<LimitedOutput>(limit + 4);
    nlohmann::detail::serializer<nlohmann::json> writer(output, ' ',
                                                        nlohmann::json::error_handler_t::replace);
    writer.dump(value, false, false, 0);
    if (output->total() <= limit) {
        return output->text();
    }
    std::string shown = excerpt(output->text(), limit);
    // excerpt() reported the length of the part it saw; say the whole value's length instead.
    return shown.substr(0, shown.rfind("... (")) + "... (" + std::to_string(output->total()) +
           " bytes)";
}

} // namespace engine
