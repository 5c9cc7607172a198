// Reading the executables' command lines: "--name value" and "--name=value" both give
// an option its value, and every failure is a CommandLineError naming the option.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text as a number of type T (no sign or blanks around it, nothing after it).
template <class T>
bool ParseFullNumber(std::string_view text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "WIDTHxHEIGHT", each side from 1 to `max` pixels.
bool ParseSize(std::string_view text, int max, int& width, int& height);

class OptionReader {
public:
    explicit OptionReader(std::vector<std::string> words) : words_(std::move(words)) {}

    // Moves to the next word; false when none is left.
    bool Next();
    // The current word, without an inline "=value".
    const std::string& word() const { return word_; }
    // The current option's value: its inline one, or else the next word.
    std::string Value();
    // The error for a value that is not what the current option takes.
    CommandLineError Bad(const std::string& value, const std::string& what) const;

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
    std::string word_;
    std::string inlineValue_;
    bool hasInlineValue_ = false;
};

}  // namespace sk
