// SPDX-License-Identifier: MIT
#include "files/strict_json.h"

#include <algorithm>
#include <set>
#include <vector>

namespace pelmora::files {
namespace {

using nlohmann::json;

// Parses JSON through nlohmann's event interface, so that keys and nesting are checked while the
// document is built. parseStrictJson feeds the text to a StrictBuilder, which keeps the open
// containers on a stack and places each value in the topmost; a handler that returns false stops
// the parse. A refusal leaves its text in m_problem, a syntax error its offset in m_errorAt, and
// positionText turns offsets into line and column. writtenAs later looks numbers up by the escaped
// pointers the builder stored.
std::string positionText(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n'));
    const std::size_t lineStart = before.rfind('\n');
    // Counts bytes from 1: in "{\n  x" the x is at offset 4 and its line starts at 2, so the
    // column is 4 - 2 + 1 = 3.
    const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string escapedToken(const std::string& token)
{
    // Done in one pass, so a "~" just added is not escaped again: "a/b~c" becomes "a~1b~0c".
    std::string escaped;
    for (const char c : token) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}

// Builds the document from the parser's events, checking as it goes.
class StrictBuilder {
public:
    explicit StrictBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    bool null() { return place(json(nullptr)); }
    bool boolean(bool value) { return place(json(value)); }
    bool number_integer(json::number_integer_t value)
    {
        // Only negative numbers come here, and "-0", which is 0.
        return value == 0 ? place(json(json::number_unsigned_t{0})) : place(json(value));
    }
    bool number_unsigned(json::number_unsigned_t value) { return place(json(value)); }
    bool number_float(json::number_float_t value, const std::string& written)
    {
        // Recorded before place(), which moves an array's index on: in {"a":[7,1.5]} the 1.5 is
        // kept under "/a/1".
        m_document.writtenNumbers[pointerOfNext()] = written;
        return place(json(value));
    }
    bool string(std::string& value) { return place(json(std::move(value))); }
    bool binary(json::binary_t& value) { return place(json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) { return open(json::object()); }
    bool key(std::string& name)
    {
        Level& level = m_levels.back();
        // Each open object has a set of its own, so a key may recur in another object.
        if (!level.keys.insert(name).second) {
            m_problem = "the key \"" + name + "\" is given twice in one object";
            return false;
        }
        level.key = name;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*size*/) { return open(json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/, const json::exception& /*error*/)
    {
        // The parser counts the bytes it has read, so the last one is at position - 1; the test
        // keeps 0 from wrapping round.
        m_errorAt = position == 0 ? 0 : position - 1;
        return false;
    }

    [[nodiscard]] const std::string& problem() const { return m_problem; }
    [[nodiscard]] std::optional<std::size_t> errorAt() const { return m_errorAt; }
    JsonDocument take() { return std::move(m_document); }

private:
    struct Level {
        // Points into m_document, so m_document must stay where it is while levels are open.
        json* container;
        std::set<std::string> keys;
        std::string key;       // of the next value, in an object
        std::size_t index = 0; // of the next value, in an array
    };

    std::string pointerOfNext() const
    {
        std::string pointer;
        for (const Level& level : m_levels)
            pointer +=
                "/" + (level.container->is_array() ? std::to_string(level.index) : escapedToken(level.key));
        return pointer;
    }

    // Puts a value where the document is up to; the pointer stays valid
    // until the next value goes into the same array, after this one closes.
    json* place(json value)
    {
        if (m_levels.empty()) {
            m_document.value = std::move(value);
            return &m_document.value;
        }
        Level& level = m_levels.back();
        if (!level.container->is_array())
            return &((*level.container)[level.key] = std::move(value));
        level.container->push_back(std::move(value));
        ++level.index;
        return &level.container->back();
    }

    bool open(json container)
    {
        // Checked before placing: with a limit of 2, "[[1]]" passes and the third bracket of
        // "[[[1]]]" is refused.
        if (static_cast<int>(m_levels.size()) >= m_maxDepth) {
            m_problem = "it nests deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        json* placed = place(std::move(container));
        m_levels.push_back({placed, {}, {}, 0});
        return true;
    }

    bool close()
    {
        // The container was placed when it opened and filled where it stands, so only its level
        // goes.
        m_levels.pop_back();
        return true;
    }

    int m_maxDepth;
    JsonDocument m_document;
    std::vector<Level> m_levels;
    std::string m_problem;
    std::optional<std::size_t> m_errorAt;
};

} // namespace

std::string JsonDocument::writtenAs(const std::string& pointer) const
{
    if (const auto found = writtenNumbers.find(pointer); found != writtenNumbers.end())
        return found->second;
    // Throws on a malformed pointer, such as a non-empty one without a leading "/".
    const json::json_pointer at(pointer);
    return value.contains(at) ? value.at(at).dump() : "null";
}

Result<JsonDocument> parseStrictJson(std::string_view text, int maxDepth)
{
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return {std::nullopt, "it is not JSON: a NUL byte at " + positionText(text, nul)};
    StrictBuilder builder(maxDepth);
    if (json::sax_parse(text, &builder))
        return {builder.take(), {}};
    // A refusal by the builder stops the parser without a parse_error event, so it is looked for
    // first; errorAt() is unset then.
    if (!builder.problem().empty())
        return {std::nullopt, builder.problem()};
    return {std::nullopt, "it is not JSON (" + positionText(text, builder.errorAt().value_or(0)) + ")"};
}

} // namespace pelmora::files
