// The process's open file descriptors, each as "number -> what it refers to", sorted: two
// readings compare equal when nothing was opened or closed between them.
#pragma once

#include <string>
#include <vector>

namespace vxtest {

std::vector<std::string> OpenDescriptors();

}  // namespace vxtest
