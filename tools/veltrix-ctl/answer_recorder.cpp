/*
 * Passes reads and writes on to port_ while keeping the last command line and the start of its
 * answer. A write that holds a newline sets the command and empties the answer, so later reads
 * collect what follows it.
 */
#include "tools/veltrix-ctl/answer_recorder.h"

#include <algorithm>
#include <string_view>

namespace vxctl {

plat::Error AnswerRecorder::write(const void* data, std::size_t size, std::size_t& written) {
    const std::string_view bytes(static_cast<const char*>(data), size);
    if (bytes.find('\n') != std::string_view::npos) {
        command_ = bytes.substr(0, bytes.find_first_of("\r\n"));
        answer_.clear();
    }
    return port_->write(data, size, written);
}

plat::Error AnswerRecorder::read(void* data, std::size_t size, std::size_t& got) {
    const plat::Error error = port_->read(data, size, got);
    if (error == 0) {
        // The inner min keeps the subtraction from going below 0; once answer_ is full nothing
        // more is kept, but the caller still gets all the bytes.
        const std::size_t kept = std::min(got, kKeptAnswer - std::min(kKeptAnswer, answer_.size()));
        answer_.append(static_cast<const char*>(data), kept);
    }
    return error;
}

}  // namespace vxctl
