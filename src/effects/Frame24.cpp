#include "effects/Frame24.h"

namespace ferrowind {

Frame24::Frame24(int width, int height)
    : m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_stride(strideFor(m_width)),
      m_pixels(static_cast<size_t>(m_stride) * m_height, 0) {}

}  // namespace ferrowind
