// A stream buffer that calls back with each line written to it: attached to the transcript's
// mirror, it lets a test act at the moment the device receives a given command line.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <utility>

namespace diagtest {

class LineWatcher final : public std::streambuf {
public:
    explicit LineWatcher(std::function<void(const std::string&)> onLine)
        : onLine_(std::move(onLine)) {}

protected:
    int_type overflow(int_type c) override {
        if (c == '\n') {
            onLine_(line_);
            line_.clear();
        } else if (c != traits_type::eof()) {
            line_ += static_cast<char>(c);
        }
        return traits_type::not_eof(c);
    }

private:
    std::function<void(const std::string&)> onLine_;
    std::string line_;
};

}  // namespace diagtest
