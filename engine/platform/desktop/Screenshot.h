// Saving what the player sees: the current GL framebuffer as a PNG.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Reads the framebuffer that was just drawn (call before presenting it).
PixelImage ReadFramebuffer(int width, int height);
// False with the reason in error when the file can't be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);

}  // namespace eng
