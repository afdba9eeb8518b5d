/*
 * Copies all the words first, then collects pointers into them, since growing words_ afterwards
 * could leave those pointers dangling.
 */
#include "platform/sys/argument_vector.h"

namespace plat {

ArgumentVector::ArgumentVector(const std::string& program, const std::vector<std::string>& args) {
    words_.push_back(program);
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& w : words_) pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
}

}  // namespace plat
