/*
 * Checks the lookup of names by two-character codes, first on small tables built here and then on
 * the real cause table. Both go through ExpectLookups, which compares each result with a
 * LookupCase.
 */
#include "status/code_name_row.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "status/cause_table.h"

namespace {

struct LookupCase {
    const char* code;
    std::optional<std::string_view> name;  // none: no row holds the code
};

void ExpectLookups(std::span<const CodeNameRow> table, std::span<const LookupCase> cases) {
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.code);
        const CodeNameRow* row = FindCodeName(table, c.code);
        // A mismatch returns from this helper only, leaving its remaining cases unchecked; it also
        // keeps *c.name from being read when no name is expected.
        ASSERT_EQ(row != nullptr, c.name.has_value());
        if (row) {
            EXPECT_EQ(row->Name(), *c.name);
        }
    }
}

TEST(FindCodeName, MatchesTheWholeCodeExactlyAndTheFirstRowWins) {
    const CodeNameRow table[] = {{"01", "first"}, {"0A", "upper"}, {"01", "second"}};
    const LookupCase cases[] = {
        {"01", "first"},       {"0A", "upper"},    {"0a", std::nullopt}, {"0", std::nullopt},
        {"010", std::nullopt}, {"", std::nullopt}, {"02", std::nullopt},
    };
    ExpectLookups(table, cases);
}

TEST(CodeNameRow, NameFillingItsWholeFieldEndsWithTheField) {
    CodeNameRow row{"01", ""};
    // Fills all 40 characters and leaves no terminator, so Name() has to stop at the end of the
    // field by itself.
    std::memset(row.name, 'N', sizeof row.name);
    EXPECT_EQ(row.Name(), std::string(40, 'N'));
    EXPECT_EQ(row.Code(), "01");
}

TEST(CauseTable, NamesTheCauseValues) {
    // Codes are compared as text: "1C" is found, "1c" is not.
    const LookupCase cases[] = {
        {"00", "NONE"},
        {"10", "NORMALCALLCLEARING"},
        {"1C", "INCOMPLETEADDRESS"},
        {"65", "MSGNOTCOMPWITHCALLSTATE"},
        {"82", "CAUSELOCATION"},
        {"13", std::nullopt},
        {"1c", std::nullopt},
    };
    EXPECT_EQ(CauseTable.size(), 21u);
    ExpectLookups(CauseTable, cases);
}

}  // namespace
