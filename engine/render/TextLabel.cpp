/*
 * Keeps the label in its engine's renderer while enabled and takes it out when disabled.
 */
#include "engine/render/TextLabel.h"

#include "engine/render/Renderer.h"

namespace eng {

void TextLabel::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void TextLabel::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

}  // namespace eng
