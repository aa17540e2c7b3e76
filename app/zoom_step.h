#pragma once

namespace qm {

// Which of the three zoom buttons ran Zoom.
enum class ZoomStep { Out, Actual, In };

}  // namespace qm
