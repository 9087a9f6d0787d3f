// Program A's results document read back by program B from its CBOR.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/handed_document.h"

namespace bridge {
namespace {

std::string cborOf(const ResultsJson& document) {
    std::string bytes;
    ResultsJson::to_cbor(document, bytes);
    return bytes;
}

// Every value comes back as it went, in its order and of its kind: an
// object of more keys than it first had room for, whose values are large;
// arrays in arrays; reals with their bits (-0, the largest float); a byte
// string with its subtype, as a placeholder is.
TEST(HandedDocument, EveryValueComesBackInItsOrderAndKind) {
    ResultsJson document = ResultsJson::object();
    document["format"] = "orvald-results";
    ResultsJson& truck = document["trucks"].emplace_back(ResultsJson::object());
    const char* keys[] = {"truck", "name", "direction", "axleOrder", "axles", "moments", "shears", "reactions"};
    for (const char* key : keys) {
        ResultsJson rows = ResultsJson::array();
        for (int i = 0; i < 50; ++i) rows.push_back({{"point", i}, {"x", static_cast<float>(i) / 3.0f}});
        truck[key] = rows;
    }
    truck["deflections"] = ResultsJson::binary({1, 2, 3, 4}, 0x7e);
    document["reals"] = ResultsJson::array({-0.0f, std::numeric_limits<float>::max(), 1e-45f, nullptr});
    document["nested"] = ResultsJson::array({ResultsJson::array(), ResultsJson::array({true, false}), ResultsJson::object()});
    document["counts"] = ResultsJson::array({std::int64_t{-5}, std::uint64_t{1} << 40});

    const ResultsJson back = readHandedDocument(cborOf(document));
    ASSERT_FALSE(back.is_discarded());
    EXPECT_EQ(back, document);
    EXPECT_EQ(back.dump(1), document.dump(1));  // the keys' order too
    const ResultsJson::binary_t& placeholder = back.at("trucks").at(0).at("deflections").get_binary();
    ASSERT_TRUE(placeholder.has_subtype());
    EXPECT_EQ(placeholder.subtype(), 0x7eu);
    EXPECT_TRUE(std::signbit(back.at("reals").at(0).get<float>()));
}

// Bytes that are no document, or more than one, read as none; so do
// counts that promise more entries than the bytes could hold.
TEST(HandedDocument, BytesThatAreNoOneDocumentAreRefused) {
    const std::string good = cborOf(ResultsJson{{"format", "orvald-results"}, {"rows", {1, 2, 3}}});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte after the document", good + std::string(1, '\0')},
        // A map of 2^32 - 1 entries (0xba and four count bytes), then none.
        {"a count beyond the bytes", std::string("\xba\xff\xff\xff\xff", 5)},
        {"a text that is not CBOR", "{\"format\": 1}"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(readHandedDocument(c.bytes).is_discarded()) << c.what;
    }
}

}  // namespace
}  // namespace bridge
