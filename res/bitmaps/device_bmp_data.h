// The bytes of device.bmp, the picture of the device, embedded when the module is built.
#pragma once

#include <cstdint>
#include <span>

std::span<const std::uint8_t> DeviceBmpBytes();
