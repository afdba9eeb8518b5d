// IDB_DEVICE, the picture of the device on the About page, decoded from the embedded BMP when the
// module is loaded. A file that does not decode leaves the picture out and says why.
#include <cstdio>

#include "res/bitmaps/bmp_reader.h"
#include "res/bitmaps/device_bmp_data.h"
#include "res/resource_ids.h"

namespace {

const ui::ResourceRegistrar registrar([] {
    std::string error;
    if (std::optional<ui::BitmapResource> bitmap =
            DecodeBmp(DeviceBmpBytes(), IDB_DEVICE, &error)) {
        ui::registerBitmap(std::move(*bitmap));
    } else {
        std::fprintf(stderr, "tavorin: bitmap %d (device.bmp): %s\n", IDB_DEVICE, error.c_str());
    }
});

}  // namespace
