#pragma once

// Just enough JSON to hand tables and a window's texts to the page: strings and numbers, the
// structure written by the caller.

#include <cstdio>
#include <string>
#include <string_view>

namespace zentorra::web {

// `text`, UTF-8, as a JSON string: quotes, backslashes and control characters escaped.
inline void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// "key": at the start of a member.
inline void appendJsonKey(std::string& out, std::string_view key)
{
    appendJsonString(out, key);
    out += ':';
}

} // namespace zentorra::web
