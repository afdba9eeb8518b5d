// A command line as getopt_long takes it: the program's name, then the arguments, as argc and a
// writable, null-terminated argv that stay valid while the object lives.
#pragma once

#include <string>
#include <vector>

namespace plat {

class ArgumentVector {
public:
    ArgumentVector(const std::string& program, const std::vector<std::string>& args);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }
    // Word i of the line (0: the program's name).
    const std::string& word(int i) const { return words_[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

}  // namespace plat
