/*
 * Loads pictures by name into a document and remembers the outcome for each name. The first bytes
 * of a file, not its name, choose between the JPEG and the PNG path. Both paths check the data
 * before the real document sees it: PNG is decoded to pixels by libpng, JPEG is first loaded into
 * a throwaway document.
 */
#include "host/services/pdf/Icons.h"

#include <png.h>

#include <vector>

#include "host/os/System.h"

namespace host::pdf {

namespace {

// libharu's own PNG reader ends the process on a damaged file, so it gets plain pixels.
HPDF_Image loadPng(Haru& haru, const std::string& bytes) {
    // At three bytes a pixel this bounds the buffer to 48 MB; the product is taken in 64 bits, so
    // that it can't wrap.
    constexpr uint64_t kMostPixels = 16'000'000;
    constexpr png_color kPaper{0xFF, 0xFF, 0xFF};
    constexpr HPDF_UINT kBitsPerColour = 8;

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0 ||
        uint64_t{png.width} * png.height > kMostPixels) {
        png_image_free(&png);
        return nullptr;
    }
    // Without an alpha channel in the format, libpng blends transparent parts onto kPaper.
    png.format = PNG_FORMAT_RGB;
    std::vector<HPDF_BYTE> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, &kPaper, pixels.data(), 0, nullptr) == 0) {
        return nullptr;
    }
    return HPDF_LoadRawImageFromMem(haru.get(), pixels.data(), png.width, png.height,
                                    HPDF_CS_DEVICE_RGB, kBitsPerColour);
}

HPDF_Image loadJpeg(Haru& haru, const std::string& bytes) {
    const auto* data = reinterpret_cast<const HPDF_BYTE*>(bytes.data());
    // An end marker counts only after the last scan, so one inside an embedded preview doesn't
    // pass for the file's own. With no scan at all, both searches give npos and the file is
    // refused.
    const size_t lastScan = bytes.rfind("\xFF\xDA");
    const bool isWhole = bytes.find("\xFF\xD9", lastScan) != std::string::npos;

    // A failed attempt spoils a document, so the first is made on another.
    Haru trial;
    HPDF_Image tried =
        isWhole ? HPDF_LoadJpegImageFromMem(trial.get(), data, bytes.size()) : nullptr;
    if (tried == nullptr || HPDF_Image_GetWidth(tried) == 0 || HPDF_Image_GetHeight(tried) == 0) {
        return nullptr;
    }
    return HPDF_LoadJpegImageFromMem(haru.get(), data, bytes.size());
}

}  // namespace

HPDF_Image Icons::find(const std::string& name) {
    const auto [entry, isNew] = images_.try_emplace(name);
    if (isNew) {
        // A null result stays in the map too, so a bad file is read and journalled once.
        entry->second = load(name);
    }
    return entry->second;
}

HPDF_Image Icons::load(const std::string& name) {
    const std::optional<std::string> bytes = system_.files().content(name);
    HPDF_Image image = nullptr;
    if (bytes) {
        image = bytes->starts_with("\xFF\xD8") ? loadJpeg(haru_, *bytes) : loadPng(haru_, *bytes);
    }
    if (image == nullptr) {
        system_.journal().write("PDF icon \"" + name + "\" is left out: " +
                                (bytes ? "it is no usable PNG or JPEG file" : "no such file"));
    }
    return image;
}

}  // namespace host::pdf
