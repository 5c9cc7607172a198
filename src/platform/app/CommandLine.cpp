#include "platform/app/CommandLine.h"

namespace sk {

// The outputs are written only on success. "1280x720" gives 1280 and 720; "1280x720x2" fails,
// since "720x2" is not a number to its end.
bool ParseSize(std::string_view text, int max, int& width, int& height) {
    size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseFullNumber(text.substr(0, x), w) ||
        !ParseFullNumber(text.substr(x + 1), h) || w < 1 || h < 1 || w > max || h > max)
        return false;
    width = w;
    height = h;
    return true;
}

bool OptionReader::Next() {
    if (next_ >= words_.size()) return false;
    word_ = words_[next_++];
    hasInlineValue_ = false;
    inlineValue_.clear();
    // Only words starting with "--" are split, at the first '=': "--a=b=c" becomes "--a" with the
    // value "b=c".
    if (word_.rfind("--", 0) == 0) {
        if (size_t eq = word_.find('='); eq != std::string::npos) {
            inlineValue_ = word_.substr(eq + 1);
            word_ = word_.substr(0, eq);
            hasInlineValue_ = true;
        }
    }
    return true;
}

std::string OptionReader::Value() {
    // The flag, not the text, decides, so "--name=" gives an empty value instead of taking the
    // next word.
    if (hasInlineValue_) return inlineValue_;
    if (next_ >= words_.size()) throw CommandLineError(word_ + " needs a value");
    return words_[next_++];
}

CommandLineError OptionReader::Bad(const std::string& value, const std::string& what) const {
    return CommandLineError(word_ + ": " + what + ", not \"" + value + "\"");
}

}  // namespace sk
