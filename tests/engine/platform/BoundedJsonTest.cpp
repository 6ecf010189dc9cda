// Outside JSON read within bounds: a text one byte, one level or one value
// past its reader's bound is refused and says which; brackets in strings do
// not nest; anything that is no JSON is refused whole.
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/BoundedJson.h"

namespace engine {
namespace {

using Refusal = BoundedJson::Refusal;

struct BoundsCase {
    const char* name;
    std::string text;
    JsonBounds bounds;
    Refusal refusal;
    std::string error;
};

// {"a":[1,2]}: 11 bytes, 2 levels, 4 values (the object, the array, 1 and 2).
const std::string kSmall = R"({"a":[1,2]})";

const BoundsCase kCases[] = {
    {"AtEveryBound", kSmall, {.maxBytes = 11, .maxDepth = 2, .maxValues = 4}, Refusal::None, ""},
    {"OneByteLonger", kSmall, {.maxBytes = 10}, Refusal::TooLong, "larger than 10 bytes"},
    {"OneLevelDeeper", kSmall, {.maxDepth = 1}, Refusal::TooDeep, "nested more than 1 levels deep"},
    {"OneValueMore",
     kSmall,
     {.maxValues = 3},
     Refusal::TooManyValues,
     "holding more than 3 values"},
    {"BracketsInAStringDoNotNest", R"(["[[{{\"]]"])", {.maxDepth = 1}, Refusal::None, ""},
    {"DeepOpeningsAloneAreTooDeep",
     std::string(100000, '['),
     {.maxDepth = 64},
     Refusal::TooDeep,
     "nested more than 64 levels deep"},
    {"CutShort", R"({"a":)", {}, Refusal::NotJson, "not valid JSON"},
    {"Empty", "", {}, Refusal::NotJson, "not valid JSON"},
    {"TextAfterTheValue", "{} x", {}, Refusal::NotJson, "not valid JSON"},
    {"AScalar", "7", {.maxDepth = 0, .maxValues = 1}, Refusal::None, ""},
};

class BoundedJsonTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundedJsonTest, RefusesPastItsBoundsAndSaysWhy) {
    const BoundsCase& c = GetParam();
    const BoundedJson read = ReadBoundedJson(c.text, c.bounds);
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.ok(), c.refusal == Refusal::None);
    if (read.ok())
        EXPECT_EQ(read.value, nlohmann::json::parse(c.text));
    else
        EXPECT_TRUE(read.value.is_discarded());
}

INSTANTIATE_TEST_SUITE_P(Texts, BoundedJsonTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
