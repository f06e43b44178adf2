/*
 * Joins the renderer on enable and leaves that same renderer on disable.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/Renderer.h"

namespace eng {

void BlobShadow::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void BlobShadow::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

}  // namespace eng
