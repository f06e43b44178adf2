// Touch and mouse on the page, fed to the primary pointer in canvas pixels (CSS pixels
// times the device pixel ratio), y down. The handlers prevent the browser's default,
// so dragging on the canvas neither scrolls nor zooms the page.
#pragma once
#include "engine/platform/PrimaryPointer.h"

namespace eng {

class WebInput {
 public:
  explicit WebInput(PrimaryPointer& pointer);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  PrimaryPointer& pointer() { return pointer_; }

 private:
  PrimaryPointer& pointer_;
};

}  // namespace eng
