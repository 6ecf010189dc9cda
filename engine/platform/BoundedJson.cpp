/*
 * Reads JSON in two passes so that an over-limit text is turned away before a value tree is built.
 * The byte length is checked first, then a SAX pass counts values and depth without storing them,
 * and only then does the real parse run. The first bound passed or syntax error ends the SAX pass
 * and decides the refusal. A refused result carries a discarded value, the reason and its wording.
 */
#include "engine/platform/BoundedJson.h"

namespace engine {
namespace {

// Counts the values and the nesting as the parser meets them and stops it
// once either passes its bound; a syntax error stops it too (the real parse
// then says the text is no JSON).
class BoundsCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit BoundsCheck(const JsonBounds& bounds) : bounds_(bounds) {}

    BoundedJson::Refusal refusal = BoundedJson::Refusal::None;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    // Keys are not counted: {"a":1} is two values, the object and the 1.
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        refusal = BoundedJson::Refusal::NotJson;
        return false;
    }

private:
    bool Value() {
        // Counted before comparing, so exactly maxValues values pass and the next one stops the
        // parse.
        if (++values_ <= bounds_.maxValues) return true;
        refusal = BoundedJson::Refusal::TooManyValues;
        return false;
    }
    // A container is itself a value: [1,[2]] counts four values and reaches depth 2, so a maxDepth
    // of 1 refuses it at the inner bracket.
    bool Open() {
        if (++depth_ > bounds_.maxDepth) {
            refusal = BoundedJson::Refusal::TooDeep;
            return false;
        }
        return Value();
    }
    bool Close() {
        --depth_;
        return true;
    }

    const JsonBounds& bounds_;
    std::size_t values_ = 0;
    std::size_t depth_ = 0;
};

BoundedJson Refused(BoundedJson::Refusal refusal, std::string error) {
    BoundedJson out;
    out.value = nlohmann::json(nlohmann::json::value_t::discarded);
    out.refusal = refusal;
    out.error = std::move(error);
    return out;
}

}  // namespace

BoundedJson ReadBoundedJson(std::string_view text, const JsonBounds& bounds) {
    using Refusal = BoundedJson::Refusal;
    if (text.size() > bounds.maxBytes)
        return Refused(Refusal::TooLong,
                       "larger than " + std::to_string(bounds.maxBytes) + " bytes");
    BoundsCheck check(bounds);
    // The result is ignored because check.refusal already holds the reason. A handler that returns
    // false ends the parse without a parse_error call, so NotJson does not overwrite TooDeep or
    // TooManyValues.
    nlohmann::json::sax_parse(text.begin(), text.end(), &check);
    switch (check.refusal) {
        case Refusal::TooDeep:
            return Refused(Refusal::TooDeep,
                           "nested more than " + std::to_string(bounds.maxDepth) + " levels deep");
        case Refusal::TooManyValues:
            return Refused(Refusal::TooManyValues,
                           "holding more than " + std::to_string(bounds.maxValues) + " values");
        case Refusal::NotJson:
            return Refused(Refusal::NotJson, "not valid JSON");
        case Refusal::TooLong:
        case Refusal::None:
            break;
    }
    BoundedJson out;
    out.value =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.value.is_discarded()) return Refused(Refusal::NotJson, "not valid JSON");
    return out;
}

}  // namespace engine
