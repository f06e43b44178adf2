/*
 * Copies the framebuffer into memory as top-down, opaque RGBA rows and writes such an image to a
 * PNG through stb_image_write.
 */
#include "engine/platform/desktop/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

PixelImage ReadFramebuffer(int width, int height) {
  PixelImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  // Rows must be packed without padding to fit the buffer: an alignment of 8 would stretch a
  // 3-pixel row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom; PNG's at the top.
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 trade places and the middle
  // one stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = image.rgba.data() + y * row;
    uint8_t* bottom = image.rgba.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  // The window is opaque whatever the framebuffer's alpha says.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "nothing was drawn";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace eng
