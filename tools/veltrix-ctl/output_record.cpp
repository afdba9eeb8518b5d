#include "tools/veltrix-ctl/output_record.h"

#include <algorithm>
#include <cstdio>

#include "platform/sys/text.h"

namespace vxctl {

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    plat::forEachCodePoint(text, [&json](std::uint32_t cp, std::string_view bytes, bool utf8) {
        switch (cp) {
            case '"':
                json += "\\\"";
                return;
            case '\\':
                json += "\\\\";
                return;
            case '\n':
                json += "\\n";
                return;
            case '\r':
                json += "\\r";
                return;
            case '\t':
                json += "\\t";
                return;
            default:
                break;
        }
        // What a terminal or a script's eval would act on goes as an escape; a byte that is not
        // UTF-8 as the Latin-1 character it would be.
        if (!utf8 || plat::isControl(cp) || plat::isDirectionOverride(cp) ||
            plat::isRightToLeftMark(cp) || cp == 0x2028 || cp == 0x2029) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
            json += escaped;
        } else {
            json += bytes;
        }
    });
    return json + "\"";
}

// json is later inserted verbatim, so callers must pass a finished JSON value, quotes and escapes
// included; shown stays raw until Text() cleans it.
Record& Record::Plain(std::string_view key, std::string_view label, std::string json,
                      std::string shown) {
    Member member;
    member.key = key;
    member.label = label;
    member.json = std::move(json);
    member.shown = std::move(shown);
    members_.push_back(std::move(member));
    return *this;
}

Record& Record::Text(std::string_view key, std::string_view label, std::string_view value) {
    return Plain(key, label, JsonString(value), std::string(value));
}

// Converting first makes each byte one character in the JSON: the bytes C3 A9 stay two Latin-1
// characters instead of being read as one UTF-8 character. The text form keeps the bytes as they
// came.
Record& Record::DeviceText(std::string_view key, std::string_view label, std::string_view bytes) {
    return Plain(key, label, JsonString(plat::latin1ToUtf8(bytes)), std::string(bytes));
}

Record& Record::Number(std::string_view key, std::string_view label, std::int64_t value) {
    return Plain(key, label, std::to_string(value), std::to_string(value));
}

Record& Record::Flag(std::string_view key, std::string_view label, bool value,
                     std::string_view whenTrue, std::string_view whenFalse) {
    return Plain(key, label, value ? "true" : "false", std::string(value ? whenTrue : whenFalse));
}

Record& Record::Null(std::string_view key, std::string_view label, std::string_view shown) {
    return Plain(key, label, "null", std::string(shown));
}

Record& Record::Nested(std::string_view key, std::string_view label, Record value,
                       std::string_view shown) {
    Member member;
    member.key = key;
    member.label = label;
    member.shown = shown;
    // An empty shown has the members printed below the label. In both kinds records holds exactly
    // one entry, which Json() relies on when it takes the front.
    member.kind = shown.empty() ? Member::Kind::Nested : Member::Kind::Summed;
    member.records.push_back(std::move(value));
    members_.push_back(std::move(member));
    return *this;
}

Record& Record::List(std::string_view key, std::string_view label, std::vector<Record> items) {
    Member member;
    member.key = key;
    member.label = label;
    member.kind = Member::Kind::List;
    member.records = std::move(items);
    members_.push_back(std::move(member));
    return *this;
}

Record& Record::Texts(std::string_view key, std::string_view label,
                      const std::vector<std::string>& values) {
    std::string json = "[";
    std::string shown;
    for (const std::string& value : values) {
        // Tests json, not shown, because even an empty value adds its two quotes there. The values
        // "" and "b" give ["","b"], and " b" for people.
        if (json.size() > 1) {
            json += ",";
            shown += " ";
        }
        json += JsonString(value);
        shown += value;
    }
    return Plain(key, label, json + "]", shown);
}

Record& Record::Summary(std::string summary) {
    summary_ = std::move(summary);
    return *this;
}

std::string Record::Text(int indent) const {
    std::size_t width = 0;
    for (const Member& member : members_) {
        // Nested records and lists have their label on a line of its own, so a long one must not
        // push the values of the others to the right. The added 1 is the colon.
        if (member.kind != Member::Kind::Nested && member.kind != Member::Kind::List) {
            width = std::max(width, member.label.size() + 1);
        }
    }
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    std::string text;
    for (const Member& member : members_) {
        std::string head = margin + member.label + ":";
        if (member.kind == Member::Kind::Plain || member.kind == Member::Kind::Summed) {
            if (!member.shown.empty()) {
                // Pads without ever cutting, since width covers the longest label here. With
                // labels "#1" and "SPID1" width is 6, so both values start 8 columns after the
                // margin.
                head.resize(margin.size() + width, ' ');
                head += "  " + member.shown;
            }
            // The line break is added after the cleaning, so that it is not treated as part of the
            // untrusted text.
            text += plat::terminalSafe(head) + "\n";
            continue;
        }
        text += plat::terminalSafe(head) + "\n";
        for (const Record& record : member.records) {
            // A nested record works out its own width, so its values align among themselves and
            // not with the outer ones. Its lines come back already cleaned and are appended as
            // they are.
            text += record.summary_.empty()
                        ? record.Text(indent + 2)
                        : margin + "  " + plat::terminalSafe(record.summary_) + "\n";
        }
    }
    return text;
}

std::string Record::Json() const {
    std::string json = "{";
    for (const Member& member : members_) {
        // A length above 1 means a member was already written after the brace, so a record without
        // members gives {}.
        if (json.size() > 1) json += ",";
        json += JsonString(member.key) + ":";
        switch (member.kind) {
            case Member::Kind::Plain:
                json += member.json;
                break;
            case Member::Kind::Nested:
            case Member::Kind::Summed:
                // People may see a single line for this record, but programs still get all its
                // members. Summaries are likewise left out of the JSON.
                json += member.records.front().Json();
                break;
            case Member::Kind::List: {
                json += "[";
                for (std::size_t i = 0; i < member.records.size(); ++i) {
                    if (i > 0) json += ",";
                    json += member.records[i].Json();
                }
                json += "]";
                break;
            }
        }
    }
    return json + "}";
}

}  // namespace vxctl
