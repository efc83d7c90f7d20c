#include "cli/OperandWords.h"

#include <string_view>

namespace quintolane::cli {

namespace {

// Whether the option word leaves its value to the next word.
bool takesTheNextWord(std::string_view word) {
    if (word.substr(0, 2) == "--") {
        // --output and --output-dir, whole or cut short, without "=VALUE".
        const std::string_view name = word.substr(2);
        return !name.empty() && name.find('=') == std::string_view::npos &&
               (std::string_view("output").substr(0, name.size()) == name ||
                std::string_view("output-dir").substr(0, name.size()) == name);
    }
    // A bundle of short options: the first that takes a value takes the rest of the word, or the
    // next word when nothing is left.
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] == 'o' || word[i] == 'd') {
            return i + 1 == word.size();
        }
    }
    return false;
}

}  // namespace

std::vector<bool> operandWords(const std::vector<std::string>& words) {
    std::vector<bool> operands(words.size(), false);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            operands[i] = true;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (takesTheNextWord(word)) {
            ++i;
        }
    }
    return operands;
}

}  // namespace quintolane::cli
