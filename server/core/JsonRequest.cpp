#include "server/core/JsonRequest.h"

#include <simdjson.h>

#include <string>

namespace server {

struct JsonRequestParser::Impl {
    simdjson::dom::parser parser;
};

JsonRequestParser::JsonRequestParser() : m_Impl(std::make_unique<Impl>()) {}
JsonRequestParser::~JsonRequestParser() = default;

std::optional<Request> JsonRequestParser::Parse(std::string_view text, const char** why) {
    auto refuse = [why](const char* reason) -> std::optional<Request> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    // simdjson checks UTF-8 itself, and also that escapes such as "\uD800"
    // stand for real characters.
    simdjson::dom::element root;
    if (m_Impl->parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
        return refuse("not UTF-8 JSON");
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) return refuse("not an object");

    Request request;
    for (auto field : object) {
        std::string_view value;
        if (field.value.get_string().get(value) != simdjson::SUCCESS) return refuse("member not a text");
        // Two members of one name would leave it open which one a check reads.
        for (const auto& [name, seen] : request.fields) {
            if (name == field.key) return refuse("member twice");
        }
        request.fields.emplace_back(std::string(field.key), std::string(value));
    }
    const std::string* select = request.Get("select");
    if (select == nullptr || select->empty()) return refuse("no select");
    request.select = *select;
    return request;
}

}  // namespace server
